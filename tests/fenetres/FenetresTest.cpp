// SPDX-License-Identifier: GPL-3.0-or-later
// The name of a control array's element and a window kept above its owner.
#include "Fenetres.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Fenetres, NomDUnElementDeTableau)
{
    const struct {
        const char *nom;
        int i;
        const char *attendu;
    } cas[] = {
        {"TextNomJoueur", 0, "TextNomJoueur(0)"},
        {"CheckThemes", 12, "CheckThemes(12)"},
        {"optrech", -1, "optrech(-1)"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(fenetres::nomTableau(c.nom, c.i), QString::fromLatin1(c.attendu)) << c.attendu;
}

TEST(Fenetres, UneFenetreGardeeAuDessusEstUnDialogueDeLaFenetreDeSonProprietaire)
{
    QWidget proprietaire;
    auto *enfant = new QWidget(&proprietaire); // the owner is reached through any of its widgets
    proprietaire.setGeometry(100, 80, 600, 400);
    proprietaire.show();
    QWidget fenetre(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                 Qt::CustomizeWindowHint);

    fenetres::garderAuDessus(&fenetre, enfant);

    EXPECT_EQ(fenetre.windowType(), Qt::Dialog);
    // The title and the close button it asked for are kept.
    EXPECT_TRUE(fenetre.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(fenetre.windowFlags().testFlag(Qt::CustomizeWindowHint));
    ASSERT_NE(fenetre.windowHandle(), nullptr);
    EXPECT_EQ(fenetre.windowHandle()->transientParent(), proprietaire.windowHandle());
    EXPECT_FALSE(fenetre.isVisible());

    // Shown again later, a window already shown stays shown and keeps its owner.
    fenetre.show();
    fenetres::garderAuDessus(&fenetre, &proprietaire);
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_EQ(fenetre.windowHandle()->transientParent(), proprietaire.windowHandle());
}

TEST(Fenetres, UneFenetreCentreeSurSonProprietairePrendLaTailleDeSonContenu)
{
    QWidget proprietaire;
    proprietaire.setGeometry(100, 80, 600, 400);
    proprietaire.show();
    QWidget fenetre;
    auto *texte = new QLabel(QStringLiteral("Un texte assez long pour donner une largeur"));
    (new QVBoxLayout(&fenetre))->addWidget(texte);
    fenetre.resize(5, 5);

    fenetres::centrerSur(&fenetre, &proprietaire);

    EXPECT_GE(fenetre.width(), texte->sizeHint().width());
    const QPoint centre = proprietaire.frameGeometry().center();
    EXPECT_LE(std::abs(fenetre.geometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(fenetre.geometry().center().y() - centre.y()), 1);
}
