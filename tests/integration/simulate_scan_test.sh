#!/usr/bin/env bash
# appgen-cli simulate with scan:DATA: each step of a scan on a form line, every screen
# written out by hand.
. "$(dirname "$0")/lib.sh" "$1"

"$cli" new "$t/base.ATF" || { echo "FAIL: cannot create a template"; exit 1; }

# Code: a text of at most 8 without Auto ENTER; N: an integer of 2 to 5 with Auto ENTER.
cp "$t/base.ATF" "$t/scan.ATF"
poke "$t/scan.ATF" "$(type_at 0)" '\001'
poke "$t/scan.ATF" "$(prompt_at 0)" 'Code:\000'
poke "$t/scan.ATF" "$(max_at 0)" '\010'
poke "$t/scan.ATF" "$(auto_enter_at 0)" '\000'
poke "$t/scan.ATF" "$(type_at 1)" '\013'
poke "$t/scan.ATF" "$(prompt_at 1)" 'N:\000'
poke "$t/scan.ATF" "$(min_at 1)" '\002'
poke "$t/scan.ATF" "$(max_at 1)" '\005'

cp "$t/scan.ATF" "$t/keypad.ATF" # Code: from the keypad only
poke "$t/keypad.ATF" "$(source_at 0)" '\001'

cp "$t/scan.ATF" "$t/partial.ATF" # Code: reads 4 characters from the 3rd
poke "$t/partial.ATF" "$(partial_at 0)" '\001'
poke "$t/partial.ATF" "$(partial_start_at 0)" '\003'
poke "$t/partial.ATF" "$(partial_length_at 0)" '\004'

cp "$t/scan.ATF" "$t/lead.ATF" # Code: must begin with AB
poke "$t/lead.ATF" "$(lead_flag_at 0)" '\001'
poke "$t/lead.ATF" "$(lead_at 0)" 'AB'

cp "$t/base.ATF" "$t/ext.ATF" # Name: continued on an extension line, then Q:
poke "$t/ext.ATF" "$(type_at 0)" '\001'
poke "$t/ext.ATF" "$(prompt_at 0)" 'Name:\000'
poke "$t/ext.ATF" "$(max_at 0)" '\036'
poke "$t/ext.ATF" "$(type_at 1)" '\010'
poke "$t/ext.ATF" "$(type_at 2)" '\001'
poke "$t/ext.ATF" "$(prompt_at 2)" 'Q:\000'

B16='                '

# form CURSOR ROW0 ROW1 [ROW2]: the screen of a form of the files above, filling in.
form() {
    cat <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: $1
alpha: 0
pitch: 12
row 0: |$2|
row 1: |$3|
row 2: |${4:-$B16}|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END
}

# message CURSOR ROW0 ROW1 TEXT: a framed message over the form.
message() {
    cat <<END
state: MessageState
screen: 1
highlight: 0
cursor: $1
alpha: 0
pitch: 12
row 0: |$2|
row 1: |$3|
row 2: |$B16|
row 3: |$B16|
row 4: |********************|
row 5: |$4|
row 6: |Press any key...|
row 7: |********************|
END
}

main_menu "a scan in the main menu is ignored" "0 0" simulate "$t/scan.ATF" scan:AB

# 1. The keypad-only line.
form "0 5" "Code:" "N:" | expect "a keypad line ignores a scan" simulate "$t/keypad.ATF" 1 scan:AB

# 2. The partial read.
form "0 9" "Code:CDEF" "N:" | expect "a partial read" simulate "$t/partial.ATF" 1 scan:ABCDEFGH
form "0 5" "Code:" "N:" | expect "a partial read beyond the data" simulate "$t/partial.ATF" 1 scan:AB

# 3. The leading code.
message "0 5" "Code:" "N:" "Wrong Lead Code!" |
    expect "a wrong leading code" simulate "$t/lead.ATF" 1 scan:XAB
form "0 8" "Code:ABC" "N:" | expect "the right leading code" simulate "$t/lead.ATF" 1 scan:ABC

# 4. The maximum length.
message "0 5" "Code:" "N:" "Data too long!! " |
    expect "data longer than the line" simulate "$t/scan.ATF" 1 scan:ABCDEFGHI

# 5. The data type.
message "1 2" "Code:" "N:" "Wrong data type!" |
    expect "a character the type refuses" simulate "$t/scan.ATF" 1 19 scan:12a

# 6. The data replaces the input, shown as typed, extension lines included.
form "0 7" "Code:XY" "N:" | expect "a scan replaces typed input" simulate "$t/scan.ATF" 1 4 4 scan:XY
form "2 2" "Name:ABCDEFGHIJK" "LMNOP" "Q:" |
    expect "a scan continues on the extension line" simulate "$t/ext.ATF" 1 scan:ABCDEFGHIJKLMNOP

# 7. Auto ENTER.
message "1 3" "Code:" "N:7" "Data too short!!" |
    expect "Auto ENTER checks the minimum length" simulate "$t/scan.ATF" 1 19 scan:7
form "0 5" "Code:" "N:" |
    expect "Auto ENTER on the last line follows Next" simulate "$t/scan.ATF" 1 19 scan:77

"$cli" simulate - scan >"$t/out" 2>"$t/err"
check "a scan without its colon is bad usage" "[ $? -eq 2 ] && [ \"\$(cat '$t/err')\" = \"appgen-cli simulate: not a key, tick or scan: scan; see 'appgen-cli simulate --help'\" ]"

exit $fail
