// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's presentation without widgets: the screen adaptation, the
// help line texts and the three animations (twinkling star, six-frame
// picture, scrolling text), each paced by its own timer. Positions are in
// twips, the unit of the menu's design layout (15 twips per pixel).
#pragma once

#include "Chance.h"

#include <QString>

namespace presentation
{

inline constexpr int TwipsParPixel = 15;

// Factors that carry the design layout, made for 1024 x 768 pixels, to the
// screen: the listed controls have their Left and Top multiplied by them.
struct Facteurs {
    double x = 1;
    double y = 1;
};
Facteurs facteursEcran(int largeurEcran, int hauteurEcran);

// The background picture for a screen width; other widths keep the design
// background.
QString fondPourLargeur(int largeurEcran);
inline constexpr const char *FondDessin = "fondvitral3.jpg";

// Help line text of a control of the main menu, by objectName ("" for the
// window's background and for any control without help).
QString texteAide(const QString &controle);

// The information text that scrolls at the bottom of the menu.
QString texteScroll();

// Timer ids of the menu.
enum Minuterie {
    TimerEtoile = 1,
    TimerGIF = 2,
    TimerScroll = 3,
    TimerFormConseil = 4,
    TimerMusique = 5
};
inline constexpr int IntervalleEtoile = 100;
inline constexpr int IntervalleGIF = 200;
inline constexpr int IntervalleScroll = 150;
inline constexpr int IntervalleFormConseil = 10;
// The music starts this long after the menu is first shown.
inline constexpr int IntervalleMusique = 10;

// The animations' state and arithmetic. The star step and the picture
// frame live in the caller's state, as they outlast one loading of the
// menu; the direction of the star starts upwards at each loading.
class Animations
{
  public:
    Animations(Chance &chance, int &etoileK, int &gifN) : chance_(chance), k_(etoileK), n_(gifN) {}

    // Star, every 100 ms: grows to 400 twips and shrinks back about its
    // place, then jumps to a random place.
    void tickEtoile();
    // Picture, every 200 ms: shows bebe15<n>.gif, n = 0..5 in turn.
    void tickGIF();
    // Scrolling text, every 150 ms: 30 characters from position p.
    void tickScroll();
    // Position 1 and the text from its start.
    void initialiserScroll();

    // Star, in twips.
    double etoileLeft = 0;
    double etoileTop = 0;
    double etoileTaille = 400;
    int etoileD = 1;
    int etoileK() const { return k_; }

    int gifN() const { return n_; }
    QString gifAffiche; // file name of the frame shown last

    int scrollP = 1;
    QString scrollT;
    QString scrollAffiche;     // text shown last
    bool scrollChange = false; // whether the last tick changed the text

  private:
    Chance &chance_;
    int &k_;
    int &n_;
};

} // namespace presentation
