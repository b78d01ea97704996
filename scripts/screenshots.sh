#!/bin/bash
# Renders the four moments of a level into docs/ with the program itself, offscreen:
# the start screen, a moment of play, the win screen and the lose screen; then a moment of
# play in each of the levels' sceneries, the pause screen, the question that Escape asks on
# the start screen, and the bug game's start screen.
# usage: scripts/screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
midges="$root/${1:-build/release}/app/midges"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot() { "$midges" --headless --seed 1 --screenshot "$root/docs/screenshot_$1.png" "${@:2}" >/dev/null 2>&1; }

shot start --frames 30 --data-dir "$work/start"
shot play --autoplay --frames 580 --data-dir "$work/play"
# A tap that starts level 1 and no steering: the swarm runs through the middle and wins. The
# picture is taken 1.1 s after the panel shows, which waits 0.8 s for the finish: the banner is
# up, its title growing, and the burst still flies.
printf '10 press 270 300\n12 release 270 300\n' >"$work/tap.txt"
won=$("$midges" --headless --seed 1 --input "$work/tap.txt" --frames 3000 --data-dir "$work/won" --trace - 2>/dev/null |
  grep '"event":"result"' | grep '"win":true' | sed -n 's/.*"frame":\([0-9]*\).*/\1/p')
[[ -n $won ]] || { echo "screenshots.sh: level 1 was not won by the tap, so there is no win screen to take" >&2; exit 1; }
shot win --input "$work/tap.txt" --frames $((won + 48 + 66)) --data-dir "$work/win"
# Level 3, reached by two won attempts; the finger drags the swarm to the right edge, into
# the blocks' biggest numbers.
"$midges" --headless --autoplay --attempts 2 --seed 1 --data-dir "$work/lose" >/dev/null 2>&1
{ echo '10 press 270 300'; for i in $(seq 1 30); do echo "$((10 + i)) move $((270 + 9 * i)) 300"; done; } >"$work/drag.txt"
shot lose --input "$work/drag.txt" --frames 950 --data-dir "$work/lose"
# A moment of play in each scenery, at the first level of every five, reached by the stand-in
# winning the levels before it.
sceneries() {
  local scene=$1 name=$2 count=$3
  for ((level = 1; level <= count; level += 5)); do
    shot "${name}_level_$(printf %02d "$level")" --scene "$scene" --autoplay --frames 420 --data-dir "$work/$scene"
    "$midges" --headless --seed 1 --scene "$scene" --autoplay --attempts 5 --data-dir "$work/$scene" >/dev/null 2>&1
  done
}
sceneries Game scenery 40
sceneries BugGame scenery_bugs 10
# The pause button pressed a few seconds into level 1.
printf '30 click StartButton\n200 click PauseButton\n' >"$work/pause.txt"
shot pause --input "$work/pause.txt" --frames 230 --data-dir "$work/pause"
printf '20 key escape\n' >"$work/quit.txt"
shot quit --input "$work/quit.txt" --frames 40 --data-dir "$work/quit"
shot bug_start --scene BugGame --frames 30 --data-dir "$work/bug_start"
echo "wrote docs/screenshot_{start,play,win,lose,pause,quit,bug_start}.png and one of each scenery"
