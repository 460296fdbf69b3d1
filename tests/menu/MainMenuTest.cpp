// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's start-up, its choices and the files it reads.
#include "MenuFixture.h"

#include "FichierFiches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <sys/stat.h>

namespace
{

// Lists the combo's entries as shown, in order.
QStringList elementsCombo(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

TEST_F(MenuTest, FirstStartWithoutSettingsFile)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();

    // A missing settings file is created empty, and the six best-score rows show no name and "0
    // %".
    EXPECT_TRUE(dir.exists("options.prm"));
    EXPECT_EQ(QFileInfo(dir.file("options.prm")).size(), 0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(control<QLabel>(m, "LabelNom", k)->text(), QString());
        EXPECT_EQ(control<QLabel>(m, "LabelScore", k)->text(), QStringLiteral("0 %"));
    }
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
    // The defaults are 50 questions (second radio button), one player, no bet and no skirmish.
    EXPECT_EQ(ctx.parametres.NbQuestions, 50);
    EXPECT_EQ(ctx.parametres.NbJoueurs, 1);
    EXPECT_FALSE(ctx.parametres.ModePari);
    EXPECT_FALSE(ctx.parametres.ModeEscarmouche);
    EXPECT_TRUE(control<QRadioButton>(m, "OptNbQUESTION(1)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(m, "OptionNbJoueurs(0)")->isChecked());
    EXPECT_EQ(control<QComboBox>(m, "ComboThemes")->currentText(),
              QStringLiteral("TOUS LES THEMES"));
    // Two fixed entries come first, then the theme names of the default base.
    EXPECT_EQ(elementsCombo(control<QComboBox>(m, "ComboThemes")),
              (QStringList{"TOUS LES THEMES", "CHOIX PERSONNALISE", "Géographie", "Histoire",
                           "Sciences", "Nature", "Arts & lettres", "Musique", "Sport", "Cinéma",
                           "Langue française"}));
    EXPECT_EQ(control<QCheckBox>(m, "CheckPari")->text(), QStringLiteral("Mode PARI Désactivé"));
    EXPECT_TRUE(control<QCheckBox>(m, "CheckEscarmouche")->isHidden());
    EXPECT_FALSE(control<QCheckBox>(m, "CheckEscarmouche")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(m, "TextPasse")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(m, "TextNomJoueur(1)")->isHidden());
    EXPECT_FALSE(control<QScrollBar>(m, "VScroll1")->isEnabled());
    EXPECT_EQ(control<QLabel>(m, "Label6")->text(), QString());

    // The options window is loaded hidden and already shows the counts.
    FormOPTIONS *options = m.optionsChargees();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isVisible());
    // The labels count records per theme: 2 for theme 0, 1 for theme 8, 12 in all.
    EXPECT_EQ(control<QLabel>(*options, "LabelTheme(0)")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(*options, "LabelTheme(8)")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLabel>(*options, "LabelTotal")->text(), QStringLiteral("12"));
    // In a button's text a lone & marks a shortcut key, so the theme name's ampersand is doubled
    // to show as itself.
    EXPECT_EQ(control<QCheckBox>(*options, "CheckThemes(4)")->text(),
              QStringLiteral("Arts && lettres"));
    EXPECT_TRUE(control<QRadioButton>(*options, "OptionAffTexte(0)")->isChecked());
    // With no settings, there is no time limit, a cadence of 6.0 and a 60 jingle delay.
    EXPECT_TRUE(ctx.parametres.SansLimite);
    EXPECT_FLOAT_EQ(ctx.parametres.Cadence, 6.0f);
    EXPECT_EQ(ctx.parametres.DelaiJingle, 60);

    // Music on once the menu is shown, no message, and the design state of
    // the editor button.
    EXPECT_FALSE(fake.sounds.musicPlaying);
    // The music starts only once the clock runs after the menu is shown, not while it is being
    // built.
    horloge().advance(10);
    EXPECT_TRUE(fake.sounds.musicPlaying);
    EXPECT_TRUE(fake.sounds.musicFile.endsWith(QLatin1String("twinp.mid")));
    EXPECT_TRUE(fake.dialogs.shown.empty());
    EXPECT_TRUE(control<QPushButton>(m, "CommandEdit")->isHidden());
}

TEST_F(MenuTest, ThemeWithEmptyNameLeavesAGapButKeepsNumbers)
{
    const auto recs = questionsOfThemes({4, 3, 4, 2, 4, 4, 4, 3, 4, 4, 4, 4, 4, 8});
    dir.writeQuestions("BASE.MVQ", recs);
    dir.writeThemes("BASE.MVQ",
                    {"Zéro", "Un", "Deux", "", "Quatre", "Cinq", "Six", "Sept", "Huit"});
    // The theme with an empty name is left out of the combo and its check box is hidden, so combo
    // positions no longer match theme numbers.
    FormMAIN &m = ouvrir();
    EXPECT_EQ(elementsCombo(control<QComboBox>(m, "ComboThemes")),
              (QStringList{"TOUS LES THEMES", "CHOIX PERSONNALISE", "Zéro", "Un", "Deux", "Quatre",
                           "Cinq", "Six", "Sept", "Huit"}));
    EXPECT_TRUE(control<QCheckBox>(*m.optionsChargees(), "CheckThemes(3)")->isHidden());
    EXPECT_FALSE(control<QCheckBox>(*m.optionsChargees(), "CheckThemes(4)")->isHidden());

    // The entry "Quatre" plays theme 4.
    control<QComboBox>(m, "ComboThemes")->setCurrentIndex(5);
    clic(control<QRadioButton>(m, "OptNbQUESTION(3)"));
    taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("ana"));
    clic(control<QPushButton>(m, "CommandRUN"));
    ASSERT_EQ(lancements, 1) << messages().join('|').toStdString();
    QByteArray attendu;
    for (const FicheQuestion &r : recs)
        if (r.NumTheme == 4)
            attendu += r.encode();
    EXPECT_EQ(dir.read("BASE.TMP"), attendu);
}

// The player count shows one name box per player; the skirmish, offered
// with two players or more, is switched off with one.
TEST_F(MenuTest, PlayerCountShowsTheNameBoxesAndAllowsTheSkirmish)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();
    auto *escarmouche = control<QCheckBox>(m, "CheckEscarmouche");

