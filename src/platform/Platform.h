// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TClock;
class TPrompts;
class TTrayShell;
class TStartupEntries;
class TSoundPlayer;
class TLauncher;
class TFileChooser;
class TColorChooser;
class TNotifier;
class TSecretStore;
class TDesktop;

// The outside services the window and the dialogs use; the program passes the real ones,
// tests pass doubles. Not owned.
struct TPlatform {
    TClock* Clock = nullptr;
    TPrompts* Prompts = nullptr;
    TTrayShell* Tray = nullptr;
    TStartupEntries* Startup = nullptr;
    TSoundPlayer* Sound = nullptr;
    TLauncher* Launcher = nullptr;
    TFileChooser* Files = nullptr;
    TColorChooser* Colors = nullptr;
    TNotifier* Notifier = nullptr;   // none: no desktop notifications
    TSecretStore* Secrets = nullptr; // none: address books with a password cannot refresh
    TDesktop* Desktop = nullptr;     // the main window's dialogs, end, screen and taskbar
};
