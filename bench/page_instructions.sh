#!/usr/bin/env bash
# The instructions `appgen-cli page` runs against the plain C++ program reading the same files
# (the template and the page's runtime) and writing a file of the page's size, counted by
# valgrind's callgrind: the same count on every run, whatever the machine is doing. Prints the
# counts, their ratio and the goal; it never fails on the figures.
#   bench/page_instructions.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
goal=1.15
command -v valgrind >/dev/null || { echo "page_instructions: needs valgrind (apt-get install valgrind)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
web=$build/share/appgen/web
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
    sed -n 's/^summary: //p' "$work/out"
}
for atf in "$build"/share/appgen/samples/*.ATF; do
    name=$(basename "$atf" .ATF)
    page=$(instructions "$build/src/appgen-cli" page "$atf" -o "$work/$name.html")
    plain=$(instructions "$build/bench/plain_program" "$atf" "$web/page.html" "$web/page.js" \
        "$web/page.css" "$web/artwork.json" "$web/appgen_core.js" \
        "$web/appgen_core.wasm" --write "$work/plain.html")
    awk -v n="$name" -v a="$page" -v b="$plain" -v g="$goal" 'BEGIN {
        r = a / b
        printf "%-16s page %12d  plain %12d  ratio %.3fx  goal <= %.2fx  %s\n", n, a, b, r, g,
               r <= g ? "met" : sprintf("missed by %.1f %%", 100 * (r / g - 1))
    }'
done
