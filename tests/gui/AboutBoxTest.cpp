// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/abouttovan.h"

#include "HelpPageFixture.h"
#include "platform/Icons.h"
#include "support/FakePlatform.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture with one box per test. Members are built in declaration order, so Launcher and Prompts
// exist before Box is handed their addresses.
class AboutBoxTest : public ::testing::Test {
protected:
    TFakeLauncher Launcher;
    TFakePrompts Prompts;
    TAboutBox Box{&Launcher, &Prompts};

    // Looks a child up by object name. A missing child is recorded as a non-fatal failure naming
    // it, and the lookup result is still returned.
    template <class T = QWidget> T* Find(const char* name) {
        T* child = Box.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Reads the picture as an image, so tests compare pixels rather than pixmap objects.
    QImage Image1() { return Find<QLabel>("Image1")->pixmap().toImage(); }
};

TEST_F(AboutBoxTest, ShowsItsTextsInAFixedWindow) {
    EXPECT_EQ(Box.objectName(), "AboutBox");
    const std::pair<const char*, QString> texts[] = {
        {"Label4", "Tovan for Windows"}, {"Label3", "Version 2.4  (build 2421)"},
        {"Label1", "Made by"},           {"Label14", "for more info, take a look at"},
        {"Label15", "Tovan help page"},  {"Label13", "Close"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(Find<QLabel>(name)->text(), text) << name;
    for (const char* name : {"Panel1", "Panel2"})
        Find<QFrame>(name);
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), "Cancel");

    // The box has a fixed size: with minimum equal to maximum the user cannot resize it.
    EXPECT_EQ(Box.size(), QSize(321, 337));
    EXPECT_EQ(Box.minimumSize(), Box.maximumSize());
    auto* timer = Box.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
}

// Changes the application-wide display name, so the old one is saved first and put back at the end
// for later tests.
TEST(AboutBox, CaptionNamesTheApplicationTitle) {
    TFakeLauncher launcher;
    TFakePrompts prompts;
    const QString old = QApplication::applicationDisplayName();
    const std::pair<QString, QString> cases[] = {
        {"Tovan for Windows", "About Tovan for Windows"},
        {"Tovan Test", "About Tovan Test"},
        {"", "About Tovan for Windows"}, // none set
    };
    for (const auto& [title, caption] : cases) {
        QApplication::setApplicationDisplayName(title);
        // Each case builds a new box after setting the name. An empty name gives the caption
        // "About Tovan for Windows".
        EXPECT_EQ(TAboutBox(&launcher, &prompts).windowTitle(), caption) << title.toStdString();
    }
    QApplication::setApplicationDisplayName(old);
}

// Frames run from ICON_1 to ICON_10. NextFrame starts at 2. Eleven ticks show ICON_2 to ICON_10,
// then wrap to ICON_1 and ICON_2, which leaves NextFrame at 3.
TEST_F(AboutBoxTest, FlagTurnsFromTheSecondFrameAndWrapsAfterTheTenth) {
    EXPECT_EQ(Box.NextFrame(), 2);
    // Before the first tick the picture already shows the frame the turn starts with.
    EXPECT_EQ(Box.ShownFrame(), "ICON_2");
    EXPECT_EQ(Image1(), IconPixmap("ICON_2").toImage());
    QStringList shown;
    // After each tick the label's pixels must match the frame the box says it shows.
    for (int tick = 0; tick < 11; ++tick) {
        Box.Timer1Timer();
        shown << Box.ShownFrame();
        EXPECT_EQ(Image1(), IconPixmap(Box.ShownFrame()).toImage()) << tick;
    }
    EXPECT_EQ(shown, (QStringList{"ICON_2", "ICON_3", "ICON_4", "ICON_5", "ICON_6", "ICON_7",
                                  "ICON_8", "ICON_9", "ICON_10", "ICON_1", "ICON_2"}));
    EXPECT_EQ(Box.NextFrame(), 3);
}

TEST_F(AboutBoxTest, EscapeClosesAndStopsTheFlag) {
    Box.show();
    QTest::keyClick(&Box, Qt::Key_Escape);
    EXPECT_FALSE(Box.isVisible());
    EXPECT_EQ(Box.result(), QDialog::Rejected);
    EXPECT_FALSE(Box.findChild<QTimer*>("Timer1")->isActive());
}

// One click on the about box: the child that receives it, where, and whether the box should close.
struct TClickCase {
    const char* Label;
    const char* Target;
    QPoint Pos; // inside the target; (-1, -1): its centre
    bool Closes;
};

// Only a click on Close or on Panel2 outside Panel1 closes the box and stops the timer. The point
// (3, 3) is near Panel2's corner, the case labelled its edge.
TEST(AboutBox, ClosesOnAClickOnTheOuterPanelOrCloseOnly) {
    const TClickCase cases[] = {
        {"Close", "Label13", {-1, -1}, true},
        {"outer panel's edge", "Panel2", {3, 3}, true},
        {"inner panel", "Panel1", {10, 200}, false},
        {"title inside the inner panel", "Label4", {-1, -1}, false},
        {"picture", "Image1", {-1, -1}, false},
    };
    for (const TClickCase& c : cases) {
        TFakeLauncher launcher;
        TFakePrompts prompts;
        // A fresh box for each case, because a case that closes leaves its box hidden.
        TAboutBox box(&launcher, &prompts);
        box.show();
        auto* target = box.findChild<QWidget*>(c.Target);
        ASSERT_NE(target, nullptr) << c.Label;
        // Turns the (-1, -1) marker into the target's centre.
        const QPoint pos = c.Pos == QPoint(-1, -1) ? target->rect().center() : c.Pos;
        QTest::mouseClick(target, Qt::LeftButton, {}, pos);
        EXPECT_EQ(box.isVisible(), !c.Closes) << c.Label;
        EXPECT_EQ(box.findChild<QTimer*>("Timer1")->isActive(), !c.Closes) << c.Label;
    }
}

// Pressing swaps the two shadows: Panel1 goes from sunken to raised and Panel2 from raised to
// sunken, as a pressed button looks.
TEST_F(AboutBoxTest, PressingShowsThePressedLookAndReleasingElsewhereKeepsTheBoxOpen) {
    Box.show();
    auto* panel1 = Find<QFrame>("Panel1");
    auto* panel2 = Find<QFrame>("Panel2");
    auto* close = Find<QLabel>("Label13");
    EXPECT_EQ(panel1->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel2->frameShadow(), QFrame::Raised);

    // A right-button press still shows the pressed look, but its release does not close.
    QTest::mousePress(close, Qt::RightButton, {}, close->rect().center());
    EXPECT_EQ(panel1->frameShadow(), QFrame::Raised);
    EXPECT_EQ(panel2->frameShadow(), QFrame::Sunken);
    QTest::mouseRelease(close, Qt::RightButton, {}, close->rect().center());
    EXPECT_TRUE(Box.isVisible()) << "only the left button clicks";

    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    // (-20, -20) lies outside Close, so the release is not a click; the pressed look also stays.
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_TRUE(Box.isVisible()) << "released outside Close";
    EXPECT_EQ(panel1->frameShadow(), QFrame::Raised) << "not set back on release";
}

// The launcher must get exactly one URL, the cache's local page, whose bytes equal the page built
// into the resources.
TEST_F(AboutBoxTest, TheLinkOpensTheHelpPageShippedWithTheProgram) {
    THelpCache cache;
    Box.show();
    auto* link = Find<QLabel>("Label15");
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());

