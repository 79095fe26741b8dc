#!/usr/bin/env bash
# The try-it page's first screen against an empty page, in headless Chromium, for each sample
# (RUNS loads each, default 15). Needs a build with the web core and tests/web's npm packages
# (scripts/install-deps). Usage: bench/web_first_screen.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for atf in "$build"/share/appgen/samples/*.ATF; do
    name=$(basename "$atf" .ATF)
    "$build/src/appgen-cli" page "$atf" -o "$work/$name.html" >/dev/null
    echo "== $name ($(stat -c %s "$work/$name.html") bytes)"
    NODE_PATH=tests/web/node_modules node bench/web_first_screen.js "$work/$name.html" "${RUNS:-15}"
done
