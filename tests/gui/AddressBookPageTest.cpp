// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Address books" of the View settings: sources added, changed and removed in the
// settings file at once, their state after refreshes from Radicale, and where their passwords go.
#include "dialogs/AddressBookPage.h"
#include "dialogs/AddressBookForm.h"
#include "dialogs/Cdays.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "TempDir.h"
#include "TestData.h"
#include "config/SettingsUnit.h"
#include "model/AddressBookCache.h"
#include "model/DatabaseClass.h"
#include "platform/AddressBookRefresh.h"
#include "support/DavServer.h"
#include "support/FakePlatform.h"
#include "support/PrivateBus.h"
#include "support/SecretService.h"

// Lets gtest print QString values as quoted UTF-8 text.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Prints a QStringList as { "a" "b" }, so a failing list comparison is readable.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}

namespace {

// The skip reason given when Radicale cannot be run.
constexpr const char* kNoRadicale =
    "Radicale is not installed (Debian python3-radicale, scripts/install-deps)";

// Sections the address-book page must leave untouched, with CR LF line ends. Tests compare the
// whole file against this text plus the expected address-book sections.
const std::string kOtherSections = "[general]\r\nclose if no birthdays=0\r\n"
                                   "[look]\r\nforward=30\r\n[sound]\r\nfile=/home/a/b.wav\r\n";

// What the user types into an address book's form; a field left unset keeps its text.
struct TFill {
    std::optional<QString> Name = {};
    std::optional<QString> Url = {};
    std::optional<QString> User = {};
    std::optional<QString> Password = {};
    std::optional<QString> Fingerprint = {};
    std::optional<bool> Enabled = {};
    bool ChooseFile = false; // the address comes from the file chooser
};

// Every file under `folder` whose bytes hold `text`.
QStringList FilesHolding(const std::string& folder, const QString& text) {
    QStringList found;
    QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found << file.fileName();
    }
    return found;
}

// Fixture. Home is both the data folder and the working directory, so the relative settings file
// name resolves inside it. Dialog holds the page under test, and Server the Radicale that some
// tests start.
class AddressBookPageTest : public ::testing::Test {
protected:
    TTempDir Home;
    TChdir InHome{Home.Path()};
    TFakePlatform Fake;
    TSettings Settings;
    TTovanDatabase Database;
    std::unique_ptr<TAddressBookRefresh> Refresher;
    std::unique_ptr<TDays> Dialog;
    QList<TFill> Fills;     // the forms the next clicks open, answered in order
    QStringList FormsShown; // each form's fields as it opened: "name|url|user|enabled"

    TTempDir Storage;
    std::unique_ptr<TDavServer> Server;

    // The dialog goes first, because the refresh callback it holds uses Refresher.
    void TearDown() override {
        Dialog.reset();
        Refresher.reset();
    }

    // Radicale with one address book of three birthdays for `login` ("user:password").
    void StartRadicale(const std::string& login) {
        // Radicale runs with its storage in a temporary folder and accepts one login.
        Server = std::make_unique<TDavServer>("radicale", Storage.Path(),
                                              std::vector<std::string>{"--user", login});
        ASSERT_NE(Server->Port(), 0);
        // The user is the login's part before the colon: "anna:secret" gives "anna" and the book
        // path /anna/family/.
        const std::string user = login.substr(0, login.find(':'));
        ASSERT_EQ(Server->Command("book /" + user + "/family/ " + std::string(kTestDataDir) +
                                  "/carddav-family.vcf"),
                  "ok");
    }

