#!/usr/bin/env bash
# appgen-cli check, diff and report on small template files: each finding, difference and
# report line written out by hand, and the exit statuses.
. "$(dirname "$0")/lib.sh" "$1"

# run NAME STATUS COMMAND...: the command's standard output must equal standard input and
# its exit status must be STATUS.
run() {
    local name=$1 status=$2
    shift 2
    "$cli" "$@" >"$t/out" 2>"$t/err"
    local rc=$?
    if [ $rc -ne "$status" ]; then
        echo "FAIL: $name: exit $rc (want $status): $(cat "$t/err")"
        fail=1
    else
        golden "$name" "$t/out"
    fi
}

"$cli" new "$t/new.ATF" || { echo "FAIL: cannot create a template"; exit 1; }

cp "$t/new.ATF" "$t/item.ATF" # one text line: a clean design
poke "$t/item.ATF" "$(type_at 0)" '\001'
poke "$t/item.ATF" "$(prompt_at 0)" 'Item:\000'
poke "$t/item.ATF" "$(max_at 0)" '\013' # 11: the prompt and the input fill the 16 columns

# A current file cut short: every command that reads it warns, as resave, dump and diff do.
head -c 9000 "$t/item.ATF" >"$t/short.ATF"
short_warning="appgen-cli: warning: $t/short.ATF is 9000 bytes, shorter than a template (10338); the rest is the defaults"
for args in "check $t/short.ATF" "report $t/short.ATF" "report $t/short.ATF --html $t/short.html" \
    "image $t/short.ATF $t/short.img" "dump $t/short.ATF" "diff $t/short.ATF $t/item.ATF"; do
    "$cli" $args >/dev/null 2>"$t/err"
    check "${args%% *} warns of a file shorter than a template" "grep -qxF '$short_warning' '$t/err'"
done

cp "$t/item.ATF" "$t/long.ATF" # a maximum length above 50: a warning only
poke "$t/long.ATF" "$(max_at 0)" '\106'

cp "$t/item.ATF" "$t/link.ATF" # a link to field 3 of a lookup file without fields
poke "$t/link.ATF" "$(link_at 0)" '\003'

# ---- check

run "check of a new template" 1 check "$t/new.ATF" <<'END'
error: start: Take data would show "Please define your program!": form 1 has no input line
END
run "check of a clean design" 0 check "$t/item.ATF" </dev/null
run "check with a warning only" 0 check "$t/long.ATF" <<'END'
warning: form 1 line 1: maximum length 70 is cut to 50
warning: form 1 line 1: input of up to 50 characters from column 6 needs 55 of the form's 16 columns: the input scrolls; the first characters are hidden while typing
END
run "check of a broken link" 1 check "$t/link.ATF" <<'END'
error: form 1 line 1: links to field 3 of the 1st lookup file, which defines 0 fields
error: lookup file 1: used by form 1, but defines no fields
END
run "check --json" 0 check --json "$t/long.ATF" <<'END'
[
  {"severity": "warning", "where": "form 1 line 1", "text": "maximum length 70 is cut to 50"},
  {"severity": "warning", "where": "form 1 line 1", "text": "input of up to 50 characters from column 6 needs 55 of the form's 16 columns: the input scrolls; the first characters are hidden while typing"}
]
END
run "check --json of a clean design" 0 check "$t/item.ATF" --json <<'END'
[]
END
for args in "" "$t/item.ATF $t/item.ATF" "--html $t/item.ATF"; do
    # shellcheck disable=SC2086
    run "check $args is bad usage" 2 check $args </dev/null
done
run "check of a missing file" 1 check "$t/missing.ATF" </dev/null

# ---- diff

run "diff of a file with itself" 0 diff "$t/item.ATF" "$t/item.ATF" </dev/null
cp "$t/item.ATF" "$t/poked.ATF"
poke "$t/poked.ATF" "$(max_at 3)" '\014'
poke "$t/poked.ATF" "$(prompt_at 0)" 'Code:\000'
poke "$t/poked.ATF" "$TERMINAL_IP" '\001\000\000\012'
poke "$t/poked.ATF" "$WPA_PASSPHRASE" 'secret'
run "diff of poked bytes" 1 diff "$t/item.ATF" "$t/poked.ATF" <<'END'
forms[0].lines[0].prompt (form 1 line 1): "Item:" -> "Code:"
forms[0].lines[3].maxLength (form 1 line 4): 50 -> 12
terminal.b.terminalIp: "0.0.0.0" -> "10.0.0.1"
terminal.b.wpaPassphrase: (changed)
END
run "diff the other way" 1 diff "$t/poked.ATF" "$t/new.ATF" <<'END'
forms[0].lines[0].dataType (form 1 line 1): 1 text -> 0 nil
forms[0].lines[0].prompt (form 1 line 1): "Code:" -> ""
forms[0].lines[0].maxLength (form 1 line 1): 11 -> 50
forms[0].lines[3].maxLength (form 1 line 4): 12 -> 50
terminal.b.terminalIp: "10.0.0.1" -> "0.0.0.0"
terminal.b.wpaPassphrase: (changed)
END
# Codes of choices come with their names, indexes with the form and line they stand for.
cp "$t/item.ATF" "$t/coded.ATF"
poke "$t/coded.ATF" "$(($(form_at 2) + 1))" '\006' # form 2's Esc: the user menu
poke "$t/coded.ATF" "$(type_at 3 2)" '\013'
poke "$t/coded.ATF" "$(link_at 3 2)" '\023'
poke "$t/coded.ATF" "$START_FROM" '\006'
run "diff names codes and places" 1 diff "$t/coded.ATF" "$t/item.ATF" <<'END'
startFrom: 6 user menu -> 0 form 1
forms[1].escTarget (form 2): 6 user menu -> 0 Main menu
forms[1].lines[3].lookupLink (form 2 line 4): 19 +field 3 -> 0 nil
forms[1].lines[3].dataType (form 2 line 4): 11 integer -> 0 nil
END
# A try on the pictured terminal moves the current line and menu item: listed apart, and a
# difference for the exit status only with --all.
cp "$t/item.ATF" "$t/tried.ATF"
poke "$t/tried.ATF" "$(current_line_at 1)" '\003'
poke "$t/tried.ATF" "$MENU_CURRENT_ITEM" '\001'
for all in "" --all; do
    # shellcheck disable=SC2086
    run "diff $all of a tried file" $([ -n "$all" ] && echo 1 || echo 0) \
        diff $all "$t/item.ATF" "$t/tried.ATF" <<'END'
