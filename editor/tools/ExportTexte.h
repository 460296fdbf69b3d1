// SPDX-License-Identifier: GPL-3.0-or-later
// The active question file as a printable multiple-choice text: the
// questions numbered, their answers lettered A, B, C, then an answer key
// with the explanations. UTF-8 text, one file <base>.txt.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace exportTexte
{

// The name of the text file of a question file: "BASE.MVQ" -> "BASE.txt".
QString nomFichierTexte(const QString &fichierActif);

// The text of the cards numbered in `choisies` among the encoded records
// of `cartes`; they are numbered 1, 2, ... in the text.
QString texteQcm(const QString &fichierActif, QByteArrayView cartes,
                 const std::vector<qint64> &choisies);

struct Resultat {
    bool ok = false;
    qint64 nombre = 0;
    QString erreur;
};

// Writes the text durably into `chemin` (replacing an older export).
Resultat ecrire(const QString &chemin, const QString &texte, qint64 nombre);

} // namespace exportTexte
