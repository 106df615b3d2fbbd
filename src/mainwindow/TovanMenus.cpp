// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's three menus (main menu, right-click menu, tray menu) and the commands that
// only open a dialog or close the window.
#include "mainwindow/tovan.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "base/TextFile.h"
#include "dialogs/CColor.h"
#include "dialogs/Cdays.h"
#include "dialogs/EditBday2.h"
#include "dialogs/abouttovan.h"
#include "dialogs/help.h"
#include "dialogs/search.h"
#include "platform/Desktop.h"
#include "platform/Prompts.h"
#include "platform/SoundPlayer.h"

// Adds a captioned action to `menu` with `name` as its object name and connects its triggered
// signal to `handler` on this window; callers keep the returned pointer when they change the item
// later.
template <typename Handler>
QAction* TTovanForm::AddItem(QMenu* menu, const char* name, const QString& caption,
                             Handler handler) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, handler);
    return item;
}

// Separators are named too, so `streep` can be shown and hidden by ShowLineItems like the per-line
// items.
QAction* TTovanForm::AddSeparator(QMenu* menu, const char* name) {
    QAction* item = menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// Builds the three menus of the menu bar, the right-click menu PopupMenu2, and PopupMenu1 with
// Stop turning and Remove from Traybar. It fills the member pointers that ShowLineItems,
// ApplyWindowStyle and ClearLines dereference, so it must run before any of them.
void TTovanForm::CreateMenus() {
    // Opening a menu stops the close-down, as opening the right-click menu does.
    const auto topMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = MainMenu1->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        connect(menu, &QMenu::aboutToShow, this, &TTovanForm::StopCloseDown);
        return menu;
    };
    // Shortcuts of the main menu work also while its menus are hidden (window styles 1 and 2):
    // the window itself carries them.
    const auto withKey = [this](QAction* item, const QKeySequence& key) {
        item->setShortcut(key);
        // A shortcut fires only when the widget holding its action is visible; the window stays
        // visible while SetMenuVisible hides the menus' actions.
        addAction(item);
    };

    File1 = topMenu("File1", QStringLiteral("&File"));
    // The caption only names the key: Ctrl+Tab reaches ToggleView through FormKeyUp, not through a
    // shortcut on this item.
    AddItem(File1, "Toggleview1", QStringLiteral("Toggle view CTL+TAB"), &TTovanForm::ToggleView);
    AddSeparator(File1, "N7");
    // QWidget::close sends a close event, just as the title bar's close button does.
    AddItem(File1, "Exit1", QStringLiteral("E&xit"), &TTovanForm::close);

    Options1 = topMenu("Options1", QStringLiteral("&Options"));
    // A second aboutToShow handler: TrayChanged runs after the StopCloseDown connected by topMenu,
    // each time the menu opens.
    connect(Options1, &QMenu::aboutToShow, this, &TTovanForm::TrayChanged);
    withKey(AddItem(Options1, "Color2", QStringLiteral("&Font settings"), &TTovanForm::FontsClick),
            Qt::Key_F10);
    // Plain F11 is this shortcut; Ctrl+Shift+F11 is a different key sequence, left to FormKeyUp's
    // easter egg.
    withKey(AddItem(Options1, "View2", QStringLiteral("&View settings"), &TTovanForm::View2Click),
            Qt::Key_F11);
    withKey(AddItem(Options1, "Search2", QStringLiteral("Search"), &TTovanForm::Search2Click),
            Qt::Key_F3);
    withKey(AddItem(Options1, "EditBirthdays1", QStringLiteral("&Edit Birthdays"),
                    &TTovanForm::EditBirthdays1Click),
            Qt::Key_F12);
    Gototraybar1 = AddItem(Options1, "Gototraybar1", QStringLiteral("Go to &traybar"),
                           &TTovanForm::Tray1Click);
    withKey(Gototraybar1, QKeySequence(Qt::CTRL | Qt::Key_T));

    Help1 = topMenu("Help1", QStringLiteral("&Help"));
    withKey(AddItem(Help1, "Helptextfile1", QStringLiteral("Tovan Help"),
                    &TTovanForm::Helptextfile1Click),
            Qt::Key_F1);
    AddSeparator(Help1, "N6");
    withKey(AddItem(Help1, "About1", QStringLiteral("&About"), &TTovanForm::About1Click),
            Qt::Key_F2);

    // The menu contextMenuEvent pops up outside the menu bar; PopupMenu2Popup runs before each
    // showing.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TTovanForm::PopupMenu2Popup);
    // The per-line items get their captions when a line is pressed.
    SelectShortLongNotation = AddItem(PopupMenu2, "SelectShortLongNotation", QString(),
                                      &TTovanForm::SelectShortLongNotationClick);
    // Each per-line item's data holds the pressed line's Tag, set by the matching MouseDown
    // handler and read back in its click handler.
    MenuAftellenEdit =
        AddItem(PopupMenu2, "MenuAftellenEdit", QString(), &TTovanForm::MenuAftellenEditClick);
    MenuAftellenDisable = AddItem(PopupMenu2, "MenuAftellenDisable", QString(),
                                  &TTovanForm::MenuAftellenDisableClick);
    MenuChange = AddItem(PopupMenu2, "MenuChange", QString(), &TTovanForm::MenuChangeClick);
    MenuDelete = AddItem(PopupMenu2, "MenuDelete", QString(), &TTovanForm::MenuDeleteClick);
    streep = AddSeparator(PopupMenu2, "streep");
    // With no line pressed yet, ShowLineItems(nullptr, nullptr) hides all five per-line items and
    // the separator.
    FormMouseDown();
    AddItem(PopupMenu2, "About2", QStringLiteral("About"), &TTovanForm::About1Click);
    AddSeparator(PopupMenu2, "N4");
    AddItem(PopupMenu2, "Fonts1", QStringLiteral("Font settings (F10)"), &TTovanForm::FontsClick);
    AddItem(PopupMenu2, "View1", QStringLiteral("View settings (F11)"), &TTovanForm::View2Click);
    AddItem(PopupMenu2, "Search1", QStringLiteral("Search (F3)"), &TTovanForm::Search2Click);
    AddItem(PopupMenu2, "Edit1", QStringLiteral("Edit birthdays (F12)"),
            &TTovanForm::EditBirthdays1Click);
    RefreshAddressBooks1 =
        AddItem(PopupMenu2, "RefreshAddressBooks1", QStringLiteral("Refresh address books"),
                &TTovanForm::RefreshAddressBooks);
    RefreshAddressBooks1->setVisible(false);
    AddSeparator(PopupMenu2, "N2");
    AddItem(PopupMenu2, "SwitchStyle1", QStringLiteral("Toggle view (Ctrl+Tab)"),
            &TTovanForm::ToggleView);
    Gototray1 = AddItem(PopupMenu2, "Gototray1", QStringLiteral("Go to tray (Ctrl+T)"),
                        &TTovanForm::Tray1Click);
    AddSeparator(PopupMenu2, "N1");
    AddItem(PopupMenu2, "Exit", QStringLiteral("Quit"), &TTovanForm::close);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TTovanForm::StopCloseDown);
    AddItem(PopupMenu1, "About3", QStringLiteral("About Tovan"), &TTovanForm::About1Click);
    AddSeparator(PopupMenu1, "N5");
    AddItem(PopupMenu1, "Viewbirthdays1", QStringLiteral("View birthdays"),
            &TTovanForm::Viewbirthdays1Click);
    AddSeparator(PopupMenu1, "N3");
    // ClearLines disables it and BuildDisplay enables it only when the display turns the flag; a
    // new QAction starts enabled until the first build.
    Stopturning = AddItem(PopupMenu1, "Stopturning", QStringLiteral("Stop turning"),
                          &TTovanForm::StopturningClick);
    RemovefromTraybar1 =
        AddItem(PopupMenu1, "RemovefromTraybar1", QStringLiteral("Remove from Traybar"),
                &TTovanForm::RemovefromTraybar1Click);
    AddItem(PopupMenu1, "CloseTovan1", QStringLiteral("Quit"), &TTovanForm::close);
}

