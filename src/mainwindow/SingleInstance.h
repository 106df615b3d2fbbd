// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class TInstanceLock;
class TPrompts;

enum class TInstanceClaim { Held, AlreadyRunning, Unusable };

// The program entry's guard: takes `lock` for the program's life. When another Tovan holds it,
// runs `callRunning` (which asks that window to come forward) and shows "Instance of this
// application is already running."; when the lock file cannot be used, an error box naming it
// and the reason. The program ends after either box.
TInstanceClaim ClaimSingleInstance(TInstanceLock& lock, TPrompts& prompts,
                                   const std::function<void()>& callRunning = {});
