// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a game: the questions copied into BASE.TMP, the checks in their
// order, the players' names, and the hidden reset command.
#include "MenuFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace
{

// 100 records, ten of each theme 0..9 (9 lies beyond the nine themes),
// mixed through the file, then half a record.
std::vector<FicheQuestion> melange()
{
    // Theme (i*7)%10 walks 0, 7, 4, 1, 8, 5, … and gives each theme 0..9 exactly ten records
    // because 7 and 10 share no factor; the level cycles 1, 2, 3.
    std::vector<FicheQuestion> recs;
    for (int i = 0; i < 100; ++i)
        recs.push_back(makeQuestion((i * 7) % 10, 1 + i % 3, QStringLiteral("M%1").arg(i)));
    return recs;
}

// Builds the bytes BASE.TMP should hold: the encoded records of one theme in file order, or of
// every theme when theme is negative.
QByteArray deTheme(const std::vector<FicheQuestion> &recs, int theme)
{
    QByteArray out;
    for (const FicheQuestion &r : recs)
        if (theme < 0 || r.NumTheme == theme)
            out += r.encode();
    return out;
}

} // namespace

TEST_F(MenuTest, LaunchCopiesTheChosenQuestionsByteForByte)
{
    const auto recs = melange();
    dir.writeQuestions("BASE.MVQ", recs);
    // 500 trailing bytes, fewer than a whole record, end the file; every expected result below is
    // built from whole records only, so the launch must leave this tail out.
    dir.write("BASE.MVQ", dir.read("BASE.MVQ") + QByteArray(500, '\x07'));
    baseParDefaut();
    // The personalised case expects themes 1 and 5 and no other, so -1 in ThemesPerso marks a
    // theme as chosen.
    reglages([](FicheReglages &r) {
        r.ThemesPerso[5] = -1;
        r.ThemesPerso[1] = -1;
    });

    struct Cas {
        const char *nom;
        int entree; // combo data: -2 all, -1 personalised, else a theme
        QByteArray attendu;
        bool tous;
    };
    // In the personalised case all theme 1 records come before all theme 5 records, although the
    // two themes are mixed in BASE.MVQ; "Nature" is the entry whose data is theme 3.
    const Cas cas[] = {
        {"TOUS LES THEMES", -2, deTheme(recs, -1), true},
        {"CHOIX PERSONNALISE", -1, deTheme(recs, 1) + deTheme(recs, 5), false},
        {"Nature", 3, deTheme(recs, 3), false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        FormMAIN &m = ouvrir();
        auto *themes = control<QComboBox>(m, "ComboThemes");
        // The entry is found by its data, not its position, since the combo starts with two fixed
        // entries before the themes.
        themes->setCurrentIndex(themes->findData(c.entree));
        EXPECT_EQ(themes->currentText(), QString::fromUtf8(c.nom));
        clic(control<QRadioButton>(m, "OptNbQUESTION(3)"));
        taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Ana"));
        // The loop launches several times in one fixture, so the count is checked against its
        // value before this click.
        const int avant = lancements;
        clic(control<QPushButton>(m, "CommandRUN"));
        ASSERT_EQ(lancements, avant + 1) << messages().join('|').toStdString();
        EXPECT_EQ(dir.read("BASE.TMP"), c.attendu);
        // Only the "TOUS LES THEMES" entry sets TousThemes; a personalised choice or a single
        // theme leaves it false.
        EXPECT_EQ(ctx.parametres.TousThemes, c.tous);
    }
}

TEST_F(MenuTest, PersonalisedSelectionWithNoThemeTickedHasNoQuestion)
{
    baseParDefaut();
    reglages([](FicheReglages &r) {
        r.ThemesPerso[5] = -1;
        r.ThemesPerso[1] = -1;
    });
    FormMAIN &m = ouvrir();
    // Unticking boxes in the options window overrides the two themes the settings ticked, so the
    // personalised entry (index 1) selects nothing.
    control<QCheckBox>(*m.optionsChargees(), "CheckThemes(1)")->setChecked(false);
    control<QCheckBox>(*m.optionsChargees(), "CheckThemes(5)")->setChecked(false);
    control<QComboBox>(m, "ComboThemes")->setCurrentIndex(1);
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Ana"));
    clic(control<QPushButton>(m, "CommandRUN"));
    EXPECT_EQ(messages(),
              QStringList{"Il n'y a pas suffisamment de questions dans la base avec les "
                          "options choisies"});
    // A refused launch writes no working file at all.
    EXPECT_FALSE(dir.exists("BASE.TMP"));
}

// OptNbQUESTION(0) asks for 20; with n records of theme 6 and one of theme 2, 19 is refused and 20
// is enough, so only the chosen theme's records count.
TEST_F(MenuTest, LaunchNeedsAsManyQuestionsAsAsked)
{
    baseParDefaut();
    for (int n : {19, 20}) {
        SCOPED_TRACE(n);
        std::vector<FicheQuestion> recs(n, makeQuestion(6));
        recs.push_back(makeQuestion(2));
        dir.writeQuestions("BASE.MVQ", recs);
        // Dialogs and the launch count are reset each round because the menu is opened again.
        fake.dialogs.clear();
        lancements = 0;
        FormMAIN &m = ouvrir();
        auto *themes = control<QComboBox>(m, "ComboThemes");
        themes->setCurrentIndex(themes->findData(6));
        clic(control<QRadioButton>(m, "OptNbQUESTION(0)"));
        taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Ana"));
        clic(control<QPushButton>(m, "CommandRUN"));
        EXPECT_EQ(lancements, n >= 20 ? 1 : 0);
        EXPECT_EQ(dir.exists("BASE.TMP"), n >= 20);
        EXPECT_EQ(messages().size(), n >= 20 ? 0 : 1);
    }
}

TEST_F(MenuTest, UnreadableQuestionFileIsSaidSoNotCalledTooSmall)
{
    baseParDefaut();
    QFile::remove(dir.file("BASE.MVQ"));
    // A folder with the question file's name cannot be read; the expected message says the game
    // cannot start because of that file, not that it has too few questions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("BASE.MVQ"))); // a folder, not a file
    FormMAIN &m = ouvrir();
    // Clearing after the menu opens keeps any start-up message out of the count, so the one
    // message checked is the launch's.
    fake.dialogs.clear();
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Ana"));
    clic(control<QPushButton>(m, "CommandRUN"));
    EXPECT_EQ(lancements, 0);
    EXPECT_FALSE(dir.exists("BASE.TMP"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(
        QStringLiteral("La partie ne peut pas démarrer : le fichier de questions BASE.MVQ")));
}

TEST_F(MenuTest, NameCheckComesAfterTheCountCheck)
{
    baseParDefaut(); // 12 questions
    const QString peu = QStringLiteral(
        "Il n'y a pas suffisamment de questions dans la base avec les options choisies");
    const QString noms = QStringLiteral("Merci de bien vouloir saisir TOUS les noms des joueurs");
    FormMAIN &m = ouvrir();
    // Two players with only the first name typed: the first launch fails on both checks, and only
    // the count message appears, so the count is checked first.
    clic(control<QRadioButton>(m, "OptionNbJoueurs(1)"));
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Ana"));
    clic(control<QRadioButton>(m, "OptNbQUESTION(0)")); // 20 asked
    clic(control<QPushButton>(m, "CommandRUN"));
    EXPECT_EQ(messages(), QStringList{peu});

    fake.dialogs.clear();
    clic(control<QRadioButton>(m, "OptNbQUESTION(3)")); // 10 asked
    clic(control<QPushButton>(m, "CommandRUN"));
    EXPECT_EQ(messages(), QStringList{noms});
    EXPECT_FALSE(dir.exists("BASE.TMP"));
    EXPECT_EQ(lancements, 0);
}

TEST_F(MenuTest, LaunchHandsTheSetUpToTheGame)
{
    baseParDefaut();
    reglages([](FicheReglages &r) {
        r.ModeDelai = 1;
        r.DelaiRep = 200;
    });
    // A lower-case base.tmp stands beside the data; the launch removes it and writes BASE.TMP, two
    // distinct names on a case-sensitive filesystem.
    dir.write("base.tmp", QByteArray(803 * 3, 'z')); // left by the editor
    // Score 7 is expected back at 0, while player 3's name stays: only the two players in play are
    // set.
    ctx.parametres.Joueurs[0].Score = 7;
    ctx.parametres.Joueurs[2].Nom = QStringLiteral("ANCIEN");
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    ASSERT_TRUE(fake.sounds.musicPlaying);
    clic(control<QRadioButton>(m, "OptionNbJoueurs(1)"));
    // Names are trimmed and put in upper case, "  léa " giving "LÉA", and cut to ten characters,
    // "marc-antoine" giving "MARC-ANTOI".
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("  léa "));
    taper(control<QLineEdit>(m, "TextNomJoueur(1)"), QStringLiteral("marc-antoine"));
    clic(control<QCheckBox>(m, "CheckPari"));
    clic(control<QRadioButton>(m, "OptNbQUESTION(3)"));
    clic(control<QPushButton>(m, "CommandRUN"));

    ASSERT_EQ(lancements, 1) << messages().join('|').toStdString();
    const ParametresPartie &s = ctx.parametres;
    EXPECT_EQ(s.Joueurs[0].Nom, QStringLiteral("LÉA"));
    EXPECT_EQ(s.Joueurs[0].Score, 0);
    EXPECT_EQ(s.Joueurs[1].Nom, QStringLiteral("MARC-ANTOI"));
    EXPECT_EQ(s.Joueurs[2].Nom, QStringLiteral("ANCIEN"));
    EXPECT_EQ(s.NbJoueurs, 2);
    EXPECT_EQ(s.NbQuestions, 10);
    EXPECT_TRUE(s.ModePari);
    EXPECT_TRUE(s.TousThemes);
    EXPECT_FALSE(s.SansLimite);
    // DelaiJingle takes DelaiRep as stored (200), and with ModeDelai 1 SansLimite is false and
    // Cadence 0.3, against 6.0 with no limit at the first start.
    EXPECT_EQ(s.DelaiJingle, 200);
    EXPECT_FLOAT_EQ(s.Cadence, 0.3f);
    EXPECT_EQ(s.FichierQuestions, QStringLiteral("BASE.MVQ"));
    EXPECT_EQ(s.Themes.nom(4), QStringLiteral("Arts & lettres"));
    EXPECT_FALSE(dir.exists("base.tmp"));
    // With every theme chosen and only whole records in BASE.MVQ, the working file is a
    // byte-for-byte copy of it.
    EXPECT_EQ(dir.read("BASE.TMP"), dir.read("BASE.MVQ"));
    // The launch plays sword1.wav and stops the menu music, clearing the flag the context keeps
    // for it.
    EXPECT_EQ(fake.sounds.names().last(), QStringLiteral("sword1.wav"));
    EXPECT_FALSE(fake.sounds.musicPlaying);
    EXPECT_FALSE(ctx.menu.musiqueEnCours);
}

TEST_F(MenuTest, PurgeDebutResetsTheSettingsInAnyCase)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    // Three players with only one name typed: the command is taken before the name check.
    clic(control<QRadioButton>(m, "OptionNbJoueurs(2)"));
    // The name box holds ten characters: no room for spaces around it.
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("purgeDEBUT"));
    clic(control<QPushButton>(m, "CommandRUN"));
    // The settings file is deleted and the player is told to restart; no game starts and no
    // working file is written.
    EXPECT_FALSE(dir.exists("options.prm"));
    EXPECT_EQ(messages(),
              QStringList{"Les options et les scores sont remis à zéro...Veuillez relancer "
                          "le programme pour prendre en compte les changements"});
    EXPECT_EQ(fake.dialogs.last().title, QStringLiteral("Malvido"));
    EXPECT_EQ(lancements, 0);
    EXPECT_FALSE(dir.exists("BASE.TMP"));
}

