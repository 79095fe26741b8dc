#!/usr/bin/env bash
# appgen-cli simulate: key scripts on small template files, each screen written out by hand,
# and the refusals of bad keys, dates and files.
. "$(dirname "$0")/lib.sh" "$1"

# refuse NAME STATUS ARGS...: the command must exit with STATUS and print nothing on standard
# output.
refuse() {
    local name=$1 status=$2
    shift 2
    "$cli" simulate "$@" >"$t/out" 2>"$t/err"
    local rc=$?
    if [ $rc -ne "$status" ] || [ -s "$t/out" ] || [ ! -s "$t/err" ]; then
        echo "FAIL: $name: exit $rc (want $status), output $(wc -c <"$t/out") bytes"
        fail=1
    fi
    # A usage error is one line naming the problem and where the usage is.
    if [ "$status" -eq 2 ] && { [ "$(wc -l <"$t/err")" -ne 1 ] ||
        ! grep -q "^appgen-cli simulate: .*; see 'appgen-cli simulate --help'\$" "$t/err"; }; then
        echo "FAIL: $name: not one usage error line: $(cat "$t/err")"
        fail=1
    fi
}

"$cli" new "$t/base.ATF" || { echo "FAIL: cannot create a template"; exit 1; }

cp "$t/base.ATF" "$t/text.ATF" # Qty: text of at most 5, then N: integer of at least 2
poke "$t/text.ATF" "$(type_at 0)" '\001'
poke "$t/text.ATF" "$(prompt_at 0)" 'Qty:\000'
poke "$t/text.ATF" "$(max_at 0)" '\005'
poke "$t/text.ATF" "$(type_at 1)" '\013'
poke "$t/text.ATF" "$(prompt_at 1)" 'N:\000'
poke "$t/text.ATF" "$(min_at 1)" '\002'

cp "$t/base.ATF" "$t/ext.ATF" # Name: continued on an extension line, then Q:
poke "$t/ext.ATF" "$(type_at 0)" '\001'
poke "$t/ext.ATF" "$(prompt_at 0)" 'Name:\000'
poke "$t/ext.ATF" "$(max_at 0)" '\036'
poke "$t/ext.ATF" "$(type_at 1)" '\010'
poke "$t/ext.ATF" "$(type_at 2)" '\001'
poke "$t/ext.ATF" "$(prompt_at 2)" 'Q:\000'

cp "$t/base.ATF" "$t/auto.ATF" # an auto(+/-) line linked with "+field 1"
poke "$t/auto.ATF" "$(type_at 0)" '\002'
poke "$t/auto.ATF" "$(prompt_at 0)" 'Qty:\000'
poke "$t/auto.ATF" "$(link_at 0)" '\021'

# Start from a captioned user menu: Count (form 1), Back (none). The texts are stored padded
# to the menu's 16 columns, as a save leaves them.
cp "$t/base.ATF" "$t/menu.ATF"
poke "$t/menu.ATF" $START_FROM '\001'
poke "$t/menu.ATF" $MENU_HAS_CAPTION '\001'
poke "$t/menu.ATF" $MENU_CAPTION 'MENU            \000'
poke "$t/menu.ATF" $MENU_ITEMS 'Count           \000'
poke "$t/menu.ATF" $((MENU_ITEMS + 21)) 'Back            \000'
poke "$t/menu.ATF" $MENU_TARGETS '\001\006'
poke "$t/menu.ATF" "$(type_at 0)" '\004'
poke "$t/menu.ATF" "$(prompt_at 0)" 'L:\000'

B16='                '
B12='            '

main_menu "the main menu of a new template" "0 0" simulate -

main_menu_after "Take data without a program" "0 0" simulate - 1 <<END
box: Download: Please define your program!
command: New
END

menu_highlight=4 menu_clock='DEC25,2030 09 07 ' main_menu "the clock at --now in its second half" \
    "0 0" simulate - --now 2030-12-25T09:07:00 15 tick:5

expect "the utility menu wraps upwards" simulate - 2 14 <<END
state: UtilityMenuState
screen: 0
highlight: 8
cursor: 0 0
alpha: 0
pitch: 12
row 0: |1.Reader Test   |
row 1: |2.TCPIP Settings|
row 2: |3.Backlight     |
row 3: |4.Battery Info  |
row 4: |5.Set Date/Time |
row 5: |6.Download Port |
row 6: |7.Download Speed|
row 7: |8.Load Program  |
END

