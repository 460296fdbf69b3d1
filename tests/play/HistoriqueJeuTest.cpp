// SPDX-License-Identifier: GPL-3.0-or-later
// The game and its history: each game is stored once at its end (or when
// it is left), the draw avoids the questions of the last games, and a
// history that cannot be used leaves the game as it was.
#include "PartieTest.h"

#include "Empreinte.h"
#include "TirageQuestions.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <set>

using historique::Reponse;

namespace
{

// Builds n questions whose names are prefixe followed by 0 to n-1, so each name is unique and test
// 125 can tell questions apart by their text; the two other values passed to makeQuestion repeat
// every three questions.
std::vector<FicheQuestion> base(int n, const QString &prefixe = QStringLiteral("H"))
{
    std::vector<FicheQuestion> v;
    for (int i = 0; i < n; ++i)
        v.push_back(makeQuestion(i % 3, 1 + i % 3, prefixe + QString::number(i)));
    return v;
}

// Gives the three themes names so the history has names to store; test 90 finds the third one,
// with its ampersand, among Bruno's themes.
void nommerThemes(ParametresPartie &s)
{
    s.Themes.setNom(0, QStringLiteral("Histoire"));
    s.Themes.setNom(1, QStringLiteral("Sciences"));
    s.Themes.setNom(2, QStringLiteral("Arts & lettres"));
}

// Plays every question of the game, each player answering as `reponse` says
// (0 = no key), then ends it.
void jouerTout(Partie &p, const std::function<std::array<int, 3>(int numero)> &reponse)
{
    // Question numbers start at 1, as bonne and fausse expect, and stop at the NbQuestions set in
    // the parameters.
    for (int n = 1; n <= p.ctx.parametres.NbQuestions; ++n)
        p.jouerQuestion(reponse(n));
    p.touche(Espace);
}

} // namespace

TEST(HistoriqueJeu, AFinishedGameIsStoredWithEveryAnswer)
{
    // Two players and three questions; since the draw keeps file order, question n is H followed
    // by n-1.
    Partie p(2, 3, base(3));
    p.ctx.parametres.ThemesJoues = QStringLiteral("TOUS LES THEMES");
    nommerThemes(p.ctx.parametres);
    p.lancer();
    ASSERT_TRUE(p.charge);
    // ALICE: right, right, wrong; BRUNO: nothing, right, right.
    jouerTout(p, [&](int n) {
        // Alice answers right, right, wrong; Bruno presses nothing, then answers right, right; the
        // third slot stays 0 because only two players are in the game.
        return std::array<int, 3>{n < 3 ? p.bonne(n) : p.fausse(n), n == 1 ? 0 : p.bonne(n), 0};
    });
    ASSERT_TRUE(p.cycle->termine());

    historique::Historique h(p.dir.path(), historique::Historique::Acces::Lecture);
    const auto parties = h.dernieresParties(5);
    ASSERT_EQ(parties.size(), 1u);
    const historique::Partie &g = parties[0];
    EXPECT_FALSE(g.abandon);
    EXPECT_EQ(g.fichier, QStringLiteral("BASE.MVQ"));
    EXPECT_EQ(g.mode, QStringLiteral("normal"));
    EXPECT_EQ(g.nbQuestions, 3);
    EXPECT_EQ(g.posees, 3);
    EXPECT_EQ(g.themes, QStringLiteral("TOUS LES THEMES"));
    EXPECT_EQ(g.delai, 60);
    ASSERT_EQ(g.joueurs.size(), 2u);
    EXPECT_EQ(g.joueurs[0].nom, QStringLiteral("ALICE"));
    // Two right out of three gives 66, not 67, so the percentage is rounded down; Bruno's
    // unanswered question counts as not right.
    EXPECT_EQ(g.joueurs[0].pourcentage, 66);
    EXPECT_EQ(g.joueurs[1].pourcentage, 66);
    EXPECT_EQ(g.joueurs[0].rang, 1); // equal results share the place
    EXPECT_EQ(g.joueurs[1].rang, 1);

    const auto bilan = h.bilanQuestions();
    ASSERT_EQ(bilan.size(), 3u);
    const auto &qs = p.cycle->questions();
    // Per question: 1 has Alice right and Bruno silent, 2 has both right, 3 has Alice wrong and
    // Bruno right; each still has reponses 2, so a player who pressed nothing counts as an answer.
    const int justes[3] = {1, 2, 1};
    for (int n = 0; n < 3; ++n) {
        // The tally is keyed by fingerprint, taken from the questions in drawn order so that n
        // matches the question number.
        const auto &b = bilan.at(historique::empreinte(qs[size_t(n)]));
        EXPECT_EQ(b.posee, 1);
        EXPECT_EQ(b.reponses, 2);
        EXPECT_EQ(b.justes, justes[n]) << "question " << n + 1;
    }
    const auto themes = h.themesJoueur(QStringLiteral("BRUNO"));
    // Bruno has one entry per theme, including the theme of question 1, which he left unanswered.
    EXPECT_EQ(themes.size(), 3u);
    EXPECT_TRUE(std::any_of(themes.begin(), themes.end(), [](const auto &t) {
        return t.theme == QStringLiteral("Arts & lettres");
    }));
    EXPECT_EQ(p.vue.resultats.size(), 1u); // the results screen, once the game is stored
}

