#!/bin/sh
# Builds the C libraries the web build links (SDL2, SDL2_ttf with freetype,
# SDL2_mixer for WAV, zlib, libpng, libjpeg-turbo) with Debian's emscripten
# from Debian's own source packages, into a prefix kept outside the build
# tree so that a clean build does not pay the ~18 minutes again.
# Emscripten's -sUSE_SDL=2 ports would download their sources at build time.
#
#   scripts/build-web-libs.sh [PREFIX]    (default ~/.cache/klatsboy-web/prefix)
#
# Does nothing when PREFIX/.complete exists; delete the prefix to rebuild.
# An interrupted run goes on from the first library it had not installed.
set -e
PREFIX=${1:-${KB_WEB_PREFIX:-$HOME/.cache/klatsboy-web/prefix}}
[ -f "$PREFIX/.complete" ] && exit 0

# Versions the main archive serves; a new one is a deliberate change here.
SOURCES="zlib=1:1.2.13.dfsg-1
libpng1.6=1.6.39-2+deb12u5
libjpeg-turbo=1:2.1.5-2
freetype=2.12.1+dfsg-5+deb12u4
libsdl2=2.26.5+dfsg-1
libsdl2-ttf=2.20.1+dfsg-2
libsdl2-mixer=2.6.2+dfsg-2"

JOBS=${JOBS:-2}
WORK=$(dirname "$PREFIX")/src
mkdir -p "$WORK" "$PREFIX"
cd "$WORK"

# Source indexes in a private apt state of our own: the deb-src entry
# exists only for this run and the system's sources are not touched.
if [ ! -f sources.done ]; then
  mkdir -p apt/lists/partial apt/cache/archives/partial
  sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -1 > apt/mirror
  MIRROR=$(cat apt/mirror)
  [ -n "$MIRROR" ] || MIRROR=http://deb.debian.org/debian
  echo "deb-src $MIRROR bookworm main" > apt/sources.list
  APT_OPTS="-o Dir::Etc::SourceList=$WORK/apt/sources.list -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State::Lists=$WORK/apt/lists -o Dir::Cache=$WORK/apt/cache -o APT::Sandbox::User=root"
  # shellcheck disable=SC2086
  apt-get $APT_OPTS update -qq
  for source in $SOURCES; do
    # shellcheck disable=SC2086
    apt-get $APT_OPTS source -qq --only-source "$source" >/dev/null
  done
  rm -rf apt
  touch sources.done
fi

# Node 20's fetch breaks the programs CMake runs to check type sizes;
# optimised links load binaryen's and terser's modules from Debian's path.
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten on Debian's python, not a python found first on PATH
# (a pyenv shim costs each of the configure checks' compiles).
export EMSDK_PYTHON=/usr/bin/python3
EMULATOR="$(command -v node);--no-experimental-fetch"
CMAKE_COMMON="-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX
  -DCMAKE_PREFIX_PATH=$PREFIX -DCMAKE_FIND_ROOT_PATH=$PREFIX -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_CROSSCOMPILING_EMULATOR=$EMULATOR -DCMAKE_POSITION_INDEPENDENT_CODE=OFF"
CFLAGS="-O2"
export CFLAGS

cmake_build() { # folder, then its options
  dir=$1; shift
  # shellcheck disable=SC2086
  emcmake cmake -S "$dir" -B "$dir/build-web" $CMAKE_COMMON "$@" >/dev/null
  cmake --build "$dir/build-web" -j"$JOBS" >/dev/null
  cmake --install "$dir/build-web" >/dev/null
}
src_dir() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
# Runs "build_<library>" unless an earlier run installed it.
step() {
  [ -f "$PREFIX/.done-$1" ] && return 0
  echo "web libraries: $1"
  "build_$1"
  touch "$PREFIX/.done-$1"
}

# zlib's CMake chokes on Debian's repacked tarball; its own configure works.
build_zlib() {
  (cd "$(src_dir zlib)" && emconfigure ./configure --static --prefix="$PREFIX" >/dev/null &&
    emmake make -j"$JOBS" libz.a >/dev/null && emmake make install >/dev/null)
}

build_libpng() {
  cmake_build "$(src_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}

build_libjpeg() {
  cmake_build "$(src_dir libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
}

# Freetype must take the prefix's zlib, or its own copy's symbols clash.
build_freetype() {
  cmake_build "$(src_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}

build_sdl2() {
  cmake_build "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_sdl2_ttf() {
  cmake_build "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
}

# The game's sounds are WAV: every other decoder stays out.
build_sdl2_mixer() {
  cmake_build "$(src_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
}

for library in zlib libpng libjpeg freetype sdl2 sdl2_ttf sdl2_mixer; do step $library; done

rm -rf "$WORK"
touch "$PREFIX/.complete"
echo "web libraries: ready in $PREFIX"
