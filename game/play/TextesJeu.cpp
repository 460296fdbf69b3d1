// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextesJeu.h"

#include "Numbers.h"

#include <algorithm>

namespace textes
{
namespace
{

const QString CR = QStringLiteral("\r");

QString lignesTouches(const QStringList &noms)
{
    QString t = noms.value(0) + QStringLiteral(" joue avec les touches 1, 2, 3 du clavier.") + CR;
    if (noms.size() >= 2)
        t += noms.value(1) + QStringLiteral(" joue avec les touches I, O, P du clavier.") + CR;
    if (noms.size() >= 3)
        t += noms.value(2) + QStringLiteral(" joue avec les touches 1, 2, 3 du pavé numérique.") +
             CR + CR;
    return t;
}

QString lignesEscarmouche(const QStringList &noms)
{
    QString t =
        QStringLiteral("L'explication du mode Escarmouche est donné en cliquant sur le "
                       "bouton AIDE") +
        CR + CR + QStringLiteral("Les touches spéciales du mode ESCARMOUCHE sont les suivantes :") +
        CR + CR + noms.value(0) + QStringLiteral(" : touches spéciales 4, 5, 6 du clavier.") + CR;
    if (noms.size() >= 2)
        t += noms.value(1) + QStringLiteral(": touches spéciales K, L, M du clavier.") + CR;
    if (noms.size() >= 3)
        t += noms.value(2) + QStringLiteral(": touches spéciales 4, 5, 6 du pavé numérique.") + CR;
    return t;
}

// Where the keyboard plays tricks on the players.
QString ligneVerrNum(const QStringList &noms)
{
    return noms.size() >= 3 ? noms.value(2) +
                                  QStringLiteral(" : le pavé numérique ne répond que si le "
                                                 "voyant Verr Num est allumé.") +
                                  CR
                            : QString();
}

QString ligneVerrMaj(const QStringList &noms)
{
    return QStringLiteral("Attention : si le voyant Verr Maj est allumé, les touches de ") +
           noms.value(0) +
           QStringLiteral(" tapent 1, 2, 3, qui sont les touches du joueur 3 ; éteignez Verr "
                          "Maj pour jouer.") +
           CR;
}

const QString choisir = QStringLiteral("Chaque joueur doit choisir une réponse dès qu'il entends "
                                       "le Jingle en appuyant sur les touches du clavier");

} // namespace

QString regles(const QStringList &noms, bool escarmouche)
{
    QString t = QStringLiteral(" Chaque joueur doit choisir l'une des trois réponses proposées "
                               "avec les touches qui lui sont affectées") +
                CR + CR + lignesTouches(noms) + ligneVerrNum(noms) + ligneVerrMaj(noms);
    if (escarmouche)
        t += CR + lignesEscarmouche(noms);
    // The explanation shows under the answers.
    t += CR + QStringLiteral("Bonne chance !..... Pensez à lire l'éventuelle explication de la "
                             "réponse sous les réponses! Vous apprendrez alors en vous "
                             "amusant...");
    return t;
}

QString touches(const QStringList &noms, bool escarmouche)
{
    QString t = lignesTouches(noms) + ligneVerrNum(noms) +
                QStringLiteral("Si les touches du joueur 1 ne fonctionnent pas, c'est sans doute "
                               "parce que le clavier est en Majuscules; appuyez sur SHIFT pour "
                               "basculer en minuscules") +
                CR;
    if (escarmouche)
        t += lignesEscarmouche(noms);
    return t;
}

QString aideEscarmouche(bool escarmouche)
{
    QString t = choisir + CR;
    if (escarmouche)
        t += CR + QStringLiteral("Explication du mode ESCARMOUCHE :") + CR + CR +
             QStringLiteral(" Sur la gauche de certaine question apparait un BOUCLIER ou un "
                            "ECLAIR; les joueurs qui auront la bonne réponse à la question "
                            "gagneront ce bonus qui s'ajoutera à leur réserve.") +
             CR +
             QStringLiteral("S'il a un ECLAIR en réserve, un joueur peut décider d'en attaquer "
                            "un autre dès qu'une question est posée; Pour cela, il appuie sur la "
                            "touche spéciale correspondant au joueur qu'il vise.") +
             CR +
             QStringLiteral("Lorsqu'une attaque est lancé contre un joueur, celui-ci a quelques "
                            "secondes pour bloquer l'attaque en appuyant sur l'une de ses "
                            "touches spéciales.") +
             CR + QStringLiteral("Pour ce défendre, il faut avoir en réserve un bonus BOUCLIER.") +
             CR +
             QStringLiteral("Un joueur qui ne réussi pas à ce défendre est dans l'impossibilité "
                            "de répondre à la question.") +
             CR + CR + QStringLiteral("Une seule attaque est possible par question.") + CR;
    return t;
}

QString aidePari(bool pari)
{
    QString t = choisir + CR;
    if (pari)
        t += CR + QStringLiteral("Explication du mode PARI :") + CR + CR +
             QStringLiteral(" Avant chaque question , le thème sera affiché pendant quelques "
                            "secondes.") +
             CR +
             QStringLiteral("Vous pouvez alors presser vos touches de jeu 1, 2, 3 pendant ce "
                            "bref instant afin de choisir votre bonus de pari ") +
             CR +
             QStringLiteral("Si vous répondez juste à la question, vous gagnerez 1, 2 ou 3 "
                            "points selon le bonus PARI choisi.") +
             CR +
             QStringLiteral("Si votre réponse est FAUSSE à la question, vous perdrez 1,2 ou 3 "
                            "points selon le bonus PARI choisi.") +
             CR +
             QStringLiteral("Les scores seront affichés au dessus des pourcentages de bonnes "
                            "réponses pour chaque joueur.") +
             CR + CR;
    return t;
}

std::vector<Place> ordonner(std::vector<Place> places)
{
    std::stable_sort(places.begin(), places.end(),
                     [](const Place &a, const Place &b) { return a.valeur > b.valeur; });
    return places;
}

QString classement(const std::vector<Place> &parPourcentage, const std::vector<Place> *parPoints)
{
    QString t = QStringLiteral("PARTIE TERMINEE !") + CR + CR +
                QStringLiteral("Classement au niveau des pourcentages") + CR + CR;
    int k = 0;
    for (const Place &p : parPourcentage)
        t += QStringLiteral("Place N°") + nombreMessage(++k) + QStringLiteral(": ") + p.nom +
             QStringLiteral(" avec ") + nombreMessage(p.valeur) + QStringLiteral("%") + CR;
    if (parPoints) {
        t += CR + QStringLiteral("Classement du mode PARI") + CR + CR;
        k = 0;
        for (const Place &p : *parPoints)
            t += QStringLiteral("Place N°") + nombreMessage(++k) + QStringLiteral(": ") + p.nom +
                 QStringLiteral(" avec ") + nombreMessage(p.valeur) + QStringLiteral(" points") +
                 CR;
    }
    return t;
}

} // namespace textes
