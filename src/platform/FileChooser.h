// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The common Open and Save file dialogs. `filter` is in Qt's form ("Name (*.ext);;...").
// Both return the chosen file's full path, or an empty text when the user cancelled.
class TFileChooser {
public:
    virtual ~TFileChooser() = default;
    virtual QString OpenFileName(QWidget* parent, const QString& caption,
                                 const QString& filter) = 0;
    // An Open dialog that also takes the name of a file that does not exist yet, for callers
    // that open such a name as a new, empty file.
    virtual QString OpenOrNewFileName(QWidget* parent, const QString& caption,
                                      const QString& filter) = 0;
    // Does not ask about overwriting an existing file: the caller asks its own question.
    virtual QString SaveFileName(QWidget* parent, const QString& caption,
                                 const QString& filter) = 0;
    // Chooses an existing folder: its full path, or an empty text when the user cancelled.
    virtual QString FolderName(QWidget* parent, const QString& caption) = 0;
};

// QFileDialog, starting in the current directory.
class TQtFileChooser final : public TFileChooser {
public:
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString OpenOrNewFileName(QWidget* parent, const QString& caption,
                              const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString FolderName(QWidget* parent, const QString& caption) override;
};
