// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's column of lines: building it, its fonts and colours, the window style and
// the per-line commands of the right-click menu.
#include "mainwindow/tovan.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "base/TextFile.h"
#include "config/TaalUnit.h"
#include "dialogs/addbd.h"
#include "dialogs/choosedate.h"
#include "mainwindow/LineLabel.h"
#include "mainwindow/TrayIcon.h"
#include "platform/Desktop.h"
#include "platform/LineStyle.h"
#include "platform/Prompts.h"

namespace {

// The line-colouring backgrounds, one per kind of line.
TColor ColouringBackground(TLineKind kind) {
    switch (kind) {
    case TLineKind::Date:
        return 0x008000; // green
    case TLineKind::Moon:
        return 0xFF0000; // blue
    case TLineKind::Countdown:
        return 0x800080; // purple
    case TLineKind::Birthday:
        break;
    }
    return 0x0000FF; // red
}

} // namespace

template <typename F> void TTovanForm::ForEachLine(F f) const {
    for (TLineLabel* line : {DateLine, MoonLine})
        if (line != nullptr)
            f(line);
    for (TLineLabel* line : CounterLines)
        if (line != nullptr)
            f(line);
    for (TLineLabel* line : BirthdayLines)
        if (line != nullptr)
            f(line);
}

const TTeksten& TTovanForm::LoadLanguage() {
    try {
        Teksten->LoadLanguage(Settings.Language);
        return *Teksten;
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
    // A texts file that cannot be written or read: the texts a new file would hold still make
    // the lines.
    if (!BuiltInTexts)
        BuiltInTexts = std::make_unique<TTeksten>(std::string());
    BuiltInTexts->LoadLanguage(Settings.Language, /*createFile=*/false);
    return *BuiltInTexts;
}

void TTovanForm::BuildDisplay() {
    const TTeksten& texts = LoadLanguage();
    ClearLines();
    const TDate today = Today();
    ShownDay = QStringLiteral("%1").arg(today.Day, 2, 10, QLatin1Char('0'));
    ShownDate = QDate(today.Year, today.Month, today.Day);
    // The empty column keeps the window's size and colours until the display is shown again.
    if (DisplayHidden)
        return;

    const TDisplay display =
        ComposeDisplay(Settings, texts, ShownBirthdays(), today, TurningAllowed);
    int birthday = 0;
    for (const TDisplayLine& line : display.Lines) {
        const TFontSettings& font = FontFor(line.Kind, line.When);
        TLineLabel* label =
            AddLine(line, font, LineHeight(font, logicalDpiY(), ScreenRoom().height()));
        switch (line.Kind) {
        case TLineKind::Date:
            DateLine = label;
            break;
        case TLineKind::Moon:
            MoonLine = label;
            break;
        case TLineKind::Countdown:
            CounterLines[line.Tag - 1] = label;
            break;
        case TLineKind::Birthday:
            BirthdayLines[birthday++] = label;
            break;
        }
        if (ColourLines)
            ApplyBackground(label, ColouringBackground(line.Kind));
        label->show();
    }
    if (display.FlagTurns) {
        DraaiVlagTimer->start();
        Stopturning->setEnabled(true);
    }
    if (Settings.ShowBirthdays) {
        BirthdayCount = display.BirthdayCount;
        BirthdayToday = display.BirthdayToday;
    }
    if (display.ToolTip)
        TrayIcon->SetToolTip(WithAddressBookTrouble(QString::fromStdString(*display.ToolTip)));
    ApplyBackground(Lines, Settings.Background);
    FitToLines();
}

void TTovanForm::ClearLines() {
    DraaiVlagTimer->stop();
    Stopturning->setEnabled(false);
    ForEachLine([](TLineLabel* line) { delete line; });
    DateLine = MoonLine = nullptr;
    CounterLines.fill(nullptr);
    BirthdayLines.fill(nullptr);
    NextTop = 0;
}

TLineLabel* TTovanForm::AddLine(const TDisplayLine& line, const TFontSettings& font,
                                int lineHeight) {
    auto* label = new TLineLabel(line, Lines);
    label->installEventFilter(this);
    label->move(0, NextTop);
    label->setMaximumSize(ScreenRoom());
    // Its own font before any size: the window's font would be loaded and laid out for nothing.
    SetLineFont(label, font);
    NextTop += lineHeight;
    return label;
}

const TFontSettings& TTovanForm::FontFor(TLineKind kind, int when) const {
    return LineFont(Settings, kind, when);
}

// Any font size is taken, but neither a line nor the window grows past the screen: a window
// of the font's size would take the memory of its pixels and more than the system allows.
QSize TTovanForm::ScreenRoom() const {
    const QRect area = Platform.Desktop->ScreenArea(*this);
    return area.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : area.size();
}

void TTovanForm::SetLineFont(TLineLabel* line, const TFontSettings& settings) {
    ApplyFont(line, settings, ScreenRoom().height());
    line->adjustSize();
}

void TTovanForm::FitToLines() {
    QRect bounds;
    ForEachLine([&bounds](TLineLabel* line) { bounds |= line->geometry(); });
    // A window of no size is withdrawn from the screen while Qt still counts it as shown, and
    // nothing could bring it back: a column with nothing to show keeps room for one line, and
    // for the whole menu bar when it is shown.
    const QSize room = ScreenRoom();
    // What the frame and the menu bar take leaves the room for the lines.
    int roomHeight = room.height() - (frameGeometry().height() - geometry().height());
    if (menuBar()->isVisibleTo(this))
        roomHeight -= menuBar()->sizeHint().height();
    const QSize lines(room.width(), std::max(roomHeight, 1));
    if (bounds.isEmpty()) {
        const int dpi = logicalDpiY();
        const QFontMetrics metrics(ToQFont(Settings.DateFont, dpi, lines.height()));
        const int lineHeight = LineHeight(Settings.DateFont, dpi, lines.height());
        int width = std::max(10 * metrics.averageCharWidth(), lineHeight);
        if (menuBar()->isVisibleTo(this))
            width = std::max(width, menuBar()->sizeHint().width());
        Lines->setFixedSize(QSize(width, std::max(lineHeight, metrics.height())).boundedTo(lines));
    } else {
        Lines->setFixedSize(QSize(bounds.right() + 1, bounds.bottom() + 1).boundedTo(lines));
    }
    KeepOnScreen();
}

void TTovanForm::SetMenuVisible(QMenu* menu, bool visible) {
    if (menu->menuAction()->isVisible() == visible)
        return;
    menu->menuAction()->setVisible(visible);
    StopCloseDown();
}

void TTovanForm::ApplyWindowStyle() {
    constexpr Qt::WindowFlags kButtons = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags = windowFlags();
    switch (Settings.WindowStyle) {
    case 1:
        Settings.ShowMenu = false;
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case 2:
        Settings.ShowMenu = false;
        flags = Qt::Window | kButtons;
        break;
    case 3:
        Settings.ShowMenu = true;
        flags = Qt::Window | kButtons;
        break;
    default:
        break;
    }
    if (flags != windowFlags()) {
        // Changing the frame hides a shown window; its lines stay where they were.
        const bool shown = isVisible();
        const QRect client = geometry();
        setWindowFlags(flags);
        setGeometry(client);
        if (shown)
            show();
    }
    SetMenuVisible(File1, Settings.ShowMenu);
    SetMenuVisible(Options1, Settings.ShowMenu);
    SetMenuVisible(Help1, Settings.ShowMenu);
    menuBar()->setVisible(Settings.ShowMenu);
    // An empty column makes room for the menu bar, or gives it back.
    if (!DisplayHidden)
        FitToLines();
    TrayIcon->SetActive(Settings.SystemTray);
    TrayChanged();
}

void TTovanForm::ToggleView() {
    Settings.WindowStyle = Settings.WindowStyle >= 3 ? 1 : Settings.WindowStyle + 1;
    ApplyWindowStyle();
    SavePositionAndSettings();
}

void TTovanForm::ShowLineItems(QAction* first, QAction* second) {
    for (QAction* item : {SelectShortLongNotation, MenuAftellenEdit, MenuAftellenDisable,
                          MenuChange, MenuDelete, streep})
        item->setVisible(item == first || item == second || (item == streep && first != nullptr));
}

void TTovanForm::FormMouseDown() {
    ShowLineItems(nullptr, nullptr);
}

void TTovanForm::NotationLineMouseDown(const TLineLabel& line) {
    ShowLineItems(SelectShortLongNotation, nullptr);
    SelectShortLongNotation->setData(line.Tag);
    if (line.Tag == 1)
        SelectShortLongNotation->setText(Settings.DateShort
                                             ? QStringLiteral("Use long date notation")
                                             : QStringLiteral("Use short date notation"));
    else
        SelectShortLongNotation->setText(Settings.MoonShort
                                             ? QStringLiteral("Use long moon notation")
                                             : QStringLiteral("Use short moon notation"));
}

void TTovanForm::BirthdayLineMouseDown(const TLineLabel& line) {
    // An address book's birthday is changed in the address book.
    if (line.Tag >= Database.Count())
        return FormMouseDown();
    ShowLineItems(MenuChange, MenuDelete);
    const QString name = QString::fromStdString(Database.GetName(line.Tag));
    MenuChange->setData(line.Tag);
    MenuDelete->setData(line.Tag);
    MenuChange->setText(QStringLiteral("Change ") + name);
    MenuDelete->setText(QStringLiteral("Delete ") + name);
}

void TTovanForm::CountdownLineMouseDown(const TLineLabel& line) {
    ShowLineItems(MenuAftellenEdit, MenuAftellenDisable);
    const QString title = QString::fromStdString(Settings.Counters[line.Tag - 1].Title);
    MenuAftellenEdit->setData(line.Tag);
    MenuAftellenDisable->setData(line.Tag);
    MenuAftellenEdit->setText(QStringLiteral("Edit `%1`").arg(title));
    MenuAftellenDisable->setText(QStringLiteral("Disable `%1`").arg(title));
}

void TTovanForm::SelectShortLongNotationClick() {
    if (SelectShortLongNotation->data().toInt() == 1)
        Settings.DateShort = !Settings.DateShort;
    else
        Settings.MoonShort = !Settings.MoonShort;
    BuildDisplay();
}

void TTovanForm::MenuChangeClick() {
    const int index = MenuChange->data().toInt();
    std::string name;
    int day = 0, month = 0, year = 0;
    if (Database.GetBirthday(index, name, day, month, year)) {
        TAddBirthdayForm form(*Platform.Prompts, name, day, month, year, this);
        RunDialog(form);
        if (form.Accepted())
            Database.ChangeBirthday(index, form.ResultName(), form.ResultDay(), form.ResultMonth(),
                                    form.ResultYear());
    }
    BuildDisplay();
    try {
        Database.SaveToFile();
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
}

void TTovanForm::MenuAftellenEditClick() {
    const int n = MenuAftellenEdit->data().toInt();
    if (n >= 1 && n <= 3) {
        TCounterSettings& counter = Settings.Counters[n - 1];
        TChooseDateForm form(Platform, this);
        form.SetCounter(counter.Day, counter.Month, counter.Year, counter.Title, counter.Turn);
        form.SetDatabase(Database);
        // Reaches tovan.ini at the next save of the settings.
        if (RunDialog(form) == QDialog::Accepted)
            form.GetCounter(counter.Day, counter.Month, counter.Year, counter.Title, counter.Turn);
    }
    BuildDisplay();
}

void TTovanForm::MenuDeleteClick() {
    const int index = MenuDelete->data().toInt();
    std::string name;
    int day = 0, month = 0, year = 0;
    if (Database.GetBirthday(index, name, day, month, year) &&
        Platform.Prompts->Ask(this, TPromptIcon::Warning, QString(),
                              QStringLiteral("Are you sure you want to permanently delete %1?")
                                  .arg(QString::fromStdString(name)),
                              TPromptButtons::YesNo) != TAnswer::Yes)
        return;
    Database.DeleteBirthday(index);
    try {
        Database.SaveToFile();
    } catch (const TFileError& e) {
        ShowFileError(e);
        return;
    }
    BuildDisplay();
}

void TTovanForm::MenuAftellenDisableClick() {
    const int n = MenuAftellenDisable->data().toInt();
    if (n >= 1 && n <= 3)
        Settings.ShowCounter[n - 1] = false;
    BuildDisplay();
}

void TTovanForm::contextMenuEvent(QContextMenuEvent* event) {
    // The menu belongs to the client area, not to the menu bar.
    if (menuBar()->isVisible() && menuBar()->geometry().contains(event->pos())) {
        event->ignore();
        return;
    }
    PopupMenu2->popup(event->globalPos());
}

bool TTovanForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if (!mouse)
        return QWidget::eventFilter(watched, event);
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);

    if (watched == Lines) {
        if (type == QEvent::MouseButtonPress)
            FormMouseDown();
        else if (type == QEvent::MouseButtonRelease && mouseEvent->button() == Qt::LeftButton)
            StopCloseDown();
        else if (type == QEvent::MouseButtonDblClick && mouseEvent->button() == Qt::LeftButton)
            ToggleView();
        return false;
    }

    // A line takes its own presses; a click on it is no click on the window.
    if (auto* line = qobject_cast<TLineLabel*>(watched)) {
        if (type == QEvent::MouseButtonPress) {
            switch (line->Kind) {
            case TLineKind::Date:
            case TLineKind::Moon:
                NotationLineMouseDown(*line);
                break;
            case TLineKind::Countdown:
                CountdownLineMouseDown(*line);
                break;
            case TLineKind::Birthday:
                BirthdayLineMouseDown(*line);
                break;
            }
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
