// SPDX-License-Identifier: GPL-3.0-or-later
// The lights of a buzzer set, and which of them the game's state lights.
//
// A set's four lights are the kernel's LED files
// <root>/<hid device>::buzz1..4/brightness (root /sys/class/leds, another
// folder laid out alike in the tests); where those cannot be written, the
// set's HID output report through its hidraw node: 8 bytes
// 00 00 L1 L2 L3 L4 00 00, FF lighting one.
#pragma once

#include "EntreesJoueurs.h"

#include <QString>

#include <array>

namespace manettes
{

using EtatLumieres = std::array<bool, 4>;

class SortieLumieres
{
  public:
    // `fdHidraw` >= 0 is used (and closed) in place of opening `hidraw`.
    SortieLumieres(QString racineLeds, QString hid, QString hidraw, int fdHidraw = -1);
    ~SortieLumieres();
    SortieLumieres(const SortieLumieres &) = delete;
    SortieLumieres &operator=(const SortieLumieres &) = delete;

    // Writes the four lights; false when neither way works.
    bool ecrire(const EtatLumieres &etat);
    // Why the lights cannot be driven; given once, empty afterwards.
    QString prendreProbleme();
    bool parHidraw() const { return parHidraw_; }

  private:
    bool ecrireFichiers(const EtatLumieres &etat);
    bool ecrireHidraw(const EtatLumieres &etat);

    QString racine_, hid_, hidraw_;
    int fd_ = -1;
    bool parHidraw_ = false;
    bool enPanne_ = false;
    bool dit_ = false;
    QString probleme_;
};

// The light of each player (0..2) for the game's state: lit while the
// player may answer (and while the bets are open), off once answered,
// blinking (`allume` the blink's on-half) on a right answer while the
// answer is shown, the winners' lit at the ranking.
std::array<bool, 3> lumieresJoueurs(const entrees::InstantPartie &i, bool allume);

} // namespace manettes
