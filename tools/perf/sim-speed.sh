#!/usr/bin/env bash
# How much faster than real time the simulator plays: every shipped level (or a range) by the
# exact bot, `bubble-sim --level N --seed S --bot --runs R`, one process per level, several at
# once. Each process's game time (the summary's simSeconds) is set against that same process's
# own CPU time (user + system, from the rusage wait4 returns for it, in microseconds), which
# counts the program's start, the level's loading and every run's set-up and tear-down; its
# wall time is printed beside it. (/usr/bin/time prints CPU time in hundredths of a second: a
# short level of 0.15 s would move by 7 % from that rounding alone.)
# CPU time is the yardstick because processes that share the cores wait for them: a process's
# wall time then says more about the machine's load than about the simulator. With --jobs 1
# on a quiet machine the two agree.
#
#   tools/perf/sim-speed.sh BUILD_DIR [--levels A-B] [--runs R] [--seed S] [--jobs J] [--repeat K]
#                           [--alone T] [--out FILE]
#
# Prints one line per level (level, simSeconds, cpuSeconds, wallSeconds, ratio game/CPU,
# ratio game/wall) into FILE (default BUILD_DIR/sim-speed.tsv), then the minimum, the median,
# the five slowest levels and how many fall under 1,000x and 1,150x, by the CPU ratio. Exit
# status 1 when a run fails.
#
# Several processes at once share the cores' caches (and on this virtual machine, cores that
# run at different speeds), which slows each of them: with --alone T the levels that came out
# under T times real time are played again one at a time after the sweep, each the least of K
# runs, and listed with their own figure in FILE.alone.
set -euo pipefail

usage() {
    echo "usage: $0 BUILD_DIR [--levels A-B] [--runs R] [--seed S] [--jobs J] [--repeat K] [--alone T] [--out FILE]" >&2
    exit 2
}

[[ $# -ge 1 ]] || usage
build=$1
shift
first=1
last=
runs=20
seed=1
repeat=1
alone=
jobs=$(nproc)
out=
while [[ $# -gt 0 ]]; do
    case $1 in
        --levels) [[ $2 =~ ^([0-9]+)-([0-9]+)$ ]] || usage; first=${BASH_REMATCH[1]}; last=${BASH_REMATCH[2]}; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --repeat) [[ $2 =~ ^[1-9][0-9]*$ ]] || usage; repeat=$2; shift 2 ;;
        --alone) [[ $2 =~ ^[1-9][0-9]*$ ]] || usage; alone=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        *) usage ;;
    esac
done

