// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Environment.h"

// Whether the locale the environment chooses for what the command line reads from it (the
// character set, the day and month names, the system's error messages) can differ from the
// built-in C locale. C and POSIX are that locale; C.UTF-8 has its names and messages, unless
// LANGUAGE asks for translated messages, which C.UTF-8 honours and C ignores. False means that
// loading the locale would change nothing the program prints. LOCPATH may hold a locale of any
// name, so with it set the answer is true.
bool LocaleMayDifferFromC(const TGetEnv& env = ProcessEnv);
