#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as `make deb` does and checks it as Debian would: lintian finds no
# error and no warning, and hardening-check passes for both programs. Skipped (77) without
# dpkg-buildpackage, lintian or hardening-check (scripts/install-deps test installs them).
# Usage: check-deb.sh SOURCE_DIR WORK_DIR PROJECT_VERSION
set -eu
source=$1
work=$2
version=$3
for tool in dpkg-buildpackage lintian hardening-check; do
    if ! command -v "$tool" >/dev/null; then
        echo "no $tool: the package is not checked"
        exit 77
    fi
done
changelog=$(cd "$source" && dpkg-parsechangelog -S Version)
if [ "$changelog" != "$version" ]; then
    echo "debian/changelog is at $changelog, the project at $version" >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work"
# A second run compiles again only what changed, when ccache is there.
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
if ! "$source/scripts/build-deb" "$work" >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log" >&2
    exit 1
fi
lintian --fail-on error,warning "$work"/deb/tovan_"$version"_*.changes

root=$work/root
dpkg-deb -x "$work"/tovan_"$version"_*.deb "$root"
# Control-flow protection is left out: Debian 12's C start files (crt1.o, crti.o) carry no CET
# marks, so no program linked there can have them.
hardening-check --nocfprotection "$root/usr/bin/tovan" "$root/usr/libexec/tovan/tovan-window" \
    "$root/usr/libexec/tovan/tovan-sound.so"
# The network module is built with the same flags (_FORTIFY_SOURCE=2 among them), but the calls
# it could have checked (read, readlink, memcpy, memmove, memset) all take sizes known only at
# run time, so none became a checked one and hardening-check would call it unprotected.
hardening-check --nocfprotection --nofortify "$root/usr/libexec/tovan/tovan-network.so"
