// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the options screen, without its controls: what it shows
// when it is loaded, the answer delay handed to the next game, the sound
// switches, what "&Retour au Menu principal" stores (options.prm,
// MalvidoJeu.ini) and says, and forgetting a file's history. FormOPTIONS shows ValeursOptions and
// hands them back.
#pragma once

#include "ConfigJeu.h"
#include "ContexteJeu.h"

#include <QString>

#include <array>
#include <optional>

// What the options screen shows and the user may change.
struct ValeursOptions {
    std::array<bool, 9> themesPerso{}; // the themes of the personalised selection
    std::array<bool, 2> ambiance{};    // (0) no sound effects, (1) no music
    bool avecDelai = false;            // a personalised answer delay, else no time limit
    QString delai = QString::number(ParametresPartie::DelaiInitial); // as typed
    int delaiBarre = ParametresPartie::DelaiInitial;                 // the scroll bar's value
    QString passe1, passe2;                                          // the password, typed twice
    QString message;                                                 // the main menu's message
    QString fichier;                                                 // the question file in use
    bool fichierDefaut = false;     // the file in use becomes the default one
    bool sansBonus = false;         // bonus spots switched off
    bool sansConseil = false;       // no tips window at start-up
    bool escarmouche = false;       // the main menu offers the skirmish mode
    bool eviterPosees = true;       // the draw avoids the questions asked lately
    bool telephones = false;        // the phones as answer boxes
    int portTelephones = 8765;      // the port of their page
    bool reponsesTelephones = true; // the answers' texts on the phones
    int tempsReponse = 8;           // seconds to answer; 0: as the delay gives
    int vitesseEcriture = 3;        // ParametresPartie::Ecriture: normale
    bool voixHaute = false;         // questions read aloud
    bool pleinEcran = false;        // the menu and the game fill the screen
};

class ReglesOptions
{
  public:
    explicit ReglesOptions(ContexteJeu &contexte) : ctx_(contexte) {}

    // Loading: reads options.prm again and gives what the screen shows;
    // hands the stored answer delay to the next game.
    ValeursOptions charger();
    // What the settings in memory and MalvidoJeu.ini give, nothing changed.
    ValeursOptions lire() const;

    // A question file chosen in the options: the default-file box is ticked
    // when it is the file shown already (whatever the case), else cleared.
    static bool resteParDefaut(const QString &choisi, const QString &montre);

    // The typed delay when it lies in 10..32000, else the bar's value.
    static int delaiValide(const QString &texte, int barre);
    // The delay mode or value changed: the next game takes it at once.
    void choisirDelai(bool avecDelai, int delai);
    // The time to answer (s, 0: by the delay) and the typing speed, into
    // the next game.
    void choisirRythme(int tempsReponse, int vitesseEcriture);
    // A sound switch clicked: (0) sound effects, (1) music.
    void choisirAmbiance(int i, bool coupe);

    // What became of the options password on leaving.
    enum class Passe {
        Retire,  // no password: the options are open to all
        Refuse,  // the two typings differ: no password
        Protege, // the options are protected by the password typed
    };
    // "&Retour au Menu principal": stores the settings and says what could
    // not be stored. Nothing (and nothing stored) when the personalised
    // delay is out of range, which is said.
    std::optional<Passe> quitter(const ValeursOptions &v);

    // "Ou&blier l'historique du fichier": forgets the games played with the
    // question file in use, once the user confirmed; says what was done or
    // why nothing was (no game of that file, a history that cannot be used).
    // True when the games were forgotten.
    bool oublierHistorique();

    // The phones' server as the settings say (nothing without a server).
    static void appliquerTelephones(ContexteJeu &ctx, const configJeu::Telephones &t);

  private:
    ContexteJeu &ctx_;
};
