// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Date.h"
#include "config/AddressBooks.h"
#include "config/SettingsUnit.h"
#include "mainwindow/Startup.h"
#include "model/DatabaseClass.h"
#include "model/DisplayLines.h"
#include "model/MergeBirthdays.h"
#include "platform/AddressBookRefresh.h"
#include "platform/Platform.h"

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QTimer;
class TFileError;
class TAddressBookRefresh;
class TLineLabel;
class TNotifications;
class TTeksten;
class TTrayIcon;

// The reminder window: a column of lines (date, moon, countdowns, birthdays around today) that
// is thrown away and built anew on every change, the tray icon with its turning flag, four
// timers, the keys and three menus. It owns the settings, the primary database and the texts
// for the whole run. Files are named relative to the current directory, the data folder.
class TTovanForm : public QWidget, private TStartupWindow {
    Q_OBJECT
public:
    // `platform`'s services are not owned and must outlive the window. `programDir` is the
    // data folder ending in "/"; `exeName` the program a start-up entry starts.
    TTovanForm(const TPlatform& platform, QString programDir, QString exeName,
               QWidget* parent = nullptr);
    ~TTovanForm() override;

    // The start-up sequence: settings (converted from the earlier format), first-run
    // questions, texts, placement, the database (converted or kept), the first build, the
    // start sound and the close-down countdown. Call once.
    void FormCreate();
    // True when start-up sends the window straight to the tray: the program must not show it.
    bool StartsHidden() const { return FStartsHidden; }
    // A signal or the end of the session asks the program to end. During start-up the boxes
    // that are open close, start-up stops where it stands and acts on none of their answers;
    // afterwards the window closes as by the user (FormClose saves the settings).
    void EndSession();
    // True when EndSession stopped the start-up: the program ends without showing the window
    // and without writing the settings, which still hold what start-up read.
    bool StartupEnded() const { return FStartupEnded; }

    // What the window holds and shows, for those who look on.
    const TSettings& CurrentSettings() const { return Settings; }
    const TTovanDatabase& CurrentDatabase() const { return Database; }
    int GetBirthdayCount() const { return BirthdayCount; }
    bool GetBirthdayToday() const { return BirthdayToday; }
    bool GetTurningAllowed() const { return TurningAllowed; }
    bool GetColourLines() const { return ColourLines; }
    bool GetDisplayHidden() const { return DisplayHidden; }
    bool GetSoundPlaying() const { return SoundPlaying; }
    const QString& GetKeyBuffer() const { return KeyBuffer; }
    // What went wrong at the last refresh of the address books, a line per address book;
    // empty when nothing did.
    const QString& AddressBookTrouble() const { return FAddressBookTrouble; }
    // The menu bar, and the client area below it that holds the lines.
    QMenuBar* menuBar() const { return MainMenu1; }
    QWidget* centralWidget() const { return Lines; }

public Q_SLOTS:
    // Brings the window back from the tray, a taskbar or behind others: the tray's "View
    // birthdays", a click on a notification, a second start.
    void Viewbirthdays1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // Menu commands.
    void About1Click();
    void Helptextfile1Click();
    void FontsClick();
    void View2Click();
    void EditBirthdays1Click();
    void Search2Click();
    // The per-line commands of the right-click menu.
    void SelectShortLongNotationClick();
    void MenuChangeClick();
    void MenuDeleteClick();
    void MenuAftellenEditClick();
    void MenuAftellenDisableClick();
    // Timers and tray behaviour.
    void UpdateMinuutTimerTimer();
    void DraaiVlagTimerTimer();
    void CloseDownTimerTimer();
    void Tray1Click();
    void OnAppMinimize();
    void RemovefromTraybar1Click();
    void StopturningClick();
    void PopupMenu2Popup();
    // The tray came or went, or the icon was shown or removed: "Go to tray" and "Go to
    // traybar" are offered only with a tray, and the window keeps out of the taskbar only
    // while its icon is really shown there, so that a minimised window is always reachable.
    void TrayChanged();
    // Reads the enabled address books anew, in the background; the lines follow when it ends.
    // Runs at start-up, every kAddressBookHours while an address book is set, and from the
    // right-click menu's "Refresh address books", which is there while one is set.
    void RefreshAddressBooks();
    // Window styles 1 to 3 in turn, saved at once.
    void ToggleView();
    // A key, a click or a menu stops the close-down countdown.
    void StopCloseDown();

private:
    static constexpr int kAddressBookHours = 3;

    // Hides the window, frees the lines, stores the position and writes the settings.
    void FormClose();

    // Display composition.
    void BuildDisplay();
    void ClearLines();
    void ApplyWindowStyle();
    void FormMouseDown();
    void NotationLineMouseDown(const TLineLabel& line);
    void BirthdayLineMouseDown(const TLineLabel& line);
    void CountdownLineMouseDown(const TLineLabel& line);

    // Desktop notifications of today's and coming birthdays, each person's once a day; run at
    // start-up and when the day changes.
    void CheckNotices();

    // Keys.
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void ShowEasterEgg();

