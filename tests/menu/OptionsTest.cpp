// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen: its opening behind a password, its reglages, the
// answer delay handed to the game, and the question-file chooser.
#include "MenuFixture.h"

#include "ConfigJeu.h"
#include "FormConseil.h"
#include "form_fichier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QWindow>

namespace
{

const QString Incorrect = QStringLiteral("mot de passe incorrect!");

QByteArray champ(const QByteArray &octets, int offset, int taille)
{
    return octets.mid(offset, taille);
}

// A set-up with a limited answer delay of 300 (typing speed 60 / 300).
void delaiDe300(FicheReglages &r)
{
    r.ModeDelai = 1;
    r.DelaiRep = 300;
}

// The options' chooser, opened by "BoutFile" over the options window.
form_fichier *ouvrirSelecteur(FormOPTIONS &o)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last chooser
    QTest::mouseClick(control<QPushButton>(o, "BoutFile"), Qt::LeftButton);
    return o.selecteur();
}

void ouvrirFichier(form_fichier &f, const QString &nom)
{
    control<QLineEdit>(f, "Text1")->setText(nom);
    QTest::mouseClick(control<QPushButton>(f, "bout_open"), Qt::LeftButton);
}

// Ticks or unticks "Proposer le mode ESCARMOUCHE" in the options and leaves
// them.
void basculerProposition(FormMAIN &m)
{
    QTest::mouseClick(control<QPushButton>(m, "CommandOptions"), Qt::LeftButton);
    FormOPTIONS *o = m.optionsChargees();
    if (!o)
        throw std::runtime_error("the options window is not loaded");
    auto *proposer = control<QCheckBox>(*o, "CheckProposerEscarmouche");
    QTest::mouseClick(proposer, Qt::LeftButton, {}, QPoint(8, proposer->height() / 2));
    QTest::mouseClick(control<QPushButton>(*o, "CommandQuit"), Qt::LeftButton);
}

} // namespace

TEST_F(MenuTest, OptionsBehindAPassword)
{
    baseParDefaut();
    reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abcde"); });
    FormMAIN &m = ouvrir();

    // The first click reveals the password box and reports a wrong password.
    clic(control<QPushButton>(m, "CommandOptions"));
    EXPECT_FALSE(control<QLineEdit>(m, "TextPasse")->isHidden());
    EXPECT_EQ(messages(), QStringList{Incorrect});
    EXPECT_FALSE(m.optionsChargees()->isVisible());

    struct Cas {
        const char *saisi;
        bool ouvre;
    };
    const Cas cas[] = {{"ABCDE", false}, {"abcd", false},    {"", false},
                       {"abcde", true},  {"tilbucho", true}, {"TILBUCHO", false}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.saisi);
        fake.dialogs.clear();
        m.optionsChargees()->hide();
        taper(control<QLineEdit>(m, "TextPasse"), QString::fromUtf8(c.saisi));
        clic(control<QPushButton>(m, "CommandOptions"));
        EXPECT_EQ(m.optionsChargees()->isVisible(), c.ouvre);
        EXPECT_EQ(messages(), c.ouvre ? QStringList{} : QStringList{Incorrect});
        EXPECT_TRUE(control<QLineEdit>(m, "TextPasse")->text().isEmpty());
        EXPECT_TRUE(m.isEnabled()); // the protected path leaves the menu usable
    }
}

TEST_F(MenuTest, MasterPasswordIsASettingOfTheGame)
{
    baseParDefaut();
    reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abcde"); });
    dir.write(configJeu::NomFichier, "[General]\nmotDePasseMaitre=sesame\n");
    FormMAIN &m = ouvrir();
    taper(control<QLineEdit>(m, "TextPasse"), QStringLiteral("tilbucho"));
    clic(control<QPushButton>(m, "CommandOptions"));
    EXPECT_EQ(messages(), QStringList{Incorrect});
    taper(control<QLineEdit>(m, "TextPasse"), QStringLiteral("sesame"));
    clic(control<QPushButton>(m, "CommandOptions"));
    EXPECT_TRUE(m.optionsChargees()->isVisible());
}

