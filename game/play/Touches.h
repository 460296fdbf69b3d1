// SPDX-License-Identifier: GPL-3.0-or-later
// The players' keys, named by the character (Windows-1252 code) they type on
// a French keyboard without any lock: player 1 the unshifted top row, player
// 2 the letters i o p / k l m, player 3 the numeric keypad's digits. The
// game window reads them by their place on the keyboard (`parPosition`), so
// that Caps Lock, Num Lock and the layout change nothing.
#pragma once

#include "EntreesJoueurs.h"

namespace touches
{

constexpr int Espace = 32;

struct Touche {
    int joueur = -1; // 0..2, -1 when the key is not a player's
    int numero = 0;  // 1..3: the answer (or bet), or the target player
    bool valide() const { return joueur >= 0; }
};

// Answer keys, also the bet keys: "&" "é" '"', i o p, 1 2 3.
constexpr Touche reponse(int code)
{
    switch (code) {
    case 38: return {0, 1};
    case 233: return {0, 2};
    case 34: return {0, 3};
    case 105: return {1, 1};
    case 111: return {1, 2};
    case 112: return {1, 3};
    case 49: return {2, 1};
    case 50: return {2, 2};
    case 51: return {2, 3};
    default: return {};
    }
}

// Special keys of the skirmish mode, naming the target player 1..3:
// "'" "(" "-", k l m, 4 5 6.
constexpr Touche speciale(int code)
{
    switch (code) {
    case 39: return {0, 1};
    case 40: return {0, 2};
    case 45: return {0, 3};
    case 107: return {1, 1};
    case 108: return {1, 2};
    case 109: return {1, 3};
    case 52: return {2, 1};
    case 53: return {2, 2};
    case 54: return {2, 3};
    default: return {};
    }
}

// The key of player `joueur` (0..2) that stands for `geste`: what a press
// on a phone or a device types into the game. 0 when there is none.
constexpr int code(int joueur, entrees::Geste geste)
{
    if (geste == entrees::Geste::Espace)
        return Espace;
    constexpr int reponses[3][3] = {{38, 233, 34}, {105, 111, 112}, {49, 50, 51}};
    constexpr int speciales[3][3] = {{39, 40, 45}, {107, 108, 109}, {52, 53, 54}};
    if (joueur < 0 || joueur > 2)
        return 0;
    if (const int n = entrees::numeroReponse(geste))
        return reponses[joueur][n - 1];
    if (const int n = entrees::numeroCible(geste))
        return speciales[joueur][n - 1];
    return 0;
}

// "R" / "r": plays a sound question's clip again ("Réécouter").
constexpr bool estReecoute(int code)
{
    return code == 'r' || code == 'R';
}

// Keys the game takes for itself: they never reach the window's controls.
constexpr bool estToucheDeJeu(int code)
{
    return code == Espace || reponse(code).valide() || speciale(code).valide() || estReecoute(code);
}

// The character a player's key stands for, from its place on the keyboard:
// the X11 / xkb keycode of the key (the evdev scan code plus 8), as Qt gives
// it in QKeyEvent::nativeScanCode(). 0 for any other key: its character
// counts then.
constexpr int parPosition(unsigned scanCode)
{
    switch (scanCode) {
    case 65: return Espace;
    // Top row, keys 1 to 6: & é " ' ( - on a French keyboard.
    case 10: return 38;
    case 11: return 233;
    case 12: return 34;
    case 13: return 39;
    case 14: return 40;
    case 15: return 45;
    // i o p, k l m (AZERTY and QWERTY alike).
    case 31: return 105;
    case 32: return 111;
    case 33: return 112;
    case 45: return 107;
    case 46: return 108;
    case 47: return 109;
    // The keypad's 1 2 3 and 4 5 6, whatever Num Lock.
    case 87: return 49;
    case 88: return 50;
    case 89: return 51;
    case 83: return 52;
    case 84: return 53;
    case 85: return 54;
    default: return 0;
    }
}

} // namespace touches
