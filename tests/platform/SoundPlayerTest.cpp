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
        TMediaSoundPlayer player(QStringLiteral(TOVAN_SOUND_MODULE));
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

// A sound module that is missing or broken makes each Play fail with the loader's reason, as a
// sound that cannot be played does, and nothing crashes.
TEST(MediaSoundPlayer, ReportsASoundModuleItCannotLoadAsAFailureToPlay) {
    const TBadSound modules[] = {
        {"missing module", "tovan-sound.so", nullptr},
        {"not a module", "tovan-sound.so", "not a shared library\n"},
    };
    for (const TBadSound& m : modules) {
        TTempDir dir;
        if (m.Contents != nullptr)
            dir.Write(m.Name, m.Contents);
        dir.Write("birthday.wav", "RIFF");
        const QString module = QString::fromStdString(dir.File(m.Name));
        TMediaSoundPlayer player(module);
        QSignalSpy failed(&player, &TSoundPlayer::Failed);

        for (int attempt = 1; attempt <= 2; ++attempt) {
            player.Play(QString::fromStdString(dir.File("birthday.wav")));
            EXPECT_EQ(failed.count(), attempt - 1) << m.Label << ": reported from the event loop";
            ASSERT_TRUE(failed.wait(5000)) << m.Label << ", attempt " << attempt;
            const QString prefix =
                QStringLiteral("The sound player %1 cannot be loaded: ").arg(module);
            const QString reason = failed.last().first().toString();
            EXPECT_TRUE(reason.startsWith(prefix) && reason.size() > prefix.size())
                << m.Label << ": " << reason.toStdString();
        }
        player.Stop();
    }
}

} // namespace
