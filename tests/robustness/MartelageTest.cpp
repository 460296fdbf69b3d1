// SPDX-License-Identifier: GPL-3.0-or-later
// Children pressing every key at once: the game cycle is driven on the
// virtual clock by long random sequences of keys (every player's answer and
// special keys, the space bar, caps-lock digits, upper-case letters, any
// other character), timer ticks, jumps of the clock and help buttons, in
// every mode with one to three players. After every event the game's rules
// must hold; every game must end after its last question.
#include "Robustesse.h"

#include "ContexteJeu.h"
#include "Cp1252.h"
#include "CycleJeu.h"
#include "Fakes.h"
#include "FormJEU.h"
#include "TestSupport.h"
#include "Touches.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

namespace
{

// Uniform draws of a seeded generator, so that a failure can be replayed.
class Hasard : public Chance
{
  public:
    // Seeding the generator with the test's seed makes every draw a function of that seed alone,
    // so a run repeats when the same seed is given again.
    explicit Hasard(std::uint32_t graine) : gen_(graine) {}
    double uniform() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
    // Ignoring reseed keeps the sequence from being restarted during a game, which would break the
    // replay of a seed.
    void reseed() override {}
    void beep() override {}

  private:
    std::mt19937 gen_;
};

// Drawing and focus do nothing here; only returns to the menu are counted, since verifier requires
// zero of them during a game and exactly one once it has ended.
struct VueComptee : VueJeu {
    void rafraichir() override {}
    void peindre() override {}
    void focusText1() override {}
    void focusFenetre() override {}
    void retourMenu() override { ++retours; }
    int retours = 0;
};

// One parameter of the suite: the name becomes the test's suffix and is what PrintTo shows; the
// three flags are copied into each game's settings.
struct Mode {
    const char *nom;
    bool pari;
    bool escarmouche;
    bool sansLimite;
};

// Lets gtest print a mode by its name in failure messages instead of its raw bytes.
void PrintTo(const Mode &m, std::ostream *os)
{
    *os << m.nom;
}

// Questions of every kind a file may bring: damaged themes, odd media kinds
// and names, no good answer or two, empty or full-width texts.
std::vector<FicheQuestion> questionsVariees(int nombre, std::mt19937 &gen)
{
    std::vector<FicheQuestion> out;
    // Media kinds include negative values and both ends of the 16-bit range, besides small
    // numbers.
    const std::int16_t medias[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, -1, -32768, 32767};
    // File names include an empty one, parent-directory climbs and backslashes; verifier checks
    // that no picture shown lies outside the media folder.
    const char *noms[] = {"",   "photo.jpg", "../../etc/passwd", "a/b.wav",
                          "..", "c:\\x.bmp", "son.mid"};
    for (int i = 0; i < nombre; ++i) {
        FicheQuestion q = makeQuestion(int(gen() % 12), 1 + int(gen() % 3), QString::number(i));
        // Four draws out of eight spoil the question in one way each; the other four leave it as
        // made.
        switch (gen() % 8) {
        case 0: q.setBonneReponse(0); break;
        case 1: q.BonneReponse = {-1, -1, 0}; break;
        // A question text 200 characters long, all of the same non-ASCII character.
        case 2: q.Question = QString(200, QChar(0xFF)); break;
        case 3: q.Reponses[1].clear(); break;
        default: break;
        }
        q.TypeMedia = medias[gen() % std::size(medias)];
        q.FichierMedia = QString::fromUtf8(noms[gen() % std::size(noms)]);
        out.push_back(q);
    }
    return out;
}

// The keys a child may press: those of the game, and any other.
int toucheAuHasard(std::mt19937 &gen)
{
    // Eighteen codes: nine answers and nine special keys; in the play to the end, 38, 105 and 49
    // serve as the answers of players one, two and three.
    static const int joueurs[] = {38, 233, 34, 105, 111, 112, 49, 50, 51,  // answers
                                  39, 40,  45, 107, 108, 109, 52, 53, 54}; // special keys
    // Besides letters and control codes, values below 0 and above 255 up to INT_MAX and INT_MIN
    // check that the key handler copes with any int.
    static const int autres[] = {73,  79, 80,  75,     76,    77,          // upper case I O P K L M
                                 48,  55, 56,  57, // caps-lock digits 0 7 8 9
                                 13,  27, 8,   9,      0,     127,     160,
                                 255, -1, 256, 0x20AC, 65535, INT_MAX, INT_MIN};
    // Draw 0..99: 20 percent space bar, 55 percent a game key, 15 percent one of the odd keys, 10
    // percent any byte 0..255.
    const unsigned r = gen() % 100;
    if (r < 20)
        return 32;
    if (r < 75)
        return joueurs[gen() % std::size(joueurs)];
    if (r < 90)
        return autres[gen() % std::size(autres)];
    return int(gen() % 256);
}

class Martelage : public ::testing::TestWithParam<Mode>
{
  protected:
    // Plays random events until `budget` have been played; returns the
    // number of games ended on the way.
    void jouer(int nbJoueurs, long budget, std::uint32_t graine);

