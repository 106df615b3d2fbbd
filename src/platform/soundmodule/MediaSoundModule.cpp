// SPDX-License-Identifier: GPL-3.0-or-later
// tovan-sound: the sound module, QMediaPlayer with the default (GStreamer) backend.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include "platform/SoundBackend.h"

namespace {

class TMediaBackend final : public TSoundBackend {
public:
    explicit TMediaBackend(TSoundModule::TFailed failed) {
        FPlayer.setAudioOutput(&FOutput);
        QObject::connect(&FPlayer, &QMediaPlayer::errorOccurred, &FPlayer,
                         [failed = std::move(failed)](QMediaPlayer::Error, const QString& reason) {
                             failed(reason);
                         });
    }

    void Play(const QString& path) override {
        // The player ignores a source it already has.
        FPlayer.setSource(QUrl());
        FPlayer.setSource(QUrl::fromLocalFile(path));
        FPlayer.play();
    }

    void Stop() override {
        FPlayer.stop();
        FPlayer.setSource(QUrl());
    }

private:
    QAudioOutput FOutput; // declared first: the player holds it until the player goes
    QMediaPlayer FPlayer;
};

} // namespace

class TMediaSoundModule final : public QObject, public TSoundModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TOVAN_SOUND_MODULE_IID)
    Q_INTERFACES(TSoundModule)
public:
    std::unique_ptr<TSoundBackend> CreatePlayer(TFailed failed) override {
        return std::make_unique<TMediaBackend>(std::move(failed));
    }
};

#include "MediaSoundModule.moc"
