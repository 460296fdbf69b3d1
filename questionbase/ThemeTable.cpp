// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThemeTable.h"

#include "Cp1252.h"

// Starts as 339 spaces: every name is blank until decode or setNom fills it.
ThemeTable::ThemeTable() : brut(Taille, ' ') {}

ThemeTable ThemeTable::decode(QByteArrayView bytes)
{
    ThemeTable t;
    // Input shorter than the record is ignored as a whole. Only the first 339 bytes of longer
    // input are kept.
    if (bytes.size() >= Taille)
        t.brut = bytes.first(qMin<qsizetype>(bytes.size(), Taille)).toByteArray();
    return t;
}

QString ThemeTable::nom(int k) const
{
    if (k < 0 || k >= NbNoms)
        return {};
    return cp1252::readField(QByteArrayView(brut).sliced(k * LgNom, LgNom));
}

void ThemeTable::setNom(int k, const QString &nom)
{
    if (k < 0 || k >= NbNoms)
        return;
    // Overwrites exactly 27 bytes at k*27, so the other names and the bytes after name 10 stay as
    // they are.
    brut.replace(k * LgNom, LgNom, cp1252::field(nom, LgNom));
}
