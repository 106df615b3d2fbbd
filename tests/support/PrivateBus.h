// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests against a real session bus: a private one that dbus-run-session starts for the test,
// which runs itself again inside it.
//
//     TEST(Suite, Name) {
//         if (!InsidePrivateBus())
//             return RunInPrivateBus();
//         ...
//     }

// True in the run inside the private bus.
bool InsidePrivateBus();

// Runs the current test again in a private session bus, which starts no services on demand,
// and checks that it passed there. Skips the test without dbus-run-session.
void RunInPrivateBus();
