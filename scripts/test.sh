#!/usr/bin/env bash
# Installs what the build needs, builds every target warning-free and runs all tests, once in the
# debug build and once under AddressSanitizer and UndefinedBehaviorSanitizer; then runs the test
# programs whose code runs threads (the preference store's writer thread) under ThreadSanitizer.
# The whole suite under ThreadSanitizer (ctest --preset tsan) needs a third full build, which
# would take a 2-core machine past half an hour.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in debug asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
threaded=(engine_prefs_tests engine_runtime_tests framework_data_tests)
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target "${threaded[@]}"
for test in "${threaded[@]}"; do
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" MIDGES_ASSET_DIR="$PWD/assets" \
    "build/tsan/tests/$test" --gtest_brief=1
done
