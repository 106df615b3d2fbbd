// SPDX-License-Identifier: GPL-3.0-or-later
// One address book's refresh in the process, against real servers on this computer: what each
// kind of change costs in requests, and what a server may not do to the program.
#include "platform/networkmodule/AddressBookFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestData.h"
#include "platform/networkmodule/DavXml.h"
#include "support/DavServer.h"

namespace {

// A fixed today keeps the birthday reading the same on every run.
const TDate kToday{2026, 12, 12};

// The birthdays of a copy as "name day/month[/year]", sorted: a server lists cards in an order
// of its own.
std::vector<std::string> Birthdays(const TAddressBookCache& cache) {
    std::vector<std::string> out;
    for (const TCachedCollection& collection : cache.Collections)
        for (const TCachedCard& card : collection.Cards) {
            const TTovane& b = card.Birthday;
            // The year is shown only when it is above 0, and the month is shifted to one-based.
            // {"Bo Lind", 25, 2, 0} gives "Bo Lind 25/3".
            out.push_back(b.Name + " " + std::to_string(b.Day) + "/" + std::to_string(b.Month + 1) +
                          (b.Year > 0 ? "/" + std::to_string(b.Year) : ""));
        }
    std::sort(out.begin(), out.end());
    return out;
}

// What one refresh leaves behind: the new copy, an error text that is empty on success, and the
// number of requests sent.
struct TFetched {
    TAddressBookCache Cache;
    QString Error;
    int Requests = 0;
};

// Runs one refresh to its end.
TFetched Fetch(const TAddressBook& book, const QString& password,
               const TAddressBookCache& previous = {}, const TFetchLimits& limits = {}) {
    // The network manager is local to this call, so no refresh shares network state with the one
    // before it.
    QNetworkAccessManager network;
    TAddressBookFetch fetch(&network, book, password, previous, kToday, limits);
    QEventLoop loop;
    // Connected before Start, so that Finished ends the loop.
    QObject::connect(&fetch, &TAddressBookFetch::Finished, &loop, &QEventLoop::quit);
    // The loop also quits after 30000 ms, so a refresh that never finishes cannot hang the test;
    // whatever Result holds at that point is then returned.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    fetch.Start();
    loop.exec();
    return {fetch.Result(), fetch.Error(), fetch.Requests()};
}

TAddressBook Book(const std::string& url, const std::string& user = "anna") {
    // An empty user name gives a book with no user, which the no-password cases use.
    return TAddressBook{1, "Family", url, user, "", true};
}

class AddressBookFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the server binary the tests are skipped rather than failed.
        if (!TDavServer::Installed("radicale"))
            GTEST_SKIP() << "Radicale is not installed (Debian python3-radicale, "
                            "scripts/install-deps)";
    }
    std::string Family() const { return std::string(kTestDataDir) + "/carddav-family.vcf"; }
    // A card for Anna with another birthday, as her phone would send it.
    std::string ChangedAnna() {
        // Anna's birthday becomes 26 March, one day after the fixture's 25/3/1980, so the copy
        // shows whether the changed card was fetched again.
        Files.Write("anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna\r\nFN:Anna Berg\r\n"
                                "BDAY:1980-03-26\r\nEND:VCARD\r\n");
        return Files.File("anna.vcf");
    }

    TTempDir Storage;
    TTempDir Files;
};

