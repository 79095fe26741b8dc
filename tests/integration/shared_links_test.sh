#!/usr/bin/env bash
# On a machine that several people share: the superuser's appgen-cli writes nothing through
# a symbolic link that another user planted in a sticky folder, neither the page nor what a
# virtual terminal saves nor the record it keeps beside its link.
. "$(dirname "$0")/lib.sh" "$1"

if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "skipped: needs a second user: run as root, with setpriv"
    exit 0
fi
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }

chmod 755 "$t"
mkdir -m 700 "$t/root" && mkdir "$t/shared" && chmod 1777 "$t/shared"
printf 'root settings\n' >"$t/root/secret.conf"
cp "$t/root/secret.conf" "$t/secret.copy"
"$cli" new "$t/d.ATF" || exit 1
untouched() { cmp -s "$t/root/secret.conf" "$t/secret.copy"; }
refusal() { echo "$t/shared/$1 is a symbolic link of user nobody in the shared folder $t/shared; it is not followed"; }

# page needs the browser's runtime, which only a build with Emscripten has.
if "$cli" page "$t/d.ATF" -o "$t/page.html" 2>/dev/null; then
    as_nobody ln -s "$t/root/secret.conf" "$t/shared/out.html"
    "$cli" page "$t/d.ATF" -o "$t/shared/out.html" 2>"$t/err"
    check "page refuses another user's link in a sticky folder" "[ $? -eq 1 ] && untouched"
    check "naming the link and its owner" \
        "grep -qxF 'appgen-cli: cannot write $t/shared/out.html: $(refusal out.html)' '$t/err'"
else
    echo "page: skipped, this build has no web runtime"
fi

as_nobody ln -s "$t/root/secret.conf" "$t/shared/received.bin"
timeout 10 "$cli" terminal --link "$t/shared/k451" --save "$t/shared/received.bin" 2>"$t/err"
check "terminal --save refuses such a link before it waits" \
    "[ $? -eq 1 ] && untouched && grep -qF '$(refusal received.bin)' '$t/err'"

# The record beside the link is the terminal's own: a link in its place is replaced, not
# written through, and goes with the record when the terminal stops.
as_nobody ln -s "$t/root/secret.conf" "$t/shared/.k452.terminal"
timeout 20 "$cli" terminal --link "$t/shared/k452" --save "$t/received.bin" --wait 1 2>"$t/err"
rc=$?
check "the terminal waits and gives up ($(cat "$t/err"))" \
    "[ $rc -eq 1 ] && grep -q 'no bytes for 1 seconds' '$t/err'"
check "its record is not written through a planted link" "untouched"
check "and neither the record nor the link is left" \
    "[ ! -e '$t/shared/.k452.terminal' ] && [ ! -L '$t/shared/.k452.terminal' ] && [ ! -L '$t/shared/k452' ]"

exit $fail
