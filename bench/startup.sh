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
    trap 'kill $xvfb' EXIT
    export DISPLAY=":$display"
    sleep 1
elif [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
fi

measure() { # prints "median-first-paint-ms median-wall-ms max-rss-kib"
    local mode=$1 paints=() walls=() rss=0
    for _ in $(seq "$runs"); do
        local start end out
        start=$(date +%s%N)
        out=$("$bin" "$mode")
        end=$(date +%s%N)
        paints+=("$(awk '/first-paint-ms/ {print $2}' <<<"$out")")
        walls+=("$(( (end - start) / 1000 ))")
        local r; r=$(awk '/peak-rss-kib/ {print $2}' <<<"$out")
        [ "$r" -gt "$rss" ] && rss=$r
    done
    local mp mw
    mp=$(printf '%s\n' "${paints[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    mw=$(printf '%s\n' "${walls[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}')
    echo "$mp $mw $rss"
}

read -r ap aw ar <<<"$(measure appgen)"
read -r mp mw mr <<<"$(measure minimal)"
awk -v ap="$ap" -v aw="$aw" -v ar="$ar" -v mp="$mp" -v mw="$mw" -v mr="$mr" 'BEGIN {
    printf "%-10s %16s %10s %10s\n", "program", "first-paint-ms", "wall-ms", "peak-MiB"
    printf "%-10s %16.1f %10.1f %10.1f\n", "appgen", ap, aw, ar / 1024
    printf "%-10s %16.1f %10.1f %10.1f\n", "minimal", mp, mw, mr / 1024
    printf "ratio (appgen / minimal): first paint %.2fx (goal <= 1.25x), wall %.2fx\n", ap / mp, aw / mw
}'

