// SPDX-License-Identifier: GPL-3.0-or-later
// A game on the virtual clock: a temporary program directory holding
// BASE.TMP, the fake desktop, and the cycle with a recording window.
#pragma once

#include "ContexteJeu.h"
#include "CycleJeu.h"
#include "Fakes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct VueEnregistree : VueJeu {
    void rafraichir() override { ++rafraichis; }
    void peindre() override { ++peintures; }
    void focusText1() override { ++focusText1s; }
    void focusFenetre() override { ++focusFenetres; }
    void retourMenu() override { ++retours; }
    bool montrerResultats(const Resultats &r) override
    {
        resultats.push_back(r);
        return rejouer;
    }
    int rafraichis = 0, peintures = 0, focusText1s = 0, focusFenetres = 0, retours = 0;
    std::vector<Resultats> resultats;
    bool rejouer = false; // the answer of the results screen
};

// Answer keys of each player (answers 1..3) and special keys (targets 1..3).
inline constexpr int ToucheReponse[3][3] = {{38, 233, 34}, {105, 111, 112}, {49, 50, 51}};
inline constexpr int ToucheSpeciale[3][3] = {{39, 40, 45}, {107, 108, 109}, {52, 53, 54}};
inline constexpr int Espace = 32;

class Partie
{
  public:
    // `questions` become BASE.TMP; the draw takes them in file order
    // (every uniform draw is 0 unless a test scripts the chance).
    explicit Partie(int nbJoueurs = 1, int nbQuestions = 3,
                    std::vector<FicheQuestion> questions = {})
    {
        if (questions.empty())
            for (int i = 0; i < nbQuestions; ++i)
                questions.push_back(
                    makeQuestion(i % 9, 1 + i % 3, QStringLiteral("Q%1").arg(i + 1)));
        dir.writeQuestions(QStringLiteral("BASE.TMP"), questions);
        ParametresPartie &s = ctx.parametres;
        s.NbJoueurs = nbJoueurs;
        s.NbQuestions = nbQuestions;
        const char *noms[3] = {"ALICE", "BRUNO", "CHLOE"};
        for (int p = 0; p < 3; ++p)
            s.Joueurs[p].Nom = QString::fromLatin1(noms[p]);
        s.FichierQuestions = QStringLiteral("BASE.MVQ");
        s.DelaiJingle = 60;
        s.Cadence = 1.0f;
    }

    // Loads and starts the game (rules, first pause).
    void lancer()
    {
        cycle = std::make_unique<CycleJeu>(ctx, timers, vue);
        charge = cycle->charger();
        cycle->demarrer();
    }

    const EtatJeu &etat() const { return cycle->etat(); }
    const Ecran &ecran() const { return cycle->ecran(); }
    bool actif(int id) const { return timers.isActive(id); }
    void touche(int code) { cycle->key(code); }

    // Fires timers until `condition` holds; false when nothing runs any more.
    template <class F> bool jusqua(F condition, int maxTicks = 100000)
    {
        for (int i = 0; i < maxTicks && !condition(); ++i)
            if (!timers.fireNext())
                return condition();
        return condition();
    }
    bool jusquAuxReponses()
    {
        return jusqua([this] { return actif(CycleJeu::TimerJingle); });
    }
    bool jusquAuControle()
    {
        return jusqua([this] {
            return !actif(CycleJeu::TimerJingle) && !etat().QuestionEnCours &&
                   actif(CycleJeu::TimerMSG);
        });
    }

    // Plays the next question: space, then each player's answer (0 = no
    // key) once the answer phase opens, then up to the check.
    void jouerQuestion(std::array<int, 3> reponses)
    {
        touche(Espace);
        ASSERT_TRUE(jusquAuxReponses());
        for (int p = 0; p < 3; ++p)
            if (reponses[p] != 0)
                touche(ToucheReponse[p][reponses[p] - 1]);
        ASSERT_TRUE(jusquAuControle());
    }
    // The good answer of the question about to be asked, and a wrong one.
    int bonne(int numero) const { return cycle->questions()[size_t(numero - 1)].bonneReponse(); }
    int fausse(int numero) const { return bonne(numero) % 3 + 1; }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    VirtualTimers timers;
    VueEnregistree vue;
    std::unique_ptr<CycleJeu> cycle;
    bool charge = false;
};
