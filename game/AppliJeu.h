// SPDX-License-Identifier: GPL-3.0-or-later
// The game program's windows: the main menu and the game window alternate,
// exactly one of them existing at a time. The players' buzzers and
// gamepads, once plugged in here, live across both.
#pragma once

#include "ContexteJeu.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class Timers;
namespace manettes
{
class GestionManettes;
class MoniteurPeripheriques;
} // namespace manettes

class AppliJeu
{
  public:
    explicit AppliJeu(ContexteJeu &contexte);
    ~AppliJeu();

    // Drives the devices `moniteur` finds (udev on a real machine), their
    // lights under `racineLeds`, with the choice of MalvidoJeu.ini.
    void brancherManettes(std::unique_ptr<manettes::MoniteurPeripheriques> moniteur,
                          const QString &racineLeds = QStringLiteral("/sys/class/leds"));
    manettes::GestionManettes *manettes() const { return manettes_.get(); }

    // Loads the main menu (its whole start-up runs) and unloads the game.
    void afficherMenu();
    // Loads and shows the game window and unloads the menu.
    void afficherJeu();
    // "Qui joue avec quoi ?" over `parent`, not waited for.
    QWidget *ouvrirQuiJoue(QWidget *parent);

    QWidget *fenetreCourante() const { return current_; }

  private:
    void remplacer(QWidget *next);
    void proposerNouveaux();
    void enregistrerConnus();
    void annoncer(const QString &texte);
    ContexteJeu &ctx_;
    QPointer<QWidget> current_;
    QPointer<QWidget> quiJoue_;
    std::unique_ptr<Timers> timersManettes_;
    std::unique_ptr<manettes::GestionManettes> manettes_;
    bool propositionEnCours_ = false;
};
