// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the games seen from the editor: how often each card was
// asked and how often it was answered right (cards are known by the hash of
// their question and answers, so a sort or a transfer keeps their figures).
#pragma once

#include "BilanFiche.h"
#include "FicheQuestion.h"
#include "Recherche.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class FichierFiches;

namespace statistiques
{

// The card was never asked.
recherche::Test jamaisPosee(const Bilans &bilans);

// The cards of the file at `chemin` that were asked, hardest first: the
// lowest share of right answers, then the most answers, then file order.
std::vector<int> plusDifficiles(const QString &chemin, const Bilans &bilans);

// The card to go to from `ficheCourante` in `classement` (the next one, or
// the first when the current card is the last or not ranked).
int suivanteDans(const std::vector<int> &classement, int ficheCourante);

} // namespace statistiques
