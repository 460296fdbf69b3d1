// SPDX-License-Identifier: GPL-3.0-or-later
// Paper exams from a question file, without widgets or painting: which
// questions go on paper, the versions A, B, C... with their questions and
// answers in a drawn order reproducible from a seed, the key of each
// version, French typography of the printed texts, and the cut of a
// version's blocks into pages. The drawing is in ExamenPdf.h, the window in
// FormExamen.h; the command line (mvqsource examen) and the window build
// the same `Options` and so print the same document.
#pragma once

#include "TableThemes.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace examen
{

enum class Choix { Toutes, Marquees, Themes, Tirage };

inline constexpr int VersionsMax = 26;
// The answer grid holds this many questions on the first page.
inline constexpr int GrilleMax = 180;

struct Options {
    Choix choix = Choix::Toutes;
    // The themes kept (Themes), or drawn from (Tirage; empty: every theme).
    std::vector<int> themes;
    // Tirage: how many questions drawn in each theme.
    int nombreParTheme = 10;
    int versions = 1;
    std::uint64_t graine = 1;
    bool melangerQuestions = true;
    bool melangerReponses = true;
    // Each theme a section of its own, in theme order, shuffled inside.
    bool sections = false;
    // A grid (question number x 1 2 3) on the first page of each version.
    bool grille = false;
    // The key in a file of its own instead of pages at the end.
    bool corrigeSepare = false;
    bool letter = false; // US Letter paper instead of A4
    int points = 1;      // per question
    QString ecole, classe, date, titre;

    bool operator==(const Options &) const = default;
};

// One question fit for paper: its filled answers (2 or 3), the good one
// among them, its picture (path in the media folder, empty when none).
struct Question {
    qint64 numero = 0; // record number in the file
    int theme = 0;
    QString texte;
    QStringList reponses;
    int bonne = 0; // index in `reponses`
    QString image;
    int tailleImage = 0; // 0..3: x1, x1.5, x2, x3 as in the game
    std::int64_t empreinte = 0;
};

struct Selection {
    std::vector<Question> questions;
    // Left out: sound or video questions, questions with no good answer
    // or fewer than two answers. Counted for the window's notice.
    int sonsVideos = 0;
    int incompletes = 0;
    QString erreur; // in French; the exam cannot be made
};

// The printable questions chosen by `o` among the encoded records of
// `cartes`, in file order (Tirage: drawn from `o.graine`, then file
// order). Pictures are named in `dossierMedia`.
Selection choisir(QByteArrayView cartes, const TableThemes &themes, const Options &o,
                  const QString &dossierMedia);

// The window's notice about the questions left out; empty when none.
QString avis(const Selection &s);

// One question as a version prints it: `question` indexes the selection,
// `ordre[i]` is the index in the question's `reponses` printed at place i,
// `bonne` the place (0-based) of the good answer.
struct Place {
    int question = 0;
    std::vector<int> ordre;
    int bonne = 0;
};

struct Version {
    QChar lettre;
    std::vector<Place> places;
};

// The versions asked for. With shuffling, each version's order is drawn
// from the seed and the version's letter, and differs from the earlier
// versions' orders whenever the questions allow it. With sections, the
// themes come in theme order, each shuffled inside.
std::vector<Version> versions(const Selection &s, const Options &o);

// The key line of one question: number, right answer, identity, points.
struct LigneCorrige {
    int numero = 0;
    int reponse = 0; // 1..3
    QString identite;
    int points = 0;
};
std::vector<LigneCorrige> corrige(const Selection &s, const Version &v, const Options &o);

// A question's identity on the key: the history's hash, short form (the
// 8 high hexadecimal digits).
QString identite(std::int64_t empreinte);

// No-break spaces before ? ! : ; where a word comes before them (a plain
// space there becomes a no-break one), except inside numbers and
// addresses ("10:30", "http://").
QString typographier(const QString &texte);

// The page of each block, blocks laid top down: a block never straddles
// two pages; a block taller than a page gets a page of its own. `premiere`
// is the room on the first page (below its header), `page` on the others.
// `nouvellePage[i]` forces block i to begin a page.
std::vector<int> paginer(const std::vector<double> &hauteurs, double premiere, double page,
                         const std::vector<bool> &nouvellePage = {});

// The name of the separate key file: "SORTIE-corrige.pdf" for "SORTIE.pdf".
QString cheminCorrige(const QString &cheminPdf);

// The command line's options after "FICHIER.mvq SORTIE.pdf": "--versions N",
// "--graine S", "--themes 1,3" (theme numbers from 1), "--nombre N" (drawn
// per theme), "--marquees", "--sections", "--grille", "--corrige-separe",
// "--letter", "--sans-melange", "--points N", "--ecole", "--classe",
// "--date", "--titre". nullopt with the reason in `erreur`.
std::optional<Options> lireArguments(const QStringList &arguments, QString *erreur);

} // namespace examen
