#!/usr/bin/env bash
# The user guide shows what the build makes: every picture it uses is one the build made and
# every picture made is used, the copies kept beside it are the same set, each sample is in it,
# every appgen-cli command it names exists, and its simulate, diff, textconv and check examples
# print what it shows.
#   guide_test.sh APPGEN-CLI SOURCE-FOLDER BUILT-PICTURES-FOLDER BUILT-SAMPLES-FOLDER
. "$(dirname "$0")/lib.sh" "$1"
src=$2
pictures=$3
samples=$4
guide=$src/docs/guide.md
bad() {
    echo "FAIL: $*"
    fail=1
}

# The pictures of the try-it page (web-page-*.png) come from the browser test (tests/web),
# not from the build: each sample has one in docs/images, and the guide's are among them.
grep -o '](images/[^)]*\.png)' "$guide" | sed 's/^](images\///; s/)$//' | sort -u >"$t/all-used"
grep -v '^web-page-' "$t/all-used" >"$t/used"
(cd "$pictures" && ls -- *.png) | sort >"$t/made"
(cd "$src/docs/images" && ls -- *.png) | sort >"$t/all-kept"
grep -v '^web-page-' "$t/all-kept" >"$t/kept"
for json in "$src"/samples/*.json; do
    web=web-page-$(basename "$json" .json | tr _ -).png
    grep -qx "$web" "$t/all-kept" || bad "docs/images lacks $web (the browser test makes it)"
done
grep '^web-page-' "$t/all-used" | while read -r web; do
    grep -qx "$web" "$t/all-kept" || echo "$web"
done >"$t/web-missing"
[ ! -s "$t/web-missing" ] || bad "the guide shows pictures docs/images lacks: $(cat "$t/web-missing")"
diff -u --label "pictures the guide uses" --label "pictures the build made" "$t/used" "$t/made" ||
    bad "the guide and the build do not agree on the pictures"
diff -u --label "pictures the build made" --label "docs/images" "$t/made" "$t/kept" ||
    bad "docs/images is not the set the build makes (cmake --build build --target update_guide_images)"

for json in "$src"/samples/*.json; do
    name=$(basename "$json" .json)
    grep -q "$name\.ATF" "$guide" || bad "the guide does not use the sample $name"
done

"$cli" --help | awk '/^commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }' >"$t/commands"
grep -o 'appgen-cli [a-z][a-z-]*' "$guide" | cut -d' ' -f2 | sort -u | while read -r command; do
    grep -qx "$command" "$t/commands" || echo "$command"
done >"$t/unknown"
[ ! -s "$t/unknown" ] || bad "the guide names commands appgen-cli does not have: $(cat "$t/unknown")"

# Every simulate example, as written: the lines of the output block after it ("..." for lines
# left out) are lines of the real output. The command's block closes at the first fence after
# it; the next block holds the output.
awk -v dir="$t" '/^appgen-cli simulate / { n++; print > (dir "/command." n); fences = 0; next }
     n && fences < 3 && /^```/ { fences++; next }
     n && fences == 2 { print > (dir "/shown." n) }' "$guide"
[ -e "$t/command.1" ] || bad "the guide has no simulate example"
grep -qw 17 "$t"/command.* || bad "no simulate example of the guide presses ESC (17)"
for command in "$t"/command.*; do
    n=${command##*.}
    read -r -a words <"$command"
    sample=$samples/$(basename "${words[2]}")
    "$cli" simulate "$sample" "${words[@]:3}" >"$t/output.$n" 2>&1 ||
        bad "the simulate example '${words[*]}' fails"
    [ -s "$t/shown.$n" ] || bad "the simulate example '${words[*]}' shows no output"
    grep -v '^\.\.\.$' "$t/shown.$n" | while IFS= read -r line; do
        grep -qxF -- "$line" "$t/output.$n" || echo "$line"
    done >"$t/missing.$n"
    [ ! -s "$t/missing.$n" ] ||
        bad "the simulate example '${words[*]}' does not print: $(cat "$t/missing.$n")"
done

# The diff example: the sample against a copy with the item's maximum of 14, tried on the
# terminal (form 1's current line moved); and the textconv recipe gathers that state apart.
"$cli" dump "$samples/inventory_count.ATF" |
    sed 's/"maxLength": 13,/"maxLength": 14,/' |
    awk '!done && /"currentLine": 0/ { sub(/: 0/, ": 1"); done = 1 } { print }' >"$t/tried.json"
"$cli" build "$t/tried.json" "$t/tried.ATF" || bad "cannot build the tried inventory count"
awk '/^appgen-cli diff released.* tried\// { on = 1; next }
     on && /^```/ { fences++; if (fences == 3) exit; next }
     on && fences == 2 { print }' "$guide" >"$t/diff.shown"
"$cli" diff "$samples/inventory_count.ATF" "$t/tried.ATF" >"$t/diff.out"
[ $? -eq 1 ] || bad "diff of a changed and tried template does not exit 1"
grep -q '^simulator state:$' "$t/diff.shown" && diff -u "$t/diff.shown" "$t/diff.out" ||
    bad "the guide's diff example is not what diff prints"
"$cli" dump "$samples/inventory_count.ATF" |
    awk '!done && /"currentLine": 0/ { sub(/: 0/, ": 1"); done = 1 } { print }' >"$t/only.json"
"$cli" build "$t/only.json" "$t/only.ATF" && "$cli" diff "$samples/inventory_count.ATF" "$t/only.ATF" >/dev/null ||
    bad "diff counts a try on the terminal as a change"
textconv=$(grep -o 'git config diff.appgen.textconv "[^"]*"' "$guide" | sed 's/.*textconv "//; s/"$//')
read -r -a words <<<"$textconv"
[ "${words[0]}" = appgen-cli ] && "$cli" "${words[@]:1}" "$t/tried.ATF" >"$t/textconv" &&
    grep -q '"simulatorState": {' "$t/textconv" && ! grep -q '^ *"currentLine"' "$t/textconv" ||
    bad "the guide's textconv recipe '$textconv' does not gather the simulator state apart"

# The check example: a new template's finding, as the guide shows it.
"$cli" new "$t/empty.ATF" && "$cli" check "$t/empty.ATF" >"$t/findings" 2>&1
shown=$(grep -m1 '^error: ' "$guide")
[ -n "$shown" ] && grep -qxF -- "$shown" "$t/findings" ||
    bad "the guide's check example '$shown' is not what check prints: $(cat "$t/findings")"
grep -q 'inventory_count.ATF        # no output: no finding' "$guide" &&
    [ -z "$("$cli" check "$samples/inventory_count.ATF" 2>&1)" ] ||
    bad "check finds something in the inventory count, which the guide says it does not"

exit $fail
