#include "platform/SoundPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

TMediaSoundPlayer::TMediaSoundPlayer(QObject* parent) : TSoundPlayer(parent) {}

void TMediaSoundPlayer::Play(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) {
        // Reported from the event loop, as the player's own failures are.
        QTimer::singleShot(0, this, [this, fileName] {
            Q_EMIT Failed(QStringLiteral("The file %1 does not exist").arg(fileName));
        });
        return;
    }
    // The backend starts only when a sound is wanted: most runs never play one.
    if (FPlayer == nullptr) {
        FPlayer = new QMediaPlayer(this);
        FOutput = new QAudioOutput(this);
        FPlayer->setAudioOutput(FOutput);
        connect(FPlayer, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& reason) { Q_EMIT Failed(reason); });
    }
    FPlayer->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    FPlayer->play();
}

void TMediaSoundPlayer::Stop() {
    if (FPlayer == nullptr)
        return;
    FPlayer->stop();
    FPlayer->setSource(QUrl());
}
