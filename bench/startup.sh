#!/usr/bin/env bash
# Compares appgen's start-up (to its first painted main menu) and peak memory with a minimal
# Qt Widgets program painting one window, over RUNS runs each (default 15), under Xvfb when
# it is there, else offscreen. Usage: bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bin="$build/bench/startup_bench"
runs=${RUNS:-15}
[ -x "$bin" ] || { echo "build the startup_bench target first ($bin)" >&2; exit 1; }

if command -v Xvfb >/dev/null && [ -z "${DISPLAY:-}" ]; then
    display=87 # the first display number free on this machine
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$display"
    sleep 1
elif [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi

# One run of MODE: appends its first paint and wall time to the files, and keeps the peak.
run_once() {
    local mode=$1 start end out r cache="$tmp/cache"
    if [ "$mode" = first-start ]; then cache="$tmp/empty-cache"; rm -rf "$cache"; fi
    start=$(date +%s%N)
    out=$(XDG_CACHE_HOME=$cache "$bin" "${mode/first-start/appgen}")
    end=$(date +%s%N)
    awk '/first-paint-ms/ {print $2}' <<<"$out" >>"$tmp/$mode.paint"
    echo "$(( (end - start) / 1000 ))" >>"$tmp/$mode.wall"
    r=$(awk '/peak-rss-kib/ {print $2}' <<<"$out")
    if [ "$r" -gt "$(cat "$tmp/$mode.rss" 2>/dev/null || echo 0)" ]; then echo "$r" >"$tmp/$mode.rss"; fi
}
median() { sort -n "$1" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; if [ -n "${xvfb:-}" ]; then kill "$xvfb"; fi' EXIT
XDG_CACHE_HOME="$tmp/cache" "$bin" appgen >/dev/null # fills the cache
# Taken in turns, so that a change of the machine's load falls on all alike.
for _ in $(seq "$runs"); do
    run_once appgen
    run_once minimal
    run_once first-start
done
ap=$(median "$tmp/appgen.paint"); aw=$(awk '{print $1 / 1000}' <<<"$(median "$tmp/appgen.wall")")
mp=$(median "$tmp/minimal.paint"); mw=$(awk '{print $1 / 1000}' <<<"$(median "$tmp/minimal.wall")")
fp=$(median "$tmp/first-start.paint")
ar=$(cat "$tmp/appgen.rss"); mr=$(cat "$tmp/minimal.rss")
awk -v ap="$ap" -v aw="$aw" -v ar="$ar" -v mp="$mp" -v mw="$mw" -v mr="$mr" -v fp="$fp" 'BEGIN {
    printf "%-10s %16s %10s %10s\n", "program", "first-paint-ms", "wall-ms", "peak-MiB"
    printf "%-10s %16.1f %10.1f %10.1f\n", "appgen", ap, aw, ar / 1024
    printf "%-10s %16.1f %10.1f %10.1f\n", "minimal", mp, mw, mr / 1024
    printf "first start (no cached picture): first paint %.1f ms, %.2fx\n", fp, fp / mp
    printf "ratio (appgen / minimal): first paint %.2fx (goal <= 1.25x), wall %.2fx\n", ap / mp, aw / mw
}'

