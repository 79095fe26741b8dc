#!/bin/bash
# Runs real_port_test.js with Chromium's managed policy SerialAllowAllPortsForUrls for
# file:///*, set in a private mount namespace: a temporary copy of /etc/chromium with the
# policy is bind-mounted over it, so /etc itself is never written. Skips (exit 77) with the
# reason when the machine has no serial port or the namespace cannot be made.
#   real_port_test.sh NODE REAL-PORT-TEST.JS APPGEN-CLI SAMPLE.ATF WORK-FOLDER
set -u
node=$1 script=$2 cli=$3 atf=$4 work=$5

# A port with a device behind it; a ttyS of type 0 is a UART slot with no chip.
ports=()
for device in /sys/class/tty/*/device; do
    [ -e "$device" ] || continue
    tty=$(basename "$(dirname "$device")")
    [ -r "/sys/class/tty/$tty/type" ] && [ "$(cat "/sys/class/tty/$tty/type")" = 0 ] && continue
    ports+=("$tty")
done
if [ ${#ports[@]} -eq 0 ]; then
    echo "skipped: this machine has no serial port (nothing in /sys/class/tty/*/device)"
    exit 77
fi
if [ ! -d /etc/chromium ]; then
    echo "skipped: /etc/chromium, where Debian's Chromium reads its policies, is missing"
    exit 77
fi
if ! unshare -m true 2>/dev/null; then
    echo "skipped: no private mount namespace here (unshare -m needs the rights to mount)"
    exit 77
fi
echo "serial ports: ${ports[*]}"
policy=$(mktemp -d)
trap 'rm -rf "$policy"' EXIT
cp -a /etc/chromium/. "$policy/"
mkdir -p "$policy/policies/managed"
echo '{ "SerialAllowAllPortsForUrls": ["file:///*"] }' >"$policy/policies/managed/appgen-test.json"
unshare -m sh -c 'mount --make-rprivate / && mount --bind "$1" /etc/chromium && shift && exec "$@"' \
    sh "$policy" "$node" "$script" "$cli" "$atf" "$work"
