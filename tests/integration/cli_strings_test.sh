#!/usr/bin/env bash
# appgen-cli strings: a language pack of every translatable text, and its exit statuses.
set -u
cli=$1
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$cli" strings >"$out/pack.lng" 2>"$out/err"
check "strings exits 0" "[ $? -eq 0 ]"
check "nothing on standard error" "[ ! -s '$out/err' ]"
check "first line is the language name" "[ \"\$(head -n 1 '$out/pack.lng')\" = \$'English\r' ]"
check "every line ends in CR LF" "[ \$(grep -c \$'\r\$' '$out/pack.lng') -eq \$(wc -l <'$out/pack.lng') ]"
check "trailing blanks kept" "grep -q \$'^881=field \r\$' '$out/pack.lng'"
check "padded terminal text kept" "grep -q \$'^641=1.Reader Test   \r\$' '$out/pack.lng'"
check "ids ascend" "tail -n +2 '$out/pack.lng' | cut -d= -f1 | sort -n -c"

"$cli" strings extra >/dev/null 2>"$out/err"
check "extra argument is bad usage" "[ $? -eq 2 ] && [ -s '$out/err' ]"
"$cli" no-such-command >/dev/null 2>&1
check "unknown command is bad usage" "[ $? -eq 2 ]"
if [ -w /dev/full ]; then
    "$cli" strings >/dev/full 2>"$out/err"
    check "a full disk is a failure" "[ $? -eq 1 ] && grep -q 'cannot write' '$out/err'"
fi
exit $fail