    // Three players show three name boxes and make the skirmish available.
    clic(control<QRadioButton>(m, "OptionNbJoueurs(2)"));
    EXPECT_EQ(ctx.parametres.NbJoueurs, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(control<QLineEdit>(m, "TextNomJoueur", i)->isHidden()) << i;
    EXPECT_TRUE(escarmouche->isEnabled());
    escarmouche->setChecked(true); // the box is hidden: only code reaches it
    EXPECT_TRUE(ctx.parametres.ModeEscarmouche);

    // Going back to one player hides the other boxes and unticks, disables and switches off the
    // skirmish.
    clic(control<QRadioButton>(m, "OptionNbJoueurs(0)"));
    EXPECT_EQ(ctx.parametres.NbJoueurs, 1);
    EXPECT_FALSE(control<QLineEdit>(m, "TextNomJoueur(0)")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(m, "TextNomJoueur(1)")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(m, "TextNomJoueur(2)")->isHidden());
    EXPECT_FALSE(escarmouche->isEnabled());
    EXPECT_FALSE(escarmouche->isChecked());
    EXPECT_FALSE(ctx.parametres.ModeEscarmouche);
}

TEST_F(MenuTest, FixedQuestionCountsLeaveTheScrollBarOff)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();
    // The three fixed buttons ask for 20, 50 and 100 questions; only the custom choice enables the
    // scroll bar.
    const int attendus[] = {20, 50, 100};
    for (int i = 0; i < 3; ++i) {
        clic(control<QRadioButton>(m, "OptNbQUESTION", i));
        EXPECT_EQ(ctx.parametres.NbQuestions, attendus[i]);
        EXPECT_FALSE(control<QScrollBar>(m, "VScroll1")->isEnabled()) << i;
    }
}

