// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found by the robustness runs, each kept here with the file that
// showed it.
#include "Conseils.h"
#include "DurableFile.h"
#include "Fakes.h"
#include "Fiches.h"
#include "FichierFiches.h"
#include "FormEdit.h"
#include "Robustesse.h"
#include "TestSupport.h"

#include <QDir>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace
{

// A tips file whose second line is 200 000 characters long held the menu
// up for about a minute while the tips window laid the line out.
TEST(Regressions, UnConseilDemesureEstCoupe)
{
    TempProgramDir dir;
    dir.write(QStringLiteral("conseils.txt"),
              "court\r\n" + QByteArray(200000, 'a') + "\r\nfin\r\n");
    Conseils c;
    ASSERT_TRUE(c.charger(dir.file(QStringLiteral("conseils.txt"))));
    ASSERT_EQ(c.nombre(), 3);
    EXPECT_EQ(c.premier(0.5), QString(Conseils::LongueurMax, u'a'));
    EXPECT_EQ(c.suivant(), QStringLiteral("fin"));
    EXPECT_EQ(c.suivant(), QStringLiteral("court"));
}

// A new card made from a damaged card (theme 200) was stored with theme
// 200, which no theme choice of the game ever plays.
TEST(Regressions, UneNouvelleCarteNePrendPasUnThemeEndommage)
{
    TempProgramDir dir;
    FicheQuestion endommagee = makeQuestion(0, 2, QStringLiteral("X"));
    endommagee.NumTheme = 200;
    dir.writeQuestions(QStringLiteral("BASE.MVQ"),
                       {makeQuestion(1, 1, QStringLiteral("A")), endommagee});
    dir.writeThemes(QStringLiteral("BASE.MVQ"), {QStringLiteral("Zéro"), QStringLiteral("Un")});
    FakePlatform fake(QStringLiteral("MalvidoEdit"));
    FormEdit f(fake.platform(), dir.path());
    f.surFin = [] {};
    f.Dernier_Click();
    ASSERT_EQ(f.etat.FicheCourante, 2);
    f.Nouveau_Click();
    ASSERT_EQ(f.etat.FicheCourante, 3);
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Nouvelle ?"));
    control<QRadioButton>(f, "OptionBonneReponse(0)")->setChecked(true);
    f.Precedent_Click(); // stores card 3

    FichierFiches rf;
    ASSERT_TRUE(rf.open(dir.file(QStringLiteral("BASE.MVQ"))));
    ASSERT_EQ(rf.count(), 3);
    EXPECT_EQ(rf.read(2).NumTheme, 200); // the damaged card is kept as it was
    EXPECT_EQ(rf.read(3).Question, QStringLiteral("Nouvelle ?"));
    EXPECT_EQ(rf.read(3).NumTheme, 0);
}

// On a full disk a small rewrite (options.prm, a short question file)
// stayed in QSaveFile's buffer until the commit, whose failed write went
// unnoticed: the scratch file, empty or cut, replaced the original.
TEST(Regressions, UneReecritureQuiNePeutFinirLaisseLAncienFichier)
{
    TempProgramDir dir;
    const QByteArray ancien(180, 'A');
    dir.write(QStringLiteral("options.prm"), ancien);
    QString erreur;
    bool ok = true;
    {
        robustesse::TailleLimitee limite(100);
        ok = durable::reecrire(dir.file(QStringLiteral("options.prm")), QByteArray(180, 'B'),
                               &erreur);
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("options.prm")), ancien);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"options.prm"});
}

// On a full disk a card appended in part stayed at the end of the file as
// a partial record, kept from then on, and an append in front of a partial
// record overwrote that record's first bytes.
TEST(Regressions, UneCarteQuiNePeutEtreAjouteeNeLaisseRien)
{
    TempProgramDir dir;
    const QString chemin = dir.file(QStringLiteral("BASE.MVQ"));
    for (const QByteArray &reste : {QByteArray(), QByteArray(100, '\x5A')}) {
        const QByteArray avant = makeQuestion(0, 1, QStringLiteral("A")).encode() +
                                 makeQuestion(1, 2, QStringLiteral("B")).encode() + reste;
        dir.write(QStringLiteral("BASE.MVQ"), avant);
        FichierFiches rf;
        ASSERT_TRUE(rf.open(chemin));
        QString erreur;
        bool ok = true;
        {
            robustesse::TailleLimitee limite(2000);
            ok = fiches::ecrireFiche(rf, 3, makeQuestion(2, 3, QStringLiteral("C")), &erreur);
        }
        rf.close();
        EXPECT_FALSE(ok);
        EXPECT_FALSE(erreur.isEmpty());
        EXPECT_EQ(dir.read(QStringLiteral("BASE.MVQ")), avant) << reste.size();
    }
}

} // namespace
