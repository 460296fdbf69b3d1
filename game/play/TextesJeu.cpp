// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextesJeu.h"

namespace textes
{
namespace
{

// Every line of these texts ends in this lone carriage return, with no line feed after it; two in
// a row leave a blank line.
const QString CR = QStringLiteral("\r");

// One line per player present, up to three, each naming that player's answer keys. With an empty
// list, value(0) gives an empty name, so player 1's line is still written. Only the third player's
// line ends in two carriage returns; with one or two names no blank line follows.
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

// Points to the help button, then gives each present player's three special keys, on the same rule
// as lignesTouches: player 1's line always, the others only when the list holds that many names.
QString lignesEscarmouche(const QStringList &noms)
{
    QString t =
        QStringLiteral("L'explication du mode Escarmouche est donnée en cliquant sur le "
                       "bouton « Aide de jeu »") +
        CR + CR + QStringLiteral("Les touches spéciales du mode ESCARMOUCHE sont les suivantes :") +
        CR + CR + noms.value(0) + QStringLiteral(" : touches spéciales 4, 5, 6 du clavier.") + CR;
    if (noms.size() >= 2)
        t += noms.value(1) + QStringLiteral(": touches spéciales K, L, M du clavier.") + CR;
    if (noms.size() >= 3)
        t += noms.value(2) + QStringLiteral(": touches spéciales 4, 5, 6 du pavé numérique.") + CR;
    return t;
}

// The keys are read by their place on the keyboard: the locks change nothing.
const QString ligneVerrous = QStringLiteral("Les touches se reconnaissent à leur place sur le "
                                            "clavier : Verr Maj et Verr Num n'y changent rien.");

// The opening sentence shared by aideEscarmouche and aidePari.
const QString choisir = QStringLiteral("Chaque joueur doit choisir une réponse dès qu'il entend "
                                       "le Jingle en appuyant sur les touches du clavier");

} // namespace

// Built in this order: the answer-key intro, a blank line, the key lines, the note on locks, the
// skirmish block after an extra carriage return only in that mode, then the closing line.
QString regles(const QStringList &noms, bool escarmouche)
{
    QString t = QStringLiteral(" Chaque joueur doit choisir l'une des trois réponses proposées "
                               "avec les touches qui lui sont affectées") +
                CR + CR + lignesTouches(noms) + ligneVerrous + CR;
    if (escarmouche)
        t += CR + lignesEscarmouche(noms);
    // The explanation shows under the answers.
    t += CR + QStringLiteral("Bonne chance !..... Pensez à lire l'éventuelle explication de la "
                             "réponse sous les réponses! Vous apprendrez alors en vous "
                             "amusant...");
    return t;
}

// The key lines and the lock note alone, without regles' opening and closing sentences. The
// skirmish lines follow directly, with no extra carriage return before them.
QString touches(const QStringList &noms, bool escarmouche)
{
    QString t = lignesTouches(noms) + ligneVerrous + CR;
    if (escarmouche)
        t += lignesEscarmouche(noms);
    return t;
}

// Without skirmish mode, only the shared sentence and one carriage return are returned.
QString aideEscarmouche(bool escarmouche)
{
    QString t = choisir + CR;
    if (escarmouche)
        t += CR + QStringLiteral("Explication du mode ESCARMOUCHE :") + CR + CR +
             QStringLiteral(" Sur la gauche de certaines questions apparaît un BOUCLIER ou un "
                            "ECLAIR; les joueurs qui auront la bonne réponse à la question "
                            "gagneront ce bonus qui s'ajoutera à leur réserve.") +
             CR +
             QStringLiteral("S'il a un ECLAIR en réserve, un joueur peut décider d'en attaquer "
                            "un autre dès qu'une question est posée; Pour cela, il appuie sur la "
                            "touche spéciale correspondant au joueur qu'il vise.") +
             CR +
             QStringLiteral("Lorsqu'une attaque est lancée contre un joueur, celui-ci a quelques "
                            "secondes pour bloquer l'attaque en appuyant sur l'une de ses "
                            "touches spéciales.") +
             CR + QStringLiteral("Pour se défendre, il faut avoir en réserve un bonus BOUCLIER.") +
             CR +
             QStringLiteral("Un joueur qui ne réussit pas à se défendre est dans l'impossibilité "
                            "de répondre à la question.") +
             CR + CR + QStringLiteral("Une seule attaque est possible par question.") + CR;
    return t;
}

// Same shape as aideEscarmouche: the bet explanation is added only in bet mode, and it ends with a
// blank line.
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

} // namespace textes
