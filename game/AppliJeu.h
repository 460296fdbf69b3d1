// SPDX-License-Identifier: GPL-3.0-or-later
// The game program's windows: the main menu and the game window alternate,
// exactly one of them existing at a time.
#pragma once

#include "ContexteJeu.h"

#include <QPointer>
#include <QWidget>

class AppliJeu
{
  public:
    explicit AppliJeu(ContexteJeu &contexte) : ctx_(contexte) {}

    // Loads the main menu (its whole start-up runs) and unloads the game.
    void afficherMenu();
    // Loads and shows the game window and unloads the menu.
    void afficherJeu();

    QWidget *fenetreCourante() const { return current_; }

  private:
    void remplacer(QWidget *next);
    ContexteJeu &ctx_;
    QPointer<QWidget> current_;
};
