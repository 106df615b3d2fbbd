// SPDX-License-Identifier: GPL-3.0-or-later
// tovan --refresh, end to end: the address books of tovan.ini refreshed from Radicale, Xandikos,
// a plain web server, a vCard file and a vdir folder started or made by the test.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "RunTovan.h"
#include "TempDir.h"
#include "TestData.h"
#include "support/DavServer.h"

namespace fs = std::filesystem;

namespace {

// Builds the path of a file among the test data files that the build names in kTestDataDir.
std::string Data(const std::string& name) {
    return std::string(kTestDataDir) + "/" + name;
}

// `count` contacts; every second one has a birthday.
std::string ManyContacts(int count) {
    // Gives a vCard 3.0 text of `count` cards with CRLF line ends, so with count 1000 the book
    // holds 500 birthdays, one per even index.
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:many-" + std::to_string(i) + "\r\nFN:Person " +
               std::to_string(i) + "\r\n";
        // Only even indexes get a BDAY, so "Person 1" and every other odd card stay without a
        // birthday, which the Radicale test checks.
        if (i % 2 == 0) {
            char bday[16];
            // Year 1950 + i%40, month 1 + i%12 and day 1 + i%28 always make a real date, since no
            // day passes 28; i = 0 gives "19500101", cached as "1;1;Person 0;1950". Nine
            // characters with the terminator fit the 16-byte buffer.
            std::snprintf(bday, sizeof bday, "19%02d%02d%02d", 50 + i % 40, 1 + i % 12, 1 + i % 28);
            out += std::string("BDAY:") + bday + "\r\n";
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

// The birthday lines of a cache file (or the user's database), sorted.
std::vector<std::string> Entries(const std::string& tvd) {
    std::vector<std::string> lines;
    std::istringstream in(tvd);
    // Reads line by line, so one call serves both a cache and the user's database.
    for (std::string line; std::getline(in, line);) {
        // Drops the CR of CRLF files, so lines compare with the plain "month;day;name;year"
        // strings in the tests.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Skips empty lines and the '!' header lines that open a database, leaving only birthdays.
        if (!line.empty() && line.front() != '!')
            lines.push_back(line);
    }
    // Sorting makes two reads comparable however the refresh ordered the cards.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Tests whether one exact line is among the lines.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test gets its own data folder, server storage and scratch folder, so caches and settings
// never carry over between tests.
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from the same own database, so the refresh can be checked never to
        // touch it.
        Home.Write("tovan.tvd", kOwn);
        // No secret store here unless a test starts one.
        Env = "DBUS_SESSION_BUS_ADDRESS=unix:path=" + Home.File("no-bus") + " ";
    }
    // Rewrites tovan.ini whole. The [visible] and [look] sections stay fixed, and only the address
    // book sections differ.
    void Settings(const std::string& books) {
        Home.Write("tovan.ini", "[visible]\r\ndate=0\r\nmoon=0\r\ncounter1=0\r\ncounter2=0\r\n"
                                "[look]\r\nback=0\r\nforward=30\r\n" +
                                    books);
    }
    // Env comes first and ends in a space, so the test's own variables follow it as separate
    // words.
    TRun Refresh(const std::string& env = "") {
        return RunTovan(Home.Path(), "--refresh", Env + env);
    }

    // The '!' lines are headers that Entries skips. "3;24;Own Person;1970" is the entry that
    // --print shows as "24 March Own Person".
    const std::string kOwn = "!This file is generated automatically.\r\n"
                             "!You can add birthdays manually as well though.\r\n"
                             "!Look at the rest to see how it works\r\n"
                             "3;24;Own Person;1970\r\n";
    TTempDir Home;
    TTempDir Storage;
    TTempDir Files;
    std::string Env;
};

TEST_F(RefreshTest, RadicaleFromItsRootThroughChangesAFailedLoginAndAnOutage) {
    if (!TDavServer::Installed("radicale"))
        GTEST_SKIP() << "Radicale is not installed (Debian python3-radicale, scripts/install-deps)";
    // Radicale runs with a single account, anna, whose password is secret.
    TDavServer server("radicale", Storage.Path(), {"--user", "anna:secret"});
    // Port 0 means the server did not come up, and nothing after this could work.
    ASSERT_NE(server.Port(), 0);
    Files.Write("many.vcf", ManyContacts(1000));
    ASSERT_EQ(server.Command("book /anna/family/ " + Data("carddav-family.vcf")), "ok");
    ASSERT_EQ(server.Command("book /anna/web/ " + Data("contacts-web-3.0.vcf")), "ok");
    ASSERT_EQ(server.Command("book /anna/many/ " + Files.File("many.vcf")), "ok");
    // The url is the server's root, not a book, so the three books must be found from there.
    Settings("[address book 1]\r\nname=Radicale\r\nurl=" + server.Url("/") +
             "\r\nuser=anna\r\nenabled=1\r\n");

    // Discovered from the server's root: the three address books of the account.
    TRun run = Refresh("TOVAN_PASSWORD_1=secret");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // 500 of the 509 come from the many book's even cards; the family and web books give the rest.
    EXPECT_EQ(run.Out, "Radicale: 509 birthdays\n");
    std::vector<std::string> cached = Entries(Home.Read("address-book-1.tvd"));
    EXPECT_EQ(cached.size(), 509u);
    for (const char* line : {"3;25;Anna Berg;1980", "3;25;Bo Lind", "2;29;Lea Skott;1996",
                             "3;25;Anna Svensson;1980", "1;1;Person 0;1950"})
        EXPECT_TRUE(Has(cached, line)) << line;
    // An odd card has no birthday, so it must not reach the cache.
    EXPECT_FALSE(Has(cached, "1;2;Person 1;1951"));

    // A change, a removal and a new card on the server.
    Files.Write("anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna\r\nFN:Anna Berg\r\n"
                            "BDAY:1980-03-26\r\nEND:VCARD\r\n");
    Files.Write("cy.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cy\r\nFN:Cy Ek\r\nBDAY:20010131\r\n"
                          "END:VCARD\r\n");
    ASSERT_EQ(server.Command("card /anna/family/anna.vcf " + Files.File("anna.vcf")), "ok");
    ASSERT_EQ(server.Command("delete /anna/family/bo.vcf"), "ok");
    ASSERT_EQ(server.Command("card /anna/family/cy.vcf " + Files.File("cy.vcf")), "ok");
    run = Refresh("TOVAN_PASSWORD_1=secret");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Still 509: Bo's removal and Cy's new card cancel out, and Anna's change only moves her date.
    EXPECT_EQ(run.Out, "Radicale: 509 birthdays\n");
    cached = Entries(Home.Read("address-book-1.tvd"));
    EXPECT_TRUE(Has(cached, "3;26;Anna Berg;1980"));
    EXPECT_FALSE(Has(cached, "3;25;Anna Berg;1980"));
    EXPECT_FALSE(Has(cached, "3;25;Bo Lind"));
    EXPECT_TRUE(Has(cached, "1;31;Cy Ek;2001"));

    // The lines show the user's own birthdays and the address book's, without a refresh.
    run = RunTovan(Home.Path(), "--print --date 2026-03-24");
    // --print reads the caches without a refresh, so Anna Berg's new date shows beside the own
    // entry.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("24 March Own Person"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("26 March Anna Berg"), std::string::npos) << run.Out;

    // A wrong password and then a server that is down: each says why, and the last good copy
    // stays, for the lines too.
    const std::string good = Home.Read("address-book-1.tvd");
    run = Refresh("TOVAN_PASSWORD_1=wrong");
    EXPECT_EQ(run.Status, 1);
    // rfind(..., 0) == 0 tests only that the output starts with this text; whatever follows "read
    // " is not compared.
    EXPECT_EQ(run.Out.rfind("Radicale: the server refused the user name or password; kept the "
                            "509 birthdays read ",
                            0),
              0u)
        << run.Out;
    // A failed refresh must leave the cache byte for byte as it was.
    EXPECT_EQ(Home.Read("address-book-1.tvd"), good);
    // With the server stopped, the next refresh gets Connection refused.
    server.Stop();
    run = Refresh("TOVAN_PASSWORD_1=secret");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out.rfind("Radicale: Connection refused; kept the 509 birthdays", 0), 0u)
        << run.Out;
    EXPECT_EQ(Home.Read("address-book-1.tvd"), good);
    // The failure is also recorded beside the cache in the .sync file.
    EXPECT_NE(Home.Read("address-book-1.sync").find("error=Connection refused"), std::string::npos);
    run = RunTovan(Home.Path(), "--print --date 2026-03-24");
    EXPECT_NE(run.Out.find("26 March Anna Berg"), std::string::npos) << run.Out;

    // Nothing but the caches is written: the user's database stays as it was.
    EXPECT_EQ(Home.Read("tovan.tvd"), kOwn);
}

// Xandikos keeps its own shapes of what Radicale answers; the address books of phones, web
// address books and desktop programs as they were exported.
TEST_F(RefreshTest, XandikosFromItsRootWithTheThreeShapesOfAddressBooks) {
    if (!TDavServer::Installed("xandikos"))
        GTEST_SKIP() << "Xandikos is not installed (Debian xandikos, scripts/install-deps)";
    // The password holds a space.
    TDavServer server("xandikos", Storage.Path(), {"--user", "bo:pass word"});
    ASSERT_NE(server.Port(), 0);
    // All four exports go into one book, so each one's shape of cards is read from the same
    // server.
    for (const char* file : {"contacts-phone-2.1.vcf", "contacts-web-3.0.vcf",
                             "contacts-desktop-4.0.vcf", "carddav-family.vcf"})
        ASSERT_EQ(server.Command(std::string("book /user/contacts/addressbook/ ") + Data(file)),
                  "ok")
            << file;
    // This section has no enabled line, yet the book is refreshed, as the status and output show.
    Settings("[address book 2]\r\nname=Xandikos\r\nurl=" + server.Url("/") + "\r\nuser=bo\r\n");
    // Quoted because RunTovan hands the variables to a shell, which would otherwise split "pass
    // word".
    TRun run = Refresh("TOVAN_PASSWORD_2='pass word'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // The birthdays of every card Xandikos took, read as the import reads them.
    const std::vector<std::string> first = Entries(Home.Read("address-book-2.tvd"));
    // The count is not fixed here; the message must only agree with the cache it wrote.
    EXPECT_EQ(run.Out, "Xandikos: " + std::to_string(first.size()) + " birthdays\n");
    for (const char* line : {"11;2;Jürgen Müller;1975", "2;29;Renée Lefèvre;1968",
                             "3;25;Anna Svensson;1980", "2;29;Lea Skott;1996", "3;25;Bo Lind"})
        EXPECT_TRUE(Has(first, line)) << line;

    ASSERT_EQ(server.Command("delete /user/contacts/addressbook/lea.vcf"), "ok");
    run = Refresh("TOVAN_PASSWORD_2='pass word'");
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> second = Entries(Home.Read("address-book-2.tvd"));
    // Lea's card held exactly one birthday, so one entry less.
    EXPECT_EQ(second.size() + 1, first.size());
    EXPECT_FALSE(Has(second, "2;29;Lea Skott;1996"));
}

TEST_F(RefreshTest, AFileAFolderAndALinkOnAPlainWebServer) {
    fs::create_directories(Files.File("web"));
    fs::create_directories(Files.File("vdir"));
    fs::copy_file(Data("contacts-web-3.0.vcf"), Files.File("web/contacts.vcf"));
    // A BDAY without a year, "--0704", gives an entry with no year field: "7;4;Vera".
    Files.Write("vdir/a.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:v1\r\nFN:Vera\r\nBDAY:--0704\r\n"
                              "END:VCARD\r\n");
    // A card without a birthday and a file that is no card add nothing, so the folder reports "1
    // birthday", in the singular.
    Files.Write("vdir/b.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:v2\r\nFN:Vilma\r\nEND:VCARD\r\n");
    Files.Write("vdir/notes.txt", "not a card");
    // A plain file server over the web folder, for the Link book and the oversized Endless answer.
    TDavServer web("files", Files.File("web"));
    ASSERT_NE(web.Port(), 0);
    // Five books: a local file, a vdir folder, two links and a disabled one.
    Settings("[address book 1]\r\nname=File\r\nurl=" + Data("carddav-family.vcf") +
             "\r\n[address book 2]\r\nname=Folder\r\nurl=" + Files.File("vdir") +
             "\r\n[address book 3]\r\nname=Link\r\nurl=" + web.Url("/contacts.vcf") +
             "\r\n[address book 4]\r\nname=Endless\r\nurl=" + web.Url("/endless.vcf") +
             "\r\n[address book 5]\r\nname=Off\r\nurl=/nowhere.vcf\r\nenabled=0\r\n");
    TRun run = Refresh();
    // One failing book, Endless, makes the whole run exit with 1 while the others still succeed.
    EXPECT_EQ(run.Status, 1);
    // The reports come in the order of the books' sections, and the disabled book prints nothing.
    EXPECT_EQ(run.Out, "File: 3 birthdays\nFolder: 1 birthday\nLink: 6 birthdays\n"
                       "Endless: the server's answer is larger than 50 MB, so it was not read "
                       "to its end\n");
    EXPECT_EQ(Entries(Home.Read("address-book-2.tvd")), (std::vector<std::string>{"7;4;Vera"}));
    // The disabled book must get no cache file at all.
    EXPECT_EQ(Home.Read("address-book-5.tvd"), "<missing>");

    // The link unchanged, then gone: the copy of the first refresh stays.
    const std::string link = Home.Read("address-book-3.tvd");
    // An unchanged link gives the same count again.
    run = Refresh();
    EXPECT_NE(run.Out.find("Link: 6 birthdays\n"), std::string::npos) << run.Out;
    fs::remove(Files.File("web/contacts.vcf"));
    run = Refresh();
    // After a 404 the message names the status and the url, and keeps the six birthdays of the
    // last good read.
    EXPECT_NE(run.Out.find("Link: the server answered 404 for " + web.Url("/contacts.vcf") +
                           "; kept the 6 birthdays read "),
              std::string::npos)
        << run.Out;
    EXPECT_EQ(Home.Read("address-book-3.tvd"), link);
}

TEST_F(RefreshTest, AServerWithAPasswordNeedsOneAndHttps) {
    // Nothing serves dav.invalid, since the reserved .invalid domain never resolves; the first
    // book is refused before any connection, because a user over http is not allowed.
    Settings("[address book 1]\r\nname=Far\r\nurl=http://dav.invalid/\r\nuser=anna\r\n"
             "[address book 2]\r\nname=Unknown\r\nurl=https://dav.invalid/\r\nuser=anna\r\n");
    const TRun run = Refresh("TOVAN_PASSWORD_1=secret");
    EXPECT_EQ(run.Status, 1);
    // Only the first line is compared, as the second book reports after it.
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n') + 1),
              "Far: a password goes only over https, and http://dav.invalid/ is http\n");
    // With no secret store on the bus and no variable, the second cannot even start.
    EXPECT_NE(run.Out.find("Unknown: no secret store answers"), std::string::npos) << run.Out;
}

TEST_F(RefreshTest, ASelfSignedCertificateIsRefusedUntilItsFingerprintIsPinned) {
    if (!TDavServer::Installed("radicale"))
        GTEST_SKIP() << "Radicale is not installed (Debian python3-radicale, scripts/install-deps)";
    // A self-signed certificate for localhost, valid for two days, written into the scratch
    // folder.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
        "-keyout '" +
        Files.File("key.pem") + "' -out '" + Files.File("cert.pem") + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make a certificate here";
    TDavServer server(
        "radicale", Storage.Path(),
        {"--user", "anna:secret", "--tls", Files.File("cert.pem"), Files.File("key.pem")});
    ASSERT_NE(server.Port(), 0);
    ASSERT_EQ(server.Command("book /anna/family/ " + Data("carddav-family.vcf")), "ok");
    // The url points straight at the book over https, not at the root.
    const std::string section =
        "[address book 1]\r\nname=Self\r\nurl=" + server.Url("/anna/family/", "https") +
        "\r\nuser=anna\r\n";
    Settings(section);
    TRun run = Refresh("TOVAN_PASSWORD_1=secret");
    EXPECT_EQ(run.Status, 1);
    const std::string said = "its SHA-256 fingerprint is ";
    const auto at = run.Out.find(said);
    ASSERT_NE(at, std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Self: the server's certificate is refused ("), std::string::npos)
        << run.Out;
    // 95 characters are 32 bytes of SHA-256 written as hex pairs with colons: 64 digits and 31
    // colons.
    const std::string fingerprint = run.Out.substr(at + said.size(), 95);

    // The user pins what the message showed; another fingerprint is still refused.
    Settings(section + "fingerprint=" + std::string(95, '0').replace(0, 2, "AB") + "\r\n");
    EXPECT_EQ(Refresh("TOVAN_PASSWORD_1=secret").Status, 1);
    Settings(section + "fingerprint=" + fingerprint + "\r\n");
    run = Refresh("TOVAN_PASSWORD_1=secret");
    // With the shown fingerprint pinned, the same certificate is accepted.
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Out, "Self: 3 birthdays\n");
}

} // namespace
