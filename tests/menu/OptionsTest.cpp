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

} // namespace

TEST_F(MenuTest, OptionsBehindAPassword)
{
    baseParDefaut();
    reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abcde"); });
    FormMAIN &m = ouvrir();

    // The first click reveals the password box and reports a wrong password.
    clic(m.CommandOptions);
    EXPECT_FALSE(m.TextPasse->isHidden());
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
        taper(m.TextPasse, QString::fromUtf8(c.saisi));
        clic(m.CommandOptions);
        EXPECT_EQ(m.optionsChargees()->isVisible(), c.ouvre);
        EXPECT_EQ(messages(), c.ouvre ? QStringList{} : QStringList{Incorrect});
        EXPECT_TRUE(m.TextPasse->text().isEmpty());
        EXPECT_TRUE(m.isEnabled()); // the protected path leaves the menu usable
    }
}

TEST_F(MenuTest, MasterPasswordIsASettingOfTheGame)
{
    baseParDefaut();
    reglages([](FicheReglages &r) { r.MotDePasse = QStringLiteral("abcde"); });
    dir.write(configJeu::NomFichier, "[General]\nmotDePasseMaitre=sesame\n");
    FormMAIN &m = ouvrir();
    taper(m.TextPasse, QStringLiteral("tilbucho"));
    clic(m.CommandOptions);
    EXPECT_EQ(messages(), QStringList{Incorrect});
    taper(m.TextPasse, QStringLiteral("sesame"));
    clic(m.CommandOptions);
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
        clic(m.CommandOptions);
        EXPECT_FALSE(m.isEnabled());
        FormOPTIONS *o = m.optionsChargees();
        o->TextPasse1->setText(QString::fromUtf8(c.passe1));
        o->TextPasse2->setText(QString::fromUtf8(c.passe2));
        clic(o->CommandQuit);
        EXPECT_EQ(champ(dir.read("options.prm"), 89, 8), c.stocke);
        EXPECT_EQ(ctx.menu.MotDePasseCourant, QString::fromLatin1(c.stocke).trimmed());
        EXPECT_EQ(messages(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(m.TextPasse->isHidden(), !c.boiteVisible);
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
    clic(m.CommandOptions);
    FormOPTIONS *o = m.optionsChargees();
    EXPECT_EQ(o->Label5->text(), QStringLiteral("AUTRE.MVQ"));
    EXPECT_FALSE(o->CheckFileActif->isChecked());
    clic(o->CheckThemes[1]);
    clic(o->CheckAmbiance[0]);
    clic(o->CheckMessage);
    clic(o->CheckBonus);
    taper(o->Text1, QStringLiteral("Bonjour à tous"));
    clic(o->OptionAffTexte[1]);
    o->VScrollDelaiREP->triggerAction(QAbstractSlider::SliderPageStepAdd);
    clic(o->CommandQuit);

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
    EXPECT_EQ(m.Label6->text(), QStringLiteral("Bonjour à tous"));
    EXPECT_EQ(ctx.menu.FichierDefautCourant, QStringLiteral("AUTRE.MVQ"));

    // Opened again in the same run, the file in use is the current default.
    clic(m.CommandOptions);
    o = m.optionsChargees();
    EXPECT_TRUE(o->CheckFileActif->isChecked());
    EXPECT_TRUE(o->CheckMessage->isChecked());
    clic(o->CommandQuit);
    EXPECT_EQ(champ(dir.read("options.prm"), 167, 12), QByteArray("AUTRE.MVQ   "));
}

TEST_F(MenuTest, AnswerDelayValuesFollowEveryChange)
{
    baseParDefaut();
    reglages([](FicheReglages &r) {
        r.ModeDelai = 1;
        r.DelaiRep = 300;
    });
    FormMAIN &m = ouvrir();
    ParametresPartie &s = ctx.parametres;
    FormOPTIONS *o = m.optionsChargees();
    EXPECT_FALSE(s.SansLimite);
    EXPECT_EQ(s.DelaiJingle, 300);
    EXPECT_FLOAT_EQ(s.Cadence, 0.2f);
    EXPECT_EQ(o->TextDelaiRep->text(), QStringLiteral("300"));
    EXPECT_TRUE(o->TextDelaiRep->isEnabled());

    clic(o->OptionAffTexte[0]);
    EXPECT_TRUE(s.SansLimite);
    EXPECT_FLOAT_EQ(s.Cadence, 6.0f);
    EXPECT_FALSE(o->TextDelaiRep->isEnabled());
    EXPECT_FALSE(o->VScrollDelaiREP->isEnabled());

    clic(o->OptionAffTexte[1]);
    EXPECT_FALSE(s.SansLimite);
    EXPECT_EQ(s.DelaiJingle, 300);
    EXPECT_FLOAT_EQ(s.Cadence, 0.2f);

    o->VScrollDelaiREP->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(o->TextDelaiRep->text(), QStringLiteral("310"));
    EXPECT_EQ(s.DelaiJingle, 310);
    EXPECT_FLOAT_EQ(s.Cadence, 60.0f / 310);
    o->VScrollDelaiREP->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(s.DelaiJingle, 280);

    // A typed delay counts once the options are loaded again; outside
    // 10..32000 it is refused and the window stays.
    clic(m.CommandOptions);
    for (const char *refuse : {"5", "32001", "abc"}) {
        fake.dialogs.clear();
        taper(o->TextDelaiRep, QString::fromLatin1(refuse));
        clic(o->CommandQuit);
        EXPECT_EQ(m.optionsChargees(), o) << refuse;
        ASSERT_EQ(fake.dialogs.shown.size(), 1u);
        EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("entre 10 et 32000")));
    }
    taper(o->TextDelaiRep, QStringLiteral("45"));
    EXPECT_EQ(s.DelaiJingle, 280);
    clic(o->CommandQuit);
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
    clic(m.CommandOptions);
    EXPECT_EQ(fake.sounds.names(), (QStringList{"twinp.mid", "ding.wav"}));
    FormOPTIONS *o = m.optionsChargees();
    clic(o->CheckEDIT);
    EXPECT_FALSE(m.CommandEdit->isHidden());
    clic(o->CheckEDIT);
    EXPECT_TRUE(m.CommandEdit->isHidden());
    clic(o->CheckAmbiance[0]);
    EXPECT_EQ(ctx.parametres.SansSon, 1);
    clic(o->CheckAmbiance[1]);
    EXPECT_EQ(ctx.parametres.SansMusique, 1);
    EXPECT_TRUE(fake.sounds.musicPlaying); // the running music goes on
    clic(o->CommandQuit);
    EXPECT_EQ(fake.sounds.names().count(QStringLiteral("ding.wav")), 1); // sounds are off
}

