// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds and music through Qt Multimedia. Built into the module
// malvido_sons, which the programs load the first time a sound is asked for
// (see Modules.h): Qt Multimedia and the sound libraries it pulls in are not
// loaded at start-up.
#include "QtSons.h"

#include "DureeSon.h"

#include "Modules.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

QtSounds::QtSounds() = default;
QtSounds::~QtSounds() = default;

bool QtSounds::hasDevice() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtSounds::play(const QString &path)
{
    if (!hasDevice() || !QFileInfo(path).isFile()) // a pipe or a device never plays
        return;
    stop();
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        if (!effect_)
            effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path));
        effect_->play();
        return;
    }
    if (!player_) {
        player_ = std::make_unique<QMediaPlayer>();
        playerOut_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(playerOut_.get());
    }
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void QtSounds::playAndWait(const QString &path)
{
    const int ms = dureeWavMs(path);
    play(path);
    if (ms > 0 && hasDevice())
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtSounds::stop()
{
    if (effect_)
        effect_->stop();
    if (player_)
        player_->stop();
}

void QtSounds::playMedia(const QString &path)
{
    if (!hasDevice() || !QFileInfo(path).isFile()) // a pipe or a device never plays
        return;
    if (!media_) {
        media_ = std::make_unique<QMediaPlayer>();
        mediaOut_ = std::make_unique<QAudioOutput>();
        media_->setAudioOutput(mediaOut_.get());
    }
    media_->stop();
    media_->setSource(QUrl::fromLocalFile(path));
    media_->play();
}

bool QtSounds::openMusic(const QString &path)
{
    if (!music_) {
        music_ = std::make_unique<QMediaPlayer>();
        musicOut_ = std::make_unique<QAudioOutput>();
        music_->setAudioOutput(musicOut_.get());
    }
    if (!hasDevice() || !QFileInfo(path).isFile()) // a pipe or a device never plays
        return true;                               // nothing to hear, nothing to report
    music_->setSource(QUrl::fromLocalFile(path));
    return music_->error() == QMediaPlayer::NoError || music_->error() == QMediaPlayer::FormatError;
}

void QtSounds::playMusic()
{
    if (music_ && hasDevice() && !music_->source().isEmpty())
        music_->play();
}

void QtSounds::stopMusic()
{
    if (music_)
        music_->stop();
}

extern "C" MALVIDO_MODULE_EXPORT Sounds *malvido_creer_sons()
{
    return new QtSounds;
}

int QtSounds::durationMs(const QString &path)
{
    return dureeWavMs(path);
}