// "Personnalisé :" starts at 10 questions; the scroll bar moves by 5, by 10
// a page, from 10 to 95, and the box shows the count.
TEST_F(MenuTest, CustomQuestionCountFollowsTheScrollBar)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();
    auto *defile = control<QScrollBar>(m, "VScroll1");
    auto *nombre = control<QLineEdit>(m, "TextNBquestPERSO");
    clic(control<QRadioButton>(m, "OptNbQUESTION(3)"));
    EXPECT_EQ(ctx.parametres.NbQuestions, 10);
    EXPECT_TRUE(defile->isEnabled());
    // Each move of the scroll bar updates both the count and the box that shows it.
    defile->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(ctx.parametres.NbQuestions, 95);
    EXPECT_EQ(nombre->text(), QStringLiteral("95"));
    defile->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(ctx.parametres.NbQuestions, 90);
    defile->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(ctx.parametres.NbQuestions, 80);
    defile->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(ctx.parametres.NbQuestions, 10);
    EXPECT_EQ(nombre->text(), QStringLiteral("10"));
}

TEST_F(MenuTest, BetAndSkirmishSwitches)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();
    auto *pari = control<QCheckBox>(m, "CheckPari");
    auto *escarmouche = control<QCheckBox>(m, "CheckEscarmouche");
    // The bet box shows its state in its own text and in bold.
    clic(pari);
    EXPECT_TRUE(ctx.parametres.ModePari);
    EXPECT_EQ(pari->text(), QStringLiteral("Mode PARI Activé"));
    EXPECT_TRUE(pari->font().bold());

    // Skirmish switched on with two players switches the bet mode off.
    clic(control<QRadioButton>(m, "OptionNbJoueurs(1)"));
    // The skirmish is switched on through code, since its box is hidden; this clears the bet mode,
    // its tick, its text and its bold.
    escarmouche->setChecked(true);
    EXPECT_EQ(escarmouche->text(), QStringLiteral("Mode ESCARMOUCHE Activé"));
    EXPECT_FALSE(ctx.parametres.ModePari);
    EXPECT_FALSE(pari->isChecked());
    EXPECT_EQ(pari->text(), QStringLiteral("Mode PARI Désactivé"));
    EXPECT_FALSE(pari->font().bold());
    // Bet mode on again leaves the skirmish on.
    clic(pari);
    EXPECT_TRUE(ctx.parametres.ModePari);
    EXPECT_TRUE(ctx.parametres.ModeEscarmouche);
}

