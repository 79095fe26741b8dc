#!/usr/bin/env bash
# Orca itself listening to appgen: an X server of the test's own, a private session bus with
# the AT-SPI bus launcher and a window manager, private HOME and XDG folders, Orca with its own settings folder and
# its speech written to a file. Then the walks of walks.py.
#     orca_test.sh APPGEN SPEECH-CHECK-WINDOW SAMPLE.ATF APPGEN-CLI
set -u
here=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "${APPGEN_ORCA_KEEP:-}" ] && echo "kept $t" || rm -rf "$t"
}
trap cleanup EXIT
# shellcheck source=../accessibility_bus.sh
. "$here/../accessibility_bus.sh"

command -v orca >/dev/null || { echo "FAIL: Orca is not installed (scripts/install-deps)"; exit 1; }
start_own_x_server "$t" || exit 1

mkdir -p "$t/home" "$t/config" "$t/data" "$t/cache" "$t/runtime" "$t/orca"
chmod 700 "$t/runtime"
export HOME="$t/home" XDG_CONFIG_HOME="$t/config" XDG_DATA_HOME="$t/data"
export XDG_CACHE_HOME="$t/cache" XDG_RUNTIME_DIR="$t/runtime"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export GTK_A11Y=atspi NO_AT_BRIDGE=0 LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORMTHEME QT_ACCESSIBILITY SESSION_MANAGER
export APPGEN_TEST_DIR="$t" APPGEN_BIN="$1" APPGEN_SPEECH_CHECK="$2" APPGEN_SAMPLE="$3"
export APPGEN_CLI="$4"
launcher=$(atspi_bus_launcher)
export APPGEN_ATSPI_LAUNCHER=$launcher
dbus-run-session -- bash -c '
    "$APPGEN_ATSPI_LAUNCHER" --launch-immediately &
    launcher=$!
    metacity --sm-disable --no-composite >"$APPGEN_TEST_DIR/metacity.out" 2>&1 &
    wm=$!
    /usr/bin/python3 "$1/walks.py"
    status=$?
    kill $wm $launcher 2>/dev/null
    wait $wm $launcher 2>/dev/null
    exit $status
' orca "$here" 2>"$t/bus.log"
status=$?
if [ $status -ne 0 ]; then
    echo "== Orca:"; tail -n 30 "$t/orca.out"
    echo "== the buses and the walks' errors:"; grep -v "fd limit\|ctivat" "$t/bus.log" | tail -n 30
fi
exit $status