TEST_F(AddressBookFetchTest, AnUnchangedAddressBookCostsOneRequest) {
    // The server runs with one user, anna, with password secret, and keeps its data in Storage.
    TDavServer server("radicale", Storage.Path(), {"--user", "anna:secret"});
    ASSERT_NE(server.Port(), 0);
    // Each command answers "ok" once the server holds the change.
    ASSERT_EQ(server.Command("book /anna/family/ " + Family()), "ok");
    const TAddressBook book = Book(server.Url("/anna/family/"));

    // The first refresh: the collection's state, then only the cards with a birthday.
    const TFetched first = Fetch(book, "secret");
    ASSERT_EQ(first.Error, "");
    // Two requests: the collection's state, then the cards.
    EXPECT_EQ(first.Requests, 2);
    EXPECT_EQ(
        Birthdays(first.Cache),
        (std::vector<std::string>{"Anna Berg 25/3/1980", "Bo Lind 25/3", "Lea Skott 29/2/1996"}));
    ASSERT_EQ(first.Cache.Collections.size(), 1u);
    // A non-empty sync token is what the next refreshes send to ask only for changes.
    EXPECT_NE(first.Cache.Collections[0].SyncToken, "");

    // Passing the previous copy lets one state request show that nothing changed.
    const TFetched unchanged = Fetch(book, "secret", first.Cache);
    ASSERT_EQ(unchanged.Error, "");
    EXPECT_EQ(unchanged.Requests, 1);
    EXPECT_EQ(Birthdays(unchanged.Cache), Birthdays(first.Cache));

    // A change, a removal and a new card come in that one request, with the changed cards.
    ASSERT_EQ(server.Command("card /anna/family/anna.vcf " + ChangedAnna()), "ok");
    ASSERT_EQ(server.Command("delete /anna/family/bo.vcf"), "ok");
    Files.Write("cy.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cy\r\nFN:Cy Ek\r\nBDAY:20010131\r\n"
                          "END:VCARD\r\n");
    ASSERT_EQ(server.Command("card /anna/family/cy.vcf " + Files.File("cy.vcf")), "ok");
    // The change, the removal of Bo and the new Cy arrive together in the one sync request.
    const TFetched changed = Fetch(book, "secret", unchanged.Cache);
    ASSERT_EQ(changed.Error, "");
    EXPECT_EQ(changed.Requests, 1);
    EXPECT_EQ(Birthdays(changed.Cache),
              (std::vector<std::string>{"Anna Berg 26/3/1980", "Cy Ek 31/1/2001",
                                        "Lea Skott 29/2/1996"}));
    // Each change moves the collection to a new token.
    EXPECT_NE(changed.Cache.Collections[0].SyncToken, first.Cache.Collections[0].SyncToken);

    // A token the server no longer knows: the address book is read whole again.
    TAddressBookCache forgotten = changed.Cache;
    // A token the server never issued, which makes it fall back to a full read.
    forgotten.Collections[0].SyncToken = "http://radicale.org/ns/sync/0000";
    const TFetched again = Fetch(book, "secret", forgotten);
    ASSERT_EQ(again.Error, "");
    // Only the result is checked here; a full read costs more requests.
    EXPECT_EQ(Birthdays(again.Cache), Birthdays(changed.Cache));
}

// Older servers have no sync-collection: their CTag tells an unchanged address book, their
// ETags which cards to fetch again.
TEST_F(AddressBookFetchTest, WithoutSyncTokensTheCTagAndETagsServe) {
    // --no-sync leaves the server without sync-collection.
    TDavServer server("radicale", Storage.Path(), {"--user", "anna:secret", "--no-sync"});
    ASSERT_NE(server.Port(), 0);
    ASSERT_EQ(server.Command("book /anna/family/ " + Family()), "ok");
    const TAddressBook book = Book(server.Url("/anna/family/"));
    const TFetched first = Fetch(book, "secret");
    ASSERT_EQ(first.Error, "");
    // With no token, the collection's CTag is kept in Tag instead.
    EXPECT_EQ(first.Cache.Collections[0].SyncToken, "");
    EXPECT_NE(first.Cache.Collections[0].Tag, "");

    const TFetched unchanged = Fetch(book, "secret", first.Cache);
    ASSERT_EQ(unchanged.Error, "");
    // An equal CTag is enough to skip everything else.
    EXPECT_EQ(unchanged.Requests, 1);
    EXPECT_EQ(Birthdays(unchanged.Cache), Birthdays(first.Cache));

    ASSERT_EQ(server.Command("card /anna/family/anna.vcf " + ChangedAnna()), "ok");
    ASSERT_EQ(server.Command("delete /anna/family/lea.vcf"), "ok");
    const TFetched changed = Fetch(book, "secret", unchanged.Cache);
    ASSERT_EQ(changed.Error, "");
    // The state, the ETags of the cards with a birthday, the one changed card.
    EXPECT_EQ(changed.Requests, 3);
    EXPECT_EQ(Birthdays(changed.Cache),
              (std::vector<std::string>{"Anna Berg 26/3/1980", "Bo Lind 25/3"}));
}

