#!/usr/bin/env bash
# Installs what the build needs, builds every target warning-free and runs all tests,
# once in the debug build and once under AddressSanitizer and UndefinedBehaviorSanitizer, after
# replaying the fuzz targets' corpora. MIDGES_JOBS caps the build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${MIDGES_JOBS:-$(nproc)}
# First, so that the closing lines are the test runner's.
scripts/fuzz-replay.sh "$jobs"
for preset in debug asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
