// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen at the end of a game: the players ranked by their
// percentage of good answers (equal results share a place), the bet points
// in the bet mode, who entered the best scores, and the choice of playing
// again with the same players or going back to the menu.
#pragma once

#include "CycleJeu.h"

#include <QDialog>

class QPushButton;

class FormResultats : public QDialog
{
    Q_OBJECT
  public:
    FormResultats(const Resultats &resultats, QWidget *parent = nullptr);

    // "1er", "2e", "1er ex æquo".
    static QString place(int rang, bool exAequo);
    // True once "Rejouer" has been chosen.
    bool rejouer() const { return rejouer_; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    bool rejouer_ = false;
    QPushButton *CommandRejouer = nullptr;
    QPushButton *CommandMenu = nullptr;
};
