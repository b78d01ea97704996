#!/usr/bin/env bash
# Refuses a quoted include that reaches past the module order: a quoted path is found beside the
# including file before the include roots, so "../render/display.h" or "headless/x.h" would build
# without the module's USES. Outside tests/, a quoted include is either a bare file name of the
# same folder or a path from the tree's root (engine/..., framework/..., app/...).
set -euo pipefail
cd "$(dirname "$0")/.."
roots='engine|framework|game|analytics|app|backends|support|tests'
found=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.cc' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    engine framework game analytics app backends support bench fuzz |
    grep -vE "#[[:space:]]*include[[:space:]]*\"(${roots})/[^\"]*\"" |
    grep -E '#[[:space:]]*include[[:space:]]*"[^"]*/' || true)
found+=$'\n'$(grep -rnE --include='*.h' --include='*.cpp' --include='*.cc' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?\.\.?/' \
    engine framework game analytics app backends support bench fuzz || true)
found=$(echo "$found" | sed '/^$/d' | sort -u)
if [[ -n "$found" ]]; then
    echo "check-includes: quoted includes must name a file of the same folder or a path from the tree's root:"
    echo "$found"
    exit 1
fi
