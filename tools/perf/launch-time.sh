#!/usr/bin/env bash
# launch-time.sh [BUILD_DIR]
#
# Launch to first frame of the desktop game against a bare SDL program (bare_sdl.c, built
# here with cc), both in one run under one private Xvfb: RUNS launches of each, taken in
# turn, from the moment before the program is started to the moment it has handed its first
# frame to the window (first_frame_ns, printed by bare_sdl and by the game under
# BUBBLE_FIRST_FRAME_EXIT=1, which also makes it quit there). Prints every launch, the
# medians and their ratio, and the same for the CPU time of each run (rusage of the child;
# the run ends at its first frame), which load on the machine disturbs less than wall time. The game starts as a player starts it (no level named), with a
# fresh player in a temporary folder each time.
#
# Environment: RUNS=9, BUBBLE_RENDERER (software | gpu; unset = chosen by the machine),
# XVFB_SCREEN=1024x1280x24 (the screen of peer-cpu.sh, so the window is 648 x 1152).
set -u -o pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/build}
GAME=$BUILD/app/bubbleshooter/bubbleshooter
RUNS=${RUNS:-9}
XVFB_SCREEN=${XVFB_SCREEN:-1024x1280x24}
[ -x "$GAME" ] || { echo "$0: no game at $GAME (build first, or name the build folder)" >&2; exit 2; }
for tool in Xvfb cc sdl2-config python3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/launch-time.XXXXXX") || exit 1
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill -TERM "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# shellcheck disable=SC2046
cc -O2 -o "$WORK/bare_sdl" "$HERE/bare_sdl.c" $(sdl2-config --cflags --libs) || exit 1

exec 3<> "$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 "$XVFB_SCREEN" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    DISP=$(head -1 "$WORK/displayfd" 2>/dev/null)
    [ -n "$DISP" ] && break
    sleep 0.05
done
[ -n "${DISP:-}" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$DISP" SDL_AUDIODRIVER=dummy

python3 - "$RUNS" "$WORK" "$WORK/bare_sdl" "$GAME" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
runs, work, bare, game = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
env = dict(os.environ, BUBBLE_FIRST_FRAME_EXIT="1")

# Wall time to the first frame, and the CPU time of the whole run (it ends right after that
# frame), which a loaded machine disturbs less.
def launch(argv):
    start = time.time_ns()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, _, usage = os.wait4(child.pid, 0)
    cpu_ms = (usage.ru_utime + usage.ru_stime) * 1000
    for line in out.decode(errors="replace").splitlines():
        if line.startswith("first_frame_ns="):
            return (int(line.split("=", 1)[1]) - start) / 1e6, cpu_ms
    raise SystemExit(f"no first frame reported by {argv[0]}")

times = {"bare": [], "ours": []}
cpu = {"bare": [], "ours": []}
for i in range(runs):
    for name, argv in (("bare", [bare]), ("ours", [game, "--data", tempfile.mkdtemp(dir=work)])):
        wall_ms, cpu_ms = launch(argv)
        times[name].append(wall_ms)
        cpu[name].append(cpu_ms)
    print(f"run={i + 1} bare_ms={times['bare'][-1]:.1f} ours_ms={times['ours'][-1]:.1f} "
          f"bare_cpu_ms={cpu['bare'][-1]:.0f} ours_cpu_ms={cpu['ours'][-1]:.0f}")
for name in ("bare", "ours"):
    print(f"{name} median_ms={statistics.median(times[name]):.1f} min={min(times[name]):.1f} "
          f"max={max(times[name]):.1f} median_cpu_ms={statistics.median(cpu[name]):.0f}")
print(f"ratio ours/bare={statistics.median(times['ours']) / statistics.median(times['bare']):.2f} "
      f"cpu_ratio={statistics.median(cpu['ours']) / statistics.median(cpu['bare']):.2f}")
PY
