#!/bin/sh
# Installs the Debian packages the build, the game and the tests need,
# only when something is missing.  Uses sudo when not run as root.
#   sh scripts/install-deps.sh [web] [browser]
# web: what `make web` needs besides (emscripten; the libraries are built
# from Debian's source packages by scripts/build-web-libs.sh); browser: the
# headless Chromium of `make test-web`.
set -e
PACKAGES="build-essential cmake ninja-build pkg-config clang clang-format-14 libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libjpeg62-turbo-dev libpng-dev libinih-dev
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev libswscale-dev
  libenet-dev zlib1g-dev python3-enet libminiupnpc-dev libnatpmp-dev
  fonts-liberation libgtest-dev googletest libbenchmark-dev
  xvfb xauth xdotool imagemagick valgrind libgl1-mesa-dri
  dpkg-dev file desktop-file-utils appstream groff-base lintian"
for group in "$@"; do
  case $group in
    web) PACKAGES="$PACKAGES emscripten" ;;
    browser) PACKAGES="$PACKAGES chromium node-ws" ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
