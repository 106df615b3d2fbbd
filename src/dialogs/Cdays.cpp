// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Cdays.h"

#include "base/NumberRule.h"
#include "base/TextFile.h"
#include "config/SettingsUnit.h"
#include "config/TaalUnit.h"
#include "dialogs/StartupRegistration.h"
#include "dialogs/UpDown.h"
#include "dialogs/choosedate.h"
#include "platform/Desktop.h"
#include "platform/FileChooser.h"
#include "platform/Launcher.h"
#include "platform/Prompts.h"
#include "platform/SoundPlayer.h"
#include "platform/StartupEntries.h"
#include "ui_Cdays.h"

#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QValidator>
#include <algorithm>
#include <array>

namespace {

constexpr int kTitleShownWhole = 25;
constexpr int kTitleKeptWhenCut = 23;
// The settings file reads at most this many characters of a value.
constexpr int kLongestSoundFile = 2047;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Titles are measured in characters (code points), not UTF-16 units.
QString CutTitle(const QString& title) {
    const QList<uint> chars = title.toUcs4();
    if (chars.size() <= kTitleShownWhole)
        return title;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()),
                             kTitleKeptWhenCut) +
           QStringLiteral(" ...");
}

bool HasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The sound file test of "select": the name's last three characters are exactly "wav" or
// "mid" (the dot is not looked at). A name that the settings file could not hold as it
// stands (a line break, more than it reads back) is no sound file either.
bool IsSoundFileName(const QString& name) {
    const QString tail = name.right(3);
    return (tail == QLatin1String("wav") || tail == QLatin1String("mid")) &&
           !HasControlCharacter(name) && name.toUcs4().size() <= kLongestSoundFile;
}

// Lets the user type a few characters only, but never cuts a text the program puts in, so a
// stored number longer than that is shown whole.
class TTypingLimit final : public QValidator {
public:
    TTypingLimit(int chars, QObject* parent) : QValidator(parent), FChars(chars) {}
    State validate(QString& input, int&) const override {
        return input.size() <= FChars ? Acceptable : Invalid;
    }

private:
    int FChars;
};

// The spinner's position and then the field's text, which shows the value also outside the
// spinner's range.
void ShowNumber(TUpDown* spinner, int value) {
    spinner->SetPosition(value);
    spinner->Associate()->setText(QString::number(value));
}

QString RegisteredText(bool registered) {
    return registered ? QStringLiteral("Tovan will launch automatically at startup")
                      : QStringLiteral("Tovan will not launch automatically");
}

} // namespace

QString TDays::CountdownText(const TCounterSettings& counter) {
    return QStringLiteral("%1-%2-%3: %4")
        .arg(counter.Day)
        .arg(counter.Month)
        .arg(counter.Year)
        .arg(CutTitle(Q(counter.Title)));
}

