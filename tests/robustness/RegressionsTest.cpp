// Faults found by the robustness runs, each kept here with the file that
// showed it.
#include "Conseils.h"
#include "Fakes.h"
#include "FormEdit.h"
#include "RecordFile.h"
#include "TestSupport.h"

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
    QuestionRecord endommagee = makeQuestion(0, 2, QStringLiteral("X"));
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
    f.TextQuestion->setText(QStringLiteral("Nouvelle ?"));
    f.OptionBonneReponse[0]->setChecked(true);
    f.Precedent_Click(); // stores card 3

    RecordFile rf;
    ASSERT_TRUE(rf.open(dir.file(QStringLiteral("BASE.MVQ"))));
    ASSERT_EQ(rf.count(), 3);
    EXPECT_EQ(rf.read(2).NumTheme, 200); // the damaged card is kept as it was
    EXPECT_EQ(rf.read(3).Question, QStringLiteral("Nouvelle ?"));
    EXPECT_EQ(rf.read(3).NumTheme, 0);
}

} // namespace
