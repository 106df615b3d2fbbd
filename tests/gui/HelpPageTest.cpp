// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/HelpPage.h"

#include "HelpPageFixture.h"
#include "system/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// An installed window opens the page its package installed and writes nothing into the cache;
// without an installed page, as in a build folder, it opens a copy of its own page there.
TEST(HelpPage, AnInstalledWindowOpensTheInstalledPage) {
    THelpCache cache;
    TTempDir tree;
    const QString window = QString::fromStdString(tree.File("usr/libexec/tovan/tovan-window"));
    const QString page = QString::fromStdString(InstalledHelpPage(window.toStdString()));
    ASSERT_TRUE(page.startsWith(QString::fromStdString(tree.Path()) + '/')) << page.toStdString();

    EXPECT_EQ(HelpPageUrl(window), cache.PageUrl()) << "no page installed";
    EXPECT_EQ(THelpCache::Read(cache.PageUrl().toLocalFile()), THelpCache::Read(kHelpPageResource));
    ASSERT_TRUE(QDir(QFileInfo(cache.PageUrl().toLocalFile()).path()).removeRecursively());

    ASSERT_TRUE(QDir().mkpath(QFileInfo(page).path()));
    QFile installed(page);
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write("<p>installed</p>");
    installed.close();
    EXPECT_EQ(HelpPageUrl(window), QUrl::fromLocalFile(page));
    EXPECT_FALSE(QFileInfo::exists(cache.PageUrl().toLocalFile())) << "copied all the same";
    EXPECT_EQ(THelpCache::Read(page), "<p>installed</p>");
}

} // namespace
