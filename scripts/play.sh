#!/usr/bin/env bash
# Installs what the game needs, builds it and opens it in a window: drag with the mouse or a
# finger to steer. With no display it says so in one line and plays the headless demo instead:
# the player stand-in taps, steers and clicks through three attempts and prints one line each.
# Extra arguments go to midges (e.g. --autoplay to watch the stand-in play in the window).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target midges
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  data_dir=$(mktemp -d)
  trap 'rm -rf "$data_dir"' EXIT
  echo "play.sh: no display; playing the headless demo"
  # Not exec: the trap must outlive the game to remove the folder.
  build/release/app/midges --headless --autoplay --attempts 3 --seed 1 --data-dir "$data_dir" "$@"
  exit
fi
exec build/release/app/midges "$@"
