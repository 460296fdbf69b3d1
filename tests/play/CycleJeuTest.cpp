// SPDX-License-Identifier: GPL-3.0-or-later
// The game cycle on the virtual clock: set-up, timing, answers, scoring,
// end of game, bet and skirmish modes.
#include "PartieTest.h"

#include "FichierFiches.h"
#include "Fichiers.h"
#include "Reglages.h"

#include <QDir>
#include <QFile>

namespace
{

// Box texts are split on this carriage return, so each expected line must match a whole line of
// the box and not a fragment of one.
const QString CR = QStringLiteral("\r");

// Builds a three-answer record whose good answer is `bonne` (1 to 3). Every such record has the
// same question text, author and explanation, so tests tell them apart only by position.
FicheQuestion courte(int bonne, int theme = 0)
{
    FicheQuestion r;
    r.Question = QStringLiteral("Q?");
    r.Reponses = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    r.setBonneReponse(bonne);
    r.NumTheme = static_cast<std::uint8_t>(theme);
    r.Auteur = QStringLiteral("AB");
    r.Explication = QStringLiteral("Parce que.");
    return r;
}

// Good answers cycle 1, 2, 3 and themes cycle 0 to 8. For example, i = 4 gives good answer 1 + 4 %
// 3 = 2 and theme 4.
std::vector<FicheQuestion> courtes(int n)
{
    std::vector<FicheQuestion> v;
    for (int i = 0; i < n; ++i)
        v.push_back(courte(1 + i % 3, i % 9));
    return v;
}

// QStringList::count returns a qsizetype, and the cast lets it compare with plain ints.
int compter(const QStringList &l, const QString &s)
{
    return int(l.count(s));
}

} // namespace

// ---- set-up

TEST(Chargement, DrawsEveryRecordOnceDeletesBaseTmpAndShowsThePlayers)
{
    // Three players and five questions, with one scripted draw per record so the drawing order can
    // be asserted.
    Partie j(3, 5);
    // Five draws for five records; the test then expects five reseeds of the chance source as
    // well.
    j.fake.chance.script = {0.99, 0.0, 0.5, 0.7, 0.2};
    j.lancer();
    ASSERT_TRUE(j.charge);
    // Loading consumes BASE.TMP, so it must be gone once the records are read.
    EXPECT_FALSE(QFile::exists(j.dir.file(QStringLiteral("BASE.TMP"))));
    EXPECT_EQ(j.fake.chance.reseeds, 5);
    // Remaining records in file order: 5 of 1..5, 1 of 1..4, 3 of 2..4, 4 of 2,4, then 2.
    QStringList ordre;
    for (const auto &q : j.cycle->questions())
        ordre << q.Question;
    EXPECT_EQ(ordre, (QStringList{"Question Q5 ?", "Question Q1 ?", "Question Q3 ?",
                                  "Question Q4 ?", "Question Q2 ?"}));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(j.ecran().joueurs[p].visible);
        EXPECT_EQ(j.ecran().joueurs[p].LabelPourcentage, QStringLiteral("0 %"));
        // Before any answer every bar is empty: height 0 with its top at 6210. That is where a
        // full bar ends in the scores test (top 960 + height 5250 = 6210).
        EXPECT_EQ(j.ecran().joueurs[p].barreHaut, 6210);
        EXPECT_EQ(j.ecran().joueurs[p].barreHauteur, 0);
    }
    // Media are looked up under a BASE folder next to the records.
    EXPECT_EQ(j.cycle->DossierMedia(), QDir(j.dir.path()).filePath(QStringLiteral("BASE")));
    EXPECT_EQ(j.ecran().LabelMSG,
              QStringLiteral("Appuyez sur la barre ESPACE pour démarrer la partie"));
    // The start message blinks on TimerMSG until Space stops it.
    EXPECT_TRUE(j.actif(CycleJeu::TimerMSG));
    // NumQuestion stays 0 until the first Space starts question 1.
    EXPECT_EQ(j.etat().NumQuestion, 0);
    EXPECT_FALSE(j.ecran().CommandPariVisible);
    EXPECT_FALSE(j.ecran().Command1Visible);
}

// The rules shown at the start: once, with the program's title, the keys of
// each player who plays and of no one else, the skirmish keys in that mode.
// The lines that give the players' keys, in the rules message and the keys
// box alike.
const QString alice = QStringLiteral("ALICE joue avec les touches 1, 2, 3 du clavier.");
const QString bruno = QStringLiteral("BRUNO joue avec les touches I, O, P du clavier.");
const QString chloe = QStringLiteral("CHLOE joue avec les touches 1, 2, 3 du pavé numérique.");
// The keys are read by their place: the locks change nothing, and no line
// tells the players to mind them.
const QString verrous = QStringLiteral("Les touches se reconnaissent à leur place sur le clavier "
                                       ": Verr Maj et Verr Num n'y changent rien.");
// Shown only in skirmish mode. The lines differ in spacing before the colon ("ALICE :" against
// "BRUNO:"), so each must be matched exactly as written.
const QStringList speciales{
    QStringLiteral("Les touches spéciales du mode ESCARMOUCHE sont les suivantes :"),
    QStringLiteral("ALICE : touches spéciales 4, 5, 6 du clavier."),
    QStringLiteral("BRUNO: touches spéciales K, L, M du clavier."),
    QStringLiteral("CHLOE: touches spéciales 4, 5, 6 du pavé numérique.")};

// A number of players and a mode, and the lines their box must and must not hold.
struct LignesDesTouches {
    int joueurs;
    bool escarmouche;
    // Each of these must appear as a whole line of the box.
    QStringList presentes;
    // None of these may appear as a line of the box.
    QStringList absentes;
};

// Checks whole-line membership after splitting on CR. Each failure is tagged with the player count
// and the line, so a failing case can be told apart.
void verifierLignes(const QString &texte, const LignesDesTouches &c)
{
    const QStringList lignes = texte.split(CR);
    for (const QString &l : c.presentes)
        EXPECT_TRUE(lignes.contains(l)) << c.joueurs << ": " << l.toStdString();
    for (const QString &l : c.absentes)
        EXPECT_FALSE(lignes.contains(l)) << c.joueurs << ": " << l.toStdString();
}

TEST(Chargement, RulesMessageHoldsTheKeysOfThePlayers)
{
    // With one player only Alice's keys show; with two, Alice's and Bruno's; with three in
    // skirmish mode, everyone's plus the special keys. Chloé's line and the special-key lines are
    // the ones that must be missing in the first two cases.
    const LignesDesTouches cas[] = {
        {1, false, {alice, verrous}, QStringList{bruno, chloe} + speciales},
        {2, false, {alice, bruno, verrous}, QStringList{chloe} + speciales},
        {3, true, QStringList{alice, bruno, chloe, verrous} + speciales, {}},
    };
    for (const LignesDesTouches &c : cas) {
        Partie p(c.joueurs, 3);
        p.ctx.parametres.ModeEscarmouche = c.escarmouche;
        p.lancer();
        // Exactly one box: the rules shown by lancer, with no other box before or after it.
        ASSERT_EQ(p.fake.dialogs.shown.size(), 1u) << c.joueurs;
        EXPECT_EQ(p.fake.dialogs.last().title, QStringLiteral("Malvido")); // the program's title
        EXPECT_EQ(p.fake.dialogs.last().buttons, Buttons::Ok);
        const QString texte = p.fake.dialogs.last().text;
        EXPECT_TRUE(texte.startsWith(QStringLiteral(" Chaque joueur doit choisir l'une des trois "
                                                    "réponses proposées")))
            << c.joueurs;
        EXPECT_TRUE(texte.endsWith(QStringLiteral("Vous apprendrez alors en vous amusant...")));
        verifierLignes(texte, c);
        // No line warns about Caps Lock, which agrees with the verrous line saying the locks
        // change nothing.
        EXPECT_FALSE(texte.contains(QStringLiteral("Verr Maj est allumé")));
        // The pointer to the skirmish help appears exactly when skirmish mode is on, and is absent
        // otherwise.
        EXPECT_EQ(texte.contains(QStringLiteral("mode Escarmouche est donnée en cliquant sur le "
                                                "bouton « Aide de jeu »")),
                  c.escarmouche);
    }
}

TEST(Chargement, ModesSetUpTheirControls)
{
    Partie j(2, 3);
    j.ctx.parametres.ModeEscarmouche = true;
    j.ctx.parametres.ModePari = true;
    // A reserve left over from an earlier game must be replaced at load; afterwards every player
    // has one lightning and one shield.
    j.ctx.parametres.Joueurs[0].Reserve = {0, 4, 0}; // left from an earlier game
    j.lancer();
    EXPECT_TRUE(j.ecran().Command1Visible);
    EXPECT_TRUE(j.ecran().CommandPariVisible);
    EXPECT_TRUE(j.ecran().Shape2Visible);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(j.ctx.parametres.Joueurs[p].Reserve[1], 1);
        EXPECT_EQ(j.ctx.parametres.Joueurs[p].Reserve[2], 1);
        EXPECT_TRUE(j.ecran().joueurs[p].pointsPariVisible);
        EXPECT_EQ(j.ecran().joueurs[p].pointsPari, 0);
    }
    // Twelve picture slots, four per player, with player p's first slot at 4p. With two players
    // each holding one item, only slots 0 and 4 show, and player 3's slots stay hidden.
    const std::array<bool, 12> attendu{true,  false, false, false, true,  false,
                                       false, false, false, false, false, false};
    EXPECT_EQ(j.ecran().ImageEclair, attendu);
    EXPECT_EQ(j.ecran().ImageBouclier, attendu);
    EXPECT_FALSE(j.ecran().joueurs[2].visible);
}

