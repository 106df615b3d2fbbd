/*
 * Tests a named lock that one holder at a time can claim, through a "<name>.lock" file in a given
 * folder or, by default, in XDG_RUNTIME_DIR. TryLock succeeds again for the guard that already
 * holds the lock and fails for another guard of the same name while the holder lives. Ending the
 * guard removes the file. The file starts with the holder's process id: a lock naming a process
 * that no longer runs is taken over, while one naming a running process holds even when the file
 * is an hour old.
 */
#include "platform/InstanceGuard.h"

#include "TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Folder(const TTempDir& dir) {
    return QString::fromStdString(dir.Path());
}

TEST(InstanceGuard, OneHolderAtATime) {
    TTempDir dir;
    // Held by pointer so that reset() can end the holder partway through.
    auto first = std::make_unique<TInstanceGuard>("CpbccwngUlgEbxbc", Folder(dir));
    ASSERT_TRUE(first->TryLock());
    EXPECT_TRUE(first->TryLock()) << "asking again keeps the lock";
    EXPECT_TRUE(QFileInfo::exists(Folder(dir) + "/CpbccwngUlgEbxbc.lock"));

    TInstanceGuard second("CpbccwngUlgEbxbc", Folder(dir));
    EXPECT_FALSE(second.TryLock()) << "the first guard still holds the lock";
    TInstanceGuard other("SomethingElse", Folder(dir));
    EXPECT_TRUE(other.TryLock()) << "another name is another lock";

    first.reset();
    EXPECT_TRUE(second.TryLock()) << "released when its holder ends";
}

// A holder in another process: a child of this test that sleeps until it is killed, named in a
// lock file written as Tovan writes it.
TEST(InstanceGuard, AHolderKeepsItsLockUntilItIsKilled) {
    TTempDir dir;
    const QString lockFile = Folder(dir) + "/CpbccwngUlgEbxbc.lock";
    QByteArray contents;
    {
        TInstanceGuard own("CpbccwngUlgEbxbc", Folder(dir));
        ASSERT_TRUE(own.TryLock());
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
    }
    // Ending the guard removed its file; only the copied contents are kept, as a model for the
    // file written below.
    ASSERT_FALSE(QFileInfo::exists(lockFile));

    int wake[2];
    // The child blocks reading this pipe; if the test dies, its write end closes, the read returns
    // and the child exits instead of outliving it.
    ASSERT_EQ(::pipe(wake), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Only async-signal-safe calls in the child of a threaded process.
        char byte;
        ::close(wake[1]);
        (void)::read(wake[0], &byte, 1);
        ::_exit(0);
    }
    ::close(wake[0]);
    {
        QFile file(lockFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The child's pid replaces the text before the first newline, and the rest of the real
        // lock file is kept.
        file.write(QByteArray::number(holder) + contents.mid(contents.indexOf('\n')));
        ASSERT_TRUE(file.flush());
        // However old the lock, a running holder keeps it.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }

    TInstanceGuard second("CpbccwngUlgEbxbc", Folder(dir));
    EXPECT_FALSE(second.TryLock()) << "the holder is running";

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(wake[1]);
    EXPECT_TRUE(second.TryLock()) << "the lock of a killed holder is taken over";
    TInstanceGuard third("CpbccwngUlgEbxbc", Folder(dir));
    EXPECT_FALSE(third.TryLock()) << "and now held again";
}

TEST(InstanceGuard, DefaultsToTheRuntimeFolder) {
    TTempDir dir;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.Path()));
    {
        TInstanceGuard guard("CpbccwngUlgEbxbc");
        EXPECT_TRUE(guard.TryLock());
        EXPECT_TRUE(QFileInfo::exists(Folder(dir) + "/CpbccwngUlgEbxbc.lock"));
    }
    // Restores the variable, unsetting it if it was unset before, so later tests see the old
    // environment.
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

} // namespace