TEST_F(MenuTest, LeavingTheOptionsSetsOrRemovesThePassword)
{
    struct Cas {
        const char *passe1, *passe2;
        QByteArray stocke;
        const char *message; // nullptr: none
        bool boiteVisible;
    };
    const Cas cas[] = {
        {"", "", "        ", nullptr, false},
        {"  ", "  ", "        ", nullptr, false},
        {"secret", "secreT", "        ",
         "La saisie du mot de passe a échoué car les deux mots de passe saisies étaient "
         "différents...",
         false},
        {"secret", "secret", "secret  ",
         "LES OPTIONS SONT MAINTENANT PROTEGEES PAR UN MOT DE PASSE!", true},
    };
    baseParDefaut();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.passe1 + std::string("/") + c.passe2);
        reglages([](FicheReglages &r) { r.MotDePasse.clear(); });
        fake.dialogs.clear();
        FormMAIN &m = ouvrir();
        clic(control<QPushButton>(m, "CommandOptions"));
        EXPECT_FALSE(m.isEnabled());
        FormOPTIONS *o = m.optionsChargees();
        control<QLineEdit>(*o, "TextPasse1")->setText(QString::fromUtf8(c.passe1));
        control<QLineEdit>(*o, "TextPasse2")->setText(QString::fromUtf8(c.passe2));
        clic(control<QPushButton>(*o, "CommandQuit"));
        EXPECT_EQ(champ(dir.read("options.prm"), 89, 8), c.stocke);
        EXPECT_EQ(ctx.menu.MotDePasseCourant, QString::fromLatin1(c.stocke).trimmed());
        EXPECT_EQ(messages(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(control<QLineEdit>(m, "TextPasse")->isHidden(), !c.boiteVisible);
        EXPECT_TRUE(m.isEnabled());
        EXPECT_EQ(m.optionsChargees(), nullptr); // unloaded
    }
}

TEST_F(MenuTest, LeavingTheOptionsStoresTheSettingsAndTheDefaultFile)
{
    baseParDefaut();
    dir.writeQuestions("AUTRE.MVQ", questionsOfThemes({0}));
    reglages([](FicheReglages &r) {
        r.FichierDefaut = QStringLiteral("BASE.MVQ");
        r.NomScore[0] = QStringLiteral("ZOÉ");
        r.PourcentScore[0] = 90;
        r.SansConseil = 0; // there is no tips file
    });
    ctx.parametres.FichierQuestions = QStringLiteral("AUTRE.MVQ"); // chosen before a game
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    EXPECT_EQ(control<QLabel>(*o, "Label5")->text(), QStringLiteral("AUTRE.MVQ"));
    EXPECT_FALSE(control<QCheckBox>(*o, "CheckFileActif")->isChecked());
    clic(control<QCheckBox>(*o, "CheckThemes(1)"));
    clic(control<QCheckBox>(*o, "CheckAmbiance(0)"));
    clic(control<QCheckBox>(*o, "CheckMessage"));
    clic(control<QCheckBox>(*o, "CheckBonus"));
    taper(control<QLineEdit>(*o, "Text1"), QStringLiteral("Bonjour à tous"));
    clic(control<QRadioButton>(*o, "OptionAffTexte(1)"));
    control<QScrollBar>(*o, "VScrollDelaiREP")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    clic(control<QPushButton>(*o, "CommandQuit"));

    const QByteArray b = dir.read("options.prm");
    ASSERT_EQ(b.size(), 180);
    EXPECT_EQ(champ(b, 0, 4), QByteArray::fromHex("0000FFFF"));
    EXPECT_EQ(champ(b, 18, 4), QByteArray::fromHex("FFFF0000"));
    EXPECT_EQ(b[22], 1);
    EXPECT_EQ(champ(b, 23, 10), QByteArray("ZO\xC9       ")); // scores as loaded
    EXPECT_EQ(b[83], char(90));
    EXPECT_EQ(champ(b, 97, 2), QByteArray::fromHex("FFFF"));
    EXPECT_EQ(champ(b, 99, 15), QByteArray("Bonjour \xE0 tous "));
    EXPECT_EQ(champ(b, 165, 2), QByteArray::fromHex("5A00")); // 90
    EXPECT_EQ(champ(b, 167, 12), QByteArray("BASE.MVQ    ")); // unticked: kept
    EXPECT_EQ(b[179], 1);
    EXPECT_EQ(control<QLabel>(m, "Label6")->text(), QStringLiteral("Bonjour à tous"));
    EXPECT_EQ(ctx.menu.FichierDefautCourant, QStringLiteral("AUTRE.MVQ"));

    // Opened again in the same run, the file in use is the current default.
    clic(control<QPushButton>(m, "CommandOptions"));
    o = m.optionsChargees();
    EXPECT_TRUE(control<QCheckBox>(*o, "CheckFileActif")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*o, "CheckMessage")->isChecked());
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_EQ(champ(dir.read("options.prm"), 167, 12), QByteArray("AUTRE.MVQ   "));
}

