// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the game window take turns.
#include "MenuFixture.h"

#include "AppliJeu.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

TEST_F(MenuTest, LaunchHandsOverToTheGameWindowAndBack)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    AppliJeu app(ctx);
    app.afficherMenu();
    QPointer<FormMAIN> m = qobject_cast<FormMAIN *>(app.fenetreCourante());
    ASSERT_NE(m, nullptr);
    QPointer<FormOPTIONS> options = m->optionsChargees();
    taper(control<QLineEdit>(*m, "TextNomJoueur(0)"), QStringLiteral("ana"));
    clic(control<QRadioButton>(*m, "OptNbQUESTION(3)"));
    clic(control<QPushButton>(*m, "CommandRUN"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The menu and its options window are gone; the game draws from BASE.TMP.
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(options, nullptr);
    ASSERT_NE(app.fenetreCourante(), nullptr);
    EXPECT_EQ(app.fenetreCourante()->objectName(), QStringLiteral("FormJEU"));

    // Back to the menu: the question file and the names survive.
    app.afficherMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m = qobject_cast<FormMAIN *>(app.fenetreCourante());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(control<QLineEdit>(*m, "TextNomJoueur(0)")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
    EXPECT_TRUE(control<QRadioButton>(*m, "OptNbQUESTION(1)")->isChecked());
    delete app.fenetreCourante();
}
