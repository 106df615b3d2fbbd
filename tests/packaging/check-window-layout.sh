#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's code that a start does not run lies apart from the code it runs
# (src/tovan-window-layout.ld): a start that runs code among the dialogs' keeps their pages.
# Usage: check-window-layout.sh WINDOW
set -eu
window=$1
. "$(dirname "$0")/cold-code.sh"
status=0
# Dialogs, their forms and the address books' reading.
for function in 'TEditBirthdays2::TEditBirthdays2\(' 'Ui_Days::setupUi\(' 'ReadVCards\(' \
    'MergeBirthdays\('; do
    in_cold "$window" "$function" ||
        { echo "$window: $function is not among the code a start skips" >&2; status=1; }
done
# What every start runs, the services main makes among them.
for function in 'main$' 'TTovanForm::FormCreate\(' 'ComposeDisplay\(' \
    'TDesktopLauncher::TDesktopLauncher\(' 'TKeychainStore::TKeychainStore\(' \
    'TStatusNotifierItem::TStatusNotifierItem\('; do
    ! in_cold "$window" "$function" ||
        { echo "$window: $function is among the code a start skips" >&2; status=1; }
done
exit $status
