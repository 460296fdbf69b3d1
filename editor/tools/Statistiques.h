// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the games seen from the editor: how often each card was
// asked and how often it was answered right (cards are known by the hash of
// their question and answers, so a sort or a transfer keeps their figures).
#pragma once

#include "BilanFiche.h"
#include "FicheQuestion.h"
#include "Recherche.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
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

// Marking the hardest cards at once: the count offered (20, or fewer when
// fewer were asked), and the first cards of `classement` for the count typed
// (rounded; more than were asked gives them all). Nothing when the count
// typed is below 1.
int nombreAMarquerPropose(std::size_t nombreClasse);
std::optional<std::vector<int>> aMarquer(const std::vector<int> &classement, const QString &nombre);

} // namespace statistiques
