// SPDX-License-Identifier: GPL-3.0-or-later
// Media attachments without widgets: the kind a file name gives, the
// checks on a chosen name, and what the play buttons may play.
#pragma once

#include <QString>

#include <optional>

namespace medias
{

// TypeMedia codes.
constexpr int Aucun = 0, Midi = 1, Wav = 2, Mp3 = 3, Avi = 4, Image = 10;

// The sound kind an ending gives ("MID" 1, "WAV" 2, "MP3" 3, whatever the
// case); any other ending leaves `actuel`.
int typeSon(const QString &nom, int actuel);
// 4 for an ".avi" file, whatever the case; otherwise `actuel`.
int typeVideo(const QString &nom, int actuel);
// ".jpg" or ".bmp", whatever the case.
bool estImage(const QString &nom);
// ".avi", whatever the case.
bool estVideo(const QString &nom);

// Why a chosen media name is refused, or nullopt when it is fit to be
// stored in a card (a bare name of at most 12 characters).
std::optional<QString> refusNom(const QString &nom);

// A playable wave sound: a RIFF/WAVE file. Anything else plays nothing.
bool estSonWave(const QString &chemin);

} // namespace medias
