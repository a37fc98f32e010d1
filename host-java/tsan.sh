#!/usr/bin/env bash
# The Java host's tests under the thread sanitizer: the game's library built with it, the
# sanitizer's runtime preloaded into java, and host callbacks hammered from several Java
# threads while the game steps. Any race reported in the game's code fails the run.
#   bash host-java/tsan.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-tsan}"
runtime="$(${CXX:-g++} -print-file-name=libtsan.so)"
[ -f "$runtime" ] || { echo "tsan.sh: no thread sanitizer runtime ($runtime)" >&2; exit 1; }

flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLE_BENCHMARKS=OFF \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  "-DHOST_JAVA_PRELOAD=$runtime" ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
cmake --build "$build" --target host_java_tests host_java_broken assets

# The JVM itself is not instrumented: what it does is not ours to judge.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 report_signal_unsafe=0 suppressions=$root/host-java/tsan.supp"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" -R '^HostJava\.' --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
