// SPDX-License-Identifier: GPL-3.0-or-later
// Listings of a question file on the printer: a heading block, then one
// line per card (light form) or the question, the filled answers with the
// good one pointed out, and the explanation (full form).
#pragma once

#include "Printer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

#include <vector>

namespace listing
{

enum class Forme { Legere, Complete };

// "EDITION MALVIDO - LE FICHIER BASE.MVQ CONTIENT :" for the transfer
// window, without the file name for quick printing.
QString texteEnTete(const QString &fichierActif);
QString texteEnTeteRapide();

// The heading line: the text, the count between spaces, "QUESTIONS".
QString ligneEnTete(const QString &texte, qint64 nbFiches);

// The width a text takes on the printed line, and the room on a line; 0 for
// a printer that cannot tell.
struct Mesure {
    std::function<double(const QString &)> largeur;
    double ligne = 0;
};

// The printed lines of card `numero` (an encoded record). Texts keep the
// padding of their fields. `ligneVide` adds the empty line that ends a
// full card in the transfer window's listing. The answers go side by side
// while they fit on the line as `mesure` measures it; an answer that does
// not fit begins the next line, so that no answer is broken.
QStringList lignesFiche(qint64 numero, QByteArrayView record, Forme forme, bool ligneVide,
                        const Mesure &mesure = {});

struct Resultat {
    bool ok = false;
    qint64 imprimees = 0;
    QString erreur; // empty when the user chose not to print
};

// Prints the heading block for all the whole records of `cartes` (encoded
// records end to end), then the cards numbered in `choisies`, and ends the
// job. Nothing counts as printed unless the job ends well.
Resultat imprimer(Printer &imprimante, QByteArrayView cartes, const QString &texteEnTete,
                  Forme forme, const std::vector<qint64> &choisies, bool ligneVide);

} // namespace listing
