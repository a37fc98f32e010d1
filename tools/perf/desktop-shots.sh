#!/usr/bin/env bash
# desktop-shots.sh GAME [ARGS...]
#
# Plays the desktop game in its window as a player would, for measurements: starts GAME ARGS
# on the current DISPLAY, waits for its window, then fires a shot every second (press above
# the cannon, drag to a target, release), alternating between a few targets, SHOTS times
# (120) or until the game exits or this script is stopped (SIGTERM stops the game and the
# pointer driver too). xdotool gives up silently on scripts of some thousands of shots.
# One xdotool process drives the pointer for the whole run, so the driver's own CPU is a
# few milliseconds in all. Needs xdotool.
set -u
[ $# -ge 1 ] || { echo "usage: $0 GAME [ARGS...]" >&2; exit 2; }

GAME_PID=
DRIVER_PID=
SCRIPT="${TMPDIR:-/tmp}/desktop-shots.$$"
stop() {
    trap - EXIT INT TERM
    rm -f "$SCRIPT"
    [ -n "$DRIVER_PID" ] && kill -TERM "$DRIVER_PID" 2>/dev/null
    [ -n "$GAME_PID" ] && kill -TERM "$GAME_PID" 2>/dev/null
    wait 2>/dev/null
}
trap 'stop; exit 143' TERM INT
trap stop EXIT

"$@" &
GAME_PID=$!
WIN=$(xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -1)
[ -n "$WIN" ] || { echo "$0: no window for $1" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$WIN")"   # WIDTH, HEIGHT

# Design units (720 x 1280, y up) to window pixels.
wx() { echo $(( $1 * WIDTH / 720 )); }
wy() { echo $(( (1280 - $1) * HEIGHT / 1280 )); }

# The level opens behind its goal banner; shots start once it is gone.
SHOTS=${SHOTS:-120}
{
    echo "sleep 3"
    targets=("95 960" "540 930" "405 880" "300 930" "200 1000" "620 1000")
    for i in $(seq 0 $((SHOTS - 1))); do
        read -r tx ty <<<"${targets[$((i % ${#targets[@]}))]}"
        echo "mousemove --window $WIN $(wx 360) $(wy 600)"
        echo "mousedown 1"
        for step in 1 2 3 4 5; do
            echo "mousemove --window $WIN $(wx $(( 360 + (tx - 360) * step / 5 ))) $(wy $(( 600 + (ty - 600) * step / 5 )))"
            echo "sleep 0.02"
        done
        echo "mouseup 1"
        echo "sleep 0.9"
    done
} >"$SCRIPT"
xdotool "$SCRIPT" &
DRIVER_PID=$!
wait "$GAME_PID"
status=$?
GAME_PID=
exit $status