expect "Load Program shows the Connecting screen" simulate - 2 14 19 <<END
state: ConnectingState
screen: 0
highlight: 0
cursor: 0 0
alpha: 0
pitch: 17
row 0: |Connecting..|
row 1: |$B12|
row 2: |Press ESC to|
row 3: |cancel.     |
row 4: |$B12|
row 5: |$B12|
row 6: |$B12|
row 7: |$B12|
END

expect "a full field replaces its last character" simulate "$t/text.ATF" 1 1 2 3 4 5 6 7 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 0 8
alpha: 0
pitch: 12
row 0: |Qty:12347|
row 1: |N:|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

expect "Enter on a short line frames a message" simulate "$t/text.ATF" 1 19 5 19 <<END
state: MessageState
screen: 1
highlight: 0
cursor: 1 3
alpha: 0
pitch: 12
row 0: |Qty:|
row 1: |N:5|
row 2: |$B16|
row 3: |$B16|
row 4: |********************|
row 5: |Data too short!!|
row 6: |Press any key...|
row 7: |********************|
END

expect "the editor's code takes the message away" simulate "$t/text.ATF" 1 19 5 19 51 11 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 1 4
alpha: 0
pitch: 12
row 0: |Qty:|
row 1: |N:50|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

expect "a multi-tap letter pending" simulate "$t/text.ATF" 1 10 3 3 3 tick:6 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 0 4
alpha: 1
pitch: 12
row 0: |Qty:|
row 1: |N:|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
pending: |F|
END

expect "and committed on the seventh tick" simulate "$t/text.ATF" 1 10 3 3 3 tick:6 tick <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 0 5
alpha: 1
pitch: 12
row 0: |Qty:F|
row 1: |N:|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

expect "input goes on at the extension line" simulate "$t/ext.ATF" 1 1 2 3 4 5 6 7 8 9 11 1 2 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 1 1
alpha: 0
pitch: 12
row 0: |Name:12345678901|
row 1: |2|
row 2: |Q:|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

expect "and BS goes back to the line above" simulate "$t/ext.ATF" 1 1 2 3 4 5 6 7 8 9 11 1 2 18 18 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 0 15
alpha: 0
pitch: 12
row 0: |Name:1234567890|
row 1: ||
row 2: |Q:|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

expect "a signed auto line" simulate "$t/auto.ATF" 1 5 13 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 0 13
alpha: 0
pitch: 12
row 0: |Qty:      +5-|
row 1: |$B16|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

expect "the user menu with its caption" simulate "$t/menu.ATF" 1 15 <<END
state: UserMenuState
screen: 6
highlight: 3
cursor: 0 0
alpha: 0
pitch: 12
row 0: |MENU            |
row 1: |Count           |
row 2: |Back            |
row 3: ||
row 4: ||
row 5: ||
row 6: ||
row 7: ||
END

expect "an item without a target opens the menu again" simulate "$t/menu.ATF" 1 15 20 <<END
state: UserMenuState
screen: 6
highlight: 2
cursor: 0 0
alpha: 0
pitch: 12
row 0: |MENU            |
row 1: |Count           |
row 2: |Back            |
row 3: ||
row 4: ||
row 5: ||
row 6: ||
row 7: ||
END

expect "a letter line refuses a digit" simulate "$t/menu.ATF" 1 1 2 <<END
state: MessageState
screen: 1
highlight: 0
cursor: 0 2
alpha: 0
pitch: 12
row 0: |L:|
row 1: |$B16|
row 2: |$B16|
row 3: |$B16|
row 4: |********************|
row 5: |Wrong data type!|
row 6: |Press any key...|
row 7: |********************|
END

main_menu "ESC from a form whose target is the main menu" "0 2" simulate "$t/menu.ATF" 1 1 17

refuse "a key number beyond the keypad" 2 - 21
refuse "key 0" 2 - 0
refuse "a word that is no key" 2 - enter
refuse "zero ticks" 2 - tick:0
refuse "a tick count that is no number" 2 - tick:x
refuse "an impossible date" 2 - --now 2027-02-29T10:00:00
refuse "a month 13" 2 - --now 2027-13-01T10:00:00
refuse "a date without the T" 2 - --now "2027-01-03 14:05:00"
refuse "an hour 24" 2 - --now 2027-01-03T24:00:00
refuse "--now without a value" 2 - --now
refuse "an unknown option" 2 - --fast
refuse "no template" 2
refuse "a missing file" 1 "$t/missing.ATF" 1
printf 'not a template' >"$t/junk"
refuse "a file that is no template" 1 "$t/junk" 1

exit $fail
