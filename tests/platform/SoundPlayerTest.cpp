// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundPlayer.h"

#include "TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct TBadSound {
    const char* Label;
    const char* Name;
    const char* Contents; // nullptr: the file does not exist
};

TEST(MediaSoundPlayer, ReportsASoundItCannotPlayOnceWithoutBlocking) {
    const TBadSound cases[] = {
        {"missing file", "missing.wav", nullptr},
        {"not a sound", "notes.wav", "these are not the sounds you are looking for\r\n"},
    };
    for (const TBadSound& c : cases) {
        TTempDir dir;
        if (c.Contents != nullptr)
            dir.Write(c.Name, c.Contents);
        TMediaSoundPlayer player;
        QSignalSpy failed(&player, &TSoundPlayer::Failed);

        player.Play(QString::fromStdString(dir.File(c.Name)));
        // Play hands the work to the event loop and returns; a missing file is known at once, so
        // a report already here would mean Play ran the loop itself (or blocked until it knew).
        if (c.Contents == nullptr) {
            EXPECT_EQ(failed.count(), 0) << c.Label << ": reported from the event loop";
        }

        ASSERT_TRUE(failed.count() > 0 || failed.wait(5000)) << c.Label;
        EXPECT_FALSE(failed.first().first().toString().isEmpty()) << c.Label << ": a reason";
        // GStreamer reports a file it cannot read twice ("Could not determine type of stream",
        // then "Internal data stream error"): one failure, one report (and one box).
        EXPECT_FALSE(failed.wait(1500)) << c.Label << ": " << failed.count() << " reports";
        // The next try is a failure of its own.
        player.Play(QString::fromStdString(dir.File(c.Name)));
        EXPECT_TRUE(failed.wait(5000)) << c.Label << ": tried again";
        player.Stop();
    }
}

} // namespace