// Shared by the menu bar's About (F2), the right-click menu and PopupMenu1; the box lives on the
// stack and ends when RunDialog returns.
void TTovanForm::About1Click() {
    TAboutBox box(Platform.Launcher, Platform.Prompts, this);
    RunDialog(box);
}

void TTovanForm::Helptextfile1Click() {
    THelpForm help(Platform.Launcher, Platform.Prompts, this);
    RunDialog(help);
}

// The settings change only on Accept and are saved at once, a failed save becoming a box.
// BuildDisplay runs after Cancel too and rebuilds the lines from the unchanged settings.
void TTovanForm::FontsClick() {
    TChangeColor dialog(*Platform.Colors, Settings.CustomColor, this);
    dialog.SetFonts(Settings.DateFont, Settings.MoonFont, Settings.CountFont, Settings.WasFont,
                    Settings.IsFont, Settings.WillFont);
    dialog.SetBackground(Settings.Background);
    if (RunDialog(dialog) == QDialog::Accepted) {
        dialog.GetFonts(Settings.DateFont, Settings.MoonFont, Settings.CountFont, Settings.WasFont,
                        Settings.IsFont, Settings.WillFont, Settings.CustomColor);
        Settings.Background = dialog.GetBackground();
        try {
            SaveSettings(Settings);
        } catch (const TFileError& e) {
            ShowFileError(e);
        }
    }
    BuildDisplay();
}

