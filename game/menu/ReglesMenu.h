// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the main menu, without its controls: the reglages read at
// each loading and handed to the set-up, the question file in use, the
// options password, the purge, the modes, the sounds, the programs, site and
// guide opened from the menu, and the launch (theme choice,
// selection into BASE.TMP, the checks, the players' names). FormMAIN shows
// the state they leave in ContexteJeu.
#pragma once

#include "ContexteJeu.h"

#include <QString>

#include <array>
#include <functional>

class ReglesMenu
{
  public:
    // The entries of the theme list before the themes themselves.
    static constexpr int EntreeTous = -2;
    static constexpr int EntreePerso = -1;

    explicit ReglesMenu(ContexteJeu &contexte) : ctx_(contexte) {}

    // Start-up: reads options.prm (a file or folder that cannot be used is
    // said once per run) and chooses the question file in use: the one
    // already in use, else the default one when it is a bare ".mvq" name,
    // else the delivered base.
    void chargerReglages();
    // A bare name ending in ".mvq", without a control character nor a
    // character no file name may hold on the other systems (<>:"|?*).
    static bool estNomDeQuestions(const QString &nom);

    // Each loading of the menu: reads options.prm again and hands it to the
    // set-up (sounds, music), the password and the message; one player, 50
    // questions, neither bet nor skirmish.
    void initialiser();

    // The theme names of the question file in use, into the set-up.
    void LitThemes();
    // Counts the questions of the file in use per theme, into the menu's
    // state. False when the file can be neither opened nor created.
    bool compter();
    // The options offer the skirmish mode (MalvidoJeu.ini).
    bool escarmoucheProposee() const;

    // A question file typed or chosen: false (said) when it is not a bare
    // name; else it becomes the file in use.
    bool choisirFichier(const QString &nom);

    // The options are behind a password.
    bool protege() const;
    // The options may be opened: they are not protected, or the password
    // typed is accepted; otherwise that is said.
    bool ouvrirOptions(const QString &saisi);
    // The options password in force, or the master password of MalvidoJeu.ini.
    bool motDePasseAccepte(const QString &saisi) const;

    // The question counts of the buttons: 20, 50, 100; 3 is the count typed.
    static int nombreQuestions(int bouton, const QString &perso);
    // A question-count button (or the count typed, bouton 3) chosen.
    void choisirNombreQuestions(int bouton, const QString &perso);
    // The bet switched on or off.
    void choisirPari(bool active);
    // One player cannot play the skirmish: false when it must be switched off.
    bool choisirJoueurs(int nombre);
    // The skirmish and the bet exclude each other: false when the bet must
    // be switched off.
    bool choisirEscarmouche(bool active);

    // A sound of the menu, silent when the sound effects are off.
    void sonner(const QString &nom);
    // The menu music (twinp.mid): only checks that the music device can be
    // started, and says so when it cannot; the music itself is started by
    // demarrerMusique.
    void verifierMusique();
    // Plays the menu music, once: a music already playing goes on across
    // the menu's loadings.
    void demarrerMusique();
    // A game starts: the music stops, to be started again by the menu.
    void arreterMusique();
    // The bonus spots of the background answer the mouse (not switched off
    // in the options).
    bool bonusActifs() const;
    // Starts a program lying beside the game (the editor, the side
    // programs); says why it could not start.
    void lancerProgramme(const QString &nom);
    // The site of MalvidoJeu.ini, or the guide when none is set; says why
    // it could not be opened.
    void ouvrirSite();
    // The user guide delivered with the game, guide/index.html.
    QString cheminGuide() const;
    void ouvrirGuide();
    // While the menu waits: the last uses of the questions of the file in
    // use are read from the history (never created here: that is the first
    // game's), so that the next draw finds them in memory.
    void preparerHistorique();

    // PURGEDEBUT typed as the first player's name.
    static bool estPurge(const QString &nom);
    // Resets the settings and best scores, behind the password when there
    // is one; says what happened.
    void purger(const QString &saisi);

    // What the menu's controls say when a game is launched.
    struct Demande {
        int entree = EntreeTous;     // EntreeTous, EntreePerso or a theme number
        QString texteThemes;         // the theme list's text
        std::array<QString, 3> noms; // as typed
    };
    // Writes the game's questions to BASE.TMP under the folder's lock, checks
    // the count and the names (each refusal is said) and, when all is well,
    // hands the names to the set-up and calls `demarrer` with the lock still
    // held. False when no game starts.
    bool lancer(const Demande &demande, const std::function<void()> &demarrer);

  private:
    ContexteJeu &ctx_;
};