TEST(Chargement, MissingOrShortBaseTmpGoesBackToTheMenuWithAMessage)
{
    // Runs the same checks for a missing BASE.TMP and for one holding too few records.
    for (const bool manquant : {true, false}) {
        // Ten questions are asked from only four records, so the short case's message must name
        // the count " 4 ".
        Partie j(1, 10, courtes(4));
        if (manquant)
            QFile::remove(j.dir.file(QStringLiteral("BASE.TMP")));
        j.lancer();
        EXPECT_FALSE(j.charge);
        ASSERT_EQ(j.fake.dialogs.shown.size(), 1u);
        EXPECT_EQ(j.fake.dialogs.last().icon, Icon::Exclamation);
        EXPECT_TRUE(j.fake.dialogs.last().text.contains(QStringLiteral("BASE.TMP")));
        EXPECT_TRUE(j.fake.dialogs.last().text.contains(manquant ? QStringLiteral("introuvable")
                                                                 : QStringLiteral(" 4 ")));
        // retours counts returns to the menu. Exactly one return must happen, and the cycle must
        // report itself finished.
        EXPECT_EQ(j.vue.retours, 1);
        EXPECT_TRUE(j.cycle->termine());
        // Space after a failed load must not start a question.
        j.touche(Espace);
        EXPECT_FALSE(j.actif(CycleJeu::TimerQuestion));
    }
}

// ---- timing

TEST(Rythme, DefaultDelayTypesOnTheTenthTickAndAnswersFor30JingleSteps)
{
    Partie j(1, 2);
    j.lancer();
    j.touche(Espace);
    // The typing timer ticks every 50 ms by default, and the book sound plays as the question
    // starts.
    EXPECT_EQ(j.timers.interval(CycleJeu::TimerQuestion), 50);
    EXPECT_EQ(j.fake.sounds.names().last(), QStringLiteral("Livre.wav"));
    // Nine ticks add 60 each to Chrono (60 up to 540) with nothing typed yet. The tenth tick, at
    // 10 × 50 = 500 ms, types the first character "Q".
    for (int t = 1; t <= 9; ++t) {
        j.timers.fireNext();
        EXPECT_EQ(j.etat().Chrono, 60 * t);
        EXPECT_TRUE(j.ecran().TextQuestion.isEmpty());
    }
    // The tenth tick is the one that shows the first character, the question counter and the
    // author together.
    j.timers.fireNext();
    EXPECT_EQ(j.ecran().TextQuestion, QStringLiteral("Q"));
    EXPECT_EQ(j.timers.now(), 500);
    EXPECT_EQ(j.ecran().LabelNBQuest, QStringLiteral("Question : 1 / 2"));
    EXPECT_EQ(j.ecran().LabelAuteur, QStringLiteral("TST"));

    // jusquAuxReponses runs the clock until the answer phase opens; by then the whole question and
    // all three answers are typed.
    ASSERT_TRUE(j.jusquAuxReponses());
    EXPECT_EQ(j.ecran().TextQuestion, QStringLiteral("Question Q1 ?"));
    EXPECT_EQ(j.ecran().TextRep[2], QStringLiteral("Réponse 3 Q1"));
    EXPECT_TRUE(j.ecran().tempsVisible);
    // The player's border is 6 while answers are open and goes back to 2 after the check.
    EXPECT_EQ(j.ecran().joueurs[0].bordure, 6);
    const long long ouverture = j.timers.now();
    // Clears earlier sounds so only the jingle's beats are compared below.
    j.fake.sounds.played.clear();
    int pas = 0;
    // Counts jingle ticks until TimerJingle stops: 31 in all. The first comes 120 ms after opening
    // and the other 30 come every 60 ms, so 120 + 1800 = 1920 ms.
    while (j.actif(CycleJeu::TimerJingle)) {
        j.timers.fireNext();
        ++pas;
        if (pas == 2) {
            // After the second tick the time bar's width is 4815 − 7.75 × 40 = 4815 − 310 = 4505.
            // It returns to the full 4815 once the phase ends.
            EXPECT_DOUBLE_EQ(j.ecran().tempsLargeur, 4815 - 7.75 * 40);
        }
    }
    EXPECT_EQ(pas, 31);
    EXPECT_EQ(j.timers.now() - ouverture, 120 + 30 * 60);
    // Fourteen beats over the 31 ticks, in the order the jingle plays them. Any change to the beat
    // pattern breaks this list.
    EXPECT_EQ(j.fake.sounds.names(),
              (QStringList{"toc2.wav", "toc2.wav", "tic2.wav", "tic2.wav", "tic2.wav", "toc2.wav",
                           "tic2.wav", "toc2.wav", "toc2.wav", "tic2.wav", "toc2.wav", "tic2.wav",
                           "tic2.wav", "toc2.wav"}));
    EXPECT_FALSE(j.ecran().tempsVisible);
    EXPECT_EQ(j.ecran().tempsLargeur, 4815);
    EXPECT_EQ(j.ecran().joueurs[0].bordure, 2);
    // At the check, focus returns once to the first text, and the message invites the next
    // question.
    EXPECT_EQ(j.vue.focusText1s, 1);
    EXPECT_EQ(j.ecran().LabelMSG,
              QStringLiteral("Appuyez sur ESPACE pour passer à la question suivante"));

    // The next question's answer phase runs at the jingle's own step from its first tick.
    j.touche(Espace);
    ASSERT_TRUE(j.jusquAuxReponses());
    const long long seconde = j.timers.now();
    // For the second question the whole phase is 31 × 60 = 1860 ms, 60 ms shorter than the first
    // question's 120 + 1800 = 1920.
    ASSERT_TRUE(j.jusquAuControle());
    EXPECT_EQ(j.timers.now() - seconde, 31 * 60);
    // With only two questions, the second check invites ending the game instead of moving on.
    EXPECT_EQ(j.ecran().LabelMSG, QStringLiteral("Appuyez sur ESPACE pour terminer la partie"));
}

TEST(Rythme, TheGraceForLatePressesHoldsTheCheckByExactlyItsTime)
{
    // The answer phase of question 1, from its opening to its check, with
    // the phones' grace time given, and a press just after the jingle's end.
    struct Vu {
        long long duree = 0;
        QString reponse;
    };
    // Plays question 1 with the given grace time. It returns the measured phase length and Bruno's
    // shown answer, together with the good answer, because the draw decides which answer is good.
    auto jouer = [](int grace) {
        Partie j(2, 2);
        j.ctx.entrees.fixerDelaiGrace(grace);
        j.lancer();
        j.touche(Espace);
        EXPECT_TRUE(j.jusquAuxReponses());
        const long long ouverture = j.timers.now();
        // Runs until Chrono reads 600. One more tick, the jingle's last, then comes before Bruno's
        // press.
        EXPECT_TRUE(j.jusqua([&j] { return j.etat().Chrono == 600; }));
        j.timers.fireNext(); // the tick at the end of the jingle
        // Bruno presses his good key just after the jingle has ended, so only the grace time can
        // make it count.
        j.touche(ToucheReponse[1][j.bonne(1) - 1]);
        EXPECT_TRUE(j.jusquAuControle());
        // duree becomes −1 if the jingle never fired, so a broken phase cannot pass as a short
        // one.
        Vu v{0, j.ecran().joueurs[1].LabelJoueurREP};
        // The check came at the end of the phase.
        v.duree = j.timers.fired[CycleJeu::TimerJingle] > 0 ? j.timers.now() - ouverture : -1;
        return std::make_pair(v, j.bonne(1));
    };
    const auto [sans, bonneSans] = jouer(0);
    const auto [avec, bonneAvec] = jouer(150);
    // Without grace the late press is lost and the label stays empty.
    EXPECT_EQ(sans.reponse, QString()); // too late without grace
    EXPECT_EQ(avec.reponse, QString::number(bonneAvec));
    EXPECT_GE(sans.duree, 31 * 60);
    // The check is held back by exactly the grace time (150 ms), no more and no less.
    EXPECT_EQ(avec.duree - sans.duree, 150);
    // Never more than 300 ms.
    EntreesJoueurs e;
    e.fixerDelaiGrace(5000);
    // Larger values are clamped: 5000 is stored as 300.
    EXPECT_EQ(e.delaiGrace(), 300);
}

TEST(Rythme, TypingIntervalFollowsTheDelay)
{
    struct Cas {
        int delai;
        float cadence;
        bool sansLimite;
        int intervalle;
        int chronoParTick;
        int tickPremierCaractere;
    };
    // The typing interval is 50 / Cadence, rounded: 50, 100 and 8.33 → 8. In each case the first
    // character comes on the tick that brings Chrono to 600: ten ticks of 60, or six ticks of 100.
    for (const Cas c : {Cas{60, 1.0f, false, 50, 60, 10}, Cas{120, 0.5f, false, 100, 100, 6},
                        Cas{60, 6.0f, true, 8, 60, 10}}) {
        Partie j(1, 1);
        j.ctx.parametres.DelaiJingle = c.delai;
        j.ctx.parametres.Cadence = c.cadence;
        j.ctx.parametres.SansLimite = c.sansLimite;
        j.lancer();
        j.touche(Espace);
        EXPECT_EQ(j.timers.interval(CycleJeu::TimerQuestion), c.intervalle);
        int ticks = 0;
        while (j.ecran().TextQuestion.isEmpty()) {
            j.timers.fireNext();
            ++ticks;
            if (ticks == 1) {
                EXPECT_EQ(j.etat().Chrono, c.chronoParTick);
            }
        }
        EXPECT_EQ(ticks, c.tickPremierCaractere) << c.delai;
        // Then one character per tick.
        j.timers.fireNext();
        // After the first character, each tick adds exactly one more, so one more tick gives a
        // length of 2.
        EXPECT_EQ(j.ecran().TextQuestion.size(), 2);
    }
}

