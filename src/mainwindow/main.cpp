// SPDX-License-Identifier: GPL-3.0-or-later
// tovan-window: the reminder window. `tovan` starts it with its own path as argv[0].
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "base/TextFile.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/tovan.h"
#include "platform/Clock.h"
#include "platform/ColorChooser.h"
#include "platform/Desktop.h"
#include "platform/DisplayPlatform.h"
#include "platform/FileChooser.h"
#include "platform/Icons.h"
#include "platform/Launcher.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/RefreshCommand.h"
#include "platform/SecretStore.h"
#include "platform/ShowRequests.h"
#include "platform/SoundPlayer.h"
#include "platform/StartPreload.h"
#include "platform/StartupEntries.h"
#include "platform/TrayShell.h"
#include "system/DataFolder.h"
#include "system/InstallLayout.h"
#include "system/InstanceLock.h"
#include "system/Memory.h"

namespace {

int SignalPipe[2] = {-1, -1};
// What SIGTERM and SIGINT do, run by the event loop.
std::function<void()> OnEndSignal;
bool EndedBeforeTheWindow = false;

void OnSignal(int) {
    const char byte = 1;
    // Nothing but a write is safe here; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT (a logout, a kill, Ctrl+C) run OnEndSignal once an event loop runs. Set
// before anything can show a box, so that a signal is never lost nor kills a half-done start.
void WatchEndSignals(QObject* owner) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(SignalPipe[1], &byte, 1);
        if (OnEndSignal)
            OnEndSignal();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// The toolkit's messages while it starts are held back: when it finds no display it ends with
// a fatal message that tells the user to reinstall, and the window says what is wrong instead.
QtMessageHandler ToolkitMessages = nullptr;
struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};
std::vector<THeldMessage> HeldMessages;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const std::string message = NoDisplayMessage();
        WriteErrorLine(std::string_view(message).substr(0, message.rfind('\n')));
        std::_Exit(1);
    }
    HeldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

// The held messages, as the toolkit would have written them; later ones go there directly.
void ReleaseStartMessages() {
    qInstallMessageHandler(ToolkitMessages);
    for (const THeldMessage& held : HeldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.c_str());
        if (ToolkitMessages != nullptr)
            ToolkitMessages(held.Type, context, held.Text);
        else
            WriteErrorLine(held.Text.toStdString());
    }
    HeldMessages.clear();
}

// The data folder, created when missing; empty with `error` set when it cannot be used.
QString PrepareDataFolder(QString& error) {
    const std::string folder = DataFolderPath();
    try {
        CreateFolders(folder);
    } catch (const TFileError& e) {
        error = QStringLiteral("Unable to create the folder %1: %2")
                    .arg(QString::fromStdString(folder), QString::fromStdString(e.Reason()));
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

// The `tovan` command that belongs to this window, which a start-up entry starts; without one,
// the path `tovan` handed over, else this program.
QString TovanProgram(const QString& argv0) {
    const QString self = QCoreApplication::applicationFilePath();
    for (const std::string& candidate :
         TovanProgramCandidates(QFile::encodeName(self).toStdString()))
        if (::access(candidate.c_str(), X_OK) == 0)
            return QFile::decodeName(QByteArray::fromStdString(candidate));
    return QDir::isAbsolutePath(argv0) ? argv0 : self;
}

// The last of the start: the windows' icon from the installed icon theme (else the one built
// in), then the start's buffers go back to the system.
void FinishStart() {
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(TOVAN_APP_ID), IconResource(QStringLiteral("MAINICON"))));
    GiveBackFreeMemory();
}

// Calls FinishStart once `window` is first on screen and drawn. Reading the icon themes takes
// longer than the rest of the start, and before the first map it would hold the window up.
class TFinishStartOnceOnScreen final : public QObject {
public:
    explicit TFinishStartOnceOnScreen(QWindow& window) : QObject(&window) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued: the expose draws the window first.
            QTimer::singleShot(0, this, [this] {
                FinishStart();
                deleteLater();
            });
        }
        return false;
    }
};

void FinishStartOnceOnScreen(QWindow& window) {
    if (window.isExposed())
        QTimer::singleShot(0, &window, FinishStart);
    else
        new TFinishStartOnceOnScreen(window);
}

} // namespace