TEST(HistoriqueJeu, AGameLeftIsStoredAsAbandonedWithTheQuestionsChecked)
{
    // One player and five questions: the first is right, the second wrong, and the third is left
    // while it is being typed.
    Partie p(1, 5, base(5));
    p.lancer();
    p.jouerQuestion({p.bonne(1), 0, 0});
    p.jouerQuestion({p.fausse(2), 0, 0});
    p.touche(Espace); // the third is being typed when the game is left
    // Queued before the click, so the dialog shown by the quit gets Ok as its answer.
    p.fake.dialogs.queueAnswer(Answer::Ok);
    p.cycle->CommandQuit_Click();
    ASSERT_TRUE(p.cycle->termine());
    historique::Historique h(p.dir.path(), historique::Historique::Acces::Lecture);
    const auto parties = h.dernieresParties(5);
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_TRUE(parties[0].abandon);
    // Only the two checked questions count as asked, and the 50 below is one right out of those
    // two, not out of five.
    EXPECT_EQ(parties[0].posees, 2);
    EXPECT_EQ(parties[0].nbQuestions, 5);
    ASSERT_EQ(parties[0].joueurs.size(), 1u);
    EXPECT_EQ(parties[0].joueurs[0].pourcentage, 50);
    // The third question was typed but never checked, so it is not marked as asked.
    EXPECT_EQ(h.dernieresPoses(QStringLiteral("BASE.MVQ")).size(), 2u);

    // Left before any question was checked: nothing to keep.
    Partie vide(1, 5, base(5));
    vide.lancer();
    vide.fake.dialogs.queueAnswer(Answer::Ok);
    vide.cycle->CommandQuit_Click();
    historique::Historique h2(vide.dir.path(), historique::Historique::Acces::Lecture);
    EXPECT_EQ(h2.nombreParties(), 0);
}

TEST(HistoriqueJeu, FiveGamesOnAFileOf120NeverAskTheSameQuestionTwice)
{
    const auto questions = base(120);
    // Six games of 20 questions use up all 120 exactly once, so the seventh game has to reuse
    // some.
    Partie p(1, 20, questions);
    std::set<QString> vues;
    for (int partie = 1; partie <= 7; ++partie) {
        // BASE.TMP is written again before each launch, since the constructor writes it only once.
        p.dir.writeQuestions(QStringLiteral("BASE.TMP"), questions);
        p.lancer();
        ASSERT_TRUE(p.charge) << partie;
        for (const auto &q : p.cycle->questions()) {
            if (partie <= 6)
                EXPECT_TRUE(vues.insert(q.Question).second)
                    << "game " << partie << " asks again " << q.Question.toStdString();
            else
                EXPECT_TRUE(vues.count(q.Question)); // all asked: the oldest come back
        }
        jouerTout(p, [&](int n) { return std::array<int, 3>{p.bonne(n), 0, 0}; });
        ASSERT_TRUE(p.cycle->termine());
    }
    // The seventh game asks again the questions of the first.
    historique::Historique h(p.dir.path(), historique::Historique::Acces::Lecture);
    EXPECT_EQ(h.nombreParties(), 7);
    const auto poses = h.dernieresPoses(QStringLiteral("BASE.MVQ"));
    std::map<std::int64_t, int> parPartie;
    for (const auto &[empreinte, partie] : poses)
        ++parPartie[partie];
    // Each fingerprint maps to the last game that asked it; game 7 took over game 1's twenty,
    // which leaves six games.
    EXPECT_EQ(parPartie.size(), 6u); // games 2..7 are the last to ask some
    // The map is ordered by game number, and its lowest entry still holds all 20 of its questions.
    EXPECT_EQ(parPartie.begin()->second, 20);
}

