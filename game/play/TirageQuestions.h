// SPDX-License-Identifier: GPL-3.0-or-later
// The draw of a game's questions out of the working file BASE.TMP.
#pragma once

#include "FicheQuestion.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class Chance;

// Draws `nombre` distinct indexes (0-based) among `total` records, in the
// order of drawing. Each draw seeds the generator again from the clock,
// then takes the record at integer part of (remaining x uniform) among the
// records not yet drawn, kept in file order: a uniform draw without
// replacement, record for record the one a file shifted down after every
// draw would give.
std::vector<int> tirerIndex(int total, int nombre, Chance &chance);

struct Tirage {
    bool ok = false;
    std::vector<FicheQuestion> questions; // in the order they are asked
    std::vector<std::int64_t> empreintes; // their hashes (see historique::empreinte)
    QString erreur;                       // why not, in words for a message
};

// Draws `nombre` questions of the question file `chemin`. Reads the drawn
// records only; the file is left as it is. Fails when the file is missing,
// unreadable or holds fewer than `nombre` whole records.
Tirage tirerQuestions(const QString &chemin, int nombre, Chance &chance);

// The draw that avoids repeats across games: `derniere[i]` is the id of the
// last game that asked record i (0: never asked; a larger id is more
// recent). The records never asked come first, then the least recently
// asked, at random among equals. When one group of equals holds more
// records than the game needs, they are drawn from it as `tirerIndex`
// draws (so with no history the draw is exactly `tirerIndex`'s); a game
// made of several groups is asked in a random order.
std::vector<int> tirerIndexPreferes(const std::vector<std::int64_t> &derniere, int nombre,
                                    Chance &chance);

// `tirerQuestions` preferring the questions `dernieresPoses` (question hash
// -> last game that asked it) says were not asked lately. `empreintes`, when
// given, holds the hash of every record of the file (taken when the file
// was written); otherwise, or when it does not match the file's count, the
// whole file is read and hashed. The hashes of the questions drawn come
// back in the result's `empreintes`.
Tirage tirerQuestionsPreferees(const QString &chemin, int nombre, Chance &chance,
                               const std::unordered_map<std::int64_t, std::int64_t> &dernieresPoses,
                               const std::vector<std::int64_t> *empreintes = nullptr);
