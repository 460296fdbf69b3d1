// SPDX-License-Identifier: GPL-3.0-or-later
// What the main menu and the options screen hand to the game window, and
// what survives from one game to the next.
#pragma once

#include "TableThemes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct FicheJoueur {
    QString Nom;                           // upper case, trimmed, 10 characters at most
    std::uint8_t Score = 0;                // good answers so far
    std::array<std::uint8_t, 3> Reserve{}; // (1) lightnings, (2) shields
};

struct ParametresPartie {
    // The answer delay: the jingle step in ms.
    static constexpr int DelaiMin = 10;
    static constexpr int DelaiMax = 32000;
    static constexpr int DelaiInitial = 60;

    // The one way to set the answer delay and the typing speed that goes
    // with it: 60 / delai, or 6 without a time limit. A delay outside
    // DelaiMin..DelaiMax gives DelaiInitial, never a division by zero.
    void reglerDelai(bool sansLimite, int delai)
    {
        SansLimite = sansLimite;
        DelaiJingle = delai >= DelaiMin && delai <= DelaiMax ? delai : DelaiInitial;
        Cadence = SansLimite ? 6.0f : 60.0f / float(DelaiJingle);
    }

    // The typing speed of the question and its answers: as the delay gives
    // (Cadence), or one of the options' four speeds.
    enum class Ecriture { SelonDelai, Instantanee, Rapide, Normale, Lente };
    // One character every so many ms at each speed (0: the whole text at once).
    static constexpr int intervalleEcriture(Ecriture e)
    {
        switch (e) {
        case Ecriture::Instantanee: return 0;
        case Ecriture::Rapide: return 20;
        case Ecriture::Normale: return 40;
        case Ecriture::Lente: return 70;
        case Ecriture::SelonDelai: break;
        }
        return -1;
    }

    int NbJoueurs = 1; // 1..3
    std::array<FicheJoueur, 3> Joueurs;
    int NbQuestions = 50; // 10..100
    bool TousThemes = false;
    bool ModePari = false;
    bool ModeEscarmouche = false;
    int SansSon = 0;         // 0 = sound effects are played
    int SansMusique = 0;     // 0 = menu music is played
    bool SansLimite = false; // no time limit for answering (reglerDelai)
    int DelaiJingle = 60;    // jingle step in ms, 10..32000 (reglerDelai)
    float Cadence = 1.0f;    // 60 / DelaiJingle, 6 without limit (reglerDelai)
    // The time to answer in ms, the jingle's 31 steps spread over it; 0:
    // 31 steps of DelaiJingle. Unused without a time limit.
    int TempsReponse = 0;
    Ecriture VitesseEcriture = Ecriture::SelonDelai;
    QString FichierQuestions;          // the question file in use (bare name)
    QString ThemesJoues;               // the theme choice of the game, in words (for the history)
    bool EviterQuestionsPosees = true; // the draw avoids the questions asked lately
    bool LireAVoixHaute = false;       // questions, answers and explanations read aloud
    bool PleinEcran = false;           // the menu and the game fill the screen
    // The hash of each record of BASE.TMP, taken by the launch while it
    // selected them (only when the draw avoids repeats).
    std::vector<std::int64_t> EmpreintesBase;
    TableThemes Themes; // its theme names, as the menu loaded them
};
