#!/usr/bin/env bash
# Serves the site that scripts/web.sh built (build/web/site) on http://127.0.0.1:8080/.
#   --port N   another port
#   --lan      serve on every address of this machine, so that a phone on the same network can
#              open http://<this machine's address>:PORT/ (browsers keep service workers, and so the
#              offline start, to https and localhost; the game itself plays either way)
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
bind=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --lan) bind=0.0.0.0; shift ;;
    *) echo "serve-web.sh: unknown argument '$1' (expected --port N or --lan)" >&2; exit 2 ;;
  esac
done
[ -f build/web/site/index.html ] || { echo "serve-web.sh: no site in build/web/site; run scripts/web.sh first" >&2; exit 1; }
echo "serve-web.sh: http://$bind:$port/ (Ctrl-C stops)"
exec python3 - "$bind" "$port" build/web/site <<'PY'
import functools, http.server, sys
bind, port, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}
    def end_headers(self):
        # The service worker, not the browser's cache, decides what an offline start uses.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
http.server.ThreadingHTTPServer((bind, port), functools.partial(Handler, directory=root)).serve_forever()
PY