TEST_F(MenuTest, AnswerDelayValuesFollowTheModeAndTheScrollBar)
{
    baseParDefaut();
    reglages(delaiDe300);
    FormMAIN &m = ouvrir();
    ParametresPartie &s = ctx.parametres;
    FormOPTIONS *o = m.optionsChargees();
    auto *delai = control<QLineEdit>(*o, "TextDelaiRep");
    auto *defile = control<QScrollBar>(*o, "VScrollDelaiREP");
    EXPECT_FALSE(s.SansLimite);
    EXPECT_EQ(s.DelaiJingle, 300);
    EXPECT_FLOAT_EQ(s.Cadence, 0.2f);
    EXPECT_EQ(delai->text(), QStringLiteral("300"));
    EXPECT_TRUE(delai->isEnabled());

    clic(control<QRadioButton>(*o, "OptionAffTexte(0)"));
    EXPECT_TRUE(s.SansLimite);
    EXPECT_FLOAT_EQ(s.Cadence, 6.0f);
    EXPECT_FALSE(delai->isEnabled());
    EXPECT_FALSE(defile->isEnabled());

    clic(control<QRadioButton>(*o, "OptionAffTexte(1)"));
    EXPECT_FALSE(s.SansLimite);
    EXPECT_EQ(s.DelaiJingle, 300);
    EXPECT_FLOAT_EQ(s.Cadence, 0.2f);

    defile->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(delai->text(), QStringLiteral("310"));
    EXPECT_EQ(s.DelaiJingle, 310);
    EXPECT_FLOAT_EQ(s.Cadence, 60.0f / 310);
    defile->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(s.DelaiJingle, 280);
}

// Outside 10..32000 a typed delay is refused and the window stays.
TEST_F(MenuTest, TypedAnswerDelayOutOfRangeKeepsTheOptionsOpen)
{
    baseParDefaut();
    reglages(delaiDe300);
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    for (const char *refuse : {"5", "32001", "abc"}) {
        fake.dialogs.clear();
        taper(control<QLineEdit>(*o, "TextDelaiRep"), QString::fromLatin1(refuse));
        clic(control<QPushButton>(*o, "CommandQuit"));
        EXPECT_EQ(m.optionsChargees(), o) << refuse;
        ASSERT_EQ(fake.dialogs.shown.size(), 1u);
        EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("entre 10 et 32000")));
    }
    EXPECT_EQ(ctx.parametres.DelaiJingle, 300);
}

// A typed delay is stored on leaving and counts once the options are loaded
// again.
TEST_F(MenuTest, TypedAnswerDelayCountsOnceTheOptionsAreLoadedAgain)
{
    baseParDefaut();
    reglages(delaiDe300);
    FormMAIN &m = ouvrir();
    ParametresPartie &s = ctx.parametres;
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    taper(control<QLineEdit>(*o, "TextDelaiRep"), QStringLiteral("45"));
    EXPECT_EQ(s.DelaiJingle, 300);
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_EQ(champ(dir.read("options.prm"), 165, 2), QByteArray::fromHex("2D00"));
    m.options(); // loaded again, as the launch does
    EXPECT_EQ(s.DelaiJingle, 45);
    EXPECT_FLOAT_EQ(s.Cadence, 60.0f / 45);
}

