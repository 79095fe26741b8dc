#!/usr/bin/env bash
# appgen-cli download against appgen-cli terminal over pseudo-terminals: byte-exact downloads
# with and without the cradle, a terminal that hangs up mid-transfer, several devices at
# once, the refusals with their messages and exit statuses, a FIFO at the lock's name, and a
# download stopped by each signal that ends a process.
. "$(dirname "$0")/lib.sh" "$1"
export XDG_CONFIG_HOME=$t/cfg # COMn links are looked for in $t/cfg/appgen
pids=()
cleanup_more() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; }

# Starts a virtual terminal in the background: terminal NAME [FLAGS...]. Its link is $t/NAME,
# what it took $t/NAME.img, its messages $t/NAME.err; waits until the link is there. It answers
# at once (--fast) unless PACED is set.
terminal() {
    local name=$1
    shift
    local fast=--fast
    [ -n "${PACED:-}" ] && fast=
    timeout 60 "$cli" terminal --link "$t/$name" --save "$t/$name.img" $fast "$@" 2>"$t/$name.err" &
    pids+=($!)
    eval "pid_$name=$!"
    for _ in $(seq 200); do [ -L "$t/$name" ] && return 0; sleep 0.02; done
    echo "FAIL: the terminal $name did not make its link"
    fail=1
}
# The exit status of the terminal NAME once it ended.
ended() {
    local pid
    eval "pid=\$pid_$1"
    wait "$pid"
}
download() { timeout 60 "$cli" download "$@"; }

"$cli" new "$t/a.ATF" && "$cli" image "$t/a.ATF" "$t/expected.img"
check "the template and its image are made" "[ -s '$t/expected.img' ]"

# A download straight to the terminal (IrDA): the bytes it takes are the image.
terminal dev
download "$t/a.ATF" --device "$t/dev" 2>"$t/err"
check "download exits 0" "[ $? -eq 0 ]"
check "and says so" "[ \"\$(cat '$t/err')\" = 'Download: Downloaded completely!' ]"
ended dev
check "the terminal exits 0" "[ $? -eq 0 ]"
check "the terminal took the image byte for byte" "cmp -s '$t/expected.img' '$t/dev.img'"
check "the terminal removed its link" "[ ! -e '$t/dev' ] && [ ! -L '$t/dev' ]"

# Through the cradle, at two speeds: the cradle must be switched to the speed the handshake
# then comes at, or the terminal refuses it.
for baud in 38400 9600; do
    terminal cradle --cradle
    download "$t/a.ATF" --device "$t/cradle" --cradle --baud $baud 2>"$t/err"
    check "download through the cradle at $baud exits 0" "[ $? -eq 0 ]"
    ended cradle
    check "the cradle terminal at $baud exits 0" "[ $? -eq 0 ] && [ \"\$(grep -vc waiting '$t/cradle.err')\" = 0 ]"
    check "and took the image at $baud" "cmp -s '$t/expected.img' '$t/cradle.img'"
    rm -f "$t/cradle.img"
done

# A relative device path names the file from the current directory.
terminal rel
(cd "$t" && download a.ATF --device rel 2>/dev/null)
check "a relative device path is downloaded to" "[ $? -eq 0 ]"
ended rel

# A terminal that drops the line after 50 blocks: a clear failure that names the device gone
# and the blocks it took; the retry, a second later, opens the device again and finds it gone;
# no waiting for the reply deadlines.
terminal drop --hang-up-after 50
start=$(date +%s%N)
download "$t/a.ATF" --device "$t/drop" --retries 1 2>"$t/err"
rc=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
check "a hang-up mid-transfer exits 1" "[ $rc -eq 1 ]"
check "with the messages of the failed transfer, naming the device gone, and of the failed retry" \
    "[ \"\$(head -n 6 '$t/err')\" = \"\$(printf '%s\n' 'Error: Error on downloading!' \
        'The device $t/drop went away after block 50 of 120.' \
        'Error: Failed to download, would you like to retry?' \
        \"Error: Can't open the COM port!\" '$t/drop does not exist.' \
        'Error: Failed to download, would you like to retry?')\" ]"
check "naming the device" "grep -q 'drop: not downloaded' '$t/err'"
check "in well under the reply deadlines ($elapsed_ms ms)" "[ $elapsed_ms -lt 3000 ]"
ended drop
check "the dropping terminal saved nothing" "[ ! -e '$t/drop.img' ]"

