// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up timing: a bare Qt Widgets window with one line of text.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Today is Saturday, December 12, 2026"));
    label.setWindowTitle(QStringLiteral("Bare"));
    label.show();
    return QApplication::exec();
}
