// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Icons.h"

#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Icons, EveryFlagFrameAndTheProgramIconAreThere) {
    // The program icon plus ICON_1 to ICON_10, eleven names; each must load and give a 32 by 32
    // pixmap.
    QStringList names{"MAINICON"};
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("ICON_%1").arg(i);
    for (const QString& name : names) {
        EXPECT_FALSE(IconResource(name).isNull()) << name.toStdString();
        EXPECT_EQ(IconPixmap(name).size(), QSize(32, 32)) << name.toStdString();
    }
    // Two frames must differ, so one image returned for every name would fail.
    EXPECT_NE(IconPixmap("ICON_1").toImage(), IconPixmap("ICON_2").toImage());
}

TEST(Icons, AMissingNameGivesNothing) {
    // One past the last frame and the empty name both give null results.
    EXPECT_TRUE(IconResource("ICON_11").isNull());
    EXPECT_TRUE(IconPixmap("ICON_11").isNull());
    EXPECT_TRUE(IconResource("").isNull());
}

// The style reads the menu bar's extension arrows itself: they look as the base style's own.
TEST(Icons, TheStyleDrawsTheSameExtensionArrowsAsItsBase) {
    // Compared with a separate fusion style made by the factory; each arrow is checked at three
    // sizes, and the OK button icon, which the style does not read itself, must match too.
    TIconReadingStyle style(QStringLiteral("fusion"));
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("fusion")));
    for (const auto arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(arrow);
        const QIcon ours = style.standardIcon(arrow);
        ASSERT_FALSE(ours.isNull());
        for (const int size : {8, 16, 32})
            EXPECT_EQ(ours.pixmap(size).toImage(),
                      base->standardIcon(arrow).pixmap(size).toImage());
    }
    EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              base->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}

} // namespace
