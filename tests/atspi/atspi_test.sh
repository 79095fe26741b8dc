#!/usr/bin/env bash
# The program read from outside the process over a real accessibility bus: an X server of its
# own (display :25, or a free one when that is taken), a private session bus with the AT-SPI
# bus launcher, the program shown, and the screen reader's side in Python.
set -u
subject=$1
here=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$t"
}
trap cleanup EXIT
# shellcheck source=../accessibility_bus.sh
. "$here/../accessibility_bus.sh"

display=25
if [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; then
    start_own_x_server "$t" || exit 1
else
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp 2>"$t/xvfb.log" &
    xvfb_pid=$!
    echo "$display" >"$t/display"
    wait_for_x_server "$t" || exit 1
fi

export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORMTHEME
# A private session bus; the accessibility bus is started on it before the program asks (were
# the launcher elsewhere, the session bus would start it on the first request). The reader runs
# on the system's Python, which has pyatspi.
launcher=$(atspi_bus_launcher)
export APPGEN_ATSPI_LAUNCHER=$launcher
dbus-run-session -- bash -c '
    launcher=""
    if [ -n "$APPGEN_ATSPI_LAUNCHER" ]; then
        "$APPGEN_ATSPI_LAUNCHER" --launch-immediately &
        launcher=$!
    fi
    "$1" >"$2/subject.out" 2>"$2/subject.err" &
    subject=$!
    for _ in $(seq 300); do grep -q ready "$2/subject.out" 2>/dev/null && break; sleep 0.1; done
    /usr/bin/python3 "$3/read_as_screen_reader.py"
    status=$?
    kill $subject $launcher 2>/dev/null
    wait $subject 2>/dev/null
    exit $status
' atspi "$subject" "$t" "$here"
status=$?
if [ $status -ne 0 ]; then
    echo "the program said:"
    cat "$t/subject.err"
fi
exit $status
