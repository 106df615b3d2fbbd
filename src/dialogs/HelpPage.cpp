// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/HelpPage.h"

#include "platform/Launcher.h"
#include "system/InstallLayout.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The whole source is read into memory. QSaveFile replaces the target only on commit, so a failed
// copy leaves an earlier copy of that file as it was.
bool CopyFile(const QString& from, const QString& to) {
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(in.readAll());
    return out.commit();
}

} // namespace

QUrl HelpPageUrl(const QString& programPath) {
    const QString installed = QString::fromStdString(InstalledHelpPage(programPath.toStdString()));
    if (QFileInfo(installed).isFile())
        return QUrl::fromLocalFile(installed);
    // The folder of the resource page, ":/help", is copied. Only files directly in it are copied,
    // not its subfolders, and any failed copy gives the empty address.
    const QFileInfo page(QString::fromLatin1(kHelpPageResource));
    const QString source = page.path();
    const QString target =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tovan/help";
    if (!page.exists() || !QDir().mkpath(target))
        return QUrl();
    // Copied every time, so that the page always matches the program that shows it.
    QDirIterator files(source, QDir::Files);
    while (files.hasNext()) {
        files.next();
        if (!CopyFile(files.filePath(), target + u'/' + files.fileName()))
            return QUrl();
    }
    return QUrl::fromLocalFile(target + u'/' + page.fileName());
}

void OpenHelpPage(TLauncher& launcher, TPrompts& prompts, QWidget* parent) {
    TLauncher::TDone warn = WarnOnFailure(prompts, parent, QStringLiteral("browser"));
    const QUrl url = HelpPageUrl();
    // With no address the warning callback is called at once with false, the same call the
    // launcher makes when opening fails later.
    if (url.isEmpty())
        warn(false);
    else
        launcher.OpenUrl(url, std::move(warn));
}
