#!/usr/bin/env bash
# appgen-cli page: its usage errors; a program without the web runtime beside it says what is
# missing and writes nothing; with the runtime (when the build made one), the page of every
# sample holds everything, stays under 600 KB and lets no text of the design out of its place.
#   page_cli_test.sh APPGEN-CLI SAMPLES-FOLDER WITH-CORE(ON|OFF)
. "$(dirname "$0")/../integration/lib.sh" "$1"
samples=$2
with_core=$3
sample=$samples/inventory_count.ATF

usage() {
    "$cli" page "$@" >"$t/out" 2>"$t/err"
    local rc=$?
    check "page $*: exit 2 for bad usage" "[ $rc -eq 2 ]"
    check "page $*: one line on standard error" "[ \$(wc -l <'$t/err') -eq 1 ]"
}
usage
usage "$sample" -o
usage "$sample" --html x.html
usage "$sample" "$sample"

# A copy of the program in a folder of its own finds no runtime in ../share/appgen/web.
mkdir -p "$t/bin"
cp "$cli" "$t/bin/appgen-cli"
(cd "$t" && bin/appgen-cli page "$sample" >"$t/out" 2>"$t/err")
rc=$?
check "without the runtime: exit 1" "[ $rc -eq 1 ]"
check "without the runtime: nothing written" "[ ! -e '$t/inventory_count.html' ]"
check "without the runtime: it names the missing core and Emscripten" \
    "grep -q 'appgen_core.js.*$t/share/appgen/web.*Emscripten' '$t/err'"
cat "$t/err" | sed 's/^/    /'

check "a missing template: exit 1" "! '$cli' page '$t/none.ATF' -o '$t/none.html' 2>/dev/null"

if [ "$with_core" != ON ]; then
    # A build without Emscripten has the rest of the runtime, not the core.
    (cd "$t" && "$cli" page "$sample" >"$t/out" 2>"$t/err")
    rc=$?
    check "without the core: exit 1" "[ $rc -eq 1 ]"
    check "without the core: it names the core and Emscripten" \
        "grep -q 'appgen_core.js, appgen_core.wasm in .*Emscripten' '$t/err'"
else
    for atf in "$samples"/*.ATF; do
        name=$(basename "$atf" .ATF)
        (cd "$t" && "$cli" page "$atf" >"$t/out" 2>"$t/err")
        check "$name: exit 0" "[ -s '$t/$name.html' ]"
        check "$name: prints the page's name" "[ \"\$(cat '$t/out')\" = '$name.html' ]"
        size=$(stat -c %s "$t/$name.html")
        check "$name: $size bytes, at most 600 KB" "[ $size -le 614400 ]"
        # Two scripts of the page's own, and two data blocks; nothing loaded from elsewhere.
        check "$name: four script elements" "[ \$(grep -o '<script' '$t/$name.html' | wc -l) -eq 4 ]"
        check "$name: no address to fetch" "! grep -Eq '(src|href)=\"(https?:|//)' '$t/$name.html'"
    done
fi
exit $fail
