// SPDX-License-Identifier: GPL-3.0-or-later
// The game window for a whole room: the board full screen at the sizes of
// projectors and televisions (centred, letterboxed, every text scaled),
// F11, and answers told apart without their colours.
#include "FormJEU.h"

#include "ContexteJeu.h"
#include "Fakes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

struct Jeu {
    explicit Jeu(QSize taille)
    {
        dir.writeQuestions(QStringLiteral("BASE.TMP"), questionsOfThemes({0, 1, 2}));
        ParametresPartie &s = ctx.parametres;
        s.NbJoueurs = 3;
        s.NbQuestions = 3;
        s.Joueurs[0].Nom = QStringLiteral("ALICE");
        s.Joueurs[1].Nom = QStringLiteral("BRUNO");
        s.Joueurs[2].Nom = QStringLiteral("CHLOE");
        s.FichierQuestions = QStringLiteral("BASE.MVQ");
        form = std::make_unique<FormJEU>(ctx, [] {});
        form->setWindowState(Qt::WindowNoState);
        form->setMinimumSize(0, 0);
        form->resize(taille);
        form->show();
        QApplication::processEvents();
    }
    template <class T> T *c(const QString &nom, int i = -1) const
    {
        return i < 0 ? control<T>(*form, nom) : control<T>(*form, nom, i);
    }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    std::unique_ptr<FormJEU> form;
};

// Pixels of `img` close to `couleur`.
int pixelsProches(const QImage &img, QColor couleur)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - couleur.red()) + std::abs(c.green() - couleur.green()) +
                    std::abs(c.blue() - couleur.blue()) <
                90)
                ++n;
        }
    return n;
}

} // namespace

TEST(Salle, TheBoardKeepsItsProportionsCentredAndScaledAtEverySize)
{
    for (const QSize taille : {QSize(1280, 720), QSize(1920, 1080), QSize(1024, 768)}) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height()).toStdString());
        Jeu j(taille);
        ASSERT_EQ(j.form->size(), taille);
        // The board is 1024 x 768 at scale 1: the height rules on a wide screen.
        const double s = std::min(taille.width() / 1024.0, taille.height() / 768.0);
        const double marge = (taille.width() - 1024 * s) / 2;
        // The score panel starts 10 board pixels from the board's left edge,
        // the message ends 9 from its right edge: equal margins on both sides.
        const QRect panneau = j.c<QWidget>(QStringLiteral("Frame1"))->geometry();
        const QRect message = j.c<QWidget>(QStringLiteral("LabelMSG"))->geometry();
        EXPECT_NEAR(panneau.left(), marge + 10 * s, 2);
        EXPECT_NEAR(taille.width() - 1 - message.right(), marge + 9 * s, 2);
        EXPECT_NEAR(panneau.height(), 520 * s, 2);
        // Texts grow with the board.
        EXPECT_NEAR(j.c<QLabel>(QStringLiteral("LabelMSG"))->font().pixelSize(), 21 * s, 1);
        // A wide screen shows the background on both sides, nothing else.
        if (marge > 20) {
            const QImage img = j.form->grab().toImage();
            for (int y = 10; y < taille.height(); y += 50)
                for (int x = 0; x < int(marge) - 2; x += 7)
                    EXPECT_LT(img.pixelColor(x, y).lightness(), 90) << x << "," << y;
        }
    }
}

TEST(Salle, F11SwitchesFullScreenAndTheNextWindowKeepsIt)
{
    Jeu j(QSize(1024, 768));
    EXPECT_FALSE(j.ctx.parametres.PleinEcran);
    QTest::keyClick(j.form.get(), Qt::Key_F11);
    EXPECT_TRUE(j.ctx.parametres.PleinEcran);
    EXPECT_TRUE(j.form->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(j.form.get(), Qt::Key_F11);
    EXPECT_FALSE(j.ctx.parametres.PleinEcran);
    EXPECT_FALSE(j.form->windowState() & Qt::WindowFullScreen);
    j.ctx.parametres.PleinEcran = true;
    const FormJEU suivante(j.ctx, [] {});
    EXPECT_TRUE(suivante.windowState() & Qt::WindowFullScreen);
}

// Each answer box paints its own number; the good answer carries a mark.
TEST(Salle, AnswersAreToldApartByNumbersAndTheGoodOneByAMark)
{
    Jeu j(QSize(1024, 768));
    std::array<QImage, 3> chiffres;
    for (int i = 0; i < 3; ++i) {
        QLabel *n = j.c<QLabel>(QStringLiteral("LabelNumRep"), i);
        EXPECT_EQ(n->text(), QString::number(i + 1));
        chiffres[size_t(i)] = n->grab().toImage();
        // The dark digit on the yellow disc.
        EXPECT_GT(pixelsProches(chiffres[size_t(i)], QColor(0x1a, 0x1a, 0x40)), 20) << i;
    }
    EXPECT_NE(chiffres[0], chiffres[1]);
    EXPECT_NE(chiffres[1], chiffres[2]);

    QTest::keyClick(j.form.get(), Qt::Key_Space);
    VirtualTimers *t = j.fake.lastTimers();
    while (!t->isActive(CycleJeu::TimerJingle) && t->fireNext()) {
    }
    while (t->isActive(CycleJeu::TimerJingle) && t->fireNext()) {
    }
    // Question 1's good answer is the first.
    EXPECT_TRUE(j.c<QLabel>(QStringLiteral("TextRep"), 0)->text().endsWith(u'\u2714'));
    EXPECT_FALSE(j.c<QLabel>(QStringLiteral("TextRep"), 1)->text().contains(u'\u2714'));
    EXPECT_FALSE(j.c<QLabel>(QStringLiteral("TextRep"), 2)->text().contains(u'\u2714'));
}