TEST_F(MenuTest, SettingsShowInTheMenu)
{
    baseParDefaut();
    reglages([](FicheReglages &r) {
        // Names and percentages of the best scores fill the six rows of the menu.
        r.NomScore = {"ZOÉ", "MARC", "", "", "", ""};
        r.PourcentScore = {95, 80, 0, 0, 0, 0};
        // The menu message shows trimmed, in the menu and in the options window alike.
        r.MessageMenu = QStringLiteral("  Lycée Victor-Hugo  ");
        // Both ambiance flags at -1 switch off sound and music, so no music plays.
        r.Ambiance = {-1, -1};
        // A -1 in ThemesPerso shows as a ticked theme box; ModeDelai 1 selects the second display
        // option.
        r.ThemesPerso[2] = -1;
        r.ModeDelai = 1;
        r.DelaiRep = 120;
    });
    // Names left in the game parameters fill the name boxes when the menu opens.
    ctx.parametres.Joueurs[0].Nom = QStringLiteral("LÉA");
    ctx.parametres.Joueurs[1].Nom = QStringLiteral("MARC");
    FormMAIN &m = ouvrir();
    EXPECT_EQ(control<QLabel>(m, "LabelNom(0)")->text(), QStringLiteral("ZOÉ"));
    EXPECT_EQ(control<QLabel>(m, "LabelScore(0)")->text(), QStringLiteral("95 %"));
    EXPECT_EQ(control<QLabel>(m, "LabelScore(1)")->text(), QStringLiteral("80 %"));
    EXPECT_EQ(control<QLabel>(m, "Label6")->text(), QStringLiteral("Lycée Victor-Hugo"));
    EXPECT_EQ(control<QLineEdit>(*m.optionsChargees(), "Text1")->text(),
              QStringLiteral("Lycée Victor-Hugo"));
    EXPECT_EQ(ctx.parametres.SansSon, 1);
    EXPECT_EQ(ctx.parametres.SansMusique, 1);
    EXPECT_FALSE(fake.sounds.musicPlaying);
    EXPECT_TRUE(control<QCheckBox>(*m.optionsChargees(), "CheckThemes(2)")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*m.optionsChargees(), "CheckThemes(1)")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*m.optionsChargees(), "OptionAffTexte(1)")->isChecked());
    // The names of the last game come back.
    EXPECT_EQ(control<QLineEdit>(m, "TextNomJoueur(0)")->text(), QStringLiteral("LÉA"));
    EXPECT_EQ(control<QLineEdit>(m, "TextNomJoueur(1)")->text(), QStringLiteral("MARC"));
}

TEST_F(MenuTest, DamagedFilesOpenTheMenuAndLoseNothing)
{
    // Two whole records of theme 1, one of theme 12, then half a record.
    std::vector<FicheQuestion> recs = questionsOfThemes({1, 12, 1});
    dir.writeQuestions("BASE.MVQ", recs);
    // 400 bytes, less than a record, follow the three whole records.
    QByteArray octets = dir.read("BASE.MVQ") + QByteArray(400, 'x');
    dir.write("BASE.MVQ", octets);
    // A theme file shorter than a record yields no theme names, so the combo keeps only its two
    // fixed entries.
    dir.write("BASE.prm", QByteArray("Histoire"));             // shorter than a record
    dir.write("options.prm", QByteArray::fromHex("FFFF0000")); // short settings
    FormMAIN &m = ouvrir();

    EXPECT_EQ(elementsCombo(control<QComboBox>(m, "ComboThemes")),
              (QStringList{"TOUS LES THEMES", "CHOIX PERSONNALISE"}));
    FormOPTIONS *options = m.optionsChargees();
    // The total counts all three whole records, while the per-theme labels add up to 2: theme 12,
    // beyond the nine labels, counts only in the total.
    EXPECT_EQ(control<QLabel>(*options, "LabelTotal")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<QLabel>(*options, "LabelTheme(1)")->text(), QStringLiteral("2"));
    int total = 0;
    for (int t = 0; t < 9; ++t)
        total += control<QLabel>(*options, "LabelTheme", t)->text().toInt();
    EXPECT_EQ(total, 2);
    EXPECT_TRUE(control<QCheckBox>(*options, "CheckThemes(0)")
                    ->isChecked()); // the short settings' first flag
    // The menu repairs nothing: all three damaged files keep every byte, and no message is shown.
    EXPECT_EQ(dir.read("BASE.MVQ"), octets);
    EXPECT_EQ(dir.read("BASE.prm"), QByteArray("Histoire"));
    EXPECT_EQ(dir.read("options.prm"), QByteArray::fromHex("FFFF0000"));
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

TEST_F(MenuTest, MissingQuestionAndThemeFilesAreCreatedEmpty)
{
    // A missing question file named in the settings is created with its .prm theme file; with no
    // themes the combo has two entries, every theme box is hidden and the total is 0.
    reglages([](FicheReglages &r) { r.FichierDefaut = QStringLiteral("QUIZ.MVQ"); });
    FormMAIN &m = ouvrir();
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("QUIZ.MVQ"));
    EXPECT_TRUE(dir.exists("QUIZ.MVQ"));
    EXPECT_TRUE(dir.exists("QUIZ.prm"));
    EXPECT_EQ(control<QComboBox>(m, "ComboThemes")->count(), 2);
    for (int t = 0; t < 9; ++t)
        EXPECT_TRUE(control<QCheckBox>(*m.optionsChargees(), "CheckThemes", t)->isHidden());
    EXPECT_EQ(control<QLabel>(*m.optionsChargees(), "LabelTotal")->text(), QStringLiteral("0"));

    // A stored name that leaves the program directory is not followed.
    reglages([](FicheReglages &r) { r.FichierDefaut = QStringLiteral("../X.MVQ"); });
    // Cleared so the menu reads the file name from the settings again instead of keeping the one
    // already chosen.
    ctx.parametres.FichierQuestions.clear();
    ouvrir();
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
}

