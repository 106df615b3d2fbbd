// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/help.h"

#include "HelpPageFixture.h"
#include "support/FakePlatform.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class HelpFormTest : public ::testing::Test {
protected:
    // The fakes record opened URLs and prompts instead of starting a browser or showing a dialog,
    // and the form is built with both.
    TFakeLauncher Launcher;
    TFakePrompts Prompts;
    THelpForm Form{&Launcher, &Prompts};

    // Looks up a child by object name, and a missing child fails the test with that name.
    template <class T> T* Find(const char* name) {
        T* child = Form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

TEST_F(HelpFormTest, ShowsItsTexts) {
    EXPECT_EQ(Form.objectName(), "HelpForm");
    EXPECT_EQ(Form.windowTitle(), "Tovan Help");
    EXPECT_EQ(Find<QLabel>("Label2")->text(),
              "Tovan Help is available online. Follow this link to connect to the");
    EXPECT_TRUE(Find<QLabel>("Label2")->wordWrap());
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Tovan homepage");
    EXPECT_EQ(Find<QPushButton>("Button1")->text(), "&Close");
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
}

TEST(HelpForm, EnterEscapeAndCloseAllCloseWithCancel) {
    const std::pair<const char*, std::function<void(THelpForm&)>> cases[] = {
        {"Enter", [](THelpForm& f) { QTest::keyClick(&f, Qt::Key_Return); }},
        {"Escape", [](THelpForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"Close",
         [](THelpForm& f) {
             QTest::mouseClick(f.findChild<QPushButton*>("Button1"), Qt::LeftButton);
         }},
    };
    for (const auto& [label, press] : cases) {
        TFakeLauncher launcher;
        TFakePrompts prompts;
        THelpForm form(&launcher, &prompts);
        form.show();
        // The result is set to Accepted first, so reading Rejected afterwards shows that the key
        // or the button set it.
        form.setResult(QDialog::Accepted);
        press(form);
        EXPECT_FALSE(form.isVisible()) << label;
        EXPECT_EQ(form.result(), QDialog::Rejected) << label;
    }
}

TEST_F(HelpFormTest, TheLinkOpensTheHelpPage) {
    THelpCache cache;
    Form.show();
    auto* link = Find<QLabel>("Label1");
    // Clicks the middle of the link label.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // The link opens the local page from THelpCache, and that page's contents match the bundled
    // index.html resource.
    EXPECT_EQ(Launcher.Opened, QList<QUrl>{cache.PageUrl()});
    EXPECT_EQ(THelpCache::Read(cache.PageUrl().toLocalFile()),
              THelpCache::Read(":/help/index.html"));
    // Finish completes the pending launch, and a launch that succeeds raises no prompt.
    Launcher.Finish();
    EXPECT_TRUE(Prompts.Asked.isEmpty());

    Launcher.Succeeds = false;
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // A failed launch is reported only once the launcher finishes, so no warning appears at the
    // click.
    EXPECT_TRUE(Prompts.Asked.isEmpty()) << "the result is not known yet";
    Launcher.Finish();
    EXPECT_EQ(
        Prompts.Texts(),
        QStringList{"Unable to start your browser. Please check that it is installed correctly."});
    // The failure shows as a single prompt with the warning icon.
    EXPECT_EQ(Prompts.Asked.value(0).Icon, TPromptIcon::Warning);
}

} // namespace
