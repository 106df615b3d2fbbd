// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Icons.h"

#include <gtest/gtest.h>

namespace {

TEST(Icons, EveryFlagFrameAndTheProgramIconAreThere) {
    QStringList names{"MAINICON"};
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("ICON_%1").arg(i);
    for (const QString& name : names) {
        EXPECT_FALSE(IconResource(name).isNull()) << name.toStdString();
        EXPECT_EQ(IconPixmap(name).size(), QSize(32, 32)) << name.toStdString();
    }
    EXPECT_NE(IconPixmap("ICON_1").toImage(), IconPixmap("ICON_2").toImage());
}

TEST(Icons, AMissingNameGivesNothing) {
    EXPECT_TRUE(IconResource("ICON_11").isNull());
    EXPECT_TRUE(IconPixmap("ICON_11").isNull());
    EXPECT_TRUE(IconResource("").isNull());
}

} // namespace