TEST(Rythme, WithoutTimeLimitTheAnswerPhaseWaitsForEveryPlayer)
{
    Partie j(2, 1, courtes(1));
    j.ctx.parametres.SansLimite = true;
    j.ctx.parametres.Cadence = 6.0f;
    j.lancer();
    j.touche(Espace);
    ASSERT_TRUE(j.jusquAuxReponses());
    EXPECT_FALSE(j.ecran().tempsVisible);
    j.touche(ToucheReponse[0][0]);
    // A full minute passes with one player still silent. Without a limit the jingle keeps running
    // and no time bar shows.
    j.timers.advance(60'000);
    EXPECT_TRUE(j.actif(CycleJeu::TimerJingle));
    EXPECT_FALSE(j.ecran().tempsVisible);
    EXPECT_EQ(j.etat().NbRepondu, 1);
    j.touche(ToucheReponse[1][2]);
    // Once the last player has answered, 120 ms is enough for the phase to end and for focus to go
    // to the windows once.
    j.timers.advance(120);
    EXPECT_FALSE(j.actif(CycleJeu::TimerJingle));
    EXPECT_EQ(j.vue.focusFenetres, 1);
    EXPECT_EQ(j.ecran().joueurs[0].LabelJoueurREP, QStringLiteral("1"));
    EXPECT_EQ(j.ecran().joueurs[1].LabelJoueurREP, QStringLiteral("3"));
    // After a check the percentage is written with no space ("100%"), unlike the "0 %" shown at
    // load.
    EXPECT_EQ(j.ecran().joueurs[0].LabelPourcentage, QStringLiteral("100%"));
    EXPECT_EQ(j.ecran().joueurs[1].LabelPourcentage, QStringLiteral("0%"));
}

TEST(Rythme, PauseMessageBlinksByItsTag)
{
    Partie j(1, 2);
    j.lancer();
    EXPECT_TRUE(j.ecran().msgVisible);
    // The message toggles every 1000 ms, until Space both hides it and stops TimerMSG.
    j.timers.advance(1000);
    EXPECT_FALSE(j.ecran().msgVisible);
    j.timers.advance(1000);
    EXPECT_TRUE(j.ecran().msgVisible);
    j.touche(Espace);
    EXPECT_FALSE(j.ecran().msgVisible);
    EXPECT_FALSE(j.actif(CycleJeu::TimerMSG));
}

// ---- keys

// Answers are taken from the moment the question is typed: a key pressed
// before the answers are all shown is kept, and shows at once; never in
// the pauses between questions.
TEST(Touches, AnswersCountFromTheTypingOnAndTheSpaceBarWaitsForTheCheck)
{
    Partie j(3, 2);
    j.lancer();
    // Alice's key in the pause before question 1 is dropped.
    j.touche(ToucheReponse[0][0]); // in the first pause
    j.touche(Espace);
    // One tick into the typing, Bruno's key is taken and shown as "*" at once, before any answer
    // is visible.
    j.timers.fireNext();
    j.touche(ToucheReponse[1][1]); // while typing: kept
    EXPECT_EQ(j.ecran().joueurs[1].LabelJoueurREP, QStringLiteral("*"));
    // Space during typing does not skip ahead: NumQuestion stays at 1.
    j.touche(Espace);
    EXPECT_EQ(j.etat().NumQuestion, 1);
    ASSERT_TRUE(j.jusquAuxReponses());
    // ReponseJoueur holds 1-based answers with 0 for none. Only Bruno's 2 from the typing phase
    // survives.
    EXPECT_EQ(j.etat().ReponseJoueur, (std::array<int, 3>{0, 2, 0}));
    EXPECT_TRUE(j.ecran().joueurs[0].LabelJoueurREP.isEmpty());
    EXPECT_EQ(j.ecran().joueurs[1].LabelJoueurREP, QStringLiteral("*"));
    // Space in the answer phase is ignored as well, until the check.
    j.touche(Espace);
    EXPECT_EQ(j.etat().NumQuestion, 1);

    j.touche(ToucheReponse[0][0]);
    j.touche(ToucheReponse[0][1]); // the last key counts
    j.touche('1');                 // player 3's key
    j.touche('I');                 // upper case is nobody's (the window reads keys by place)
    // Alice ends on 2 (her last key), Bruno keeps the 2 he gave during typing, and Chloé has 1.
    EXPECT_EQ(j.etat().ReponseJoueur, (std::array<int, 3>{2, 2, 1}));
    EXPECT_EQ(j.ecran().joueurs[0].LabelJoueurREP, QStringLiteral("*"));
    EXPECT_EQ(j.ecran().joueurs[2].LabelJoueurREP, QStringLiteral("*"));
    ASSERT_TRUE(j.jusquAuControle());
    // At the check the "*" placeholders are replaced by the answer numbers.
    EXPECT_EQ(j.ecran().joueurs[0].LabelJoueurREP, QStringLiteral("2"));
    EXPECT_EQ(j.ecran().joueurs[1].LabelJoueurREP, QStringLiteral("2"));
    EXPECT_EQ(j.ecran().joueurs[2].LabelJoueurREP, QStringLiteral("1"));
    EXPECT_EQ(j.ctx.parametres.Joueurs[2].Score, 1); // question 1's good answer is 1
    // Right or wrong shows for each player with the good answer.
    EXPECT_EQ(j.ecran().joueurs[2].verdict, EcranJoueur::Verdict::Juste);
    EXPECT_EQ(j.ecran().joueurs[0].verdict, EcranJoueur::Verdict::Faux);
    // A key pressed in the pause after the check leaves the shown answer as it was.
    j.touche(ToucheReponse[1][0]); // in the pause
    EXPECT_EQ(j.ecran().joueurs[1].LabelJoueurREP, QStringLiteral("2"));
    j.touche(Espace);
    // The next Space clears the right and wrong marks.
    EXPECT_EQ(j.ecran().joueurs[2].verdict, EcranJoueur::Verdict::Aucun);
}

// The options' time to answer spreads the jingle's 31 steps over it, and
// their typing speeds type one character every 20, 40 or 70 ms, or the
// whole text at once.
TEST(Rythme, TimeToAnswerAndTypingSpeedOfTheOptions)
{
    // For 3000 ms the phase lasts about 120 + 30 × 3000 / 31 ≈ 3023 ms; for 8000 ms about 7862 ms,
    // within 30 ms.
    for (const int temps : {3000, 8000}) {
        Partie j(1, 1);
        j.ctx.parametres.TempsReponse = temps;
        j.lancer();
        j.touche(Espace);
        ASSERT_TRUE(j.jusquAuxReponses());
        const long long ouverture = j.timers.now();
        // Runs from the opening of the answers to their check.
        ASSERT_TRUE(j.jusquAuControle());
        // The first jingle tick at the timer's 120 ms, then 30 steps.
        EXPECT_NEAR(double(j.timers.now() - ouverture), 120 + 30 * temps / 31.0, 30) << temps;
    }
    using E = ParametresPartie::Ecriture;
    struct Cas {
        E vitesse;
        int intervalle;
        int caracteresAuPremier; // typed by the first character's tick
    };
    // Instantanee ticks every 8 ms and types all 13 characters of "Question Q1 ?" on its first
    // character tick. The other speeds type one character per tick.
    for (const Cas c : {Cas{E::Rapide, 20, 1}, Cas{E::Normale, 40, 1}, Cas{E::Lente, 70, 1},
                        Cas{E::Instantanee, 8, 13}}) {
        Partie j(1, 1);
        j.ctx.parametres.VitesseEcriture = c.vitesse;
        j.lancer();
        j.touche(Espace);
        EXPECT_EQ(j.timers.interval(CycleJeu::TimerQuestion), c.intervalle);
        while (j.ecran().TextQuestion.isEmpty())
            j.timers.fireNext();
        EXPECT_EQ(j.ecran().TextQuestion.size(), c.caracteresAuPremier); // "Question Q1 ?"
        ASSERT_TRUE(j.jusquAuxReponses());
        EXPECT_EQ(j.ecran().TextRep[2], QStringLiteral("Réponse 3 Q1"));
    }
}

TEST(Touches, KeysOfAPlayerNotInPlayAreNeverScored)
{
    Partie j(2, 1);
    j.lancer();
    // jouerQuestion takes one answer per seat. Player 3's 1 is shown on screen but not scored,
    // since only two players play.
    j.jouerQuestion({0, 0, 1});
    EXPECT_EQ(j.ecran().joueurs[2].LabelJoueurREP, QStringLiteral("1"));
    EXPECT_EQ(j.ctx.parametres.Joueurs[2].Score, 0);
}

// ---- answers and scores

TEST(Scores, PercentageIsTheIntegerPartOfScoreOverQuestionsFirst)
{
    // 2 / 3 = 0.666…, × 100 and truncated gives 66.
    EXPECT_EQ(CycleJeu::pourcentage(2, 3), 66);
    // The fraction is taken first, in floating point. 0.58 is stored just below itself, so × 100
    // gives 57.999… and truncates to 57, where 29 × 100 / 50 in integers would give 58. The same
    // happens for 58 / 100.
    EXPECT_EQ(CycleJeu::pourcentage(29, 50), 57);
    EXPECT_EQ(CycleJeu::pourcentage(58, 100), 57);
    EXPECT_EQ(CycleJeu::pourcentage(15, 20), 75);
    // A perfect score gives exactly 100, with no loss from the division.
    EXPECT_EQ(CycleJeu::pourcentage(1, 1), 100);
}

TEST(Scores, CheckHighlightsExplainsAndGrowsTheBars)
{
    Partie j(1, 3, courtes(3));
    j.lancer();
    // One right answer out of the one question played so far gives 100%, not 1 of the game's 3.
    // The bar is at its full height of 5250, with its top at 960.
    j.jouerQuestion({j.bonne(1), 0, 0});
    EXPECT_EQ(j.ecran().joueurs[0].LabelPourcentage, QStringLiteral("100%"));
    EXPECT_EQ(j.ecran().joueurs[0].barreHauteur, 5250);
    EXPECT_EQ(j.ecran().joueurs[0].barreHaut, 960);
    EXPECT_EQ(j.etat().BonneRep, 1);
    // Only the good answer's box is highlighted, and the explanation shows under it.
    EXPECT_EQ(j.ecran().bonneReponse, (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(j.ecran().explicationVisible);
    EXPECT_EQ(j.ecran().TextExplication, QStringLiteral("Parce que."));

    // Question 2 is answered wrong. The next Space clears the highlights before question 3 starts.
    j.jouerQuestion({j.fausse(2), 0, 0});
    j.touche(Espace);
    EXPECT_EQ(j.ecran().bonneReponse, (std::array<bool, 3>{false, false, false}));
    ASSERT_TRUE(j.jusquAuxReponses());
    // Question 3 is right: 2 of 3. The label truncates to 66%, but the bar is 5250 × 2 / 3 = 3500,
    // the exact ratio rather than 66% of 5250 (3465).
    j.touche(ToucheReponse[0][j.bonne(3) - 1]);
    ASSERT_TRUE(j.jusquAuControle());
    EXPECT_EQ(j.ecran().joueurs[0].LabelPourcentage, QStringLiteral("66%"));
    // The top moves down by 5250 − 3500 = 1750, so top + height stays at 6210.
    EXPECT_DOUBLE_EQ(j.ecran().joueurs[0].barreHauteur, 3500);
    EXPECT_DOUBLE_EQ(j.ecran().joueurs[0].barreHaut, 960 + 1750);
}

TEST(Scores, GoodAnswerFlags)
{
    // Two flags: both highlighted, the later one counts. No flag: nobody's
    // answer counts, not even no answer at all.
    auto deux = courte(1);
    // Any nonzero flag marks a good answer: −1 at answers 1 and 3, 0 at answer 2.
    deux.BonneReponse = {-1, 0, -1};
    auto aucune = courte(1);
    aucune.BonneReponse = {0, 0, 0};
    Partie j(3, 2, {deux, aucune});
    j.lancer();
    // Alice answers 1, Bruno 3, Chloé nothing. BonneRep is 3, so only Bruno scores even though
    // answer 1 is highlighted too.
    j.jouerQuestion({1, 3, 0});
    EXPECT_EQ(j.ecran().bonneReponse, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(j.etat().BonneRep, 3);
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Score, 0);
    EXPECT_EQ(j.ctx.parametres.Joueurs[1].Score, 1);
    // With no flag at all BonneRep is 0, yet Chloé's missing answer (also 0) scores nothing.
    j.jouerQuestion({1, 3, 0});
    EXPECT_EQ(j.etat().BonneRep, 0);
    EXPECT_EQ(j.ecran().bonneReponse, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Score, 0);
    EXPECT_EQ(j.ctx.parametres.Joueurs[1].Score, 1);
    EXPECT_EQ(j.ctx.parametres.Joueurs[2].Score, 0);
}

// ---- whole games and the end

namespace
{

// A ranking as the results screen shows it: name, percentage, place, tie.
struct Ligne {
    const char *nom;
    int valeur;
    int rang;
    bool exAequo;
};
// Compares the rows in order. `points` selects the bet points instead of the percentage as the
// value to check.
void verifierClassement(const std::vector<ResultatJoueur> &r, std::vector<Ligne> attendu,
                        bool points = false)
{
    ASSERT_EQ(r.size(), attendu.size());
    for (size_t k = 0; k < r.size(); ++k) {
        EXPECT_EQ(r[k].nom, QString::fromLatin1(attendu[k].nom)) << k;
        EXPECT_EQ(points ? r[k].pointsPari : r[k].pourcentage, attendu[k].valeur) << k;
        EXPECT_EQ(r[k].rang, attendu[k].rang) << k;
        EXPECT_EQ(r[k].exAequo, attendu[k].exAequo) << k;
    }
}

} // namespace

TEST(Partie, WholeGameOf20QuestionsWithOneTwoAndThreePlayers)
{
    // Alice is always right, Bruno on odd questions, Chloé except every fourth.
    const std::vector<std::vector<Ligne>> attendu{
        {{"ALICE", 100, 1, false}},
        {{"ALICE", 100, 1, false}, {"BRUNO", 50, 2, false}},
        {{"ALICE", 100, 1, false}, {"CHLOE", 75, 2, false}, {"BRUNO", 50, 3, false}}};
    for (int n = 1; n <= 3; ++n) {
        Partie j(n, 20, courtes(25));
        j.ctx.parametres.TousThemes = true;
        j.lancer();
        // q % 2 is nonzero on odd q, so Bruno is right on 10 of 20 (50%). q % 4 is zero on 4, 8,
        // 12, 16 and 20, so Chloé misses 5 and scores 15 of 20 (75%).
        for (int q = 1; q <= 20; ++q)
            j.jouerQuestion(
                {j.bonne(q), q % 2 ? j.bonne(q) : j.fausse(q), q % 4 ? j.bonne(q) : j.fausse(q)});
        EXPECT_EQ(j.ecran().LabelMSG, QStringLiteral("Appuyez sur ESPACE pour terminer la partie"));
        EXPECT_EQ(j.vue.retours, 0);
        // Clears the recorded boxes, so the check below proves the end shows the results screen
        // and no box.
        j.fake.dialogs.clear();
        j.touche(Espace);
        // The results screen, not a message box.
        EXPECT_TRUE(j.fake.dialogs.shown.empty());
        // Exactly one results screen, and the menu is returned to once after it.
        ASSERT_EQ(j.vue.resultats.size(), 1u);
        const Resultats &r = j.vue.resultats.front();
        EXPECT_EQ(r.nbQuestions, 20);
        EXPECT_FALSE(r.pari);
        EXPECT_FALSE(r.qualifiee);
        verifierClassement(r.parPourcentage, attendu[size_t(n - 1)]);
        EXPECT_EQ(r.parPourcentage.front().bonnes, 20);
        EXPECT_EQ(j.vue.retours, 1);
        EXPECT_FALSE(j.ctx.menu.rejouer);
        EXPECT_TRUE(j.cycle->termine());
        // Walks the timer ids from TimerQuestion to TimerMSG as a consecutive range; none of them
        // may stay active after the end.
        for (int id = CycleJeu::TimerQuestion; id <= CycleJeu::TimerMSG; ++id)
            EXPECT_FALSE(j.actif(id));
        // 20 questions do not enter the best scores.
        EXPECT_FALSE(QFile::exists(j.dir.file(QStringLiteral("options.prm"))));
        // A 20-question game leaves TousThemes as it was set, unlike the qualifying 50-question
        // game below.
        EXPECT_TRUE(j.ctx.parametres.TousThemes);
    }
}

// Equal results share a place (1, 1, 3); bet points rank apart, negative
// totals below zero; "Rejouer" is handed to the menu.
TEST(Partie, RankingSharesPlacesOnTiesAndPutsNegativeBetPointsLast)
{
    Partie j(3, 10, courtes(10));
    j.vue.rejouer = true;
    j.lancer();
    // Alice is right on questions 1 to 4 (40%). Bruno is right on 1 to 7 and then gives no answer
    // (70%). Chloé is right on 4 to 10 (70%).
    for (int q = 1; q <= 10; ++q)
        j.jouerQuestion({q <= 4 ? j.bonne(q) : j.fausse(q), q <= 7 ? j.bonne(q) : 0,
                         q > 3 ? j.bonne(q) : j.fausse(q)});
    j.touche(Espace);
    ASSERT_EQ(j.vue.resultats.size(), 1u);
    // Bruno and Chloé share place 1, so Alice is third, not second. Among the two who tie, Bruno
    // is listed first.
    verifierClassement(j.vue.resultats[0].parPourcentage,
                       {{"BRUNO", 70, 1, true}, {"CHLOE", 70, 1, true}, {"ALICE", 40, 3, false}});
    // vue.rejouer, set before the game, is passed on to the menu.
    EXPECT_TRUE(j.ctx.menu.rejouer);
    EXPECT_EQ(j.vue.retours, 1);

    Partie pari(2, 2, courtes(2));
    pari.ctx.parametres.ModePari = true;
    pari.lancer();
    // Alice: -1 x 1 then -1 x 2; Bruno: 1 x 1 then -1 x 1.
    for (int q = 1; q <= 2; ++q) {
        // Each question starts with Space, then one bet tick is run so that keys count as bets.
        pari.touche(Espace);
        // On question 2, Alice's second key bets 2 before the answers open; every other bet stays
        // at 1.
        pari.timers.fireNext(); // the first tick of the bet phase
        if (q == 2)
            pari.touche(ToucheReponse[0][1]);
        ASSERT_TRUE(pari.jusquAuxReponses());
        // Alice is always wrong. Bruno is right on question 1 and wrong on question 2.
        pari.touche(ToucheReponse[0][pari.fausse(q) - 1]);
        pari.touche(ToucheReponse[1][(q == 1 ? pari.bonne(q) : pari.fausse(q)) - 1]);
        ASSERT_TRUE(pari.jusquAuControle());
    }
    pari.touche(Espace);
    ASSERT_EQ(pari.vue.resultats.size(), 1u);
    const Resultats &r = pari.vue.resultats[0];
    EXPECT_TRUE(r.pari);
    // Bruno has 1 of 2 = 50% and Alice 0%. The bet totals are Bruno 1 − 1 = 0 and Alice −1 − 2 =
    // −3, so the negative total ranks last.
    verifierClassement(r.parPourcentage, {{"BRUNO", 50, 1, false}, {"ALICE", 0, 2, false}});
    verifierClassement(r.parPoints, {{"BRUNO", 0, 1, false}, {"ALICE", -3, 2, false}}, true);
}

namespace
{

// A finished game of `nq` questions whose players got `bons` good answers.
void finirPartie(Partie &j, int nq, std::vector<int> bons)
{
    // Player p answers the first bons[p] questions right and the rest wrong; seats past
    // bons.size() stay at 0, meaning no answer. The final Space brings up the results and the
    // best-score update.
    j.lancer();
    for (int q = 1; q <= nq; ++q) {
        std::array<int, 3> r{};
        // For example, bons = {40} over 50 questions gives right answers on 1 to 40 and wrong ones
        // on 41 to 50.
        for (size_t p = 0; p < bons.size(); ++p)
            r[p] = q <= bons[p] ? j.bonne(q) : j.fausse(q);
        j.jouerQuestion(r);
    }
    j.touche(Espace);
}

// Saves the given table along with a menu message, then resets the in-memory record. Results are
// then checked only through lireScores, which reads the file anew.
void ecrireScores(Partie &j, std::array<int, 6> pct, std::array<const char *, 6> noms)
{
    for (int k = 0; k < 6; ++k) {
        j.ctx.reglages.fiche.PourcentScore[k] = std::uint8_t(pct[k]);
        j.ctx.reglages.fiche.NomScore[k] = QString::fromLatin1(noms[k]);
    }
    j.ctx.reglages.fiche.MessageMenu = QStringLiteral("Bonjour");
    ASSERT_TRUE(j.ctx.reglages.SaveSettings());
    j.ctx.reglages.fiche = FicheReglages{};
}

// A fresh Reglages on the same folder loads what is actually on disk.
FicheReglages lireScores(Partie &j)
{
    Reglages s(j.dir.path());
    s.LoadSettings();
    return s.fiche;
}

} // namespace

TEST(MeilleursScores, ANewResultGoesAboveEqualOnes)
{
    Partie j(1, 50, courtes(50));
    j.ctx.parametres.TousThemes = true;
    // The table holds 90, 80 and 70, followed by empty slots.
    ecrireScores(j, {90, 80, 70, 0, 0, 0}, {"UN", "DEUX", "TROIS", "", "", ""});
    // Alice scores 40 of 50 = 80%, equal to DEUX's 80. She goes above DEUX into the second slot,
    // DEUX and TROIS move down one, and the last empty slot drops out.
    finirPartie(j, 50, {40});
    const FicheReglages r = lireScores(j);
    EXPECT_EQ(r.PourcentScore, (std::array<std::uint8_t, 6>{90, 80, 80, 70, 0, 0}));
    EXPECT_EQ(r.NomScore[1], QStringLiteral("ALICE"));
    EXPECT_EQ(r.NomScore[2], QStringLiteral("DEUX"));
    EXPECT_EQ(r.NomScore[3], QStringLiteral("TROIS"));
    EXPECT_EQ(r.MessageMenu, QStringLiteral("Bonjour")); // the other settings stay
    // A qualifying game clears TousThemes, unlike the 20-question game, which left it set.
    EXPECT_FALSE(j.ctx.parametres.TousThemes);

    // Two players at 60 %: the later one above the earlier one.
    Partie deux(2, 50, courtes(50));
    deux.ctx.parametres.TousThemes = true;
    // Both score 30 of 50 = 60% into an empty table. Bruno, the later of the two, ends above
    // Alice.
    finirPartie(deux, 50, {30, 30});
    const FicheReglages r2 = lireScores(deux);
    EXPECT_EQ(r2.PourcentScore, (std::array<std::uint8_t, 6>{60, 60, 0, 0, 0, 0}));
    EXPECT_EQ(r2.NomScore[0], QStringLiteral("BRUNO"));
    EXPECT_EQ(r2.NomScore[1], QStringLiteral("ALICE"));
    // The results screen says where each entered the table.
    ASSERT_EQ(deux.vue.resultats.size(), 1u);
    EXPECT_TRUE(deux.vue.resultats[0].qualifiee);
    // placeMeilleurs is 1-based: Bruno is 1 and Alice is 2.
    for (const ResultatJoueur &rj : deux.vue.resultats[0].parPourcentage)
        EXPECT_EQ(rj.placeMeilleurs, rj.nom == QStringLiteral("BRUNO") ? 1 : 2);
    ASSERT_EQ(j.vue.resultats.size(), 1u);
    // Alice in the table's second slot (index 1) is reported as place 2.
    EXPECT_EQ(j.vue.resultats[0].parPourcentage[0].placeMeilleurs, 2);
}

TEST(MeilleursScores, GamesThatDoNotQualifyLeaveTheFileUntouched)
{
    struct Cas {
        int nq;
        bool tous;
    };
    // A game of 20 questions with all themes, and one of 50 without them, both fail to qualify.
    // options.prm must stay byte for byte the same even after a perfect score.
    for (const Cas c : {Cas{20, true}, Cas{50, false}}) {
        Partie j(1, c.nq, courtes(c.nq));
        j.ctx.parametres.TousThemes = c.tous;
        ecrireScores(j, {90, 80, 70, 0, 0, 0}, {"UN", "DEUX", "TROIS", "", "", ""});
        const QByteArray avant = j.dir.read(QStringLiteral("options.prm"));
        finirPartie(j, c.nq, {c.nq});
        EXPECT_EQ(j.vue.retours, 1);
        EXPECT_EQ(j.dir.read(QStringLiteral("options.prm")), avant) << c.nq;
    }
}

// ---- help and quitting

// The keys box: the keys of every player who plays and of no one else, the
// skirmish keys in that mode, and what the locks do (nothing); no word of
// a SHIFT key that would not help.
TEST(Aide, KeysBoxHoldsTheKeysOfThePlayers)
{
    const LignesDesTouches cas[] = {
        {2, false, {alice, bruno, verrous}, QStringList{chloe} + speciales},
        {3, true, QStringList{alice, bruno, chloe, verrous} + speciales, {}},
    };
    for (const LignesDesTouches &c : cas) {
        Partie p(c.joueurs, 1);
        p.ctx.parametres.ModeEscarmouche = c.escarmouche;
        p.lancer();
        // Command3_Click opens the keys box with a ding; it can be asked for at any time after
        // loading.
        p.cycle->Command3_Click();
        EXPECT_EQ(p.fake.dialogs.last().title, QStringLiteral("Touches pour jouer"));
        EXPECT_EQ(p.fake.sounds.names().last(), QStringLiteral("ding.wav"));
        verifierLignes(p.fake.dialogs.last().text, c);
        // Neither the box nor its lines mention a SHIFT key.
        EXPECT_FALSE(p.fake.dialogs.last().text.contains(QStringLiteral("SHIFT")));
    }
}

// The game help and the bet help: how to answer, and the explanation of
// their mode only when it is on.
TEST(Aide, HelpBoxesExplainTheirModeWhenItIsOn)
{
    const QString choisir = QStringLiteral("Chaque joueur doit choisir une réponse dès qu'il "
                                           "entend le Jingle en appuyant sur les touches du "
                                           "clavier");
    struct Cas {
        const char *nom;
        void (CycleJeu::*bouton)();
        bool escarmouche;
        bool pari;
        QStringList explication;
        bool expliquee; // the explication's lines are there, or none of them
    };
    const QStringList escarmouche{QStringLiteral("Explication du mode ESCARMOUCHE :"),
                                  QStringLiteral("Une seule attaque est possible par question.")};
    const QStringList pari{
        QStringLiteral("Explication du mode PARI :"),
        QStringLiteral("Si vous répondez juste à la question, vous gagnerez 1, 2 ou 3 points "
                       "selon le bonus PARI choisi.")};
    // Each help button is tried with its mode on and with it off. The first line always tells how
    // to answer, and the mode's explanation lines appear only when the mode is on.
    const Cas cas[] = {
        {"aide, escarmouche", &CycleJeu::Command1_Click, true, false, escarmouche, true},
        {"aide, sans escarmouche", &CycleJeu::Command1_Click, false, true, escarmouche, false},
        {"pari", &CycleJeu::CommandPari_Click, false, true, pari, true},
        {"pari, sans pari", &CycleJeu::CommandPari_Click, true, false, pari, false},
    };
    for (const Cas &c : cas) {
        Partie p(3, 1);
        p.ctx.parametres.ModeEscarmouche = c.escarmouche;
        p.ctx.parametres.ModePari = c.pari;
        p.lancer();
        ((*p.cycle).*c.bouton)();
        // Two boxes: the rules shown at load, then the help box.
        ASSERT_EQ(p.fake.dialogs.shown.size(), 2u) << c.nom; // the rules, then the help
        EXPECT_EQ(p.fake.dialogs.last().title, QStringLiteral("Aide de jeu")) << c.nom;
        EXPECT_EQ(p.fake.sounds.names().last(), QStringLiteral("ding.wav")) << c.nom;
        const QStringList lignes = p.fake.dialogs.last().text.split(CR);
        EXPECT_EQ(lignes.first(), choisir) << c.nom;
        for (const QString &l : c.explication)
            EXPECT_EQ(lignes.contains(l), c.expliquee) << c.nom << ": " << l.toStdString();
    }
}

TEST(Abandon, CancelGoesOnAndOkLeavesWithoutTouchingTheBestScores)
{
    Partie j(1, 50, courtes(50));
    j.ctx.parametres.TousThemes = true;
    // Sound effects are off, which is checked below by an empty sound list.
    j.ctx.parametres.SansSon = 1;
    // A table at 10% means a finished 50-question game with all themes would enter it. An
    // unchanged file then shows that abandoning skips the table.
    ecrireScores(j, {10, 0, 0, 0, 0, 0}, {"UN", "", "", "", "", ""});
    const QByteArray avant = j.dir.read(QStringLiteral("options.prm"));
    j.lancer();
    // Three right answers, then on into question 4's answer phase.
    for (int q = 1; q <= 3; ++q)
        j.jouerQuestion({j.bonne(q), 0, 0});
    j.touche(Espace);
    j.jusquAuxReponses();

    // The fake answers the next box with Cancel: the game goes on and the jingle still runs.
    j.fake.dialogs.queueAnswer(Answer::Cancel);
    j.cycle->CommandQuit_Click();
    EXPECT_EQ(j.fake.dialogs.last().text,
              QStringLiteral("Êtes-vous sûr(e) de vouloir abandonner lâchement la partie ?"));
    EXPECT_EQ(j.fake.dialogs.last().title, QStringLiteral("Abandon"));
    EXPECT_EQ(j.fake.dialogs.last().buttons, Buttons::OkCancel);
    // The default button is index 1, "Annuler".
    EXPECT_EQ(j.fake.dialogs.last().defaultButton, 1); // "Annuler"
    EXPECT_EQ(j.vue.retours, 0);
    EXPECT_TRUE(j.actif(CycleJeu::TimerJingle));
    EXPECT_TRUE(j.fake.sounds.played.empty()); // sound effects off

    // OK returns to the menu once and stops the jingle.
    j.fake.dialogs.queueAnswer(Answer::Ok);
    j.cycle->CommandQuit_Click();
    EXPECT_EQ(j.vue.retours, 1);
    EXPECT_FALSE(j.actif(CycleJeu::TimerJingle));
    EXPECT_EQ(j.dir.read(QStringLiteral("options.prm")), avant);
}

// While a box of the game window is open nobody can press a key: the game
// holds still (typing, jingle, answer time) and goes on where it was.
TEST(Aide, ABoxOpenHoldsTheGameWhereItWas)
{
    struct Cas {
        const char *nom;
        bool pendantLeJingle; // else while the question is being typed
        void (CycleJeu::*bouton)();
    };
    // Three help boxes are opened, during the jingle or during typing, and a cancelled quit is
    // tried in both phases.
    const Cas cas[] = {{"Touches, jingle", true, &CycleJeu::Command3_Click},
                       {"Aide, jingle", true, &CycleJeu::Command1_Click},
                       {"Aide du pari, frappe", false, &CycleJeu::CommandPari_Click},
                       {"Quitter annulé, jingle", true, &CycleJeu::CommandQuit_Click},
                       {"Quitter annulé, frappe", false, &CycleJeu::CommandQuit_Click}};
    for (const Cas &c : cas) {
        Partie j(2, 2);
        j.ctx.parametres.ModeEscarmouche = true;
        j.lancer();
        j.touche(Espace);
        // Either ten jingle ticks into the answers, or four characters into the typing.
        if (c.pendantLeJingle) {
            ASSERT_TRUE(j.jusquAuxReponses()) << c.nom;
            for (int i = 0; i < 10; ++i)
                j.timers.fireNext();
        } else {
            ASSERT_TRUE(j.jusqua([&j] { return j.ecran().TextQuestion.size() >= 4; })) << c.nom;
        }
        const EtatJeu avant = j.etat();
        const Ecran ecranAvant = j.ecran();
        const int jingle = j.timers.fired[CycleJeu::TimerJingle];
        const int frappe = j.timers.fired[CycleJeu::TimerQuestion];

        // A minute with the box open: nothing moves.
        j.fake.dialogs.whileOpen = [&j](const FakeDialogs::Shown &) { j.timers.advance(60'000); };
        // whileOpen runs while the fake box is open and pushes the clock a minute forward. No
        // timer may fire during that minute.
        j.fake.dialogs.queueAnswer(Answer::Cancel);
        (j.cycle.get()->*c.bouton)();
        // Cleared so that later boxes do not move the clock.
        j.fake.dialogs.whileOpen = {};
        EXPECT_EQ(j.timers.fired[CycleJeu::TimerJingle], jingle) << c.nom;
        EXPECT_EQ(j.timers.fired[CycleJeu::TimerQuestion], frappe) << c.nom;
        EXPECT_EQ(j.etat().Chrono, avant.Chrono) << c.nom;
        EXPECT_EQ(j.ecran().TextQuestion, ecranAvant.TextQuestion) << c.nom;
        EXPECT_EQ(j.ecran().tempsLargeur, ecranAvant.tempsLargeur) << c.nom;
        EXPECT_EQ(j.vue.retours, 0) << c.nom;

        // Then it goes on where it was: the answer time is whole.
        EXPECT_EQ(j.actif(CycleJeu::TimerJingle), c.pendantLeJingle) << c.nom;
        EXPECT_EQ(j.actif(CycleJeu::TimerQuestion), !c.pendantLeJingle) << c.nom;
        // Afterwards the phase runs to its end whole: 31 jingle ticks in all, and Bruno's good
        // answer still counts.
        ASSERT_TRUE(j.jusquAuxReponses()) << c.nom;
        j.touche(ToucheReponse[1][j.bonne(1) - 1]);
        EXPECT_TRUE(j.actif(CycleJeu::TimerJingle)) << c.nom; // still time to answer
        ASSERT_TRUE(j.jusquAuControle()) << c.nom;
        EXPECT_EQ(j.timers.fired[CycleJeu::TimerJingle], 31) << c.nom;
        EXPECT_EQ(j.ecran().joueurs[1].LabelPourcentage, QStringLiteral("100%")) << c.nom;
    }
}

// ---- bet mode

TEST(Pari, BetPhaseShrinksItsIntervalAnnouncesTheThemeAndTakesTheCoefficient)
{
    // The bet phase is run with sound and without; only the count of waiting sounds changes.
    for (const int sansSon : {0, 1}) {
        Partie j(2, 1, {courte(2, 1)});
        j.ctx.parametres.ModePari = true;
        j.ctx.parametres.SansSon = sansSon;
        // Theme 1 is named so that the announcement text can be checked.
        j.ctx.parametres.Themes.setNom(1, QStringLiteral("Sport"));
        j.lancer();
        j.touche(Espace);
        EXPECT_EQ(j.ecran().LabelTheme, QStringLiteral("Faites vos paris sur le thème : Sport"));
        EXPECT_TRUE(j.ecran().joueurs[0].coefVisible);
        EXPECT_FALSE(j.ecran().joueurs[0].resultatVisible);
        // The bet timer starts at 500 ms, and each later interval is five sixths of the one
        // before, rounded (500 → 416.7 → 417 → 347.5 → 348). Ten ticks give 500 + 417 + … + 98 =
        // 2522 ms.
        std::vector<int> intervalles{j.timers.interval(CycleJeu::TimerPari)};
        bool visible = j.ecran().themeVisible;
        int basculements = 0;
        const long long debut = j.timers.now();
        while (j.actif(CycleJeu::TimerPari)) {
            int id = 0;
            // Other timers may fire in between, and only bet ticks are counted.
            j.timers.fireNext(&id);
            if (id != CycleJeu::TimerPari)
                continue;
            // The theme label is counted each time it changes; over the ten ticks it changes nine
            // times.
            if (j.ecran().themeVisible != visible) {
                ++basculements;
                visible = j.ecran().themeVisible;
            }
            if (j.actif(CycleJeu::TimerPari))
                intervalles.push_back(j.timers.interval(CycleJeu::TimerPari));
            // When the third interval is recorded, Bruno's third key sets his bet to 3.
            if (intervalles.size() == 3)
                j.touche(ToucheReponse[1][2]); // a bet, not an answer
        }
        EXPECT_EQ(intervalles, (std::vector<int>{500, 417, 348, 290, 242, 202, 168, 140, 117, 98}));
        EXPECT_EQ(basculements, 9);
        EXPECT_EQ(j.timers.now() - debut, 2522);
        EXPECT_TRUE(j.ecran().LabelTheme.isEmpty());
        // When the phase ends, the interval is back to 500 for the next question.
        EXPECT_EQ(j.timers.interval(CycleJeu::TimerPari), 500);
        EXPECT_TRUE(j.ecran().TextQuestion.isEmpty()); // nothing typed during the bets
        const auto attentes = std::count_if(
            j.fake.sounds.played.begin(), j.fake.sounds.played.end(),
            [](const FakeSounds::Played &s) { return s.mode == FakeSounds::Mode::Wait; });
        // One waiting sound per change of the label when sound is on, and none with SansSon.
        EXPECT_EQ(attentes, sansSon ? 0 : 9);
        EXPECT_EQ(j.ecran().joueurs[1].coef, 3);
        EXPECT_EQ(j.etat().ReponseJoueur[1], 0);
        // The next tick starts typing. A bet key after that is ignored, and Alice keeps the bet of
        // 1 she started with.
        j.timers.fireNext();
        j.touche(ToucheReponse[0][1]); // too late: typing has begun
        EXPECT_EQ(j.ecran().joueurs[0].coef, 1);
    }
}

// The picture of a question shows with the question, never during the
// bets: it would tell the answer before the players bet.
TEST(Pari, ThePictureWaitsForTheEndOfTheBets)
{
    FicheQuestion image = courte(1);
    // A picture record, so the assertions below can check when its picture appears.
    image.TypeMedia = 11;
    image.FichierMedia = QStringLiteral("photo.jpg");
    Partie j(2, 1, {image});
    j.ctx.parametres.ModePari = true;
    j.lancer();
    j.touche(Espace);
    while (j.actif(CycleJeu::TimerPari)) {
        j.timers.fireNext();
        EXPECT_FALSE(j.ecran().imageVisible);
    }
    // The first tick after the bets shows the picture, at size 1.
    j.timers.fireNext();
    EXPECT_TRUE(j.ecran().imageVisible);
    EXPECT_EQ(j.ecran().imageTaille, 1);
}

TEST(Pari, GoodWinsAndWrongOrNoAnswerLosesTheCoefficient)
{
    Partie j(3, 1, {courte(2)});
    j.ctx.parametres.ModePari = true;
    j.lancer();
    j.touche(Espace);
    // On the first bet tick, Alice bets 3, Bruno 2 and Chloé 2.
    j.timers.fireNext();
    j.touche(ToucheReponse[0][2]);
    j.touche(ToucheReponse[1][1]);
    j.touche(ToucheReponse[2][1]);
    ASSERT_TRUE(j.jusquAuxReponses());
    j.touche(ToucheReponse[0][0]); // wrong
    j.touche(ToucheReponse[1][1]); // good
    ASSERT_TRUE(j.jusquAuControle());
    const auto &a = j.ecran().joueurs[0];
    // Alice is wrong: −1 × 3 = −3. Bruno is right: 1 × 2 = 2. Chloé gives no answer, which counts
    // as wrong: −1 × 2 = −2.
    EXPECT_EQ(QStringLiteral("%1 x %2 = %3").arg(a.pointRep).arg(a.coef).arg(a.resultat),
              QStringLiteral("-1 x 3 = -3"));
    EXPECT_TRUE(a.pointRepVisible && a.multVisible && a.coefVisible && a.egaleVisible &&
                a.resultatVisible);
    EXPECT_EQ(a.pointsPari, -3);
    EXPECT_EQ(j.ecran().joueurs[1].pointsPari, 2);
    EXPECT_EQ(j.ecran().joueurs[2].pointsPari, -2); // no answer
}

// ---- skirmish mode

namespace
{

// A skirmish game of two players whose first question carries `bonus`
// (1 lightning, 2 shield, 0 none), in its answer phase.
void escarmouche(Partie &j, int bonus)
{
    // The chance script is set after lancer because loading itself draws from the chance source,
    // as the load test shows. A bonus question takes two draws; a question with no bonus takes
    // one.
    j.ctx.parametres.ModeEscarmouche = true;
    j.lancer();
    j.fake.chance.script =
        bonus ? std::deque<double>{0.1, bonus == 1 ? 0.2 : 0.7} : std::deque<double>{0.9};
    j.touche(Espace);
    ASSERT_TRUE(j.jusquAuxReponses());
}

} // namespace

TEST(Escarmouche, BonusIsShownAndWonByGoodAnswersUpToFive)
{
    Partie j(2, 2, courtes(2));
    // Bruno's reserve is zeroed, but loading resets it to one of each, so one good answer brings
    // his shields to 2.
    j.ctx.parametres.Joueurs[1].Reserve = {0, 0, 0};
    escarmouche(j, 2);
    EXPECT_EQ(j.etat().BonusQuestion, 2);
    // The second picture shows, for the shield bonus drawn with 2.
    EXPECT_EQ(j.ecran().ImageItem, (std::array<bool, 2>{false, true}));
    ASSERT_GE(j.fake.sounds.played.size(), 2u);
    // The bonus is announced first, with a ding played in wait mode.
    EXPECT_EQ(j.fake.sounds.names()[0], QStringLiteral("ding.wav"));
    EXPECT_EQ(j.fake.sounds.played[0].mode, FakeSounds::Mode::Wait);

    // Alice holds 5 shields before answering.
    j.ctx.parametres.Joueurs[0].Reserve[2] = 5;
    j.touche(ToucheReponse[0][j.bonne(1) - 1]);
    j.touche(ToucheReponse[1][j.bonne(1) - 1]);
    ASSERT_TRUE(j.jusquAuControle());
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Reserve[2], 5); // no sixth shield
    EXPECT_EQ(j.ctx.parametres.Joueurs[1].Reserve[2], 2);
    // Bruno's two shields fill slots 4 and 5, his first slot plus 0 and 1; slot 6 stays hidden.
    EXPECT_EQ(j.ecran().ImageBouclier[4 + 1], true);
    EXPECT_EQ(j.ecran().ImageBouclier[4 + 2], false);

    // A question without bonus hides the pictures.
    j.fake.chance.script = {0.9};
    j.touche(Espace);
    // Each question draws its bonus again. A single 0.9 gives no bonus and hides both pictures.
    EXPECT_EQ(j.etat().BonusQuestion, 0);
    EXPECT_EQ(j.ecran().ImageItem, (std::array<bool, 2>{false, false}));
}

TEST(Escarmouche, AttackSucceedsOnItsEighthTickAndLocksTheTargetOut)
{
    Partie j(2, 2, courtes(2));
    escarmouche(j, 0);
    // Bruno answers right first, so the lockout below must wipe an answer already taken.
    j.touche(ToucheReponse[1][j.bonne(1) - 1]);
    j.touche(ToucheSpeciale[0][0]); // Alice aims at herself: nothing
    EXPECT_EQ(j.etat().EtatCombat, 0);
    j.touche(ToucheSpeciale[0][1]); // Alice attacks Bruno
    EXPECT_EQ(j.fake.sounds.names().last(), QStringLiteral("shock.wav"));
    EXPECT_EQ(j.etat().EtatCombat, 1);
    EXPECT_EQ(j.etat().Attaquant, 1);
    EXPECT_EQ(j.etat().Cible, 2);
    // Alice's only lightning is spent at once, and its picture is hidden.
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Reserve[1], 0);
    EXPECT_FALSE(j.ecran().ImageEclair[0]);
    EXPECT_TRUE(j.ecran().flecheHautVisible && j.ecran().flecheBasVisible);
    EXPECT_FALSE(j.ecran().combatEclairVisible);
    // The arrows go from the attacker's column to the target's.
    EXPECT_EQ(j.ecran().colonneAttaquant, 4870);
    EXPECT_EQ(j.ecran().colonneCible, 7320);
    j.touche(ToucheReponse[1][j.fausse(1) - 1]); // the target cannot answer during the attack
    EXPECT_EQ(j.etat().ReponseJoueur[1], j.bonne(1));

    std::vector<int> intervalles;
    int bips = 0;
    j.fake.sounds.played.clear();
    while (j.actif(CycleJeu::TimerCombat)) {
        int id = 0;
        j.timers.fireNext(&id);
        if (id != CycleJeu::TimerCombat)
            continue;
        // The interval is read after each combat tick. It starts at 240 and each next one is four
        // fifths of the one before, rounded (153.6 → 154, 49.6 → 50). There are eight ticks, each
        // with one beep.
        intervalles.push_back(j.timers.interval(CycleJeu::TimerCombat));
        if (intervalles.size() == 1) {
            EXPECT_TRUE(j.ecran().combatEclairVisible);
        }
    }
    bips = compter(j.fake.sounds.names(), QStringLiteral("beep.wav"));
    EXPECT_EQ(intervalles, (std::vector<int>{240, 192, 154, 123, 98, 78, 62, 50}));
    EXPECT_EQ(bips, 8);
    // The attack ends with the lock sound. Bruno's answer is cleared and the lock shows in his
    // column.
    EXPECT_EQ(j.fake.sounds.names().last(), QStringLiteral("lock.wav"));
    EXPECT_EQ(j.etat().EtatCombat, 2);
    EXPECT_EQ(j.etat().Cible, 2);
    EXPECT_TRUE(j.ecran().cadenasVisible);
    EXPECT_EQ(j.ecran().colonneCadenas, 7320);
    EXPECT_FALSE(j.ecran().flecheHautVisible || j.ecran().flecheBasVisible ||
                 j.ecran().combatEclairVisible);
    EXPECT_TRUE(j.ecran().joueurs[1].LabelJoueurREP.isEmpty());
    EXPECT_EQ(j.etat().ReponseJoueur[1], 0);
    j.touche(ToucheReponse[1][j.bonne(1) - 1]); // locked out
    j.touche(ToucheSpeciale[1][0]);             // and no second attack
    // Bruno's lightning is untouched, because his second attack was refused.
    EXPECT_EQ(j.ctx.parametres.Joueurs[1].Reserve[1], 1);
    ASSERT_TRUE(j.jusquAuControle());
    // Bruno's good answer was wiped by the lockout, so he scores nothing.
    EXPECT_EQ(j.ctx.parametres.Joueurs[1].Score, 0);
    EXPECT_TRUE(j.ecran().cadenasVisible); // until the next question's typing
    j.touche(Espace);
    j.timers.fireNext();
    // The lock and the target clear on the first typing tick of the next question.
    EXPECT_FALSE(j.ecran().cadenasVisible);
    EXPECT_EQ(j.etat().Cible, 0);
}

// The time to answer is not eaten by an attack and its defence: the
// jingle holds while the attack runs, and the answer phase lasts its 31
// steps besides.
TEST(Escarmouche, AnAttackDoesNotEatTheTimeToAnswer)
{
    Partie j(2, 1, courtes(1));
    escarmouche(j, 0);
    j.timers.fireNext(); // the jingle's first tick
    // The opening is taken as 120 ms before the jingle's first tick.
    const long long ouverture = j.timers.now() - 120;
    j.touche(ToucheSpeciale[0][1]); // Alice attacks Bruno
    ASSERT_TRUE(j.actif(CycleJeu::TimerCombat));
    // Chrono stays frozen at every combat tick while the attack runs.
    const int chrono = j.etat().Chrono;
    long long attaque = j.timers.now();
    while (j.actif(CycleJeu::TimerCombat)) {
        j.timers.fireNext();
        if (j.actif(CycleJeu::TimerCombat)) {
            EXPECT_EQ(j.etat().Chrono, chrono);
        }
    }
    attaque = j.timers.now() - attaque;
    EXPECT_GT(attaque, 1000);
    ASSERT_TRUE(j.jusquAuControle());
    // The whole phase lasts at least 120 + 1800 ms plus the attack's length, with one 60 ms step
    // of slack.
    EXPECT_GE(j.timers.now() - ouverture, 120 + 30 * 60 + attaque - 60);
}

TEST(Escarmouche, TheTargetsShieldBlocksTheAttack)
{
    Partie j(3, 1, courtes(1));
    escarmouche(j, 0);
    j.touche(ToucheSpeciale[2][0]); // Chloé attacks Alice
    // 600 ms into the attack, before it can succeed.
    j.timers.advance(600);
    j.touche(ToucheSpeciale[1][2]); // Bruno spends a shield for nothing
    // Bruno's shield is spent even though he is not the target; the attack goes on.
    EXPECT_EQ(j.ctx.parametres.Joueurs[1].Reserve[2], 0);
    EXPECT_EQ(j.etat().EtatCombat, 1);
    j.touche(ToucheSpeciale[0][1]); // Alice blocks
    EXPECT_EQ(j.fake.sounds.names().last(), QStringLiteral("sword1.wav"));
    EXPECT_EQ(j.etat().EtatCombat, 2);
    // A block clears both the attacker and the target and stops TimerCombat.
    EXPECT_EQ(j.etat().Attaquant, 0);
    EXPECT_EQ(j.etat().Cible, 0);
    EXPECT_FALSE(j.actif(CycleJeu::TimerCombat));
    // Alice keeps her lightning and loses her shield. Chloé keeps her shield and loses her
    // lightning.
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Reserve, (std::array<std::uint8_t, 3>{0, 1, 0}));
    EXPECT_EQ(j.ctx.parametres.Joueurs[2].Reserve, (std::array<std::uint8_t, 3>{0, 0, 1}));
    EXPECT_FALSE(j.ecran().ImageBouclier[0]);
    j.touche(ToucheSpeciale[0][2]); // no second attack in the question
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Reserve[1], 1);
    // After a block, Alice can still answer, and her good answer scores.
    j.touche(ToucheReponse[0][j.bonne(1) - 1]); // Alice may answer again
    ASSERT_TRUE(j.jusquAuControle());
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Score, 1);
}

