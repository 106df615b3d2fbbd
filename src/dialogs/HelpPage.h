// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

class QWidget;
class TLauncher;
class TPrompts;

// Tovan's help page, shipped inside the program: the site the About box and the help window
// link to.
inline constexpr char kHelpPageResource[] = ":/help/index.html";

// The file address of the help page: the one installed with the window program at
// `programPath`; for a program that has none (run from its build folder), the help files copied
// to the user's cache folder ($XDG_CACHE_HOME/tovan/help), since a browser cannot read the
// program's resources. An empty address when the copy failed.
QUrl HelpPageUrl(const QString& programPath = QCoreApplication::applicationFilePath());

// Opens the help page with the desktop's browser and returns at once; a failure, which may be
// known only later, shows the warning "Unable to start your browser. ..." with an OK button.
void OpenHelpPage(TLauncher& launcher, TPrompts& prompts, QWidget* parent);