TEST(HistoriqueJeu, WithTheOptionOffTheDrawIsExactlyTodays)
{
    const auto questions = base(40);
    const std::vector<double> script = {0.9, 0.1, 0.5, 0.33, 0.77, 0.0, 0.42, 0.61, 0.2, 0.95};
    // A history that has seen half of the file.
    Partie p(1, 10, questions);
    {
        // Opened without Lecture so it can record; the braces end it before the game opens the
        // same file.
        historique::Historique h(p.dir.path());
        historique::Partie vieille;
        vieille.debut = QDateTime::currentDateTime();
        vieille.fichier = QStringLiteral("BASE.MVQ");
        vieille.mode = QStringLiteral("normal");
        for (int i = 0; i < 20; ++i)
            vieille.questions.push_back(
                {historique::empreinte(questions[size_t(i)]), QStringLiteral("T"), {}});
        vieille.joueurs = {{QStringLiteral("ALICE"), 50, 0, 1}};
        ASSERT_TRUE(h.enregistrer(vieille));
    }
    // The option is on unless it is set here, since test 125 and game q below avoid questions
    // without setting it.
    p.ctx.parametres.EviterQuestionsPosees = false;
    p.fake.chance.script = {script.begin(), script.end()};
    p.lancer();
    ASSERT_TRUE(p.charge);

    TempProgramDir ailleurs;
    ailleurs.writeQuestions(QStringLiteral("BASE.TMP"), questions);
    FakeChance memes;
    memes.script = {script.begin(), script.end()};
    // The same file and the same scripted chance, drawn with no history at all, give the reference
    // draw.
    const Tirage aujourdhui = tirerQuestions(ailleurs.file(QStringLiteral("BASE.TMP")), 10, memes);
    ASSERT_TRUE(aujourdhui.ok);
    EXPECT_EQ(p.cycle->questions(), aujourdhui.questions);

    // The same history with the option on: only questions never asked.
    Partie q(1, 10, questions);
    // q starts from the history p left behind, with the twenty old questions, and keeps the option
    // at its default.
    QFile::copy(p.dir.file(QString::fromLatin1(historique::NomFichier)),
                q.dir.file(QString::fromLatin1(historique::NomFichier)));
    q.fake.chance.script = {script.begin(), script.end()};
    q.lancer();
    // The number read from each question's text must be 20 or more, so none of the twenty stored
    // as asked is drawn.
    for (const auto &question : q.cycle->questions())
        EXPECT_GE(question.Question.mid(10).chopped(2).toInt(), 20)
            << question.Question.toStdString();
}

TEST(HistoriqueJeu, AnUnusableHistoryLetsThePlayersPlayAndIsSaidOnce)
{
    Partie p(1, 3, base(3));
    // A database from a newer program.
    const QString nom = QStringLiteral("futur");
    {
        // A named connection lets the test write the file without using the default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(p.dir.file(QString::fromLatin1(historique::NomFichier)));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE version (numero INTEGER)"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO version VALUES (7)"));
    }
    // Called after the braces so that no QSqlDatabase object for the connection is still alive, as
    // Qt requires before removal.
    QSqlDatabase::removeDatabase(nom);
    // Kept to show at the end that playing neither wrote to nor rebuilt the unusable file.
    const QByteArray avant = p.dir.read(QString::fromLatin1(historique::NomFichier));
    auto dits = [&] {
        int n = 0;
        for (const auto &m : p.fake.dialogs.shown)
            n += m.text.contains(QStringLiteral("version plus récente")) ? 1 : 0;
        return n;
    };
    // Two games share the same fakes; the count is still 1 after the second game, so the message
    // is shown once, not once per game.
    for (int partie = 0; partie < 2; ++partie) {
        p.dir.writeQuestions(QStringLiteral("BASE.TMP"), base(3));
        p.lancer();
        ASSERT_TRUE(p.charge);
        jouerTout(p, [&](int n) { return std::array<int, 3>{p.bonne(n), 0, 0}; });
        EXPECT_TRUE(p.cycle->termine());
        EXPECT_EQ(dits(), 1) << "game " << partie + 1;
    }
    EXPECT_EQ(p.dir.read(QString::fromLatin1(historique::NomFichier)), avant);
}
