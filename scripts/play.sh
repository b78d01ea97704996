#!/usr/bin/env bash
# Installs what the game needs, builds it and plays a few attempts of the headless demo: the
# player stand-in taps, steers and clicks through three attempts and prints one line for each.
# Extra arguments go to midges (e.g. --careless, or --trace - for the whole trace).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target midges
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
build/release/app/midges --headless --autoplay --attempts 3 --seed 1 --data-dir "$data_dir" "$@"
