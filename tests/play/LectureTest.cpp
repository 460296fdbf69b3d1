// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud and sound questions on the virtual clock: what is said, in
// which order, and when the answer time starts.
#include "PartieTest.h"

#include "FicheQuestion.h"

#include <QDir>

namespace
{

FicheQuestion question(const QString &texte, const QString &explication = {})
{
    FicheQuestion q;
    q.Question = texte;
    q.Reponses = {QStringLiteral("Louis XIV"), QStringLiteral("Henri IV"),
                  QStringLiteral("François Ier")};
    q.setBonneReponse(1);
    q.Explication = explication;
    q.Auteur = QStringLiteral("MV");
    return q;
}

// Ticks of the question timer until the three answers are typed.
bool jusquAuxTroisReponses(Partie &j)
{
    return j.jusqua([&j] { return j.etat().Etape == 4; });
}

bool premierCaractere(Partie &j)
{
    return j.jusqua([&j] { return !j.ecran().TextQuestion.isEmpty(); });
}

} // namespace

TEST(Lecture, TheQuestionIsReadAsItIsTypedAndTheAnswerTimeWaitsForTheEnd)
{
    Partie j(1, 2,
             {question(QStringLiteral("Qui régnait au XVIIe siècle ?"),
                       QStringLiteral("Le Roi-Soleil régna 72 ans.")),
              question(QStringLiteral("Et ensuite ?"))});
    j.ctx.parametres.LireAVoixHaute = true;
    j.lancer();
    j.touche(Espace);
    ASSERT_TRUE(premierCaractere(j)); // the reading starts with the typing
    ASSERT_EQ(j.fake.voix.lus.size(), 1u);
    EXPECT_EQ(j.fake.voix.lus[0],
              QStringLiteral("Qui régnait au dix-septième siècle ? Réponse 1 : Louis quatorze. "
                             "Réponse 2 : Henri quatre. Réponse 3 : François premier."));
    ASSERT_TRUE(jusquAuxTroisReponses(j));
    // Everything is typed; the reading goes on, and the answer time waits.
    for (int i = 0; i < 500; ++i)
        j.timers.fireNext();
    EXPECT_FALSE(j.actif(CycleJeu::TimerJingle));
    EXPECT_TRUE(j.actif(CycleJeu::TimerQuestion));
    EXPECT_TRUE(j.fake.voix.finirLecture());
    j.timers.fireNext();
    EXPECT_TRUE(j.actif(CycleJeu::TimerJingle));

    // The explanation once the good answer is shown; the game does not wait for it.
    j.touche(ToucheReponse[0][0]);
    ASSERT_TRUE(j.jusquAuControle());
    ASSERT_EQ(j.fake.voix.lus.size(), 2u);
    EXPECT_EQ(j.fake.voix.lus[1], QStringLiteral("Le Roi-Soleil régna 72 ans."));
    // The next question stops it and reads its own.
    j.touche(Espace);
    EXPECT_EQ(j.fake.voix.arrets, 1);
    ASSERT_TRUE(premierCaractere(j));
    ASSERT_EQ(j.fake.voix.lus.size(), 3u);
    EXPECT_TRUE(j.fake.voix.lus[2].startsWith(QStringLiteral("Et ensuite ?")));
    EXPECT_TRUE(j.fake.dialogs.shown.size() <= 1u); // only the rules
}

