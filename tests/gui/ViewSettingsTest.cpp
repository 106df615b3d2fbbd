// SPDX-License-Identifier: GPL-3.0-or-later
// The View settings dialog over a settings object, a texts file and the platform doubles.
#include "dialogs/Cdays.h"

#include "ChooseDateHelpers.h"
#include "TempDir.h"
#include "config/SettingsUnit.h"
#include "dialogs/StartupRegistration.h"
#include "dialogs/choosedate.h"
#include "model/DatabaseClass.h"
#include "support/FakePlatform.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

// gtest prints a failed QString through this overload, so a mismatch shows the text in double
// quotes instead of the raw object.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// A list prints as its quoted items inside braces, e.g. {"a", "b"} prints as { "a" "b" }, so an
// empty list shows as { }.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}

namespace {

// Passed as today to every LoadSettings call here, so each run loads against the same date.
constexpr TDate kToday{2026, 12, 12};
// The key under which Fake.Startup.Entries holds the startup entry; the startup tests look it up
// by this name.
const QString kEntry = QString::fromLatin1(kStartupEntryName);
// Passed to the dialog as its own path; the add button stores exactly this value under kEntry.
const QString kExe = QStringLiteral("/opt/tovan/bin/tovan");

// What saving copies, in the order it copies it.
QStringList Saved(const TSettings& s) {
    // Booleans become "1" or "0", so the whole snapshot compares as a list of strings.
    const auto b = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The 22 entries have fixed positions that SaveStopTest counts on: forward is 0, back 1,
    // seconds 14, turn flag 15, days 16 and notifications 21.
    return {QStringLiteral("forward=%1").arg(s.LookForward),
            QStringLiteral("back=%1").arg(s.LookBack),
            QStringLiteral("style=%1").arg(s.WindowStyle),
            "date=" + b(s.ShowDate),
            "date short=" + b(s.DateShort),
            "counter1=" + b(s.ShowCounter[0]),
            "counter2=" + b(s.ShowCounter[1]),
            "counter3=" + b(s.ShowCounter[2]),
            "moon=" + b(s.ShowMoon),
            "moon short=" + b(s.MoonShort),
            "birthdays=" + b(s.ShowBirthdays),
            "age=" + b(s.ShowAge),
            "systemtray=" + b(s.SystemTray),
            "hide birthdays=" + b(s.HideBirthdays),
            QStringLiteral("seconds=%1").arg(s.TraySeconds),
            "turn flag on birthday=" + b(s.TurnFlagOnBirthday),
            QStringLiteral("days=%1").arg(s.FlagDays),
            "sound=" + b(s.SoundEnabled),
            "close if no birthdays=" + b(s.CloseIfNoBirthdays),
            "language=" + QString::fromStdString(s.Language),
            QStringLiteral("leap day=%1").arg(static_cast<int>(s.LeapDay)),
            "notifications=" + b(s.Notify)};
}

// Each test gets its own directory, a fresh Fake platform and settings loaded from that empty
// directory; the dialog is only built when a test calls Open.
class ViewSettingsTest : public ::testing::Test {
protected:
    TTempDir Home;
    // Initialized from Home.Path(), so it has to be declared after Home, because members are built
    // in declaration order.
    TChdir InHome{Home.Path()};
    TFakePlatform Fake;
    TSettings Settings;
    TTovanDatabase Database;
    // Kept as a pointer so a test can change Settings first and then build the dialog from them;
    // Open may be called again to rebuild it.
    std::unique_ptr<TDays> Dialog;

    void SetUp() override {
        // Settings start as LoadSettings gives them for kSettingsFileName in the new, empty
        // directory, with writeBack false.
        LoadSettings(Settings, kToday, kSettingsFileName, /*writeBack=*/false);
        // Two section headers give a language list of "english" and "Nederlands";
        // ChangeEveryControl picks the second.
        Texts("[english]\r\n[Nederlands]\r\n");
    }
    void TearDown() override { Dialog.reset(); }

    // Written into Home, which is also the working directory, so the dialog and std::remove find
    // it by its bare name.
    void Texts(const std::string& text) const { Home.Write("TovanTexts.tvt", text); }
    // The new dialog is built before the unique_ptr gives up the old one, so a second Open
    // replaces the earlier dialog.
    void Open() {
        Dialog = std::make_unique<TDays>(Fake.Platform(), kExe);
        // Copies Settings into the controls at this moment; later changes to Settings do not reach
        // these controls unless the dialog is built again.
        Dialog->LoadFromSettings(Settings);
        Dialog->SetDatabase(Database);
        Dialog->show();
    }

