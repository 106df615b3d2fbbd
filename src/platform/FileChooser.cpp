#include "platform/FileChooser.h"

#include <QFileDialog>

QString TQtFileChooser::OpenFileName(QWidget* parent, const QString& caption,
                                     const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString TQtFileChooser::SaveFileName(QWidget* parent, const QString& caption,
                                     const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
