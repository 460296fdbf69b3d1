// The draw of a game's questions.
#include "TirageQuestions.h"

#include "Fakes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace
{

// A generator of real draws for the statistics.
class VraiHasard : public Chance
{
  public:
    double uniform() override { return std::uniform_real_distribution<double>(0, 1)(moteur); }
    void reseed() override { ++reseeds; }
    void beep() override {}
    std::mt19937_64 moteur{12345};
    int reseeds = 0;
};

} // namespace

TEST(Tirage, EachDrawTakesAmongTheRemainingRecordsInFileOrder)
{
    FakeChance chance;
    chance.script = {0.99, 0.0, 0.5, 0.7, 0.2, 0.9999999999};
    // 0-based: 5 of 0..5, then 0 of 0..4, 3 of {1,2,3,4}, 4 of {1,2,4}, 1 of {1,2}, 2.
    EXPECT_EQ(tirerIndex(6, 6, chance), (std::vector<int>{5, 0, 3, 4, 1, 2}));
    EXPECT_EQ(chance.reseeds, 6);
    FakeChance un;
    un.fallback = 1.0; // never given by a real generator; must not overrun
    EXPECT_EQ(tirerIndex(3, 2, un), (std::vector<int>{2, 1}));
}

TEST(Tirage, IsUniformOverRecordsAndPositions)
{
    // 3 of 6 drawn 60000 times: each record appears at each position 10000 times.
    VraiHasard h;
    std::map<std::pair<int, int>, int> compte;
    for (int essai = 0; essai < 60000; ++essai) {
        const auto t = tirerIndex(6, 3, h);
        ASSERT_EQ(std::set<int>(t.begin(), t.end()).size(), 3u);
        for (int pos = 0; pos < 3; ++pos)
            ++compte[{t[size_t(pos)], pos}];
    }
    for (int r = 0; r < 6; ++r)
        for (int pos = 0; pos < 3; ++pos)
            EXPECT_NEAR(compte[std::make_pair(r, pos)], 10000, 450) << r << " " << pos;
}

TEST(Tirage, ReadsTheDrawnQuestionsOrSaysWhyNot)
{
    TempProgramDir dir;
    dir.writeQuestions(QStringLiteral("BASE.TMP"), questionsOfThemes({0, 1, 2, 3}));
    // A trailing partial record is not a question.
    QByteArray octets = dir.read(QStringLiteral("BASE.TMP"));
    dir.write(QStringLiteral("BASE.TMP"), octets + QByteArray(100, 'x'));
    VraiHasard h;
    const Tirage t = tirerQuestions(dir.file(QStringLiteral("BASE.TMP")), 4, h);
    ASSERT_TRUE(t.ok);
    std::set<QString> vues;
    for (const auto &q : t.questions)
        vues.insert(q.Question);
    EXPECT_EQ(vues, (std::set<QString>{"Question Q1 ?", "Question Q2 ?", "Question Q3 ?",
                                       "Question Q4 ?"}));
    EXPECT_EQ(dir.read(QStringLiteral("BASE.TMP")).size(), 4 * 803 + 100); // left as it was

    const Tirage court = tirerQuestions(dir.file(QStringLiteral("BASE.TMP")), 5, h);
    EXPECT_FALSE(court.ok);
    EXPECT_TRUE(court.erreur.contains(QStringLiteral("contient 4 question(s)")));
    const Tirage absent = tirerQuestions(dir.file(QStringLiteral("AUTRE.TMP")), 1, h);
    EXPECT_FALSE(absent.ok);
    EXPECT_TRUE(absent.erreur.contains(QStringLiteral("introuvable")));
    EXPECT_FALSE(dir.exists(QStringLiteral("AUTRE.TMP")));
}
