// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by the interchange formats: decoding a source file,
// HTML reduced to plain text and plain text written as HTML (each the
// inverse of the other), characters a card cannot hold, theme names
// compared without case or accents.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace echange::texte
{

// UTF-8 with or without BOM; Windows-1252 when the bytes are not UTF-8
// (`avertissement` then says so). A file mostly in UTF-8 with a few lines
// that are not (a spreadsheet's cell pasted from elsewhere) is read line by
// line, each line the way that decodes it: `avertissement` lists those lines.
QString decoder(QByteArrayView octets, QString *avertissement = nullptr);

// The text of one card field as a person reads it: line breaks, tabs and
// control characters read as spaces, runs of spaces as one, none at the ends.
QString uneLigne(const QString &texte);

// `texte` cut to at most `largeur` characters at a word boundary, ending
// with "…" (a single word longer than the width is the only thing cut inside).
QString couperMot(const QString &texte, int largeur);

// HTML to plain text: tags dropped (<br> and block ends give line breaks),
// entities decoded, runs of spaces and line breaks of the markup read as one
// space and dropped at the ends. The sources of <img>, <audio>, <video>,
// <source> and <a href> are appended to `liens` when given.
QString depuisHtml(const QString &html, QStringList *liens = nullptr);
// Plain text as HTML that depuisHtml reads back to the very same text.
QString versHtml(const QString &texte);

// A character replaced on import: Windows-1252 cannot write `origine`.
struct Remplacement {
    char32_t origine;
    QChar par;
};
// Maps characters outside Windows-1252 to the nearest it has (spaces and
// dashes of typography, primes...) or '?'; records each kind once.
QString versCp1252(const QString &texte, std::vector<Remplacement> *remplacements = nullptr);
// "« ≠ » (U+2260) remplacé par « ? »".
QString decrire(const Remplacement &r);

// Theme names compared as a teacher would: case, accents and spaces at the
// ends ignored.
QString cleNom(const QString &nom);

// A short quotation of a text for a report: at most 40 characters.
QString extrait(const QString &texte);

// Spaces, tabs and line ends at both ends of a markup text.
QString rogner(QStringView texte);

// The theme a Moodle category path names: its last element
// ("$course$/top/Géographie/Europe" -> "Europe"; "//" is a '/' in a name).
QString dernierElement(const QString &chemin);

// Percent-encoding of UTF-8 for values in comments and tags.
QString coderPourcent(const QString &valeur);
QString decoderPourcent(const QString &valeur);

} // namespace echange::texte