    // The dialog on the page, refreshing through a refresh of its own as the window's does.
    void Open(TSecretStore* secrets = nullptr) {
        // A given secret store replaces the fake platform's own.
        TPlatform platform = Fake.Platform();
        if (secrets != nullptr)
            platform.Secrets = secrets;
        Refresher = std::make_unique<TAddressBookRefresh>(Home.Path(), platform.Secrets);
        // Settings are read with a fixed date and without writing them back.
        LoadSettings(Settings, TDate{2026, 12, 12}, kSettingsFileName, false);
        Dialog = std::make_unique<TDays>(platform, QStringLiteral("/opt/tovan/bin/tovan"));
        // Every modal dialog the page opens is answered by AnswerForm.
        Fake.Desktop.Modal = [this](QDialog& dialog) { return AnswerForm(dialog); };
        Dialog->LoadFromSettings(Settings);
        Dialog->SetDatabase(Database);
        // The fixed date and the time "2026-12-12 11:30:00" are what the rows later show as
        // "12-12-2026 11:30".
        Dialog->SetAddressBooks(Home.Path(), [this](const std::vector<TAddressBook>& books,
                                                    TAddressBookRefresh::TDone done) {
            ASSERT_TRUE(Refresher->Start(books, {2026, 12, 12}, "2026-12-12 11:30:00", done));
        });
        Dialog->show();
        // Switches to the address-book tab so its widgets are visible for clicks.
        Find<QTabWidget>("Tabblaadjes")->setCurrentWidget(Find<QWidget>("AddressBookTab"));
    }

    // Fills in and submits the next queued form. Anything that is not an address-book form, or a
    // call with no fill queued, is rejected untouched.
    int AnswerForm(QDialog& dialog) {
        auto* form = qobject_cast<TAddressBookForm*>(&dialog);
        if (form == nullptr || Fills.isEmpty())
            return QDialog::Rejected;
        const auto field = [form](const char* name) {
            return form->findChild<QLineEdit*>(QLatin1String(name));
        };
        auto* enabled = form->findChild<QCheckBox*>("EnabledCheck");
        // The fields are recorded before typing. A new, empty form gives "|||on".
        FormsShown << QStringList{field("NameEdit")->text(), field("UrlEdit")->text(),
                                  field("UserEdit")->text(), enabled->isChecked() ? "on" : "off"}
                          .join('|');
        const TFill fill = Fills.takeFirst();
        const auto type = [&](const char* name, const std::optional<QString>& text) {
            if (!text)
                return;
            field(name)->clear();
            QTest::keyClicks(field(name), *text);
        };
        type("NameEdit", fill.Name);
        type("UrlEdit", fill.Url);
        // The chooser is clicked after the address is typed, so a chosen file replaces any typed
        // address.
        if (fill.ChooseFile)
            QTest::mouseClick(form->findChild<QPushButton*>("FileBut"), Qt::LeftButton);
        type("UserEdit", fill.User);
        type("PasswordEdit", fill.Password);
        type("FingerprintEdit", fill.Fingerprint);
        if (fill.Enabled)
            enabled->setChecked(*fill.Enabled);
        // The result is set to Rejected first. The returned value is then Accepted only if the
        // click on OK really accepted; a form that refused its input stays Rejected.
        form->setResult(QDialog::Rejected);
        QTest::mouseClick(form->findChild<QPushButton*>("OkBut"), Qt::LeftButton);
        return form->result();
    }