    // A missing child records a failure that names it, but the null pointer is still returned to
    // the caller.
    template <class T = QWidget> T* Find(const char* name) {
        T* child = Dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }
    QString Text(const char* name) { return Find<QLabel>(name)->text(); }
    QComboBox* Languages() { return Find<QComboBox>("CBLanguageSelect"); }
    // As a user clicks: the button toggles or presses and its handler runs.
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    // Clearing and then typing key by key applies the edit's own limits, as with a user: "123"
    // typed into AheadEdit shows as "12".
    void Type(const char* name, const QString& text) {
        Edit(name)->clear();
        QTest::keyClicks(Edit(name), text);
    }
    // Every control that saving copies, set away from the default settings.
    void ChangeEveryControl() {
        // setText skips the typing limits. Each value differs from the loaded one, so every number
        // entry in Saved changes.
        Edit("AheadEdit")->setText("3");
        Edit("PastEdit")->setText("4");
        // Index 0 holds style 1 (see the style cases below), so after saving the style entry reads
        // 1.
        Find<QComboBox>("CWindowSyle")->setCurrentIndex(0);
        // toggle flips each box from whatever it loaded, so every boolean entry changes whatever
        // its default was.
        for (const char* box : {"CDate", "CDateShort", "CCounter1", "CCounter2", "CCounter3",
                                "CMoon", "CMoonShort", "CBday", "CAge", "CInTraybar", "CHideBdays",
                                "CTurnFlagOnBirthday", "CPlaySound", "cbCloseOnNoBD"})
            Box(box)->toggle();
        Edit("SecondsEdit")->setText("5");
        Edit("DaysEdit")->setText("6");
        // Picks the second header of the default texts file, so the language entry changes.
        Languages()->setCurrentIndex(Languages()->findText("Nederlands"));
        // Index 2 holds TLeapDay::March1, as LeapDayChoiceRoundTrip shows.
        Find<QComboBox>("CLeapDay")->setCurrentIndex(2);
        Box("CNotify")->toggle();
    }
    // Returns the fault text; an empty string means every field converted.
    QString Save() { return Dialog->SaveToSettings(Settings); }
};

TEST_F(ViewSettingsTest, OpensOnTheShowPageWithTheStoredValues) {
    Settings.LookForward = 14;
    Settings.LookBack = 3;
    Settings.WindowStyle = 2;
    Settings.TraySeconds = 30;
    Settings.FlagDays = 2;
    Settings.ShowCounter = {true, false, true};
    Settings.SoundFile = "/home/u/sounds/bell.wav";
    Settings.Language = "english";
    Open();
    EXPECT_EQ(Dialog->windowTitle(), "View");
    // The dialog always opens on the ViewTab page of the tab widget, whichever page was shown
    // before.
    EXPECT_EQ(Find<QTabWidget>("Tabblaadjes")->currentWidget()->objectName(), "ViewTab");
    QStringList fields;
    for (const char* name : {"AheadEdit", "PastEdit", "SecondsEdit", "DaysEdit"})
        fields << Edit(name)->text();
    EXPECT_EQ(fields, (QStringList{"14", "3", "30", "2"}));
    // The window style items hold styles 1 to 3 at indexes 0 to 2, so stored style 2 shows the
    // item at index 1.
    EXPECT_EQ(Find<QComboBox>("CWindowSyle")->currentText(), "no menu");
    EXPECT_EQ(QList<bool>({Box("CCounter1")->isChecked(), Box("CCounter2")->isChecked(),
                           Box("CCounter3")->isChecked()}),
              QList<bool>({true, false, true}));
    // Only the file name is shown; the folder part of the stored path is dropped.
    EXPECT_EQ(Text("soundlabel"), "bell.wav");
    // Fake.Startup has no entry yet, so the status line says Tovan will not launch.
    EXPECT_EQ(Text("Label9"), "Tovan will not launch automatically");
    // Saving at once gives back what was loaded.
    const QStringList before = Saved(Settings);
    // With no control touched, saving must write back the same 22 values that were loaded.
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(Saved(Settings), before);
}

TEST_F(ViewSettingsTest, NoSoundFileShowsThePlaceholder) {
    Open();
    EXPECT_EQ(Text("soundlabel"), "<please select a file>");
}

// The stored window style, the combo index it selects, and the style that saving then stores.
struct TStyleCase {
    int Stored;
    int Index;
    int Saved;
};

TEST_F(ViewSettingsTest, WindowStyleOutsideTheListSelectsNothingAndSavesZero) {
    // Worked: 0 and 4 are outside 1..3, so they select index -1 and save 0, while 3 selects index
    // 2 and saves 3 again.
    for (const TStyleCase c :
         {TStyleCase{0, -1, 0}, TStyleCase{1, 0, 1}, TStyleCase{3, 2, 3}, TStyleCase{4, -1, 0}}) {
        Settings.WindowStyle = static_cast<std::uint8_t>(c.Stored);
        // Each pass builds a new dialog from the style set just above.
        Open();
        EXPECT_EQ(Find<QComboBox>("CWindowSyle")->currentIndex(), c.Index) << c.Stored;
        // Saving with index -1 still succeeds; the fault text is not checked.
        Save();
        EXPECT_EQ(Settings.WindowStyle, c.Saved) << c.Stored;
    }
}

TEST_F(ViewSettingsTest, ChangesReachTheSettingsOnlyThroughSave) {
    Open();
    const QStringList before = Saved(Settings);
    ChangeEveryControl();
    // Editing controls alone leaves Settings untouched.
    EXPECT_EQ(Saved(Settings), before);
    EXPECT_EQ(Save(), "");
    const QStringList after = Saved(Settings);
    // Every one of the 22 entries must differ, so a control that saving skips is named in the
    // failure.
    for (int i = 0; i < before.size(); ++i)
        EXPECT_NE(after[i], before[i]) << "not copied: " << before[i].toStdString();
}

struct TStopCase {
    const char* Field; // null: every field holds a number
    const char* Text;
    int StoredBefore; // how many entries of Saved() the save copies before it stops
    friend void PrintTo(const TStopCase& c, std::ostream* os) {
        *os << (c.Field != nullptr ? c.Field : "none") << " '" << c.Text << "'";
    }
};

// Runs each stop case in a fixture of its own.
class SaveStopTest : public ViewSettingsTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(SaveStopTest, ANonNumberStopsTheSaveAtItsField) {
    const TStopCase& c = GetParam();
    Open();
    ChangeEveryControl();
    const QStringList before = Saved(Settings);
    // A copy saved with every change and no bad text, so it shows what a full save stores.
    TSettings full = Settings;
    ASSERT_EQ(Dialog->SaveToSettings(full), "");
    // The bad text goes in only after the full save, so only the save into Settings meets it.
    if (c.Field != nullptr)
        Edit(c.Field)->setText(QString::fromUtf8(c.Text));

