// SPDX-License-Identifier: GPL-3.0-or-later
// The players' colours, wherever a player is shown (the game's bars and
// zones, a phone's page). Chosen to stay apart for everyone: the smallest
// CIELAB distance between two of them is 92 with normal sight, 55 under
// deuteranopia and 53 under protanopia (Machado's simulation). A player is
// never told by colour alone: the name, the number or the initial goes with it.
#pragma once

namespace couleursJoueurs
{

// Raspberry, yellow, blue; the light tones for texts on the dark board.
inline constexpr const char *Vive[3] = {"#ff4f7b", "#ffd23f", "#5b9bff"};
inline constexpr const char *Claire[3] = {"#ffa3b8", "#ffe58f", "#a9c8ff"};

} // namespace couleursJoueurs
