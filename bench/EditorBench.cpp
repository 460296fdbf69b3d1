// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on a 32767-record file: opening it (Initialisation) against
// one read, deleting a card and the sort on quitting against one durable
// copy of the file.
#include "Bench.h"

#include "Fakes.h"
#include "Fiches.h"
#include "FormEdit.h"
#include "Themes.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

// The processes of a figure end without closing their editor: the lock a
// process left would be taken for a dead editor's by the next one, which
// would time clearing it. Nobody edits between two processes.
void sansVerrous(const QString &dossier)
{
    for (const QString &verrou : QDir(dossier).entryList({QStringLiteral("*.lock*")}, QDir::Files))
        QFile::remove(QDir(dossier).filePath(verrou));
}

// A program directory of its own whose BASE.MVQ is a fresh copy of the
// bench file, in the bench's cache state: made in the setUp of each
// process, baseline and product alike, as the product changes it.
QString dossierAvecBase(const QString &nom)
{
    const QString dossier = benchPath(nom);
    QDir().mkpath(dossier);
    sansVerrous(dossier);
    benchFixtureCopy(benchQuestionFile(), QDir(dossier).filePath(QStringLiteral("BASE.MVQ")));
    return dossier;
}

QString baseDe(const QString &nom)
{
    return QDir(benchPath(nom)).filePath(QStringLiteral("BASE.MVQ"));
}

struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    std::unique_ptr<FormEdit> fenetre;
};
Editeur *editeur = nullptr;

// An editor open on the folder's BASE.MVQ, idle: its lock is taken.
void ouvrirEditeur(const QString &dossier)
{
    editeur = new Editeur;
    editeur->fenetre = std::make_unique<FormEdit>(editeur->plateforme.platform(), dossier);
    editeur->fenetre->session().attendreVerrou();
}

QString grandOuverture()
{
    return QDir(benchPath(QStringLiteral("ouverture"))).filePath(QStringLiteral("GRAND.MVQ"));
}

BenchFigure ouverture()
{
    BenchFigure f{
        QStringLiteral("EditorInitialisation"),
        QStringLiteral("one read of the same 32767-record file"),
        1.2,
        [] {
            // The editor opens on an empty base; the timed call opens the
            // large file, the first pass over it in the process.
            const QString dossier = benchPath(QStringLiteral("ouverture"));
            sansVerrous(dossier);
            QFile(QDir(dossier).filePath(QStringLiteral("BASE.MVQ"))).open(QIODevice::WriteOnly);
            ouvrirEditeur(dossier);
            editeur->fenetre->etat.FichierActif = QStringLiteral("GRAND.MVQ");
        },
        [] { return chrono([] { plancher::lecture(grandOuverture()); }); },
        [] {
            const double ms = chrono([] { editeur->fenetre->Initialisation(); });
            if (editeur->fenetre->etat.NbFiches != 32767) {
                std::fprintf(stderr, "EditorInitialisation: wrong count\n");
                std::exit(2);
            }
            return ms;
        },
        {},
    };
    // Copied as the editor's own tools write a file (blocks of 1 MiB),
    // with its theme names, then brought to the cache state.
    f.prepare = [] {
        const QString dossier = benchPath(QStringLiteral("ouverture"));
        QDir().mkpath(dossier);
        benchFixtureCopy(benchQuestionFile(), grandOuverture());
        TableThemes t;
        themes::ecrire(QDir(dossier).filePath(QStringLiteral("GRAND.prm")), t);
    };
    return f;
}
BenchRegistrar ouvrir{ouverture()};

// The durable copy of the baseline reads the very file the deletion reads
// (the editor's BASE.MVQ) and replaces a fresh copy of it that nobody holds
// open, as the deletion replaces the editor's file once it has let it go:
// both sides pay for releasing the old file's pages and blocks. (Over the
// editor's own BASE.MVQ, still open in the editor of the baseline's
// process, that release would come only at the end of the process.)
QString plancherSuppression()
{
    return QDir(benchPath(QStringLiteral("suppression"))).filePath(QStringLiteral("PLANCHER.MVQ"));
}

BenchRegistrar suppression{{
    QStringLiteral("EditorDeleteCard"),
    QStringLiteral("one durable copy of the same 32767-record file"),
    1.3,
    [] {
        ouvrirEditeur(dossierAvecBase(QStringLiteral("suppression")));
        benchFixtureCopy(benchQuestionFile(), plancherSuppression());
        editeur->fenetre->etat.FicheCourante = 2;
        editeur->fenetre->session().lire();
    },
    [] {
        return chrono([] {
            plancher::copieDurable(baseDe(QStringLiteral("suppression")), plancherSuppression());
        });
    },
    [] {
        const double ms = chrono([] { editeur->fenetre->Supprimer_Click(); });
        if (QFile(baseDe(QStringLiteral("suppression"))).size() != 32766LL * 803) {
            std::fprintf(stderr, "EditorDeleteCard: the card was not deleted\n");
            std::exit(2);
        }
        return ms;
    },
    {},
}};

BenchRegistrar tri{{
    QStringLiteral("EditorSortOnQuit"),
    QStringLiteral("one durable copy of the same 32767-record file"),
    1.3,
    [] { dossierAvecBase(QStringLiteral("tri")); },
    [] {
        return chrono([] {
            plancher::copieDurable(baseDe(QStringLiteral("tri")), baseDe(QStringLiteral("tri")));
        });
    },
    [] {
        return chrono([] {
            if (!fiches::trierParTheme(baseDe(QStringLiteral("tri")))) {
                std::fprintf(stderr, "EditorSortOnQuit: the sort failed\n");
                std::exit(2);
            }
        });
    },
    {},
}};

} // namespace
