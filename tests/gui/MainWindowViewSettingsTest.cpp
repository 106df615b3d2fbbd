// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's View settings command: what the dialog leaves in the settings reaches the
// lines, the window and tovan.ini, also after Cancel, but not after a field that is no number.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <functional>

#include "MainWindowFixture.h"
#include "config/IniFile.h"
#include "dialogs/Cdays.h"
#include "dialogs/choosedate.h"

namespace {

// A birthday line with a birth year, shared by most tests here.
const std::string kAnnaToday = "12;12;Anna;1980\r\n";

class MainWindowViewSettingsTest : public MainWindowTest {
protected:
    // The next View dialog: `act` works its controls, then it closes with `result`.
    void Answer(QDialog::DialogCode result, std::function<void(TDays&)> act = {}) {
        Fake.Desktop.Modal = [this, result, act](QDialog& dialog) {
            SoundStopsBeforeDialog = Fake.Sound.Stops;
            if (act)
                act(dynamic_cast<TDays&>(dialog));
            return int(result);
        };
    }
    // Looks up a dialog control by object name; a missing one records a failure naming it, and the
    // pointer is still returned.
    template <class T> static T* In(TDays& dialog, const char* name) {
        T* child = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Reads the file on disk each time; "<missing>" marks a key that is not there.
    std::string Ini(const char* section, const char* key) const {
        return TIniFile(Home.File("tovan.ini")).ReadString(section, key, "<missing>");
    }

    // Stays -1 until a dialog opens through Answer.
    int SoundStopsBeforeDialog = -1;
};

// Style index 1 is saved as style=2, the index plus one; the left position saved is the window's
// position after the restyle.
TEST_F(MainWindowViewSettingsTest, OkRebuildsRestylesAndSaves) {
    PrepareSecondStart(IniText(), TvdText(kAnnaToday));
    Start();
    Form->show();
    ASSERT_TRUE(LineNames().contains("Maan"));
    Answer(QDialog::Accepted, [](TDays& d) {
        In<QCheckBox>(d, "CMoon")->click();
        In<QLineEdit>(d, "AheadEdit")->setText(QStringLiteral("30"));
        In<QComboBox>(d, "CWindowSyle")->setCurrentIndex(1);
    });
    Trigger("View2");

    EXPECT_EQ(Fake.Desktop.Dialogs, QStringList{"TDays"});
    EXPECT_FALSE(LineNames().contains("Maan"));
    EXPECT_FALSE(Form->menuBar()->isVisible()) << "style 2 has no menu bar";
    EXPECT_EQ(Ini("visible", "moon"), "0");
    EXPECT_EQ(Ini("look", "forward"), "30");
    EXPECT_EQ(Ini("window position", "style"), "2");
    EXPECT_EQ(Ini("visible", "menu"), "0");
    EXPECT_EQ(Ini("window position", "left"), std::to_string(Form->geometry().x()));
}

// tovan.ini is rewritten with the defaults, so only this save's values show. The sound file and
// the startup entry take effect at once and are saved. The moon box and the "x" are not copied on
// Cancel, so no prompt asks about the "x".
TEST_F(MainWindowViewSettingsTest, CancelStillSavesWhatTookEffectAtOnce) {
    PrepareSecondStart(IniText(), TvdText(kAnnaToday));
    Start();
    Home.Write("tovan.ini", IniText());
    Fake.Files.Answers << QStringLiteral("/m/bell.wav");
    Fake.Files.MoveCurrentDirTo = QDir::tempPath();
    Answer(QDialog::Rejected, [](TDays& d) {
        In<QCheckBox>(d, "CMoon")->click();
        In<QLineEdit>(d, "AheadEdit")->setText(QStringLiteral("x"));
        d.selectbutClick();
        d.AddToRegButClick();
    });
    Trigger("View2");

    EXPECT_EQ(QDir::currentPath().toStdString(), Home.Path()) << "back in the data folder";
    EXPECT_EQ(Ini("sound", "file"), "/m/bell.wav");
    EXPECT_EQ(Ini("sound", "enabled"), "0") << "the check box is copied only on OK";
    EXPECT_EQ(Ini("visible", "moon"), "1");
    EXPECT_EQ(Ini("look", "forward"), "7");
    EXPECT_TRUE(Fake.Startup.Entries.contains(QStringLiteral("Tovan for Windows")));
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());
}

// The date dialog opened from inside the View dialog saves counter 2 and updates its line, even
// though the View dialog is cancelled and its unchecked box is dropped.
TEST_F(MainWindowViewSettingsTest, ACountdownChosenBeforeCancelIsShownAndSaved) {
    PrepareSecondStart(IniText(), TvdText(kAnnaToday));
    Start();
    Fake.Desktop.Modal = [this](QDialog& dialog) {
        if (auto* days = dynamic_cast<TDays*>(&dialog)) {
            In<QCheckBox>(*days, "CCounter2")->setChecked(false);
            days->SetCountBut2Click();
            return int(QDialog::Rejected);
        }
        dynamic_cast<TChooseDateForm&>(dialog).SetCounter(31, 12, 2026, "New year's eve", true);
        return int(QDialog::Accepted);
    };
    Trigger("View2");

    EXPECT_EQ(Fake.Desktop.Dialogs, (QStringList{"TDays", "TChooseDateForm"}));
    EXPECT_EQ(Ini("counter 2 settings", "dag"), "31");
    EXPECT_EQ(Ini("counter 2 settings", "title"), "New year's eve");
    EXPECT_EQ(Ini("visible", "counter2"), "1") << "the check box is copied only on OK";
    EXPECT_EQ(LineText("Aftellen2"), "19 days before New year's eve");
}

// The fields are taken in order: AheadEdit's 30 is stored before PastEdit's "1O" fails, and the
// moon box after it is never reached. The error stops the rebuild and the save, and a later Cancel
// still writes the 30.
TEST_F(MainWindowViewSettingsTest, ANonNumberStopsBeforeTheRebuildAndTheSave) {
    PrepareSecondStart(IniText(), TvdText(kAnnaToday));
    Start();
    const std::string ini = Home.Read("tovan.ini");
    const QStringList lines = LineNames();
    Answer(QDialog::Accepted, [](TDays& d) {
        In<QLineEdit>(d, "AheadEdit")->setText(QStringLiteral("30"));
        In<QCheckBox>(d, "CMoon")->click();
        In<QLineEdit>(d, "PastEdit")->setText(QStringLiteral("1O"));
    });
    Trigger("View2");

    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"'1O' is not a valid integer value"});
    EXPECT_EQ(Fake.Prompts.Asked.last().Icon, TPromptIcon::Error);
    EXPECT_EQ(Home.Read("tovan.ini"), ini);
    EXPECT_EQ(LineNames(), lines);
    EXPECT_EQ(Form->CurrentSettings().LookForward, 30) << "stored before the stop";
    EXPECT_TRUE(Form->CurrentSettings().ShowMoon) << "after the stop";

    // The next save writes what was stored.
    Answer(QDialog::Rejected);
    Trigger("View2");
    EXPECT_EQ(Ini("look", "forward"), "30");
}