    template <class T = QWidget> T* Find(const char* name) {
        T* child = Dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    QTreeWidget* List() { return Find<QTreeWidget>("SourceList"); }
    // A row's columns: name, birthdays, last refresh, state.
    QStringList Row(int row) {
        const QTreeWidgetItem* item = List()->topLevelItem(row);
        // A missing row gives an empty list, whose value(3) is empty.
        if (item == nullptr)
            return {};
        return {item->text(0), item->text(1), item->text(2), item->text(3)};
    }
    void SelectRow(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
    QString Details() { return Find<QLabel>("SourceDetails")->text(); }
    // Waits until no row says it is refreshing.
    bool Settled() {
        return QTest::qWaitFor(
            [this] {
                for (int i = 0; i < List()->topLevelItemCount(); ++i)
                    if (Row(i).value(3) == "refreshing...")
                        return false;
                return !Refresher->Running();
            },
            20000);
    }
};

TEST_F(AddressBookPageTest, AddChangeAndRemoveAreWrittenAtOnceBesideTheOtherSections) {
    Home.Write("tovan.ini", kOtherSections);
    const std::string family = std::string(kTestDataDir) + "/carddav-family.vcf";
    Open();
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_FALSE(Find<QPushButton>("ChangeSourceBut")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("RemoveSourceBut")->isEnabled());

    // A file, chosen with the file chooser; read at once.
    Fake.Files.Answers << QString::fromStdString(family);
    Fills << TFill{.Name = "Family", .ChooseFile = true};
    Click("AddSourceBut");
    // The file chooser is opened once, to open a file.
    ASSERT_EQ(Fake.Files.Asked.size(), 1);
    EXPECT_EQ(Fake.Files.Asked[0].Kind, "open");
    EXPECT_EQ(FormsShown, QStringList{"|||on"});
    // The new section comes after the other sections, which are left byte for byte, with enabled=1
    // because the form opened checked.
    EXPECT_EQ(Home.Read("tovan.ini"), kOtherSections + "[address book 1]\r\nname=Family\r\nurl=" +
                                          family + "\r\nuser=\r\nenabled=1\r\n");
    ASSERT_TRUE(Settled());
    // "3" is the number of birthdays in carddav-family.vcf.
    EXPECT_EQ(Row(0), (QStringList{"Family", "3", "12-12-2026 11:30", "ok"}));
    EXPECT_EQ(Details(), QString::fromStdString("Address: " + family +
                                                "\nLast refresh: 12-12-2026 11:30, 3 birthdays."));

    // A server with a user: the password goes to the secret store and into no file.
    Fills << TFill{.Name = "Cloud",
                   .Url = "https://cloud.example.com/remote.php/dav",
                   .User = "anna",
                   .Password = "s3cret pass",
                   .Enabled = false};
    Click("AddSourceBut");
    // Passwords are stored under "address book <user> at <address>".
    const QString key =
        QStringLiteral("address book anna at https://cloud.example.com/remote.php/dav");
    // Storing is waited for, up to 5 seconds, instead of checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fake.Secrets.Stored.contains(key); }, 5000));
    EXPECT_EQ(Fake.Secrets.Stored.value(key), "s3cret pass");
    // No file of the data folder holds any part of the password.
    EXPECT_EQ(FilesHolding(Home.Path(), "s3cret"), QStringList());
    EXPECT_NE(Home.Read("tovan.ini")
                  .find("[address book 2]\r\nname=Cloud\r\nurl=https://cloud."
                        "example.com/remote.php/dav\r\nuser=anna\r\nenabled=0\r\n"),
              std::string::npos);
    // A switched-off book shows no count and "never", and cannot be refreshed.
    EXPECT_EQ(Row(1), (QStringList{"Cloud", "", "never", "switched off"}));
    EXPECT_TRUE(Details().endsWith("Password: in the desktop's secret store."))
        << Details().toStdString();
    EXPECT_FALSE(Find<QPushButton>("RefreshSourceBut")->isEnabled());

    // A change keeps the number and the other sections; the form opens with what is stored.
    SelectRow(0);
    // Only the name is typed; the other fields keep what the form opened with.
    Fills << TFill{.Name = "Kin"};
    Click("ChangeSourceBut");
    EXPECT_EQ(FormsShown.last(), QString::fromStdString("Family|" + family + "||on"));
    EXPECT_NE(Home.Read("tovan.ini").find("[address book 1]\r\nname=Kin\r\nurl="),
              std::string::npos);
    // The old name is gone from the whole file.
    EXPECT_EQ(Home.Read("tovan.ini").find("Family"), std::string::npos);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Row(0).value(0), "Kin");

    // Remove asks first; its section, cache and password go, the rest stays.
    SelectRow(1);
    // Answering No must leave the section in the file.
    Fake.Prompts.Answers << TAnswer::No;
    Click("RemoveSourceBut");
    EXPECT_NE(Home.Read("tovan.ini").find("[address book 2]"), std::string::npos);
    Fake.Prompts.Answers << TAnswer::Yes;
    Click("RemoveSourceBut");
    EXPECT_EQ(Fake.Prompts.Texts().last(),
              "Remove the address book Cloud? Its birthdays are no longer shown; the address book "
              "itself stays as it is.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Fake.Secrets.Stored.contains(key); }, 5000));
    EXPECT_EQ(Home.Read("tovan.ini"), kOtherSections + "[address book 1]\r\nname=Kin\r\nurl=" +
                                          family + "\r\nuser=\r\nenabled=1\r\n");
    EXPECT_EQ(List()->topLevelItemCount(), 1);

    // The first book's cache exists before its removal; Read gives "<missing>" for an absent file.
    ASSERT_NE(Home.Read(CacheFileName(1)), "<missing>");
    SelectRow(0);
    Fake.Prompts.Answers << TAnswer::Yes;
    Click("RemoveSourceBut");
    // With the last book removed, only the other sections remain, and its cache and sync files are
    // deleted.
    EXPECT_EQ(Home.Read("tovan.ini"), kOtherSections);
    EXPECT_EQ(Home.Read(CacheFileName(1)), "<missing>");
    EXPECT_EQ(Home.Read(SyncFileName(1)), "<missing>");
    EXPECT_EQ(List()->topLevelItemCount(), 0);
}

// The form says what is wrong and stays open; nothing is written.
TEST_F(AddressBookPageTest, TheFormRefusesWhatCouldNotBeRead) {
    // A fill the form must refuse, and the one message it should show.
    struct TCase {
        const char* Label;
        TFill Fill;
        QString Said;
    };
    const TCase cases[] = {
        {"no address",
         {.Name = "Nothing"},
         "Please type the address of the address book, or choose a file or a folder."},
        {"a password over http to another computer",
         {.Url = "http://dav.example.com/", .User = "anna"},
         "This address book cannot be read as it is: a password goes only over https, and "
         "http://dav.example.com/ is http."},
        {"a fingerprint that is none",
         {.Url = "https://dav.example.com/", .Fingerprint = "AB:CD"},
         "This address book cannot be read as it is: the pinned fingerprint is no SHA-256 "
         "fingerprint (64 hex digits)."},
        {"a web address without a host",
         {.Url = "https://"},
         "This address book cannot be read as it is: https:// is not a web address."},
    };
    Home.Write("tovan.ini", kOtherSections);
    Open();
    for (const TCase& c : cases) {
        // Each case gets a new form through its own click, and only that case's prompts are
        // checked.
        Fake.Prompts.Asked.clear();
        Fills << c.Fill;
        Click("AddSourceBut");
        EXPECT_EQ(Fake.Prompts.Texts(), QStringList{c.Said}) << c.Label;
        // A refused form writes nothing and adds no row.
        EXPECT_EQ(Home.Read("tovan.ini"), kOtherSections) << c.Label;
        EXPECT_EQ(List()->topLevelItemCount(), 0) << c.Label;
    }
    // http to this computer may carry a password: a local test server.
    Fills << TFill{.Url = "http://127.0.0.1:1/", .User = "anna", .Enabled = false};
    // Added switched off, so the new row is counted without any refresh.
    Click("AddSourceBut");
    EXPECT_EQ(List()->topLevelItemCount(), 1);
}

// Refreshes from a real Radicale: the state shows the count and time, then the reason of a
// failure in words while the last good copy stays.
TEST_F(AddressBookPageTest, TheStateFollowsRefreshesFromRadicale) {
    if (!TDavServer::Installed("radicale"))
        GTEST_SKIP() << kNoRadicale;
    // Checks for fatal failures inside StartRadicale, because its asserts only return from that
    // helper.
    ASSERT_NO_FATAL_FAILURE(StartRadicale("anna:secret"));
    TDavServer& server = *Server;
    Home.Write("tovan.ini", kOtherSections);
    Open();
    Fills << TFill{.Name = "Radicale",
                   .Url = QString::fromStdString(server.Url("/")),
                   .User = "anna",
                   .Password = "secret"};
    Click("AddSourceBut");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Row(0), (QStringList{"Radicale", "3", "12-12-2026 11:30", "ok"}));
    EXPECT_TRUE(Details().contains("Last refresh: 12-12-2026 11:30, 3 birthdays.\n"))
        << Details().toStdString();

    SelectRow(0);
    // Only the password is changed. The row keeps the count and time of the last good refresh, and
    // its state shows the server's refusal.
    Fills << TFill{.Password = "wrong"};
    Click("ChangeSourceBut");
    EXPECT_EQ(FormsShown.last(),
              QString::fromStdString("Radicale|" + server.Url("/") + "|anna|on"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Row(0), (QStringList{"Radicale", "3", "12-12-2026 11:30",
                                   "the server refused the user name or password"}));
    EXPECT_TRUE(Details().contains("\nLast error: the server refused the user name or password"))
        << Details().toStdString();

    Fills << TFill{.Password = "secret"};
    Click("ChangeSourceBut");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Row(0).value(3), "ok");
    // With the server stopped, a refresh fails with "Connection refused" while the last good count
    // of 3 stays.
    server.Stop();
    Click("RefreshSourceBut");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Row(0), (QStringList{"Radicale", "3", "12-12-2026 11:30", "Connection refused"}));
}

