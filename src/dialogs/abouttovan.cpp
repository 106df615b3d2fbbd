// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/abouttovan.h"

#include "dialogs/HelpPage.h"
#include "platform/Icons.h"
#include "ui_abouttovan.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr int kFrameInterval = 100; // ms: one turn of ten frames a second
constexpr int kFrameCount = 10;

// A release of the left button over the widget that was pressed, as a click.
bool IsClick(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    return mouse->button() == Qt::LeftButton &&
           widget->rect().contains(mouse->position().toPoint());
}

} // namespace

QString ApplicationTitle() {
    const QString name = QApplication::applicationDisplayName();
    // Without a display name Qt answers with the executable's name.
    if (name.isEmpty() || name == QApplication::applicationName())
        return QStringLiteral("Tovan for Windows");
    return name;
}

TAboutBox::TAboutBox(TLauncher* launcher, TPrompts* prompts, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::AboutBox>()), FLauncher(launcher),
      FPrompts(prompts), Timer1(this) {
    FUi->setupUi(this);
    setFixedSize(321, 337);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kFrameInterval);
    connect(&Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    connect(FUi->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Clicks inside the inner panel must not reach Panel2, which would close the box.
    FUi->Panel1->setAttribute(Qt::WA_NoMousePropagation);
    FUi->Panel2->installEventFilter(this);
    FUi->Label13->installEventFilter(this);
    FUi->Label15->installEventFilter(this);
    FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {
    FFrame = 2;
    // Until the first tick the picture already shows the frame the turn starts with.
    ShowFrame(QStringLiteral("ICON_%1").arg(FFrame));
    setWindowTitle(QStringLiteral("About %1").arg(ApplicationTitle()));
    Timer1.start();
}

void TAboutBox::ShowFrame(const QString& name) {
    FShownFrame = name;
    FUi->Image1->setPixmap(IconPixmap(name)); // a missing frame leaves the picture empty
}

void TAboutBox::Timer1Timer() {
    ShowFrame(QStringLiteral("ICON_%1").arg(FFrame));
    FFrame = FFrame % kFrameCount + 1;
}

void TAboutBox::Panel2Click() {
    Timer1.stop();
    reject();
}

void TAboutBox::Label13Click() {
    Panel2Click();
}

void TAboutBox::PressedLook() {
    // Not undone on release: the box is about to close.
    FUi->Panel1->setFrameShadow(QFrame::Raised);
    FUi->Panel2->setFrameShadow(QFrame::Sunken);
}

void TAboutBox::Panel2MouseDown() {
    PressedLook();
}

void TAboutBox::Label13MouseDown() {
    PressedLook();
}

void TAboutBox::Label15Click() {
    OpenHelpPage(*FLauncher, *FPrompts, this);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QDialog::eventFilter(watched, event);
    if (watched == FUi->Panel2) {
        if (press)
            Panel2MouseDown();
        else if (IsClick(watched, event))
            Panel2Click();
        return true;
    }
    if (watched == FUi->Label13) {
        if (press)
            Label13MouseDown();
        else if (IsClick(watched, event))
            Label13Click();
        return true;
    }
    if (watched == FUi->Label15) {
        if (IsClick(watched, event))
            Label15Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TAboutBox::hideEvent(QHideEvent* event) {
    // Closed by Escape or the title bar: the animation stops with the window.
    Timer1.stop();
    QDialog::hideEvent(event);
}
