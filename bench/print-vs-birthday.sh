#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `tovan --print` against Debian's birthday(1) on the same 1000 people (bench/data): the CPU time
# of a run (user + system over RUNS runs in a row) and the peak memory of a run (the median of
# 21), in ROUNDS rounds that take turns, then the medians of the ratios tovan / birthday.
# Needs the packages birthday and time. Usage: bench/print-vs-birthday.sh [BUILD_DIR] [RUNS] [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tovan=$(cd "${1:-build}" && pwd)/tovan
runs=${2:-300}
rounds=${3:-5}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$here/data/birthdays-1000.tvd" "$home/tovan.tvd"
export TOVAN_HOME="$home"
set -- "$tovan --print" "birthday -f $here/data/birthdays-1000.bd -W 7"

# Milliseconds of CPU time per run of the command in $1.
cpu_ms() {
    # shellcheck disable=SC2016
    /usr/bin/time -f '%U %S' sh -c 'i=0; while [ $i -lt $1 ]; do $2 >/dev/null; i=$((i+1)); done' \
        sh "$runs" "$1" 2>&1 >/dev/null | tail -n 1 |
        awk -v n="$runs" '{ printf "%.3f\n", ($1 + $2) * 1000 / n }'
}
# The median peak resident memory, in KiB, of 21 runs of the command in $1.
peak_kib() {
    i=0
    while [ $i -lt 21 ]; do
        # shellcheck disable=SC2086
        /usr/bin/time -f %M $1 2>&1 >/dev/null | tail -n 1
        i=$((i + 1))
    done | sort -n | sed -n 11p
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

results=$home/results
round=0
while [ $round -lt "$rounds" ]; do
    printf '%s %s %s %s\n' "$(cpu_ms "$1")" "$(cpu_ms "$2")" "$(peak_kib "$1")" "$(peak_kib "$2")"
    round=$((round + 1))
done >"$results"

echo "tovan --print against birthday -W 7, 1000 people, LANG=${LANG:-}; medians of $rounds rounds"
printf '%-18s %10s %10s %8s\n' "" "tovan" "birthday" "ratio"
for figure in "cpu ms per run:1:2" "peak memory KiB:3:4"; do
    a=${figure#*:}
    b=${a#*:}
    a=${a%:*}
    printf '%-18s %10s %10s %8s\n' "${figure%%:*}" \
        "$(cut -d' ' -f"$a" "$results" | median)" "$(cut -d' ' -f"$b" "$results" | median)" \
        "$(awk -v a="$a" -v b="$b" '{ printf "%.3f\n", $a / $b }' "$results" | median)"
done
