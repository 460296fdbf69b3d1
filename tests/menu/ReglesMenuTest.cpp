// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's rules without its window: the reglages handed to the
// set-up, the question file in use, the password, the modes, the purge and
// the launch.
#include "ReglesMenu.h"
#include "ConfigJeu.h"
#include "ContexteJeu.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "Reglages.h"
#include "TestSupport.h"
#include "fake/Fakes.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace
{

// Each test builds its own Menu: a temporary program folder, a fake platform, a game context over
// both, and the menu rules over that context. Members are initialised in declaration order, so ctx
// is built after dir and fake, and regles after ctx, since each initialiser uses the earlier
// members.
struct Menu {
    // stocker writes options.prm the way another session would. It loads the file as it is now,
    // lets the caller edit that record, and saves it. The context's own in-memory copy in
    // ctx.reglages is left untouched, so a test can check what the rules read back from disk.
    void stocker(const std::function<void(FicheReglages &)> &changer) const
    {
        Reglages s(dir.path());
        // The load result is not checked: a missing file loads as the all-zero record, so in a
        // fresh folder changer starts from defaults.
        s.LoadSettings();
        changer(s.fiche);
        // A failed save ends only this helper, because ASSERT_* returns from the enclosing
        // function; the test still fails on the flagged assertion.
        ASSERT_TRUE(s.SaveSettings());
    }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    ReglesMenu regles{ctx};
};

} // namespace

// Each case stores FichierDefaut, sets the name already in use, then reloads the settings. A name
// already in use wins, e.g. AUTRE.MVQ over QUIZ.MVQ. A blank one takes the trimmed default, with
// its case kept. A default that is empty, has a path part, another extension, only an extension,
// or a '|' falls back to BASE.MVQ.
TEST(ReglesMenu, LeFichierDeQuestionsEnUsage)
{
    const struct {
        const char *enUsage;
        const char *parDefaut;
        const char *choisi;
    } cas[] = {
        {"", "QUIZ.MVQ", "QUIZ.MVQ"}, {"", "  quiz.mvq ", "quiz.mvq"},
        {"", "", "BASE.MVQ"},         {"", "../QUIZ.MVQ", "BASE.MVQ"},
        {"", "QUIZ.TXT", "BASE.MVQ"}, {"", ".mvq", "BASE.MVQ"},
        {"", "A|B.MVQ", "BASE.MVQ"},  {"AUTRE.MVQ", "QUIZ.MVQ", "AUTRE.MVQ"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.parDefaut);
        // A fresh Menu per case, so every case starts from an empty folder and an untouched
        // context.
        Menu m;
        m.stocker([&](FicheReglages &r) { r.FichierDefaut = QString::fromLatin1(c.parDefaut); });
        m.ctx.parametres.FichierQuestions = QString::fromLatin1(c.enUsage);
        m.regles.chargerReglages();
        EXPECT_EQ(m.ctx.parametres.FichierQuestions, QString::fromLatin1(c.choisi));
        // Falling back on BASE.MVQ is silent: no case shows a dialog.
        EXPECT_EQ(m.fake.dialogs.texts(), QStringList{});
    }
}

TEST(ReglesMenu, ChaqueChargementDonneLesReglagesALaPartie)
{
    Menu m;
    m.stocker([](FicheReglages &r) {
        r.Ambiance = {-1, 0};
        r.MotDePasse = QStringLiteral("clef");
        r.MessageMenu = QStringLiteral("  Bonne partie !  ");
    });
    ParametresPartie &s = m.ctx.parametres;
    s.NbJoueurs = 3;
    s.NbQuestions = 100;
    s.ModePari = s.ModeEscarmouche = true;
    // initialiser copies Ambiance into the sound flags, with -1 giving 1 and 0 giving 0. It takes
    // the password as stored and trims the menu message. It resets the game choices to one player,
    // 50 questions, and neither bet nor skirmish, whatever they held before. protege() is true
    // here because a password is now in force.
    m.regles.initialiser();
    EXPECT_EQ(s.SansSon, 1);
    EXPECT_EQ(s.SansMusique, 0);
    EXPECT_EQ(m.ctx.menu.MotDePasseCourant, QStringLiteral("clef"));
    EXPECT_EQ(m.ctx.menu.MessageMenu, QStringLiteral("Bonne partie !"));
    EXPECT_EQ(s.NbJoueurs, 1);
    EXPECT_EQ(s.NbQuestions, 50);
    EXPECT_FALSE(s.ModePari);
    EXPECT_FALSE(s.ModeEscarmouche);
    EXPECT_TRUE(m.regles.protege());
}

