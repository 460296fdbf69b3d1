// SPDX-License-Identifier: GPL-3.0-or-later
// French text made ready for a speech engine: what a reader says aloud
// where the page shows a symbol, an abbreviation, a Roman numeral or an
// ordinal ("Louis XIV" is "Louis quatorze", "XIXe siècle" "dix-neuvième
// siècle", "90 km/h" "90 kilomètres par heure", "1 232" one number).
// Numbers in digits are left to the engine, which reads them well.
#pragma once

#include <QString>

namespace voix
{

// The text as it should be read aloud.
QString preparer(const QString &texte);

// A whole number from 0 to 999 999 in French words ("quatre-vingt-dix-sept").
QString enLettres(int n);
// Its ordinal ("premier"/"première", "deuxième", "vingt et unième").
QString ordinal(int n, bool feminin = false);
// The value of a Roman numeral ("XIV" is 14), 0 when it is not one written
// the usual way.
int romain(const QString &chiffres);

} // namespace voix
