// SPDX-License-Identifier: GPL-3.0-or-later
// The game window's own texts: rules, keys and help. ⏎ in these
// texts is a carriage return (character 13).
#pragma once

#include <QString>
#include <QStringList>

namespace textes
{

// `noms`: the trimmed names of the players in play, in seating order.
QString regles(const QStringList &noms, bool escarmouche);
QString touches(const QStringList &noms, bool escarmouche);
QString aideEscarmouche(bool escarmouche);
QString aidePari(bool pari);

inline const QString confirmationAbandon =
    QStringLiteral("Êtes-vous sûr(e) de vouloir abandonner lâchement la partie ?");

} // namespace textes
