// SPDX-License-Identifier: GPL-3.0-or-later
// A card's line of figures from the history of the games, as the editor
// shows it under the card number (the search tool ranks cards with the same
// figures, see Statistiques.h).
#pragma once

#include "FicheQuestion.h"
#include "Historique.h"

#include <QString>

#include <cstdint>
#include <unordered_map>

namespace statistiques
{

// Each card's figures, known by the hash of its question and answers.
using Bilans = std::unordered_map<std::int64_t, historique::BilanQuestion>;

// What the card shows: "Posée 3 fois · 67 % de bonnes réponses", or
// "Jamais posée".
QString texte(const Bilans &bilans, const FicheQuestion &q);

} // namespace statistiques
