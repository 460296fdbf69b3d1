// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1252.h"

#include <array>

namespace cp1252
{
namespace
{

// 0x80..0x9F; 0 marks the five codes that Windows-1252 leaves undefined,
// which read back as the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isPad(QChar c)
{
    return c == u' ' || c == QChar(0);
}

} // namespace

unsigned char encodeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    // Defined slots match their code point; a 0 slot matches its own C1 control, so U+0081 gives
    // 0x81 and every byte survives a decodeChar then encodeChar round trip.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i))
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

QChar decodeChar(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
        return QChar(kHigh[b - 0x80]);
    return QChar(b);
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A pair outside the basic plane is one character: one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // A lone surrogate, with no partner, is not in the table either and also becomes '?'.
        out.append(static_cast<char>(encodeChar(c)));
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    QString out;
    // Sized up front because each byte decodes to exactly one UTF-16 unit.
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decodeChar(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray field(QStringView text, int width)
{
    QByteArray bytes = encode(text);
    // Cuts by bytes, which here are characters: "héllo wörld" at width 5 gives "héllo", and "ab"
    // at width 4 gives "ab  ".
    if (bytes.size() > width)
        bytes.truncate(width);
    else if (bytes.size() < width)
        bytes.append(width - bytes.size(), ' ');
    return bytes;
}

QString trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isPad(text[begin]))
        ++begin;
    // Stops at `begin`, so a field of only spaces or zero bytes comes back empty.
    while (end > begin && isPad(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString readField(QByteArrayView bytes)
{
    return trimmed(decode(bytes));
}

} // namespace cp1252
