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

#include <QSet>

#include <array>
#include <map>
#include <vector>

namespace echange
{

// How the two wrong answers of a question with more than three are chosen.
enum class ChoixFausses {
    Premieres, // "les deux premières" in the file's order
    Hasard,    // "au hasard", the same draw for the same question and seed
};

// The fields a teacher may retouch in the preview.
enum ChampRetouche { RetoucheQuestion = 0, RetoucheExplication = 1, RetoucheReponse = 10 };

// What the teacher changed in the preview for one question of the source.
struct Retouche {
    std::map<int, QString> textes; // ChampRetouche (RetoucheReponse + answer's index) -> text
    int fausses[2] = {-1, -1};     // indexes in QuestionLue::reponses of the wrong answers kept
    QString theme;                 // theme name; empty: the source's category
    bool doublon = false;          // import it although it is already in the file
};

struct OptionsImport {
    bool deuxReponses = false;  // two-answer questions (true/false...) become two-answer cards
    bool couper = false;        // over-long texts are cut at a word (otherwise skipped)
    bool nouveauxThemes = true; // new category names take the free theme slots
    int themeSansPlace = -1;    // theme for questions whose category gets no slot; -1: not taken
    QString auteur;             // initials of every card; empty: the source's, if any
    ChoixFausses fausses = ChoixFausses::Premieres;
    quint32 graine = 0;                // of the draw "au hasard"
    bool doublons = false;             // questions already in the file are imported again
    QSet<QString> presentes;           // empreinte() of the cards already in the file
    std::map<int, Retouche> retouches; // by index in Lecture::questions
};

struct MediaPrevu {
    QString nom;         // bare name in the media folder
    QByteArray octets;   // what is written there
    bool existe = false; // the folder already holds these bytes under `nom`
};

// The card's fields, for the marks of what was changed.
enum ChampCarte { CQuestion, CReponse1, CReponse2, CReponse3, CExplication, CTheme, NbChampsCarte };

struct CarteImportee {
    FicheQuestion carte;
    QString lieu;
    QStringList notes;                        // cuts, replaced characters, media converted or left
    int media = -1;                           // index in Preparation::medias
    int source = -1;                          // index in Lecture::questions
    std::array<int, 3> reponses{-1, -1, -1};  // index in QuestionLue::reponses of each card answer
    std::array<bool, NbChampsCarte> change{}; // field cut, retouched or its characters replaced
    QString theme;                            // the theme's name
    QString raison;                           // why it is not added (Preparation::refusees only)
};

struct NouveauTheme {
    int numero;
    QString nom;
};

struct Preparation {
    std::vector<CarteImportee> cartes;
    // Cards made but not added (a right answer too long, already in the
    // file...): the preview shows them for the teacher to retouch.
    std::vector<CarteImportee> refusees;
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
    int reduites = 0;     // questions with more than three answers, two wrong ones kept
    int presentes = 0;    // questions already in the file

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

// A card as a duplicate is recognised: the question and its answers, in
// any order, without case, accents nor extra spaces.
QString empreinte(const FicheQuestion &carte);
QSet<QString> empreintes(QByteArrayView cartes);

// Cards per theme of a question file's bytes (themes 0..8).
std::array<int, TableThemes::NbThemes> compterThemes(QByteArrayView cartes);

} // namespace echange