// The stop count is 1 when the dialog opens, so the start sound was stopped before it; the second
// opening finds nothing playing, and the count stays 1.
TEST_F(MainWindowViewSettingsTest, AStartSoundStopsBeforeTheDialogOpens) {
    PrepareSecondStart(IniText("[sound]\r\nenabled=1\r\nfile=party.wav\r\n"), TvdText(kAnnaToday));
    Start();
    ASSERT_TRUE(Form->GetSoundPlaying());
    Answer(QDialog::Rejected);
    Trigger("View2");
    EXPECT_EQ(SoundStopsBeforeDialog, 1);
    EXPECT_FALSE(Form->GetSoundPlaying());

    // No sound, nothing to stop.
    Trigger("View2");
    EXPECT_EQ(SoundStopsBeforeDialog, 1);
}

// A 29 February birthday on 28 February of a common year: no line and no key in tovan.ini
// until the dialog chooses that day; then today's line, and the choice is saved.
TEST_F(MainWindowViewSettingsTest, LeapDayChoiceMakesTheBirthdayTodayAndIsSaved) {
    Fake.Clock.Time = QDateTime(QDate(2027, 2, 28), QTime(12, 0));
    PrepareSecondStart(IniText("[look]\r\nback=0\r\nforward=0\r\n"), TvdText("2;29;Leap;1990\r\n"));
    Start();
    EXPECT_EQ(LineText("TovanLijst1"), "<none>");
    Answer(QDialog::Rejected);
    Trigger("View2");
    EXPECT_EQ(Ini("look", "leap day"), "<missing>") << "the default writes no new key";
    EXPECT_EQ(Ini("general", "notifications"), "<missing>");

    Answer(QDialog::Accepted, [](TDays& d) { In<QComboBox>(d, "CLeapDay")->setCurrentIndex(1); });
    Trigger("View2");
    EXPECT_EQ(LineText("TovanLijst1"), "29 February Leap 37 years");
    EXPECT_TRUE(Form->GetBirthdayToday());
    EXPECT_EQ(Ini("look", "leap day"), "1");
}

// View2 and View1 each open one TDays, so both items lead to the same dialog.
TEST_F(MainWindowViewSettingsTest, BothMenuItemsOpenTheDialog) {
    PrepareSecondStart();
    Start();
    Answer(QDialog::Rejected);
    for (const char* item : {"View2", "View1"})
        Form->findChild<QAction*>(item)->trigger();
    EXPECT_EQ(Fake.Desktop.Dialogs, (QStringList{"TDays", "TDays"}));
}

} // namespace
