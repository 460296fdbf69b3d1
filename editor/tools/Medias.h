// SPDX-License-Identifier: GPL-3.0-or-later
// Media attachments without widgets: the kind a file name gives, the
// checks on a chosen name, what each tab of the media chooser offers, and
// what the play buttons may play.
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

// The media chooser's tabs, in their order: IMAGES, SONS, VIDEOS.
enum class Onglet { Images, Sons, Videos };
// The files a tab lists.
QString motif(Onglet onglet);
// Whether a file of kind `genre` is attached from a tab: a picture from
// IMAGES, a sound from SONS, a video from VIDEOS.
bool convient(Onglet onglet, GenreMedia genre);
// Why a name (checked by refusNom) cannot be attached from a tab: its
// ending gives another kind, or none, and the card would name a sound
// with a picture's kind (or the reverse). Nothing when it can.
std::optional<QString> refusGenre(const QString &nom, Onglet onglet);
// A file clicked in the list is previewed: a picture of the IMAGES tab.
bool apercu(Onglet onglet, const QString &nom);
// A name longer than a card's media field.
bool tropLong(const QString &nom);
QString messageTropLong();

// A playable wave sound: a RIFF/WAVE file. Anything else plays nothing.
bool estSonWave(const QString &chemin);

} // namespace medias
