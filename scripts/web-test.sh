#!/usr/bin/env bash
# The browser build's tests, each step timed: builds the site, the node game and the test programs
# (scripts/web.sh --tests), runs the test programs in WebAssembly under node, checks that the node
# game plays the attempts the native one plays, and plays the page in headless Chromium
# (tests/web/, Debian's chromium driven by puppeteer-core, which downloads no browser). NATIVE
# names the native midges to compare with (default build/debug/app/midges). MIDGES_JOBS caps the
# build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${MIDGES_JOBS:-$(nproc)}
native=${NATIVE:-build/debug/app/midges}

step() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  echo "web-test.sh: $name took $((SECONDS - start)) s"
}

browser_deps() {
  if ! command -v chromium >/dev/null; then
    local sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium >/dev/null
  fi
  (cd tests/web && npm ci --no-audit --no-fund --silent)
}

same_attempts() {
  local args=(--headless --autoplay --attempts 12 --seed 1)
  local data
  data=$(mktemp -d)
  diff <("$native" "${args[@]}" --data-dir "$data/native") <(node build/web/node/midges.js "${args[@]}" --data-dir "$data/node")
  rm -rf "$data"
  echo "web-test.sh: node build/web/node/midges.js ${args[*]} prints the native attempt lines"
}

page_tests() {
  (cd tests/web && node --test page.test.mjs)
}

node_tests() {
  scripts/web-toolchain.sh run "$PWD" ctest --preset web -j "$jobs"
}

step "toolchain and build (scripts/web.sh --tests)" env MIDGES_JOBS="$jobs" scripts/web.sh --tests
step "test programs under node" node_tests
step "node game against the native one" same_attempts
step "browser and DevTools client" browser_deps
step "page in headless Chromium" page_tests
