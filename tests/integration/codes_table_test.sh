#!/usr/bin/env bash
# The codes of choices in the user guide and in appgen-cli(1) are the ones the program names:
# the guide's list is what `cli_man_page --guide-codes` prints, and the manual page lists the
# same fields with the same codes.
#   codes_table_test.sh CLI_MAN_PAGE GUIDE MAN_PAGE
set -u
tool=$1 guide=$2 man=$3
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail=0

"$tool" --guide-codes >"$t/made" || { echo "FAIL: cli_man_page --guide-codes"; exit 1; }
[ -s "$t/made" ] || { echo "FAIL: no codes"; exit 1; }
awk '/^<!-- codes:/ { on = 1; next } /^<!-- end of codes -->/ { on = 0 } on' "$guide" >"$t/guide"
if ! diff -u --label "the guide's codes" --label "the codes the program names" \
    "$t/guide" "$t/made"; then
    echo "FAIL: the guide's list of codes is not the program's (run cli_man_page --guide-codes)"
    fail=1
fi

# The manual page's section as "- `FIELD`: CODES" lines, roff's escapes undone.
awk '/^\.SH/ { on = ($2 == "CODES"); next }
     on && /^\.TP/ { getline field; getline codes; sub(/^\.B /, "", field)
                     print "- `" field "`: " codes }' "$man" |
    sed 's/\\-/-/g; s/\\e/\\/g' >"$t/man"
if ! diff -u --label "appgen-cli(1)" --label "the codes the program names" "$t/man" "$t/made"; then
    echo "FAIL: appgen-cli(1) lists other codes than the program names"
    fail=1
fi
exit $fail