sim=$build/app/bubble-sim/bubble-sim
[[ -x $sim ]] || { echo "$0: no simulator at $sim (build it first)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
if [[ -z $last ]]; then
    last=$(find "$root/assets/levels" -name 'level*.txt' | sed 's/.*level\([0-9]*\)\.txt/\1/' | sort -n | tail -1)
fi
out=${out:-$build/sim-speed.tsv}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A copy, so a rebuild meanwhile neither breaks nor mixes the figures (the copy finds the game's
# data where the build put it, as the built program does).
cp "$sim" "$scratch/bubble-sim"
sim=$scratch/bubble-sim

# Runs a program (argv[2:]) and writes its user, system and wall seconds to argv[1], to the
# microsecond: the child's own rusage from wait4, so the Python around it is not counted.
RUSAGE_TIMER='
import os, sys, time
start = time.monotonic()
pid = os.posix_spawn(sys.argv[2], sys.argv[2:], os.environ)
_, status, usage = os.wait4(pid, 0)
wall = time.monotonic() - start
with open(sys.argv[1], "w") as out:
    out.write("%.6f %.6f %.6f\n" % (usage.ru_utime, usage.ru_stime, wall))
sys.exit(os.waitstatus_to_exitcode(status))
'
export RUSAGE_TIMER

# One level: its summary line and its CPU and wall seconds, as one tab-separated line. With
# --repeat K the level is played K times (the same games) and the run with the least CPU time
# is kept: other work on the machine only ever adds time, so the least is the truest.
play_level() {
    local level=$1 sim=$2 runs=$3 seed=$4 scratch=$5 repeat=$6
    local timing=$scratch/time-$level summary game best=
    for ((k = 0; k < repeat; ++k)); do
        if ! summary=$(python3 -c "$RUSAGE_TIMER" "$timing" "$sim" --level "$level" --seed "$seed" --bot \
                       --runs "$runs" 2>"$scratch/err-$level"); then
            echo "FAIL $level $(tail -1 "$scratch/err-$level")"
            return 0
        fi
        game=$(sed -n 's/.*simSeconds=\([0-9.]*\).*/\1/p' <<<"$summary")
        read -r user sys wall <"$timing"
        best=$(awk -v b="$best" -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
            split(b, f, " "); cpu = u + s;
            if (b == "" || cpu < f[1] + 0) print cpu, w; else print b }')
    done
    read -r cpu wall <<<"$best"
    awk -v l="$level" -v g="$game" -v c="$cpu" -v w="$wall" 'BEGIN {
        cpu = c; if (cpu < 1e-6) cpu = 1e-6; if (w < 1e-6) w = 1e-6;
        printf "%d\t%.1f\t%.4f\t%.4f\t%.0f\t%.0f\n", l, g, cpu, w, g / cpu, g / w }'
}
export -f play_level

# Other work on the machine slows every process's CPU time too (shared caches and cores): the
# load average beside the figures says how quiet the sweep was.
loadStart=$(cut -d' ' -f1 /proc/loadavg)
start=$(date +%s.%N)
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'play_level "$@"' _ {} "$sim" "$runs" "$seed" "$scratch" \
    "$repeat" >"$scratch/lines"
elapsed=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.0f", e - s }')

if grep -q '^FAIL' "$scratch/lines"; then
    grep '^FAIL' "$scratch/lines" >&2
    exit 1
fi
{
    printf 'level\tsimSeconds\tcpuSeconds\twallSeconds\tgamePerCpu\tgamePerWall\n'
    sort -n "$scratch/lines"
} >"$out"

# The minimum, median and five slowest levels by one ratio column ($1: its number, $2: its name).
summarise() {
    sort -t$'\t' -k"$1","$1"n "$scratch/lines" | awk -F'\t' -v col="$1" -v name="$2" '
        { ratio[NR] = $col; level[NR] = $1 }
        END {
            median = NR % 2 ? ratio[(NR + 1) / 2] : (ratio[NR / 2] + ratio[NR / 2 + 1]) / 2
            printf "game time / %s: min=%.0f (level %d) median=%.0f slowest:", name, ratio[1], level[1], median
            for (i = 1; i <= 5 && i <= NR; ++i) printf " %d (%.0f)", level[i], ratio[i]
            under1000 = 0; under1150 = 0
            for (i = 1; i <= NR; ++i) { under1000 += ratio[i] < 1000; under1150 += ratio[i] < 1150 }
            printf " under 1000x: %d, under 1150x: %d\n", under1000, under1150
        }'
}
loadEnd=$(cut -d' ' -f1 /proc/loadavg)
awk -F'\t' -v runs="$runs" -v jobs="$jobs" -v repeat="$repeat" -v elapsed="$elapsed" -v load="$loadStart-$loadEnd" '
    { game += $2; cpu += $3; wall += $4 }
    END {
        printf "levels=%d runsPerLevel=%d jobs=%d repeat=%d elapsed=%ss loadAverage=%s gameSeconds=%.1f cpuSeconds=%.1f wallSeconds=%.1f\n",
               NR, runs, jobs, repeat, elapsed, load, game, cpu, wall
        printf "overall: game/CPU=%.0f game/wall=%.0f\n", game / cpu, game / wall
    }' "$scratch/lines"
summarise 5 "CPU time"
summarise 6 "wall time"
echo "per level: $out"

[[ -n $alone ]] || exit 0
awk -F'\t' -v t="$alone" '$5 < t { print $1 }' "$scratch/lines" | sort -n >"$scratch/slow"
[[ -s $scratch/slow ]] || { echo "played alone: no level under ${alone}x"; exit 0; }
while read -r level; do
    play_level "$level" "$sim" "$runs" "$seed" "$scratch" "$repeat"
done <"$scratch/slow" >"$scratch/alone"
if grep -q '^FAIL' "$scratch/alone"; then
    grep '^FAIL' "$scratch/alone" >&2
    exit 1
fi
{
    printf 'level\tsimSeconds\tcpuSeconds\twallSeconds\tgamePerCpu\tgamePerWall\n'
    cat "$scratch/alone"
} >"$out.alone"
awk -F'\t' -v t="$alone" -v repeat="$repeat" '
    { line = line sprintf(" %d (%.0f)", $1, $5); under += $5 < 1000; if (NR == 1 || $5 < least) least = $5 }
    END {
        printf "played alone (the %d levels under %dx in the sweep, one at a time, least of %d):%s\n", NR, t, repeat, line
        printf "played alone: min=%.0f under 1000x: %d\n", least, under
    }' "$scratch/alone"
echo "alone: $out.alone"