TEST_F(MenuTest, OptionSwitchesActAtOnce)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    clic(control<QPushButton>(m, "CommandOptions"));
    EXPECT_EQ(fake.sounds.names(), (QStringList{"twinp.mid", "ding.wav"}));
    FormOPTIONS *o = m.optionsChargees();
    clic(control<QCheckBox>(*o, "CheckEDIT"));
    EXPECT_FALSE(control<QPushButton>(m, "CommandEdit")->isHidden());
    clic(control<QCheckBox>(*o, "CheckEDIT"));
    EXPECT_TRUE(control<QPushButton>(m, "CommandEdit")->isHidden());
    clic(control<QCheckBox>(*o, "CheckAmbiance(0)"));
    EXPECT_EQ(ctx.parametres.SansSon, 1);
    clic(control<QCheckBox>(*o, "CheckAmbiance(1)"));
    EXPECT_EQ(ctx.parametres.SansMusique, 1);
    EXPECT_TRUE(fake.sounds.musicPlaying); // the running music goes on
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_EQ(fake.sounds.names().count(QStringLiteral("ding.wav")), 1); // sounds are off
}

// The chooser holds the options window while it is open; the game never
// creates a file; an empty name and an unsafe name keep it open.
TEST_F(MenuTest, ChooserRefusesAnEmptyOrUnsafeName)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    form_fichier *f = ouvrirSelecteur(*o);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(f->findChild<QPushButton *>("Command2"), nullptr);

    ouvrirFichier(*f, {});
    EXPECT_EQ(messages(), QStringList{"Vous devez sélectionnez un fichier"});
    EXPECT_EQ(fake.dialogs.last().title, QStringLiteral("Erreur"));
    fake.dialogs.clear();
    ouvrirFichier(*f, QStringLiteral("../QUIZ.mvq"));
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));
}

// A file of the program directory: its themes and counts show in both
// windows, and the menu is initialised again, its buttons showing its values.
TEST_F(MenuTest, ChosenFileShowsItsThemesAndCountsAndResetsTheMenu)
{
    baseParDefaut();
    dir.writeQuestions("QUIZ.mvq", questionsOfThemes({0, 0, 1}));
    dir.writeThemes("QUIZ.mvq", {"Alpha", "Beta"});
    FormMAIN &m = ouvrir();
    clic(control<QRadioButton>(m, "OptionNbJoueurs(2)"));
    clic(control<QCheckBox>(m, "CheckPari"));
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ouvrirFichier(*ouvrirSelecteur(*o), QStringLiteral("QUIZ.mvq"));

    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("QUIZ.mvq"));
    EXPECT_EQ(control<QLabel>(*o, "Label5")->text(), QStringLiteral("QUIZ.mvq"));
    EXPECT_FALSE(control<QCheckBox>(*o, "CheckFileActif")->isChecked());
    auto *themes = control<QComboBox>(m, "ComboThemes");
    EXPECT_EQ(themes->count(), 4);
    EXPECT_EQ(themes->itemText(3), QStringLiteral("Beta"));
    EXPECT_EQ(control<QCheckBox>(*o, "CheckThemes(1)")->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(control<QCheckBox>(*o, "CheckThemes(2)")->isHidden());
    EXPECT_EQ(control<QLabel>(*o, "LabelTheme(0)")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(*o, "LabelTotal")->text(), QStringLiteral("3"));
    EXPECT_TRUE(o->isEnabled());
    EXPECT_FALSE(m.isEnabled()); // the options are still open

    EXPECT_EQ(ctx.parametres.NbJoueurs, 1);
    EXPECT_TRUE(control<QRadioButton>(m, "OptionNbJoueurs(0)")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(m, "TextNomJoueur(2)")->isHidden());
    EXPECT_FALSE(ctx.parametres.ModePari);
    EXPECT_FALSE(control<QCheckBox>(m, "CheckPari")->isChecked());
}

// A name picked in another folder names a file of the program directory
// (created empty there); the file of the other folder is left alone.
TEST_F(MenuTest, NamePickedInAnotherFolderNamesAFileOfTheProgramDirectory)
{
    baseParDefaut();
    TempProgramDir ailleurs;
    ailleurs.writeQuestions("LOIN.MVQ", questionsOfThemes({2}));
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    form_fichier *f = ouvrirSelecteur(*o);
    f->allerDossier(ailleurs.path());
    auto *fichiers = control<QListWidget>(*f, "File1");
    ASSERT_EQ(fichiers->count(), 1);
    fichiers->setCurrentRow(0);
    EXPECT_EQ(control<QLineEdit>(*f, "Text1")->text(), QStringLiteral("LOIN.MVQ"));
    clic(control<QPushButton>(*f, "bout_open"));

    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("LOIN.MVQ"));
    EXPECT_TRUE(dir.exists("LOIN.MVQ"));
    EXPECT_EQ(dir.read("LOIN.MVQ").size(), 0);
    EXPECT_EQ(ailleurs.read("LOIN.MVQ").size(), FicheQuestion::Taille);
    EXPECT_EQ(control<QComboBox>(m, "ComboThemes")->count(), 2);
    EXPECT_EQ(control<QLabel>(*o, "LabelTotal")->text(), QStringLiteral("0"));
}

