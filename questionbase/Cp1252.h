// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 text: the single-byte code page of every text field on disk.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace cp1252
{

// Code of one character, or '?' when Windows-1252 cannot write it.
unsigned char encodeChar(QChar c);
QChar decodeChar(unsigned char b);

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

// A fixed-width field: encoded, cut at `width` bytes, padded with spaces.
QByteArray field(QStringView text, int width);

// Reads a fixed-width field and trims spaces (and zero bytes, which a
// never-written record holds) at both ends.
QString readField(QByteArrayView bytes);

// Trims spaces and zero bytes at both ends, as every reader of a field does.
QString trimmed(QStringView text);

} // namespace cp1252