simulator state:
  userMenu.currentItem: 0 -> 1
  forms[0].currentLine (form 1): 0 -> 3
END
done
cp "$t/poked.ATF" "$t/poked-tried.ATF"
poke "$t/poked-tried.ATF" "$(current_line_at 5)" '\002'
run "diff of a changed and tried file" 1 diff "$t/item.ATF" "$t/poked-tried.ATF" <<'END'
forms[0].lines[0].prompt (form 1 line 1): "Item:" -> "Code:"
forms[0].lines[3].maxLength (form 1 line 4): 50 -> 12
terminal.b.terminalIp: "0.0.0.0" -> "10.0.0.1"
terminal.b.wpaPassphrase: (changed)
simulator state:
  forms[4].currentLine (form 5): 0 -> 2
END
# A file handed over on a pipe, as `<(git show HEAD:x.ATF)` and `-` give, is read to its end;
# a FIFO in the file system stays refused (nothing may ever write to it).
"$cli" diff "$t/item.ATF" "$t/poked.ATF" >"$t/want"
"$cli" diff <(cat "$t/item.ATF") - <"$t/poked.ATF" >"$t/out"
check "diff reads a process substitution and standard input" \
    "[ $? -eq 1 ] && cmp -s '$t/want' '$t/out'"
"$cli" dump "$t/poked.ATF" >"$t/want"
cat "$t/poked.ATF" | "$cli" dump - >"$t/out"
check "dump reads standard input" "[ $? -eq 0 ] && cmp -s '$t/want' '$t/out'"
"$cli" dump --state-apart <(cat "$t/poked.ATF") >"$t/out"
check "dump reads a process substitution" "[ $? -eq 0 ] && grep -q '\"dataType\": \"1 text\"' '$t/out'"
mkfifo "$t/fifo"
timeout 10 "$cli" diff "$t/item.ATF" "$t/fifo" >/dev/null 2>"$t/err"
check "diff does not wait on a FIFO" "[ $? -eq 2 ] && grep -q 'fifo: not a regular file' '$t/err'"
run "diff with a missing file" 2 diff "$t/item.ATF" "$t/missing.ATF" </dev/null
run "diff of one file is bad usage" 2 diff "$t/item.ATF" </dev/null
printf 'short' >"$t/short.ATF"
"$cli" diff "$t/item.ATF" "$t/short.ATF" >"$t/out" 2>"$t/err"
if [ $? -ne 2 ] || [ -s "$t/out" ] || [ ! -s "$t/err" ]; then
    echo "FAIL: diff of a file that is no template must exit 2 with a reason"
    fail=1
fi

# ---- report

cp "$t/poked.ATF" "$t/depot.ATF"
poke "$t/depot.ATF" "$(type_at 1)" '\013'
poke "$t/depot.ATF" "$(prompt_at 1)" 'Qty:\000'
poke "$t/depot.ATF" "$EAP_PASSWORD" 'EapPass9\000'
poke "$t/depot.ATF" "$SECURITY_FLAGS" '\205' # WPA on, Open System, the carried bit 2
"$cli" report "$t/depot.ATF" >"$t/report.md" 2>"$t/err" || {
    echo "FAIL: report: $(cat "$t/err")"
    fail=1
}
for want in '# Application depot.ATF' '| 1 | text | `Code:` | both | 0 | 11 | nil | Auto ENTER |' \
    '| 2 | integer | `Qty:` | both | 0 | 50 | nil | Auto ENTER |' '- WPA: on' \
    '- WPA passphrase: set' '- EAP password: set' '- Terminal IP: 10.0.0.1'; do
    grep -qxF -- "$want" "$t/report.md" || {
        echo "FAIL: report: no line $want"
        fail=1
    }
done
"$cli" report "$t/depot.ATF" --html "$t/report.html" >"$t/out" 2>"$t/err"
if [ $? -ne 0 ] || [ -s "$t/out" ] || ! grep -q '<code>Qty:</code>' "$t/report.html"; then
    echo "FAIL: report --html: $(cat "$t/err")"
    fail=1
fi
for secret in secret EapPass9; do
    if grep -q "$secret" "$t/report.md" "$t/report.html"; then
        echo "FAIL: report shows the secret $secret"
        fail=1
    fi
done
run "report without a file is bad usage" 2 report --html "$t/x.html" </dev/null

exit $fail