    // The one place the window learns the date and time.
    TDate Today() const;
    // The window's position as the settings store it, and placing it there.
    int Left() const;
    int Top() const;
    void Place(int left, int top);
    void ShowFileError(const TFileError& error);
    // The start-up sequence's calls back into the window.
    void ShowAboutBox() override;
    void PlaceWindow() override;
    void UseColourLines() override;
    void AllowTurning() override;
    void ShowLines() override;
    void Begin() override;
    // Makes the data folder the current directory again (a dialog may have left it).
    void EnterProgramDir();
    // How far the window must move to lie within the screen's available area.
    QPoint ShiftOntoScreen() const;
    // Stores the window's position in the settings, kept on its screen.
    void StorePosition();
    // Moves the window within the screen's available area; run whenever its size changes.
    void KeepOnScreen();
    // Stores the window's position in the settings and writes them; a failure is shown.
    void SavePositionAndSettings();
    void StartSound();
    void StartCloseDown();
    // Reads which address books are set, from the settings file as it is now, and their caches.
    void LoadAddressBooks();
    void ReadAddressBookCaches();
    // The data folder without its final "/".
    std::string Folder() const;
    void MakeAddressBookRefresh();
    // Refreshes `books` in the background, after the refresh under way if one is; `done` (may be
    // empty) follows the window's own handling of the outcomes.
    void RefreshSources(std::vector<TAddressBook> books, TAddressBookRefresh::TDone done);
    void StartPendingRefresh();
    void AddressBooksRefreshed(const std::vector<TRefreshOutcome>& outcomes);
    void UpdateRefreshCommand();
    const TTovanDatabase& ShownBirthdays();
    // The tray's tool tip with as much of the first address book trouble as fits.
    QString WithAddressBookTrouble(const QString& tip) const;
    // Every dialog of the window opens here: it stops the close-down, as a key or a click does,
    // so that the program never ends under an open dialog.
    int RunDialog(QDialog& dialog);

    void CreateTimers();
    void CreateMenus();
    void CreateTrayIcon();
    template <typename Handler>
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, Handler handler);
    QAction* AddSeparator(QMenu* menu, const char* name);

    // The chosen language, or `builtIn` with the built-in texts when the texts file fails.
    const TTeksten& LoadLanguage();
    // A hidden line at NextTop in `font`; the next one stands `lineHeight` pixels lower.
    TLineLabel* AddLine(const TDisplayLine& line, const TFontSettings& font, int lineHeight);
    const TFontSettings& FontFor(TLineKind kind, int when) const;
    void SetLineFont(TLineLabel* line, const TFontSettings& font);
    void FitToLines();
    // The most that one line, and the column of lines, may take: the screen's available area.
    QSize ScreenRoom() const;
    void ShowLineItems(QAction* first, QAction* second);
    void SetMenuVisible(QMenu* menu, bool visible);
    template <typename F> void ForEachLine(F f) const;

    TPlatform Platform;
    std::unique_ptr<TTeksten> Teksten;
    std::unique_ptr<TTeksten> BuiltInTexts; // made only when the texts file fails

    // Start-up and shut-down.
    QString ExeName;
    QString ProgramDir;
    int FlagFrame = 2;
    bool SoundPlaying = false;
    int CloseDownCount = 5;
    bool FStartsHidden = false;
    TStartupSequence* FStartup = nullptr; // while FormCreate runs it
    bool FStartupEnded = false;
    bool FClosed = false;

    // Display.
    TLineLabel* DateLine = nullptr;
    TLineLabel* MoonLine = nullptr;
    std::array<TLineLabel*, 3> CounterLines{};
    int BirthdayCount = 0;
    std::array<TLineLabel*, kMaxBirthdayLines> BirthdayLines{};
    int NextTop = 0;
    bool BirthdayToday = false;
    bool TurningAllowed = false;
    TSettings Settings;
    TTovanDatabase Database;
    bool ColourLines = false;
    bool DisplayHidden = false;
    QString ShownDay;
    QDate ShownDate; // the whole date of the last build, for a clock set by a month or more
    QString KeyBuffer;
    QMenuBar* MainMenu1 = nullptr;
    QWidget* Lines = nullptr; // the client area that holds the lines

    // Address books and the birthdays of those switched on, as their caches hold them.
    std::vector<TAddressBook> AddressBooks;
    std::vector<std::vector<TSourceBirthday>> SourceBirthdays;
    TTovanDatabase ShownView;
    // Made when an address book is set: the network stays unloaded without one.
    TAddressBookRefresh* AddressBookRefresh = nullptr;
    QTimer* AddressBookTimer = nullptr;
    // Why each address book's last refresh failed, by number, and those reasons as one text.
    std::map<int, QString> FTroubles;
    QString FAddressBookTrouble;
    struct TPendingRefresh {
        std::vector<TAddressBook> Books;
        TAddressBookRefresh::TDone Done;
    };
    std::deque<TPendingRefresh> FPendingRefreshes;

    TNotifications* Notices = nullptr;

    // Timers.
    QTimer* UpdateMinuutTimer = nullptr;
    QTimer* DraaiVlagTimer = nullptr;
    QTimer* PutToTrayTimer = nullptr;
    QTimer* CloseDownTimer = nullptr;

    // Main menu.
    QMenu* File1 = nullptr;
    QMenu* Options1 = nullptr;
    QMenu* Help1 = nullptr;
    // Right-click menu: the six per-line items, then the fixed ones.
    QMenu* PopupMenu2 = nullptr;
    QAction* SelectShortLongNotation = nullptr;
    QAction* MenuAftellenEdit = nullptr;
    QAction* MenuAftellenDisable = nullptr;
    QAction* MenuChange = nullptr;
    QAction* MenuDelete = nullptr;
    QAction* streep = nullptr;
    QAction* RefreshAddressBooks1 = nullptr; // shown while an address book is set
    // Tray icon and its menu.
    TTrayIcon* TrayIcon = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Stopturning = nullptr;
    QAction* RemovefromTraybar1 = nullptr;
    // The two commands that lead into the tray.
    QAction* Gototraybar1 = nullptr;
    QAction* Gototray1 = nullptr;
};