    ASSERT_EQ(Launcher.Opened, QList<QUrl>{cache.PageUrl()});
    EXPECT_EQ(THelpCache::Read(cache.PageUrl().toLocalFile()),
              THelpCache::Read(":/help/index.html"));
    // Finishing the launch with the fake's default outcome must show no prompt.
    Launcher.Finish();
    EXPECT_TRUE(Prompts.Asked.isEmpty());
    EXPECT_TRUE(Box.isVisible()) << "the box stays open";
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

// Runs once with the box alive and once with it destroyed before the launcher reports.
TEST(AboutBox, ABrowserThatFailsAfterTheStartGivesTheWarningAlsoWhenTheBoxIsGone) {
    for (const bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "box closed before the result" : "box open");
        THelpCache cache;
        TFakeLauncher launcher;
        TFakePrompts prompts;
        auto box = std::make_unique<TAboutBox>(&launcher, &prompts);
        // Clicks the link handler directly; the box is never shown.
        box->Label15Click();
        EXPECT_TRUE(prompts.Asked.isEmpty()) << "nothing is known while the opener runs";
        const QWidget* parent = box.get();
        if (closedFirst) {
            // With the box gone, the warning is expected with no parent (null).
            box.reset();
            parent = nullptr;
        }
        // The failure is reported only when the launcher finishes, after the start.
        launcher.Succeeds = false;
        launcher.Finish();

        ASSERT_EQ(prompts.Asked.size(), 1);
        EXPECT_EQ(prompts.Asked[0].Icon, TPromptIcon::Warning);
        EXPECT_EQ(prompts.Asked[0].Buttons, TPromptButtons::Ok);
        EXPECT_EQ(prompts.Asked[0].Text,
                  "Unable to start your browser. Please check that it is installed correctly.");
        EXPECT_EQ(prompts.Asked[0].Parent, parent);
    }
}

} // namespace
