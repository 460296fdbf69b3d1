// SPDX-License-Identifier: GPL-3.0-or-later
// robustesse_operation <operation> <program directory>: runs one operation
// that rewrites a file, through the program's own windows and code, on the
// offscreen platform with fake desktop seams. The crash tests run it under
// the tracer and kill it at each step of the write.
//
//   supprimer   the editor deletes card 2
//   trier       the editor quits: card shown stored, file grouped by theme
//   stocker     the editor stores an edited card 1 (moving to card 2)
//   ajouter     the editor stores a new card at the end
//   transferer  the editor's transfer of every card of BASE.MVQ to DEST.MVQ
//   options     the game's options screen is left, which saves the reglages
//   scores      a game of 50 questions on all themes ends: best scores saved
//   historique  the same, over a history of earlier games: the game stored
//
// Exit code 0 when the operation said it succeeded, 2 when it reported a
// failure, 1 on a usage error.
#include "ContexteJeu.h"
#include "CycleJeu.h"
#include "FormEdit.h"
#include "FormMAIN.h"
#include "FormOPTIONS.h"
#include "Marqueurs.h"
#include "TestSupport.h"
#include "Timers.h"
#include "Transfert.h"
#include "fake/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace
{

bool sansErreur(const FakeDialogs &d, size_t depuis)
{
    for (size_t i = depuis; i < d.shown.size(); ++i)
        if (d.shown[i].icon == Icon::Exclamation || d.shown[i].icon == Icon::Critical)
            return false;
    return true;
}

int editeur(const QString &operation, const QString &dossier)
{
    FakePlatform fake(QStringLiteral("MalvidoEdit"));
    FormEdit f(fake.platform(), dossier);
    f.surFin = [] {};
    // The editor is idle when the user acts: its lock is taken.
    f.session().attendreVerrou();
    FakeDialogs &d = fake.dialogs;
    if (operation == u"supprimer") {
        f.etat.FicheCourante = 2;
        f.session().lire();
        const int avant = f.etat.NbFiches;
        const size_t n = d.shown.size();
        coupure::debut();
        f.Supprimer_Click();
        coupure::fin();
        return f.etat.NbFiches == avant - 1 && sansErreur(d, n) ? 0 : 2;
    }
    if (operation == u"trier") {
        const size_t n = d.shown.size();
        coupure::debut();
        f.Quitter_Click();
        coupure::fin();
        return sansErreur(d, n) ? 0 : 2;
    }
    if (operation == u"stocker") {
        control<ZoneTexte>(f, "TextQuestion")
            ->setText(QStringLiteral("Question modifiée avant l'enregistrement ?"));
        const size_t n = d.shown.size();
        coupure::debut();
        f.Suivant_Click();
        coupure::fin();
        return f.etat.FicheCourante == 2 && sansErreur(d, n) ? 0 : 2;
    }
    if (operation == u"ajouter") {
        f.etat.FicheCourante = f.etat.NbFiches;
        f.session().lire();
        f.Nouveau_Click(); // stores the last card as it was read
        control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Nouvelle question ?"));
        for (int i = 0; i < 3; ++i)
            control<ZoneTexte>(f, "TextReponse", i)
                ->setText(QStringLiteral("Réponse %1").arg(i + 1));
        control<QRadioButton>(f, "OptionBonneReponse(1)")->setChecked(true);
        const int nouvelle = f.etat.FicheCourante;
        const size_t n = d.shown.size();
        coupure::debut();
        f.Precedent_Click();
        coupure::fin();
        return f.etat.FicheCourante == nouvelle - 1 && sansErreur(d, n) ? 0 : 2;
    }
    return 1;
}

// A view that shows nothing.
struct VueMuette : VueJeu {
    void rafraichir() override {}
    void peindre() override {}
    void focusText1() override {}
    void focusFenetre() override {}
    void retourMenu() override {}
};

int scores(const QString &dossier)
{
    FakePlatform fake(QStringLiteral("MalvidoJeu"));
    ContexteJeu ctx(fake.platform(), dossier);
    ParametresPartie &s = ctx.parametres;
    s.NbJoueurs = 2;
    s.NbQuestions = 50;
    s.TousThemes = true;
    s.SansLimite = true;
    s.Cadence = 6.0f;
    s.FichierQuestions = QStringLiteral("BASE.MVQ");
    s.Joueurs[0].Nom = QStringLiteral("ALICE");
    s.Joueurs[1].Nom = QStringLiteral("BRUNO");
    VirtualTimers timers;
    VueMuette vue;
    CycleJeu cycle(ctx, timers, vue);
    if (!cycle.charger())
        return 2;
    cycle.demarrer();
    const int touches[2][3] = {{38, 233, 34}, {105, 111, 112}};
    for (int q = 1; q <= s.NbQuestions; ++q) {
        cycle.key(32);
        while (!timers.isActive(CycleJeu::TimerJingle))
            if (!timers.fireNext())
                return 2;
        const int bonne = cycle.questions()[size_t(q - 1)].bonneReponse();
        cycle.key(touches[0][qMax(bonne, 1) - 1]);                  // always right
        cycle.key(touches[1][(q % 2 ? bonne : bonne % 3 + 1) - 1]); // right one time in two
        while (timers.isActive(CycleJeu::TimerJingle))
            if (!timers.fireNext())
                return 2;
    }
    const size_t n = fake.dialogs.shown.size();
    coupure::debut();
    cycle.key(32);
    coupure::fin();
    return cycle.termine() && sansErreur(fake.dialogs, n) ? 0 : 2;
}

int options(const QString &dossier)
{
    FakePlatform fake(QStringLiteral("MalvidoJeu"));
    ContexteJeu ctx(fake.platform(), dossier);
    ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
    ctx.menu.quitter = [] {};
    FormMAIN menu(ctx, [] {});
    FormOPTIONS *o = menu.options();
    if (!o)
        return 2;
    control<QLineEdit>(*o, "Text1")->setText(QStringLiteral("Bienvenue au club des neurones"));
    const size_t n = fake.dialogs.shown.size();
    coupure::debut();
    control<QPushButton>(*o, "CommandQuit")->click();
    coupure::fin();
    return sansErreur(fake.dialogs, n) ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: robustesse_operation <operation> <dossier>\n");
        return 1;
    }
    const QString operation = QString::fromLocal8Bit(argv[1]);
    const QString dossier = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(dossier);
    if (operation == u"transferer") {
        const QDir dir(dossier);
        coupure::debut();
        const transfert::Resultat r = transfert::transferer(
            dir.filePath(QStringLiteral("BASE.MVQ")), dir.filePath(QStringLiteral("DEST.MVQ")),
            transfert::Choix::Toutes);
        coupure::fin();
        return r.ok ? 0 : 2;
    }
    if (operation == u"scores" || operation == u"historique")
        return scores(dossier);
    if (operation == u"options")
        return options(dossier);
    return editeur(operation, dossier);
}