TEST_F(MenuTest, ChooserOpensAQuestionFileByItsBareName)
{
    baseParDefaut();
    dir.writeQuestions("QUIZ.mvq", questionsOfThemes({0, 0, 1}));
    dir.writeThemes("QUIZ.mvq", {"Alpha", "Beta"});
    TempProgramDir ailleurs;
    ailleurs.writeQuestions("LOIN.MVQ", questionsOfThemes({2}));

    FormMAIN &m = ouvrir();
    clic(m.OptionNbJoueurs[2]);
    clic(m.CheckPari);
    clic(m.CommandOptions);
    FormOPTIONS *o = m.optionsChargees();
    clic(o->BoutFile);
    form_fichier *f = o->selecteur();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(f->Command2, nullptr); // the game never creates a file

    // An empty name and an unsafe name keep the chooser open.
    f->Text1->clear();
    clic(f->bout_open);
    EXPECT_EQ(messages(), QStringList{"Vous devez sélectionnez un fichier"});
    EXPECT_EQ(fake.dialogs.last().title, QStringLiteral("Erreur"));
    fake.dialogs.clear();
    f->Text1->setText(QStringLiteral("../QUIZ.mvq"));
    clic(f->bout_open);
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("BASE.MVQ"));

    // A file of the program directory: themes and counts follow.
    f->Text1->setText(QStringLiteral("QUIZ.mvq"));
    clic(f->bout_open);
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("QUIZ.mvq"));
    EXPECT_EQ(o->Label5->text(), QStringLiteral("QUIZ.mvq"));
    EXPECT_FALSE(o->CheckFileActif->isChecked());
    EXPECT_EQ(m.ComboThemes->count(), 4);
    EXPECT_EQ(m.ComboThemes->itemText(3), QStringLiteral("Beta"));
    EXPECT_EQ(o->CheckThemes[1]->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(o->CheckThemes[2]->isHidden());
    EXPECT_EQ(o->LabelTheme[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(o->LabelTotal->text(), QStringLiteral("3"));
    EXPECT_TRUE(o->isEnabled());
    EXPECT_FALSE(m.isEnabled()); // the options are still open
    // The menu is initialised again, and its buttons show its values.
    EXPECT_EQ(ctx.parametres.NbJoueurs, 1);
    EXPECT_TRUE(m.OptionNbJoueurs[0]->isChecked());
    EXPECT_TRUE(m.TextNomJoueur[2]->isHidden());
    EXPECT_FALSE(ctx.parametres.ModePari);
    EXPECT_FALSE(m.CheckPari->isChecked());

    // A name picked in another folder names a file of the program directory.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clic(o->BoutFile);
    f = o->selecteur();
    f->allerDossier(ailleurs.path());
    ASSERT_EQ(f->File1->count(), 1);
    f->File1->setCurrentRow(0);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("LOIN.MVQ"));
    clic(f->bout_open);
    EXPECT_EQ(ctx.parametres.FichierQuestions, QStringLiteral("LOIN.MVQ"));
    EXPECT_TRUE(dir.exists("LOIN.MVQ"));
    EXPECT_EQ(dir.read("LOIN.MVQ").size(), 0);
    EXPECT_EQ(ailleurs.read("LOIN.MVQ").size(), FicheQuestion::Taille);
    EXPECT_EQ(m.ComboThemes->count(), 2);
    EXPECT_EQ(o->LabelTotal->text(), QStringLiteral("0"));

    // Chosen again, the same name ticks "Fichier par défaut".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clic(o->BoutFile);
    o->selecteur()->Text1->setText(QStringLiteral("loin.mvq"));
    clic(o->selecteur()->bout_open);
    EXPECT_TRUE(o->CheckFileActif->isChecked());
    clic(o->CommandQuit);
    EXPECT_EQ(champ(dir.read("options.prm"), 167, 12), QByteArray("loin.mvq    "));
    EXPECT_TRUE(m.isEnabled());
}

// The skirmish mode is offered from the options: the choice goes to
// MalvidoJeu.ini (options.prm keeps its fixed layout) and shows the menu's
// switch, enabled with two or three players, until it is taken back.
TEST_F(MenuTest, SkirmishModeIsOfferedFromTheOptions)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    EXPECT_TRUE(m.CheckEscarmouche->isHidden());
    for (int fois = 0; fois < 2; ++fois) { // the second stores the default file
        clic(m.CommandOptions);
        clic(m.optionsChargees()->CommandQuit);
    }
    const QByteArray reglagesAvant = dir.read("options.prm");

    clic(m.CommandOptions);
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->CheckProposerEscarmouche->text(), QStringLiteral("Proposer le mode ESCARMOUCHE"));
    EXPECT_FALSE(o->CheckProposerEscarmouche->isChecked());
    clic(o->CheckProposerEscarmouche);
    clic(o->CommandQuit);
    EXPECT_TRUE(dir.read(configJeu::NomFichier).contains("modeEscarmouche=1"));
    EXPECT_EQ(dir.read("options.prm"), reglagesAvant);

    // Shown at once, and at the next start of the program.
    for (int fois = 0; fois < 2; ++fois) {
        FormMAIN *menu = fois == 0 ? &m : &ouvrir();
        EXPECT_TRUE(menu->CheckEscarmouche->isVisible());
        EXPECT_FALSE(menu->CheckEscarmouche->isEnabled()); // one player
        clic(menu->OptionNbJoueurs[1]);
        EXPECT_TRUE(menu->CheckEscarmouche->isEnabled());
        clic(menu->CheckEscarmouche);
        EXPECT_TRUE(ctx.parametres.ModeEscarmouche);
        EXPECT_EQ(menu->CheckEscarmouche->text(), QStringLiteral("Mode ESCARMOUCHE Activé"));
        clic(menu->CheckEscarmouche);
    }
    FormMAIN &menu = *this->menu;
    QMouseEvent survol(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(menu.CheckEscarmouche, &survol);
    EXPECT_TRUE(menu.Aide->text().startsWith(QStringLiteral("Ce mode de jeu apporte")));

    // Taken back: hidden, and off.
    clic(menu.CheckEscarmouche);
    clic(menu.CommandOptions);
    o = menu.optionsChargees();
    EXPECT_TRUE(o->CheckProposerEscarmouche->isChecked());
    clic(o->CheckProposerEscarmouche);
    clic(o->CommandQuit);
    EXPECT_TRUE(dir.read(configJeu::NomFichier).contains("modeEscarmouche=0"));
    EXPECT_TRUE(menu.CheckEscarmouche->isHidden());
    EXPECT_FALSE(menu.CheckEscarmouche->isChecked());
    EXPECT_FALSE(ctx.parametres.ModeEscarmouche);
}