# A terminal started without --cradle tells from the first bytes how the download comes: the
# desktop program's default (through the cradle) and directly both work, at the pace of a
# real line at 115200 bit/s.
for via in --cradle ""; do
    PACED=1 terminal either
    download "$t/a.ATF" --device "$t/either" $via 2>"$t/err"
    check "a download ${via:-directly} to a terminal started without --cradle exits 0" "[ $? -eq 0 ]"
    ended either
    check "and the terminal took it ${via:-directly}" \
        "[ $? -eq 0 ] && cmp -s '$t/expected.img' '$t/either.img'"
    rm -f "$t/either.img"
done

# A terminal told --cradle refuses a download that comes directly, clearly on both sides.
terminal strict --cradle
download "$t/a.ATF" --device "$t/strict" 2>"$t/err"
check "a direct download to a cradle terminal exits 1" "[ $? -eq 1 ] && grep -qx 'Error: Terminal is not ready!' '$t/err'"
ended strict
check "the cradle terminal refuses the handshake" "[ $? -eq 1 ] && grep -q 'the cradle set-up expected' '$t/strict.err'"

# A COM number names its link in the configuration folder; ports lists it with its device.
mkdir -p "$t/cfg/appgen"
terminal com
ln -s "$t/com" "$t/cfg/appgen/COM5"
"$cli" ports >"$t/ports" 2>"$t/err"
check "ports exits 0" "[ $? -eq 0 ] && [ ! -s '$t/err' ]"
check "ports shows COM5 and the device it names" \
    "grep -q \"^COM5	$t/com	\" '$t/ports'"
check "ports prints no header into a pipe" "! grep -q '^COM	DEVICE' '$t/ports'"
script -qec "'$cli' ports" /dev/null >"$t/ports.tty" 2>&1
check "ports heads its columns on a terminal" \
    "head -n 1 '$t/ports.tty' | grep -q '^COM	DEVICE	DESCRIPTION	MANUFACTURER	SERIAL' &&
     grep -q \"^COM5	$t/com	\" '$t/ports.tty'"
download "$t/a.ATF" --device COM5 2>"$t/err"
check "a download to COM5 reaches the terminal linked there" "[ $? -eq 0 ]"
ended com
check "the COM5 terminal took the image" "cmp -s '$t/expected.img' '$t/com.img'"
rm "$t/cfg/appgen/COM5"

# Four devices at once.
for n in 1 2 3 4; do terminal four$n; done
start=$(date +%s%N)
download "$t/a.ATF" --device "$t/four1" --device "$t/four2" --device "$t/four3" \
    --device "$t/four4" 2>"$t/err"
check "four devices at once exit 0" "[ $? -eq 0 ]"
check "each says so" "[ \$(grep -cx 'Download: Downloaded completely!' '$t/err') -eq 4 ]"
for n in 1 2 3 4; do
    ended four$n
    check "terminal $n of four exits 0" "[ $? -eq 0 ]"
    check "terminal $n of four took the image" "cmp -s '$t/expected.img' '$t/four$n.img'"
done

# One device of two that is not there: the other is still downloaded, the status says no.
terminal one
download "$t/a.ATF" --device "$t/one" --device "$t/none" 2>"$t/err"
check "a missing device among others exits 1" "[ $? -eq 1 ]"
check "with the message and the device" \
    "grep -qx \"Error: Can't open the COM port!\" '$t/err' && grep -q 'none cannot be opened' '$t/err'"
ended one
check "the other device took the image" "cmp -s '$t/expected.img' '$t/one.img'"

# One device named twice (itself and a link to it): one download holds it for the whole paced
# transfer, the other finds it in use by this very program (its lock file says so), with no
# advice on groups.
PACED=1 terminal twice
ln -s "$t/twice" "$t/twice-link"
download "$t/a.ATF" --device "$t/twice" --device "$t/twice-link" 2>"$t/err"
check "a device named twice exits 1" "[ $? -eq 1 ]"
check "one download reaches it" "[ \$(grep -cx 'Download: Downloaded completely!' '$t/err') -eq 1 ]"
check "the other finds it in use by appgen-cli" \
    "grep -qE 'is in use by another program: appgen-cli \(process [0-9]+\)\. Close it, then try again\.$' '$t/err'"
check "and gives no advice on groups" "! grep -q usermod '$t/err'"
ended twice
check "the terminal took the image once" "cmp -s '$t/expected.img' '$t/twice.img'"
rm -f "$t/twice-link"

