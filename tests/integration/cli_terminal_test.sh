#!/usr/bin/env bash
# appgen-cli terminal and its link: the user's COM mapping comes back on every way out (the
# end of a download, SIGINT, SIGTERM, SIGHUP and the other signals that end a process), a
# link left by a killed terminal is refused by a download and repaired by the next terminal, --save is checked before any wait, and one line
# is printed per download, as a multi-device download prints one per terminal; without
# --wait a terminal still waits after the 30 seconds it once gave up after.
. "$(dirname "$0")/lib.sh" "$1"
export XDG_CONFIG_HOME=$t/cfg # COMn links are looked for in $t/cfg/appgen
cfg=$t/cfg/appgen
mkdir -p "$cfg"
pids=()
cleanup_more() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }

# start_terminal LINK OUT [FLAGS...]: a terminal in the background as $term, its output in
# $t/NAME.out and $t/NAME.err (NAME the link's name); waits until its record names it.
start_terminal() {
    local link=$1 out=$2 name
    name=$(basename "$link")
    shift 2
    "$cli" terminal --link "$link" --save "$out" --fast "$@" >"$t/$name.out" 2>"$t/$name.err" &
    term=$!
    pids+=($term)
    local record
    record="$(dirname "$link")/.$name.terminal"
    for _ in $(seq 250); do
        if grep -qx "pid=$term" "$record" 2>/dev/null && [ -L "$link" ]; then return 0; fi
        sleep 0.02
    done
    echo "FAIL: the terminal did not link $link"
    fail=1
}
mapping() { readlink "$cfg/COM1"; }
no_record() { [ ! -e "$cfg/.COM1.terminal" ]; }

"$cli" new "$t/a.ATF" && "$cli" image "$t/a.ATF" "$t/expected.img"
check "the template and its image are made" "[ -s '$t/expected.img' ]"

# The user's own mapping: COM1 names a serial adapter.
ln -sfn /dev/ttyUSB0 "$cfg/COM1"

# Without --wait a terminal waits for as long as it takes: one started now still takes a
# download after more than the 30 seconds it once gave up after (checked at the end).
start_terminal "$t/patient" "$t/patient.bin"
patient=$term
patient_start=$(date +%s)

# The README's recipe, twice in a row with that mapping in place.
for round in 1 2; do
    start_terminal "$cfg/COM1" "$t/received.bin"
    timeout 60 "$cli" download "$t/a.ATF" --device COM1 2>"$t/err"
    check "round $round: the download to COM1 exits 0" "[ $? -eq 0 ]"
    { wait "$term"; } 2>/dev/null
    check "round $round: the terminal exits 0" "[ $? -eq 0 ]"
    check "round $round: it took the image" "cmp -s '$t/expected.img' '$t/received.bin'"
    check "round $round: one line tells of the download" "[ \"\$(cat '$t/COM1.out')\" = \
        'received 12000 bytes in 120 blocks, every checksum held; saved to $t/received.bin' ]"
    check "round $round: COM1 names the adapter again" "[ \"\$(mapping)\" = /dev/ttyUSB0 ]"
    check "round $round: no record is left" "no_record"
    rm -f "$t/received.bin"
done

# Stopped by a signal: the mapping comes back, and the terminal ends by that signal.
for signal in INT TERM HUP QUIT PIPE USR1 USR2 ALRM; do
    start_terminal "$cfg/COM1" "$t/received.bin"
    kill -s $signal "$term"
    { wait "$term"; } 2>/dev/null
    rc=$?
    check "SIG$signal ends the terminal as the signal does" "[ $rc -eq $((128 + $(kill -l $signal))) ]"
    check "SIG$signal restores COM1" "[ \"\$(mapping)\" = /dev/ttyUSB0 ] && no_record"
    check "SIG$signal says so" "grep -qxF 'appgen-cli: terminal stopped; $cfg/COM1 is as it was before' '$t/COM1.err'"
done
# A link the terminal made itself goes again.
start_terminal "$t/fresh" "$t/fresh.bin"
kill -s TERM "$term"
wait "$term"
check "a link made by the terminal goes on SIGTERM" "[ ! -L '$t/fresh' ] && [ ! -e '$t/.fresh.terminal' ]"

# A second terminal on a running one's link is refused, and changes nothing.
start_terminal "$cfg/COM1" "$t/r1.bin"
first=$term
timeout 10 "$cli" terminal --link "$cfg/COM1" --save "$t/r2.bin" 2>"$t/err"
check "a second terminal on the link of a running one is refused" \
    "[ $? -eq 1 ] && grep -qF '$cfg/COM1 is the link of a virtual terminal that runs (process $first)' '$t/err'"
check "and leaves the first one's link" "[ \"\$(mapping)\" != /dev/ttyUSB0 ] && grep -qx 'pid=$first' '$cfg/.COM1.terminal'"
kill -s TERM "$first"
wait "$first"
check "the first still restores COM1" "[ \"\$(mapping)\" = /dev/ttyUSB0 ]"

# Killed outright, a terminal cannot restore its link: a download refuses the pseudo-terminal
# left behind, whose number the system may give to another program, and the next terminal on
# the link brings the mapping back.
start_terminal "$cfg/COM1" "$t/received.bin"
killed=$term
kill -s KILL "$killed"
wait "$killed" 2>/dev/null
left=$(mapping)
check "a killed terminal leaves its link" "[ '${left#/dev/pts/}' != '$left' ]"
timeout 20 "$cli" download "$t/a.ATF" --device COM1 2>"$t/err"
check "a download refuses the link left behind" "[ $? -eq 1 ] && grep -qxF \"Error: Can't open the COM port!\" '$t/err' && \
    grep -qF '$cfg/COM1 links to $left, left by a virtual terminal (process $killed) that no longer runs' '$t/err'"