    // Settings still hold the loaded values here, because the save into full went to a copy.
    const QString fault = Save();

    // The fault quotes the text exactly as it was entered, trailing blank included.
    EXPECT_EQ(fault, c.Field == nullptr
                         ? QString()
                         : QStringLiteral("'%1' is not a valid integer value").arg(c.Text));
    // Worked: SecondsEdit stops at 14, so entries 0 to 13 come from full and entries 14 to 21 keep
    // their loaded values.
    const QStringList expected = Saved(full).mid(0, c.StoredBefore) + before.mid(c.StoredBefore);
    EXPECT_EQ(Saved(Settings), expected);
}

// The text "5 " fails because of its trailing blank, "" fails as empty, and 99999999999 is too
// large for an int; PastEdit fails after one entry has been copied.
INSTANTIATE_TEST_SUITE_P(ViewSettings, SaveStopTest,
                         ::testing::Values(TStopCase{"AheadEdit", "x", 0},
                                           TStopCase{"PastEdit", "", 1},
                                           TStopCase{"SecondsEdit", "5 ", 14},
                                           TStopCase{"DaysEdit", "99999999999", 16},
                                           TStopCase{nullptr, "", 22}));

// The field, the keys typed, the text the edit then shows, and the int that saving stores.
struct TTypedCase {
    const char* Field;
    const char* Typed;
    const char* Shown;
    int Stored;
    friend void PrintTo(const TTypedCase& c, std::ostream* os) {
        *os << c.Field << " '" << c.Typed << "'";
    }
};

class TypedNumberTest : public ViewSettingsTest,
                        public ::testing::WithParamInterface<TTypedCase> {};

TEST_P(TypedNumberTest, TypedTextIsStoredAsItConvertsWhateverTheSpinnersRange) {
    const TTypedCase& c = GetParam();
    Settings.HideBirthdays = true; // the seconds field takes typing
    Open();
    // Typing goes through the edit's limits, so Shown can differ from Typed.
    Type(c.Field, QString::fromLatin1(c.Typed));
    EXPECT_EQ(Edit(c.Field)->text(), c.Shown);
    ASSERT_EQ(Save(), "");
    // Picks the setting that belongs to the field; any name not tested before falls through to
    // FlagDays.
    const int stored = std::string(c.Field) == "AheadEdit"     ? Settings.LookForward
                       : std::string(c.Field) == "PastEdit"    ? Settings.LookBack
                       : std::string(c.Field) == "SecondsEdit" ? Settings.TraySeconds
                                                               : Settings.FlagDays;
    EXPECT_EQ(stored, c.Stored);
}

// Worked: "$F" stores 15 and "0x1F" stores 31, so both hex forms convert; "  +7" converts despite
// leading blanks; -1, -20 and 150 are stored although the spinners keep to 0..99 or 0..100.
INSTANTIATE_TEST_SUITE_P(ViewSettings, TypedNumberTest,
                         ::testing::Values(TTypedCase{"SecondsEdit", "150", "150", 150},
                                           TTypedCase{"AheadEdit", "-1", "-1", -1},
                                           TTypedCase{"AheadEdit", "123", "12", 12},
                                           TTypedCase{"PastEdit", "$F", "$F", 15},
                                           TTypedCase{"DaysEdit", "0x1F", "0x1F", 31},
                                           TTypedCase{"DaysEdit", "  +7", "  +7", 7},
                                           TTypedCase{"SecondsEdit", "-20", "-20", -20}));

// Values that could not be typed into the two-character field are still shown in full when loaded,
// and saved unchanged.
TEST_F(ViewSettingsTest, AStoredValueBeyondTheFieldsLengthIsShownAndKept) {
    Settings.LookForward = 150;
    Settings.LookBack = -12;
    Open();
    EXPECT_EQ(Edit("AheadEdit")->text(), "150");
    EXPECT_EQ(Edit("PastEdit")->text(), "-12");
    ASSERT_EQ(Save(), "");
    EXPECT_EQ(Settings.LookForward, 150);
    EXPECT_EQ(Settings.LookBack, -12);
}

// The field, the text typed into it first, the arrow key pressed and the text shown afterwards.
struct TStepCase {
    const char* Field;
    const char* Start;
    Qt::Key Key;
    const char* After;
    friend void PrintTo(const TStepCase& c, std::ostream* os) {
        *os << c.Field << " '" << c.Start << "' " << (c.Key == Qt::Key_Up ? "Up" : "Down");
    }
};

class SpinnerStepTest : public ViewSettingsTest, public ::testing::WithParamInterface<TStepCase> {};

// The arrow key goes to the edit, and the spinner paired with it steps the number.
TEST_P(SpinnerStepTest, ArrowKeysStepTheFieldWithinTheSpinnersRange) {
    const TStepCase& c = GetParam();
    Settings.HideBirthdays = true;
    Open();
    Type(c.Field, QString::fromLatin1(c.Start));
    QTest::keyClick(Edit(c.Field), c.Key);
    EXPECT_EQ(Edit(c.Field)->text(), c.After);
}

// Worked: 99 Up stays 99 at AheadEdit's maximum; SecondsEdit 150 is held to its maximum 100, so
// Down gives 99; "7x" is read as 7 and Up gives 8.
INSTANTIATE_TEST_SUITE_P(ViewSettings, SpinnerStepTest,
                         ::testing::Values(TStepCase{"AheadEdit", "5", Qt::Key_Up, "6"},
                                           TStepCase{"AheadEdit", "99", Qt::Key_Up, "99"},
                                           TStepCase{"PastEdit", "0", Qt::Key_Down, "0"},
                                           TStepCase{"PastEdit", "12", Qt::Key_Down, "11"},
                                           TStepCase{"SecondsEdit", "99", Qt::Key_Up, "100"},
                                           TStepCase{"SecondsEdit", "150", Qt::Key_Down, "99"},
                                           TStepCase{"DaysEdit", "100", Qt::Key_Up, "100"},
                                           TStepCase{"DaysEdit", "7x", Qt::Key_Up, "8"}));

// HideBirthdays is on, so SecondsEdit takes typing while the spinner is checked.
TEST_F(ViewSettingsTest, TheSpinnerStepsFromTheTypedNumber) {
    Settings.HideBirthdays = true;
    Open();
    auto* spinner = Find<QSpinBox>("SecondsUpdown");
    EXPECT_EQ(spinner->minimum(), 0);
    EXPECT_EQ(spinner->maximum(), 100);
    EXPECT_EQ(Find<QSpinBox>("AheadUpDown")->maximum(), 99);
    Type("SecondsEdit", "42");
    // The spinner starts its step from the typed 42, not from the loaded value, so the result is
    // 43.
    spinner->stepUp();
    EXPECT_EQ(Edit("SecondsEdit")->text(), "43");
}

struct TCutCase {
    const char* Title;
    const char* Line;
};

TEST_F(ViewSettingsTest, CountdownLinesCutTitlesOf26CharactersOrMore) {
    // Worked: a 25-letter title is shown whole, while 26 letters keep the first 23 and add " ...";
    // day and month have no leading zero.
    const TCutCase cases[] = {
        {"Christmas", "25-12-2026: Christmas"},
        {"abcdefghijklmnopqrstuvwxy", "25-12-2026: abcdefghijklmnopqrstuvwxy"},
        {"abcdefghijklmnopqrstuvwxyz", "25-12-2026: abcdefghijklmnopqrstuvw ..."},
        // Characters, not bytes: 26 two-byte letters are cut as well, 25 are not.
        {"ééééééééééééééééééééééééé", "25-12-2026: ééééééééééééééééééééééééé"},
        {"éééééééééééééééééééééééééé", "25-12-2026: ééééééééééééééééééééééé ..."},
        {"", "25-12-2026: "},
    };
    for (const TCutCase& c : cases) {
        // The initializer order is day, month, year, then the turn flag and the title, as the
        // expected "25-12-2026" line shows.
        TCounterSettings counter{25, 12, 2026, true, c.Title};
        EXPECT_EQ(TDays::CountdownText(counter), QString::fromUtf8(c.Line)) << c.Title;
    }
    // Counter 2 keeps what LoadSettings gave, which shows as the Christmas line on the second
    // label.
    Settings.Counters[0] = {1, 1, 2027, true, "the year 2027"};
    Settings.Counters[2] = {7, 3, 2030, false, "abcdefghijklmnopqrstuvwxyz0123"};
    Open();
    EXPECT_EQ(Text("CountDownDateLabel1"), "1-1-2027: the year 2027");
    EXPECT_EQ(Text("CountDownDateLabel2"), "25-12-2026: Christmas");
    // The labels cut long titles the same way CountdownText does; the 30-character title keeps 23.
    EXPECT_EQ(Text("CountDownDateLabel3"), "7-3-2030: abcdefghijklmnopqrstuvw ...");
}

struct TCountdownCase {
    int Counter;
    QDialog::DialogCode Result;
    friend void PrintTo(const TCountdownCase& c, std::ostream* os) {
        *os << "countdown " << c.Counter << (c.Result == QDialog::Accepted ? " OK" : " Cancel");
    }
};

class CountdownButtonTest : public ViewSettingsTest,
                            public ::testing::WithParamInterface<TCountdownCase> {};

TEST_P(CountdownButtonTest, AChosenDateIsStoredAtOnceAndChecksItsCountdown) {
    const TCountdownCase& c = GetParam();
    const std::string button = "SetCountBut" + std::to_string(c.Counter);
    const std::string box = "CCounter" + std::to_string(c.Counter);
    const std::string line = "CountDownDateLabel" + std::to_string(c.Counter);
    // All boxes start unchecked, so a box that turns checked can only come from the chooser.
    Settings.ShowCounter = {false, false, false};
    // Known values for the chosen counter, to check what the chooser opens with.
    Settings.Counters[c.Counter - 1] = {3, 4, 2027, false, "dentist"};
    Open();
    QString openedWith;
    // Fake.Desktop.Modal runs in place of the modal loop: it records the form's values, fills in
    // new ones and returns the case's result.
    Fake.Desktop.Modal = [&](QDialog& dialog) {
        auto& form = dynamic_cast<TChooseDateForm&>(dialog);
        openedWith = CounterText(form);
        form.SetCounter(24, 12, 2027, "Christmas eve", true);
        return int(c.Result);
    };
    Click(button.c_str());

    // The chooser opens with the stored date, title and turn flag of the counter that was clicked.
    EXPECT_EQ(openedWith, "3-4-2027 dentist 0");
    const TCounterSettings& counter = Settings.Counters[c.Counter - 1];
    const bool ok = c.Result == QDialog::Accepted;
    // OK stores the chooser's values in Settings at once, without Save; Cancel leaves the counter
    // as it was.
    EXPECT_EQ(TDays::CountdownText(counter), ok ? QStringLiteral("24-12-2027: Christmas eve")
                                                : QStringLiteral("3-4-2027: dentist"));
    EXPECT_EQ(counter.Turn, ok);
    // The counter's box follows the result: checked after OK, still unchecked after Cancel.
    EXPECT_EQ(Box(box.c_str())->isChecked(), ok);
    EXPECT_EQ(Text(line.c_str()), TDays::CountdownText(counter));
    // The other countdowns stay as they were.
    for (int other = 1; other <= 3; ++other) {
        if (other != c.Counter) {
            EXPECT_EQ(Settings.Counters[other - 1].Title,
                      other == 2 ? "Christmas" : "the year 2027");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ViewSettings, CountdownButtonTest,
                         ::testing::Values(TCountdownCase{1, QDialog::Accepted},
                                           TCountdownCase{2, QDialog::Accepted},
                                           TCountdownCase{3, QDialog::Accepted},
                                           TCountdownCase{2, QDialog::Rejected}));

TEST_F(ViewSettingsTest, TheLineShowsTheSettingsAgainAfterTheChooser) {
    Open();
    // Changed after Open, so only a new read of Settings can put this title on the label.
    Settings.Counters[0].Title = "changed behind the dialog";
    Fake.Desktop.Modal = [](QDialog&) { return int(QDialog::Rejected); };
    Click("SetCountBut1");
    // Even after Cancel the line is read again from Settings, so it shows the change made behind
    // the dialog.
    EXPECT_EQ(Text("CountDownDateLabel1"), "1-1-2027: changed behind the dialog");
}

TEST_F(ViewSettingsTest, DependentControlsFollowTheirCheckBoxes) {
    Settings.ShowMoon = false;
    Settings.ShowDate = false;
    Settings.SystemTray = false;
    Settings.HideBirthdays = false;
    Settings.SoundEnabled = false;
    Settings.Notify = false;
    Open();
    // Collects isEnabled for each name in the order given, so lists compare position by position.
    const auto enabled = [this](std::initializer_list<const char*> names) {
        QList<bool> states;
        for (const char* name : names)
            states << Find(name)->isEnabled();
        return states;
    };
    const auto dependents = {"CMoonShort",          "CDateShort", "CHideBdays", "SecondsEdit",
                             "CTurnFlagOnBirthday", "DaysEdit",   "soundlabel", "testbut"};
    // With all six boxes off, all eight dependents are disabled.
    EXPECT_EQ(enabled(dependents), QList<bool>(8, false));
    // The spinners stay enabled while the edits they step are disabled.
    EXPECT_EQ(enabled({"SecondsUpdown", "DaysUpDown"}), QList<bool>({true, true}));

    Click("CMoon");
    Click("CDate");
    Click("CInTraybar");
    Click("CPlaySound");
    // SecondsEdit, the fourth entry, stays disabled because HideBirthdays is still off.
    EXPECT_EQ(enabled(dependents), QList<bool>({true, true, true, false, true, true, true, true}));
    Click("CHideBdays");
    EXPECT_TRUE(Edit("SecondsEdit")->isEnabled());
    // Turning the tray off disables the four tray controls even though HideBirthdays is on.
    Click("CInTraybar");
    EXPECT_EQ(enabled({"CHideBdays", "SecondsEdit", "CTurnFlagOnBirthday", "DaysEdit"}),
              QList<bool>(4, false));
    Click("CMoon");
    Click("CDate");
    Click("CPlaySound");
    EXPECT_EQ(enabled(dependents), QList<bool>(8, false));

    // The days in advance count for the notifications too, without the tray.
    Click("CNotify");
    // With notifications on and no tray, only DaysEdit is enabled, not the flag box.
    EXPECT_EQ(enabled({"CTurnFlagOnBirthday", "DaysEdit"}), QList<bool>({false, true}));
    Click("CInTraybar");
    Click("CNotify");
    // With the tray on, DaysEdit stays enabled after notifications are turned off.
    EXPECT_TRUE(Edit("DaysEdit")->isEnabled());
    Click("CInTraybar");
    EXPECT_FALSE(Edit("DaysEdit")->isEnabled());
}

// The rules follow the state of the box, whatever changed it: a screen reader's toggle
// through the accessibility interface, or the program.
TEST_F(ViewSettingsTest, DependentControlsFollowTheStateNotTheClick) {
    // Two ways of changing a box without a mouse click; each rule is checked with both.
    const std::pair<const char*, std::function<void(QCheckBox*)>> ways[] = {
        {"accessibility toggle",
         [](QCheckBox* box) {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
             // An ASSERT here leaves only this lambda, so the loop goes on to the next rule.
             ASSERT_NE(accessible, nullptr);
             ASSERT_NE(accessible->actionInterface(), nullptr);
             accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"set by the program", [](QCheckBox* box) { box->setChecked(!box->isChecked()); }},
    };
    // Each box with one control that depends on it; Tray sets SystemTray before Open, because
    // SecondsEdit also needs the tray on.
    const struct {
        const char* Box;
        const char* Dependent;
        bool Tray; // "View icon in traybar", which also rules the seconds and the days
    } rules[] = {
        {"CMoon", "CMoonShort", false},      {"CDate", "CDateShort", false},
        {"CInTraybar", "CHideBdays", false}, {"CHideBdays", "SecondsEdit", true},
        {"CPlaySound", "testbut", false},    {"CNotify", "DaysEdit", false},
    };
    for (const auto& [label, toggle] : ways) {
        for (const auto& rule : rules) {
            SCOPED_TRACE(std::string(label) + ": " + rule.Box);
            Settings.SystemTray = rule.Tray;
            Open();
            QCheckBox* box = Box(rule.Box);
            // Two turns move the box one way and back, and the dependent has to follow both times.
            for (int turn = 0; turn < 2; ++turn) {
                toggle(box);
                EXPECT_EQ(box->isChecked(), Find(rule.Dependent)->isEnabled());
            }
        }
    }
}

TEST_F(ViewSettingsTest, NotificationsCheckBoxRoundTrip) {
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        Settings.Notify = stored;
        Open();
        EXPECT_EQ(Box("CNotify")->text(),
                  "Desktop notification on birthdays and the days in advance");
        EXPECT_EQ(Box("CNotify")->isChecked(), stored);
        ASSERT_EQ(Save(), "");
        EXPECT_EQ(Settings.Notify, stored);
        // Clicking changes only the box; Settings.Notify waits for the next save.
        Click("CNotify");
        EXPECT_EQ(Settings.Notify, stored) << "only saving stores it";
        ASSERT_EQ(Save(), "");
        EXPECT_EQ(Settings.Notify, !stored);
    }
}

// Each choice for 29 February birthdays shows as its item and comes back unchanged; another
// item picked is stored.
TEST_F(ViewSettingsTest, LeapDayChoiceRoundTrip) {
    // Index 0 stores Keep, 1 stores February28 and 2 stores March1; each case picks an item other
    // than the stored one.
    struct TCase {
        TLeapDay Stored;
        const char* Shown;
        int Picked;
        TLeapDay Saved;
    } const cases[] = {
        {TLeapDay::Keep, "never today", 1, TLeapDay::February28},
        {TLeapDay::February28, "on 28 February", 2, TLeapDay::March1},
        {TLeapDay::March1, "on 1 March", 0, TLeapDay::Keep},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        Settings.LeapDay = c.Stored;
        Open();
        auto* choice = Find<QComboBox>("CLeapDay");
        EXPECT_EQ(Find<QLabel>("LeapDayLabel")->text(), "29 February birthdays in other years:");
        EXPECT_EQ(choice->currentText(), c.Shown);
        ASSERT_EQ(Save(), "");
        EXPECT_EQ(Settings.LeapDay, c.Stored);
        // Choosing the item directly changes the combo only.
        choice->setCurrentIndex(c.Picked);
        EXPECT_EQ(Settings.LeapDay, c.Stored) << "only saving stores it";
        ASSERT_EQ(Save(), "");
        EXPECT_EQ(Settings.LeapDay, c.Saved);
    }
}

TEST_F(ViewSettingsTest, DisabledControlsAreSavedLikeEnabledOnes) {
    Settings.SystemTray = false;
    Settings.HideBirthdays = true;
    Settings.TraySeconds = 0;
    Open();
    // Without the tray, SecondsEdit is disabled even though HideBirthdays is on.
    ASSERT_FALSE(Edit("SecondsEdit")->isEnabled());
    Edit("SecondsEdit")->setText("8");
    Save();
    // Saving reads the disabled edit like any other, so 8 is stored.
    EXPECT_EQ(Settings.TraySeconds, 8);
    EXPECT_TRUE(Settings.HideBirthdays);
}

struct TSoundCase {
    const char* Label;
    QStringList Answers; // the chooser's answers, one per press of "select"; "" cancels
    std::string Stored;  // "sound"/"file" before
    std::string File;    // and after
    QString Shown;
    // How many refusal prompts the presses of "select" produce.
    int Refusals;
    friend void PrintTo(const TSoundCase& c, std::ostream* os) { *os << c.Label; }
};

// The folder "/m/", then emoji (two UTF-16 units and four bytes each) up to `chars` characters
// with ".wav".
QString EmojiSoundFile(int chars) {
    // Worked: "/m/" and ".wav" make 7 characters, so chars - 7 emoji give chars characters in all;
    // 2047 gives 2040 emoji.
    return QStringLiteral("/m/") + QString::fromUtf8("\xF0\x9F\x94\x94").repeated(chars - 7) +
           QStringLiteral(".wav");
}

class SoundFileTest : public ViewSettingsTest, public ::testing::WithParamInterface<TSoundCase> {};

TEST_P(SoundFileTest, SelectTakesOnlyNamesEndingInWavOrMid) {
    const TSoundCase& c = GetParam();
    Settings.SoundFile = c.Stored;
    Settings.SoundEnabled = false;
    Open();
    // Each answer is queued before its press, so the chooser returns it for that press.
    for (const QString& answer : c.Answers) {
        Fake.Files.Answers << answer;
        Click("selectbut");
    }
    EXPECT_EQ(Settings.SoundFile, c.File);
    EXPECT_EQ(Text("soundlabel"), c.Shown);
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList(c.Refusals, "Can`t play this file. Please choose a soundfile"));
    // A new name being stored also checks "play sound" and enables the test button, which start
    // off here.
    const bool taken = c.File != c.Stored;
    EXPECT_EQ(Box("CPlaySound")->isChecked(), taken);
    EXPECT_EQ(Find("testbut")->isEnabled(), taken);
    // The first request is an open chooser with the sound filter.
    ASSERT_FALSE(Fake.Files.Asked.isEmpty());
    EXPECT_EQ(Fake.Files.Asked[0].Kind, "open");
    EXPECT_EQ(Fake.Files.Asked[0].Filter, "sounds (*.wav; *.mid) (*.wav *.mid);;All Files (*)");
}

// Worked: "songxwav" is taken, so only the last three characters are checked, without the dot;
// "SONG.WAV" is refused, so case counts; 2048 characters is refused, 2047 taken.
INSTANTIATE_TEST_SUITE_P(
    ViewSettings, SoundFileTest,
    ::testing::Values(
        TSoundCase{"Wav", {"/m/song.wav"}, "", "/m/song.wav", "song.wav", 0},
        TSoundCase{"Mid", {"/m/song.mid"}, "/m/old.wav", "/m/song.mid", "song.mid", 0},
        TSoundCase{"NoDotNeeded", {"/m/songxwav"}, "", "/m/songxwav", "songxwav", 0},
        TSoundCase{"UpperCase", {"/m/SONG.WAV"}, "/m/old.wav", "/m/old.wav", "old.wav", 1},
        TSoundCase{"Mp3", {"/m/song.mp3"}, "", "", "", 1},
        TSoundCase{"LineBreak", {"/m/a\nb.wav"}, "", "", "", 1},
        TSoundCase{"FirstCancelNoFile", {""}, "", "", "", 1},
        TSoundCase{"FirstCancelKeepsFile", {""}, "/m/old.wav", "/m/old.wav", "old.wav", 1},
        // The chooser keeps its last choice: a cancel after a refused name refuses it again.
        TSoundCase{"CancelAfterRefusal", {"/m/x.ogg", ""}, "", "", "", 2},
        TSoundCase{"CancelAfterChoice", {"/m/a.wav", ""}, "", "/m/a.wav", "a.wav", 0},
        // The settings file keeps 2047 characters of a value, however many bytes they take.
        TSoundCase{"LongestInCharacters",
                   {EmojiSoundFile(2047)},
                   "",
                   EmojiSoundFile(2047).toStdString(),
                   EmojiSoundFile(2047).mid(3),
                   0},
        TSoundCase{"OneCharacterTooMany", {EmojiSoundFile(2048)}, "", "", "", 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

// A full round through SaveSettings and LoadSettings in the test's directory keeps all 2047
// characters.
TEST_F(ViewSettingsTest, TheLongestSoundFileComesBackFromTheSettingsFileWhole) {
    Open();
    Fake.Files.Answers << EmojiSoundFile(2047);
    Click("selectbut");
    ASSERT_EQ(Settings.SoundFile, EmojiSoundFile(2047).toStdString());
    SaveSettings(Settings);
    TSettings loaded;
    LoadSettings(loaded, kToday, kSettingsFileName, /*writeBack=*/false);
    EXPECT_EQ(loaded.SoundFile, Settings.SoundFile);
}

TEST_F(ViewSettingsTest, TestPlaysTheStoredFileAndShowsThePlayersError) {
    // Sound enabled, so the test button is enabled before any file is chosen.
    Settings.SoundEnabled = true;
    Open();
    Find<QPushButton>("testbut")->click();
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"No file selected. Please select a file first"});
    EXPECT_TRUE(Fake.Sound.Played.isEmpty());

    // The window's own sound failing is not the dialog's business.
    Q_EMIT Fake.Sound.Failed("start sound failed");
    EXPECT_EQ(Fake.Prompts.Asked.size(), 1);

    // Changed after Open; the next click plays this path, so the test button reads Settings when
    // it is clicked.
    Settings.SoundFile = "/m/bell.wav";
    Find<QPushButton>("testbut")->click();
    EXPECT_EQ(Fake.Sound.Played, QStringList{"/m/bell.wav"});
    // A failure after a test play is shown as an error with the player's own text, and the dialog
    // stays open.
    Q_EMIT Fake.Sound.Failed("cannot open /m/bell.wav");
    ASSERT_EQ(Fake.Prompts.Asked.size(), 2);
    EXPECT_EQ(Fake.Prompts.Asked[1].Icon, TPromptIcon::Error);
    EXPECT_EQ(Fake.Prompts.Asked[1].Text, "cannot open /m/bell.wav");
    EXPECT_TRUE(Dialog->isVisible());

    // Destroying the dialog stops the player once, but only after a test play.
    EXPECT_EQ(Fake.Sound.Stops, 0);
    Dialog.reset();
    EXPECT_EQ(Fake.Sound.Stops, 1) << "the test sound ends with the dialog";
}

TEST_F(ViewSettingsTest, NoTestNoStopWhenClosing) {
    Open();
    Dialog.reset();
    EXPECT_EQ(Fake.Sound.Stops, 0);
}

struct TLanguageCase {
    const char* Label;
    std::string File; // the texts file; empty: none
    std::string Stored;
    QStringList Items;
    QString Selected;
    friend void PrintTo(const TLanguageCase& c, std::ostream* os) { *os << c.Label; }
};

class LanguageTest : public ViewSettingsTest,
                     public ::testing::WithParamInterface<TLanguageCase> {};

TEST_P(LanguageTest, TheStoredLanguageIsSelectedIgnoringCase) {
    const TLanguageCase& c = GetParam();
    // The bare name works because the working directory is Home.
    if (c.File.empty())
        std::remove("TovanTexts.tvt");
    else
        Texts(c.File);
    Settings.Language = c.Stored;
    Open();
    QStringList items;
    for (int i = 0; i < Languages()->count(); ++i)
        items << Languages()->itemText(i);
    EXPECT_EQ(items, c.Items);
    EXPECT_EQ(Languages()->currentText(), c.Selected);
    Save();
    EXPECT_EQ(Settings.Language, c.Selected.toStdString());
}

// Worked: items are sorted ignoring case; stored "NEDERLANDS" selects "nederlands"; an unknown
// name falls back to English, or to the first item without English; " [frysk]" with a leading
// blank is no header; no items save an empty language.
INSTANTIATE_TEST_SUITE_P(
    ViewSettings, LanguageTest,
    ::testing::Values(TLanguageCase{"Stored",
                                    "[nederlands]\r\n[English]\r\n[deutsch]\r\n",
                                    "NEDERLANDS",
                                    {"deutsch", "English", "nederlands"},
                                    "nederlands"},
                      TLanguageCase{"EnglishWhenMissing",
                                    "[nederlands]\r\n[English]\r\n[deutsch]\r\n",
                                    "klingon",
                                    {"deutsch", "English", "nederlands"},
                                    "English"},
                      TLanguageCase{"FirstWithoutEnglish",
                                    "[nederlands]\r\n[Deutsch]\r\n",
                                    "English",
                                    {"Deutsch", "nederlands"},
                                    "Deutsch"},
                      TLanguageCase{"NotAHeaderWithBlanks",
                                    "[nederlands]\r\n [frysk]\r\n",
                                    "frysk",
                                    {"nederlands"},
                                    "nederlands"},
                      TLanguageCase{"EmptyFile", "\r\n", "English", {}, ""},
                      TLanguageCase{"NoFile", "", "English", {}, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.Label); });

TEST_F(ViewSettingsTest, UpdateRereadsTheFileAndSelectsTheStoredLanguageAgain) {
    Settings.Language = "nederlands";
    Open();
    // An unsaved pick, which the update must not keep.
    Languages()->setCurrentIndex(Languages()->findText("english"));
    Texts("[english]\r\n[Nederlands]\r\n[Frysk]\r\n");
    // The list is read again from the file, and the selection goes back to the stored language,
    // not to the pick.
    Click("updateLanguagelist");
    EXPECT_EQ(Languages()->count(), 3);
    EXPECT_EQ(Languages()->itemText(0), "english");
    EXPECT_EQ(Languages()->itemText(1), "Frysk");
    EXPECT_EQ(Languages()->currentText(), "Nederlands");
}

TEST_F(ViewSettingsTest, EditTextsOpensTheTextsFileOrWarns) {
    Open();
    auto* link = Find<QLabel>("Label14");
    // Emitted directly, as a click on the link would do.
    Q_EMIT link->linkActivated(QStringLiteral("TovanTexts.tvt"));
    ASSERT_EQ(Fake.Launcher.Opened.size(), 1);
    EXPECT_EQ(Fake.Launcher.Opened[0],
              QUrl::fromLocalFile(QString::fromStdString(Home.File("TovanTexts.tvt"))));
    // Finish delivers the opener's result; success gives no prompt.
    Fake.Launcher.Finish();
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());

    Fake.Launcher.Succeeds = false;
    Q_EMIT link->linkActivated(QStringLiteral("TovanTexts.tvt"));
    // The warning only comes once Finish reports the failure.
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty()) << "the result of the opener arrives later";
    Fake.Launcher.Finish();
    ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Warning);
    EXPECT_EQ(Fake.Prompts.Asked[0].Text,
              "Unable to start your file. Please check that it is installed correctly.");
    EXPECT_TRUE(Fake.Launcher.Started.isEmpty()) << "no command line, no shell";
}

