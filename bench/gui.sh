#!/usr/bin/env bash
# The desktop program's costs, each next to its goal, in one run under an Xvfb of its own:
# the editor's open time against a plain dialog, a download's CPU with its progress window
# against the same download without one, wake-ups and repaints while idle, memory growth over
# repeated editor opens, and the start-up to first paint (bench/startup.sh).
# Usage: bench/gui.sh [BUILD_DIR]   (ROUNDS, IDLE_SECONDS, OPENS and RUNS set the sample sizes)
set -euo pipefail
build=${1:-build}
bin="$build/bench/gui_bench"
cli="$build/src/appgen-cli"
rounds=${ROUNDS:-30}
idle_seconds=${IDLE_SECONDS:-10}
opens=${OPENS:-1000}
here=$(dirname "$0")
for f in "$bin" "$cli" "$build/bench/startup_bench"; do
    [ -x "$f" ] || { echo "build the gui_bench, startup_bench and appgen-cli targets first ($f)" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "gui.sh needs Xvfb" >&2; exit 1; }
    display=187 # the first display number free on this machine
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    display=":$display"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb' EXIT
    export DISPLAY=$display
    sleep 1
fi
export QT_QPA_PLATFORM=xcb

quiet() { "$@" 2>/dev/null; }
# First, before the thousands of windows below have gone through the X server.
startup=$("$here/startup.sh" "$build" 2>/dev/null | tail -1)
open=$(quiet "$bin" open "$rounds")
download=$(quiet "$bin" download "$(( rounds / 6 > 3 ? rounds / 6 : 3 ))" "$cli")
idle=$(quiet "$bin" idle "$idle_seconds")
rss_editor=$(quiet "$bin" rss editor "$opens")
rss_dialog=$(quiet "$bin" rss dialog "$opens")

field() { # field TEXT KEY [N]: the Nth number after KEY (default the first)
    awk -v key="$2" -v n="${3:-1}" '{for (i = 1; i <= NF; i++) if ($i == key) print $(i + n)}' <<<"$1"
}
line() { printf '%-44s %-12s %-10s %s\n' "$@"; }

line "benchmark" "measured" "goal" "detail"
line "editor open / plain dialog (median)" \
    "$(awk -v a="$(field "$open" editor-ms 2)" -v b="$(field "$open" dialog-ms 2)" 'BEGIN {printf "%.2fx", a / b}')" \
    "<= 3x" "editor $(field "$open" editor-ms 2) ms, dialog $(field "$open" dialog-ms 2) ms"
line "GUI download CPU / windowless (median)" \
    "$(awk -v a="$(field "$download" gui-cpu-ms 2)" -v b="$(field "$download" cli-cpu-ms 2)" 'BEGIN {printf "%.2fx", a / b}')" \
    "<= 2x" "GUI $(field "$download" gui-cpu-ms 2) ms, windowless $(field "$download" cli-cpu-ms 2) ms, wall $(field "$download" gui-wall-ms) / $(field "$download" cli-wall-ms) ms"
main_menu=$(grep main-menu <<<"$idle")
utility=$(grep utility-menu <<<"$idle")
line "idle main menu: wake-ups per second" "$(field "$main_menu" all-threads)" "<= 2" \
    "main thread $(field "$main_menu" wakeups-per-s), CPU $(field "$main_menu" cpu-percent) % of a core"
line "idle main menu: repainted pixels per second" "$(field "$main_menu" pixels-per-s)" "changes only" \
    "$(field "$main_menu" paints-per-s) paints/s (the clock's colon blinks)"
line "idle utility menu: wake-ups per second" "$(field "$utility" all-threads)" "<= 2" \
    "main thread $(field "$utility" wakeups-per-s), CPU $(field "$utility" cpu-percent) %"
line "idle utility menu: repaints per second" "$(field "$utility" paints-per-s)" "0" "nothing changes"
line "RSS growth over $opens editor opens" "$(field "$rss_editor" grew-kib) KiB" "<= 200 KiB" \
    "plain dialog: $(field "$rss_dialog" grew-kib) KiB"
line "first paint / one-widget Qt (median)" "$(grep -o 'first paint [0-9.]*x' <<<"$startup" | awk '{print $3}')" \
    "<= 1.25x" "$startup"
