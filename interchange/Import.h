// SPDX-License-Identifier: GPL-3.0-or-later
// An import in two steps: `preparer` fits what a reader found to cards of
// the question file (themes, field widths, characters, media) and writes
// nothing; `appliquer` then adds the media to the media folder and the
// cards to the file in one durable write.
#pragma once

#include "Echange.h"
#include "FicheQuestion.h"
#include "TableThemes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace echange
{

struct OptionsImport {
    bool deuxReponses = false;  // a question with two answers gets an empty third
    bool couper = false;        // over-long texts are cut (otherwise skipped)
    bool nouveauxThemes = true; // new category names take the free theme slots
    int themeSansPlace = -1;    // theme for questions whose category gets no slot; -1: not taken
    QString auteur;             // initials for questions that give none
};

struct MediaPrevu {
    QString nom;         // bare name in the media folder
    QByteArray octets;   // what is written there
    bool existe = false; // the folder already holds these bytes under `nom`
};

struct CarteImportee {
    FicheQuestion carte;
    QString lieu;
    QStringList notes; // cuts, replaced characters, media converted or left
    int media = -1;    // index in Preparation::medias
};

struct NouveauTheme {
    int numero;
    QString nom;
};

struct Preparation {
    std::vector<CarteImportee> cartes;
    std::vector<Refus> refus;
    QStringList avertissements;
    QString erreur;     // the source could not be read at all
    TableThemes themes; // the theme names once the import is done
    std::vector<NouveauTheme> nouveaux;
    std::array<int, TableThemes::NbThemes> parTheme{};
    std::vector<MediaPrevu> medias;
    int coupees = 0;      // cards with a cut text
    int remplacees = 0;   // cards with a replaced character
    int deuxReponses = 0; // questions with two answers (taken or not)
    int sansPlace = 0;    // questions whose category got no theme slot
    int tropLongues = 0;  // questions skipped or cut for a text too long

    // The report, as printed by mvqsource and shown by the editor.
    QStringList rapport() const;
};

// Reads a source file (regular file, at most TailleMaxSource bytes).
bool lireSource(const QString &chemin, QByteArray &octets, QString &erreur);

// `themes` and `comptes` describe the question file (names, cards per
// theme); `dossierSource` is where relative media paths start; questions
// without a category go to the theme named `nomParDefaut`.
Preparation preparer(const Lecture &lecture, const TableThemes &themes,
                     const std::array<int, TableThemes::NbThemes> &comptes,
                     const QString &dossierSource, const QString &dossierMedia,
                     const QString &nomParDefaut, const OptionsImport &options);

struct Application {
    bool ok = false;
    QString erreur;
};

// Media first (new files only), then the theme file when names were
// added, then the question file: the old cards plus every new card, in
// one durable write (a trailing partial record is padded to a whole one).
Application appliquer(const Preparation &p, const QString &cheminQuestions,
                      const QString &cheminThemes, const QString &dossierMedia);

// Cards per theme of a question file's bytes (themes 0..8).
std::array<int, TableThemes::NbThemes> compterThemes(QByteArrayView cartes);

} // namespace echange
