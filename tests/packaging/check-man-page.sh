#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders a man page as `man` shows it and fails on any warning of the formatter.
# Usage: check-man-page.sh PAGE
set -eu
page=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
MANWIDTH=80 man --warnings=w -E UTF-8 -l "$page" 2>"$errors" >/dev/null
if [ -s "$errors" ]; then
    echo "man page $page renders with warnings:" >&2
    cat "$errors" >&2
    exit 1
fi
