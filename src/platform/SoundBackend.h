// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

// The media framework's side of TMediaSoundPlayer, built as a module of its own that the window
// loads when the first sound plays: its libraries (Qt Multimedia, GStreamer, PulseAudio) would
// cost every start time and memory, and most runs play no sound.

// One player of the module.
class TSoundBackend {
public:
    virtual ~TSoundBackend() = default;
    // Starts playing the existing file at the absolute `path`, as a new try also when it is the
    // file played last; returns at once.
    virtual void Play(const QString& path) = 0;
    // Stops and closes the file.
    virtual void Stop() = 0;
};

// The module's entry: makes players.
class TSoundModule {
public:
    // Receives each failure of the player's file, possibly more than one for one Play.
    using TFailed = std::function<void(const QString& reason)>;
    virtual ~TSoundModule() = default;
    virtual std::unique_ptr<TSoundBackend> CreatePlayer(TFailed failed) = 0;
};

#define TOVAN_SOUND_MODULE_IID "io.github.tovan.Tovan.SoundModule/1"
Q_DECLARE_INTERFACE(TSoundModule, TOVAN_SOUND_MODULE_IID)
