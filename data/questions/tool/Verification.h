// SPDX-License-Identifier: GPL-3.0-or-later
// What `mvqsource check`, `typo` and `melanger` do to a question base
// read from its source: find what a player or a reader of the printed list
// would trip on, put French typography right, and draw the good answers'
// positions.
#pragma once

#include "SourceFormat.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace mvqsource
{

// Findings of `check`. An error stops the build of the base; a warning is
// listed for the author to judge.
struct Constats {
    QStringList erreurs;
    QStringList avertissements;
};

// Checks a base as a whole: typography, duplicate and near-duplicate
// questions, one question's text naming another's good answer, good answers
// that are too often the longest, distractors echoing the question, the
// spread of the good answers over the three positions.
Constats verifier(const std::vector<ThemeSource> &themes);

// Checks a question file (a teacher's imported file, say): a card that the
// game cannot show right is an error (no question, no good answer, an empty
// answer other than a two-answer card's third, a line break or a control
// character, a theme past 9, a field too wide); what `verifier` finds on
// the base's house rules is a warning. Places read "<fichier>:<carte>".
Constats verifierFichier(const QString &chemin);

// The shortest time to answer the options offer, in ms: a sound question's
// clip longer than that is hard to answer once it has ended.
inline constexpr int TempsReponseLePlusCourtMs = 3000;

// Warnings for the sound questions whose clip (a WAV file of `dossierMedias`,
// found whatever its case) plays longer than the shortest time to answer.
QStringList verifierClips(const std::vector<ThemeSource> &themes, const QString &dossierMedias);

// The text with French typography: a no-break space (U+00A0) before ? ! ; :
// and inside « », between the groups of a number and before a unit or %;
// ’ for ', … for "...". Spaces it cannot place are left alone.
QString typographier(const QString &texte);

// `typographier` applied to the questions, answers and explanations of each
// theme. Returns the number of fields changed.
int typographierThemes(std::vector<ThemeSource> &themes);

// `typographier` applied to each line of a text file of one line per entry
// (the tips), leaving blank lines and lines starting with '#' alone.
QByteArray typographierLignes(const QByteArray &utf8);

// Moves the good answer of each question to a position drawn at random, so
// that in each theme the three positions hold the good answer as evenly as
// the count allows, and the distractors take the other two places in a drawn
// order. The result depends only on the seed and on each theme's questions
// (their order, texts and which answer is good), not on the positions they
// had: running it again changes nothing. A third answer stays within
// `LgReponse3` characters.
void melanger(std::vector<ThemeSource> &themes, std::uint64_t graine);

// `nombre` questions drawn at random (the same for the same seed and base),
// one line each: where it is, the question and its good answer, for a
// reader checking the base by hand.
QStringList echantillon(const std::vector<ThemeSource> &themes, std::uint64_t graine, int nombre);

// The seed the delivered base is shuffled with.
constexpr std::uint64_t GraineLivree = 2026;

// Reads every theme file of `dossier`, applies `transformer` and rewrites
// the files whose text changed (atomically). `modifies` gets their names.
bool reecrireDossier(const QString &dossier,
                     const std::function<void(std::vector<ThemeSource> &)> &transformer,
                     QStringList &modifies, QStringList &erreurs);

} // namespace mvqsource
