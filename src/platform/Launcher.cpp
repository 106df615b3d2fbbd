#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QProcess>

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

bool TDesktopLauncher::StartProgram(const QString& commandLine) {
    QStringList args = SplitCommand(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args);
}

bool TDesktopLauncher::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
