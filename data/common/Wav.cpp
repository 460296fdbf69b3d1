// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wav.h"

#include <QtEndian>

namespace wav
{

// A 44-byte header, then each sample as two little-endian bytes. The RIFF size is 36 plus the data
// size, the file length less 8: 1000 samples at 22050 Hz give 2000 data bytes, a RIFF size of 2036
// and 44100 bytes per second.
QByteArray octetsMono16(const std::vector<std::int16_t> &echantillons, int frequence)
{
    const quint32 tailleDonnees = quint32(echantillons.size()) * 2;
    QByteArray out;
    out.reserve(qsizetype(44 + tailleDonnees));
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + tailleDonnees);
    out.append("WAVE");
    out.append("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(frequence));
    u32(quint32(frequence) * 2); // bytes per second
    u16(2);                      // bytes per sample
    u16(16);                     // bits per sample
    out.append("data");
    u32(tailleDonnees);
    for (std::int16_t e : echantillons)
        u16(quint16(e));
    return out;
}

} // namespace wav
