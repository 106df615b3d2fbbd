// SPDX-License-Identifier: GPL-3.0-or-later
// Address book passwords: QtKeychain on a real Secret Service (GNOME Keyring on a private
// session bus), and the window's passwords where no store answers.
#include "platform/SecretStore.h"
#include "platform/networkmodule/KeychainBackend.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>

#include "TempDir.h"
#include "support/FakePlatform.h"
#include "support/PrivateBus.h"
#include "support/SecretService.h"

namespace {

struct TRead {
    std::optional<QString> Password;
    TSecretFault Fault = TSecretFault::None;
    QString Error;
};

// Reads `key` and waits for the answer, which must come from the event loop.
template <class TStore> std::optional<TRead> Read(TStore& store, const QString& key) {
    std::optional<TRead> read;
    bool synchronous = true;
    store.Read(key, [&](std::optional<QString> password, TSecretFault fault, QString error) {
        EXPECT_FALSE(synchronous) << "answered before Read returned";
        read = TRead{std::move(password), fault, std::move(error)};
    });
    synchronous = false;
    if (!QTest::qWaitFor([&] { return read.has_value(); }, 20000))
        return std::nullopt;
    return read;
}

// Writes or removes and waits; the error text, or "<no answer>".
template <class F> QString Wait(F call) {
    std::optional<QString> error;
    call([&](const QString& e) { error = e; });
    return QTest::qWaitFor([&] { return error.has_value(); }, 20000)
               ? *error
               : QStringLiteral("<no answer>");
}

const QString kKey =
    QStringLiteral("address book anna at https://cloud.example.com/remote.php/dav");

TEST(QtKeychainBackend, WritesReadsAndRemovesOnARealSecretService) {
    // A skip inside the private bus would count as a failure there.
    if (const QString missing = SecretServiceMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TTempDir home;
    const QString why = StartSecretService(QString::fromStdString(home.Path()));
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TQtKeychainBackend store(10000);

    EXPECT_EQ(Wait([&](auto done) { store.Write(kKey, QStringLiteral("s3cret ä"), done); }),
              QString());
    // Where a user finds it with secret-tool, as the README says.
    const TLookup lookup = SecretToolLookup(TovanSecretAttributes(kKey));
    EXPECT_TRUE(lookup.Found);
    EXPECT_EQ(lookup.Secret, QStringLiteral("s3cret ä"));
    std::optional<TRead> read = Read(store, kKey);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Password, QStringLiteral("s3cret ä"));

    EXPECT_EQ(Wait([&](auto done) { store.Remove(kKey, done); }), QString());
    EXPECT_FALSE(SecretToolLookup(TovanSecretAttributes(kKey)).Found);
    read = Read(store, kKey);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Password, std::nullopt);
    EXPECT_EQ(read->Fault, TSecretFault::NotStored);
    // Removing what is not there is no fault.
    EXPECT_EQ(Wait([&](auto done) { store.Remove(kKey, done); }), QString());
}

TEST(QtKeychainBackend, WithoutASecretServiceSaysNoneAnswers) {
    if (!InsidePrivateBus())
        return RunInPrivateBus();
    TQtKeychainBackend store(10000);
    const std::optional<TRead> read = Read(store, kKey);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Password, std::nullopt);
    EXPECT_EQ(read->Fault, TSecretFault::NoStore);
    EXPECT_TRUE(read->Error.startsWith("no secret store answers: ")) << read->Error.toStdString();
    const QString written = Wait([&](auto done) { store.Write(kKey, QStringLiteral("x"), done); });
    EXPECT_TRUE(written.startsWith("no secret store answers: ")) << written.toStdString();
}

// The window's passwords: typed ones are kept in memory, and only there where the store does
// not take them; a password neither holds is asked for once.
TEST(SessionSecrets, KeepTypedPasswordsAndAskOnceForMissingOnes) {
    TFakeSecretStore store;
    TFakePrompts prompts;
    TSessionSecrets secrets(&store, prompts);

    // A store that answers: the password goes there, and a read finds it without a question.
    EXPECT_EQ(Wait([&](auto done) { secrets.Write(kKey, QStringLiteral("one"), done); }),
              QString());
    EXPECT_EQ(store.Stored.value(kKey), QStringLiteral("one"));
    EXPECT_FALSE(secrets.KeptInMemory(kKey));
    EXPECT_EQ(Read(secrets, kKey)->Password, QStringLiteral("one"));

    // A store that does not answer: the password stays in memory only, and that is said.
    store.Answers = false;
    const QString other = QStringLiteral("address book bo at https://dav.example.org/");
    EXPECT_TRUE(Wait([&](auto done) {
                    secrets.Write(other, QStringLiteral("two"), done);
                }).startsWith("no secret store answers"));
    EXPECT_TRUE(secrets.KeptInMemory(other));
    EXPECT_EQ(Read(secrets, other)->Password, QStringLiteral("two"));
    EXPECT_TRUE(prompts.Asked.isEmpty());

    // A password nobody holds is asked for, once, and kept in memory; the answer also serves a
    // second read of the same key that waited for it.
    const QString third = QStringLiteral("address book cy at https://dav.example.net/");
    prompts.Passwords << QStringLiteral("three");
    std::optional<QString> first;
    std::optional<QString> second;
    secrets.Read(third, [&](std::optional<QString> p, TSecretFault, QString) { first = p; });
    secrets.Read(third, [&](std::optional<QString> p, TSecretFault, QString) { second = p; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 5000));
    EXPECT_EQ(*first, QStringLiteral("three"));
    EXPECT_EQ(*second, QStringLiteral("three"));
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_TRUE(prompts.Asked[0].Text.contains(third)) << prompts.Asked[0].Text.toStdString();
    EXPECT_TRUE(prompts.Asked[0].Text.contains("kept only in memory until Tovan ends"));
    EXPECT_TRUE(secrets.KeptInMemory(third));

    // A question the user cancelled is not asked again in this run.
    const QString fourth = QStringLiteral("address book di at https://dav.example.com/");
    std::optional<TRead> read = Read(secrets, fourth);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Password, std::nullopt);
    EXPECT_EQ(read->Fault, TSecretFault::NoStore);
    EXPECT_TRUE(read->Error.endsWith("; no password was typed")) << read->Error.toStdString();
    read = Read(secrets, fourth);
    EXPECT_EQ(read->Password, std::nullopt);
    EXPECT_EQ(prompts.Asked.size(), 2);

    // Removing forgets it in memory as well.
    EXPECT_EQ(Wait([&](auto done) { secrets.Remove(other, done); }),
              QStringLiteral("no secret store answers: test"));
    EXPECT_FALSE(secrets.KeptInMemory(other));
    store.Answers = true;
    EXPECT_EQ(Read(secrets, kKey)->Password, QStringLiteral("one"));
    EXPECT_EQ(Wait([&](auto done) { secrets.Remove(kKey, done); }), QString());
    EXPECT_FALSE(store.Stored.contains(kKey));
}

} // namespace
