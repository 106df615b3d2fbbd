// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileChooser.h"

#include "TempDir.h"
#include "support/WhenShown.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <ostream>

static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct TSeen {
    QString Title;
    QString Folder;
    QString Filter;
    QString Box; // the text of a box the dialog raised instead of accepting
};

// Types `fileName` into the chooser's file dialog and presses Open. A dialog that refuses the
// name raises a box; that box is closed and the dialog cancelled, so the chooser then answers
// an empty text instead of hanging the test.
void TypeIntoFileDialog(const QString& fileName, TSeen& seen) {
    WhenShown<QFileDialog>([fileName, &seen](QFileDialog* dialog) {
        seen.Title = dialog->windowTitle();
        seen.Folder = dialog->directory().absolutePath();
        seen.Filter = dialog->selectedNameFilter();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit == nullptr) {
            ADD_FAILURE() << "no file name field";
            dialog->reject();
            return;
        }
        edit->setText(fileName);
        WhenShown<QMessageBox>(
            [dialog, &seen](QMessageBox* box) {
                seen.Box = box->text();
                box->reject();
                dialog->reject();
            },
            dialog);
        // What its Open button does.
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST(QtFileChooser, OpenOrNewTakesAnExistingFileOrANewName) {
    TTempDir dir;
    TChdir inDir(dir.Path());
    dir.Write("old.tvd", "");
    const QString filter = QStringLiteral("Tovan Database (*.tvd);;All files (*)");
    for (const char* name : {"old.tvd", "new.tvd"}) {
        SCOPED_TRACE(name);
        TQtFileChooser chooser;
        TSeen seen;
        const QString path = QString::fromStdString(dir.File(name));
        TypeIntoFileDialog(path, seen);
        EXPECT_EQ(chooser.OpenOrNewFileName(nullptr, QString(), filter), path);
        EXPECT_EQ(seen.Box, QString());
        EXPECT_EQ(seen.Title, "Open");
        EXPECT_EQ(seen.Folder, QDir::currentPath());
        EXPECT_EQ(seen.Filter, "Tovan Database (*.tvd)");
    }
    EXPECT_EQ(dir.Read("new.tvd"), "<missing>") << "choosing a name creates nothing";
}

TEST(QtFileChooser, OpenTakesExistingFilesOnly) {
    TTempDir dir;
    TChdir inDir(dir.Path());
    TQtFileChooser chooser;
    TSeen seen;
    TypeIntoFileDialog(QString::fromStdString(dir.File("new.tvd")), seen);
    EXPECT_EQ(chooser.OpenFileName(nullptr, QString(), QStringLiteral("All files (*)")), QString());
    EXPECT_FALSE(seen.Box.isEmpty());
}

} // namespace
