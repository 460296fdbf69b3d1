// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodeQR.h"

#include <QPainter>

#include <qrencode.h>

namespace telephones
{

QImage codeQR(const QString &texte, int module)
{
    const QByteArray octets = texte.toUtf8();
    // Version 0 lets the library choose the smallest size that holds the text, at error level M,
    // in 8-bit mode, case-sensitive. On failure this is null and a null image comes back.
    QRcode *code = QRcode_encodeString(octets.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    constexpr int Marge = 4;
    // For example, a code 25 modules wide at 6 pixels each is (25 + 8) x 6 = 198 pixels square.
    const int cote = (code->width + 2 * Marge) * module;
    QImage image(cote, cote, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + Marge) * module, (y + Marge) * module, module, module,
                           QColor(0x14, 0x18, 0x3a));
    p.end();
    QRcode_free(code);
    return image;
}

} // namespace telephones
