// SPDX-License-Identifier: GPL-3.0-or-later
// Short sounds and the menu music. A missing file or a machine without an
// audio device plays silence; nothing here ever stops the program.
#pragma once

#include <QString>

class Sounds
{
  public:
    virtual ~Sounds() = default;

    // Starts a sound without waiting; a new sound replaces the one playing.
    virtual void play(const QString &path) = 0;
    // Plays a sound and returns when it has ended (holds the thread, with
    // no nested event loop).
    virtual void playAndWait(const QString &path) = 0;
    // Stops the short sound playing, if any.
    virtual void stop() = 0;
    // A question's own sound, on a channel of its own: the sound effects
    // that follow (the jingle's beats) do not cut it short.
    virtual void playMedia(const QString &path) = 0;

    // How long a sound file plays, in ms (from its header); 0 when unknown.
    virtual int durationMs(const QString &path) = 0;

    // Menu music: open a file, play it, stop it. `openMusic` returns false
    // when the music device cannot be started at all.
    virtual bool openMusic(const QString &path) = 0;
    virtual void playMusic() = 0;
    virtual void stopMusic() = 0;
};
