#!/usr/bin/env bash
# desktop-cpu.sh [BUILD_DIR]
#
# CPU time per second of wall time of the desktop game in a window under a virtual display
# (Xvfb, no GPU), each against the peer game measured in the same invocation of
# the peer kit's peer-cpu.sh (PEER_KIT, by default ../shared/tools/peer-kit beside the project;
# see its README):
#   idle  the game on a level, nobody playing;
#   play  the same level with a shot every second (desktop-shots.sh).
# Each prints peer-cpu.sh's lines prefixed with the case. A fresh player every run.
#
# Environment: SECONDS_PER_RUN=30, LEVEL=925 (107 moves: a shot a second never runs out),
# PEER_RUNS=2, BUBBLE_RENDERER (software | gpu; unset = chosen by the machine), PEER_KIT.
set -u -o pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/build}
GAME=$BUILD/app/bubbleshooter/bubbleshooter
PEER_KIT=${PEER_KIT:-$ROOT/../shared/tools/peer-kit}
SECS=${SECONDS_PER_RUN:-30}
LEVEL=${LEVEL:-925}
export PEER_RUNS=${PEER_RUNS:-2}
[ -x "$GAME" ] || { echo "$0: no game at $GAME (build first, or name the build folder)" >&2; exit 2; }
[ -x "$PEER_KIT/peer-cpu.sh" ] || { echo "$0: no peer-cpu.sh in $PEER_KIT (set PEER_KIT)" >&2; exit 2; }

DATA=$(mktemp -d "${TMPDIR:-/tmp}/desktop-cpu.XXXXXX") || exit 1
trap 'rm -rf "$DATA"' EXIT

status=0
echo "game: $GAME --level $LEVEL, ${SECS} s runs, renderer ${BUBBLE_RENDERER:-automatic}"
"$PEER_KIT/peer-cpu.sh" "$SECS" -- "$GAME" --level "$LEVEL" --data "$DATA/idle" | sed 's/^/idle /' || status=1
"$PEER_KIT/peer-cpu.sh" "$SECS" -- bash "$HERE/desktop-shots.sh" "$GAME" --level "$LEVEL" --data "$DATA/play" \
    | sed 's/^/play /' || status=1
exit $status
