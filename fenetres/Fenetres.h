// SPDX-License-Identifier: GPL-3.0-or-later
// What every window of both programs does the same way: the name of an
// element of a control array, and a window kept above its owner.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace fenetres
{

// The objectName of element `i` of the control array `nom`: "nom(i)".
QString nomTableau(const char *nom, int i);

// Keeps `fenetre` above the window of `proprietaire` for the window manager:
// a dialog (WM_TRANSIENT_FOR is only set for those) whose transient parent
// is the owner's window. Call it before the first show(): the window manager
// reads the relation when the window is mapped. While the owner is greyed
// (disabled), a click that activates it hands the keyboard on to the
// window kept above it, which stays in front.
void garderAuDessus(QWidget *fenetre, QWidget *proprietaire);

// Escape anywhere in `fenetre` (a plain window, not a dialog) presses
// `annuler`, as in a dialog: the keys its controls leave reach it.
void fermerParEchap(QWidget *fenetre, QAbstractButton *annuler);

// Sizes `fenetre` to its contents and centres it on the window of
// `proprietaire`.
void centrerSur(QWidget *fenetre, QWidget *proprietaire);

} // namespace fenetres