TEST(Escarmouche, KeysThatCannotAttack)
{
    Partie j(2, 1, courtes(1));
    escarmouche(j, 0);
    j.touche(ToucheSpeciale[0][2]); // target 3 is not in play
    j.touche(ToucheSpeciale[2][0]); // player 3 is not in play
    EXPECT_EQ(j.etat().EtatCombat, 0);
    // Bruno is left with no lightning, so his key below cannot start an attack.
    j.ctx.parametres.Joueurs[1].Reserve[1] = 0;
    j.touche(ToucheSpeciale[1][0]); // no lightning left
    EXPECT_EQ(j.etat().EtatCombat, 0);
    ASSERT_TRUE(j.jusquAuControle());
    j.touche(ToucheSpeciale[0][1]); // outside the answer phase
    EXPECT_EQ(j.etat().EtatCombat, 0);
    // After the check, attack keys are refused and Alice's lightning is kept.
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Reserve[1], 1);
}

TEST(Escarmouche, WithoutTimeLimitALockedOutPlayerCountsAsAnswered)
{
    Partie j(2, 1, courtes(1));
    j.ctx.parametres.SansLimite = true;
    j.ctx.parametres.Cadence = 6.0f;
    escarmouche(j, 0);
    j.touche(ToucheReponse[0][0]);
    j.touche(ToucheSpeciale[0][1]);
    // 1300 ms covers the eight combat ticks and the lock.
    j.timers.advance(1300);
    EXPECT_EQ(j.etat().EtatCombat, 2);
    j.timers.advance(120);
    EXPECT_FALSE(j.actif(CycleJeu::TimerJingle));
    // Bruno, locked out, counts as answered, so 120 ms later the phase ends with both players
    // counted.
    EXPECT_EQ(j.etat().NbRepondu, 2);
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Score, 1);
}

