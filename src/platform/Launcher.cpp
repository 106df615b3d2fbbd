// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Launcher.h"

#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <utility>

#include "platform/Prompts.h"

// For example, a "b c" d\"e "" gives a, b c, d"e and an empty argument. A backslash before any
// other character stays, so C:\dir is kept whole, and an unclosed quote runs to the end of the
// line.
QStringList SplitCommand(const QString& commandLine) {
    QStringList parts;
    QString current;
    bool inWord = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        if (c == u'\\' && i + 1 < commandLine.size() &&
            (commandLine[i + 1] == u'"' || commandLine[i + 1] == u'\\')) {
            current += commandLine[++i];
            inWord = true;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            inWord = true; // "" is an empty argument
        } else if ((c == u' ' || c == u'\t') && !inQuotes) {
            if (inWord)
                parts << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        parts << current;
    return parts;
}

TDesktopLauncher::TDesktopLauncher(QString opener)
    : FOpener(std::move(opener)), FRunning(std::make_unique<QObject>()) {}

TDesktopLauncher::~TDesktopLauncher() {
    // Handlers are disconnected before the kill, so no result arrives during destruction. Each
    // opener is then given up to one second to end.
    for (QProcess* process : FRunning->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    }
}

void TDesktopLauncher::StartProgram(const QString& commandLine, TDone done) {
    QStringList args = SplitCommand(commandLine);
    // An empty or blank command line has no program, so started is false without trying to run
    // anything.
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    // The program runs on by itself; only whether it could be run is told.
    const bool started = !program.isEmpty() && QProcess::startDetached(program, args);
    // The result is posted through FRunning's event queue. That way done never runs before this
    // call returns, and the queued call is discarded when the launcher, and FRunning with it, is
    // destroyed first.
    QMetaObject::invokeMethod(
        FRunning.get(),
        [done = std::move(done), started] {
            if (done)
                done(started);
        },
        Qt::QueuedConnection);
}

void TDesktopLauncher::OpenUrl(const QUrl& url, TDone done) {
    auto* process = new QProcess(FRunning.get());
    process->setProgram(FOpener);
    // A local file is passed as a plain path; any other address is passed fully percent-encoded.
    process->setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    // Never read: an opener that writes much must not stall on a full pipe.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());

    // Both handlers share `pending`, and std::exchange empties it on first use. So done runs at
    // most once, even when both an error and finished are signalled.
    auto pending = std::make_shared<TDone>(std::move(done));
    const auto finish = [process, pending](bool started) {
        process->deleteLater();
        if (const TDone result = std::exchange(*pending, nullptr))
            result(started);
    };
    // Queued: a program that cannot be run may be reported from within start().
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [finish](QProcess::ProcessError error) {
            // Only FailedToStart is reported here; any other error ends in finished, whose status
            // decides the result.
            if (error == QProcess::FailedToStart)
                finish(false);
        },
        Qt::QueuedConnection);
    QObject::connect(process, &QProcess::finished, process,
                     [finish](int code, QProcess::ExitStatus status) {
                         // A crash or a non-zero exit status, such as an opener that found no
                         // application, reports false.
                         finish(status == QProcess::NormalExit && code == 0);
                     });
    process->start();
}

TLauncher::TDone WarnOnFailure(TPrompts& prompts, QWidget* parent, const QString& what) {
    // The QPointer becomes null if the widget is destroyed before the result arrives, and the
    // warning is then shown without a parent. `prompts` is captured by reference.
    return [&prompts, parent = QPointer<QWidget>(parent), what](bool started) {
        if (!started)
            prompts.Ask(parent.data(), TPromptIcon::Warning, QString(), StartFailedText(what),
                        TPromptButtons::Ok);
    };
}
