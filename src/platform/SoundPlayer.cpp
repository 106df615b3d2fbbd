// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundPlayer.h"

#include <QFileInfo>
#include <QTimer>

#include "platform/ModuleLoader.h"
#include "platform/SoundBackend.h"
#include "system/InstallLayout.h"

TMediaSoundPlayer::TMediaSoundPlayer(QString modulePath, QObject* parent)
    : TSoundPlayer(parent), FModulePath(std::move(modulePath)) {}

TMediaSoundPlayer::~TMediaSoundPlayer() = default;

std::unique_ptr<TSoundBackend> TMediaSoundPlayer::LoadBackend(QString& error) {
    if (FModulePath.isEmpty())
        FModulePath = ModuleOfThisProgram(SoundModulePath);
    auto* module = LoadModule<TSoundModule>(FModulePath, QStringLiteral("sound player"), error);
    if (module == nullptr)
        return nullptr;
    return module->CreatePlayer([this](const QString& reason) { Report(reason); });
}

void TMediaSoundPlayer::Play(const QString& fileName) {
    QString error;
    if (!QFileInfo(fileName).isFile())
        error = QStringLiteral("The file %1 does not exist").arg(fileName);
    // The media framework starts only when a sound is wanted: most runs never play one.
    else if (FBackend == nullptr)
        FBackend = LoadBackend(error);
    if (!error.isEmpty()) {
        // Reported from the event loop, as the player's own failures are.
        QTimer::singleShot(0, this, [this, error] { Q_EMIT Failed(error); });
        return;
    }
    FFailed = false;
    FBackend->Play(QFileInfo(fileName).absoluteFilePath());
}

void TMediaSoundPlayer::Stop() {
    if (FBackend != nullptr)
        FBackend->Stop();
}

void TMediaSoundPlayer::Report(const QString& reason) {
    // GStreamer may report one failure more than once: the first report stands for all.
    if (FFailed)
        return;
    FFailed = true;
    Q_EMIT Failed(reason);
}