download "$t/a.ATF" --device COM250 2>"$t/err"
check "COMn names a serial device" "[ $? -eq 1 ] && grep -q 'COM250 (/dev/ttyS249) cannot be opened' '$t/err'"
check "the message names the device it looked for under its first line" \
    "[ \"\$(head -n 2 '$t/err')\" = \"\$(printf '%s\n' \"Error: Can't open the COM port!\" \
        'COM250 names /dev/ttyS249, which does not exist.')\" ]"

# Refusals: one line naming the problem and where the usage is.
download "$t/a.ATF" 2>"$t/err"
check "no device is bad usage" "[ $? -eq 2 ] && [ \"\$(cat '$t/err')\" = \"appgen-cli download: missing --device; see 'appgen-cli download --help'\" ]"
download "$t/a.ATF" --device "$t/x" --baud 4800 2>"$t/err"
check "another speed is bad usage" "[ $? -eq 2 ] && grep -q \"115200.*not '4800'\" '$t/err' && [ \$(wc -l <'$t/err') -eq 1 ]"
download "$t/a.ATF" --device "$t/x" --retries -1 2>/dev/null
check "a negative retry count is bad usage" "[ $? -eq 2 ]"
download "$t/a.ATF" --device 2>/dev/null
check "a flag without its value is bad usage" "[ $? -eq 2 ]"
download "$t/missing.ATF" --device "$t/x" 2>"$t/err"
check "a missing template is a clear error" "[ $? -eq 1 ] && grep -q 'missing.ATF: No such file or directory' '$t/err'"
"$cli" terminal --link "$t/x" 2>/dev/null
check "a terminal without --save is bad usage" "[ $? -eq 2 ]"
printf 'keep' >"$t/file"
"$cli" terminal --link "$t/file" --save "$t/o.img" 2>"$t/err"
check "the terminal does not replace a file with its link" \
    "[ $? -eq 1 ] && [ \"\$(cat '$t/file')\" = keep ] && grep -q 'not a symbolic link' '$t/err'"
timeout 10 "$cli" terminal --link /proc/nope/x --save "$t/o.img" 2>"$t/err"
check "a link that cannot be made gives the system's reason" \
    "[ $? -eq 1 ] && grep -q 'cannot make the link /proc/nope/x: No such file or directory' '$t/err'"
# A FIFO at the lock's name in the shared lock folder, as any user can plant there: the
# download ends at once, naming it, and does not open the device.
terminal planted
lock=/var/lock/LCK..$(readlink -f "$t/planted" | sed 's|^/dev/||; s|/|_|g')
if mkfifo "$lock" 2>/dev/null; then
    timeout 10 "$cli" download "$t/a.ATF" --device "$t/planted" 2>"$t/err"
    rc=$?
    rm -f "$lock"
    check "a FIFO at the lock's name ends the download at once ($rc)" "[ $rc -eq 1 ]"
    check "naming it" "grep -qF \"$t/planted cannot be locked: $lock is a FIFO, not a lock file\" '$t/err'"
else
    echo "SKIP: $lock cannot be made here"
fi
kill $pid_planted 2>/dev/null
ended planted

# Stopped by a signal mid-download: the lock goes, the line gets back the settings it had, one
# line says how far the download came, and the status is 128 and the signal's number. The
# test holds the line open, so the terminal does not see the hang-up and the line stays.
for signal in INT TERM HUP QUIT PIPE USR1 USR2 ALRM; do
    PACED=1 terminal stop
    exec 3<>"$t/stop"
    before=$(stty -F "$t/stop" -g)
    lock=/var/lock/LCK..$(readlink -f "$t/stop" | sed 's|^/dev/||; s|/|_|g')
    "$cli" download "$t/a.ATF" --device "$t/stop" 2>"$t/err" &
    download_pid=$!
    for _ in $(seq 100); do [ -e "$lock" ] && break; sleep 0.02; done
    sleep 0.2
    kill -s $signal $download_pid
    for _ in $(seq 250); do kill -0 $download_pid 2>/dev/null || break; sleep 0.02; done
    kill -s KILL $download_pid 2>/dev/null
    wait $download_pid
    rc=$?
    check "SIG$signal ends the download with status $((128 + $(kill -l $signal))) ($rc)" \
        "[ $rc -eq $((128 + $(kill -l $signal))) ]"
    check "SIG$signal says how far the download came" \
        "grep -qxE 'appgen-cli: download interrupted after block [0-9]+ of 120' '$t/err'"
    check "SIG$signal leaves no lock" "[ ! -e '$lock' ]"
    check "SIG$signal gives the line back its settings" "[ \"\$(stty -F '$t/stop' -g)\" = '$before' ]"
    exec 3>&-
    kill $pid_stop 2>/dev/null
    ended stop
done

exit $fail