// Chosen again (whatever the case), the file in use ticks "Fichier par
// défaut", and leaving stores it as the default, as typed.
TEST_F(MenuTest, ChoosingTheFileInUseAgainMakesItTheDefault)
{
    baseParDefaut();
    dir.writeQuestions("QUIZ.mvq", questionsOfThemes({0, 0, 1}));
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ouvrirFichier(*ouvrirSelecteur(*o), QStringLiteral("QUIZ.mvq"));
    EXPECT_FALSE(control<QCheckBox>(*o, "CheckFileActif")->isChecked());
    ouvrirFichier(*ouvrirSelecteur(*o), QStringLiteral("quiz.mvq"));
    EXPECT_TRUE(control<QCheckBox>(*o, "CheckFileActif")->isChecked());
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_EQ(champ(dir.read("options.prm"), 167, 12), QByteArray("quiz.mvq    "));
    EXPECT_TRUE(m.isEnabled());
}

// The skirmish mode is offered from the options: the choice goes to
// MalvidoJeu.ini (options.prm keeps its fixed layout) and shows the menu's
// switch, enabled with two or three players, until it is taken back.
// The offer is a setting of the game (MalvidoJeu.ini), not of the players'
// settings file.
TEST_F(MenuTest, SkirmishOfferIsStoredInTheGameSettings)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    EXPECT_TRUE(control<QCheckBox>(m, "CheckEscarmouche")->isHidden());
    for (int fois = 0; fois < 2; ++fois) { // the second stores the default file
        clic(control<QPushButton>(m, "CommandOptions"));
        clic(control<QPushButton>(*m.optionsChargees(), "CommandQuit"));
    }
    const QByteArray reglagesAvant = dir.read("options.prm");

    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    auto *proposer = control<QCheckBox>(*o, "CheckProposerEscarmouche");
    EXPECT_EQ(proposer->text(), QStringLiteral("Proposer le mode ESCARMOUCHE"));
    EXPECT_FALSE(proposer->isChecked());
    clic(proposer);
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_TRUE(dir.read(configJeu::NomFichier).contains("modeEscarmouche=1"));
    EXPECT_EQ(dir.read("options.prm"), reglagesAvant);
}

// Offered, the skirmish shows at once and at the next start of the program,
// for two players or more, with its help line.
TEST_F(MenuTest, OfferedSkirmishShowsAtOnceAndAtTheNextStart)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    basculerProposition(ouvrir());
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        FormMAIN &m = fois == 0 ? *menu : ouvrir();
        auto *escarmouche = control<QCheckBox>(m, "CheckEscarmouche");
        EXPECT_TRUE(escarmouche->isVisible());
        EXPECT_FALSE(escarmouche->isEnabled()); // one player
        clic(control<QRadioButton>(m, "OptionNbJoueurs", 1));
        EXPECT_TRUE(escarmouche->isEnabled());
        clic(escarmouche);
        EXPECT_TRUE(ctx.parametres.ModeEscarmouche);
        EXPECT_EQ(escarmouche->text(), QStringLiteral("Mode ESCARMOUCHE Activé"));
        clic(escarmouche);
        EXPECT_FALSE(ctx.parametres.ModeEscarmouche);
    }
    QMouseEvent survol(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(control<QCheckBox>(*menu, "CheckEscarmouche"), &survol);
    EXPECT_TRUE(control<QLabel>(*menu, "Aide")
                    ->text()
                    .startsWith(QStringLiteral("Ce mode de jeu apporte")));
}

