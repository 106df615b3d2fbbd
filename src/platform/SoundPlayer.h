// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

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

class TSoundBackend;
// Qt Multimedia with the default (GStreamer) backend, in the sound module (tovan-sound.so),
// which is loaded by the first Play: a start that plays nothing maps none of the media
// libraries. A module that cannot be loaded is a failure of that Play.
class TMediaSoundPlayer final : public TSoundPlayer {
    Q_OBJECT
public:
    // `modulePath`: the sound module; empty, the one beside this program.
    explicit TMediaSoundPlayer(QString modulePath = QString(), QObject* parent = nullptr);
    ~TMediaSoundPlayer() override;
    void Play(const QString& fileName) override;
    void Stop() override;

private:
    // Loads the module and makes the player; empty, with `error` set, when it cannot.
    std::unique_ptr<TSoundBackend> LoadBackend(QString& error);
    void Report(const QString& reason);

    QString FModulePath;
    std::unique_ptr<TSoundBackend> FBackend;
    bool FFailed = false; // the current sound's failure was reported
};
