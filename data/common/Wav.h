// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV writer of the data generators: the bytes of a RIFF/WAVE file
// holding mono 16-bit PCM samples. Each generator turns its own signal into
// samples (its level, its rounding); the file layout is written here only.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace wav
{

QByteArray octetsMono16(const std::vector<std::int16_t> &echantillons, int frequence);

} // namespace wav
