#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `tovan` takes glibc from the system, so that glibc's security updates reach it, links nothing
# else at run time (the C++ runtime is linked in) and is a position-independent executable;
# and the code --print does not run lies apart from the code it runs.
# Usage: check-linking.sh PROGRAM
set -eu
program=$1
dynamic=$(readelf -dW "$program")
needed=$(printf '%s\n' "$dynamic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
status=0
case " $needed" in
*" libc.so.6 "*) ;;
*) echo "$program does not load glibc (needs: ${needed:-nothing})" >&2; status=1 ;;
esac
for lib in $needed; do
    case $lib in
    libc.so.6 | ld-linux*.so.*) ;;
    *) echo "$program loads $lib at run time" >&2; status=1 ;;
    esac
done
if ! readelf -hW "$program" | grep -q 'Type: *DYN' ||
    ! printf '%s\n' "$dynamic" | grep -q '(FLAGS_1).*PIE'; then
    echo "$program is not a position-independent executable" >&2
    status=1
fi
# The code --print does not run lies apart from the code it runs (src/tovan-layout.ld): the
# other commands' in .text.cold, the database's reading outside it.
. "$(dirname "$0")/cold-code.sh"
for function in 'ImportVCardFile\(' 'ReadVCards\(' 'BirthdaysToICalendar\('; do
    in_cold "$program" "$function" ||
        { echo "$program: $function is not among the code --print skips" >&2; status=1; }
done
for function in 'main$' 'TTovanDatabase::LoadFromFile\(\)'; do
    ! in_cold "$program" "$function" ||
        { echo "$program: $function is among the code --print skips" >&2; status=1; }
done
exit $status
