#!/usr/bin/env bash
# Builds the game for browsers and node with Debian 13's emscripten (scripts/web-toolchain.sh
# makes its folder once, cached outside the clone):
#   build/web/site/       the static site: index.html, midges.js/.wasm/.data, the web app manifest
#                         with its icons and a service worker versioned by the build's files
#   build/web/node/       the headless game for node (midges.js: the real file system, so
#                         --data-dir works), run as: node build/web/node/midges.js --headless ...;
#                         its data files: build/web/share/midges/assets, a link to assets/
# With --tests, also the test programs compiled to WebAssembly (run them with ctest --preset web
# inside the toolchain, as scripts/web-test.sh does). MIDGES_JOBS caps the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
for argument in "$@"; do
  case "$argument" in
    --tests) tests=ON ;;
    *) echo "web.sh: unknown argument '$argument' (expected --tests)" >&2; exit 2 ;;
  esac
done
jobs=${MIDGES_JOBS:-$(nproc)}
mkdir -p build
scripts/web-toolchain.sh run "$PWD" bash -euo pipefail -c "
  cmake --preset web -DMIDGES_BUILD_TESTS=$tests >build/web-configure.log 2>&1 || { cat build/web-configure.log; exit 1; }
  cmake --build --preset web -j $jobs
"

out=build/web
rm -rf "$out/site" "$out/node" "$out/share"
mkdir -p "$out/site" "$out/node" "$out/share/midges"
cp "$out/cmake/app/midges.js" "$out/cmake/app/midges.wasm" "$out/node/"
# The node game finds its data files beside it, as an installed one does.
ln -s "$PWD/assets" "$out/share/midges/assets"
cp "$out/cmake/page/midges.js" "$out/cmake/page/midges.wasm" "$out/cmake/page/midges.data" \
  app/web/site/index.html app/web/site/manifest.webmanifest "$out/site/"
python3 - "$out/site" <<'PY'
import sys
from pathlib import Path
sys.path.insert(0, "scripts")
import make_sprites
for size in (192, 512):
    make_sprites.write_png(Path(sys.argv[1]) / f"icon-{size}.png", size, size, make_sprites.icon(size))
PY
version=$(cat "$out/site/midges.js" "$out/site/midges.wasm" "$out/site/midges.data" app/web/site/index.html |
  md5sum | cut -c1-12)
sed "s/@VERSION@/$version/" app/web/site/sw.js >"$out/site/sw.js"
gz() { gzip -9 -c "$1" | wc -c; }
echo "web.sh: site in $out/site (version $version), gzip: wasm $(gz "$out/site/midges.wasm"), js $(gz "$out/site/midges.js"), data $(gz "$out/site/midges.data") bytes"
