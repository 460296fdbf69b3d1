// SPDX-License-Identifier: GPL-3.0-or-later
// The draw of a game's questions.
#include "TirageQuestions.h"

#include "Empreinte.h"
#include "Fakes.h"
#include "FichierFiches.h"
#include "SelectionQuestions.h"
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

TEST(TirageSansRedites, WithoutHistoryIsExactlyTheDrawOfToday)
{
    const std::vector<double> script = {0.99, 0.0, 0.5, 0.7, 0.2, 0.31, 0.62};
    FakeChance a, b;
    a.script = {script.begin(), script.end()};
    b.script = {script.begin(), script.end()};
    EXPECT_EQ(tirerIndexPreferes(std::vector<std::int64_t>(9, 0), 6, a), tirerIndex(9, 6, b));
    EXPECT_EQ(a.reseeds, b.reseeds);

    // Through the files: a history that knows none of these questions.
    TempProgramDir dir;
    std::vector<FicheQuestion> qs;
    for (int i = 0; i < 30; ++i)
        qs.push_back(makeQuestion(i % 9, 1 + i % 3, QStringLiteral("N%1").arg(i)));
    dir.writeQuestions(QStringLiteral("BASE.TMP"), qs);
    const std::unordered_map<std::int64_t, std::int64_t> etrangeres = {{12345, 3}, {678, 9}};
    VraiHasard h1, h2;
    const Tirage sans = tirerQuestions(dir.file(QStringLiteral("BASE.TMP")), 20, h1);
    const Tirage avec =
        tirerQuestionsPreferees(dir.file(QStringLiteral("BASE.TMP")), 20, h2, etrangeres);
    ASSERT_TRUE(sans.ok && avec.ok);
    EXPECT_EQ(sans.questions, avec.questions);
    EXPECT_EQ(sans.empreintes, avec.empreintes);
}

TEST(TirageSansRedites, NeverAskedFirstThenTheLeastRecentlyAsked)
{
    // Records 0..7; last asked in games: 0 = never.
    const std::vector<std::int64_t> derniere = {5, 0, 3, 0, 5, 3, 9, 0};
    struct Cas {
        int nombre;
        std::set<int> attendus; // the records that must be drawn
        std::set<int> parmi;    // the rest drawn among these
        int combienParmi;
    };
    const Cas cas[] = {
        {2, {}, {1, 3, 7}, 2},     // among the never asked
        {3, {1, 3, 7}, {}, 0},     // exactly the never asked
        {4, {1, 3, 7}, {2, 5}, 1}, // then one of game 3
        {6, {1, 3, 7, 2, 5}, {0, 4}, 1}, {8, {0, 1, 2, 3, 4, 5, 6, 7}, {}, 0},
    };
    VraiHasard h;
    for (const Cas &c : cas) {
        std::map<int, int> frequence;
        for (int essai = 0; essai < 400; ++essai) {
            const auto t = tirerIndexPreferes(derniere, c.nombre, h);
            ASSERT_EQ(int(t.size()), c.nombre);
            const std::set<int> tires(t.begin(), t.end());
            ASSERT_EQ(tires.size(), t.size()) << "no record twice";
            int autres = 0;
            for (int r : tires) {
                if (c.attendus.count(r))
                    continue;
                ASSERT_TRUE(c.parmi.count(r)) << c.nombre << ": record " << r;
                ++autres;
                ++frequence[r];
            }
            for (int r : c.attendus)
                EXPECT_TRUE(tires.count(r)) << c.nombre << ": record " << r << " missing";
            EXPECT_EQ(autres, c.combienParmi);
        }
        // At random among equals.
        for (int r : c.parmi)
            EXPECT_GT(frequence[r], 400 * c.combienParmi / int(c.parmi.size()) / 2)
                << c.nombre << ": record " << r;
    }
}

TEST(TirageSansRedites, AGameOfSeveralGroupsIsAskedInARandomOrder)
{
    // 3 never asked, 3 asked: a game of 5 must not always start with the new ones.
    const std::vector<std::int64_t> derniere = {0, 0, 0, 4, 4, 4};
    VraiHasard h;
    std::map<int, int> premiere;
    for (int essai = 0; essai < 600; ++essai)
        ++premiere[tirerIndexPreferes(derniere, 5, h)[0]];
    for (int r : {3, 4, 5})
        EXPECT_GT(premiere[r], 40) << "an old question is sometimes asked first";
}

