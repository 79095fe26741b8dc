#!/usr/bin/env bash
# The try-it page's download to the paced virtual terminal through the stand-in for Web
# Serial, against the line's bound (bench/web_download.js; RUNS downloads, default 5). Needs a
# build with the web core and tests/web's npm packages (scripts/install-deps). A timing, not a
# test. Usage: bench/web_download.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
atf=$build/share/appgen/samples/inventory_count.ATF
"$build/src/appgen-cli" page "$atf" -o "$work/page.html" >/dev/null
NODE_PATH=tests/web/node_modules node bench/web_download.js "$build/src/appgen-cli" "$atf" \
    "$work/page.html" "${RUNS:-5}"
