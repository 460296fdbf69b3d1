// SPDX-License-Identifier: GPL-3.0-or-later
// The game window's own texts: rules, keys, help and ranking. ⏎ in these
// texts is a carriage return (character 13).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace textes
{

// `noms`: the trimmed names of the players in play, in seating order.
QString regles(const QStringList &noms, bool escarmouche);
QString touches(const QStringList &noms, bool escarmouche);
QString aideEscarmouche(bool escarmouche);
QString aidePari(bool pari);

inline const QString confirmationAbandon =
    QStringLiteral("Etes vous sûr(e) de vouloir abandonner lâchement la partie?");

struct Place {
    QString nom; // padded with blanks to 10 characters
    int valeur;  // percentage or bet points
};

// Orders by decreasing value, equal values keeping their order.
std::vector<Place> ordonner(std::vector<Place> places);

// The ranking message: by percentage, then by bet points when `parPoints`
// is given (bet mode).
QString classement(const std::vector<Place> &parPourcentage, const std::vector<Place> *parPoints);

} // namespace textes
