// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and sounds of the delivered questions, drawn and
// synthesised here so that a clean build makes the very same files.
#pragma once

#include <QString>

namespace medias
{

// Each writes its files into `dossier` and returns false (with a message
// on standard error) when one cannot be written.
bool ecrireImages(const QString &dossier);
bool ecrireSons(const QString &dossier);

} // namespace medias
