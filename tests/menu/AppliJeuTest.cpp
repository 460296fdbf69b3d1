// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the game window take turns.
#include "MenuFixture.h"

#include "AppliJeu.h"

#include <QComboBox>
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

    // Back to the menu: the question file, the names and the count of the
    // last game survive.
    app.afficherMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m = qobject_cast<FormMAIN *>(app.fenetreCourante());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(control<QLineEdit>(*m, "TextNomJoueur(0)")->text(), QStringLiteral("ANA"));
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
    EXPECT_TRUE(control<QRadioButton>(*m, "OptNbQUESTION(3)")->isChecked());
    delete app.fenetreCourante();
}

// The menu remembers the last game in MalvidoJeu.ini: at the next start of
// the program it shows its players, their names, its count of questions and
// its themes.
TEST_F(MenuTest, TheMenuRemembersTheLastGameAcrossRuns)
{
    dir.writeQuestions(
        "BASE.MVQ", questionsOfThemes({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 1, 3, 4, 5, 6, 7, 8}));
    baseParDefaut();
    reglages([](FicheReglages &) {});
    {
        FormMAIN &m = ouvrir();
        clic(control<QRadioButton>(m, "OptionNbJoueurs(1)"));
        taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("léa"));
        taper(control<QLineEdit>(m, "TextNomJoueur(1)"), QStringLiteral("tom"));
        clic(control<QRadioButton>(m, "OptNbQUESTION(3)"));
        auto *themes = control<QComboBox>(m, "ComboThemes");
        themes->setCurrentIndex(themes->findData(2));
        clic(control<QPushButton>(m, "CommandRUN"));
        ASSERT_EQ(lancements, 1);
    }
    menu.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A new run of the program in the same folder.
    FakePlatform autre;
    ContexteJeu nouveau(autre.platform(), dir.path());
    nouveau.menu.mesureEcran = [] { return QSize(1024, 768); };
    FormMAIN m(nouveau, [] {});
    m.show();
    m.grab();
    EXPECT_TRUE(control<QRadioButton>(m, "OptionNbJoueurs(1)")->isChecked());
    EXPECT_EQ(control<QLineEdit>(m, "TextNomJoueur(0)")->text(), QStringLiteral("LÉA"));
    EXPECT_EQ(control<QLineEdit>(m, "TextNomJoueur(1)")->text(), QStringLiteral("TOM"));
    EXPECT_TRUE(control<QLineEdit>(m, "TextNomJoueur(1)")->isVisibleTo(&m));
    EXPECT_TRUE(control<QRadioButton>(m, "OptNbQUESTION(3)")->isChecked());
    EXPECT_EQ(control<QComboBox>(m, "ComboThemes")->currentData().toInt(), 2);
    EXPECT_EQ(nouveau.parametres.NbJoueurs, 2);
    EXPECT_EQ(nouveau.parametres.NbQuestions, 10);
}