TEST_F(AddressBookFetchTest, WhatAServerMayNotDo) {
    TDavServer server("radicale", Storage.Path(), {"--user", "anna:secret"});
    ASSERT_NE(server.Port(), 0);
    // 1 << 20 = 1048576 bytes, called "1 MB" in the message, and 1000 ms, called "1 s".
    TFetchLimits limits;
    limits.MaxBytes = 1 << 20;
    limits.TotalMs = 1000;
    struct TCase {
        const char* Label;
        TAddressBook Book;
        std::string Error;
    } const cases[] = {
        {"an endless answer", Book(server.Url("/endless.vcf"), ""),
         "the server's answer is larger than 1 MB, so it was not read to its end"},
        {"a slow answer", Book(server.Url("/slow.vcf"), ""),
         "the server's answer took longer than 1 s"},
        // "localhost" is another host name than the address's 127.0.0.1.
        {"a redirect to another host", Book(server.Url("/redirect/localhost/anna/family/")),
         "the server sent the request on to localhost, another host, which asks for a password; "
         "it is not sent there"},
        {"a password over http to another computer", Book("http://dav.invalid/anna/"),
         "a password goes only over https, and http://dav.invalid/anna/ is http"},
        {"a wrong password", Book(server.Url("/anna/family/")),
         "the server refused the user name or password"},
        {"no password", Book(server.Url("/anna/family/"), ""),
         "the server asks for a user name and password"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Every case passes the password "wrong". With an empty user name the server still asks
        // for credentials, as the no-password case expects.
        const TFetched fetched = Fetch(c.Book, "wrong", {}, limits);
        EXPECT_EQ(fetched.Error.toStdString(), c.Error);
    }
}

TEST(DavXmlTest, ReadsMultistatusAndRefusesWhatIsNoneOrDeclaresEntities) {
    QString error;
    // The first response has one 200 propstat and one 404 propstat. The second response has only a
    // status.
    const std::optional<TDavMultiStatus> sync = ParseMultiStatus(
        "<?xml version='1.0'?><D:multistatus xmlns:D='DAV:' "
        "xmlns:C='urn:ietf:params:xml:ns:carddav'>"
        "<D:response><D:href>/a/1.vcf</D:href><D:propstat><D:prop><D:getetag>\"e1\"</D:getetag>"
        "<C:address-data>BEGIN:VCARD&#13;\nFN:A &amp; B\nEND:VCARD</C:address-data></D:prop>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
        "<D:propstat><D:prop><D:getctag>no</D:getctag></D:prop>"
        "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>"
        "<D:response><D:href>/a/2.vcf</D:href><D:status>HTTP/1.1 404 Not Found</D:status>"
        "</D:response><D:sync-token>tok-2</D:sync-token></D:multistatus>",
        error);
    ASSERT_TRUE(sync) << error.toStdString();
    ASSERT_EQ(sync->Responses.size(), 2u);
    EXPECT_EQ(sync->Responses[0].Href, "/a/1.vcf");
    EXPECT_EQ(sync->Responses[0].ETag, "\"e1\"");
    // &#13; becomes \r while the literal newlines stay \n, and &amp; becomes &.
    EXPECT_EQ(sync->Responses[0].AddressData, "BEGIN:VCARD\r\nFN:A & B\nEND:VCARD");
    EXPECT_EQ(sync->Responses[0].CTag, "") << "a property of a 404 propstat is not the server's";
    // The status line is read down to its number.
    EXPECT_EQ(sync->Responses[1].Status, 404);
    EXPECT_EQ(sync->SyncToken, "tok-2");

    // Here the prefix m is bound to DAV:, so elements are matched by namespace rather than by a
    // fixed D: prefix.
    const std::optional<TDavMultiStatus> home = ParseMultiStatus(
        "<m:multistatus xmlns:m='DAV:'><m:response><m:href>/</m:href><m:propstat><m:prop>"
        "<m:current-user-principal><m:href>/p/anna/</m:href></m:current-user-principal>"
        "<m:resourcetype><m:collection/><a:addressbook xmlns:a='urn:ietf:params:xml:ns:carddav'/>"
        "</m:resourcetype></m:prop><m:status>HTTP/1.1 200 OK</m:status></m:propstat>"
        "</m:response></m:multistatus>",
        error);
    ASSERT_TRUE(home) << error.toStdString();
    EXPECT_EQ(home->Responses[0].CurrentUserPrincipal, "/p/anna/");
    // Taken from the CardDAV addressbook element inside resourcetype.
    EXPECT_TRUE(home->Responses[0].IsAddressBook);

    // Any declared document type is refused outright, before an entity could expand. A null Error
    // checks only the prefix of the generic unreadable-XML message.
    const struct {
        const char* Label;
        QByteArray Body;
        const char* Error;
    } refused[] = {
        {"an external entity",
         "<?xml version='1.0'?><!DOCTYPE m [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
         "<D:multistatus xmlns:D='DAV:'><D:response><D:href>&x;</D:href></D:response>"
         "</D:multistatus>",
         "the server's answer declares a document type, which is not read"},
        {"entities that multiply",
         "<!DOCTYPE m [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
         "<D:multistatus xmlns:D='DAV:'><D:response><D:href>&b;</D:href></D:response>"
         "</D:multistatus>",
         "the server's answer declares a document type, which is not read"},
        {"an undeclared entity",
         "<D:multistatus xmlns:D='DAV:'><D:response><D:href>&x;</D:href></D:response>"
         "</D:multistatus>",
         nullptr},
        {"an HTML page", "<html><body>Login</body></html>",
         "the server's answer is no WebDAV multistatus"},
        {"cut short", "<D:multistatus xmlns:D='DAV:'><D:response><D:href>/a", nullptr},
        {"empty", "", nullptr},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Label);
        // Cleared so that each check sees only this case's message.
        error.clear();
        EXPECT_FALSE(ParseMultiStatus(c.Body, error));
        if (c.Error != nullptr)
            EXPECT_EQ(error.toStdString(), c.Error);
        else
            EXPECT_TRUE(error.startsWith("the server's answer is not readable XML"))
                << error.toStdString();
    }
}

} // namespace