int main(int argc, char** argv) {
    // `tovan --refresh`: the address books' refresh, with no display and no window.
    if (argc == 2 && std::strcmp(argv[1], "--refresh") == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        QCoreApplication app(argc, argv);
        return RunRefreshCommand();
    }
    // Beyond the file size limit a write then fails with "File too large" and the save reports
    // it, instead of the signal ending the program with its changes unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    const QString argv0 = QString::fromLocal8Bit(argc > 0 ? argv[0] : "");
    // The display's choice goes to Qt as an argument, so that programs started from the
    // window do not inherit it.
    std::vector<char*> args(argv, argv + argc);
    const std::optional<std::string> qtPlatform = ChooseQtPlatform();
    char platformOption[] = "-platform";
    std::string platformName = qtPlatform.value_or(std::string());
    if (qtPlatform) {
        args.push_back(platformOption);
        args.push_back(platformName.data());
    }
    int argCount = static_cast<int>(args.size());
    args.push_back(nullptr);
    ToolkitMessages = qInstallMessageHandler(HoldStartMessage);
    TFontConfigPreload fontConfig;
    QApplication app(argCount, args.data());
    const TToolkitPreload preload(fontConfig);
    ReleaseStartMessages();
    QApplication::setStyle(new TIconReadingStyle(QApplication::style()->name()));
    // The application's title. Set as the name, not the display name: Qt would append a display
    // name to every window caption ("Tovan — Tovan for Windows"), and the caption is "Tovan".
    QApplication::setApplicationName(QStringLiteral("Tovan for Windows"));
    // The window hides into the tray; only FormClose and the close-down end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the window exists a signal closes the box that is open and ends the program.
    OnEndSignal = [] {
        EndedBeforeTheWindow = true;
        CloseModalWindows();
    };
    WatchEndSignals(&app);
    // Wayland compositors and docks find the icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVAN_APP_ID));
    // The windows' icon: the one built in, and the installed theme's once the window is up.
    QApplication::setWindowIcon(IconResource(QStringLiteral("MAINICON")));
    TMessageBoxPrompts prompts;

    QString error;
    const QString programDir = PrepareDataFolder(error);
    if (programDir.isEmpty()) {
        prompts.Error(nullptr, error);
        return 1;
    }

    // `tovan --import` takes the same lock while it changes the database.
    const std::string lockPath = InstanceLockPath();
    const QString showRequestPath = QString::fromStdString(ShowRequestPath(lockPath));
    TInstanceLock instanceLock(lockPath);
    switch (ClaimSingleInstance(instanceLock, prompts,
                                [&showRequestPath] { TShowRequests::Ask(showRequestPath); })) {
    case TInstanceClaim::Held:
        break;
    case TInstanceClaim::AlreadyRunning:
        return 0;
    case TInstanceClaim::Unusable:
        return 1;
    }

    const QString exeName = TovanProgram(argv0);

    TSystemClock clock;
    TQtTrayShell tray;
    TXdgAutostart startup;
    TMediaSoundPlayer sound;
    TDesktopLauncher launcher;
    TQtFileChooser files;
    TQtColorChooser colors;
    TDBusNotifier notifier(QStringLiteral("Tovan"), QStringLiteral(TOVAN_APP_ID));
    TKeychainStore keychain;
    TSessionSecrets secrets(&keychain, prompts);
    TQtDesktop desktop;
    const TPlatform platform{&clock, &prompts, &tray,     &startup, &sound,  &launcher,
                             &files, &colors,  &notifier, &secrets, &desktop};

    TTovanForm form(platform, programDir, exeName);
    if (EndedBeforeTheWindow)
        return 0;
    OnEndSignal = [&form] { form.EndSession(); };
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.EndSession(); });
    form.FormCreate();
    if (form.StartupEnded())
        return 0;
    if (!form.StartsHidden()) {
        form.show();
        FinishStartOnceOnScreen(*form.windowHandle());
    } else {
        QTimer::singleShot(0, &app, FinishStart);
    }
    // Once started, a second start brings the window forward, wherever it is.
    TShowRequests showRequests;
    QString listenError;
    if (showRequests.Listen(showRequestPath, listenError)) {
        QObject::connect(&showRequests, &TShowRequests::ShowRequested, &form,
                         &TTovanForm::Viewbirthdays1Click);
    } else {
        // The reason names the runtime folder, which comes from the environment.
        WriteErrorLine(ControlCharactersVisible("tovan: a second start cannot reach this window: " +
                                                listenError.toStdString()));
    }
    const int status = QApplication::exec();
    OnEndSignal = nullptr;
    return status;
}