TEST_F(MenuTest, PurgeDebutOfProtectedOptionsNeedsThePassword)
{
    baseParDefaut();
    // With a password stored, the command alone is refused and the password box is shown.
    reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abc"); });
    FormMAIN &m = ouvrir();
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("PURGEDEBUT"));
    clic(control<QPushButton>(m, "CommandRUN"));
    EXPECT_EQ(messages(), QStringList{"mot de passe incorrect!"});
    EXPECT_TRUE(dir.exists("options.prm"));
    EXPECT_FALSE(control<QLineEdit>(m, "TextPasse")->isHidden());

    // Each round restores the protected settings first, so each of the two words is tried against
    // a fresh options.prm; both delete it.
    for (const char *passe : {"abc", "tilbucho"}) {
        reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abc"); });
        taper(control<QLineEdit>(m, "TextPasse"), QString::fromLatin1(passe));
        clic(control<QPushButton>(m, "CommandRUN"));
        EXPECT_FALSE(dir.exists("options.prm")) << passe;
    }
    EXPECT_EQ(lancements, 0);
}

// Options open beside the menu (opened with the password) when a game is
// started: they are stored first, and the game plays with them. Options
// that cannot be left yet stop the launch, and nothing is half applied.
class LancementOptionsOuvertes : public MenuTest
{
  protected:
    // The menu with its options open beside it, a name typed and 10
    // questions chosen, the limited delay mode and "Aucun son" ticked in
    // the options.
    FormOPTIONS *preparer()
    {
        // The first click on CommandOptions shows the password box, the second, after the
        // password, opens the options beside an enabled menu.
        baseParDefaut();
        reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("clef"); });
        FormMAIN &m = ouvrir();
        clic(control<QPushButton>(m, "CommandOptions"));
        taper(control<QLineEdit>(m, "TextPasse"), QStringLiteral("clef"));
        clic(control<QPushButton>(m, "CommandOptions"));
        FormOPTIONS *o = m.optionsChargees();
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed set-up
        // throws instead.
        if (!o || !o->isVisible() || !m.isEnabled())
            throw std::runtime_error("the options are not open beside the menu");
        taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Léa"));
        clic(control<QRadioButton>(m, "OptNbQUESTION(3)")); // 10 questions
        clic(control<QRadioButton>(*o, "OptionAffTexte(1)"));
        clic(control<QCheckBox>(*o, "CheckAmbiance(0)"));
        return o;
    }
};

