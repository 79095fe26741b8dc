#!/usr/bin/env bash
# The sample applications: each template the build made is the one its JSON describes, and each
# runs on the simulated terminal as its key and scan script says (every screen written out by
# hand); the check finds no error in any of them.
#   samples_test.sh APPGEN-CLI SAMPLE-JSON-FOLDER BUILT-SAMPLES-FOLDER
. "$(dirname "$0")/lib.sh" "$1"
json_dir=$2
atf_dir=$3

for json in "$json_dir"/*.json; do
    name=$(basename "$json" .json)
    atf=$atf_dir/$name.ATF
    # dump gives every field in a fixed order, so the kept JSON is exactly the dump.
    if ! "$cli" dump "$atf" >"$t/dump.json" 2>"$t/err"; then
        echo "FAIL: $name: dump: $(cat "$t/err")"
        fail=1
    else
        golden_file "$name: $atf is not what $name.json describes (or the JSON is not a dump)" \
            "$json" "$t/dump.json"
    fi
done

# Each sample is a finished design: the check finds no error in it.
for json in "$json_dir"/*.json; do
    name=$(basename "$json" .json)
    "$cli" check "$atf_dir/$name.ATF" >"$t/check" 2>&1
    rc=$?
    if [ $rc -ne 0 ] || grep -q '^error:' "$t/check"; then
        echo "FAIL: $name: the check exits $rc: $(cat "$t/check")"
        fail=1
    fi
done

# run NAME SAMPLE KEYS...: the screen after the keys must equal standard input.
run() {
    local name=$1 sample=$2
    shift 2
    expect "$name" simulate "$atf_dir/$sample.ATF" "$@"
}

B16='                '
STARS='********************'

run "inventory: Take data opens the captioned user menu" inventory_count 1 <<END
state: UserMenuState
screen: 6
highlight: 2
cursor: 0 0
alpha: 0
pitch: 12
row 0: |INVENTORY       |
row 1: |1.Count         |
row 2: |2.Main menu     |
row 3: ||
row 4: ||
row 5: ||
row 6: ||
row 7: ||
END

# Location C12: C by three taps of key 2 in alpha mode, committed by the timer.
run "inventory: a location typed with letters" inventory_count 1 1 10 2 2 2 tick:7 10 1 2 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 1 7
alpha: 0
pitch: 12
row 0: |Count at|
row 1: |LOC:C12|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "inventory: the location passes down to the count form" inventory_count 1 1 1 19 <<END
state: FormEntryState
screen: 2
highlight: 0
cursor: 1 3
alpha: 0
pitch: 12
row 0: |Location|
row 1: |ID:|
row 2: ||
row 3: |QTY:|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "inventory: an item number under eight digits is refused" inventory_count \
    1 1 1 19 4 11 1 19 <<END
state: MessageState
screen: 2
highlight: 0
cursor: 1 6
alpha: 0
pitch: 12
row 0: |Location|
row 1: |ID:401|
row 2: ||
row 3: |QTY:|
row 4: |$STARS|
row 5: |Data too short!!|
row 6: |Press any key...|
row 7: |$STARS|
END

run "inventory: Enter skips the lookup line to the quantity" inventory_count \
    1 1 1 19 4 11 1 2 3 4 5 6 19 <<END
state: FormEntryState
screen: 2
highlight: 0
cursor: 3 4
alpha: 0
pitch: 12
row 0: |Location|
row 1: |ID:40123456|
row 2: ||
row 3: |QTY:|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

# ESC on a form also toggles the alpha mode, as on the terminal.
run "inventory: a counted item starts the next one; ESC goes back to the location" \
    inventory_count 1 1 1 19 4 11 1 2 3 4 5 6 19 5 19 17 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 1 4
alpha: 1
pitch: 12
row 0: |Count at|
row 1: |LOC:|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "goods receiving: Take data starts the order form" goods_receiving 1 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 1 6
alpha: 0
pitch: 12
row 0: |Goods receiving|
row 1: |ORDER:|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "goods receiving: an order number of three digits is refused" goods_receiving \
    1 7 7 1 19 <<END
state: MessageState
screen: 1
highlight: 0
cursor: 1 9
alpha: 0
pitch: 12
row 0: |Goods receiving|
row 1: |ORDER:771|
row 2: |$B16|
row 3: |$B16|
row 4: |$STARS|
row 5: |Data too short!!|
row 6: |Press any key...|
row 7: |$STARS|
END

run "goods receiving: item and quantity after the order" goods_receiving \
    1 7 7 1 2 19 3 3 19 1 2 <<END
state: FormEntryState
screen: 2
highlight: 0
cursor: 2 6
alpha: 0
pitch: 12
row 0: |Order|
row 1: |ID:33|
row 2: |QTY:12|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

main_menu "goods receiving: ESC on the items takes the next order, ESC there the main menu" \
    "1 6" simulate "$atf_dir/goods_receiving.ATF" 1 7 7 1 2 19 17 17

run "asset check: a tag, then a digit where Y or N belongs" asset_check \
    1 1 1 11 1 19 10 2 tick:7 8 tick:7 10 1 2 3 4 5 6 19 2 <<END
state: MessageState
screen: 1
highlight: 0
cursor: 2 11
alpha: 0
pitch: 12
row 0: |ROOM:101|
row 1: |TAG:AT123456|
row 2: |WORKS(Y/N):|
row 3: |$B16|
row 4: |$STARS|
row 5: |Wrong data type!|
row 6: |Press any key...|
row 7: |$STARS|
END

# Y is the third letter of key 9; the answer ends the record and the form starts again.
run "asset check: Y completes the asset and the form starts again" asset_check \
    1 1 1 11 1 19 10 2 tick:7 8 tick:7 10 1 2 3 4 5 6 19 10 9 9 9 tick:7 19 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 0 5
alpha: 1
pitch: 12
row 0: |ROOM:|
row 1: |TAG:|
row 2: |WORKS(Y/N):|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

# Scans: the item number's auto ENTER moves on to the quantity.
run "inventory: a scanned item number goes on to the quantity" inventory_count \
    1 1 1 19 scan:40123456 <<END
state: FormEntryState
screen: 2
highlight: 0
cursor: 3 4
alpha: 0
pitch: 12
row 0: |Location|
row 1: |ID:40123456|
row 2: ||
row 3: |QTY:|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "goods receiving: the order number is typed, a scan is ignored" goods_receiving \
    1 scan:4711 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 1 6
alpha: 0
pitch: 12
row 0: |Goods receiving|
row 1: |ORDER:|
row 2: |$B16|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "asset check: a scanned tag with its leading code goes on to the answer" asset_check \
    1 1 1 11 1 19 scan:AT123456 <<END
state: FormEntryState
screen: 1
highlight: 0
cursor: 2 11
alpha: 0
pitch: 12
row 0: |ROOM:101|
row 1: |TAG:AT123456|
row 2: |WORKS(Y/N):|
row 3: |$B16|
row 4: |$B16|
row 5: |$B16|
row 6: |$B16|
row 7: ||
END

run "asset check: a tag without the leading code is refused" asset_check \
    1 1 1 11 1 19 scan:XY123456 <<END
state: MessageState
screen: 1
highlight: 0
cursor: 1 4
alpha: 0
pitch: 12
row 0: |ROOM:101|
row 1: |TAG:|
row 2: |WORKS(Y/N):|
row 3: |$B16|
row 4: |$STARS|
row 5: |Wrong Lead Code!|
row 6: |Press any key...|
row 7: |$STARS|
END

exit $fail
