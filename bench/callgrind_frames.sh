#!/bin/sh
# Instructions per frame (callgrind, TimeTimer only) for the frame benchmarks.
# usage: cg_frames.sh <kb_bench> [filters...]
BENCH=$1; shift
for f in "$@"; do
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file=$out --toggle-collect='app::TimeTimer*' \
    $BENCH --benchmark_filter="^$f\$" --benchmark_min_time=0.5 >/dev/null 2>&1
  callgrind_annotate --tree=caller --inclusive=yes $out 2>/dev/null |
    awk -v name="$f" '/< .*app::TimeTimer/ { gsub(",", "", $1); n=$0; sub(/.*\(/, "", n); sub(/x\).*/, "", n); gsub(",", "", n); printf "%-28s %12.0f instructions/frame over %s frames\n", name, $1/n, n; exit }'
  rm -f $out
done
