// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen for the menu and the game window (a projector, a television):
// the option "Plein écran" sets it, F11 switches it at any time and the
// next window keeps what F11 chose.
#pragma once

#include "ParametresPartie.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pleinEcran
{

inline void appliquer(QWidget *fenetre, bool plein)
{
    Qt::WindowStates etat = fenetre->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized);
    fenetre->setWindowState(etat | (plein ? Qt::WindowFullScreen : Qt::WindowMaximized));
}

// F11 on `fenetre` switches it, and the windows that follow, in or out of
// full screen.
inline void brancherF11(QWidget *fenetre, ParametresPartie &parametres)
{
    auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), fenetre);
    f11->setObjectName(QStringLiteral("RaccourciPleinEcran"));
    f11->setContext(Qt::WindowShortcut);
    QObject::connect(f11, &QShortcut::activated, fenetre, [fenetre, &parametres] {
        parametres.PleinEcran = !fenetre->isFullScreen();
        appliquer(fenetre, parametres.PleinEcran);
    });
}

} // namespace pleinEcran