# The system gives the killed terminal's number to a stranger (nobody, when this runs as the
# superuser), whose shell shows every byte written to it: no name that leads there is written
# to, whether the killed terminal's link, a second link to it, a COM link or the link without
# its record, and each refusal names the device.
if command -v script >/dev/null; then
    as_stranger=()
    if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
        as_stranger=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    fi
    "${as_stranger[@]}" script -q -c 'tty; exec sleep 60' /dev/null </dev/null >"$t/stranger.out" 2>&1 &
    stranger=$!
    pids+=($stranger)
    for _ in $(seq 250); do grep -q '^/dev/pts/' "$t/stranger.out" && break; sleep 0.02; done
    spty=$(grep -o '^/dev/pts/[0-9]*' "$t/stranger.out")
    cp "$cfg/.COM1.terminal" "$t/left.terminal"
    ln -sfn "$spty" "$cfg/COM1"
    sed -i "s|^pty=.*|pty=$spty|" "$cfg/.COM1.terminal"
    ln -sfn "$cfg/COM1" "$t/second"
    ln -sfn "$spty" "$cfg/COM2"
    refused() { # refused DEVICE TEXT: the download is refused with TEXT on its second line
        timeout 20 "$cli" download "$t/a.ATF" --device "$1" 2>"$t/err"
        [ $? -eq 1 ] && [ "$(sed -n 2p "$t/err")" = "$2" ]
    }
    ending="; it may belong to another program, so nothing is written to it. Start the terminal again and download to its link."
    check "the killed terminal's link to the stranger is refused" \
        "refused COM1 '$cfg/COM1 links to $spty, left by a virtual terminal (process $killed) that no longer runs; that pseudo-terminal may now belong to another program. Start the terminal again, or remove the link.'"
    check "a second link to it is refused" \
        "refused '$t/second' '$t/second leads to the pseudo-terminal $spty through $cfg/COM1, left by a virtual terminal (process $killed) that no longer runs$ending'"
    check "a COM link straight to the stranger is refused" \
        "refused COM2 '$cfg/COM2 leads to the pseudo-terminal $spty, which no running virtual terminal holds$ending'"
    rm "$cfg/.COM1.terminal"
    check "the link without its record is refused" \
        "refused COM1 '$cfg/COM1 leads to the pseudo-terminal $spty, which no running virtual terminal holds$ending'"
    check "the pseudo-terminal named itself is refused" \
        "refused '$spty' '$spty is the pseudo-terminal $spty, which no running virtual terminal holds$ending'"
    check "the stranger saw no byte" "[ \"\$(tr -d '\r' <'$t/stranger.out')\" = '$spty' ]"
    kill "$stranger"
    rm "$cfg/COM2" "$t/second"
    ln -sfn "$left" "$cfg/COM1"
    cp "$t/left.terminal" "$cfg/.COM1.terminal"
fi
start_terminal "$cfg/COM1" "$t/received.bin"
kill -s INT "$term"
wait "$term"
check "the next terminal brings the mapping back" "[ \"\$(mapping)\" = /dev/ttyUSB0 ] && no_record"

# --save is checked before the terminal waits, so the PC never reports a download as done that
# the terminal then cannot save.
mkdir "$t/folder"
for out in "$t/nowhere/r.bin" "$t/folder"; do
    timeout 10 "$cli" terminal --link "$t/early" --save "$out" 2>"$t/err"
    check "--save $out is refused at once" \
        "[ $? -eq 1 ] && grep -q '^appgen-cli: cannot write $out: ' '$t/err' && [ ! -L '$t/early' ]"
done

# --wait gives up after that long without a byte; the link goes with it.
timeout 20 "$cli" terminal --link "$t/waiting" --save "$t/w.bin" --wait 1 2>"$t/err"
check "--wait 1 gives up after a second" \
    "[ $? -eq 1 ] && grep -q 'no bytes for 1 seconds after 0 of 120 blocks' '$t/err' && [ ! -L '$t/waiting' ]"

# Several devices at once: a result line for each.
start_terminal "$t/k1" "$t/k1.bin"
k1=$term
start_terminal "$t/k2" "$t/k2.bin"
k2=$term
timeout 60 "$cli" download "$t/a.ATF" --device "$t/k1" --device "$t/k2" --device "$t/k3" 2>"$t/err"
check "a download to two terminals and a missing device exits 1" "[ $? -eq 1 ]"
for k in k1 k2; do
    check "the result line names $k" "grep -qxF 'appgen-cli: $t/$k: downloaded' '$t/err'"
done
check "and the missing device" "grep -qF 'appgen-cli: $t/k3 cannot be opened' '$t/err'"
wait "$k1"
wait "$k2"

while [ $(($(date +%s) - patient_start)) -le 31 ]; do sleep 1; done
check "a terminal without --wait still waits after 31 seconds" "kill -0 $patient"
timeout 60 "$cli" download "$t/a.ATF" --device "$t/patient" 2>/dev/null
check "and takes the download then" "[ $? -eq 0 ] && cmp -s '$t/expected.img' '$t/patient.bin'"
wait "$patient"
exit $fail
