// SPDX-License-Identifier: GPL-3.0-or-later
// The players' presses that do not come from the game window's keyboard
// (phones, buzzers, gamepads), and the game's state going out to them.
//
// One hub lives in the program's context for the whole run. Sources call
// `appuyer`; the game window, while a game is open, turns each press into
// the player's own key and hands it to the game cycle, so that a press from
// any device follows exactly the keyboard's rules. The game window publishes
// an `InstantPartie` after every change it shows; the hub passes it on only
// when it differs from the last one.
#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace entrees
{

// What a player can press, whatever the device.
enum class Geste {
    Reponse1 = 1, // also the bet 1
    Reponse2,     // also the bet 2
    Reponse3,     // also the bet 3
    Espace,       // the space bar: next question, end of game
    Cible1,       // skirmish: attack or defend naming player 1
    Cible2,
    Cible3,
};

constexpr int numeroReponse(Geste g)
{
    return g >= Geste::Reponse1 && g <= Geste::Reponse3 ? int(g) : 0;
}
constexpr int numeroCible(Geste g)
{
    return g >= Geste::Cible1 && g <= Geste::Cible3 ? int(g) - int(Geste::Cible1) + 1 : 0;
}

// Where the game stands, as a device needs it.
enum class Phase {
    HorsPartie, // no game window open
    Attente,    // waiting for the space bar before a question (or before the first)
    Question,   // the question and its answers being typed
    Pari,       // bet mode: the theme announced, the bets open
    Reponses,   // the answer time is running
    Resultat,   // the good answer shown, waiting for the space bar
    Fin,        // the game is over: the ranking
};

struct InstantJoueur {
    QString nom;
    bool peutRepondre = false;    // the answer time runs and this player has not answered
    bool aRepondu = false;        // answered this question (shown as "*" until the check)
    bool bloque = false;          // locked out by an attack for this question
    int reponse = 0;              // 1..3 once the answers are checked, 0 otherwise
    bool juste = false;           // the answer checked is the good one
    int pourcentage = 0;          // good answers so far, in %
    int pointsPari = 0;           // bet mode
    int rang = 0;                 // 1..3 at the end (ties share a rank), 0 before
    std::array<int, 3> reserve{}; // skirmish: [1] lightnings, [2] shields held
    bool operator==(const InstantJoueur &) const = default;
};

struct InstantPartie {
    Phase phase = Phase::HorsPartie;
    int numQuestion = 0;
    int nbQuestions = 0;
    int nbJoueurs = 0;
    bool pari = false;
    bool escarmouche = false;
    QString question;                // as typed so far
    std::array<QString, 3> reponses; // as typed so far
    int bonneReponse = 0;            // 1..3 in Resultat, 0 otherwise
    std::array<InstantJoueur, 3> joueurs;
    bool operator==(const InstantPartie &) const = default;
};

} // namespace entrees

class EntreesJoueurs : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;

    // A press of player `joueur` (0..2).
    void appuyer(int joueur, entrees::Geste geste)
    {
        if (joueur >= 0 && joueur < 3)
            emit geste_(joueur, geste);
    }

    // The game's state after a change; passed on only when it differs.
    void publier(const entrees::InstantPartie &instant)
    {
        if (instant == dernier_)
            return;
        dernier_ = instant;
        emit instant_(dernier_);
    }
    const entrees::InstantPartie &dernier() const { return dernier_; }

    // How long the answer phase stays open past its time for a press still
    // on its way from a phone (ms, at most 300); set by the phones' layer.
    void fixerDelaiGrace(int ms) { grace_ = ms < 0 ? 0 : ms > 300 ? 300 : ms; }
    int delaiGrace() const { return grace_; }

  signals:
    void geste_(int joueur, entrees::Geste geste);
    void instant_(const entrees::InstantPartie &instant);

  private:
    entrees::InstantPartie dernier_;
    int grace_ = 0;
};
