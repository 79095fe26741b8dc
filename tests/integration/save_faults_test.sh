#!/usr/bin/env bash
# Saves that fail or are killed at every step, driven by strace's fault injection: afterwards
# every name of the file holds its old bytes or its new ones, or the message names the copy
# that keeps the old ones, and the message says truly which. A killed save leaves no temporary
# file behind, or the next save in that folder removes it.
. "$(dirname "$0")/lib.sh" "$1"

if ! command -v strace >/dev/null || ! strace -f -o /dev/null true 2>/dev/null; then
    echo "skipped: strace is missing or may not trace here"
    exit 0
fi
# The leak checker of a sanitizer build refuses to run under a tracer; the save's faults are
# what is tested here, so it is off for the traced runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Each injection case runs this often, so that a fault that shows one time in twenty shows.
rounds=${SAVE_FAULT_ROUNDS:-3}

d="$t/d"           # the folder of the file saved
export TMPDIR="$t/tmp" # where a copy goes when none fits beside the file
mkdir -p "$d" "$TMPDIR"
"$cli" new "$t/new.ATF" || exit 1
# Old content shorter than the new (the space is claimed first) and longer (cut at the end).
head -c 5000 /dev/urandom >"$t/short.old"
head -c 20000 /dev/urandom >"$t/long.old"

# prepare OLD LINKED: the file t.ATF with OLD's bytes, with a second name o.ATF when LINKED
# is "linked" (so it is written in place).
prepare() {
    rm -rf "$d" "$TMPDIR"
    mkdir -p "$d" "$TMPDIR"
    cp "$1" "$d/t.ATF"
    if [ "$2" = linked ]; then ln "$d/t.ATF" "$d/o.ATF"; fi
}

names() { if [ -e "$d/o.ATF" ]; then echo "$d/t.ATF $d/o.ATF"; else echo "$d/t.ATF"; fi; }

# leftovers: the files in the folder and the temporary folder besides the file's names.
leftovers() {
    (cd "$d" && ls -A | grep -vx -e t.ATF -e o.ATF) | sed "s|^|$d/|"
    ls -A "$TMPDIR" | sed "s|^|$TMPDIR/|"
}

# save INJECTION: resaves new.ATF onto t.ATF under strace with that injection; $rc and $t/err.
save() {
    # (The braces keep the shell's word on a killed save out of the output.)
    { strace -f -o /dev/null -e trace="${1%%:*}" -e inject="$1" \
        "$cli" resave "$t/new.ATF" "$d/t.ATF" 2>"$t/err"; } 2>/dev/null
    rc=$?
}

# after_failure NAME OLD: what a failed (or successful) save must have left.
after_failure() {
    local name=$1 old=$2 n message copy
    message=$(cat "$t/err")
    for n in $(names); do
        if [ $rc -eq 0 ]; then
            check "$name: a save that succeeded wrote $n" "cmp -s '$t/new.ATF' '$n'"
        elif cmp -s "$old" "$n"; then
            check "$name: $n holds its old bytes and the message says so ($message)" \
                "grep -qF -e 'Any file of that name is unchanged.' -e 'has its old content again.' '$t/err'"
        elif cmp -s "$t/new.ATF" "$n"; then
            check "$name: $n holds the new bytes, not confirmed, and the message says so ($message)" \
                "grep -qF 'holds the new content, but the disk did not confirm' '$t/err'"
        else
            copy=$(sed -n 's/.*that content is kept in \(.*\)\.$/\1/p' "$t/err")
            check "$name: $n is damaged and the message names a copy of the old bytes ($message)" \
                "[ -n '$copy' ] && cmp -s '$old' '$copy'"
        fi
    done
    if [ $rc -ne 0 ] && grep -qF 'kept in' "$t/err"; then
        copy=$(sed -n 's/.*that content is kept in \(.*\)\.$/\1/p' "$t/err")
        rm -f "$copy"
    fi
    check "$name: nothing is left besides the file ($(leftovers | tr '\n' ' '))" \
        "[ -z \"\$(leftovers)\" ]"
}

# after_kill NAME OLD: what a killed save must have left; a temporary file it left must go
# at the next save in the folder, once it is old enough not to be a save in progress.
after_kill() {
    local name=$1 old=$2 n copies
    copies=$(leftovers | grep '/\.atf-copy-')
    for n in $(names); do
        if ! cmp -s "$old" "$n" && ! cmp -s "$t/new.ATF" "$n"; then
            local kept=0 c
            for c in $copies; do cmp -s "$old" "$c" && kept=1; done
            check "$name: $n is old or new, or a copy keeps the old bytes" "[ $kept -eq 1 ]"
        fi
    done
    leftovers | grep -v '/\.atf-copy-' | while read -r f; do touch -d '2 hours ago' "$f"; done
    "$cli" resave "$t/new.ATF" "$d/next.ATF" 2>/dev/null
    rm -f "$d/next.ATF" $copies
    check "$name: the next save leaves nothing behind ($(leftovers | tr '\n' ' '))" \
        "[ -z \"\$(leftovers)\" ]"
}

# calls SYSCALL OLD LINKED: how often a save that succeeds makes that call.
calls() {
    prepare "$2" "$3"
    strace -f -qq -e trace="$1" -e signal=none "$cli" resave "$t/new.ATF" "$d/t.ATF" 2>&1 |
        grep -c "^\(\[pid *[0-9]*\] \)\?$1("
}

for round in $(seq "$rounds"); do
    for old in "$t/short.old" "$t/long.old"; do
        for linked in linked single; do
            # write: the messages (a failure there would only silence them); killed alone.
            for sys in pwrite64 fsync ftruncate fallocate linkat renameat write; do
                count=$(calls $sys "$old" $linked)
                for n in $(seq $((count + 1))); do
                    faults="error=EIO:when=$n error=ENOSPC:when=$n error=EIO:when=$n+"
                    [ $sys = write ] && faults=
                    for fault in $faults; do
                        prepare "$old" $linked
                        save "$sys:$fault"
                        after_failure "$(basename "$old") $linked $sys:$fault" "$old"
                    done
                    prepare "$old" $linked
                    save "$sys:signal=KILL:when=$n"
                    after_kill "$(basename "$old") $linked $sys:KILL:when=$n" "$old"
                done
            done
        done
    done
done

exit $fail
