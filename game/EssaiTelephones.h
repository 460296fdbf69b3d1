// SPDX-License-Identifier: GPL-3.0-or-later
// The game driven by phones only, for the end-to-end test of the phones:
// `MalvidoJeu --essai-telephones PORT` listens on loopback at PORT (the live
// link on PORT + 1) with the phones on whatever MalvidoJeu.ini says, opens
// the joining panel, answers every box at once (its text printed on the
// standard output), starts a game of 3 players and 10 questions as soon as
// three phones hold their places and named their players, prints the
// ranking and ends when the game is over. Nothing else uses it.
#pragma once

#include "Dialogs.h"

#include <QObject>
#include <QTimer>

struct ContexteJeu;
class AppliJeu;

namespace essai
{

// The port after --essai-telephones, 0 when the switch is absent.
int portDemande(int argc, char *argv[]);

// Boxes answered with their default button, their text printed.
class BoitesEcrites : public Dialogs
{
  public:
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
                   int defaultButton) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    // A window of the game's own (the results screen): written, then left
    // as its Escape leaves it.
    int executer(QDialog &fenetre) override;
};

class EssaiTelephones : public QObject
{
  public:
    EssaiTelephones(ContexteJeu &contexte, AppliJeu &appli, int port);

  private:
    void surveiller();

    ContexteJeu &ctx_;
    AppliJeu &appli_;
    QTimer veille_;
    bool panneau_ = false;
    bool lancee_ = false;
    bool finie_ = false;
};

} // namespace essai
