#!/usr/bin/env bash
# The user guide shows what the build makes: every picture it uses is one the build made and
# every picture made is used, the copies kept beside it are the same set, each sample is in it,
# every appgen-cli command it names exists, and its simulate and check examples print what it
# shows.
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

# The simulate example: the lines of the output block after it are lines of the real output.
# Fences after the command: the first closes its block, the next two hold the output.
awk '/^appgen-cli simulate / { cmd = $0; next }
     cmd && /^```/ { fences++; if (fences == 3) exit; next }
     fences == 2 { print > "'"$t"'/shown" }
     END { print cmd > "'"$t"'/command" }' "$guide"
read -r -a words <"$t/command"
[ ${#words[@]} -gt 3 ] || bad "the guide has no simulate example"
sample=$samples/$(basename "${words[2]}")
"$cli" simulate "$sample" "${words[@]:3}" >"$t/output" 2>&1 || bad "the simulate example fails"
grep -v '^\.\.\.$' "$t/shown" | while IFS= read -r line; do
    grep -qxF -- "$line" "$t/output" || echo "$line"
done >"$t/missing"
[ ! -s "$t/missing" ] || bad "the simulate example does not print: $(cat "$t/missing")"

# The check example: a new template's finding, as the guide shows it.
"$cli" new "$t/empty.ATF" && "$cli" check "$t/empty.ATF" >"$t/findings" 2>&1
shown=$(grep -m1 '^error: ' "$guide")
[ -n "$shown" ] && grep -qxF -- "$shown" "$t/findings" ||
    bad "the guide's check example '$shown' is not what check prints: $(cat "$t/findings")"
grep -q 'inventory_count.ATF        # no output: no finding' "$guide" &&
    [ -z "$("$cli" check "$samples/inventory_count.ATF" 2>&1)" ] ||
    bad "check finds something in the inventory count, which the guide says it does not"

exit $fail
