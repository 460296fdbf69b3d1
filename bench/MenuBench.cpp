// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the game's menu on a 32767-record file: the per-theme count
// against one read, and the launch selection (all themes, personalised
// with every theme ticked, one theme) against one plain copy.
#include "Bench.h"

#include "ContexteJeu.h"
#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "FormMAIN.h"
#include "Reglages.h"
#include "SelectionQuestions.h"
#include "fake/Fakes.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

// A program directory whose default file is empty, holding the
// 32767-record file as GRAND.MVQ, copied as the menu's own chooser copies
// a file (QFile::copy), then brought to the bench's cache state by the
// parent: the menu opens on the empty file and the timed count is the
// first pass over the large one in the process.
QString dossierMenu()
{
    return benchPath(QStringLiteral("menu"));
}

QString grandMenu()
{
    return QDir(dossierMenu()).filePath(QStringLiteral("GRAND.MVQ"));
}

void preparerMenu()
{
    const QString dossier = dossierMenu();
    if (!QFile::exists(grandMenu())) {
        QDir().mkpath(dossier);
        QFile::copy(benchQuestionFile(), grandMenu());
        QFile(QDir(dossier).filePath(QStringLiteral("BASE.MVQ"))).open(QIODevice::WriteOnly);
        benchThemes(dossier);
        Reglages s(dossier);
        s.fiche.SansConseil = 1;
        s.SaveSettings();
    }
    benchCacheState(grandMenu());
}

struct MenuOuvert {
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dossierMenu()};
    std::unique_ptr<FormMAIN> menu;
};
MenuOuvert *menuOuvert = nullptr;

BenchFigure comptage()
{
    BenchFigure f{
        QStringLiteral("AffichageNBQuestions"),
        QStringLiteral("one read of the same 32767-record file"),
        1.2,
        [] {
            menuOuvert = new MenuOuvert;
            menuOuvert->ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
            menuOuvert->menu = std::make_unique<FormMAIN>(menuOuvert->ctx, [] {});
            menuOuvert->ctx.parametres.FichierQuestions = QStringLiteral("GRAND.MVQ");
        },
        [] { return chrono([] { plancher::lecture(grandMenu()); }); },
        [] { return chrono([] { menuOuvert->menu->AffichageNBQuestions(); }); },
        {},
    };
    f.prepare = preparerMenu;
    return f;
}
BenchRegistrar compte{comptage()};

// ---- the launch selection into BASE.TMP

ChoixThemes choix(ChoixThemes::Genre genre)
{
    ChoixThemes c;
    c.genre = genre;
    c.perso.fill(true);
    c.theme = 4;
    return c;
}

QString cible()
{
    return benchPath(QStringLiteral("BASE.TMP"));
}

BenchFigure selection(const char *nom, ChoixThemes::Genre genre)
{
    return {
        QString::fromLatin1(nom),
        QStringLiteral("one plain copy of a 32767-record file"),
        1.2,
        [] {
            benchQuestionFile();
            QFile::remove(cible());
        },
        [] { return chrono([] { plancher::copie(benchQuestionFile(), cible()); }); },
        [genre] {
            ResultatSelection r;
            const double ms = chrono(
                [&] { r = selectionnerQuestions(benchQuestionFile(), cible(), choix(genre)); });
            if (!r.ok) {
                std::fprintf(stderr, "selection failed: %s\n", qPrintable(r.erreur));
                std::exit(2);
            }
            return ms;
        },
        {},
    };
}

BenchRegistrar tous{selection("LaunchSelectionAllThemes", ChoixThemes::Genre::Tous)};
BenchRegistrar perso{selection("LaunchSelectionPersonalised", ChoixThemes::Genre::Perso)};
BenchRegistrar unTheme{selection("LaunchSelectionOneTheme", ChoixThemes::Genre::Theme)};

} // namespace
