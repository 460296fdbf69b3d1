// SPDX-License-Identifier: GPL-3.0-or-later
#include "Presentation.h"

#include <QHash>

#include <cmath>

namespace presentation
{

// Each factor is the screen size divided by the design size: 1280 x 1024 gives x = 256/1024 + 1 =
// 1.25 and y = 256/768 + 1 ≈ 1.333, while 1024 x 768 gives 1 and 1.
Facteurs facteursEcran(int largeurEcran, int hauteurEcran)
{
    return {(largeurEcran - 1024) / 1024.0 + 1, (hauteurEcran - 768) / 768.0 + 1};
}

QString fondPourLargeur(int largeurEcran)
{
    // Only exact widths are matched. A 1366-pixel screen, for example, falls through to
    // FondDessin.
    if (largeurEcran == 1024)
        return QStringLiteral("fondvitral2.jpg");
    if (largeurEcran == 1280)
        return QStringLiteral("fondvitral1.jpg");
    return QString::fromLatin1(FondDessin);
}

QString texteAide(const QString &controle)
{
    // The table is built once, on the first call. value() returns an empty QString for any key it
    // lacks, such as the window's background.
    static const QHash<QString, QString> textes{
        {QStringLiteral("Frame1"),
         QStringLiteral("Choisissez le nombre de joueurs et indiquez les noms de chaque joueur "
                        "(10 caractères maxi.)")},
        {QStringLiteral("Frame2"),
         QStringLiteral("Vous pouvez définir le nombre de questions posées avec l'option "
                        "PERSONNALISE")},
        {QStringLiteral("Frame3"),
         QStringLiteral("Les scores ne sont enregistrés que sur un choix de 50 questions minimum "
                        "sur TOUS LES THEMES")},
        {QStringLiteral("CommandRUN"),
         QStringLiteral("Démarrer une partie à partir des thèmes  et du nombre de questions "
                        "choisis. Pour être questionné sur plusieurs thèmes de votre choix, allez "
                        "dans OPTIONS et cochez les thèmes choisis et activez le CHOIX "
                        "PERSONNALISE dans la liste des thèmes du menu principal ")},
        {QStringLiteral("CommandOptions"),
         QStringLiteral("Personnalisez les thèmes et les paramètres de jeu.")},
        {QStringLiteral("CommandQuit"),
         QStringLiteral("Oserez vous quitter lâchement ce magnifique jeu?")},
        {QStringLiteral("CommandPalmares"),
         QStringLiteral("Les dernières parties jouées, les progrès de chaque joueur partie après "
                        "partie et ses meilleurs thèmes.")},
        {QStringLiteral("CheckPari"),
         QStringLiteral("Faites vos paris sur le thème annoncé en tentant de multiplier vos "
                        "points par 2 ou 3 si votre réponse est juste mais attention si la "
                        "réponse est fausse, la perte sera importante!")},
        {QStringLiteral("CheckEscarmouche"),
         QStringLiteral("Ce mode de jeu apporte une dimension stratégique et tactique; vous "
                        "pourrez attaquer vos adversaires afin de les empêcher de répondre à une "
                        "question; Ceux-ci pourront bien sûr se défendre. Collectez vite des "
                        "bonus d'attaque et de défense.")},
        {QStringLiteral("Command1"),
         QStringLiteral("Retrouvez la communauté MALVIDO sur internet et venez charger la "
                        "dernière version du jeu; Envoyez moi un Email ou signez le livre d'or "
                        "des utilisateurs de MALVIDO; participez au forum sur les jeux de "
                        "questions.")},
        {QStringLiteral("CommandAPropos"),
         QStringLiteral("La version de Malvido, ses licences et les crédits de son contenu.")},
        {QStringLiteral("Command1Guide"),
         QStringLiteral("Ouvrez le guide de Malvido : comment jouer, les touches de chaque "
                        "joueur, les modes PARI et ESCARMOUCHE, l'éditeur de questions, "
                        "l'importation et l'impression.")},
        {QStringLiteral("Image3"),
         QStringLiteral("Une expérience HALLUCINANTE!! Cliquez et regarder le centre de l'écran "
                        "pendant 30 secondes, détournez ensuite le regard... Etrange non??")},
        {QStringLiteral("Image4"),
         QStringLiteral("Cliquez et bouger la souris très lentement à partir du centre... Quel "
                        "voyage!!....")},
    };
    return textes.value(controle);
}

QString texteScroll()
{
    // The 23 leading spaces make the first 30-character window show mostly blanks, so the text
    // seems to come in from the right. The two trailing spaces leave a gap before the loop starts
    // again.
    return QString(23, u' ') +
           QStringLiteral("Malvido est fourni avec un éditeur de questions entièrement "
                          "paramétrable, n'hésitez pas à l'utiliser pour créer vos propres "
                          "questions.... le guide de Malvido, livré avec le jeu, explique comment "
                          "s'y prendre, pas à pas !") +
           QStringLiteral("  ");
}

void Animations::tickEtoile()
{
    chance_.reseed();
    // k_ runs from 0 to 10, so the size steps by 40 twips: k_ = 5 gives 200.
    const double s = k_ / 10.0 * 400;
    etoileTaille = s;
    // The corner moves by a tenth of the new size against the direction. Growing with k_ = 5 moves
    // Left and Top back by 20 twips; shrinking moves them forward, so the star stays about its
    // place.
    etoileLeft -= etoileD * s / 10;
    etoileTop -= etoileD * s / 10;
    // The turn happens after this tick's move, and k_ then drops to 9. A full cycle is k_ = 0..10
    // then 9..0.
    if (etoileD == 1 && k_ == 10)
        etoileD = -1;
    // At k_ == 0 the size is already 0, so the jump is never seen. Left lands from 2000 twips
    // upward, e.g. 6500 for a draw of 0.5.
    if (etoileD == -1 && k_ == 0) {
        etoileLeft = std::floor(chance_.uniform() * 9000) + 2000;
        etoileTop = std::floor(chance_.uniform() * 2300) + 120;
        etoileD = 1;
    }
    k_ += etoileD;
}

void Animations::tickGIF()
{
    // The name is built before n_ advances: n_ = 3 shows bebe153.gif. Because n_ is the caller's
    // reference, the frame carries on across loadings.
    gifAffiche = QStringLiteral("bebe15%1.gif").arg(n_);
    // Any value of 5 or more wraps to 0.
    n_ = n_ >= 5 ? 0 : n_ + 1;
}

void Animations::initialiserScroll()
{
    // scrollP is 1-based; tickScroll subtracts 1 before calling mid().
    scrollP = 1;
    scrollT = texteScroll();
}

void Animations::tickScroll()
{
    // For a 200-character text, scrollP goes from 1 to 209, and the last windows shrink as mid()
    // runs past the end. At 210 the position resets without touching scrollAffiche, and
    // scrollChange tells the caller there is nothing to redraw.
    if (scrollP != scrollT.size() + 10) {
        scrollAffiche = scrollT.mid(scrollP - 1, 30);
        ++scrollP;
        scrollChange = true;
    } else {
        scrollP = 1;
        scrollChange = false;
    }
}

} // namespace presentation