// Where no secret store answers, the password is kept in memory only, and the page says so.
TEST_F(AddressBookPageTest, WithoutASecretStoreThePageSaysThePasswordIsOnlyInMemory) {
    // The fake store refuses every password. The session store wraps it and reports through the
    // fake prompts.
    Fake.Secrets.Answers = false;
    TSessionSecrets secrets(&Fake.Secrets, Fake.Prompts);
    Home.Write("tovan.ini", kOtherSections);
    Open(&secrets);
    // The note stays hidden until a password is refused.
    EXPECT_FALSE(Find<QLabel>("SecretNote")->isVisibleTo(Dialog.get()));
    Fills << TFill{
        .Url = "https://dav.example.com/", .User = "bo", .Password = "hunter2", .Enabled = false};
    Click("AddSourceBut");
    // isVisibleTo checks visibility relative to the dialog and waits up to 5 seconds for the
    // refusal.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Find<QLabel>("SecretNote")->isVisibleTo(Dialog.get()); }, 5000));
    EXPECT_EQ(Find<QLabel>("SecretNote")->text(),
              "The desktop's secret store did not take the password of https://dav.example.com/ "
              "(no secret store answers: test). It is kept only in memory until Tovan ends, and "
              "asked for at its next start.");
    EXPECT_TRUE(Details().endsWith("Password: kept only in memory until Tovan ends, because "
                                   "the secret store did not take it."))
        << Details().toStdString();
    EXPECT_EQ(FilesHolding(Home.Path(), "hunter2"), QStringList());
}

