// SPDX-License-Identifier: GPL-3.0-or-later
// Each file operation at 1000 to 32767 records, one process per size: the
// cost per record must not jump as the file grows.
#include "Bench.h"

#include "Fiches.h"
#include "Recherche.h"
#include "SelectionQuestions.h"
#include "Transfert.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace
{

QString copie(int n)
{
    return benchPath(QStringLiteral("ECHELLE%1.MVQ").arg(n));
}

// Ends the process with status 2, so a wrong result stops the run instead of being timed as if it
// had worked.
void echec(const char *quoi)
{
    std::fprintf(stderr, "scaling: %s failed\n", quoi);
    std::exit(2);
}

// Each setup only builds the n-record file; the timed part must then find exactly n questions.
ScalingRegistrar comptage{{
    QStringLiteral("Count"),
    [](int n) { benchQuestionFile(n); },
    [](int n) {
        if (compterQuestions(benchQuestionFile(n)).total != n)
            echec("count");
    },
}};

ScalingRegistrar recherche{{
    QStringLiteral("TextSearchNotFound"),
    [](int n) { benchQuestionFile(n); },
    [](int n) {
        // The check expects no match over records 1 to n, so a match ends the run and a passing
        // round has gone through the whole range.
        if (recherche::suivante(benchQuestionFile(n), 1, n,
                                recherche::texteDansQuestion(QStringLiteral("Éléphant rose"))))
            echec("search");
    },
}};

ScalingRegistrar selection{{
    QStringLiteral("LaunchSelectionPersonalised"),
    [](int n) {
        benchQuestionFile(n);
        // The target is removed before each round, so every timed selection starts without an
        // existing BASE.TMP.
        QFile::remove(benchPath(QStringLiteral("BASE.TMP")));
    },
    [](int n) {
        ChoixThemes c;
        c.genre = ChoixThemes::Genre::Perso;
        // Every theme is ticked, so the selection must keep all n records.
        c.perso.fill(true);
        if (selectionnerQuestions(benchQuestionFile(n), benchPath(QStringLiteral("BASE.TMP")), c)
                .nombre != n)
            echec("selection");
    },
}};

// Deleting and sorting change their file, so each round's setup gives them a fresh copy of the
// full n records in the bench's cache state.
ScalingRegistrar suppression{{
    QStringLiteral("DeleteCard"),
    [](int n) { benchFixtureCopy(benchQuestionFile(n), copie(n)); },
    [](int n) {
        if (!fiches::supprimer(copie(n), 2))
            echec("delete");
    },
}};

ScalingRegistrar tri{{
    QStringLiteral("SortOnQuit"),
    [](int n) { benchFixtureCopy(benchQuestionFile(n), copie(n)); },
    [](int n) {
        if (!fiches::trierParTheme(copie(n)))
            echec("sort");
    },
}};

ScalingRegistrar transfert{{
    QStringLiteral("TransferAllCards"),
    [](int n) {
        benchQuestionFile(n);
        QFile::remove(copie(n));
    },
    [](int n) {
        if (transfert::transferer(benchQuestionFile(n), copie(n), transfert::Choix::Toutes)
                .nombre != n)
            echec("transfer");
    },
}};

} // namespace