// A folder that does not exist cannot receive any file, even for root.
TEST_F(MenuTest, ProgramDirectoryThatCannotBeWrittenIsReportedOnce)
{
    // This context points to a subfolder that is never created, so nothing can be written there.
    ContexteJeu absent(fake.platform(), dir.file("absent"));
    absent.menu.mesureEcran = ctx.menu.mesureEcran;
    {
        // The menu still opens, with one exclamation message and the two fixed combo entries; it
        // is destroyed before the second menu is built.
        FormMAIN m(absent, [] {});
        ASSERT_EQ(fake.dialogs.shown.size(), 1u);
        EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("ne peut pas écrire")));
        EXPECT_EQ(fake.dialogs.last().icon, Icon::Exclamation);
        EXPECT_EQ(control<QComboBox>(m, "ComboThemes")->count(), 2);
    }
    // A second menu on the same context adds no message: the warning is given once, through the
    // context flag reset later as dossierProtegeSignale.
    FormMAIN encore(absent, [] {});
    EXPECT_EQ(fake.dialogs.shown.size(), 1u);
}

// A launch cannot write its working file: a clear message, no game.
TEST_F(MenuTest, LaunchInAProgramDirectoryThatCannotBeWrittenSaysWhy)
{
    ContexteJeu absent(fake.platform(), dir.file("absent"));
    absent.menu.mesureEcran = ctx.menu.mesureEcran;
    int parties = 0;
    FormMAIN m(absent, [&parties] { ++parties; });
    fake.dialogs.clear();
    control<QLineEdit>(m, "TextNomJoueur", 0)->setText(QStringLiteral("ana"));
    control<QPushButton>(m, "CommandRUN")->click();
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    // The failed launch names the working file it could not write, and the game callback never
    // runs.
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("BASE.TMP")));
    EXPECT_EQ(parties, 0);
}

