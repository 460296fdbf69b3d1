// SPDX-License-Identifier: GPL-3.0-or-later
// A GIF89a writer: median-cut palette of at most 256 colours, one index kept
// for transparency, LZW-compressed image data.
#pragma once

#include <QByteArray>
#include <QImage>

// The image reduced to a palette: pixels whose alpha is below 128 become
// transparent, the others keep their colour without its alpha.
struct IndexedImage {
    int width = 0, height = 0;
    QList<QRgb> palette;
    int transparent = -1; // palette index of transparent pixels, -1 when none
    QByteArray pixels;    // one index per pixel, row by row
};

IndexedImage quantise(const QImage &image, int maxColours = 256);
QByteArray gifBytes(const IndexedImage &image);

// Writes dir/name as a GIF and checks that Qt reads back the same pixels.
bool writeGif(const QString &dir, const QString &name, const QImage &image);