QString TDays::FileNameOnly(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TDays::SoundFilter() {
    // Qt reads the patterns from the last brackets; the first ones belong to the name.
    return QStringLiteral("sounds (*.wav; *.mid) (*.wav *.mid);;All Files (*)");
}

TDays::TDays(const TPlatform& platform, QString exeName, QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::Days>()), FPlatform(platform),
      FExeName(std::move(exeName)) {
    FUi->setupUi(this);
    for (QLabel* image : {FUi->Image1, FUi->Image2, FUi->Image3, FUi->Image4})
        image->setPixmap(QPixmap(QStringLiteral(":/icons/MAINICON.png")));
    FUi->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    FUi->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QLineEdit* twoDigits : {FUi->AheadEdit, FUi->PastEdit})
        twoDigits->setValidator(new TTypingLimit(2, twoDigits));
    FUi->AheadUpDown->SetAssociate(FUi->AheadEdit);
    FUi->PastUpDown->SetAssociate(FUi->PastEdit);
    FUi->SecondsUpdown->SetAssociate(FUi->SecondsEdit);
    FUi->DaysUpDown->SetAssociate(FUi->DaysEdit);

    // The rules follow the box's state, whatever changes it: a click, a key, a screen reader
    // or loading.
    connect(FUi->CMoon, &QCheckBox::toggled, this, &TDays::CMoonClick);
    connect(FUi->CDate, &QCheckBox::toggled, this, &TDays::CDateClick);
    connect(FUi->CInTraybar, &QCheckBox::toggled, this, &TDays::CInTraybarClick);
    connect(FUi->CHideBdays, &QCheckBox::toggled, this, &TDays::CHideBdaysClick);
    connect(FUi->CPlaySound, &QCheckBox::toggled, this, &TDays::CPlaySoundClick);
    connect(FUi->CNotify, &QCheckBox::toggled, this, &TDays::CNotifyClick);
    connect(FUi->SetCountBut1, &QPushButton::clicked, this, &TDays::SetCountBut1Click);
    connect(FUi->SetCountBut2, &QPushButton::clicked, this, &TDays::SetCountBut2Click);
    connect(FUi->SetCountBut3, &QPushButton::clicked, this, &TDays::SetCountBut3Click);
    connect(FUi->selectbut, &QPushButton::clicked, this, &TDays::selectbutClick);
    connect(FUi->testbut, &QPushButton::clicked, this, &TDays::testbutClick);
    connect(FUi->updateLanguagelist, &QPushButton::clicked, this, &TDays::updateLanguagelistClick);
    connect(FUi->AddToRegBut, &QPushButton::clicked, this, &TDays::AddToRegButClick);
    connect(FUi->RemoveFromRegBut, &QPushButton::clicked, this, &TDays::RemoveFromRegButClick);
    connect(FUi->BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(FPlatform.Sound, &TSoundPlayer::Failed, this, &TDays::SoundFailed);
    connect(FUi->Label14, &QLabel::linkActivated, this, &TDays::Label14Click);

    // The address books' page follows the five pages of the dialog.
    FAddressBooks = new TAddressBookPage(FPlatform, FUi->Tabblaadjes);
    FAddressBooks->setObjectName(QStringLiteral("AddressBookTab"));
    FUi->Tabblaadjes->addTab(FAddressBooks, QStringLiteral("Address books"));
    FormCreate();
}

TDays::~TDays() {
    // The test sound ends with the dialog.
    if (FTestPlayed)
        FPlatform.Sound->Stop();
}

void TDays::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over the small main window it would stick out above the screen's top.
    if (!FPlaced && screen() != nullptr) {
        FPlaced = true;
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void TDays::FormCreate() {
    TStartupEntries& store = *FPlatform.Startup;
    ShowRegistered(store.Open() && store.Exists(QString::fromLatin1(kStartupEntryName)));
    FUi->Tabblaadjes->setCurrentWidget(FUi->ViewTab);
}

void TDays::LoadFromSettings(TSettings& settings) {
    FSettings = &settings;
    ShowNumber(FUi->AheadUpDown, settings.LookForward);
    ShowNumber(FUi->PastUpDown, settings.LookBack);
    const int style = settings.WindowStyle;
    FUi->CWindowSyle->setCurrentIndex(style >= 1 && style <= 3 ? style - 1 : -1);

    const std::array<QCheckBox*, 3> counters{FUi->CCounter1, FUi->CCounter2, FUi->CCounter3};
    for (int i = 0; i < 3; ++i) {
        counters[i]->setChecked(settings.ShowCounter[i]);
        ShowCountdown(i + 1);
    }
    FUi->CMoon->setChecked(settings.ShowMoon);
    FUi->CDate->setChecked(settings.ShowDate);
    FUi->CBday->setChecked(settings.ShowBirthdays);
    FUi->CAge->setChecked(settings.ShowAge);
    FUi->CMoonShort->setChecked(settings.MoonShort);
    FUi->CDateShort->setChecked(settings.DateShort);
    FUi->CLeapDay->setCurrentIndex(static_cast<int>(settings.LeapDay));

    FUi->CInTraybar->setChecked(settings.SystemTray);
    FUi->CHideBdays->setChecked(settings.HideBirthdays);
    ShowNumber(FUi->SecondsUpdown, settings.TraySeconds);
    FUi->CTurnFlagOnBirthday->setChecked(settings.TurnFlagOnBirthday);
    ShowNumber(FUi->DaysUpDown, settings.FlagDays);
    FUi->CNotify->setChecked(settings.Notify);

    FUi->CPlaySound->setChecked(settings.SoundEnabled);
    FUi->soundlabel->setText(settings.SoundFile.empty() ? QStringLiteral("<please select a file>")
                                                        : FileNameOnly(Q(settings.SoundFile)));
    FUi->cbCloseOnNoBD->setChecked(settings.CloseIfNoBirthdays);
    FillLanguages();

    // Every control that follows a check box does so from the start.
    CMoonClick();
    CDateClick();
    CInTraybarClick();
    CPlaySoundClick();
}

void TDays::SetDatabase(const TTovanDatabase& database) {
    FDatabase = &database;
}

void TDays::SetAddressBooks(const std::string& folder, TAddressBookPage::TRefresh refresh) {
    FAddressBooks->Load(folder, std::move(refresh));
}

QString TDays::SaveToSettings(TSettings& settings) {
    QString fault;
    // False (with the fault set) when the field's text is not a whole number.
    const auto convert = [&fault](const QLineEdit* field, int& into) {
        const QString text = field->text();
        const TIntParse number = ParseInteger(text.toStdString());
        if (!number.Ok) {
            fault = QStringLiteral("'%1' is not a valid integer value").arg(text);
            return false;
        }
        into = number.Value;
        return true;
    };

    if (!convert(FUi->AheadEdit, settings.LookForward) ||
        !convert(FUi->PastEdit, settings.LookBack))
        return fault;
    settings.WindowStyle = static_cast<std::uint8_t>(FUi->CWindowSyle->currentIndex() + 1);
    settings.ShowDate = FUi->CDate->isChecked();
    settings.DateShort = FUi->CDateShort->isChecked();
    settings.ShowCounter = {FUi->CCounter1->isChecked(), FUi->CCounter2->isChecked(),
                            FUi->CCounter3->isChecked()};
    settings.ShowMoon = FUi->CMoon->isChecked();
    settings.MoonShort = FUi->CMoonShort->isChecked();
    settings.ShowBirthdays = FUi->CBday->isChecked();
    settings.ShowAge = FUi->CAge->isChecked();
    settings.SystemTray = FUi->CInTraybar->isChecked();
    settings.HideBirthdays = FUi->CHideBdays->isChecked();
    if (!convert(FUi->SecondsEdit, settings.TraySeconds))
        return fault;
    settings.TurnFlagOnBirthday = FUi->CTurnFlagOnBirthday->isChecked();
    if (!convert(FUi->DaysEdit, settings.FlagDays))
        return fault;
    settings.SoundEnabled = FUi->CPlaySound->isChecked();
    settings.CloseIfNoBirthdays = FUi->cbCloseOnNoBD->isChecked();
    settings.Language = FUi->CBLanguageSelect->currentText().toStdString();
    settings.LeapDay = static_cast<TLeapDay>(std::max(FUi->CLeapDay->currentIndex(), 0));
    settings.Notify = FUi->CNotify->isChecked();
    return fault;
}

void TDays::ShowCountdown(int counter) {
    QLabel* const lines[] = {FUi->CountDownDateLabel1, FUi->CountDownDateLabel2,
                             FUi->CountDownDateLabel3};
    lines[counter - 1]->setText(CountdownText(FSettings->Counters[counter - 1]));
}

void TDays::SetCountButClick(int counter) {
    TCounterSettings& chosen = FSettings->Counters[counter - 1];
    {
        TChooseDateForm form(FPlatform, this);
        form.SetCounter(chosen.Day, chosen.Month, chosen.Year, chosen.Title, chosen.Turn);
        if (FDatabase != nullptr)
            form.SetDatabase(*FDatabase);
        // Stored at once: Cancel of this dialog keeps the date.
        if (FPlatform.Desktop->ShowModal(form) == QDialog::Accepted) {
            form.GetCounter(chosen.Day, chosen.Month, chosen.Year, chosen.Title, chosen.Turn);
            QCheckBox* const shown[] = {FUi->CCounter1, FUi->CCounter2, FUi->CCounter3};
            shown[counter - 1]->setChecked(true);
        }
    }
    ShowCountdown(counter);
}

void TDays::SetCountBut1Click() {
    SetCountButClick(1);
}

void TDays::SetCountBut2Click() {
    SetCountButClick(2);
}

void TDays::SetCountBut3Click() {
    SetCountButClick(3);
}

void TDays::CMoonClick() {
    FUi->CMoonShort->setEnabled(FUi->CMoon->isChecked());
}

void TDays::CDateClick() {
    FUi->CDateShort->setEnabled(FUi->CDate->isChecked());
}

void TDays::CInTraybarClick() {
    const bool tray = FUi->CInTraybar->isChecked();
    FUi->CHideBdays->setEnabled(tray);
    FUi->CTurnFlagOnBirthday->setEnabled(tray);
    CHideBdaysClick();
    CNotifyClick();
}

void TDays::CNotifyClick() {
    // The days in advance count for the notifications as well as for the flag.
    FUi->DaysEdit->setEnabled(FUi->CInTraybar->isChecked() || FUi->CNotify->isChecked());
}

void TDays::CHideBdaysClick() {
    FUi->SecondsEdit->setEnabled(FUi->CInTraybar->isChecked() && FUi->CHideBdays->isChecked());
}

void TDays::CPlaySoundClick() {
    const bool play = FUi->CPlaySound->isChecked();
    FUi->soundlabel->setEnabled(play);
    FUi->testbut->setEnabled(play);
}

void TDays::selectbutClick() {
    // A cancelled chooser leaves its last choice in this dialog, which is tested again.
    const QString chosen = FPlatform.Files->OpenFileName(this, QString(), SoundFilter());
    if (!chosen.isEmpty())
        FLastSoundFile = chosen;
    if (IsSoundFileName(FLastSoundFile)) {
        FUi->CPlaySound->setChecked(true);
        FSettings->SoundFile = FLastSoundFile.toStdString();
    } else {
        FPlatform.Prompts->Notice(
            this, QStringLiteral("Can`t play this file. Please choose a soundfile"));
    }
    FUi->soundlabel->setText(FileNameOnly(Q(FSettings->SoundFile)));
}

void TDays::testbutClick() {
    if (FSettings->SoundFile.empty()) {
        FPlatform.Prompts->Notice(this,
                                  QStringLiteral("No file selected. Please select a file first"));
        return;
    }
    FTestPlayed = true;
    FPlatform.Sound->Play(Q(FSettings->SoundFile));
}

void TDays::SoundFailed(const QString& reason) {
    // The player is shared with the window's start sound: only the test's failures are ours.
    if (!FTestPlayed)
        return;
    FPlatform.Prompts->Error(this, reason);
}

void TDays::Label14Click() {
    const QUrl file =
        QUrl::fromLocalFile(QFileInfo(QString::fromLatin1(kTextsFileName)).absoluteFilePath());
    FPlatform.Launcher->OpenUrl(file,
                                WarnOnFailure(*FPlatform.Prompts, this, QStringLiteral("file")));
}

void TDays::FillLanguages() {
    FUi->CBLanguageSelect->clear();
    std::vector<std::string> languages;
    try {
        languages = TTeksten().GetLanguages();
    } catch (const TFileError& e) {
        FPlatform.Prompts->Error(this, Q(e.what()));
    }
    for (const std::string& language : languages)
        FUi->CBLanguageSelect->addItem(Q(language));

    // The window loads its language by the same letter-case rule.
    const auto find = [&languages](const std::string& wanted) {
        const std::string lower = AsciiLower(wanted);
        for (std::size_t i = 0; i < languages.size(); ++i)
            if (AsciiLower(languages[i]) == lower)
                return static_cast<int>(i);
        return -1;
    };
    int index = find(FSettings->Language);
    if (index < 0)
        index = find("english");
    if (index < 0 && !languages.empty())
        index = 0;
    FUi->CBLanguageSelect->setCurrentIndex(index);
}

void TDays::updateLanguagelistClick() {
    FillLanguages();
}

void TDays::ShowRegistered(bool registered) {
    FUi->Label9->setText(RegisteredText(registered));
}

void TDays::AddToRegButClick() {
    if (AddToStartup(*FPlatform.Startup, *FPlatform.Prompts, this, FExeName))
        ShowRegistered(true);
}

void TDays::RemoveFromRegButClick() {
    // After a failed removal the text tells whether the entry is still there.
    if (RemoveFromStartup(*FPlatform.Startup, *FPlatform.Prompts, this))
        ShowRegistered(false);
    else
        ShowRegistered(FPlatform.Startup->Exists(QString::fromLatin1(kStartupEntryName)));
}
