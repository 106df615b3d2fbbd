#include "platform/SoundPlayer.h"

#include "TempDir.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct TBadSound {
    const char* Label;
    const char* Name;
    const char* Contents; // nullptr: the file does not exist
};

TEST(MediaSoundPlayer, ReportsASoundItCannotPlayWithoutBlocking) {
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

        QElapsedTimer clock;
        clock.start();
        player.Play(QString::fromStdString(dir.File(c.Name)));
        EXPECT_LT(clock.elapsed(), 1000) << c.Label << ": Play returns at once";

        ASSERT_TRUE(failed.count() > 0 || failed.wait(5000)) << c.Label;
        EXPECT_FALSE(failed.first().first().toString().isEmpty()) << c.Label << ": a reason";
        player.Stop();
    }
}

} // namespace
