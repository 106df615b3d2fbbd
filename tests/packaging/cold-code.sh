# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the layout checks: whether a program's function lies in its .text.cold section,
# the code its usual run skips (src/tovan-layout.ld, src/tovan-window-layout.ld).

# True when the first function of program $1 whose name matches the pattern $2 lies there;
# false also when there is no such function or no such section.
in_cold() {
    cold=$(readelf -SW "$1" |
        sed -n 's/.* \.text\.cold  *PROGBITS  *\([0-9a-f]*\) [0-9a-f]* \([0-9a-f]*\) .*/\1 \2/p')
    address=$(nm -C "$1" | grep -E -m 1 "^[0-9a-f]+ [TtWw] $2" | cut -d' ' -f1)
    [ -n "$address" ] && [ -n "$cold" ] || return 1
    start=$((0x${cold% *}))
    [ $((0x$address)) -ge "$start" ] && [ $((0x$address)) -lt $((start + 0x${cold#* })) ]
}
