// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SecretService.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

// Returns why the keyring tests cannot run, or an empty text when both tools are on PATH.
QString SecretServiceMissing() {
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        return QStringLiteral("gnome-keyring-daemon is not installed (Debian package "
                              "gnome-keyring, scripts/install-deps test)");
    if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
        return QStringLiteral("secret-tool is not installed (Debian package libsecret-tools)");
    return QString();
}

// Returns an empty text once the keyring answers; otherwise it returns the reason.
QString StartSecretService(const QString& home) {
    if (const QString missing = SecretServiceMissing(); !missing.isEmpty())
        return missing;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    // The daemon and the clients of this process look in these folders.
    const QString data = home + QStringLiteral("/data");
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(data);
    QDir().mkpath(runtime);
    // The runtime folder must be private to its owner, as the XDG runtime convention requires.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // These variables change this process's own environment before the daemon is started, so the
    // daemon and every later secret-tool call inherit the folders.
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // An empty password would leave the new keyring to a prompt that needs a display.
    process.start(daemon, {QStringLiteral("--daemonize"), QStringLiteral("--unlock"),
                           QStringLiteral("--components=secrets")});
    // With --unlock, the daemon reads this password from its standard input to make and unlock the
    // login keyring. Closing the channel ends that input.
    process.write("tovan-test-keyring");
    process.closeWriteChannel();
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("gnome-keyring-daemon did not start: ") +
               QString::fromLocal8Bit(process.readAllStandardError());
    // The daemon forks away; it answers once its login keyring is made.
    for (int i = 0; i < 100; ++i) {
        QProcess probe;
        probe.start(QStringLiteral("secret-tool"),
                    {QStringLiteral("store"), QStringLiteral("--label=probe"),
                     QStringLiteral("tovan-test-probe"), QStringLiteral("1")});
        probe.write("probe");
        probe.closeWriteChannel();
        if (probe.waitForFinished(5000) && probe.exitCode() == 0) {
            // Clears the probe entry so that the tests find only their own items.
            QProcess::execute(
                QStringLiteral("secret-tool"),
                {QStringLiteral("clear"), QStringLiteral("tovan-test-probe"), QStringLiteral("1")});
            return QString();
        }
        QThread::msleep(50);
    }
    return QStringLiteral("gnome-keyring-daemon made no keyring");
}

// Gives an empty result on a timeout or a nonzero exit, which includes a missing item. Otherwise
// it gives true and the tool's raw output.
TLookup SecretToolLookup(const QStringList& attributes) {
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + attributes);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return {true, QString::fromUtf8(tool.readAllStandardOutput())};
}

// Lists the attributes as name and value pairs, in the form that secret-tool lookup takes them.
QStringList TovanSecretAttributes(const QString& key) {
    return {QStringLiteral("server"), QStringLiteral("Tovan"), QStringLiteral("user"), key};
}
