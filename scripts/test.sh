#!/usr/bin/env bash
# Runs every test, in timed steps: installs what the build needs, runs the test programs whose
# code runs threads under ThreadSanitizer, then builds every target (benchmarks included)
# warning-free under AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole suite
# there, the fuzz targets' corpus replays among it: one build gives the warnings check, the
# sanitizers and the replays, so there is no separate debug or fuzz build. Each step prints how
# long it took, and a summary closes the run.
#
# MIDGES_JOBS caps the build jobs (default: all cores). Builds go through ccache, whose cache
# lives outside the clone (~/.cache/ccache unless CCACHE_DIR says otherwise) and is keyed on
# paths relative to the clone, so a fresh clone on the same machine rebuilds from it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MIDGES_JOBS:-$(nproc)}

export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# No system sound server in any test: OpenAL Soft's null backend stands in for the device.
export ALSOFT_DRIVERS=null

timings=()
run_start=$SECONDS
step() {
  local name=$1 start=$SECONDS
  shift
  echo "::: $name"
  "$@"
  local took=$((SECONDS - start))
  timings+=("$(printf '%-28s %4d s' "$name" "$took")")
  echo "::: $name took $took s"
}


threaded_under_tsan() {
  local threaded=(engine_prefs_tests engine_runtime_tests framework_data_tests backends_posix_tests app_desktop_tests)
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs" --target "${threaded[@]}"
  local test
  for test in "${threaded[@]}"; do
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" \
      "build/tsan/tests/$test" --gtest_brief=1
  done
}

build_asan() {
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
}

# The browser build against the native game of this run: WebAssembly tests under node, the node
# game's attempts, the page in headless Chromium (scripts/web-test.sh times its own steps).
browser() {
  NATIVE=build/asan/app/midges MIDGES_JOBS="$jobs" scripts/web-test.sh
}

# The levels are the level tool's and keep their recorded balance: the stand-in plays each three
# times in every style against the recorded table, about a minute on two cores (the full table:
# scripts/levels.py balance).
level_check() {
  scripts/levels.py check --midges build/asan/app/midges --jobs "$jobs" --seeds 3
}

ctest_log=build/ctest-asan.log
suite_asan() {
  ctest --preset asan -j "$jobs" 2>&1 | tee "$ctest_log"
}

step "install" scripts/install-deps.sh
step "threaded tests, tsan" threaded_under_tsan
step "build, asan + ubsan" build_asan
step "level check" level_check
step "browser build and tests" browser
step "test suite, asan + ubsan" suite_asan

echo "::: step times (total $((SECONDS - run_start)) s, $jobs jobs)"
printf '  %s\n' "${timings[@]}"
# Last, so that the closing line is the suite's count.
sed -n 's/^.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\2 \1/p' "$ctest_log" |
  { read -r total failed; echo "ctest: $((total - failed)) passed, $failed failed"; }
