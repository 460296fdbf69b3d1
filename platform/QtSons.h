// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds and music through Qt Multimedia (the module malvido_sons).
#pragma once

#include "Sounds.h"

#include <QString>

#include <memory>

class QSoundEffect;
class QMediaPlayer;
class QAudioOutput;

class QtSounds : public Sounds
{
  public:
    QtSounds();
    ~QtSounds() override;
    void play(const QString &path) override;
    void playAndWait(const QString &path) override;
    void stop() override;
    void playMedia(const QString &path) override;
    int durationMs(const QString &path) override;
    bool openMusic(const QString &path) override;
    void playMusic() override;
    void stopMusic() override;

  private:
    bool hasDevice() const;
    std::unique_ptr<QSoundEffect> effect_;
    std::unique_ptr<QMediaPlayer> player_; // sounds that are not WAV
    std::unique_ptr<QAudioOutput> playerOut_;
    std::unique_ptr<QMediaPlayer> media_; // a question's own sound
    std::unique_ptr<QAudioOutput> mediaOut_;
    std::unique_ptr<QMediaPlayer> music_;
    std::unique_ptr<QAudioOutput> musicOut_;
};
