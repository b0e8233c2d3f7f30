#!/bin/sh
# make test-web: the web build in headless Chromium.
#   sh web/test/run.sh <web build folder> <desktop build folder>
# The desktop build's kbtool draws the main menu from the page's own data
# (the reference the page must match); the page is served on 127.0.0.1 from
# a free port and driven by web/test/drive.js.  Screenshots are left in
# <web build folder>/test-shots for a look.
set -e
WEB=$(cd "$1" && pwd)
NATIVE=$(cd "$2" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
SERVER="" BROWSER=""
cleanup() {
  status=$?
  if [ -n "$BROWSER" ]; then kill "$BROWSER" 2>/dev/null; wait "$BROWSER" 2>/dev/null || true; fi
  if [ -n "$SERVER" ]; then kill "$SERVER" 2>/dev/null; wait "$SERVER" 2>/dev/null || true; fi
  rm -rf "$WORK"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The desktop's menus, headless, from a copy of the page's data (the
# run writes its settings and log beside them).
mkdir -p "$WORK/desktop"
cp -r "$WEB/baseru" "$WORK/desktop/baseru"
# The main menu at frame 20, Enter, the new game menu at frame 40.
printf '20 shot %s\n21 key 13 down\n22 key 13 up\n40 shot %s\n41 quit\n' \
  "$WORK/main-menu.bmp" "$WORK/new-game.bmp" > "$WORK/menu.events"
"$NATIVE/kbtool" run --data "$WORK/desktop" --events "$WORK/menu.events" > /dev/null

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

PORT=$(free_port)
python3 -m http.server --bind 127.0.0.1 --directory "$WEB" "$PORT" > "$WORK/server.log" 2>&1 &
SERVER=$!

# Chromium names its DevTools port in the profile folder once it listens.
chromium --headless=new --no-sandbox --disable-gpu --no-first-run --mute-audio \
  --user-data-dir="$WORK/profile" --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
  --autoplay-policy=no-user-gesture-required about:blank > "$WORK/chromium.log" 2>&1 &
BROWSER=$!
tries=0
until [ -s "$WORK/profile/DevToolsActivePort" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 300 ]; then
    echo "chromium did not start:" >&2
    cat "$WORK/chromium.log" >&2
    exit 1
  fi
  sleep 0.1
done
DEVTOOLS_PORT=$(head -1 "$WORK/profile/DevToolsActivePort")

# The native headless frame on the scene the page plays (arena, player 1
# walking), in wall time as the page measures its own, beside it.
printf '0 start arena.kmp\n1 key 87 down\n' > "$WORK/native.events"
native_ms() { # frames
  start=$(date +%s%N)
  "$NATIVE/kbtool" run --data "$WORK/desktop" --events "$WORK/native.events" --frames "$1" > /dev/null
  echo $((($(date +%s%N) - start) / 1000))
}
base_us=$(native_ms 1)
run_us=$(native_ms 40001)
echo "native headless frame: $(((run_us - base_us) / 40000)) us wall (40000 frames, kbtool run)"

rm -rf "$WEB/test-shots"
mkdir -p "$WEB/test-shots"
NODE_PATH=/usr/share/nodejs node "$HERE/drive.js" "$DEVTOOLS_PORT" \
  "http://127.0.0.1:$PORT/klatsboy.html" "$WORK" "$WEB/test-shots"
