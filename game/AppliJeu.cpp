// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppliJeu.h"

#include "FormJEU.h"
#include "FormMAIN.h"

void AppliJeu::remplacer(QWidget *next)
{
    if (current_) {
        current_->hide();
        current_->deleteLater();
    }
    current_ = next;
}

void AppliJeu::afficherMenu()
{
    auto *menu = new FormMAIN(ctx_, [this] { afficherJeu(); });
    remplacer(menu);
    menu->show();
}

void AppliJeu::afficherJeu()
{
    auto *jeu = new FormJEU(ctx_, [this] { afficherMenu(); });
    remplacer(jeu);
    jeu->show();
}