// ---- media

TEST(Media, PicturesSoundsAndTheirMissingFiles)
{
    // Five records: three with pictures, one with a sound, and one with no author and an empty
    // second answer.
    FicheQuestion image2 = courte(1), image0 = courte(1), absente = courte(1), son = courte(1),
                  anonyme = courte(1);
    image2.TypeMedia = 12;
    image2.FichierMedia = QStringLiteral("PHOTO.JPG");
    image0.TypeMedia = 10;
    image0.FichierMedia = QStringLiteral("photo.jpg");
    absente.TypeMedia = 11;
    absente.FichierMedia = QStringLiteral("absente.jpg");
    son.TypeMedia = 2;
    son.FichierMedia = QStringLiteral("chant.wav");
    anonyme.Auteur.clear();
    anonyme.Reponses[1].clear();
    Partie j(1, 5, {image2, image0, absente, son, anonyme});
    j.ctx.parametres.SansSon = 1;
    // The folder is made as lowercase "base" while the record names PHOTO.JPG. The picture is
    // still found, and the path it reports is the one on disk.
    QDir(j.dir.path()).mkdir(QStringLiteral("base"));
    // The contents are not a real picture; only the file's existence matters here.
    j.dir.write(QStringLiteral("base/photo.jpg"), "not really a picture");
    j.lancer();

    j.touche(Espace);
    j.timers.fireNext();
    EXPECT_TRUE(j.ecran().imageVisible);
    EXPECT_EQ(j.ecran().imageTaille, 2);
    EXPECT_EQ(j.ecran().imageChemin, j.dir.file(QStringLiteral("base/photo.jpg")));
    // The found picture makes no beep; by the end of question 2 the fake has counted one beep.
    EXPECT_EQ(j.fake.chance.beeps, 0);
    // Question 1 reaches its check unanswered, so Alice's later score of 2 comes from questions 2
    // and 3.
    ASSERT_TRUE(j.jusquAuControle());

    j.jouerQuestion({1, 0, 0});
    // Question 2's record gives picture size 0.
    EXPECT_EQ(j.ecran().imageTaille, 0);
    EXPECT_EQ(j.fake.chance.beeps, 1);

    // A missing picture is left blank; the question is played all the same.
    j.jouerQuestion({1, 0, 0});
    // The path shown for the missing picture does not exist, yet the question is scored.
    EXPECT_FALSE(QFile::exists(j.ecran().imageChemin));
    EXPECT_EQ(j.ctx.parametres.Joueurs[0].Score, 2);

    // A sound question plays its file even with the sound effects off (silent when missing).
    j.touche(Espace);
    j.timers.fireNext();
    EXPECT_FALSE(j.ecran().imageVisible);
    ASSERT_TRUE(j.jusquAuxReponses());
    // Once the question is typed, again when the answers open.
    ASSERT_EQ(j.fake.sounds.played.size(), 2u);
    // The clip plays twice: once when the question is typed and again when the answers open.
    EXPECT_EQ(j.fake.sounds.names(), (QStringList{"chant.wav", "chant.wav"}));
    // On its own channel, so the jingle's beats do not cut it short.
    EXPECT_EQ(j.fake.sounds.played[0].mode, FakeSounds::Mode::Media);
    EXPECT_EQ(j.fake.sounds.played[1].mode, FakeSounds::Mode::Media);
    // "Réécouter" and its key R play the clip again, until the next question.
    EXPECT_TRUE(j.ecran().reecouterVisible);
    // Both the lowercase key and the button replay the clip, each once.
    j.touche('r');
    j.cycle->CommandReecouter_Click();
    ASSERT_EQ(j.fake.sounds.played.size(), 4u);
    EXPECT_EQ(j.fake.sounds.names().mid(2), (QStringList{"chant.wav", "chant.wav"}));
    EXPECT_EQ(j.fake.sounds.played[2].mode, FakeSounds::Mode::Media);
    EXPECT_EQ(j.fake.sounds.played[3].mode, FakeSounds::Mode::Media);
    ASSERT_TRUE(j.jusquAuControle());

    // No author: "Anne Onyme"; an empty answer is skipped after its pause.
    j.touche(Espace);
    EXPECT_FALSE(j.ecran().reecouterVisible);
    j.touche('R'); // no sound question: nothing
    // Pressing 'R' on a question with no sound adds nothing to the four plays.
    EXPECT_EQ(j.fake.sounds.played.size(), 4u);
    ASSERT_TRUE(j.jusquAuxReponses());
    // A record with no author shows the fixed name "Anne Onyme".
    EXPECT_EQ(j.ecran().LabelAuteur, QStringLiteral("Anne Onyme"));
    // The empty second answer stays blank, while the third is still typed after it.
    EXPECT_TRUE(j.ecran().TextRep[1].isEmpty());
    EXPECT_EQ(j.ecran().TextRep[2], QStringLiteral("c"));
}
