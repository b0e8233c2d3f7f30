#!/bin/sh
# Instructions per frame of the frame benchmarks, counted by callgrind
# inside app::TimeTimer only.  Stable on a busy machine, unlike time.
#
# Each benchmark runs twice, for a short and a longer time; the figure is
# the difference of instructions over the difference of frames, so one-time
# work (fonts rasterised on the first frames, set-up) does not count.  A
# demo replay is one long iteration either way: its figure is the average
# over the whole replay.
#
# usage: sh bench/callgrind_frames.sh <kb_bench> <benchmark name>...
#   e.g. sh bench/callgrind_frames.sh build-bench/kb_bench BM_Frame_WorstCase
set -e
BENCH=$1
shift
count() {  # <name> <min_time> -> "instructions frames"
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='app::TimeTimer*' \
    "$BENCH" --benchmark_filter="^$1\$" --benchmark_min_time="$2" >/dev/null 2>&1
  callgrind_annotate --tree=caller --inclusive=yes "$out" 2>/dev/null |
    awk '/< .*app::TimeTimer/ { i = $1; gsub(",", "", i); n = $0; sub(/.*\(/, "", n);
                                 sub(/x\).*/, "", n); gsub(",", "", n); print i, n; exit }'
  rm -f "$out"
}
for name in "$@"; do
  set -- $(count "$name" 0.05)
  i1=$1 n1=$2
  set -- $(count "$name" 0.5)
  i2=$1 n2=$2
  awk -v name="$name" -v i1="$i1" -v n1="$n1" -v i2="$i2" -v n2="$n2" 'BEGIN {
    if (n2 > n1) printf "%-28s %10.0f instructions/frame (%d frames)\n", name, (i2 - i1) / (n2 - n1), n2 - n1
    else printf "%-28s %10.0f instructions/frame (average of %d frames)\n", name, i2 / n2, n2 }'
done
