// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's operations on a question file as a whole: counting per
// theme, the backward walk of the "first card" button, storing a card,
// deleting one and grouping the file by theme. Rewrites are durable and
// atomic: the file holds either its old content or its new one, whatever
// happens on the way. Nothing is dropped: records whose theme is above 8
// follow theme 8, and a trailing partial record stays at the end.
#pragma once

#include "FicheQuestion.h"
#include "FichierFiches.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace fiches
{

struct Comptage {
    std::array<int, 9> parTheme{};
    int endommagees = 0; // records whose theme is above 8
    qint64 total = 0;    // whole records
};

// Counts the records of each theme in one pass over the file.
Comptage compter(FichierFiches &fichier);

// From card `courante` of theme `theme`, walks back to the record before
// the first one met of theme `theme` - 2, or to card 1; returns the card to
// show. In a file grouped by theme this is the first card of the previous
// theme.
int premierDuThemePrecedent(FichierFiches &fichier, int courante, int theme);

// Stores `r` as card `n` (1..count + 1). Appending in front of a trailing
// partial record keeps that partial record after the new card.
bool ecrireFiche(FichierFiches &fichier, int n, const FicheQuestion &r, QString *erreur = nullptr);

// The new content of a file, from its old content.
QByteArray contenuSansFiche(QByteArrayView contenu, qint64 n);
QByteArray contenuTrieParTheme(QByteArrayView contenu);

// Writes part of the new content into the scratch device; false stops the
// rewrite. The default writes everything; tests pass one that fails.
using Ecriture = std::function<bool(QIODevice &, QByteArrayView)>;

// Removes record `n` (a number beyond the file's records changes nothing).
bool supprimer(const QString &chemin, qint64 n, QString *erreur = nullptr,
               const Ecriture &ecrire = {});
// Rewrites the file grouped by theme 0..8, each group in file order.
bool trierParTheme(const QString &chemin, QString *erreur = nullptr, const Ecriture &ecrire = {});

// Of these cards of `fichier`, those without a mark (any non-zero mark
// counts as one), in the order given, each once.
std::vector<int> sansMarque(FichierFiches &fichier, const std::vector<int> &fiches);

// Sets the mark of these cards (in place, one record at a time): only the
// cards without a mark are written, and of each only its mark changes. The
// number of cards newly marked, or -1 when a write failed (`erreur` then
// says why, in words).
int marquer(FichierFiches &fichier, const std::vector<int> &fiches, QString *erreur = nullptr);

} // namespace fiches