TEST_F(ViewSettingsTest, StartupStatusFromTheStore) {
    // An entry with the program's path makes the status line say it will launch.
    Fake.Startup.Entries[kEntry] = kExe;
    Open();
    EXPECT_EQ(Text("Label9"), "Tovan will launch automatically at startup");
    Dialog.reset();
    // With the store unopenable, the status says not launching, even though the entry is still
    // there.
    Fake.Startup.CanOpen = false;
    Open();
    EXPECT_EQ(Text("Label9"), "Tovan will not launch automatically");
}

TEST_F(ViewSettingsTest, AddAndRemoveTakeEffectAtOnce) {
    Open();
    // The change is made at once, without Save, and the status line follows it.
    Click("AddToRegBut");
    EXPECT_EQ(Fake.Startup.Entries.value(kEntry), kExe);
    EXPECT_EQ(Text("Label9"), "Tovan will launch automatically at startup");
    Click("RemoveFromRegBut");
    EXPECT_FALSE(Fake.Startup.Entries.contains(kEntry));
    EXPECT_EQ(Text("Label9"), "Tovan will not launch automatically");
    EXPECT_TRUE(Fake.Prompts.Asked.isEmpty());

    // Removing what is not there is reported.
    Click("RemoveFromRegBut");
    EXPECT_EQ(Fake.Prompts.Texts(), QStringList{"Er gaat iets fout bij het verwijderen!"});
    EXPECT_EQ(Text("Label9"), "Tovan will not launch automatically");
}

