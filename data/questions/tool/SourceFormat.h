// SPDX-License-Identifier: GPL-3.0-or-later
// The readable source of a question base: one UTF-8 text file per theme,
// "<N>-<slug>.txt", turned into a question file and its theme file, and
// back. The text a file holds is canonical when it is exactly what
// `ecrireTheme` writes for its questions; the delivered sources are kept so.
//
//   theme 0: Géographie
//
//   Q: Quelle est la capitale de l'Australie ?
//   A: Sydney
//   A+: Canberra
//   A: Melbourne
//   E: Canberra fut bâtie pour départager Sydney et Melbourne.
//   I: MV
//   M: 12 drapfr.jpg      (optional: media kind and 8.3 file name)
//   K: 1                  (optional: the card is marked)
//
// Lines starting with '#' are comments; they are read and not kept.
#pragma once

#include "FicheQuestion.h"
#include "TableThemes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace mvqsource
{

// Widths a source text may use; the third answer keeps to what the
// editor's box accepts.
constexpr int LgReponse3 = 50;

struct ThemeSource {
    int numero = 0;
    QString nom;
    std::vector<FicheQuestion> questions;
    std::vector<int> lignes; // the line of each question's "Q:", for messages
    QString fichier;         // the file it was read from, for messages
};

// Reads one theme file. Every fault is appended to `erreurs` as
// "<fichier>:<ligne>: <message>"; returns true when there was none.
bool lireTheme(const QString &fichier, const QByteArray &contenu, ThemeSource &theme,
               QStringList &erreurs);

// The canonical text of a theme (UTF-8, LF line ends).
QByteArray ecrireTheme(const ThemeSource &theme);

// "3-nature-et-animaux.txt": the theme number and its name without accents,
// in lower case, words joined by '-'.
QString nomFichierSource(int numero, const QString &nom);

// Reads every "<N>-<slug>.txt" of a folder, ordered by theme number, and
// checks the base as a whole (one file per theme, no question twice).
bool lireDossier(const QString &dossier, std::vector<ThemeSource> &themes, QStringList &erreurs);

// The question file: the themes' records one after the other, in order.
QByteArray encoderQuestions(const std::vector<ThemeSource> &themes);
// The theme file: the names of the themes present, the rest blank.
TableThemes tableThemes(const std::vector<ThemeSource> &themes);

// build: writes <base>.MVQ and <base>.prm into `sortie`.
bool construire(const QString &source, const QString &sortie, const QString &base,
                QStringList &erreurs);

// dump: writes one source file per named or used theme into `sortie`.
// Fails on records that the source cannot give back byte for byte;
// `avertissements` gets what a rebuild would change without losing a
// question (records not grouped by theme, spare bytes of the theme file).
bool extraire(const QString &fichierQuestions, const QString &fichierThemes, const QString &sortie,
              QStringList &erreurs, QStringList &avertissements);

// One line per theme: count and spread of the good answers over 1..3.
QStringList statistiques(const std::vector<ThemeSource> &themes);

} // namespace mvqsource
