// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window started in a fresh data folder over the platform doubles: dialogs are recorded
// instead of run (Fake.Desktop), the program's end is counted, and the clock stands where the
// test puts it.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

#include "TempDir.h"
#include "config/TaalUnit.h"
#include "mainwindow/tovan.h"
#include "support/FakePlatform.h"

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (const QString& text : list)
        *out << " \"" << text.toStdString() << '"';
    *out << " }";
}

// A settings file in the current format that only pins what the tests rely on; everything
// else takes its default.
inline std::string IniText(const std::string& extra = {}) {
    return "[general]\r\nclose if no birthdays=0\r\n" + extra;
}

// A .tvd file with the given entry lines after the header.
inline std::string TvdText(const std::string& entries) {
    return "!This file is generated automatically.\r\n"
           "!You can add birthdays manually as well though.\r\n"
           "!Look at the rest to see how it works\r\n" +
           entries;
}

// A settings file of the earlier versions, as they wrote it.
inline std::string OldIni(const std::string& lookForward = "14") {
    return "!inifile version 2.1\r\n"
           "*window position and size*\r\n33\r\n44\r\n300\r\n200\r\n"
           "*menu visible*\r\n1\r\n"
           "*counter/date/moon/birthdays/age*\r\n1\r\n1\r\n0\r\n1\r\n1\r\n"
           "*counter settings*\r\n01.01.2027\r\nTurn on counterdate: yes\r\nthe year 2027\r\n"
           "*traybar/hide birthdays/seconds/days*\r\n1\r\n0\r\n0\r\n0\r\n"
           "*date short/moon short*\r\n0\r\n0\r\n"
           "*Styles*\r\nBold\r\nRegular\r\nRegular\r\nRegular\r\nRegular\r\nRegular\r\n"
           "*Sizes*\r\n10\r\n10\r\n10\r\n10\r\n10\r\n10\r\n"
           "*Colors*\r\n0\r\n0\r\n0\r\n0\r\n255\r\n0\r\n"
           "*Look Forward*\r\n" +
           lookForward +
           "\r\n"
           "*Look Back*\r\n1\r\n"
           "*Sound*\r\nno\r\n\r\n";
}

class MainWindowTest : public ::testing::Test {
protected:
    // The window is deleted before the doubles it uses.
    void TearDown() override { Form.reset(); }

    // A folder as a second start finds it: settings, texts and (optionally) a database.
    void PrepareSecondStart(const std::string& ini = IniText(),
                            const std::string& tvd = TvdText("")) {
        Home.Write("tovan.ini", ini);
        TTeksten(Home.File("TovanTexts.tvt")).WriteDefaultTexts();
        if (!tvd.empty())
            Home.Write("tovan.tvd", tvd);
    }

    // `ownEnd`: the program's end also leaves the event loop, as the real one does.
    TTovanForm& Start(bool ownEnd = false) {
        TPlatform platform = Fake.Platform();
        if (Tray != nullptr)
            platform.Tray = Tray;
        Form = std::make_unique<TTovanForm>(platform, QString::fromStdString(Home.Path() + "/"),
                                            QStringLiteral("/opt/tovan/bin/tovan"));
        Fake.Desktop.Modal = [this](QDialog& dialog) {
            PromptsBeforeDialog << Fake.Prompts.Asked.size();
            if (WhileDialogOpen)
                WhileDialogOpen(dialog);
            return int(QDialog::Rejected);
        };
        if (ownEnd)
            Fake.Desktop.OnQuit = [] { TQtDesktop().Quit(); };
        Form->FormCreate();
        return *Form;
    }

    QLabel* Line(const char* name) const { return Form->findChild<QLabel*>(QLatin1String(name)); }
    QString LineText(const char* name) const {
        const QLabel* line = Line(name);
        return line != nullptr ? line->text() : QStringLiteral("<none>");
    }
    // The names of the lines, top to bottom.
    QStringList LineNames() const {
        QList<QLabel*> labels = Form->findChildren<QLabel*>();
        std::sort(labels.begin(), labels.end(),
                  [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
        QStringList names;
        for (const QLabel* label : labels)
            names << label->objectName();
        return names;
    }
    // Presses the right button on a line, or on "Lines": the window outside the lines.
    void RightPress(const char* name) const {
        QWidget* target = std::string(name) == "Lines" ? Form->centralWidget() : Line(name);
        ASSERT_NE(target, nullptr) << name;
        QTest::mousePress(target, Qt::RightButton, {}, QPoint(2, 2));
    }
    // Shown on screen: Qt withdraws a window of no size while it still counts it as visible.
    bool OnScreen() const {
        return Form->isVisible() && Form->windowHandle() != nullptr &&
               Form->windowHandle()->isVisible() && !Form->testAttribute(Qt::WA_OutsideWSRange);
    }
    QTimer* Timer(const char* name) const { return Form->findChild<QTimer*>(QLatin1String(name)); }
    // The user chooses a command of the window: its item must be there and enabled.
    void Trigger(const char* item) const {
        QAction* action = Form->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // A running timer of the window runs out.
    void Fire(const char* name) const {
        QTimer* timer = Timer(name);
        ASSERT_NE(timer, nullptr) << name;
        ASSERT_TRUE(timer->isActive()) << name;
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")) << name;
    }

    TTempDir Home;
    TChdir Cd{Home.Path()};
    TFakePlatform Fake;
    TTrayShell* Tray = nullptr; // when set, the window's tray in place of the double
    std::unique_ptr<TTovanForm> Form;
    std::function<void(QDialog&)> WhileDialogOpen; // runs in place of a dialog's exec()
    QList<qsizetype> PromptsBeforeDialog;          // message boxes asked before each dialog
};
