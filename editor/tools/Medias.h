// SPDX-License-Identifier: GPL-3.0-or-later
// Media attachments without widgets: the kind a file name gives, the
// checks on a chosen name, and what the play buttons may play.
#pragma once

#include "GenreMedia.h"

#include <QString>

#include <optional>

namespace medias
{

// The kind a file name's ending gives, whatever the case: "MID", "WAV",
// "MP3" a sound, "AVI" a video, "JPG" or "BMP" a picture (at its own
// size); nothing for any other ending.
std::optional<GenreMedia> genre(const QString &nom);
// ".jpg" or ".bmp", whatever the case.
bool estImage(const QString &nom);

// Why a chosen media name is refused, or nullopt when it is fit to be
// stored in a card (a bare name of at most 12 characters).
std::optional<QString> refusNom(const QString &nom);

// A playable wave sound: a RIFF/WAVE file. Anything else plays nothing.
bool estSonWave(const QString &chemin);

} // namespace medias
