// The tips of conseils.txt: one tip per line of Windows-1252 text. The
// first tip is drawn at random, the next ones follow in file order and the
// first line comes after the last.
#pragma once

#include <QString>
#include <QStringList>

class Conseils
{
  public:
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