// Left as it was, the choice creates no file.
TEST_F(MenuTest, SkirmishChoiceUnchangedWritesNothing)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    clic(m.CommandOptions);
    clic(m.optionsChargees()->CommandQuit);
    EXPECT_FALSE(dir.exists(configJeu::NomFichier));
    EXPECT_TRUE(fake.dialogs.shown.empty());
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
    clic(m.CommandOptions); // reveals the box
    taper(m.TextPasse, QStringLiteral("abcd"));
    clic(m.CommandOptions);
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    o->resize(o->sizeHint());
    for (QLineEdit *e : {m.TextPasse, o->TextPasse1, o->TextPasse2}) {
        SCOPED_TRACE(e->objectName().toStdString());
        if (e == m.TextPasse)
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
    clic(m.CommandOptions);
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    o->resize(o->sizeHint());
    QApplication::processEvents();
    EXPECT_FALSE(o->CheckThemes[3]->isVisible());
    EXPECT_TRUE(o->SansNom[3]->isVisible());
    EXPECT_FALSE(o->SansNom[2]->isVisible());
    ASSERT_TRUE(o->LabelTheme[3]->isVisible());
    EXPECT_EQ(o->LabelTheme[3]->text(), QStringLiteral("2"));
    EXPECT_EQ(o->LabelTotal->text(), QStringLiteral("4"));

    // Painted: dark figures inside the frame, on the row of theme 3.
    const QRect zone(o->LabelTheme[3]->mapTo(o->Frame1, QPoint()), o->LabelTheme[3]->size());
    ASSERT_TRUE(o->Frame1->rect().contains(zone));
    EXPECT_GT(zone.height(), 8);
    const QImage image = o->Frame1->grab().toImage().copy(zone);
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
    clic(m.conseil()->Command3);

    clic(m.CommandOptions);
    FormOPTIONS *o = m.optionsChargees();
    auDessusDe(o, &m);
    clic(o->BoutFile);
    auDessusDe(o->selecteur(), o);
}
