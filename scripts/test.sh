#!/usr/bin/env bash
# Installs what the build needs, replays the fuzz targets' corpora, runs the test programs whose
# code runs threads (the preference store's writer thread, the network probe's lookups and pings,
# the desktop host's font bake) under ThreadSanitizer, then builds every target warning-free and
# runs all tests, once in the debug build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the browser build's tests between the two
# (scripts/web-test.sh, as root). MIDGES_JOBS caps the build jobs (default: all cores). The whole
# suite under ThreadSanitizer (ctest --preset tsan) needs a third full build, which would take a
# 2-core machine past half an hour.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${MIDGES_JOBS:-$(nproc)}
scripts/fuzz-replay.sh "$jobs"
threaded=(engine_prefs_tests engine_runtime_tests framework_data_tests backends_posix_tests app_desktop_tests)
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target "${threaded[@]}"
for test in "${threaded[@]}"; do
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" MIDGES_ASSET_DIR="$PWD/assets" \
    "build/tsan/tests/$test" --gtest_brief=1
done
build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}
build_and_test debug
# The browser build against the debug build's game: WebAssembly tests under node, the node game's
# attempts, the page in headless Chromium.
NATIVE=build/debug/app/midges MIDGES_JOBS="$jobs" scripts/web-test.sh
# Last, so that the closing lines are the test runner's.
build_and_test asan
