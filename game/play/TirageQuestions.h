// The draw of a game's questions out of the working file BASE.TMP.
#pragma once

#include "QuestionRecord.h"

#include <QString>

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
    std::vector<QuestionRecord> questions; // in the order they are asked
    QString erreur;                        // why not, in words for a message
};

// Draws `nombre` questions of the question file `chemin`. Reads the drawn
// records only; the file is left as it is. Fails when the file is missing,
// unreadable or holds fewer than `nombre` whole records.
Tirage tirerQuestions(const QString &chemin, int nombre, Chance &chance);
