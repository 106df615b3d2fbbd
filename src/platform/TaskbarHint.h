// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar (`skip`) or lets the taskbar list it again. On X11
// it sets or clears _NET_WM_STATE_SKIP_TASKBAR (Qt's Tool flag alone does not): on the window
// itself before it is mapped, through the window manager while it is mapped. Elsewhere it does
// nothing. Call it from showEvent too: a window manager reads the state when the window is mapped.
void SetSkipTaskbar(QWidget* window, bool skip);
