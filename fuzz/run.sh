#!/usr/bin/env bash
# Builds the loaders' fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs each for SECONDS (default 600), one after another.
# Fails on the first finding: a crash, a leak, a sanitizer report or a timeout; the input is
# kept in build-fuzz/fuzz-findings/. New inputs the fuzzer finds go to build-fuzz/fuzz-corpus/,
# never into the repository's seeds (copy the useful ones into fuzz/corpus/<target>/ by hand).
#   fuzz/run.sh [SECONDS] [TARGET...]      targets: level layout particle skeleton atlas
#                                          texttable flagset quest replay (default: all)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUBBLE_FUZZ_BUILD:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-600}"
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(level layout particle skeleton atlas texttable flagset quest replay)

LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
mkdir -p "$BUILD"
if ! { cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${LAUNCHER[@]}" \
        -DBUBBLE_FUZZ=ON -DBUBBLE_TESTS=OFF -DBUBBLE_BENCHMARKS=OFF &&
       cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}" -- -j"$(nproc)"; } >"$BUILD/fuzz-build.log" 2>&1; then
    echo "fuzz: the build failed (see $BUILD/fuzz-build.log)"
    grep -E "error|FAILED" "$BUILD/fuzz-build.log" | head -20 || true
    exit 1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
mkdir -p "$BUILD/fuzz-findings"
status=0
for name in "${TARGETS[@]}"; do
    work="$BUILD/fuzz-corpus/$name"
    mkdir -p "$work"
    log="$BUILD/fuzz-findings/$name.log"
    # -timeout: one input taking seconds is a finding (a loader that hangs); the memory bound
    # catches one that allocates without limit.
    if "$BUILD/fuzz/fuzz_$name" "$work" "$ROOT/fuzz/corpus/$name" -max_total_time="$SECONDS_EACH" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$BUILD/fuzz-findings/$name-" >"$log" 2>&1; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
        echo "fuzz_$name: ${runs:-?} executions in ${SECONDS_EACH} s, no finding"
    else
        echo "fuzz_$name: FINDING (see $log)"
        grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -20 || true
        status=1
        break
    fi
done
exit $status
