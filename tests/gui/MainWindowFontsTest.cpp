// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's font settings command: the dialog gets the settings' fonts and colours,
// OK stores and saves them, Cancel stores nothing, and the lines are built anew either way.
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "dialogs/CColor.h"
#include "dialogs/FnpComboColor.h"
#include "platform/ColorConvert.h"

namespace {

// Adds a record of what each font dialog showed when it opened, so the tests can compare the
// dialog's starting values with what is stored afterwards.
class MainWindowFontsTest : public MainWindowTest {
protected:
    // In the dialog: Date bold and red, a custom colour, and aqua as background; then closes
    // with `result`.
    void ChangeFontsAnd(QDialog::DialogCode result) {
        // Overwrites the Modal handler that Start installs, so it must be called after Start; from
        // then on PromptsBeforeDialog and WhileDialogOpen are no longer used for dialogs.
        Fake.Desktop.Modal = [this, result](QDialog& dialog) {
            // A reference dynamic_cast throws std::bad_cast if some other dialog opens, which
            // fails the test instead of reading a wrong object.
            auto& fonts = dynamic_cast<TChangeColor&>(dialog);
            TFontSettings date, moon, count, was, is, will;
            TColor custom = 0;
            // Read before anything is changed, so Shown holds the values the dialog was given; the
            // six font settings are filled in by the dialog itself.
            fonts.GetFonts(date, moon, count, was, is, will, custom);
            Shown.push_back({date.Size, date.Color, custom, fonts.GetBackground()});

            auto* target = fonts.findChild<QComboBox*>(QStringLiteral("ComboBox"));
            auto* colors = fonts.findChild<TFnpComboColor*>(QStringLiteral("ColorCombo"));
            // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
            // choice, so the signal is emitted by hand to run the dialog's reaction to the choice.
            const auto choose = [](QComboBox* combo, const char* text) {
                const int index = combo->findText(QLatin1String(text));
                combo->setCurrentIndex(index);
                Q_EMIT combo->activated(index);
            };
            choose(target, "Date");
            fonts.findChild<QListWidget*>(QStringLiteral("StyleBox"))->setCurrentRow(1); // Bold
            choose(colors, "Red");
            // A new custom colour goes to the target at once.
            choose(target, "Birthdays");
            // Queued before the click: the colour picker double hands this answer to the custom
            // colour button, and it lands on the Birthdays target chosen just above.
            Fake.Colors.Answers << std::optional<TColor>(0x123456);
            fonts.SetCCButClick();
            choose(target, "Background");
            choose(colors, "Aqua");
            return int(result);
        };
    }
    // Reads the WindowText role, which the window sets per line; the line must exist, because a
    // null label is not checked here.
    QColor TextColor(const char* line) const {
        return Line(line)->palette().color(QPalette::WindowText);
    }

