// SPDX-License-Identifier: GPL-3.0-or-later
// The tips window of conseils.txt at start-up.
#include "MenuFixture.h"

#include "FormConseil.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

class ConseilTest : public MenuTest
{
  protected:
    void SetUp() override
    {
        baseParDefaut();
        reglages([](FicheReglages &r) { r.SansConseil = 0; });
    }
    QString tip() const
    {
        return control<QPlainTextEdit>(*menu->conseil(), "Text1")->toPlainText();
    }
};

TEST_F(ConseilTest, RandomFirstTipThenFileOrderWithWrapAround)
{
    // Windows-1252 lines ended by CR LF, the last one without.
    dir.write("conseils.txt", "Un th\xE9\r\nDeux\r\nTrois");
    struct Cas {
        double r;
        QStringList vus;
    };
    const Cas cas[] = {{0.0, {"Un thé", "Deux", "Trois", "Un thé"}},
                       {0.5, {"Deux", "Trois", "Un thé", "Deux"}},
                       {0.999, {"Trois", "Un thé", "Deux", "Trois"}}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.r);
        fake.chance.script = {c.r};
        ctx.menu.conseilMontre = false; // a new run of the game
        FormMAIN &m = ouvrir();
        FormConseil *f = m.conseil();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Malvido Info"));
        QStringList vus{tip()};
        for (int i = 0; i < 3; ++i) {
            clic(control<QPushButton>(*f, "Command2"));
            vus << tip();
        }
        EXPECT_EQ(vus, c.vus);
    }
}

TEST_F(ConseilTest, MenuWaitsForTheTipsToBeClosed)
{
    dir.write("conseils.txt", "Seul conseil\r\n");
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    EXPECT_FALSE(m.isEnabled());
    EXPECT_TRUE(m.conseil()->isVisible());
    clic(control<QPushButton>(*m.conseil(), "Command2"));
    EXPECT_EQ(tip(), QStringLiteral("Seul conseil"));
    clic(control<QPushButton>(*m.conseil(), "Command3"));
    EXPECT_TRUE(m.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.conseil(), nullptr);
}

// The tips open when the game starts, never again when the menu comes
// back after a game.
TEST_F(ConseilTest, TheTipsOpenAtStartNotAfterEachGame)
{
    dir.write("conseils.txt", "Seul conseil\r\n");
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    ASSERT_NE(m.conseil(), nullptr);
    clic(control<QPushButton>(*m.conseil(), "Command3"));
    FormMAIN &retour = ouvrir(); // the menu loaded again after a game
    horloge().advance(100);
    EXPECT_EQ(retour.conseil(), nullptr);
    EXPECT_TRUE(retour.isEnabled());
}

TEST_F(ConseilTest, NoTipsNoWindow)
{
    struct Cas {
        const char *nom;
        const char *contenu; // nullptr: no file
        bool sansConseil;
    };
    const Cas cas[] = {{"missing file", nullptr, false},
                       {"empty file", "", false},
                       {"blank lines", "\r\n  \r\n", false},
                       {"switched off", "Un conseil\r\n", true}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        QFile::remove(dir.file("conseils.txt"));
        if (c.contenu)
            dir.write("conseils.txt", c.contenu);
        reglages([&c](FicheReglages &r) { r.SansConseil = c.sansConseil ? 1 : 0; });
        FormMAIN &m = ouvrir();
        horloge().advance(100);
        EXPECT_EQ(m.conseil(), nullptr);
        EXPECT_TRUE(m.isEnabled());
        EXPECT_TRUE(fake.dialogs.shown.empty());
    }
}

// Closed with OK, the tips hand the keyboard to the first name box: a
// newcomer's first keys are his name.
TEST_F(ConseilTest, ClosingTheTipsPutsTheFocusInTheFirstNameBox)
{
    dir.write("conseils.txt", "Seul conseil\r\n");
    FormMAIN &m = ouvrir();
    QApplication::setActiveWindow(&m);
    horloge().advance(10);
    ASSERT_NE(m.conseil(), nullptr);
    QApplication::setActiveWindow(m.conseil());
    clic(control<QPushButton>(*m.conseil(), "Command3"));
    QApplication::processEvents();
    EXPECT_EQ(m.focusWidget(), control<QLineEdit>(m, "TextNomJoueur(0)"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    typeText(QApplication::focusWidget(), QStringLiteral("Zoé"));
    EXPECT_EQ(control<QLineEdit>(m, "TextNomJoueur(0)")->text(), QStringLiteral("Zoé"));
}

// Whenever the menu becomes active again, the first name box has the focus.
TEST_F(ConseilTest, MenuActiveAgainPutsTheFocusInTheFirstNameBox)
{
    reglages([](FicheReglages &r) { r.SansConseil = 1; });
    FormMAIN &m = ouvrir();
    QApplication::setActiveWindow(&m);
    horloge().advance(10);
    ASSERT_EQ(m.conseil(), nullptr);
    control<QRadioButton>(m, "OptionNbJoueurs(0)")->setFocus();
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&m);
    QApplication::processEvents();
    EXPECT_EQ(m.focusWidget(), control<QLineEdit>(m, "TextNomJoueur(0)"));
}

// Return on ">>" shows the next tip and leaves the window open.
TEST_F(ConseilTest, ReturnOnTheNextButtonShowsTheNextTip)
{
    dir.write("conseils.txt", "Un\r\nDeux\r\nTrois\r\n");
    fake.chance.script = {0.0};
    FormMAIN &m = ouvrir();
    horloge().advance(10); // the tips come just after the menu's first paint
    FormConseil *f = m.conseil();
    ASSERT_NE(f, nullptr);
    auto *suivant = control<QPushButton>(*f, "Command2");
    suivant->setFocus();
    QTest::keyClick(suivant, Qt::Key_Return);
    EXPECT_EQ(tip(), QStringLiteral("Deux"));
    EXPECT_TRUE(f->isVisible());
}

// Return, Enter or Escape closes the tips as "&OK" does, wherever the focus
// stands in the window (the tip's text box takes it first).
TEST_F(ConseilTest, ReturnEnterOrEscapeClosesTheTips)
{
    dir.write("conseils.txt", "Un\r\nDeux\r\nTrois\r\n");
    for (const Qt::Key touche : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        fake.chance.script = {0.0};
        ctx.menu.conseilMontre = false; // a new run of the game
        FormMAIN &m = ouvrir();
        horloge().advance(10);
        FormConseil *f = m.conseil();
        ASSERT_NE(f, nullptr);
        auto *texte = control<QPlainTextEdit>(*f, "Text1");
        texte->setFocus();
        QTest::keyClick(texte, touche);
        EXPECT_FALSE(f->isVisible()) << int(touche);
        EXPECT_TRUE(m.isEnabled()) << int(touche);
    }
}
