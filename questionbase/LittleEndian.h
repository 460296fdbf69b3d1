// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian numbers inside byte buffers.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace le
{

inline std::int16_t readI16(const char *p)
{
    const auto lo = static_cast<unsigned char>(p[0]);
    const auto hi = static_cast<unsigned char>(p[1]);
    // Low byte first: bytes 0x34 0x12 give 0x1234, and the unsigned 16-bit step makes 0xFF 0xFF
    // read as -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

inline void writeI16(char *p, std::int16_t v)
{
    // The conversion to uint16_t turns a negative value into its two's-complement bytes, so -1
    // writes 0xFF 0xFF.
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<char>(u & 0xFF);
    p[1] = static_cast<char>(u >> 8);
}

inline void appendI16(QByteArray &out, std::int16_t v)
{
    char b[2];
    writeI16(b, v);
    out.append(b, 2);
}

} // namespace le