    // One entry per opened font dialog.
    struct TShown {
        int DateSize;
        TColor DateColor;
        TColor Custom;
        TColor Background;
    };
    std::vector<TShown> Shown;
};

// The ini pins date size 11 and custom colour 77; the date colour and the background keep their
// defaults, as the first checks show.
TEST_F(MainWindowFontsTest, OkStoresSavesAndRebuilds) {
    PrepareSecondStart(IniText("[sizes]\r\ndate size=11\r\n[colors]\r\ncustom color=77\r\n"),
                       TvdText("12;12;Anna;1980\r\n"));
    Start();
    ChangeFontsAnd(QDialog::Accepted);
    Trigger("Color2");

    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].DateSize, 11);
    EXPECT_EQ(Shown[0].DateColor, 0x800000);
    EXPECT_EQ(Shown[0].Custom, 77);
    EXPECT_EQ(Shown[0].Background, ColorBtnFace);

    const TSettings& settings = Form->CurrentSettings();
    EXPECT_TRUE(settings.DateFont.Bold);
    // TColor keeps red in the low byte: Red is stored as 0x0000FF, written as 255 and shown as
    // QColor(255, 0, 0).
    EXPECT_EQ(settings.DateFont.Color, 0x0000FF);
    EXPECT_EQ(settings.IsFont.Color, 0x123456);
    EXPECT_EQ(settings.CustomColor, 0x123456);
    EXPECT_EQ(settings.Background, 0xFFFF00);
    EXPECT_FALSE(settings.MoonFont.Bold);

    const std::string ini = Home.Read("tovan.ini");
    // Colours are saved in decimal: 0x123456 is 1193046 and aqua 0xFFFF00 is 16776960.
    for (const char* line :
         {"date bold=1\r\n", "moon bold=0\r\n", "date size=11\r\n", "date color=255\r\n",
          "is color=1193046\r\n", "background=16776960\r\n", "custom color=1193046\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;

    EXPECT_TRUE(Line("Datum")->font().bold());
    EXPECT_EQ(TextColor("Datum"), QColor(255, 0, 0));
    // TovanLijst1 is Anna's birthday line; the custom colour 0x123456 comes out as red 0x56, green
    // 0x34, blue 0x12.
    EXPECT_EQ(TextColor("TovanLijst1"), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(Form->centralWidget()->palette().color(QPalette::Window), QColor(0, 255, 255));
}

TEST_F(MainWindowFontsTest, CancelStoresNothingButRebuilds) {
    PrepareSecondStart(IniText("[colors]\r\ncustom color=77\r\n"), TvdText("12;12;Anna;1980\r\n"));
    Start();
    const std::string before = Home.Read("tovan.ini");
    // A QPointer turns null once its QLabel is deleted, which is how this test sees that the lines
    // were built anew.
    const QPointer<QLabel> oldLine = Line("Datum");
    const QColor oldBackground = Form->centralWidget()->palette().color(QPalette::Window);

    ChangeFontsAnd(QDialog::Rejected);
    Trigger("Color2");

    EXPECT_EQ(Home.Read("tovan.ini"), before);
    const TSettings& settings = Form->CurrentSettings();
    EXPECT_FALSE(settings.DateFont.Bold);
    EXPECT_EQ(settings.DateFont.Color, 0x800000);
    EXPECT_EQ(settings.CustomColor, 77) << "a custom colour set in the dialog does not stick";
    EXPECT_EQ(settings.Background, ColorBtnFace);

    EXPECT_TRUE(oldLine.isNull()) << "the lines were built anew";
    EXPECT_FALSE(Line("Datum")->font().bold());
    // The default 0x800000 in TColor byte order shows as dark blue, QColor(0, 0, 0x80).
    EXPECT_EQ(TextColor("Datum"), QColor(0, 0, 0x80));
    EXPECT_EQ(Form->centralWidget()->palette().color(QPalette::Window), oldBackground);
}

// Any size above 0 is taken and kept, but a line is never taller than the screen, and neither
// the lines nor the window grow past it; the lines of other sizes keep theirs.
TEST_F(MainWindowFontsTest, HugeSizesStayWithinTheScreen) {
    // 1610612736 points at 96 dpi are 2^31 pixels, one more than an int holds.
    for (const char* size : {"100000", "2147483647", "1610612736", "-2147483648"}) {
        SCOPED_TRACE(size);
        PrepareSecondStart(
            IniText(std::string("[sizes]\r\ndate size=") + size + "\r\nis size=" + size + "\r\n"),
            TvdText("12;12;Anna;1980\r\n"));
        // The window of the previous round goes first, so Form and its findChild lookups refer to
        // only the new window.
        Form.reset();
        Start();
        const QRect screen = Fake.Desktop.Screen;
        for (const char* name : {"Datum", "TovanLijst1"}) {
            SCOPED_TRACE(name);
            const QLabel* line = Line(name);
            ASSERT_NE(line, nullptr);
            // Together with the next check, the font's height must fall between 90 and 100 percent
            // of the screen's height.
            EXPECT_LE(QFontMetrics(line->font()).height(), screen.height());
            EXPECT_GT(QFontMetrics(line->font()).height(), screen.height() * 9 / 10)
                << "as large as the screen takes";
            EXPECT_LE(line->width(), screen.width());
            EXPECT_LE(line->height(), screen.height());
        }
        // Maan sits directly below Datum, 2 pixels past the date font's pixel size, so that size
        // must itself stay within the screen.
        EXPECT_EQ(Line("Maan")->font().pixelSize(), 13);
        EXPECT_EQ(Line("Maan")->y(), Line("Datum")->font().pixelSize() + 2);
        // Applies the layout at once, so the window's size reflects the lines before it is
        // measured.
        Form->layout()->activate();
        EXPECT_LE(Form->width(), screen.width());
        EXPECT_LE(Form->height(), screen.height());

        // Each value, the negative one included, is kept in the settings as written.
        EXPECT_EQ(Form->CurrentSettings().DateFont.Size, std::stoi(size));
        // Closing is what writes tovan.ini here, so the check below reads what this round stored.
        Form->close();
        EXPECT_NE(Home.Read("tovan.ini").find(std::string("date size=") + size + "\r\n"),
                  std::string::npos)
            << "stored as it was";
    }
}

// A huge size, then back to a small one: the window is on the screen after each.
TEST_F(MainWindowFontsTest, AWindowThatAFontMadeLargeStaysOnTheScreen) {
    // A 1280 by 800 screen with the window at 900,600: a 500-point font would carry its frame far
    // past the bottom right.
    Fake.Desktop.Screen = QRect(0, 0, 1280, 800);
    PrepareSecondStart(IniText("[window position]\r\nleft=900\r\ntop=600\r\n"),
                       TvdText("12;12;Anna;1980\r\n"));
    Start();
    for (const char* size : {"500", "10"}) {
        SCOPED_TRACE(size);
        // The dialog opens with All as the target, so the size typed into SizeName reaches every
        // line, the date line included.
        Fake.Desktop.Modal = [size](QDialog& dialog) {
            auto* target = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox"));
            EXPECT_EQ(target->currentText(), "All");
            dialog.findChild<QLineEdit*>(QStringLiteral("SizeName"))->setText(size);
            return int(QDialog::Accepted);
        };
        // Triggered directly, not through Trigger, so this round does not assert that the command
        // is enabled.
        Form->findChild<QAction*>(QStringLiteral("Color2"))->trigger();
        EXPECT_EQ(Form->CurrentSettings().DateFont.Size, std::stoi(size));
        Form->layout()->activate(); // the size the window takes when the event loop runs
        EXPECT_TRUE(Fake.Desktop.Screen.contains(Form->frameGeometry()))
            << Form->frameGeometry().x() << "," << Form->frameGeometry().y() << " "
            << Form->frameGeometry().width() << "x" << Form->frameGeometry().height();
    }
}

// Both Color2 and Fonts1 open TChangeColor, and Fake.Desktop.Dialogs records each by its class
// name, in order; F10 is bound to Color2.
TEST_F(MainWindowFontsTest, BothMenuItemsAndF10OpenTheDialog) {
    PrepareSecondStart();
    Start();
    Form->findChild<QAction*>(QStringLiteral("Color2"))->trigger();
    Form->findChild<QAction*>(QStringLiteral("Fonts1"))->trigger();
    EXPECT_EQ(Fake.Desktop.Dialogs, QStringList({"TChangeColor", "TChangeColor"}));
    EXPECT_EQ(Form->findChild<QAction*>(QStringLiteral("Color2"))->shortcut(),
              QKeySequence(Qt::Key_F10));
}

} // namespace
