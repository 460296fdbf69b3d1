// SPDX-License-Identifier: GPL-3.0-or-later
// The tips of conseils.txt: one tip per line of Windows-1252 text. The
// first tip is drawn at random, the next ones follow in file order and the
// first line comes after the last.
#pragma once

#include <QString>
#include <QStringList>

class Conseils
{
  public:
    // A tip is shown in a small box: a longer line (a file that is not a
    // tips file) is cut there, so that it cannot hold the game up.
    static constexpr int LongueurMax = 2000;
    // What is read of the file at most: far more than any tips file.
    static constexpr qint64 TailleMax = 1 << 20;

    // False when the file is missing, unreadable or holds no tip at all.
    bool charger(const QString &chemin);

    int nombre() const { return int(lignes_.size()); }
    // Line n = Int(L x r) + 1 for r uniform in [0, 1).
    QString premier(double r);
    QString suivant();
    // Number (1..L) of the line shown last.
    int courant() const { return courant_; }

  private:
    QStringList lignes_;
    int courant_ = 0;
};