// Special files where the game expects its data files: the menu opens at
// once (a pipe is never opened, a device never read), says what is wrong
// in French, and creates nothing.
TEST_F(MenuTest, SpecialFilesInPlaceOfDataFilesNeverHoldTheMenu)
{
    baseParDefaut();
    struct Cas {
        const char *nom;
        bool tube; // else a link to /dev/zero
    };
    const Cas cas[] = {{"conseils.txt", true},
                       {"options.prm", true},
                       {"BASE.prm", true},
                       {"conseils.txt", false},
                       {"BASE.MVQ", false}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dir.file(QString::fromLatin1(c.nom));
        // A regular file's contents are kept to be put back after the case; for a missing file
        // nothing is kept.
        const QByteArray sauve = QFileInfo(chemin).isFile() ? dir.read(c.nom) : QByteArray();
        QFile::remove(chemin);
        // A named pipe opened for reading waits for a writer, and /dev/zero never ends, so the
        // menu would hang if it opened the pipe or read the device.
        if (c.tube)
            ASSERT_EQ(::mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), chemin));
        fake.dialogs.clear();
        // Clearing these two makes each case start like a new run, with the file name read again
        // and the folder warning allowed once more.
        ctx.parametres.FichierQuestions.clear();
        ctx.menu.dossierProtegeSignale = false;
        FormMAIN &m = ouvrir();
        horloge().advance(10);
        // No tips window appears in any case, even when conseils.txt is the special file.
        EXPECT_EQ(m.conseil(), nullptr);
        // Only a special options.prm must produce exactly one message; the others may open
        // silently.
        if (QLatin1String(c.nom) == QLatin1String("options.prm")) {
            ASSERT_EQ(fake.dialogs.shown.size(), 1u);
            EXPECT_TRUE(fake.dialogs.last().text.contains(
                QStringLiteral("ce n'est pas un fichier ordinaire")))
                << fake.dialogs.last().text.toStdString();
        }
        if (QLatin1String(c.nom) == QLatin1String("BASE.MVQ")) {
            // Counted as no question; a launch says why it cannot read it.
            taper(control<QLineEdit>(m, "TextNomJoueur(0)"), QStringLiteral("Léa"));
            clic(control<QPushButton>(m, "CommandRUN"));
            EXPECT_EQ(lancements, 0);
            EXPECT_TRUE(fake.dialogs.last().text.contains(
                QStringLiteral("ce n'est pas un fichier ordinaire")))
                << fake.dialogs.last().text.toStdString();
        }
        // The special file goes and any saved contents return, so later cases start from the
        // default files.
        QFile::remove(chemin);
        if (!sauve.isEmpty())
            dir.write(c.nom, sauve);
    }
}

// options.prm a folder: the message names that cause, in French; a
// damaged default file name is ignored, never created.
TEST_F(MenuTest, MessagesNameTheRealCauseAndJunkNamesAreIgnored)
{
    baseParDefaut();
    // With a folder in place of options.prm, the one message says so and not that the folder
    // cannot be written; the combo still has all eleven entries.
    QDir(dir.path()).mkdir(QStringLiteral("options.prm"));
    FormMAIN &m = ouvrir();
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("c'est un dossier")))
        << fake.dialogs.last().text.toStdString();
    EXPECT_FALSE(fake.dialogs.last().text.contains(QStringLiteral("ne peut pas écrire")));
    EXPECT_EQ(control<QComboBox>(m, "ComboThemes")->count(), 11);
    QDir(dir.path()).rmdir(QStringLiteral("options.prm"));

    // The literal is split because a \x escape takes every hex digit after it, and "\x01C" would
    // be one character; the names hold control characters, the wrong extension or an extension
    // alone.
    for (const QString &junk : {QStringLiteral("AB\x01"
                                               "C.MVQ"),
                                QStringLiteral("X\u0085Y.MVQ"), QStringLiteral("X\u0081Y.MVQ"),
                                QStringLiteral("NOTES.TXT"), QStringLiteral(".mvq")}) {
        reglages([&junk](FicheReglages &r) { r.FichierDefaut = junk; });
        ctx.parametres.FichierQuestions.clear();
        // The file list before and after opening must match: a rejected name falls back to
        // BASE.MVQ and no file is created for it.
        const QStringList avant = QDir(dir.path()).entryList(QDir::Files);
        ouvrir();
        EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), avant);
    }
}

// Scratch copies that killed rewrites left in the program directory and in
// Import/ go once the game's menu is first on screen, once per run.
TEST_F(MenuTest, StaleScratchCopiesGoOnceTheMenuIsOnScreen)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Import")));
    // Three hidden scratch copies of 803 bytes, two in the program folder and one in Import, all
    // gone after the first opening, with brouillonsEnleves set.
    const QStringList copies{".options.prm.malvido-99999-0.tmp", ".BASE.MVQ.malvido-99999-1.tmp",
                             "Import/.BASE.MVQ.malvido-99999-2.tmp"};
    for (const QString &c : copies)
        dir.write(c, QByteArray(803, 'x'));
    ouvrir();
    for (const QString &c : copies)
        EXPECT_FALSE(dir.exists(c)) << c.toStdString();
    EXPECT_TRUE(ctx.menu.brouillonsEnleves);
}
