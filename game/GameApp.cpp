// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameApp.h"

#include "FormJEU.h"
#include "FormMAIN.h"

void GameApp::replace(QWidget *next)
{
    // The old window is hidden at once and deleted later, since the swap may come from its own
    // callback.
    if (current_) {
        current_->hide();
        current_->deleteLater();
    }
    current_ = next;
}

void GameApp::showMenu()
{
    // Each window gets the callback that shows the other, so the two alternate.
    auto *menu = new FormMAIN(ctx_, [this] { showGame(); });
    replace(menu);
    menu->show();
}

void GameApp::showGame()
{
    auto *jeu = new FormJEU(ctx_, [this] { showMenu(); });
    replace(jeu);
    jeu->show();
}
