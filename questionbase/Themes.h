// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the theme names file of a question file.
#pragma once

#include "TableThemes.h"

#include <QString>

namespace themes
{

// Reads record 1; a missing file is created empty and, like any file
// shorter than a record, reads as a table of blank names.
TableThemes lire(const QString &chemin);

// Writes record 1 durably; bytes beyond the record, if any, are kept.
bool ecrire(const QString &chemin, const TableThemes &table, QString *erreur = nullptr);

} // namespace themes
