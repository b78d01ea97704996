#!/usr/bin/env bash
# cmake --install into an empty prefix; the installed game, run from another folder with no asset
# folder named, finds its own data files and plays an attempt; no binary holds a path of the
# source tree. Arguments: the build folder, the source folder, cmake.
set -euo pipefail
build=$1
source=$2
cmake=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for file in bin/midges share/midges/assets/resources/TarnelSettings.json share/doc/midges/DejaVu-LICENSE.txt \
  share/doc/midges/FluidR3_GM-LICENSE.txt; do
  [[ -e $prefix/$file ]] || { echo "not installed: $file"; exit 1; }
done
# With a window, midges hands windowed runs to the program beside it.
if [[ -e $build/app/midges-window && ! -e $prefix/bin/midges-window ]]; then
  echo "not installed: bin/midges-window"
  exit 1
fi

mkdir "$work/elsewhere"
cd "$work/elsewhere"
out=$(env -u MIDGES_ASSET_DIR "$prefix/bin/midges" --headless --autoplay --attempts 1 --data-dir "$work/data" 2>&1)
echo "$out"
[[ $(grep -c '^attempt 1: level ' <<<"$out") == 1 ]] || { echo "the installed game played no attempt"; exit 1; }
[[ -z $(ls -A "$work/elsewhere") ]] || { echo "the run wrote into its working folder"; exit 1; }

# Moved away from its data files it says where it looked, unless told where they are.
mkdir -p "$work/alone/bin"
cp "$prefix/bin/midges" "$work/alone/bin/"
status=0
out=$(env -u MIDGES_ASSET_DIR "$work/alone/bin/midges" --headless --frames 10 --data-dir "$work/data" 2>&1) || status=$?
[[ $status == 1 && $out == "midges: no asset folder at '$work/alone/share/midges/assets'"* ]] ||
  { echo "a binary without its data files said (status $status): $out"; exit 1; }
MIDGES_ASSET_DIR=$prefix/share/midges/assets "$work/alone/bin/midges" --headless --frames 10 --data-dir "$work/data"
"$work/alone/bin/midges" --headless --frames 10 --assets "$prefix/share/midges/assets" --data-dir "$work/data"

for binary in "$prefix/bin/midges" "$build/app/midges"; do
  if strings "$binary" | grep -F "$source"; then
    echo "$binary holds a path of the source tree $source"
    exit 1
  fi
done
echo "installed, played, no source path"
