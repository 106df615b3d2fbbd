// SPDX-License-Identifier: GPL-3.0-or-later
// The network module as the window meets it: one that cannot be loaded fails each address book
// and each password question with the loader's reason, and crashes nothing.
#include "platform/AddressBookRefresh.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "TempDir.h"
#include "support/FakePlatform.h"

namespace {

TEST(NetworkModule, AModuleThatCannotBeLoadedFailsEachBookAndPasswordWithTheReason) {
    const struct {
        const char* Label;
        const char* Contents; // nullptr: no file; "": the sound module in its place
        const char* Reason;   // the loader's words, at the end of the message
    } cases[] = {
        {"missing module", nullptr, "The shared library was not found."},
        {"not a module", "not a shared library\n", "is not a valid ELF object (file too small)"},
        {"another module", "", "it is another module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir home;
        std::string module = home.File("tovan-network.so");
        if (c.Contents == nullptr)
            module = home.File("gone/tovan-network.so");
        else if (*c.Contents == '\0')
            module = TOVAN_SOUND_MODULE;
        else
            home.Write("tovan-network.so", c.Contents);
        home.Write("family.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nBDAY:1980-03-25\r\n"
                                 "END:VCARD\r\n");
        const QString prefix =
            QStringLiteral("The network module %1 cannot be loaded: ").arg(module.c_str());

        // A file and a web address with a password: neither gets as far as its source.
        TFakeSecretStore secrets;
        TAddressBookRefresh refresh(home.Path(), &secrets, QString::fromStdString(module));
        const std::vector<TAddressBook> books = {
            {1, "Family", home.File("family.vcf"), "", "", true},
            {2, "Far", "https://dav.example.com/", "anna", "", true},
        };
        std::optional<std::vector<TRefreshOutcome>> outcomes;
        ASSERT_TRUE(refresh.Start(books, TDate{2026, 12, 12}, "2026-12-12 10:00:00",
                                  [&](const std::vector<TRefreshOutcome>& o) { outcomes = o; }));
        EXPECT_FALSE(outcomes.has_value()) << "answered from the event loop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.has_value(); }, 5000));
        ASSERT_EQ(outcomes->size(), 2u);
        for (const TRefreshOutcome& outcome : *outcomes) {
            EXPECT_FALSE(outcome.Succeeded) << outcome.Book.Name;
            EXPECT_TRUE(outcome.Error.startsWith(prefix) && outcome.Error.endsWith(c.Reason) &&
                        outcome.Error.size() > prefix.size())
                << outcome.Error.toStdString();
            // The cache says so too, for the window's next start.
            EXPECT_EQ(
                ReadAddressBookCache(home.Path(), outcome.Book.Number, outcome.Book.Url).Error,
                outcome.Error.toStdString());
        }
        EXPECT_TRUE(secrets.Calls.isEmpty()) << secrets.Calls.join(", ").toStdString();

        // The secret store does not answer, for the same reason.
        TKeychainStore store(10000, QString::fromStdString(module));
        std::optional<QString> read;
        TSecretFault fault = TSecretFault::None;
        store.Read(QStringLiteral("key"),
                   [&](std::optional<QString> password, TSecretFault f, const QString& error) {
                       EXPECT_EQ(password, std::nullopt);
                       fault = f;
                       read = error;
                   });
        std::optional<QString> written;
        store.Write(QStringLiteral("key"), QStringLiteral("secret"),
                    [&](const QString& error) { written = error; });
        std::optional<QString> removed;
        store.Remove(QStringLiteral("key"), [&](const QString& error) { removed = error; });
        EXPECT_FALSE(read || written || removed) << "answered from the event loop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return read && written && removed; }, 5000));
        EXPECT_EQ(fault, TSecretFault::NoStore);
        for (const std::optional<QString>& error : {read, written, removed})
            EXPECT_EQ(*error, outcomes->front().Error);
    }
}

} // namespace
