#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up figures of the window under Xvfb, with 1000 birthdays, against a bare Qt window: the
# time from starting `tovan` until its window is mapped, then the resident memory and the shared
# libraries of each once it is shown, then the idle CPU of the running window. The two programs
# are started in turn (window, bare, window, bare ...), since a shared machine's load drifts;
# the figures are medians. Needs xvfb, xdotool, x11-utils and python3; --desktop also dbus and
# dunst.
# Usage: bench/startup-time.sh [--desktop] [BUILD_DIR] [RUNS]
#   --desktop  on a session bus of its own with a notification service (dunst) running on the
#              Xvfb display, as on a desktop
set -eu
desktop=0
if [ "${1:-}" = --desktop ]; then
    desktop=1
    shift
fi
# The private session bus lasts as long as this script: it starts itself again inside it.
if [ $desktop = 1 ] && [ -z "${TOVAN_BENCH_ON_BUS:-}" ]; then
    TOVAN_BENCH_ON_BUS=1 exec dbus-run-session -- "$0" --desktop "$@"
fi
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
display=:${TOVAN_BENCH_DISPLAY:-91}
window="$build/tovan"
bare="$build/bench/tovan_bare_window"

home=$(mktemp -d)
# A runtime folder of its own: the instance lock there is not the one of a Tovan already running.
runtime=$(mktemp -d)
xvfb=
notices=
trap 'kill $notices $xvfb 2>/dev/null; rm -rf "$home" "$runtime"' EXIT
cp "$here/data/birthdays-1000.tvd" "$home/tovan.tvd"
# A second start: settings and texts exist, so no first-run questions appear.
printf '[general]\r\nclose if no birthdays=0\r\n' > "$home/tovan.ini"

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" TOVAN_HOME="$home" XDG_RUNTIME_DIR="$runtime"
tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "Xvfb did not start on $display" >&2; exit 1; }
    sleep 0.1
done
if [ $desktop = 1 ]; then
    dunst >/dev/null 2>&1 &
    notices=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true'; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "dunst did not take the notification service" >&2; exit 1; }
        sleep 0.1
    done
fi
# The first start shows the notice about the missing texts file and writes the file; it is
# answered and not counted. Birthdays of today are notified now, and logged, so later starts
# send nothing and no notification's window is taken for the window's.
"$window" & pid=$!
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovan for Windows$' | head -n 1)
xdotool windowfocus --sync "$box" key Return
timeout 30 xdotool search --sync --onlyvisible --name '^Tovan$' >/dev/null
sleep 1
kill -TERM $pid; wait $pid 2>/dev/null || true

# Milliseconds from the start of a command until it maps its first window, read from the map
# events of the root window (xev), so that nothing polls the X server meanwhile. The events are
# read as xev writes them and the first map is timed there: nothing polls the events either, and
# the command starting has the machine's cores to itself.
mapped_ms() {
    events="$home/events"
    rm -f "$events" "$home/xev"
    mkfifo "$home/xev"
    stdbuf -oL xev -root -event substructure > "$home/xev" 2>/dev/null & watcher=$!
    timeout 20 python3 -c '
import sys, time
for line in sys.stdin:
    if line.startswith("MapNotify"):
        print(time.time_ns())
        break
' < "$home/xev" > "$events" & reader=$!
    sleep 0.3 # xev connected and listening
    start=$(date +%s%N)
    "$@" & pid=$!
    wait $reader || true
    end=$(cat "$events")
    kill $watcher 2>/dev/null || true
    kill -TERM $pid; wait $pid 2>/dev/null || true
    [ -n "$end" ] || { echo "no window from $1" >&2; exit 1; }
    # To a tenth of a millisecond: whole ones would move the ratio by a few hundredths.
    awk -v ns=$((end - start)) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}

# Resident memory (KiB) and the number of shared libraries mapped, two seconds after the first
# map.
shown_figures() {
    "$@" & pid=$!
    # The window program is the one `tovan` replaces itself by: same process.
    timeout 30 xdotool search --sync --onlyvisible --pid $pid >/dev/null
    sleep 2
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    libs=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | wc -l)
    kill -TERM $pid; wait $pid 2>/dev/null || true
    echo "$rss $libs"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: > "$home/times"
: > "$home/memory"
for i in $(seq "$runs"); do
    echo "window $(mapped_ms "$window")" >> "$home/times"
    echo "bare $(mapped_ms "$bare")" >> "$home/times"
done
for i in $(seq "$runs"); do
    echo "window $(shown_figures "$window")" >> "$home/memory"
    echo "bare $(shown_figures "$bare")" >> "$home/memory"
done
# The median of column `2` or `3` of the lines of `1` in file `3`.
pick() { awk -v who="$1" -v col="$2" '$1 == who { print $col }' "$3" | median; }
tovan_ms=$(pick window 2 "$home/times")
bare_ms=$(pick bare 2 "$home/times")
tovan_rss=$(pick window 2 "$home/memory")
bare_rss=$(pick bare 2 "$home/memory")
bus=$([ $desktop = 1 ] && echo "a session bus with notifications" || echo "the environment's bus")
echo "medians of $runs runs each, in turn, on $bus:"
echo "window mapped: tovan ${tovan_ms} ms, bare Qt window ${bare_ms} ms"
awk -v a="$tovan_ms" -v b="$bare_ms" 'BEGIN { printf "  ratio %.2f\n", a / b }'
echo "shown: tovan ${tovan_rss} KiB and $(pick window 3 "$home/memory") libraries," \
    "bare Qt window ${bare_rss} KiB and $(pick bare 3 "$home/memory") libraries"
awk -v a="$tovan_rss" -v b="$bare_rss" 'BEGIN { printf "  memory ratio %.2f\n", a / b }'

# Idle CPU of a running window, over 10 s.
idle_figures() {
    label=$1
    "$window" & pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Tovan$' >/dev/null
    sleep 2
    ticks0=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep 10
    ticks1=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    kill -TERM $pid; wait $pid 2>/dev/null || true
    echo "$label: CPU over 10 s: $(( (ticks1 - ticks0) * 1000 / $(getconf CLK_TCK) )) ms"
}

# A countdown on today's date with "turn" on keeps the flag turning; without it the flag is still.
today=$(date +%d:%m:%Y)
turning="[counter 1 settings]\r\ndag=${today%%:*}\r\nmaand=$(echo "$today" | cut -d: -f2)\r\njaar=${today##*:}\r\nturn=1\r\n"
printf "[general]\r\nclose if no birthdays=0\r\n[traybar settings]\r\nturn flag on birthday=0\r\n" > "$home/tovan.ini"
idle_figures "flag still"
printf "[general]\r\nclose if no birthdays=0\r\n[traybar settings]\r\nturn flag on birthday=0\r\n$turning" > "$home/tovan.ini"
idle_figures "flag turning"
