// SPDX-License-Identifier: GPL-3.0-or-later
// A second start's request to the running window, over a real local socket.
#include "platform/ShowRequests.h"

#include "TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Used as both the group and the user id the child switches to when it acts as another user.
constexpr uid_t kNobody = 65534;

// The zeroed address keeps the last byte of sun_path at zero, because copy stops one short of the
// buffer and adds no terminator; a longer path is cut.
sockaddr_un Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket file as a killed window leaves it: bound, never removed.
void LeaveStaleSocket(const std::string& path) {
    // Binding creates the socket file; closing without unlinking leaves a file that nothing
    // listens on, so a connect to it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = Address(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// In a child process running as another user: connects to `path` and sends the request.
// Its exit status: 0 sent, 1 could not connect, 2 could not become that user.
int AskAsAnotherUser(const std::string& path) {
    // The child sets its group before its user, since after giving up root it could no longer
    // change group; _exit leaves the test process's state untouched.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = Address(path);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(1);
        // The request is exactly the five bytes "show\n"; a short write counts as not sent.
        const bool sent = ::write(fd, "show\n", 5) == 5;
        ::_exit(sent ? 0 : 1);
    }
    // A child that did not exit normally, or a failed waitpid, gives -1.
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A first Ask fails while nothing listens; then the stale file from a killed run must not stop
// Listen from taking the path.
TEST(ShowRequests, ASecondStartOfTheSameUserIsHeardAlsoAfterAKilledRun) {
    TTempDir dir;
    const std::string path = dir.File("tovan.socket");
    EXPECT_FALSE(TShowRequests::Ask(QString::fromStdString(path), 200)) << "nobody listens";
    LeaveStaleSocket(path);

    TShowRequests requests;
    QSignalSpy asked(&requests, &TShowRequests::ShowRequested);
    QString error;
    ASSERT_TRUE(requests.Listen(QString::fromStdString(path), error)) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masking with 077 keeps the group and other permission bits, which must all be clear.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is the user's alone";

    // Two requests in a row show the listener keeps accepting; the count check skips waiting when
    // the signal already came during Ask.
    for (int n = 1; n <= 2; ++n) {
        EXPECT_TRUE(TShowRequests::Ask(QString::fromStdString(path)));
        ASSERT_TRUE(asked.count() == n || asked.wait(5000)) << "request " << n;
    }
}

// Each place must fail Listen with the system's reason in the error text, and Ask there must fail
// as well.
TEST(ShowRequests, APlaceWhereNoSocketCanBeMadeIsReportedWithItsReason) {
    TTempDir dir;
    const struct {
        const char* Label;
        std::string Path;
        const char* Reason;
    } cases[] = {
        {"a missing folder", dir.File("gone/tovan.socket"), "No such file or directory"},
        {"a path longer than a socket address", dir.File(std::string(200, 'x')), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TShowRequests requests;
        QString error;
        EXPECT_FALSE(requests.Listen(QString::fromStdString(c.Path), error));
        EXPECT_TRUE(error.contains(QLatin1String(c.Reason))) << error.toStdString();
        EXPECT_FALSE(TShowRequests::Ask(QString::fromStdString(c.Path), 200));
    }
}

// Anything but the request, or a request cut short, brings nothing forward.
TEST(ShowRequests, OnlyTheWholeRequestIsHeard) {
    TTempDir dir;
    const std::string path = dir.File("tovan.socket");
    TShowRequests requests;
    QSignalSpy asked(&requests, &TShowRequests::ShowRequested);
    QString error;
    ASSERT_TRUE(requests.Listen(QString::fromStdString(path), error)) << error.toStdString();
    // "sh" is cut short, "hide\n" is another word and "show!" lacks the newline; none may emit the
    // signal.
    for (const std::string sent : {"sh", "hide\n", "show!"}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = Address(path);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::write(fd, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        ::close(fd);
    }
    EXPECT_FALSE(asked.wait(300));
    // A real request afterwards is heard exactly once, so the rejected messages left nothing
    // behind that counts as a request.
    EXPECT_TRUE(TShowRequests::Ask(QString::fromStdString(path)));
    EXPECT_TRUE(asked.count() == 1 || asked.wait(5000));
    EXPECT_EQ(asked.count(), 1);
}

// Root runs the tests in CI; it can act as another user.
TEST(ShowRequests, AnotherUserIsNotHeard) {
    // Switching to another user with setuid and setgid needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const struct {
        const char* Label;
        bool OpenToAll; // the socket file's rights opened by hand
        int ChildStatus;
    } cases[] = {
        {"the socket as made", false, 1},
        {"a socket open to everyone", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTempDir dir;
        // The folder is opened to everyone so the other user reaches the socket; only the socket's
        // own rights or the listener can then turn it away.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        const std::string path = dir.File("tovan.socket");
        TShowRequests requests;
        QSignalSpy asked(&requests, &TShowRequests::ShowRequested);
        QString error;
        ASSERT_TRUE(requests.Listen(QString::fromStdString(path), error)) << error.toStdString();
        if (c.OpenToAll) {
            ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
        }

        EXPECT_EQ(AskAsAnotherUser(path), c.ChildStatus);
        // Neither case may emit the signal within the half second.
        EXPECT_FALSE(asked.wait(500));
        // The user's own request still comes through.
        EXPECT_TRUE(TShowRequests::Ask(QString::fromStdString(path)));
        EXPECT_TRUE(asked.count() == 1 || asked.wait(5000));
    }
}

} // namespace
