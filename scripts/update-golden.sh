#!/usr/bin/env bash
# Refreshes every golden run under tests/golden/ after a change to play that is meant: each log
# is replayed and then written anew (a log the simulator made is recorded again by the recipe
# in its header, since the bot now aims on a changed board; any other log keeps its touches
# and takes the played outcome, frames and trace hash). Review the diff before committing it:
#   bash scripts/update-golden.sh [BUILD_DIR]      (default: build; builds bubble-sim first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "update-golden: $build is not a configured build folder (cmake -S $root -B $build first)" >&2
  exit 2
fi
cmake --build "$build" --target bubble-sim
sim="$build/app/bubble-sim/bubble-sim"
status=0
for log in "$root"/tests/golden/*.jsonl; do
  echo "== $(basename "$log")"
  "$sim" --replay "$log" --update || status=1
done
exit "$status"
