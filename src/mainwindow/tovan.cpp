// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: construction, the start-up sequence and the close.
#include "mainwindow/tovan.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/TextFile.h"
#include "config/NoticeLog.h"
#include "config/TaalUnit.h"
#include "mainwindow/Notifications.h"
#include "mainwindow/TrayIcon.h"
#include "mainwindow/WindowPlace.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Notifier.h"
#include "platform/Prompts.h"
#include "platform/SoundPlayer.h"
#include "platform/TrayShell.h"

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TTovanForm::TTovanForm(const TPlatform& platform, QString programDir, QString exeName,
                       QWidget* parent)
    : QWidget(parent), Platform(platform), Teksten(std::make_unique<TTeksten>()),
      ExeName(std::move(exeName)), ProgramDir(std::move(programDir)) {
    setObjectName(QStringLiteral("TovanForm"));
    setWindowTitle(QStringLiteral("Tovan"));
    QFont own(QStringLiteral("Courier New"));
    own.setPixelSize(13);
    setFont(own);

    // The window is exactly as large as its lines (and the menu bar when shown). A plain
    // widget with a column: a main window's layout, made for tool bars and docks, would cost
    // every start its code.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Lines = new QWidget(this);
    Lines->setObjectName(QStringLiteral("Lines"));
    Lines->setAutoFillBackground(true);
    Lines->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(MainMenu1);
    column->addWidget(Lines);
    column->setSizeConstraint(QLayout::SetFixedSize);

    CreateTimers();
    CreateMenus();
    CreateTrayIcon();
    Notices =
        new TNotifications(Platform.Notifier, ProgramDir.toStdString() + kNoticeLogFileName, this);

    connect(Platform.Sound, &TSoundPlayer::Failed, this, [this](const QString& reason) {
        SoundPlaying = false;
        // The file name comes from tovan.ini: it passes the filter of all of tovan's messages.
        WriteErrorLine(ControlCharactersVisible("tovan: cannot play " + Settings.SoundFile + ": " +
                                                reason.toStdString()));
    });
    // A click on a notification opens the window as the tray's "View birthdays" does.
    if (Platform.Notifier != nullptr)
        connect(Platform.Notifier, &TNotifier::Activated, this, &TTovanForm::Viewbirthdays1Click);
}

TTovanForm::~TTovanForm() = default;

TDate TTovanForm::Today() const {
    const QDate date = Platform.Clock->Now().date();
    return TDate{date.year(), date.month(), date.day()};
}

// Positions are those of the client area: before the first showing Qt does not know the
// frame, and a frame position stored at close would creep by the title bar at every start.
int TTovanForm::Left() const {
    return geometry().x();
}

int TTovanForm::Top() const {
    return geometry().y();
}

void TTovanForm::Place(int left, int top) {
    setGeometry(left, top, width(), height());
}

void TTovanForm::ShowFileError(const TFileError& error) {
    Platform.Prompts->Error(this, Q(error.what()));
}

QPoint TTovanForm::ShiftOntoScreen() const {
    const QRect area = Platform.Desktop->ScreenArea(*this);
    if (area.isEmpty())
        return {};
    const QRect frame = frameGeometry();
    return KeepInside(frame, area) - frame.topLeft();
}

// A position off the screen would bring the window back where nobody can reach it; a window
// larger than the screen is stored at the screen's corner. The off-screen left of a hidden
// start stays: the settings store turns it into its default.
void TTovanForm::StorePosition() {
    Settings.Left = Left();
    Settings.Top = Top();
    const QPoint shift = ShiftOntoScreen();
    if (Settings.Left != kOffScreenLeft)
        Settings.Left += shift.x();
    Settings.Top += shift.y();
}

// A position stored on a monitor that is gone, or a window that grew past the screen's edge
// (a large font), is pulled back within reach. A hidden start stays off screen.
void TTovanForm::KeepOnScreen() {
    if (Left() == kOffScreenLeft)
        return;
    // The window takes the size of its new lines now, not when the layout gets to it.
    layout()->activate();
    const QPoint shift = ShiftOntoScreen();
    if (!shift.isNull())
        Place(Left() + shift.x(), Top() + shift.y());
}