TEST(ReglesMenu, MotDePasseEnVigueurOuMaitre)
{
    const struct {
        const char *enVigueur;
        const char *ini; // nullptr: no MalvidoJeu.ini
        const char *saisi;
        bool accepte;
    } cas[] = {
        {"abc", nullptr, "abc", true},
        {"abc", nullptr, "ABC", false},
        {"abc", nullptr, "tilbucho", true},
        {"", nullptr, "", false},
        {"abc", "motDePasseMaitre=sesame\n", "sesame", true},
        {"abc", "motDePasseMaitre=sesame\n", "tilbucho", false},
        // An empty value switches the master password off.
        {"abc", "motDePasseMaitre=\n", "", false},
        {"abc", "motDePasseMaitre=\n", "tilbucho", false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.enVigueur << " " << (c.ini ? c.ini : "-") << " " << c.saisi);
        Menu m;
        // The value is written under a [General] group, which is where the rules read the master
        // password.
        if (c.ini)
            m.dir.write("MalvidoJeu.ini", QByteArray("[General]\n") + c.ini);
        m.ctx.menu.MotDePasseCourant = QString::fromLatin1(c.enVigueur);
        // The comparison is exact, so "ABC" fails against "abc". With no MalvidoJeu.ini, the word
        // of the third case is accepted as a master. An ini value replaces it, and an empty ini
        // value switches the master off, leaving only the password in force. An empty entry
        // against an empty password is refused.
        EXPECT_EQ(m.regles.motDePasseAccepte(QString::fromLatin1(c.saisi)), c.accepte);
    }
}

TEST(ReglesMenu, NombreDeQuestionsEtModesQuiSExcluent)
{
    // Buttons 0, 1 and 2 map to 20, 50 and 100 questions. Button 3 reads the custom text, so "37"
    // gives 37.
    EXPECT_EQ(ReglesMenu::nombreQuestions(0, {}), 20);
    EXPECT_EQ(ReglesMenu::nombreQuestions(1, {}), 50);
    EXPECT_EQ(ReglesMenu::nombreQuestions(2, {}), 100);
    EXPECT_EQ(ReglesMenu::nombreQuestions(3, QStringLiteral("37")), 37);

    Menu m;
    ParametresPartie &s = m.ctx.parametres;
    // In these cases a false return comes with a clash between modes. Asking for a skirmish while
    // the bet is on returns false, yet the skirmish is set. Choosing one player returns false and
    // clears the skirmish.
    EXPECT_TRUE(m.regles.choisirJoueurs(2));
    EXPECT_EQ(s.NbJoueurs, 2);
    s.ModePari = true;
    EXPECT_FALSE(m.regles.choisirEscarmouche(true)); // the bet must go
    EXPECT_TRUE(s.ModeEscarmouche);
    s.ModePari = false;
    EXPECT_TRUE(m.regles.choisirEscarmouche(true));
    // One player: no skirmish.
    EXPECT_FALSE(m.regles.choisirJoueurs(1));
    EXPECT_EQ(s.NbJoueurs, 1);
    EXPECT_FALSE(s.ModeEscarmouche);
}

TEST(ReglesMenu, LaPurgeRemetAZeroDerriereLeMotDePasse)
{
    // Matching is case-sensitive. The surrounding spaces of " purgeDEBUT " are ignored, while
    // "PURGE" is refused.
    EXPECT_TRUE(ReglesMenu::estPurge(QStringLiteral(" purgeDEBUT ")));
    EXPECT_FALSE(ReglesMenu::estPurge(QStringLiteral("PURGE")));

    const QString Faite = QStringLiteral("Les options et les scores sont remis à zéro...Veuillez "
                                         "relancer le programme pour prendre en compte les "
                                         "changements");
    const struct {
        const char *enVigueur;
        const char *saisi;
        bool purge;
    } cas[] = {{"", "", true},
               {"abc", "", false},
               {"abc", "abd", false},
               {"abc", "abc", true},
               {"abc", "tilbucho", true}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.saisi);
        Menu m;
        // An unchanged record is stored only so that options.prm exists and its deletion can be
        // seen.
        m.stocker([](FicheReglages &) {});
        m.ctx.menu.MotDePasseCourant = QString::fromLatin1(c.enVigueur);
        // The settings file is deleted only when the check passes. That means no password with an
        // empty entry, the right password, or the master word. A wrong or empty entry behind a
        // password keeps the file. Each case shows exactly one dialog: done or refused.
        m.regles.purger(QString::fromLatin1(c.saisi));
        EXPECT_EQ(m.dir.exists("options.prm"), !c.purge);
        EXPECT_EQ(m.fake.dialogs.texts(),
                  QStringList{c.purge ? Faite : QStringLiteral("mot de passe incorrect!")});
    }
}

