#!/usr/bin/env bash
# Installs what the game needs, builds it and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target midges
exec build/release/app/midges --headless --frames 300 --trace - "$@"