TEST_F(LancementOptionsOuvertes, ADelayOutOfRangeStopsTheLaunchAndStoresNothing)
{
    FormOPTIONS *o = preparer();
    // A delay of 5 cannot be left: the launch stops, the options stay visible and options.prm
    // keeps every byte it had.
    taper(control<QLineEdit>(*o, "TextDelaiRep"), QStringLiteral("5"));
    const QByteArray avant = dir.read("options.prm");
    clic(control<QPushButton>(*menu, "CommandRUN"));
    EXPECT_EQ(lancements, 0);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(dir.read("options.prm"), avant);
    EXPECT_FALSE(dir.exists("BASE.TMP"));
}

TEST_F(LancementOptionsOuvertes, OptionsAreStoredThenTheGameStartsWithThem)
{
    FormOPTIONS *o = preparer();
    // A delay of 90 is accepted, stored before the launch, and copied into DelaiJingle; the ticked
    // "Aucun son" box is read back as Ambiance[0] = -1 and becomes SansSon 1.
    taper(control<QLineEdit>(*o, "TextDelaiRep"), QStringLiteral("90"));
    clic(control<QPushButton>(*menu, "CommandRUN"));
    ASSERT_EQ(lancements, 1) << messages().join('|').toStdString();
    Reglages lus(dir.path());
    ASSERT_TRUE(lus.LoadSettings());
    EXPECT_EQ(lus.fiche.ModeDelai, 1);
    EXPECT_EQ(lus.fiche.DelaiRep, 90);
    EXPECT_EQ(lus.fiche.Ambiance[0], -1);
    EXPECT_EQ(ctx.parametres.SansSon, 1);
    EXPECT_EQ(ctx.parametres.DelaiJingle, 90);
    EXPECT_FALSE(ctx.parametres.SansLimite);
    EXPECT_FALSE(o->isVisible());
}

