#!/bin/sh
# Installs the build into a staging folder, as a package build does, and compares the files
# with the expected list. Usage: check-install-tree.sh BUILD_DIR EXPECTED_LIST
set -eu
build=$1
expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$stage" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
if ! diff -u "$expected" "$work/files"; then
    echo "installed files differ from $expected (- expected, + installed)" >&2
    exit 1
fi

# The installed command must reach the installed window program.
for f in usr/bin/tovan usr/libexec/tovan/tovan-window; do
    [ -x "$stage/$f" ] || { echo "$f is not executable" >&2; exit 1; }
done
