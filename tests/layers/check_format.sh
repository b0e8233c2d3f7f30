#!/bin/sh
# Every tracked C++ source is as clang-format leaves it with the
# repository's .clang-format; the offenders are listed.
#   sh check_format.sh <source tree>
# A tree that is not a git checkout's top (an unpacked tarball) has every
# source under it checked instead.
set -e
cd "$1"
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
  echo "check_format: clang-format is not installed" >&2
  exit 1
fi
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  list=$(git ls-files '*.cpp' '*.h')
else
  list=$(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
bad=""
for f in $list; do
  [ -f "$f" ] || continue
  if ! "$FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1; then bad="$bad $f"; fi
done
if [ -n "$bad" ]; then
  echo "not as clang-format leaves them (run clang-format -i):" >&2
  for f in $bad; do echo "  $f" >&2; done
  exit 1
fi
