// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game played with three buzzer handsets through the real game
// window (offscreen, virtual clock), the lights checked at each phase.
#include "Factices.h"
#include "FormJEU.h"
#include "GestionManettes.h"

#include "ContexteJeu.h"
#include "Fakes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace factices;
using namespace manettes;

namespace
{

void lire()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(PartieBuzz, ThreeHandsetsPlayAGameAndTheLightsFollowIt)
{
    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    // Three questions whose good answers are 1, 2, 3.
    dir.writeQuestions(QStringLiteral("BASE.TMP"), {makeQuestion(0, 1, QStringLiteral("Q1")),
                                                    makeQuestion(1, 2, QStringLiteral("Q2")),
                                                    makeQuestion(2, 3, QStringLiteral("Q3"))});
    ParametresPartie &s = ctx.parametres;
    s.NbJoueurs = 3;
    s.NbQuestions = 3;
    const char *noms[3] = {"ALICE", "BRUNO", "CHLOE"};
    for (int p = 0; p < 3; ++p)
        s.Joueurs[size_t(p)].Nom = QString::fromLatin1(noms[p]);
    s.FichierQuestions = QStringLiteral("BASE.MVQ");

    DossierLeds leds;
    Tube tube;
    auto m = std::make_unique<MoniteurFactice>();
    m->presents.push_back(buzz(tube, leds));
    const QString id = m->presents[0].identite();
    VirtualTimers horloge;
    GestionManettes gestion(ctx.entrees, horloge, std::move(m), leds.racine());
    // ALICE handset 1, BRUNO handset 3, CHLOE handset 4; handset 2 is free.
    gestion.choisir(0, {Source::Buzz, id, 0});
    gestion.choisir(1, {Source::Buzz, id, 2});
    gestion.choisir(2, {Source::Buzz, id, 3});
    gestion.demarrer();
    auto presser = [&](int combine, Couleur c) {
        tube.presser({codeBuzz(combine, c)});
        lire();
    };

    auto form = std::make_unique<FormJEU>(ctx, [] {});
    form->resize(1024, 768);
    form->show();
    QApplication::processEvents();
    VirtualTimers *jeu = fake.lastTimers();
    auto jusquAuxReponses = [&] {
        for (int i = 0; i < 10000 && !jeu->isActive(CycleJeu::TimerJingle); ++i)
            jeu->fireNext();
    };
    auto finDesReponses = [&] {
        while (jeu->isActive(CycleJeu::TimerJingle))
            jeu->fireNext();
    };
    using entrees::Phase;
    EXPECT_EQ(ctx.entrees.dernier().phase, Phase::Attente);
    EXPECT_EQ(leds.lire(), QStringLiteral("0000"));

    // Question 1: BRUNO's red buzzer starts it; the lights wait for the
    // answers, then each goes out as its player answers.
    presser(2, Couleur::Rouge);
    EXPECT_EQ(ctx.entrees.dernier().phase, Phase::Question);
    EXPECT_EQ(leds.lire(), QStringLiteral("0000"));
    jusquAuxReponses();
    EXPECT_EQ(leds.lire(), QStringLiteral("1011"));
    presser(1, Couleur::Bleu); // the free handset: nobody's answer
    EXPECT_EQ(leds.lire(), QStringLiteral("1011"));
    presser(0, Couleur::Bleu); // ALICE: 1, good
    EXPECT_EQ(leds.lire(), QStringLiteral("0011"));
    presser(3, Couleur::Vert); // CHLOE: 3
    EXPECT_EQ(leds.lire(), QStringLiteral("0010"));
    finDesReponses();
    ASSERT_EQ(ctx.entrees.dernier().phase, Phase::Resultat);
    EXPECT_EQ(ctx.entrees.dernier().joueurs[0].reponse, 1);
    EXPECT_EQ(ctx.entrees.dernier().joueurs[2].reponse, 3);
    // The right answer blinks: ALICE's light on, off, on.
    EXPECT_EQ(leds.lire(), QStringLiteral("1000"));
    horloge.fireUntil(GestionManettes::TimerClignote);
    EXPECT_EQ(leds.lire(), QStringLiteral("0000"));
    horloge.fireUntil(GestionManettes::TimerClignote);
    EXPECT_EQ(leds.lire(), QStringLiteral("1000"));

    // Question 2 (good answer 2): BRUNO orange, ALICE green.
    presser(0, Couleur::Rouge);
    EXPECT_EQ(leds.lire(), QStringLiteral("0000")) << "the blinking stops with the answer";
    EXPECT_FALSE(horloge.isActive(GestionManettes::TimerClignote));
    jusquAuxReponses();
    presser(2, Couleur::Orange);
    presser(0, Couleur::Vert);
    EXPECT_EQ(leds.lire(), QStringLiteral("0001"));
    finDesReponses();
    EXPECT_EQ(leds.lire(), QStringLiteral("0010"));

    // Question 3 (good answer 3): BRUNO green; the others let time run out.
    presser(3, Couleur::Rouge);
    jusquAuxReponses();
    presser(2, Couleur::Vert);
    finDesReponses();
    EXPECT_TRUE(ctx.entrees.dernier().joueurs[1].juste);
    EXPECT_EQ(QString(leds.lire()[2]), QStringLiteral("1"));

    // The ranking: BRUNO (2 of 3) wins; his light stays on a while after
    // the game window is gone, then all go out.
    std::vector<entrees::InstantPartie> vus;
    QObject::connect(&ctx.entrees, &EntreesJoueurs::instant_,
                     [&vus](const entrees::InstantPartie &i) { vus.push_back(i); });
    presser(0, Couleur::Rouge);
    ASSERT_FALSE(vus.empty());
    EXPECT_EQ(vus.front().phase, Phase::Fin);
    EXPECT_EQ(vus.front().joueurs[1].rang, 1);
    EXPECT_EQ(leds.lire(), QStringLiteral("0010"));
    form.reset(); // back to the menu
    EXPECT_EQ(ctx.entrees.dernier().phase, Phase::HorsPartie);
    EXPECT_EQ(leds.lire(), QStringLiteral("0010"));
    horloge.advance(GestionManettes::VainqueurMs);
    EXPECT_EQ(leds.lire(), QStringLiteral("0000"));
}
