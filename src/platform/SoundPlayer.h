// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Plays one sound file without blocking.
class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TSoundPlayer() override = default;
    // Starts playing; returns at once. A file that cannot be opened or played is reported
    // through Failed, once for each Play, never by blocking.
    virtual void Play(const QString& fileName) = 0;
    // Stops and closes the file.
    virtual void Stop() = 0;

Q_SIGNALS:
    void Failed(const QString& reason);
};

class QMediaPlayer;
class QAudioOutput;
// QMediaPlayer with the default (GStreamer) backend, created on first use.
class TMediaSoundPlayer final : public TSoundPlayer {
    Q_OBJECT
public:
    explicit TMediaSoundPlayer(QObject* parent = nullptr);
    void Play(const QString& fileName) override;
    void Stop() override;

private:
    QMediaPlayer* FPlayer = nullptr;
    QAudioOutput* FOutput = nullptr;
    bool FFailed = false; // the current sound's failure was reported
};
