// SPDX-License-Identifier: GPL-3.0-or-later
// The window's entry guard over the lock that `tovan --import` takes too.
#include <QLockFile>
#include <gtest/gtest.h>
#include <string>

#include "TempDir.h"
#include "mainwindow/SingleInstance.h"
#include "support/FakePlatform.h"
#include "system/InstanceLock.h"

namespace {

const std::string kLockFile = std::string(kInstanceLockName) + ".lock";

TEST(SingleInstanceTest, TakesTheLockOrSaysWhyNot) {
    TTempDir dir;
    TFakePrompts prompts;
    TInstanceLock first(dir.File(kLockFile));
    bool called = false;
    EXPECT_EQ(ClaimSingleInstance(first, prompts, [&called] { called = true; }),
              TInstanceClaim::Held);
    EXPECT_FALSE(called);
    EXPECT_TRUE(prompts.Asked.isEmpty());

    // A second start calls the running window before its box, so that the box is in front.
    TInstanceLock second(dir.File(kLockFile));
    QStringList steps;
    prompts.WhileOpen = [&steps](const TFakePrompts::TAsked&) { steps << "box"; };
    EXPECT_EQ(ClaimSingleInstance(second, prompts, [&steps] { steps << "call"; }),
              TInstanceClaim::AlreadyRunning);
    EXPECT_EQ(steps, QStringList({"call", "box"}));
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_EQ(prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_EQ(prompts.Asked[0].Caption, "Application already running");
    EXPECT_EQ(prompts.Asked[0].Text, "Instance of this application is already running.");
    EXPECT_EQ(prompts.Asked[0].Buttons, TPromptButtons::Ok);
    EXPECT_EQ(prompts.Asked[0].Parent, nullptr);

    // A folder in the lock file's place is no running Tovan: the box says what is wrong.
    prompts.Asked.clear();
    TInstanceLock folder(dir.Path());
    EXPECT_EQ(ClaimSingleInstance(folder, prompts), TInstanceClaim::Unusable);
    ASSERT_EQ(prompts.Asked.size(), 1);
    EXPECT_EQ(prompts.Asked[0].Icon, TPromptIcon::Error);
    EXPECT_EQ(prompts.Asked[0].Text,
              QString::fromStdString("Unable to lock " + dir.Path() + ": Is a directory"));
}

// The previous version's window locked the same file with QLockFile, which flocks it too.
TEST(SingleInstanceTest, AWindowOfThePreviousVersionCountsAsRunning) {
    TTempDir dir;
    QLockFile previous(QString::fromStdString(dir.File(kLockFile)));
    previous.setStaleLockTime(0);
    ASSERT_TRUE(previous.tryLock(0));
    TInstanceLock lock(dir.File(kLockFile));
    EXPECT_FALSE(lock.TryLock());
    previous.unlock();
    EXPECT_TRUE(lock.TryLock());
}

} // namespace
