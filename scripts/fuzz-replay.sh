#!/usr/bin/env bash
# Builds the fuzz preset (clang 14, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each fuzz target once over every input of fuzz/corpus/<target>/ and
# fuzz/regressions/<target>/, without fuzzing: a crash, a sanitizer report or an exception other
# than the engine's data error fails the step. Argument: build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
jobs=${1:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
for source in fuzz/*.cpp; do
  target=$(basename "$source" .cpp)
  inputs=()
  for folder in "fuzz/corpus/$target" "fuzz/regressions/$target"; do
    [ -d "$folder" ] && while IFS= read -r -d '' file; do inputs+=("$file"); done \
      < <(find "$folder" -type f ! -name '.*' -print0 | sort -z)
  done
  if [ ${#inputs[@]} -eq 0 ]; then
    echo "fuzz-replay: no inputs for $target in fuzz/corpus/$target/" >&2
    exit 1
  fi
  if ! "build/fuzz/fuzz/fuzz_$target" "${inputs[@]}" >"build/fuzz/replay_$target.log" 2>&1; then
    cat "build/fuzz/replay_$target.log" >&2
    echo "fuzz-replay: fuzz_$target failed on one of its inputs (log above)" >&2
    exit 1
  fi
  echo "fuzz-replay: fuzz_$target ran ${#inputs[@]} inputs"
done