TEST(TirageSansRedites, ReadsTheHashesOfTheWholeFile)
{
    TempProgramDir dir;
    std::vector<FicheQuestion> qs;
    for (int i = 0; i < 1100; ++i) // more than one block of reading
        qs.push_back(makeQuestion(i % 9, 1 + i % 3, QStringLiteral("R%1").arg(i)));
    dir.writeQuestions(QStringLiteral("BASE.TMP"), qs);
    // Every question asked in game 1, except the last two.
    std::unordered_map<std::int64_t, std::int64_t> poses;
    for (int i = 0; i < 1098; ++i)
        poses[historique::empreinte(qs[size_t(i)])] = 1;
    VraiHasard h;
    const Tirage t = tirerQuestionsPreferees(dir.file(QStringLiteral("BASE.TMP")), 2, h, poses);
    ASSERT_TRUE(t.ok);
    std::set<QString> vues;
    for (const auto &q : t.questions)
        vues.insert(q.Question);
    EXPECT_EQ(vues, (std::set<QString>{"Question R1098 ?", "Question R1099 ?"}));
    ASSERT_EQ(t.empreintes.size(), 2u);
    EXPECT_EQ(t.empreintes[0], historique::empreinte(t.questions[0]));
}

// The launch hashes the records it selects, so that the draw need not read
// the whole file again: the draw is the same either way, and hashes that do
// not match the file's count are not used.
TEST(TirageSansRedites, TheHashesTakenByTheLaunchGiveTheSameDraw)
{
    TempProgramDir dir;
    std::vector<FicheQuestion> qs;
    for (int i = 0; i < 40; ++i)
        qs.push_back(makeQuestion(i % 9, 1 + i % 3, QStringLiteral("L%1").arg(i)));
    dir.writeQuestions(QStringLiteral("BASE.MVQ"), qs);
    // Asked lately: every question of themes 0..4, the lower ones longer ago.
    std::unordered_map<std::int64_t, std::int64_t> poses;
    for (const FicheQuestion &q : qs)
        if (q.NumTheme <= 4)
            poses[historique::empreinte(q)] = 1 + q.NumTheme;

    ChoixThemes tous, perso, un;
    perso.genre = ChoixThemes::Genre::Perso;
    perso.perso = {true, false, false, true, true, false, true, true, false};
    un.genre = ChoixThemes::Genre::Theme;
    un.theme = 3;
    for (const ChoixThemes &c : {tous, perso, un}) {
        SCOPED_TRACE(int(c.genre));
        const QString tmp = dir.file(QStringLiteral("BASE.TMP"));
        std::vector<std::int64_t> empreintes{42};
        const ResultatSelection sel =
            selectionnerQuestions(dir.file(QStringLiteral("BASE.MVQ")), tmp, c, &empreintes);
        ASSERT_TRUE(sel.ok);
        ASSERT_EQ(qint64(empreintes.size()), sel.nombre);
        FichierFiches f;
        ASSERT_TRUE(f.open(tmp));
        for (qint64 n = 1; n <= f.count(); ++n)
            EXPECT_EQ(empreintes[size_t(n - 1)], historique::empreinte(f.readRaw(n))) << n;
        f.close();

        const int nombre = int(std::min<qint64>(sel.nombre, 4));
        std::vector<std::int64_t> courtes(empreintes.begin(), empreintes.end() - 1);
        VraiHasard h0, h1, h2;
        const Tirage lu = tirerQuestionsPreferees(tmp, nombre, h0, poses);
        const Tirage donne = tirerQuestionsPreferees(tmp, nombre, h1, poses, &empreintes);
        const Tirage fausses = tirerQuestionsPreferees(tmp, nombre, h2, poses, &courtes);
        ASSERT_TRUE(lu.ok && donne.ok && fausses.ok);
        EXPECT_EQ(donne.questions, lu.questions);
        EXPECT_EQ(donne.empreintes, lu.empreintes);
        EXPECT_EQ(fausses.questions, lu.questions);
    }
}
