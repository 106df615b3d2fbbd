// SPDX-License-Identifier: GPL-3.0-or-later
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
        // GStreamer may report one failure more than once: the first report stands for all.
        connect(FPlayer, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& reason) {
                    if (FFailed)
                        return;
                    FFailed = true;
                    Q_EMIT Failed(reason);
                });
    }
    FFailed = false;
    // The same file again is a new try: the player ignores a source it already has.
    FPlayer->setSource(QUrl());
    FPlayer->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    FPlayer->play();
}

void TMediaSoundPlayer::Stop() {
    if (FPlayer == nullptr)
        return;
    FPlayer->stop();
    FPlayer->setSource(QUrl());
}