TEST(ReglesMenu, LeLancementJoueLesThemesPersonnalisesDesReglages)
{
    Menu m;
    // The file holds seven questions with themes 0,1,2,1,0,2,2. Themes 1 and 2 are ticked below,
    // which selects five questions: two of theme 1 and three of theme 2.
    m.dir.writeQuestions("BASE.MVQ", questionsOfThemes({0, 1, 2, 1, 0, 2, 2}));
    m.ctx.parametres.FichierQuestions = QStringLiteral("BASE.MVQ");
    m.ctx.parametres.Themes.setNom(1, QStringLiteral("Histoire"));
    m.ctx.parametres.Themes.setNom(2, QStringLiteral("Sciences"));
    // In ThemesPerso, -1 marks a ticked theme and 0 an unticked one.
    m.ctx.reglages.fiche.ThemesPerso[1] = m.ctx.reglages.fiche.ThemesPerso[2] = -1;
    m.ctx.parametres.NbJoueurs = 2;
    m.ctx.parametres.NbQuestions = 5;
    int demarrages = 0;
    ReglesMenu::Demande d;
    d.entree = ReglesMenu::EntreePerso;
    d.texteThemes = QStringLiteral("CHOIX PERSONNALISE");
    // The names are trimmed, upper-cased and shortened, so " alice " becomes ALICE and
    // "bernadette-longue" becomes BERNADETTE. The empty third name passes because only two players
    // are set.
    d.noms = {QStringLiteral(" alice "), QStringLiteral("bernadette-longue"), QString()};
    // lancer calls this callback to start the game. It counts the starts and checks that
    // BASE.TMP.verrou exists at that moment. The lock is gone again once lancer returns.
    const auto demarrer = [&] {
        ++demarrages;
        // The questions are handed over under the folder's lock.
        EXPECT_TRUE(m.dir.exists("BASE.TMP.verrou"));
    };

    ASSERT_TRUE(m.regles.lancer(d, demarrer));
    EXPECT_EQ(demarrages, 1);
    // The ticked themes of the settings, in theme order.
    FichierFiches base;
    // BASE.TMP holds exactly the matching questions, grouped by theme as 1,1,2,2,2, although the
    // source file interleaves them.
    ASSERT_TRUE(base.open(m.dir.file("BASE.TMP")));
    ASSERT_EQ(base.count(), 5);
    std::vector<int> themes;
    for (qint64 n = 1; n <= base.count(); ++n)
        themes.push_back(base.read(n).NumTheme);
    EXPECT_EQ(themes, (std::vector<int>{1, 1, 2, 2, 2}));
    // ThemesJoues is texteThemes, then " : ", then the ticked themes' names joined by ", ".
    // TousThemes stays false because only some themes were ticked.
    EXPECT_EQ(m.ctx.parametres.ThemesJoues,
              QStringLiteral("CHOIX PERSONNALISE : Histoire, Sciences"));
    EXPECT_FALSE(m.ctx.parametres.TousThemes);
    EXPECT_EQ(m.ctx.parametres.Joueurs[0].Nom, QStringLiteral("ALICE"));
    EXPECT_EQ(m.ctx.parametres.Joueurs[1].Nom, QStringLiteral("BERNADETTE"));
    EXPECT_FALSE(m.dir.exists("BASE.TMP.verrou"));

    // Refusals: each said, no game, no BASE.TMP left behind.
    const struct {
        int nbQuestions;
        const char *nom2;
        const char *message;
    } refus[] = {
        {6, "bob", "Il n'y a pas suffisamment de questions dans la base avec les options choisies"},
        {5, "  ", "Merci de bien vouloir saisir TOUS les noms des joueurs"},
    };
    // The first refusal asks for 6 questions when only 5 match, with a valid second name. The
    // second asks for 5 with a blank second name; d.noms keeps its change from case to case. Each
    // refusal shows exactly its message, never calls demarrer, and leaves no BASE.TMP.
    for (const auto &r : refus) {
        SCOPED_TRACE(r.message);
        m.fake.dialogs.clear();
        m.ctx.parametres.NbQuestions = r.nbQuestions;
        d.noms[1] = QString::fromLatin1(r.nom2);
        EXPECT_FALSE(m.regles.lancer(d, demarrer));
        EXPECT_EQ(demarrages, 1);
        EXPECT_EQ(m.fake.dialogs.texts(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_FALSE(m.dir.exists("BASE.TMP"));
    }
}

TEST(ReglesMenu, UnFichierChoisiEstUnNomSimple)
{
    Menu m;
    m.ctx.parametres.FichierQuestions = QStringLiteral("BASE.MVQ");
    // A name with a path part is refused: the previous file stays, and one dialog titled "Erreur"
    // is shown. A plain name is trimmed and taken.
    EXPECT_FALSE(m.regles.choisirFichier(QStringLiteral("../QUIZ.MVQ")));
    EXPECT_EQ(m.ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
    ASSERT_EQ(m.fake.dialogs.texts().size(), 1);
    EXPECT_EQ(m.fake.dialogs.last().title, QStringLiteral("Erreur"));
    EXPECT_TRUE(m.regles.choisirFichier(QStringLiteral(" QUIZ.MVQ ")));
    EXPECT_EQ(m.ctx.parametres.FichierQuestions, QStringLiteral("QUIZ.MVQ"));
}

TEST(ReglesMenu, LesThemesEtLesComptesDuFichierEnUsage)
{
    Menu m;
    m.dir.writeQuestions("QUIZ.MVQ", questionsOfThemes({0, 2, 0}));
    m.dir.writeThemes("QUIZ.MVQ", {"Un", "", "Trois"});
    m.ctx.parametres.FichierQuestions = QStringLiteral("QUIZ.MVQ");
    // LitThemes reads the theme names of the file in use; an empty name makes that theme absent.
    m.regles.LitThemes();
    EXPECT_EQ(m.ctx.parametres.Themes.nom(0), QStringLiteral("Un"));
    EXPECT_FALSE(m.ctx.parametres.Themes.existe(1));
    EXPECT_EQ(m.ctx.parametres.Themes.nom(2), QStringLiteral("Trois"));
    ASSERT_TRUE(m.regles.compter());
    // compter fills nine per-theme counts and a total. Themes 0,2,0 give {2,0,1} and a total of 3.
    EXPECT_EQ(m.ctx.menu.NbQuestionsTheme, (std::array<int, 9>{2, 0, 1}));
    EXPECT_EQ(m.ctx.menu.TotalQuestions, 3);

    // A folder in the file's place can be neither opened nor created.
    ASSERT_TRUE(QDir(m.dir.path()).mkdir(QStringLiteral("DOSSIER.MVQ")));
    m.ctx.parametres.FichierQuestions = QStringLiteral("DOSSIER.MVQ");
    // A directory named DOSSIER.MVQ can be neither opened nor created as a question file, so
    // compter fails.
    EXPECT_FALSE(m.regles.compter());
}

// The options open to all while no password is set; behind one, the
// password in force or the master one opens them, anything else is said.
TEST(ReglesMenu, LesOptionsSOuvrentAvecLeMotDePasse)
{
    const struct {
        const char *enVigueur;
        const char *saisi;
        bool ouvertes;
    } cas[] = {
        {"", "", true},     {"", "nimporte", true}, {"abc", "abc", true},
        {"abc", "", false}, {"abc", "abd", false},  {"abc", "tilbucho", true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message() << c.enVigueur << " " << c.saisi);
        Menu m;
        m.ctx.menu.MotDePasseCourant = QString::fromLatin1(c.enVigueur);
        // Refusal shows the incorrect-password message once; opening shows nothing.
        EXPECT_EQ(m.regles.ouvrirOptions(QString::fromLatin1(c.saisi)), c.ouvertes);
        EXPECT_EQ(m.fake.dialogs.texts(),
                  c.ouvertes ? QStringList{} : QStringList{"mot de passe incorrect!"});
    }
}

TEST(ReglesMenu, LesChoixDuMenuVontALaPartie)
{
    Menu m;
    ParametresPartie &s = m.ctx.parametres;
    const struct {
        int bouton;
        const char *perso;
        int nombre;
    } nombres[] = {{0, "7", 20}, {2, "", 100}, {3, "37", 37}, {3, " 12abc", 12}};
    for (const auto &n : nombres) {
        // Button 0 ignores the custom text "7" and gives 20. Button 3 reads " 12abc" as 12,
        // despite the leading space and the trailing letters.
        m.regles.choisirNombreQuestions(n.bouton, QString::fromLatin1(n.perso));
        EXPECT_EQ(s.NbQuestions, n.nombre) << n.bouton << " " << n.perso;
    }
    m.regles.choisirPari(true);
    EXPECT_TRUE(s.ModePari);
    // With the bet on, choosing the skirmish returns false, as it does when called from
    // choisirJoueurs.
    EXPECT_FALSE(m.regles.choisirEscarmouche(true)) << "the bet then goes";
    m.regles.choisirPari(false);
    EXPECT_FALSE(s.ModePari);

    // The bonus spots answer unless the options switched them off.
    EXPECT_TRUE(m.regles.bonusActifs());
    // bonusActifs reads SansBonus from the context's own record, with no reload; -1 switches the
    // bonus spots off.
    m.ctx.reglages.fiche.SansBonus = -1;
    EXPECT_FALSE(m.regles.bonusActifs());
}

// The menu's sounds are silent once the sound effects are off, and a name
// finds its file whatever case it has on disk.
TEST(ReglesMenu, LesSonsDuMenuSeTaisentSansEffetsSonores)
{
    for (const int sansSon : {0, 1}) {
        Menu m;
        m.dir.write("DING.WAV", "RIFF");
        m.ctx.parametres.SansSon = sansSon;
        // The file is DING.WAV on disk but requested as ding.wav, so the lookup ignores case.
        // Playback is asynchronous. With SansSon at 1, nothing plays.
        m.regles.sonner(QStringLiteral("ding.wav"));
        if (sansSon) {
            EXPECT_TRUE(m.fake.sounds.played.empty());
            continue;
        }
        ASSERT_EQ(m.fake.sounds.played.size(), 1u);
        EXPECT_EQ(m.fake.sounds.played[0].path, m.dir.file("DING.WAV"));
        EXPECT_EQ(m.fake.sounds.played[0].mode, FakeSounds::Mode::Async);
    }
}

// The web button opens the site of MalvidoJeu.ini, or the guide delivered
// with the game; whatever cannot be opened is said, with its reason.
TEST(ReglesMenu, LeSiteOuLeGuide)
{
    const struct {
        const char *adresse; // nullptr: none set
        bool guide;          // guide/index.html delivered
        bool echec;          // the desktop cannot open anything
        const char *ouvert;  // the URL opened ("guide": the guide's), nullptr none
        const char *message; // part of the message shown, nullptr none
    } cas[] = {
        {"https://malvido.example.org/", true, false, "https://malvido.example.org/", nullptr},
        {"https://malvido.example.org/", false, true, "https://malvido.example.org/",
         "Le site Internet https://malvido.example.org/ n'a pas pu être ouvert.\n\naucun "
         "navigateur"},
        {nullptr, true, false, "guide", nullptr},
        {nullptr, true, true, "guide", "n'a pas pu être ouvert.\n\naucun navigateur"},
        {nullptr, false, false, nullptr, "est introuvable dans le dossier du programme."},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(testing::Message()
                     << (c.adresse ? c.adresse : "-") << " " << c.guide << " " << c.echec);
        Menu m;
        if (c.adresse)
            m.dir.write(configJeu::NomFichier,
                        QByteArray("[General]\nadresseSite=") + c.adresse + "\n");
        if (c.guide) {
            ASSERT_TRUE(QDir(m.dir.path()).mkpath(QStringLiteral("Guide")));
            m.dir.write(QStringLiteral("Guide/INDEX.HTML"), "<html></html>");
        }
        m.fake.launcher.fails = c.echec;
        // The site comes from adresseSite in the ini. Without one, Guide/INDEX.HTML is opened as a
        // local file URL. A launcher failure is shown with the fake's reason text. With no site
        // and no guide, nothing is opened and a not-found message is shown. Every message uses the
        // exclamation icon.
        m.regles.ouvrirSite();
        if (!c.ouvert)
            EXPECT_TRUE(m.fake.launcher.urls.empty());
        else if (QByteArray(c.ouvert) == "guide")
            EXPECT_EQ(m.fake.launcher.urls, std::vector<QUrl>{QUrl::fromLocalFile(
                                                m.dir.file(QStringLiteral("Guide/INDEX.HTML")))});
        else
            EXPECT_EQ(m.fake.launcher.urls, std::vector<QUrl>{QUrl(QString::fromLatin1(c.ouvert))});
        if (!c.message) {
            EXPECT_TRUE(m.fake.dialogs.shown.empty());
            continue;
        }
        ASSERT_EQ(m.fake.dialogs.shown.size(), 1u);
        EXPECT_TRUE(m.fake.dialogs.last().text.contains(QString::fromUtf8(c.message)))
            << m.fake.dialogs.last().text.toStdString();
        EXPECT_EQ(m.fake.dialogs.last().icon, Icon::Exclamation);
    }
}

// A program started from the menu lies beside the game and opens
// maximised; one that cannot start is named in the message, with why.
TEST(ReglesMenu, LesProgrammesLancesDuMenu)
{
    Menu m;
    // The program path comes from fichiers::cheminProgramme, and the program starts maximised. A
    // failure names the program and gives the launcher's reason.
    m.regles.lancerProgramme(QStringLiteral("Spirolo"));
    ASSERT_EQ(m.fake.launcher.started.size(), 1u);
    EXPECT_EQ(m.fake.launcher.started[0].program, fichiers::cheminProgramme("Spirolo"));
    EXPECT_EQ(m.fake.launcher.started[0].state, WindowState::Maximized);
    EXPECT_TRUE(m.fake.dialogs.shown.empty());

    m.fake.launcher.fails = true;
    m.regles.lancerProgramme(QStringLiteral("MalvidoEdit"));
    ASSERT_EQ(m.fake.dialogs.shown.size(), 1u);
    EXPECT_TRUE(m.fake.dialogs.last().text.startsWith(QStringLiteral(
        "Le programme MalvidoEdit n'a pas pu être lancé.\n\nprogramme introuvable")));
}

// Preparing the next draw while the menu waits reads a history that exists
// and never creates one: that is the first game's.
TEST(ReglesMenu, PreparerLeTirageNeCreePasLHistorique)
{
    for (const bool eviter : {true, false}) {
        Menu m;
        m.ctx.parametres.EviterQuestionsPosees = eviter;
        m.ctx.parametres.FichierQuestions = QStringLiteral("BASE.MVQ");
        // With either avoidance setting, preparerHistorique leaves no history file at
        // ctx.historique.chemin().
        m.regles.preparerHistorique();
        EXPECT_FALSE(QFileInfo::exists(m.ctx.historique.chemin())) << eviter;
    }
}

// The menu music plays once across the menu's loadings, stops for a game
// and plays again after it; a music device that cannot start is said.
TEST(ReglesMenu, LaMusiqueDuMenuJoueUneFois)
{
    for (const bool ouvre : {true, false}) {
        SCOPED_TRACE(ouvre);
        Menu m;
        m.dir.write("TWINP.MID", "MThd");
        m.fake.sounds.musicOpens = ouvre;
        // verifierMusique loads TWINP.MID into the music device without playing it. If the device
        // cannot open, it shows one message.
        m.regles.verifierMusique();
        EXPECT_EQ(m.fake.dialogs.texts(),
                  ouvre ? QStringList{} : QStringList{"WMP n'est sans doute pas installé"});
        EXPECT_EQ(m.fake.sounds.musicFile, m.dir.file("TWINP.MID"));
        EXPECT_FALSE(m.fake.sounds.musicPlaying) << "only checked";

        m.regles.demarrerMusique();
        // The second call adds nothing: musiqueEnCours keeps the music from starting twice. When
        // the device fails, nothing plays and the flag stays false.
        m.regles.demarrerMusique();
        const QStringList une = ouvre ? QStringList{"TWINP.MID"} : QStringList{};
        EXPECT_EQ(m.fake.sounds.names(), une);
        EXPECT_EQ(m.ctx.menu.musiqueEnCours, ouvre);

        // Stopping clears musiqueEnCours, so the next demarrerMusique plays the file again and the
        // played names double.
        m.regles.arreterMusique();
        EXPECT_FALSE(m.fake.sounds.musicPlaying);
        EXPECT_FALSE(m.ctx.menu.musiqueEnCours);
        m.regles.demarrerMusique();
        EXPECT_EQ(m.fake.sounds.names(), ouvre ? une + une : QStringList{});
    }
}
