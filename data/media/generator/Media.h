// SPDX-License-Identifier: GPL-3.0-or-later
// The generators of the game's delivered files: each writes its files into
// the program directory and returns false (after saying why on stderr) when
// one cannot be written.
#pragma once

#include <QString>

bool writeSounds(const QString &dir);
bool writeMusic(const QString &dir);
bool writeBackgrounds(const QString &dir);
bool writeFigures(const QString &dir);
bool writeIcons(const QString &dir);
bool writeTips(const QString &source, const QString &dir);

// Shared by the generators: writes bytes to dir/name, reporting failures.
bool writeFile(const QString &dir, const QString &name, const QByteArray &bytes);