void TTovanForm::View2Click() {
    // Stops a sound still playing and clears the flag, so the flag matches the player before the
    // dialog can choose a new sound.
    if (SoundPlaying) {
        Platform.Sound->Stop();
        SoundPlaying = false;
    }
    QString fault;
    {
        // The dialog ends with this block, before LoadAddressBooks reads what it wrote.
        TDays dialog(Platform, ExeName, this);
        dialog.LoadFromSettings(Settings);
        dialog.SetDatabase(Database);
        // The page's refresh goes through RefreshSources on this window, with its completion
        // callback handed on unchanged.
        dialog.SetAddressBooks(Folder(), [this](const std::vector<TAddressBook>& books,
                                                TAddressBookRefresh::TDone done) {
            RefreshSources(books, std::move(done));
        });
        if (RunDialog(dialog) == QDialog::Accepted)
            fault = dialog.SaveToSettings(Settings);
    }
    // The page wrote its address books at once, whatever the result, and refreshed the new and
    // changed ones through the window as it went.
    LoadAddressBooks();
    // A field that is not a number leaves the settings stored so far in memory only: no
    // rebuild and no save until the next command that does them.
    if (!fault.isEmpty()) {
        Platform.Prompts->Error(this, fault);
        return;
    }
    // Countdown dates and a sound file chosen in the dialog are saved also after Cancel.
    EnterProgramDir();
    BuildDisplay();
    // ApplyWindowStyle comes after BuildDisplay, so the FitToLines it calls sizes the new column
    // for the new style and menu bar.
    ApplyWindowStyle();
    SavePositionAndSettings();
}

// On Accept, CommitTo passes the dialog's result into Database, which is then saved. A failed save
// is shown in a box, and the rebuild still follows, also after Cancel.
void TTovanForm::EditBirthdays1Click() {
    TEditBirthdays2 dialog(Database, *Platform.Prompts, *Platform.Files, *Platform.Desktop, Today(),
                           this);
    dialog.SetAddressBooks(Folder(), AddressBooks);
    if (RunDialog(dialog) == QDialog::Accepted) {
        dialog.CommitTo(Database);
        try {
            Database.SaveToFile();
        } catch (const TFileError& e) {
            ShowFileError(e);
        }
    }
    BuildDisplay();
}

// Only shows a search over the database; nothing is rebuilt or saved afterwards.
void TTovanForm::Search2Click() {
    TSearchForm search(Database, this);
    RunDialog(search);
}
