#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then an address + undefined-behaviour
# sanitizer build. The benchmarks are built (not run) in the first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
bash "$root/scripts/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DBUBBLE_SANITIZE=ON -DBUBBLE_BENCHMARKS=OFF
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