void TTovanForm::SavePositionAndSettings() {
    StorePosition();
    try {
        SaveSettings(Settings);
    } catch (const TFileError& e) {
        ShowFileError(e);
    }
}

void TTovanForm::EnterProgramDir() {
    EnterFolder(ProgramDir, *Platform.Prompts, this);
}

void TTovanForm::FormCreate() {
    // The window stays hidden until the program shows it; it never gets a taskbar button
    // (showEvent) and minimising leads to the tray (changeEvent).
    hide();
    FlagFrame = 2;
    TStartupSequence startup(*this, Platform, this, ProgramDir, ExeName, Settings, Database);
    FStartup = &startup;
    FStartupEnded = !startup.Run(Today());
    FStartup = nullptr;
}

void TTovanForm::EndSession() {
    if (FStartup == nullptr) {
        close();
        return;
    }
    // The boxes give their Escape answers, which start-up does not act on.
    FStartup->End();
    CloseModalWindows();
}

void TTovanForm::CheckNotices() {
    Notices->Check(Settings, ShownBirthdays(), Today());
}

void TTovanForm::ShowAboutBox() {
    About1Click();
}

void TTovanForm::PlaceWindow() {
    Place(Settings.Left, Settings.Top);
    PutToTrayTimer->setInterval(std::clamp(Settings.TraySeconds, 0, 2000000) * 1000);
    if (Settings.HideBirthdays && Settings.TraySeconds == 0) {
        Place(kOffScreenLeft, Top());
        PutToTrayTimer->setInterval(1);
        // A window shown off screen may be pulled back by the window manager, so it is not
        // shown at all; without a tray to go to it must stay reachable.
        FStartsHidden = Platform.Tray->Available();
    }
    if (Settings.HideBirthdays)
        PutToTrayTimer->start();
}

void TTovanForm::UseColourLines() {
    ColourLines = true;
}

void TTovanForm::AllowTurning() {
    TurningAllowed = true;
    Stopturning->setEnabled(false);
}

void TTovanForm::ShowLines() {
    LoadAddressBooks();
    BuildDisplay();
}

void TTovanForm::Begin() {
    StartSound();
    StartCloseDown();
    ApplyWindowStyle();
    CheckNotices();
    // After the window is up: the network is never waited for.
    if (AddressBookRefresh != nullptr)
        QTimer::singleShot(0, this, &TTovanForm::RefreshAddressBooks);
}

void TTovanForm::TrayChanged() {
    const bool available = Platform.Tray->Available();
    Gototraybar1->setEnabled(available);
    Gototray1->setEnabled(available);
    Platform.Desktop->SkipTaskbar(*this, available && TrayIcon->Active());
}

void TTovanForm::StartSound() {
    SoundPlaying = false;
    if (BirthdayToday && Settings.SoundEnabled && !Settings.SoundFile.empty()) {
        SoundPlaying = true;
        Platform.Sound->Play(Q(Settings.SoundFile));
    }
}

void TTovanForm::StartCloseDown() {
    CloseDownCount = 5;
    if (Settings.CloseIfNoBirthdays && BirthdayCount == 0) {
        setWindowTitle(QStringLiteral("Tovan 5 secs"));
        CloseDownTimer->start();
    }
}

void TTovanForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    Platform.Desktop->Quit();
}

void TTovanForm::FormClose() {
    // A close by the session after a close by the user writes nothing twice.
    if (FClosed)
        return;
    FClosed = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hide();
    ClearLines();
    StorePosition();
    try {
        SaveSettings(Settings);
    } catch (const TFileError& e) {
        QApplication::restoreOverrideCursor();
        ShowFileError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TTovanForm::showEvent(QShowEvent* event) {
    // Before the window is mapped, so that no taskbar shows it even for a moment.
    TrayChanged();
    QWidget::showEvent(event);
}