TEST_F(ViewSettingsTest, AStoreThatCannotBeOpenedIsReportedAndStillTried) {
    Fake.Startup.CanOpen = false;
    Open();
    // The failure to open is reported, yet the entry is still written and the status changes.
    Click("AddToRegBut");
    EXPECT_EQ(Fake.Prompts.Texts(),
              QStringList{"Er gaat iets fout bij het openen van de startup key"});
    EXPECT_TRUE(Fake.Startup.Entries.contains(kEntry));
    EXPECT_EQ(Text("Label9"), "Tovan will launch automatically at startup");
}

TEST_F(ViewSettingsTest, AFailedWriteOrDeleteLeavesTheStatusTrue) {
    Open();
    Fake.Startup.CanChange = false;
    // A refused write gives an error prompt, and the status stays "not".
    Click("AddToRegBut");
    ASSERT_EQ(Fake.Prompts.Asked.size(), 1);
    EXPECT_EQ(Fake.Prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_EQ(Fake.Prompts.Asked[0].Text, "Unable to write Tovan for Windows: Permission denied");
    EXPECT_EQ(Text("Label9"), "Tovan will not launch automatically");

    // Put in place directly, so the removal meets an existing entry that cannot be changed.
    Fake.Startup.Entries[kEntry] = kExe;
    Click("RemoveFromRegBut");
    EXPECT_EQ(Fake.Prompts.Asked.size(), 2);
    EXPECT_EQ(Fake.Prompts.Asked[1].Text, "Er gaat iets fout bij het verwijderen!");
    EXPECT_EQ(Text("Label9"), "Tovan will launch automatically at startup");
}

} // namespace
