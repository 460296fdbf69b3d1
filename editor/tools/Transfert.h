// SPDX-License-Identifier: GPL-3.0-or-later
// Copying cards of one question file to the end of another: all cards,
// the marked cards, or the cards lying between pairs of marks. The copies
// have their mark cleared; the source is never changed.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace transfert
{

// The choices of the transfer window, in the order of its buttons.
enum class Choix { Toutes = 0, Marquees = 1, EntreMarques = 2 };

// Numbers (from 1) of the cards chosen among the whole records of `cartes`
// (encoded records end to end), in file order. Between marks: a card
// marked 1 opens a range, the next card marked 1 closes it, both included;
// a range left open runs to the last card.
std::vector<qint64> selection(QByteArrayView cartes, Choix choix);

struct Resultat {
    bool ok = false;
    qint64 nombre = 0; // cards written
    QString erreur;    // why nothing was written, when !ok
};

// Appends the chosen cards of the file `source` to the file `destination`
// (created when missing). The destination is rewritten whole and durably:
// after a failure or a crash it holds its old records or the old ones plus
// every new one, never part of them. A destination ending with a partial
// record is damaged: the transfer is refused and nothing is written.
Resultat transferer(const QString &source, const QString &destination, Choix choix);

} // namespace transfert
