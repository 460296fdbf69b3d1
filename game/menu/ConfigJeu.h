// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own configuration, MalvidoJeu.ini in the program directory,
// for what options.prm cannot hold (its layout is fixed): the master
// password of the options, the address of the product's web site and the
// switches the options screen adds. Every key of that file is read and
// written here, and only here; a missing file or key gives the default.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace configJeu
{

inline constexpr const char *NomFichier = "MalvidoJeu.ini";
inline constexpr const char *CleMotDePasseMaitre = "motDePasseMaitre";
inline constexpr const char *CleAdresseSite = "adresseSite";
inline constexpr const char *CleModeEscarmouche = "modeEscarmouche";
inline constexpr const char *CleEviterQuestionsPosees = "eviterQuestionsPosees";
inline constexpr const char *CleTelephones = "telephones";
inline constexpr const char *ClePortTelephones = "portTelephones";
inline constexpr const char *CleReponsesTelephones = "reponsesSurTelephones";
inline constexpr const char *CleTempsReponse = "tempsReponse";
inline constexpr const char *CleVitesseEcriture = "vitesseEcriture";
inline constexpr const char *CleLireAVoixHaute = "lireAVoixHaute";
inline constexpr const char *ClePleinEcran = "pleinEcran";
inline constexpr const char *MotDePasseMaitreParDefaut = "tilbucho";

// The password that opens the options whatever password is in force. An
// empty value in the file switches it off.
QString motDePasseMaitre(const QString &dossierProgramme);
// The product's web site; empty when none is set (the menu then opens the
// user guide delivered with the game).
QString adresseSite(const QString &dossierProgramme);

// A switch of the file: "1" (or "true") is on, anything else off.
bool lireInterrupteur(const QString &dossierProgramme, const char *cle, bool parDefaut);
// Writes one key, keeping every other key of the file; false with the
// reason (in French) when the file cannot be written.
bool ecrireInterrupteur(const QString &dossierProgramme, const char *cle, bool valeur,
                        QString *erreur = nullptr);

// The skirmish mode is offered in the main menu (off by default).
inline bool modeEscarmouche(const QString &dossierProgramme)
{
    return lireInterrupteur(dossierProgramme, CleModeEscarmouche, false);
}
inline bool ecrireModeEscarmouche(const QString &dossierProgramme, bool valeur,
                                  QString *erreur = nullptr)
{
    return ecrireInterrupteur(dossierProgramme, CleModeEscarmouche, valeur, erreur);
}

// The draw prefers the questions not asked in the last games of the file
// (on by default).
inline bool eviterQuestionsPosees(const QString &dossierProgramme)
{
    return lireInterrupteur(dossierProgramme, CleEviterQuestionsPosees, true);
}
inline bool ecrireEviterQuestionsPosees(const QString &dossierProgramme, bool valeur,
                                        QString *erreur = nullptr)
{
    return ecrireInterrupteur(dossierProgramme, CleEviterQuestionsPosees, valeur, erreur);
}

// The players' buzzers and gamepads, group [manettes]: what each player
// plays with ("clavier", "buzz N <device>", "manette <device>"), the buttons
// learned per gamepad ("<device> <answer 1>,<2>,<3>,<space>") and the
// devices already seen (a new one is offered the choice at start).
struct ChoixManettes {
    std::array<QString, 3> joueurs;
    QHash<QString, QString> boutons; // by device identity
    QStringList connus;
};
ChoixManettes lireManettes(const QString &dossierProgramme);
bool ecrireManettes(const QString &dossierProgramme, const ChoixManettes &choix,
                    QString *erreur = nullptr);
// The phones as answer boxes: the switch (off by default), the port of their
// page (the live link takes the next one) and whether the answers' texts
// show on the phones (on by default).
struct Telephones {
    bool actifs = false;
    int port = 8765;
    bool reponses = true;
    bool operator==(const Telephones &) const = default;
};
Telephones telephones(const QString &dossierProgramme);
// Writes what changed; false with the reason (in French) otherwise.
bool ecrireTelephones(const QString &dossierProgramme, const Telephones &t,
                      QString *erreur = nullptr);
// Questions, answers and explanations read aloud (off by default).
inline bool lireAVoixHaute(const QString &dossierProgramme)
{
    return lireInterrupteur(dossierProgramme, CleLireAVoixHaute, false);
}
// The menu and the game fill the screen (off by default; F11 switches).
inline bool pleinEcran(const QString &dossierProgramme)
{
    return lireInterrupteur(dossierProgramme, ClePleinEcran, false);
}

// The time to answer, in seconds: one of TempsReponseChoix, or 0 for 31
// steps of the answer delay of options.prm. 8 s when the file says nothing.
inline constexpr std::array<int, 5> TempsReponseChoix{3, 5, 8, 12, 20};
inline constexpr int TempsReponseParDefaut = 8;
int tempsReponse(const QString &dossierProgramme);
bool ecrireTempsReponse(const QString &dossierProgramme, int secondes, QString *erreur = nullptr);

// The typing speed: "delai" (as the answer delay gives), "instantanee",
// "rapide", "normale" (when the file says nothing) or "lente".
inline constexpr std::array<const char *, 5> VitessesEcriture{"delai", "instantanee", "rapide",
                                                              "normale", "lente"};
// The index in VitessesEcriture, which is also ParametresPartie::Ecriture.
int vitesseEcriture(const QString &dossierProgramme);
bool ecrireVitesseEcriture(const QString &dossierProgramme, int vitesse, QString *erreur = nullptr);

// The last game launched from the menu, which the menu shows again at its
// next loading, in this run or the next.
struct DernierePartie {
    bool connue = false; // the file holds one
    int nbJoueurs = 1;   // 1..3
    std::array<QString, 3> noms;
    int nbQuestions = 50; // 10..100
    int themes = -2;      // the theme list's entry: -2 all, -1 personalised, 0..8 one theme
};
DernierePartie dernierePartie(const QString &dossierProgramme);
bool ecrireDernierePartie(const QString &dossierProgramme, const DernierePartie &partie,
                          QString *erreur = nullptr);

} // namespace configJeu
