// SPDX-License-Identifier: GPL-3.0-or-later
// A QR code (libqrencode) drawn as an image: dark modules on white, with
// the four-module quiet zone that readers need.
#pragma once

#include <QImage>
#include <QString>

namespace telephones
{

// `module` pixels per module; a null image when the text cannot be encoded.
QImage codeQR(const QString &texte, int module = 6);

} // namespace telephones