// Taken back, the skirmish is hidden in the menu, and off.
TEST_F(MenuTest, SkirmishTakenBackIsHiddenAndOff)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    basculerProposition(m);
    clic(control<QRadioButton>(m, "OptionNbJoueurs", 1));
    auto *escarmouche = control<QCheckBox>(m, "CheckEscarmouche");
    clic(escarmouche);
    ASSERT_TRUE(ctx.parametres.ModeEscarmouche);

    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    auto *proposer = control<QCheckBox>(*o, "CheckProposerEscarmouche");
    EXPECT_TRUE(proposer->isChecked());
    clic(proposer);
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_TRUE(dir.read(configJeu::NomFichier).contains("modeEscarmouche=0"));
    EXPECT_TRUE(escarmouche->isHidden());
    EXPECT_FALSE(escarmouche->isChecked());
    EXPECT_FALSE(ctx.parametres.ModeEscarmouche);
}

// Left as it was, the choice creates no file.
TEST_F(MenuTest, SkirmishChoiceUnchangedWritesNothing)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    clic(control<QPushButton>(*m.optionsChargees(), "CommandQuit"));
    EXPECT_FALSE(dir.exists(configJeu::NomFichier));
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

// Beside the answer delay (kept with its fields of options.prm), the time
// to answer and the typing speed: 8 s and "normale" until chosen, stored in
// MalvidoJeu.ini, handed to the next game; Escape leaves as the button does.
TEST_F(MenuTest, TimeToAnswerAndTypingSpeedAreStoredInTheGameSettings)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    EXPECT_EQ(ctx.parametres.TempsReponse, 8000);
    EXPECT_EQ(ctx.parametres.VitesseEcriture, ParametresPartie::Ecriture::Normale);
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    auto *temps = control<QComboBox>(*o, "ComboTempsReponse");
    auto *vitesse = control<QComboBox>(*o, "ComboVitesse");
    QStringList textes;
    for (int i = 0; i < temps->count(); ++i)
        textes << temps->itemText(i);
    EXPECT_EQ(textes, (QStringList{"selon le délai", "3 s", "5 s", "8 s", "12 s", "20 s"}));
    textes.clear();
    for (int i = 0; i < vitesse->count(); ++i)
        textes << vitesse->itemText(i);
    EXPECT_EQ(textes, (QStringList{"selon le délai", "instantanée", "rapide", "normale", "lente"}));
    EXPECT_EQ(temps->currentText(), QStringLiteral("8 s"));
    EXPECT_EQ(vitesse->currentText(), QStringLiteral("normale"));
    temps->setCurrentIndex(temps->findText(QStringLiteral("12 s")));
    vitesse->setCurrentIndex(vitesse->findText(QStringLiteral("lente")));
    const QByteArray reglagesAvant = dir.read("options.prm");
    QTest::keyClick(o, Qt::Key_Escape); // leaves as "Retour au Menu principal"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.optionsChargees(), nullptr);
    EXPECT_EQ(ctx.parametres.TempsReponse, 12000);
    EXPECT_EQ(ctx.parametres.VitesseEcriture, ParametresPartie::Ecriture::Lente);
    const QByteArray ini = dir.read(configJeu::NomFichier);
    EXPECT_TRUE(ini.contains("tempsReponse=12")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("vitesseEcriture=lente")) << ini.toStdString();
    // The answer delay keeps its fields, written as ever: no time limit,
    // the bar's 60.
    const FicheReglages apres = FicheReglages::decode(dir.read("options.prm"));
    EXPECT_EQ(apres.ModeDelai, FicheReglages::decode(reglagesAvant).ModeDelai);
    EXPECT_EQ(apres.DelaiRep, 60);

    // "selon le délai": the answer delay alone, as before.
    clic(control<QPushButton>(m, "CommandOptions"));
    o = m.optionsChargees();
    EXPECT_EQ(control<QComboBox>(*o, "ComboTempsReponse")->currentText(), QStringLiteral("12 s"));
    control<QComboBox>(*o, "ComboTempsReponse")->setCurrentIndex(0);
    control<QComboBox>(*o, "ComboVitesse")->setCurrentIndex(0);
    clic(control<QPushButton>(*o, "CommandQuit"));
    EXPECT_EQ(ctx.parametres.TempsReponse, 0);
    EXPECT_EQ(ctx.parametres.VitesseEcriture, ParametresPartie::Ecriture::SelonDelai);
}

