// SPDX-License-Identifier: GPL-3.0-or-later
// The message and input boxes keep readable texts above a window whose own
// style sheet paints labels white, as the game's menu does.
#include "QtPlatform.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// Pixels of a label that are much darker than the box around them.
int encreSombre(QWidget *boite, QLabel *label)
{
    const QImage image = boite->grab(label->geometry()).toImage();
    const int fond = qGray(boite->grab().toImage().pixel(2, 2));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += fond - qGray(image.pixel(x, y)) > 120;
    return n;
}

} // namespace

TEST(Boites, TextesLisiblesAuDessusDUneFenetreAuxLabelsBlancs)
{
    QWidget menu;
    menu.setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    menu.show();

    QMessageBox box(QMessageBox::Warning, QStringLiteral("MalvidoJeu"),
                    QStringLiteral("Le guide n'a pas pu être ouvert."), QMessageBox::Ok, &menu);
    QtDialogs::couleursPropres(&box);
    box.show();
    auto *texte = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(texte, nullptr);
    EXPECT_GT(encreSombre(&box, texte), 100);

    QInputDialog saisie(&menu);
    saisie.setLabelText(QStringLiteral("Nom du fichier à créer :"));
    QtDialogs::couleursPropres(&saisie);
    saisie.show();
    auto *invite = saisie.findChild<QLabel *>();
    ASSERT_NE(invite, nullptr);
    EXPECT_GT(encreSombre(&saisie, invite), 100);
}