TEST(Lecture, OffByDefaultAndAVoiceThatCannotReadIsSaidOnceAndLeftOff)
{
    {
        Partie j(1, 1, {question(QStringLiteral("Q ?"), QStringLiteral("E."))});
        j.lancer();
        j.jouerQuestion({1, 0, 0});
        EXPECT_TRUE(j.fake.voix.lus.isEmpty());
    }
    Partie j(1, 2, {question(QStringLiteral("Q1 ?")), question(QStringLiteral("Q2 ?"))});
    j.ctx.parametres.LireAVoixHaute = true;
    j.lancer();
    const size_t regles = j.fake.dialogs.shown.size();
    j.touche(Espace);
    ASSERT_TRUE(premierCaractere(j));
    // The engine gave up (no audio server): the reading ends with its reason.
    j.fake.voix.probleme = QStringLiteral("La lecture à voix haute n'est pas disponible.");
    j.fake.voix.horsService = true;
    ASSERT_TRUE(j.fake.voix.finirLecture());
    ASSERT_EQ(j.fake.dialogs.shown.size(), regles + 1);
    EXPECT_EQ(j.fake.dialogs.last().text,
              QStringLiteral("La lecture à voix haute n'est pas disponible."));
    ASSERT_TRUE(j.jusquAuxReponses());
    ASSERT_TRUE(j.jusquAuControle());
    j.jouerQuestion({1, 0, 0});
    EXPECT_EQ(j.fake.voix.lus.size(), 1u);
    EXPECT_EQ(j.fake.dialogs.shown.size(), regles + 1);
}

// A sound question: the clip once the question is typed, again when the
// answers open; the answer time and its beats start once it has ended,
// whatever the delay; no click or beat over it.
TEST(Lecture, ASoundQuestionsAnswerTimeStartsAfterItsClip)
{
    for (const int delai : {10, 60, 200}) {
        SCOPED_TRACE(delai);
        FicheQuestion son = question(QStringLiteral("Combien de notes ?"));
        son.TypeMedia = 2;
        son.FichierMedia = QStringLiteral("notes.wav");
        Partie j(1, 1, {son});
        j.ctx.parametres.reglerDelai(false, delai);
        QDir(j.dir.path()).mkdir(QStringLiteral("BASE"));
        j.dir.write(QStringLiteral("BASE/notes.wav"), "RIFF");
        j.fake.sounds.durations[QStringLiteral("notes.wav")] = 1500;
        j.lancer();
        j.touche(Espace);
        ASSERT_TRUE(j.jusqua([&j] { return j.etat().Etape == 1; }));
        j.timers.fireNext();
        ASSERT_EQ(j.fake.sounds.names().count(QStringLiteral("notes.wav")), 1);
        // No typing click while it plays.
        const size_t apresClip = j.fake.sounds.played.size();
        for (int ecoule = j.timers.interval(CycleJeu::TimerQuestion);
             ecoule + j.timers.interval(CycleJeu::TimerQuestion) <= 1500 &&
             j.actif(CycleJeu::TimerQuestion);
             ecoule += j.timers.interval(CycleJeu::TimerQuestion))
            j.timers.fireNext();
        EXPECT_EQ(j.fake.sounds.played.size(), apresClip);
        ASSERT_TRUE(j.jusquAuxReponses());
        ASSERT_EQ(j.fake.sounds.names().count(QStringLiteral("notes.wav")), 2);
        // During the clip: answers taken, no beat, the time bar full.
        const size_t avant = j.fake.sounds.played.size();
        j.touche(ToucheReponse[0][0]);
        int ecoule = 0;
        while (ecoule + j.timers.interval(CycleJeu::TimerJingle) <= 1500) {
            ecoule += j.timers.interval(CycleJeu::TimerJingle);
            j.timers.fireNext();
            ASSERT_TRUE(j.actif(CycleJeu::TimerJingle));
        }
        EXPECT_EQ(j.fake.sounds.played.size(), avant);
        EXPECT_EQ(j.ecran().tempsLargeur, CycleJeu::LargeurTemps);
        EXPECT_EQ(j.ecran().joueurs[0].LabelJoueurREP, QStringLiteral("*"));
        // Then the whole answer time, with its beats.
        ASSERT_TRUE(j.jusquAuControle());
        EXPECT_GT(j.fake.sounds.played.size(), avant);
        EXPECT_EQ(j.ctx.parametres.Joueurs[0].Score, 1);
    }
}
