#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up figures of the window under Xvfb: the time from starting `tovan` until its window is
# mapped, against a bare Qt window, with 1000 birthdays; then the resident memory and the idle
# CPU of the running window. Needs xvfb, xdotool and x11-utils.
# Usage: bench/startup-time.sh [BUILD_DIR] [RUNS]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
display=:${TOVAN_BENCH_DISPLAY:-91}

home=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
cp "$here/data/birthdays-1000.tvd" "$home/tovan.tvd"
# A second start: settings and texts exist, so no first-run questions appear.
printf '[general]\r\nclose if no birthdays=0\r\n' > "$home/tovan.ini"

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" TOVAN_HOME="$home"
tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "Xvfb did not start on $display" >&2; exit 1; }
    sleep 0.1
done
# The first start shows the notice about the missing texts file and writes the file; it is
# answered and not counted.
"$build/tovan" & pid=$!
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovan for Windows$' | head -n 1)
xdotool windowfocus --sync "$box" key Return
timeout 30 xdotool search --sync --onlyvisible --name '^Tovan$' >/dev/null
kill -TERM $pid; wait $pid 2>/dev/null || true

# Milliseconds from the start of a command until it maps its first window, read from the map
# events of the root window (xev), so that nothing polls the X server meanwhile.
mapped_ms() {
    events="$home/events"
    : > "$events"
    stdbuf -oL xev -root -event substructure > "$events" 2>/dev/null & watcher=$!
    sleep 0.3 # xev connected and listening
    start=$(date +%s%N)
    "$@" & pid=$!
    tries=0
    until grep -q MapNotify "$events"; do
        tries=$((tries + 1))
        [ $tries -lt 20000 ] || { echo "no window from $1" >&2; exit 1; }
        sleep 0.001
    done
    end=$(date +%s%N)
    kill $watcher
    kill -TERM $pid; wait $pid 2>/dev/null || true
    echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

tovan=$(for i in $(seq "$runs"); do mapped_ms "$build/tovan"; done | median)
bare=$(for i in $(seq "$runs"); do mapped_ms "$build/bench/tovan_bare_window"; done | median)
echo "window mapped, median of $runs: tovan ${tovan} ms, bare Qt window ${bare} ms"
awk -v a="$tovan" -v b="$bare" 'BEGIN { printf "ratio %.2f\n", a / b }'

# Memory and idle CPU of a running window, over 10 s.
idle_figures() {
    label=$1
    "$build/tovan" & pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Tovan$' >/dev/null
    sleep 2
    ticks0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep 10
    ticks1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    kill -TERM $pid; wait $pid 2>/dev/null || true
    echo "$label: resident memory ${rss} KiB; CPU over 10 s: $(( (ticks1 - ticks0) * 1000 / $(getconf CLK_TCK) )) ms"
}

# A countdown on today's date with "turn" on keeps the flag turning; without it the flag is still.
today=$(date +%d:%m:%Y)
turning="[counter 1 settings]\r\ndag=${today%%:*}\r\nmaand=$(echo "$today" | cut -d: -f2)\r\njaar=${today##*:}\r\nturn=1\r\n"
printf "[general]\r\nclose if no birthdays=0\r\n[traybar settings]\r\nturn flag on birthday=0\r\n" > "$home/tovan.ini"
idle_figures "flag still"
printf "[general]\r\nclose if no birthdays=0\r\n[traybar settings]\r\nturn flag on birthday=0\r\n$turning" > "$home/tovan.ini"
idle_figures "flag turning"
