// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `tovan --refresh`, run by the window program without a display: refreshes every enabled
// address book of the data folder once, prints a line for each ("Family: 42 birthdays", or
// the error and what was kept) and returns the exit status, 0 when all succeeded, else 1. A
// QCoreApplication must exist.
int RunRefreshCommand();
