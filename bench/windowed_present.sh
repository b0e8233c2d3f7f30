#!/bin/sh
# Process CPU per frame of the real game in its window, under Xvfb (no GPU),
# for each way of showing a frame, side by side in one run.
#
# The game (a copy with only fortress.kmp, the 1280x960 map, in its maps
# folder; the bot drives player 1, camera 1 scrolls) is started through the
# menus with xdotool; player 2 walks and fires.  After a warm-up the CPU
# time (user + system, all threads) of the game process and of the X server
# is read from /proc over at least FRAMES frames (a slow path takes longer,
# at most 4 minutes); the frames are the game's own frame rate (the "fps:"
# of its caption, read every second) times the time measured.  Sound goes
# to SDL's dummy driver, so its mixing counts as it would with a card.
#
# The paths (KB_PRESENT, read by the SDL back end):
#   default   what the game chooses by itself: here, with no GPU, the same
#             as surface
#   surface   the game's scaler into the window surface
#   renderer  SDL's default renderer (OpenGL, here drawn by llvmpipe): what
#             the game did before it had its own scaler
#   software  SDL's software renderer
#
# usage: sh bench/windowed_present.sh <build folder> [frames] [rounds]
#   KB_BENCH_PATHS="surface renderer" measures only these paths;
#   KB_BENCH_SHOTS=<folder> keeps a picture of the screen of every run.
set -e
BUILD=$(cd "$1" && pwd)
FRAMES=${2:-480}
ROUNDS=${3:-2}
WARMUP=3
PATHS=${KB_BENCH_PATHS:-default renderer software}
SCREEN=${KB_BENCH_SCREEN:-1280x1024x24}

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cp "$BUILD/klatsboy" "$work/"
cp -r "$BUILD/baseru" "$work/"
find "$work/baseru/maps" -name '*.kmp' ! -name fortress.kmp -delete
printf 'p1bot 1\r\ncameratype 1\r\nshowfps 1\r\n' >>"$work/baseru/config.cfg"

Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

cpu_ticks() {  # utime + stime of a process, in clock ticks
  awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

measure() {  # <path> -> "game_ms_per_frame x_ms_per_frame frames fps"
  which=$1
  case $which in
    default) set -- KB_PRESENT= ;;
    software) set -- KB_PRESENT=renderer SDL_RENDER_DRIVER=software ;;
    *) set -- KB_PRESENT="$which" ;;
  esac
  # Not on this function's output: the caller reads it to its end.
  env "$@" SDL_AUDIODRIVER=dummy "$work/klatsboy" >"$work/game.log" 2>&1 &
  game=$!
  trap 'kill "$game" 2>/dev/null' EXIT
  xdotool search --sync --onlyvisible --pid "$game" >/dev/null
  sleep 1  # an OpenGL renderer remakes the window: take the one shown now
  window=$(xdotool search --onlyvisible --pid "$game" | tail -n 1)
  xdotool key --window "$window" Return
  sleep 0.3
  xdotool key --window "$window" Up Return
  sleep 0.3
  xdotool keydown Up mousedown 1
  sleep "$WARMUP"
  g0=$(cpu_ticks "$game")
  x0=$(cpu_ticks "$xvfb")
  t0=$(date +%s.%N)
  frames=0
  seconds=0
  while [ "$frames" -lt "$FRAMES" ] && [ "$seconds" -lt 240 ]; do
    sleep 1
    fps=$(xdotool getwindowname "$window" | sed -n 's/.*fps:\([0-9]*\).*/\1/p')
    frames=$((frames + ${fps:-0}))
    seconds=$((seconds + 1))
  done
  g1=$(cpu_ticks "$game")
  x1=$(cpu_ticks "$xvfb")
  t1=$(date +%s.%N)
  [ -n "$KB_BENCH_SHOTS" ] && import -window root "$KB_BENCH_SHOTS/$which.png"
  xdotool keyup Up mouseup 1
  kill "$game"
  wait "$game" || true
  # The caption's rate times the time measured: samples come a little
  # more than a second apart.
  awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v fps="$frames" -v n="$seconds" \
    -v t="$t0 $t1" -v hz="$(getconf CLK_TCK)" 'BEGIN {
      split(t, w, " "); f = fps / n * (w[2] - w[1])
      printf "%.2f %.2f %d %.1f\n", g * 1000 / hz / f, x * 1000 / hz / f, f, fps / n }'
}

echo "windowed game under Xvfb ($SCREEN, default window), process CPU per frame;"
echo "load before: $(uptime | sed 's/.*load/load/')"
results=$work/results
for round in $(seq "$ROUNDS"); do
  for path in $PATHS; do
    echo "$path $(measure "$path")" >>"$results"
  done
  PATHS="$(echo "$PATHS" | cut -d' ' -f2-) $(echo "$PATHS" | cut -d' ' -f1)"
done
printf '%-10s %14s %16s %8s %6s\n' path "game ms/frame" "X server ms/fr" frames fps
sort -s -k1,1 "$results" | awk '{ printf "%-10s %14.2f %16.2f %8d %6.1f\n", $1, $2, $3, $4, $5 }'
echo "load after: $(uptime | sed 's/.*load/load/')"
