#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar. On X11 it sets _NET_WM_STATE_SKIP_TASKBAR on the
// window (Qt's Tool flag alone does not); elsewhere it does nothing. Call it before the window
// is mapped, from showEvent: a window manager reads the state when the window is mapped.
void SetSkipTaskbar(QWidget* window);
