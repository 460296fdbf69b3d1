// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the running game program: owned by main, handed to the menu
// and game windows, which alternate and never coexist.
#pragma once

#include "EntreesJoueurs.h"
#include "EtatMenu.h"
#include "Historique.h"
#include "ParametresPartie.h"
#include "Platform.h"
#include "Reglages.h"

#include <QString>

#include <functional>

class QWidget;
namespace telephones
{
class ServeurTelephones;
}

struct ContexteJeu {
    ContexteJeu(Platform &p, const QString &dossier)
        : platform(p), dossierProgramme(dossier), reglages(dossier), historique(dossier)
    {
    }

    // Tells the user, once per run, what keeps the history from working.
    void direHistorique()
    {
        const QString m = historique.prendreMessage();
        if (!m.isEmpty())
            platform.dialogs.message(m, Buttons::Ok, Icon::Exclamation);
    }

    Platform &platform;
    QString dossierProgramme; // every file of the game is looked up here
    Reglages reglages;        // the one in-memory settings record
    ParametresPartie parametres;
    EtatMenu menu;                     // what the main menu keeps between its loadings
    historique::Historique historique; // malvido.db, opened on first use
    EntreesJoueurs entrees;            // presses from phones and devices, the game's state out
    // Opens "Qui joue avec quoi ?" over the given window; empty where no
    // device is driven (the menu then offers no button for it).
    std::function<void(QWidget *)> quiJoue;
    telephones::ServeurTelephones *telephones = nullptr; // the phones' server, owned by main
};
