// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableThemes.h"

#include "Cp1252.h"

// A new table is 339 spaces, so every name reads as blank and no theme exists.
TableThemes::TableThemes() : brut(Taille, ' ') {}

TableThemes TableThemes::decode(QByteArrayView bytes)
{
    TableThemes t;
    // Input shorter than 339 bytes leaves the blank table; longer input keeps only its first 339
    // bytes.
    if (bytes.size() >= Taille)
        t.brut = bytes.first(qMin<qsizetype>(bytes.size(), Taille)).toByteArray();
    return t;
}

QString TableThemes::nom(int k) const
{
    if (k < 0 || k >= NbNoms)
        return {};
    // Name k starts at byte k*27, so name 2 covers bytes 54 to 80.
    return cp1252::readField(QByteArrayView(brut).sliced(k * LgNom, LgNom));
}

void TableThemes::setNom(int k, const QString &nom)
{
    if (k < 0 || k >= NbNoms)
        return;
    brut.replace(k * LgNom, LgNom, cp1252::field(nom, LgNom));
}
