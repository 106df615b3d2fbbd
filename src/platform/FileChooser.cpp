// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileChooser.h"

#include <QFileDialog>

QString TQtFileChooser::OpenFileName(QWidget* parent, const QString& caption,
                                     const QString& filter) {
    // An empty directory argument makes the dialog start in the current directory; cancelling
    // gives an empty text.
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString TQtFileChooser::OpenOrNewFileName(QWidget* parent, const QString& caption,
                                          const QString& filter) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a typed name that does not exist, while AcceptOpen keeps the dialog an Open
    // dialog.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The desktop's own Open dialogs (GTK, the portal) take existing files only.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty text rather than failing if the selection is empty.
    return dialog.selectedFiles().value(0);
}

QString TQtFileChooser::SaveFileName(QWidget* parent, const QString& caption,
                                     const QString& filter) {
    // The selected filter is not wanted, hence nullptr; DontConfirmOverwrite leaves the overwrite
    // question to the caller.
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString TQtFileChooser::FolderName(QWidget* parent, const QString& caption) {
    // Cancelling gives an empty text.
    return QFileDialog::getExistingDirectory(parent, caption);
}