// Two games started at once from one folder: the second launch waits for
// the first to hand its questions over (here: no wait at all) and is
// refused with a clear message; the first game's BASE.TMP is untouched.
TEST_F(MenuTest, ASecondLaunchNeverTakesTheFirstGamesQuestions)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    // No wait for the lock, so the second launch gives up at once instead of waiting for the
    // first.
    ctx.menu.attenteVerrouPartie = 0;

    // A second context with its own fake platform shares the folder but keeps its dialogs apart,
    // so the refusal message can be counted alone.
    FakePlatform autreBureau;
    ContexteJeu autre{autreBureau.platform(), dir.path()};
    autre.menu.mesureEcran = [] { return QSize(1024, 768); };
    autre.menu.attenteVerrouPartie = 0;
    int autresLancements = 0;
    FormMAIN second(autre, [&] { ++autresLancements; });
    second.show();
    control<QLineEdit>(second, "TextNomJoueur(0)")->setText(QStringLiteral("BRUNO"));
    control<QRadioButton>(second, "OptNbQUESTION(3)")->click(); // 10 questions of any theme

    QByteArray vuParLaPartie;
    // The first game's window loads while the second launch is clicked.
    menu.reset();
    // This launch callback runs while the first launch is still under way: it clicks the second
    // menu's start button, then records the BASE.TMP the first game would read.
    menu = std::make_unique<FormMAIN>(ctx, [&] {
        control<QPushButton>(second, "CommandRUN")->click();
        vuParLaPartie = dir.read("BASE.TMP");
        ++lancements;
    });
    menu->show();
    taper(control<QLineEdit>(*menu, "TextNomJoueur(0)"), QStringLiteral("ALICE"));
    // Index 2 is the first theme entry, theme 0; NbQuestions is then forced to 2 after the custom
    // choice set 10, so the two theme 0 records are enough.
    control<QComboBox>(*menu, "ComboThemes")->setCurrentIndex(2); // theme 0: records 1 and 10
    clic(control<QRadioButton>(*menu, "OptNbQUESTION(3)"));
    ctx.parametres.NbQuestions = 2;
    clic(control<QPushButton>(*menu, "CommandRUN"));

    ASSERT_EQ(lancements, 1) << messages().join('|').toStdString();
    EXPECT_EQ(autresLancements, 0);
    ASSERT_EQ(autreBureau.dialogs.shown.size(), 1u);
    EXPECT_TRUE(autreBureau.dialogs.last().text.startsWith(
        QStringLiteral("Une autre partie de Malvido est en train de démarrer dans ce dossier")));
    const QByteArray base = dir.read("BASE.MVQ");
    // With 803 bytes per record, the first game got records 1 and 10 of BASE.MVQ, unchanged by the
    // second launch.
    EXPECT_EQ(vuParLaPartie, base.mid(0, 803) + base.mid(9 * 803, 803));
    // The lock file is gone once the first launch has finished.
    EXPECT_FALSE(dir.exists("BASE.TMP.verrou"));

    // Once the first game has its questions, the second starts.
    control<QPushButton>(second, "CommandRUN")->click();
    EXPECT_EQ(autresLancements, 1);
}
