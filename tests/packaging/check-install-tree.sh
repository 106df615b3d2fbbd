#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder, as a package build does, compares the files with
# the expected list, and starts the installed program on the offscreen platform.
# Usage: check-install-tree.sh BUILD_DIR EXPECTED_LIST HOME_FIXTURE
set -eu
build=$1
expected=$2
fixture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$stage" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
if ! diff -u "$expected" "$work/files"; then
    echo "installed files differ from $expected (- expected, + installed)" >&2
    exit 1
fi

# `tovan` without options becomes the installed window, which takes the per-user lock, and
# closes on SIGTERM as at a logout, saving its settings.
home=$work/home
run=$work/run
mkdir -p "$home" "$run"
chmod 700 "$run"
cp "$fixture"/* "$home"/
TOVAN_HOME=$home XDG_RUNTIME_DIR=$run XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    QT_QPA_PLATFORM=offscreen "$stage/usr/bin/tovan" >"$work/log" 2>&1 &
pid=$!
fail() {
    echo "installed program: $1" >&2
    cat "$work/log" >&2
    # Killed: with its folders removed, a window would wait on TERM in a box about its save.
    kill -KILL "$pid" 2>/dev/null || true
    exit 1
}
tries=0
until [ -e "$run/CpbccwngUlgEbxbc.lock" ]; do
    kill -0 "$pid" 2>/dev/null || fail "ended before it took its lock"
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "no lock after 30 s"
    sleep 0.1
done
window=$(readlink "/proc/$pid/exe")
[ "$window" = "$stage/usr/libexec/tovan/tovan-window" ] || fail "runs $window"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
grep -q '^\[window position\]' "$home/tovan.ini" || fail "settings not saved on close"

# The installed window finds its sound module: on a birthday with the sound on it loads the
# module, and a file that is no sound is the player's failure, not the module's.
cp "$fixture"/* "$home"/
printf '%s;Sound;1980\r\n' "$(date +%-m\;%-d)" >>"$home/tovan.tvd"
printf '[sound]\r\nenabled=1\r\nfile=%s\r\n' "$home/tovan.tvd" >>"$home/tovan.ini"
TOVAN_HOME=$home XDG_RUNTIME_DIR=$run XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    QT_QPA_PLATFORM=offscreen "$stage/usr/bin/tovan" >"$work/log" 2>&1 &
pid=$!
tries=0
until grep -q '^tovan: cannot play ' "$work/log"; do
    kill -0 "$pid" 2>/dev/null || fail "ended before it played its sound"
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "no sound after 30 s"
    sleep 0.1
done
grep -q "$stage/usr/libexec/tovan/tovan-sound.so" "/proc/$pid/maps" || fail "no sound module loaded"
! grep -q 'cannot be loaded' "$work/log" || fail "the sound module cannot be loaded"
kill -TERM "$pid"
wait "$pid" || true

# The installed window finds its network module: `tovan --refresh` reads a file address book
# through it.
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Birgit\r\nBDAY:1975-03-25\r\nEND:VCARD\r\n' >"$home/family.vcf"
printf '[address book 1]\r\nname=Family\r\nurl=%s\r\nenabled=1\r\n' "$home/family.vcf" >>"$home/tovan.ini"
TOVAN_HOME=$home XDG_RUNTIME_DIR=$run XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
    "$stage/usr/bin/tovan" --refresh >"$work/log" 2>&1 || fail "the refresh failed"
grep -qx 'Family: 1 birthday' "$work/log" || fail "the refresh did not read the address book"
