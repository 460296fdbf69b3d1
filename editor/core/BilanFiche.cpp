// SPDX-License-Identifier: GPL-3.0-or-later
#include "BilanFiche.h"

#include "Empreinte.h"

#include <cmath>

namespace statistiques
{

QString texte(const Bilans &bilans, const FicheQuestion &q)
{
    // The card is looked up by the hash of its question and answers; a card with no entry, or one
    // whose count of times asked is zero or less, reads "Jamais posée".
    const auto it = bilans.find(historique::empreinte(q));
    if (it == bilans.end() || it->second.posee <= 0)
        return QStringLiteral("Jamais posée");
    const historique::BilanQuestion &b = it->second;
    const QString fois = b.posee == 1 ? QStringLiteral("Posée 1 fois")
                                      : QStringLiteral("Posée %1 fois").arg(b.posee);
    // With no answer recorded there is no share to give, so only the count is shown.
    if (b.reponses <= 0)
        return fois;
    // The share from part() is scaled to a percent and rounded to the nearest whole: 0.666 shows
    // as 67.
    return fois +
           QStringLiteral(" · %1 % de bonnes réponses").arg(int(std::nearbyint(100.0 * b.part())));
}

} // namespace statistiques