    // Checks the rules after an event; false (with a failure) when one breaks.
    bool verifier(const char *evenement);

    TempProgramDir dir;
    FakePlatform fake;
    // Declaration order matters: plateforme refers to *hasard and cycle to ctx, timers and vue,
    // and members are destroyed in reverse order, so each goes before what it refers to.
    std::unique_ptr<Hasard> hasard;
    std::unique_ptr<Platform> plateforme;
    std::unique_ptr<ContexteJeu> ctx;
    std::unique_ptr<VirtualTimers> timers;
    std::unique_ptr<VueComptee> vue;
    std::unique_ptr<CycleJeu> cycle;

    // Followed from event to event.
    int nbQuestions = 0;
    // Set once a quit is confirmed; only then may a game end before its last question.
    bool abandon = false;
    // Scores and the Reserve[1] value seen at the previous check, so each event's change can be
    // measured.
    std::array<int, 3> scoreAvant{};
    std::array<int, 3> eclairsAvant{};
    // Attacks are counted per question: the count restarts whenever the question number changes.
    int questionDesAttaques = -1;
    int attaques = 0;
    long evenements = 0;
    long parties = 0;
    // What the events reached, so that the rules were put to the test.
    long bonnes = 0, attaquesLancees = 0, verrouillages = 0, pointsNegatifs = 0;
    // Whether the lock was visible at the previous check, so that only a change from hidden to
    // shown counts as a lock.
    bool verrouille = false;
    // Printed in every failure so that MALVIDO_GRAINE can replay it.
    std::uint32_t graineCourante = 0;
};

bool Martelage::verifier(const char *evenement)
{
    const EtatJeu &s = cycle->etat();
    const Ecran &e = cycle->ecran();
    const ParametresPartie &g = ctx->parametres;
    // Builds the tail of each failure, e.g. "after a key, event 1234 of seed 42, question 3/10".
    const auto contexte = [&] {
        return ::testing::Message()
               << "after " << evenement << ", event " << evenements << " of seed " << graineCourante
               << ", question " << s.NumQuestion << "/" << nbQuestions;
    };
    bool ok = true;
    // A broken rule adds a failure but the checks go on, so every rule broken by one event is
    // reported together.
    const auto regle = [&](bool tenue, const char *quoi) {
        if (!tenue) {
            ADD_FAILURE() << quoi << " " << contexte();
            ok = false;
        }
    };

    regle(s.NumQuestion >= 0 && s.NumQuestion <= nbQuestions, "question number out of range");
    // A new question number starts a fresh count of attacks.
    if (s.NumQuestion != questionDesAttaques) {
        questionDesAttaques = s.NumQuestion;
        attaques = 0;
    }
    for (int p = 0; p < g.NbJoueurs; ++p) {
        const FicheJoueur &j = g.Joueurs[size_t(p)];
        const EcranJoueur &ej = e.joueurs[size_t(p)];
        regle(j.Score <= s.NumQuestion, "a score above the questions asked");
        // A score never falls and rises by at most one per event: 3 to 4 passes, 3 to 5 or 3 to 2
        // fails.
        regle(j.Score - scoreAvant[size_t(p)] <= 1 && j.Score >= scoreAvant[size_t(p)],
              "a score that jumped");
        bonnes += j.Score - scoreAvant[size_t(p)];
        // Counts player-events with negative bet points, the evidence that losing bets were
        // reached in bet mode.
        pointsNegatifs += ej.pointsPari < 0 ? 1 : 0;
        scoreAvant[size_t(p)] = j.Score;

        const QString pct = ej.LabelPourcentage;
        bool nombre = false;
        // "75%" loses its sign and spaces and parses to 75; a label with no number leaves nombre
        // false and breaks the rule.
        const int v = QString(pct).remove(u'%').trimmed().toInt(&nombre);
        regle(nombre && v >= 0 && v <= 100 && pct.endsWith(u'%'), "a percentage out of 0..100");
        // The 1e-6 margins absorb floating-point rounding at the frame's edges.
        regle(ej.barreHauteur >= 0 && ej.barreHauteur <= CycleJeu::HauteurBarre + 1e-6 &&
                  ej.barreHaut >= 960 - 1e-6 && ej.barreHaut <= CycleJeu::BaseBarre + 1e-6,
              "a score bar out of its frame");
        regle(ej.coef >= 1 && ej.coef <= 3, "a bet out of 1..3");
        // With a bet factor of at most 3, bet points cannot exceed three per question asked,
        // whether won or lost.
        regle(std::abs(ej.pointsPari) <= 3 * s.NumQuestion, "bet points beyond the questions");
        regle(s.ReponseJoueur[size_t(p)] >= 0 && s.ReponseJoueur[size_t(p)] <= 3,
              "an answer out of 1..3");

        regle(j.Reserve[1] <= 5 && j.Reserve[2] <= 5, "a reserve above 5");
        // A drop in Reserve[1] between two checks is counted as one attack launched by that
        // player.
        if (j.Reserve[1] < eclairsAvant[size_t(p)]) {
            ++attaques;
            ++attaquesLancees;
        }
        eclairsAvant[size_t(p)] = j.Reserve[1];
    }
    // Summed over all players, so two players attacking in the same question also breaks the rule.
    regle(attaques <= 1, "two attacks in one question");
    if (e.cadenasVisible && !verrouille)
        ++verrouillages;
    verrouille = e.cadenasVisible;
    regle(s.EtatCombat >= 0 && s.EtatCombat <= 2, "a skirmish state out of 0..2");
    // While a skirmish is in state 1, attacker and target must be two different players numbered
    // from 1 to NbJoueurs.
    if (s.EtatCombat == 1)
        regle(s.Attaquant >= 1 && s.Attaquant <= g.NbJoueurs && s.Cible >= 1 &&
                  s.Cible <= g.NbJoueurs && s.Attaquant != s.Cible,
              "an attack between players not in play");
    regle(e.tempsLargeur >= 0 && e.tempsLargeur <= CycleJeu::LargeurTemps, "a time bar too wide");
    regle(!(timers->isActive(CycleJeu::TimerQuestion) && timers->isActive(CycleJeu::TimerJingle)),
          "typing during the answer phase");
    // The skirmish timer may run only while the jingle timer does.
    regle(!timers->isActive(CycleJeu::TimerCombat) || timers->isActive(CycleJeu::TimerJingle),
          "an attack outside the answer phase");
    regle(g.ModePari || !timers->isActive(CycleJeu::TimerPari), "a bet phase out of bet mode");
    // An empty path means no picture; the trailing slash stops a folder that merely shares the
    // media folder's name as a prefix from passing.
    if (!e.imageChemin.isEmpty())
        regle(e.imageChemin.startsWith(cycle->DossierMedia() + u'/'),
              "a picture outside the media folder");

    // At the end: the menu came back once, the last question was reached unless the game was quit,
    // and no game timer is left running.
    if (cycle->termine()) {
        regle(vue->retours == 1, "the menu shown other than once");
        regle(abandon || s.NumQuestion == nbQuestions, "a game ended before its last question");
        for (int id : {CycleJeu::TimerQuestion, CycleJeu::TimerJingle, CycleJeu::TimerPari,
                       CycleJeu::TimerCombat, CycleJeu::TimerMSG})
            regle(!timers->isActive(id), "a timer still running after the game");
    } else {
        regle(vue->retours == 0, "the menu shown during the game");
    }
    return ok;
}

// Events are counted across games: each game runs until it ends or the budget runs out, and a game
// cut short by the budget is played through by fixed answers before the next one starts.
void Martelage::jouer(int nbJoueurs, long budget, std::uint32_t graine)
{
    const Mode mode = GetParam();
    // The event generator and the game's Hasard start from the same seed but are separate streams,
    // so both are replayed by one seed.
    std::mt19937 gen(graine);
    graineCourante = graine;
    hasard = std::make_unique<Hasard>(graine);
    plateforme = std::make_unique<Platform>(
        Platform{fake.dialogs, fake.sounds, fake.launcher, fake.printer, *hasard, {}});
    evenements = 0;
    while (evenements < budget) {
        // A new game.
        ctx = std::make_unique<ContexteJeu>(*plateforme, dir.path());
        ParametresPartie &g = ctx->parametres;
        // 10 appears twice, so half the games ask 10 questions and the others ask 13 or 20.
        const int tailles[] = {10, 10, 20, 13};
        nbQuestions = tailles[gen() % std::size(tailles)];
        g.NbJoueurs = nbJoueurs;
        g.NbQuestions = nbQuestions;
        g.ModePari = mode.pari;
        g.ModeEscarmouche = mode.escarmouche;
        g.SansLimite = mode.sansLimite;
        g.SansSon = int(gen() % 2);
        g.DelaiJingle = mode.sansLimite ? 120 : 60;
        g.Cadence = mode.sansLimite ? 6.0f : 1.0f;
        g.FichierQuestions = QStringLiteral("BASE.MVQ");
        const char *noms[3] = {"ALICE", "BRUNO", "CHLOE"};
        for (int p = 0; p < 3; ++p)
            g.Joueurs[size_t(p)].Nom = QString::fromLatin1(noms[p]);
        // The card file gets nbQuestions plus 0 to 4 extra cards, so it always holds at least as
        // many as are asked.
        dir.writeQuestions(QStringLiteral("BASE.TMP"),
                           questionsVariees(nbQuestions + int(gen() % 5), gen));
        timers = std::make_unique<VirtualTimers>();
        vue = std::make_unique<VueComptee>();
        cycle = std::make_unique<CycleJeu>(*ctx, *timers, *vue);
        // An ASSERT here leaves jouer at once; the caller sees the failure through HasFailure.
        ASSERT_TRUE(cycle->charger()) << cycle->erreurChargement().toStdString();
        cycle->demarrer();
        abandon = false;
        scoreAvant = {};
        // Starting from the reserves as set up, the first check does not take the initial state
        // for an attack.
        for (int p = 0; p < 3; ++p)
            eclairsAvant[size_t(p)] = g.Joueurs[size_t(p)].Reserve[1];
        questionDesAttaques = -1;
        ASSERT_TRUE(verifier("the set-up"));

        while (!cycle->termine() && evenements < budget) {
            ++evenements;
            // Draw 0..999: 45 percent a tick, 3 percent a clock jump under 3 s, 0.8 percent a help
            // button, 0.1 percent quit, and the remaining 51.1 percent a key.
            const unsigned r = gen() % 1000;
            const char *quoi = "a key";
            if (r < 450) {
                quoi = "a timer tick";
                timers->fireNext();
            } else if (r < 480) {
                quoi = "a jump of the clock";
                timers->advance(long(gen() % 3000));
            } else if (r < 488) {
                quoi = "a help button";
                switch (gen() % 3) {
                case 0: cycle->Command3_Click(); break;
                case 1: cycle->Command1_Click(); break;
                default: cycle->CommandPari_Click(); break;
                }
            } else if (r < 489) {
                quoi = "the quit button";
                // Only one quit in twenty is confirmed; the others are cancelled and the game must
                // carry on.
                const bool confirme = gen() % 20 == 0;
                fake.dialogs.queueAnswer(confirme ? Answer::Ok : Answer::Cancel);
                cycle->CommandQuit_Click();
                abandon = abandon || confirme;
            } else {
                cycle->key(toucheAuHasard(gen));
            }
            if (!verifier(quoi))
                return;
            // Clearing the fakes' logs keeps memory bounded over millions of events.
            if (fake.sounds.played.size() > 100000)
                fake.sounds.played.clear();
            if (fake.dialogs.shown.size() > 1000)
                fake.dialogs.shown.clear();
        }
        // Out of events: the players now play it through to its end.
        for (int i = 0; i < 2000000 && !cycle->termine(); ++i) {
            if (timers->isActive(CycleJeu::TimerJingle)) {
                for (int p = 0; p < nbJoueurs; ++p)
                    cycle->key(p == 0 ? 38 : p == 1 ? 105 : 49);
            } else {
                cycle->key(32);
            }
            timers->fireNext();
            if (!verifier("the play to the end"))
                return;
        }
        ASSERT_TRUE(cycle->termine()) << "a game that never ends, seed " << graine;
        if (!abandon) {
            EXPECT_EQ(cycle->etat().NumQuestion, nbQuestions);
        }
        ++parties;
        // After the end nothing moves any more.
        cycle->key(32);
        timers->fireNext();
        ASSERT_TRUE(verifier("a key after the end"));
    }
}

TEST_P(Martelage, LesReglesTiennentApresChaqueEvenement)
{
    // Event budget for each player count, the smaller or the larger depending on
    // robustesse::selon.
    const long parJoueurs = robustesse::selon(50000L, 1000000L);
    long total = 0;
    for (int nbJoueurs = 1; nbJoueurs <= 3; ++nbJoueurs) {
        // MALVIDO_GRAINE replays the sequence of a failure.
        const QByteArray fixee = qgetenv("MALVIDO_GRAINE");
        // An unset variable draws a fresh seed; a value that does not parse as a number becomes 0.
        const std::uint32_t graine =
            fixee.isEmpty() ? std::random_device{}() : std::uint32_t(fixee.toULong());
        jouer(nbJoueurs, parJoueurs, graine);
        // Stopping at the first failure keeps the failing seed as the last one reported.
        if (HasFailure())
            return;
        total += evenements;
    }
    // The mashing reached what the rules are about.
    EXPECT_GT(bonnes, 0);
    // Attacks and locks are only expected in skirmish mode, negative bet points only in bet mode.
    if (GetParam().escarmouche) {
        EXPECT_GT(attaquesLancees, 0);
        EXPECT_GT(verrouillages, 0);
    }
    if (GetParam().pari) {
        EXPECT_GT(pointsNegatifs, 0);
    }
    robustesse::rapport(QStringLiteral("martelage %1 : %2 événements au hasard, 1 à 3 joueurs, "
                                       "%3 parties, %4 bonnes réponses, %5 attaques dont %6 "
                                       "réussies ; aucune règle enfreinte")
                            .arg(QString::fromLatin1(GetParam().nom))
                            .arg(total)
                            .arg(parties)
                            .arg(bonnes)
                            .arg(attaquesLancees)
                            .arg(verrouillages));
}

// The game window itself under the fingers: key events as the desktop sends
// them (any text, none, several characters, modifiers, the keypad, keys
// without text such as caps lock or the arrows) to the window and to its
// controls, between ticks of its timers.
TEST(MartelageFenetre, LaFenetreDeJeuPrendSesTouchesEtRienDAutre)
{
    TempProgramDir dir;
    // The window creates its own timers through this platform; lastTimers hands them back so ticks
    // can be fired.
    FakePlatform fake(QStringLiteral("MalvidoJeu"));
    ContexteJeu ctx(fake.platform(), dir.path());
    std::mt19937 gen(std::random_device{}());
    ParametresPartie &g = ctx.parametres;
    g.NbJoueurs = 3;
    g.NbQuestions = 10;
    g.FichierQuestions = QStringLiteral("BASE.MVQ");
    for (int p = 0; p < 3; ++p)
        g.Joueurs[size_t(p)].Nom = QStringLiteral("J%1").arg(p + 1);

    // Keys sent with no text at all.
    const Qt::Key sansTexte[] = {Qt::Key_CapsLock, Qt::Key_Shift,    Qt::Key_Escape,
                                 Qt::Key_Tab,      Qt::Key_Left,     Qt::Key_F1,
                                 Qt::Key_Return,   Qt::Key_Backspace};
    // Texts include two characters at once, a character outside the 16-bit range, a NUL and a
    // carriage return.
    const QString textes[] = {QStringLiteral("&"), QStringLiteral("é"), QStringLiteral("\""),
                              QStringLiteral("i"), QStringLiteral("o"), QStringLiteral("p"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("'"), QStringLiteral("("), QStringLiteral("-"),
                              QStringLiteral("k"), QStringLiteral("4"), QStringLiteral(" "),
                              QStringLiteral("I"), QStringLiteral("€"), QStringLiteral("ab"),
                              QStringLiteral("😀"), QString(QChar(0)),   QStringLiteral("\r")};
    const long nombre = robustesse::selon(20000L, 500000L);
    long evenements = 0;
    int parties = 0;
    while (evenements < nombre) {
        // A new game, in one of the modes.
        g.ModePari = gen() % 2;
        g.ModeEscarmouche = gen() % 2;
        g.SansLimite = gen() % 2;
        g.Cadence = g.SansLimite ? 6.0f : 1.0f;
        dir.writeQuestions(QStringLiteral("BASE.TMP"), questionsVariees(12, gen));
        int retours = 0;
        // The callback counts returns to the menu; the event loop for this game stops as soon as
        // it fires.
        FormJEU jeu(ctx, [&] { ++retours; });
        jeu.resize(1024, 768);
        jeu.show();
        QApplication::processEvents();
        VirtualTimers *timers = fake.lastTimers();
        ASSERT_NE(timers, nullptr);
        // Targets are every child widget plus the window itself.
        const QList<QWidget *> cibles = jeu.findChildren<QWidget *>() << &jeu;
        auto *text1 = control<QLineEdit>(jeu, "Text1");
        for (; evenements < nombre && retours == 0; ++evenements) {
            if (gen() % 2) {
                timers->fireNext();
                continue;
            }
            QWidget *cible = cibles[qsizetype(gen() % cibles.size())];
            const Qt::KeyboardModifiers mods[] = {Qt::NoModifier,     Qt::NoModifier,
                                                  Qt::NoModifier,     Qt::ControlModifier,
                                                  Qt::KeypadModifier, Qt::ShiftModifier};
            const Qt::KeyboardModifiers mod = mods[gen() % std::size(mods)];
            QString texte;
            int touche = sansTexte[gen() % std::size(sansTexte)];
            // Three draws in four send a text; the key code is then its first character in upper
            // case, e.g. "ab" gives 'A' and the emoji gives its first UTF-16 unit.
            if (gen() % 4) {
                texte = textes[gen() % std::size(textes)];
                touche = texte.isEmpty() ? Qt::Key_unknown : int(texte[0].toUpper().unicode());
            }
            // Press and release go to the same widget, as the desktop would send them.
            QKeyEvent appui(QEvent::KeyPress, touche, mod, texte);
            QApplication::sendEvent(cible, &appui);
            QKeyEvent relache(QEvent::KeyRelease, touche, mod, texte);
            QApplication::sendEvent(cible, &relache);

            const EtatJeu &s = jeu.cycle().etat();
            ASSERT_LE(s.NumQuestion, g.NbQuestions);
            for (int p = 0; p < 3; ++p) {
                ASSERT_LE(g.Joueurs[size_t(p)].Score, s.NumQuestion);
                ASSERT_LE(g.Joueurs[size_t(p)].Reserve[1], 5);
                ASSERT_LE(g.Joueurs[size_t(p)].Reserve[2], 5);
            }
            // A game key never reaches a control.
            for (const QChar c : text1->text()) {
                ASSERT_FALSE(touches::estToucheDeJeu(cp1252::encodeChar(c)))
                    << "the game key " << QString(c).toStdString() << " reached Text1";
            }
        }
        // A game returns to the menu at most once.
        ASSERT_LE(retours, 1);
        ++parties;
    }
    robustesse::rapport(QStringLiteral("martelage de la fenêtre de jeu : %1 événements clavier et "
                                       "minuteries, 3 joueurs, %2 parties en modes tirés au sort")
                            .arg(evenements)
                            .arg(parties));
}

// Five modes: each flag alone, all three together, and none.
INSTANTIATE_TEST_SUITE_P(Modes, Martelage,
                         ::testing::Values(Mode{"simple", false, false, false},
                                           Mode{"pari", true, false, false},
                                           Mode{"escarmouche", false, true, false},
                                           Mode{"sans_limite", false, false, true},
                                           Mode{"pari_escarmouche_sans_limite", true, true, true}),
                         [](const auto &info) { return std::string(info.param.nom); });

} // namespace