namespace
{

// What a line edit paints, on a white ground.
QImage peint(QLineEdit *e)
{
    return e->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The password boxes show one "*" per character, as painted: the box
// holding "abcd" looks exactly like the same box showing "****" in clear.
TEST_F(MenuTest, PasswordBoxesShowStars)
{
    baseParDefaut();
    reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abcd"); });
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions")); // reveals the box
    taper(control<QLineEdit>(m, "TextPasse"), QStringLiteral("abcd"));
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    o->resize(o->sizeHint());
    auto *passe = control<QLineEdit>(m, "TextPasse");
    for (QLineEdit *e :
         {passe, control<QLineEdit>(*o, "TextPasse1"), control<QLineEdit>(*o, "TextPasse2")}) {
        SCOPED_TRACE(e->objectName().toStdString());
        if (e == passe)
            taper(e, QStringLiteral("abcd"));
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_EQ(e->displayText(), QStringLiteral("****"));
        e->clearFocus(); // no cursor in either picture
        const QImage masque = peint(e);
        e->setEchoMode(QLineEdit::Normal);
        const QString clair = e->text();
        e->setText(QStringLiteral("****"));
        const QImage etoiles = peint(e);
        e->setText(clair);
        e->setEchoMode(QLineEdit::Password);
        EXPECT_EQ(masque, etoiles);
    }
}

// A theme without a name has no box to tick, but its questions are counted
// where everybody can see them.
TEST_F(MenuTest, UnnamedThemeCountIsShown)
{
    dir.writeQuestions("BASE.MVQ", questionsOfThemes({0, 3, 3, 8}));
    dir.writeThemes("BASE.MVQ", {"Géographie", "Histoire", "Sciences", "", "Arts", "Musique",
                                 "Sport", "Cinéma", "Langue"});
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    o->resize(o->sizeHint());
    QApplication::processEvents();
    EXPECT_FALSE(control<QCheckBox>(*o, "CheckThemes(3)")->isVisible());
    EXPECT_TRUE(control<QLabel>(*o, "SansNom(3)")->isVisible());
    EXPECT_FALSE(control<QLabel>(*o, "SansNom(2)")->isVisible());
    ASSERT_TRUE(control<QLabel>(*o, "LabelTheme(3)")->isVisible());
    EXPECT_EQ(control<QLabel>(*o, "LabelTheme(3)")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(*o, "LabelTotal")->text(), QStringLiteral("4"));

    // Painted: dark figures inside the frame, on the row of theme 3.
    auto *compte = control<QLabel>(*o, "LabelTheme", 3);
    auto *cadre = control<QGroupBox>(*o, "Frame1");
    const QRect zone(compte->mapTo(cadre, QPoint()), compte->size());
    ASSERT_TRUE(cadre->rect().contains(zone));
    EXPECT_GT(zone.height(), 8);
    const QImage image = cadre->grab().toImage().copy(zone);
    int encre = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            encre += qGray(image.pixel(x, y)) < 110;
    EXPECT_GT(encre, 10);
}

// The window manager keeps each window above the one it was opened from: a
// dialog whose transient parent is its owner's window.
TEST_F(MenuTest, OptionsTipsAndChooserStayAboveTheirOwner)
{
    baseParDefaut();
    dir.write("conseils.txt", "Seul conseil\r\n");
    reglages([](FicheReglages &r) { r.SansConseil = 0; });
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    const auto auDessusDe = [](QWidget *fenetre, QWidget *proprietaire) {
        ASSERT_NE(fenetre, nullptr);
        SCOPED_TRACE(fenetre->objectName().toStdString());
        EXPECT_TRUE(fenetre->isVisible());
        EXPECT_EQ(fenetre->windowType(), Qt::Dialog);
        ASSERT_NE(fenetre->windowHandle(), nullptr);
        EXPECT_EQ(fenetre->windowHandle()->transientParent(), proprietaire->windowHandle());
    };
    auDessusDe(m.conseil(), &m);
    clic(control<QPushButton>(*m.conseil(), "Command3"));

    clic(control<QPushButton>(m, "CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    auDessusDe(o, &m);
    clic(control<QPushButton>(*o, "BoutFile"));
    auDessusDe(o->selecteur(), o);
}
