// SPDX-License-Identifier: GPL-3.0-or-later
// The history written out: CSV for spreadsheets and plain text for scripts.
#pragma once

#include "Historique.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <vector>

namespace historique
{

// One line per player of each game, fields separated by ";", UTF-8 behind a
// byte-order mark, with a header line; a field holding ";", a quote or a
// line break is quoted. An abandoned game has no places.
QByteArray versCsv(const std::vector<Partie> &parties);

// One line per game, in the order given:
// "2026-12-01 20:30  BASE.MVQ  normal  20/20  TOUS LES THEMES  1. ALICE 80 %, 2. BRUNO 60 %"
QString versTexte(const std::vector<Partie> &parties);

// The command line's listing of the history of `dossierProgramme` (only the
// games of `fichier` when it is given), oldest first. Returns the exit
// code: 0, or 1 when the history exists but cannot be read (said on `erreurs`).
int listerHistorique(const QString &dossierProgramme, const QString &fichier, QTextStream &sortie,
                     QTextStream &erreurs);

// "1. ALICE 80 %, 2. BRUNO 60 %" (bet points added in the bet mode); equal
// results share a place; "ALICE 40 %, BRUNO 20 %" (no places) for a game left.
QString resultats(const Partie &p);

} // namespace historique
