// SPDX-License-Identifier: GPL-3.0-or-later
// What the main menu keeps for the whole run of the game, across its
// reloadings (after a game, after a question file has been chosen).
#pragma once

#include <QSize>
#include <QString>

#include <array>
#include <functional>

struct EtatMenu {
    QString FichierDefautCourant; // trimmed FichierDefaut as read at start-up
    QString MotDePasseCourant;    // the options password in force; blank = none
    QString MessageMenu;          // the message the menu shows (Label6)
    bool pleinEcranLu = false;    // the full-screen option read once per run (F11 rules after)

    int LargeurEcran = 0; // screen size in pixels, measured at each loading
    int HauteurEcran = 0;

    // The question file in use, as last counted.
    std::array<int, 9> NbQuestionsTheme{};
    qint64 TotalQuestions = 0;

    // Animations kept from one loading to the next.
    int etoileK = 0; // star step 0..10
    int gifN = 0;    // animation frame 0..5

    bool musiqueEnCours = false; // the menu music was started and not stopped
    bool conseilMontre = false;  // the tips window opens once per run, at start
    // "Rejouer" on the results screen: the menu launches the same game at
    // once (same players, questions, themes and modes).
    bool rejouer = false;
    bool dernierPari = false;
    bool derniereEscarmouche = false;
    bool dossierProtegeSignale = false; // the read-only folder was reported once
    bool brouillonsEnleves = false;     // the stale scratch copies were removed once

    // Seams for tests and measurements: the screen size (empty = the primary
    // screen) and the end of the program (empty = leave the event loop).
    std::function<QSize()> mesureEcran;
    // How long a launch waits for another launch in the same folder to
    // hand its questions over (ms).
    int attenteVerrouPartie = 3000;
    std::function<void()> quitter;
};
