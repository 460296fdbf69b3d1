// SPDX-License-Identifier: GPL-3.0-or-later
// The game program's windows: the main menu and the game window alternate,
// exactly one of them existing at a time.
#pragma once

#include "GameContext.h"

#include <QPointer>
#include <QWidget>

class GameApp
{
  public:
    explicit GameApp(GameContext &contexte) : ctx_(contexte) {}

    // Loads the main menu (its whole start-up runs) and unloads the game.
    void showMenu();
    // Loads and shows the game window and unloads the menu.
    void showGame();

    QWidget *currentWindow() const { return current_; }

  private:
    void replace(QWidget *next);
    GameContext &ctx_;
    QPointer<QWidget> current_;
};
