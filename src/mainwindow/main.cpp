// tovan-window: the reminder window. `tovan` starts it with its own path as argv[0].
#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <unistd.h>

#include "config/DataFolder.h"
#include "mainwindow/tovan.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/InstanceGuard.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/SoundPlayer.h"
#include "platform/StartupEntries.h"
#include "platform/TrayShell.h"

namespace {

int SignalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // Nothing but a write is safe here; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT (a logout, a kill, Ctrl+C) close the window the normal way, so that the
// settings are saved.
void CloseOnSignals(TTovanForm& form) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, &form);
    QObject::connect(notifier, &QSocketNotifier::activated, &form, [&form] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(SignalPipe[1], &byte, 1);
        form.close();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// The data folder, created when missing; empty with `error` set when it cannot be used.
QString PrepareDataFolder(QString& error) {
    const std::string folder = DataFolderPath();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = QStringLiteral("Unable to create the folder %1: %2")
                    .arg(QString::fromStdString(folder), QString::fromStdString(ec.message()));
        return QString();
    }
    if (::chdir(folder.c_str()) != 0) {
        error =
            QStringLiteral("Unable to open the folder %1: %2")
                .arg(QString::fromStdString(folder), QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    return QString::fromStdString(folder) + QLatin1Char('/');
}

} // namespace

int main(int argc, char** argv) {
    // Beyond the file size limit a write then fails with "File too large" and the save reports
    // it, instead of the signal ending the program with its changes unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    const QString argv0 = QString::fromLocal8Bit(argc > 0 ? argv[0] : "");
    QApplication app(argc, argv);
    // The application's title. Set as the name, not the display name: Qt would append a display
    // name to every window caption ("Tovan — Tovan for Windows"), and the caption is "Tovan".
    QApplication::setApplicationName(QStringLiteral("Tovan for Windows"));
    // The window hides into the tray; only FormClose and the close-down end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    TMessageBoxPrompts prompts;

    QString error;
    const QString programDir = PrepareDataFolder(error);
    if (programDir.isEmpty()) {
        prompts.Error(nullptr, error);
        return 1;
    }

    TInstanceGuard guard(QStringLiteral("CpbccwngUlgEbxbc"));
    if (!guard.TryLock()) {
        prompts.Ask(nullptr, TPromptIcon::Error, QStringLiteral("Application already running"),
                    QStringLiteral("Instance of this application is already running."),
                    TPromptButtons::Ok);
        return 0;
    }

    const QString exeName =
        QDir::isAbsolutePath(argv0) ? argv0 : QCoreApplication::applicationFilePath();

    TSystemClock clock;
    TQtTrayShell tray;
    TXdgAutostart startup;
    TMediaSoundPlayer sound;
    TDesktopLauncher launcher;
    TQtFileChooser files;
    const TPlatform platform{&clock, &prompts, &tray, &startup, &sound, &launcher, &files};

    TTovanForm form(platform, programDir, exeName);
    CloseOnSignals(form);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.close(); });
    form.FormCreate();
    if (!form.StartsHidden())
        form.show();
    return QApplication::exec();
}
