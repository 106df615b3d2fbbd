// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/WhenShown.h"

namespace {

// Each case pairs the buttons Ask is given with what the test does to the box and the answer Ask
// must return for it.
struct TAnswerCase {
    const char* Label;
    TPromptButtons Buttons;
    QMessageBox::StandardButton Press; // NoButton: the box is closed by its title bar
    TAnswer Expected;
};

// The table fixes how a closed box answers: Ok for an Ok-only box, No when No is shown without
// Cancel, and Cancel whenever Cancel is shown, including the three-button box.
TEST(MessageBoxPrompts, AnswersTheButtonPressedAndCancelOrNoWhenClosed) {
    const TAnswerCase cases[] = {
        {"ok", TPromptButtons::Ok, QMessageBox::Ok, TAnswer::Ok},
        {"ok box closed", TPromptButtons::Ok, QMessageBox::NoButton, TAnswer::Ok},
        {"yes", TPromptButtons::YesNo, QMessageBox::Yes, TAnswer::Yes},
        {"no", TPromptButtons::YesNo, QMessageBox::No, TAnswer::No},
        {"yes/no box closed", TPromptButtons::YesNo, QMessageBox::NoButton, TAnswer::No},
        {"yes/cancel, cancel", TPromptButtons::YesCancel, QMessageBox::Cancel, TAnswer::Cancel},
        {"yes/cancel box closed", TPromptButtons::YesCancel, QMessageBox::NoButton,
         TAnswer::Cancel},
        {"three buttons, no", TPromptButtons::YesNoCancel, QMessageBox::No, TAnswer::No},
        {"three buttons, cancel", TPromptButtons::YesNoCancel, QMessageBox::Cancel,
         TAnswer::Cancel},
        {"three buttons, closed", TPromptButtons::YesNoCancel, QMessageBox::NoButton,
         TAnswer::Cancel},
    };
    for (const TAnswerCase& c : cases) {
        QMessageBox::StandardButtons shown;
        // The buttons are recorded inside the handler, since that is where the test holds the box;
        // they are compared with the expected set after Ask returns.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            shown = box->standardButtons();
            // QMessageBox::button gives null for a button the box does not show, so every pressed
            // button in the table is one its button set includes.
            if (c.Press == QMessageBox::NoButton)
                box->close();
            else
                box->button(c.Press)->click();
        });
        TMessageBoxPrompts prompts;
        // Ask returns only once the box has been answered, so the handler has to be in place
        // before the call; the label names the failing case.
        EXPECT_EQ(prompts.Ask(nullptr, TPromptIcon::None, "Tovan", "Question?", c.Buttons),
                  c.Expected)
            << c.Label;
        // The expected set follows the button choice, for example YesCancel gives Yes|Cancel; the
        // last branch stands for YesNoCancel.
        const QMessageBox::StandardButtons want =
            c.Buttons == TPromptButtons::Ok      ? QMessageBox::Ok
            : c.Buttons == TPromptButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
            : c.Buttons == TPromptButtons::YesCancel
                ? QMessageBox::Yes | QMessageBox::Cancel
                : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        EXPECT_EQ(shown, want) << c.Label;
    }
}

// Each prompt icon is checked against the box icon, with Error shown as Critical.
TEST(MessageBoxPrompts, ShowsTheTextPlainWithTheIconAsked) {
    const std::pair<TPromptIcon, QMessageBox::Icon> icons[] = {
        {TPromptIcon::None, QMessageBox::NoIcon},
        {TPromptIcon::Information, QMessageBox::Information},
        {TPromptIcon::Warning, QMessageBox::Warning},
        {TPromptIcon::Error, QMessageBox::Critical},
    };
    for (const auto& [icon, boxIcon] : icons) {
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString text, caption;
        Qt::TextFormat format = Qt::AutoText;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            shownIcon = box->icon();
            text = box->text();
            caption = box->windowTitle();
            format = box->textFormat();
            box->close();
        });
        TMessageBoxPrompts prompts;
        prompts.Ask(nullptr, icon, "Application already running", "<b>Anna</b> & Bert",
                    TPromptButtons::Ok);
        EXPECT_EQ(shownIcon, boxIcon);
        EXPECT_EQ(text, "<b>Anna</b> & Bert");
        // With plain text the markup and ampersand in the message appear as typed rather than as
        // bold text.
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(caption, "Application already running");
    }
}

// For each button set, a message box is asked from inside a running modal dialog; closing both
// must reject the dialog and give the box its Escape answer, No for YesNo and Cancel for
// YesCancel.
TEST(CloseModalWindows, ClosesEveryOpenWindowInnermostFirstWithItsEscapeAnswer) {
    for (const TPromptButtons buttons : {TPromptButtons::YesNo, TPromptButtons::YesCancel}) {
        QDialog outer;
        TMessageBoxPrompts prompts;
        // Yes is an answer no case expects, so a box that never answers fails the check.
        TAnswer answer = TAnswer::Yes;
        // CloseModalWindows is called from the box's shown handler, while the dialog's and the
        // box's modal loops are both running.
        WhenShown<QMessageBox>([](QMessageBox*) { CloseModalWindows(); }, &outer);
        // The zero-delay timer runs Ask only after exec has started the dialog's loop, so the box
        // opens over a dialog that is already modal.
        QTimer::singleShot(0, &outer, [&] {
            answer = prompts.Ask(&outer, TPromptIcon::Warning, "", "Delete it?", buttons);
        });

        EXPECT_EQ(outer.exec(), QDialog::Rejected);
        EXPECT_EQ(answer, buttons == TPromptButtons::YesNo ? TAnswer::No : TAnswer::Cancel);
        // Once both windows are closed no modal widget may remain.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