// The password typed on the page reaches a real Secret Service, where secret-tool finds it and
// the refresh takes it from, and no file of the data folder holds it.
TEST_F(AddressBookPageTest, ThePasswordGoesToTheSecretServiceAndIntoNoFile) {
    // A skip inside the private bus would count as a failure there.
    if (!TDavServer::Installed("radicale"))
        GTEST_SKIP() << kNoRadicale;
    if (const QString missing = SecretServiceMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // Outside a private bus, the test reruns itself inside one and returns.
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TTempDir keyring;
    // The Secret Service keeps its keyring in a temporary folder. A returned reason means it could
    // not start, and the test is skipped.
    const QString why = StartSecretService(QString::fromStdString(keyring.Path()));
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(StartRadicale("anna:Zq7-unique-pass"));
    TDavServer& server = *Server;
    TKeychainStore store(10000);
    Home.Write("tovan.ini", kOtherSections);
    Open(&store);
    Fills << TFill{.Name = "Radicale",
                   .Url = QString::fromStdString(server.Url("/")),
                   .User = "anna",
                   .Password = "Zq7-unique-pass"};
    Click("AddSourceBut");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Row(0).value(3), "ok");
    EXPECT_EQ(Row(0).value(1), "3");
    const QString key =
        QStringLiteral("address book anna at ") + QString::fromStdString(server.Url("/"));
    // secret-tool looks the password up by the attributes made from the same key the page stores
    // under.
    const TLookup lookup = SecretToolLookup(TovanSecretAttributes(key));
    EXPECT_TRUE(lookup.Found);
    EXPECT_EQ(lookup.Secret, "Zq7-unique-pass");
    EXPECT_EQ(FilesHolding(Home.Path(), "Zq7-unique-pass"), QStringList());
    EXPECT_TRUE(Details().endsWith("Password: in the desktop's secret store."))
        << Details().toStdString();

    // Removing the address book takes its password out of the store.
    Fake.Prompts.Answers << TAnswer::Yes;
    SelectRow(0);
    Click("RemoveSourceBut");
    // The store's removal is waited for, up to 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !SecretToolLookup(TovanSecretAttributes(key)).Found; },
                                10000));
}

} // namespace
