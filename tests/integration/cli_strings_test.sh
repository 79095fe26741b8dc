#!/usr/bin/env bash
# appgen-cli strings: a language pack of every translatable text, and its exit statuses.
. "$(dirname "$0")/lib.sh" "$1"

"$cli" strings >"$t/pack.lng" 2>"$t/err"
check "strings exits 0" "[ $? -eq 0 ]"
check "nothing on standard error" "[ ! -s '$t/err' ]"
check "first line is the language name" "[ \"\$(head -n 1 '$t/pack.lng')\" = \$'English\r' ]"
check "every line ends in CR LF" "[ \$(grep -c \$'\r\$' '$t/pack.lng') -eq \$(wc -l <'$t/pack.lng') ]"
check "trailing blanks kept" "grep -q \$'^881=field \r\$' '$t/pack.lng'"
check "padded terminal text kept" "grep -q \$'^641=1.Reader Test   \r\$' '$t/pack.lng'"
check "ids ascend" "tail -n +2 '$t/pack.lng' | cut -d= -f1 | sort -n -c"
check "the file dialogs' filters, which no pack sets, are not listed" \
    "! grep -qE '^(961|962|971|972)=' '$t/pack.lng'"

"$cli" strings extra >/dev/null 2>"$t/err"
check "extra argument is bad usage" "[ $? -eq 2 ] && [ -s '$t/err' ]"
"$cli" no-such-command >/dev/null 2>&1
check "unknown command is bad usage" "[ $? -eq 2 ]"
if [ -w /dev/full ]; then
    "$cli" strings >/dev/full 2>"$t/err"
    check "a full disk is a failure" "[ $? -eq 1 ] && grep -q 'cannot write' '$t/err'"
fi
exit $fail
