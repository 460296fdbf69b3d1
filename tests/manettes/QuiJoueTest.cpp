// SPDX-License-Identifier: GPL-3.0-or-later
// "Qui joue avec quoi ?" on the offscreen platform, with scripted devices:
// claiming by a press, learning a gamepad, the keyboard check, the choice
// saved or given up; and the game program offering it for a new device
// and telling an unplug over the game window.
#include "AppliJeu.h"
#include "ConfigJeu.h"
#include "Factices.h"
#include "FormQuiJoue.h"
#include "GestionManettes.h"

#include "ContexteJeu.h"
#include "Fakes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace factices;
using namespace manettes;

namespace
{

void lire()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct Fenetre {
    Fenetre()
    {
        ctx.parametres.Joueurs[0].Nom = QStringLiteral("ALICE");
        ctx.parametres.Joueurs[1].Nom = QStringLiteral("BRUNO");
        ctx.parametres.Joueurs[2].Nom = QStringLiteral("CHLOE");
        auto m = std::make_unique<MoniteurFactice>();
        m->presents.push_back(buzz(tubeBuzz, leds));
        m->presents.push_back(manette(tubePad, QStringLiteral("usb-3/input0")));
        idBuzz = m->presents[0].identite();
        idPad = m->presents[1].identite();
        gestion =
            std::make_unique<GestionManettes>(ctx.entrees, horloge, std::move(m), leds.racine());
        gestion->demarrer();
        form = std::make_unique<FormQuiJoue>(ctx, *gestion);
        form->resize(1024, 700);
        form->show();
        QApplication::processEvents();
    }
    void buzzer(int combine, Couleur c)
    {
        tubeBuzz.presser({codeBuzz(combine, c)});
        lire();
    }
    void pad(int code)
    {
        tubePad.presser({code});
        lire();
    }
    template <class T> T *c(const QString &nom) const { return control<T>(*form, nom); }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    DossierLeds leds;
    Tube tubeBuzz, tubePad;
    QString idBuzz, idPad;
    VirtualTimers horloge;
    std::unique_ptr<GestionManettes> gestion;
    std::unique_ptr<FormQuiJoue> form;
};

} // namespace

TEST(QuiJoue, EachPlayerClaimsWithAPressAndAGamepadLearnsItsButtons)
{
    Fenetre f;
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("Qui joue avec quoi ?"));
    EXPECT_EQ(f.form->courant(), 0);
    // ALICE presses handset 3's green: it is hers; BRUNO's turn.
    f.buzzer(2, Couleur::Vert);
    EXPECT_EQ(f.gestion->source(0), (Source{Source::Buzz, f.idBuzz, 2}));
    EXPECT_EQ(f.form->courant(), 1);
    EXPECT_TRUE(
        f.c<QLabel>(QStringLiteral("Source1"))->text().contains(QStringLiteral("combiné 3")));
    // In the window, a claimed handset is lit, a held one changes.
    EXPECT_EQ(f.leds.lire(), QStringLiteral("0010"));
    // BRUNO presses the gamepad: the four roles are learned in turn, a
    // button given twice counts once.
    f.pad(BTN_SOUTH);
    EXPECT_EQ(f.gestion->source(1).type, Source::Manette);
    EXPECT_EQ(f.form->etapeApprentissage(), 0);
    EXPECT_TRUE(
        f.c<QLabel>(QStringLiteral("Consigne2"))->text().contains(QStringLiteral("réponse 1")));
    for (int code : {BTN_WEST, BTN_WEST, BTN_NORTH, BTN_EAST, BTN_START})
        f.pad(code);
    EXPECT_EQ(f.form->etapeApprentissage(), -1);
    EXPECT_EQ(f.gestion->appris(f.idPad).codes,
              (std::array<int, 4>{BTN_WEST, BTN_NORTH, BTN_EAST, BTN_START}));
    // CHLOE takes the keyboard with one of her keys; her handset press
    // before that is no one's (the window plays nothing).
    EXPECT_EQ(f.form->courant(), 2);
    QTest::keyClick(f.form.get(), Qt::Key_1, Qt::KeypadModifier, 10);
    EXPECT_EQ(f.gestion->source(2), Source{});
    // A device already someone's stays theirs when pressed (BRUNO trying
    // his buttons while CHLOE's press is awaited)...
    f.pad(BTN_SELECT);
    EXPECT_EQ(f.gestion->source(1).type, Source::Manette);
    EXPECT_EQ(f.gestion->source(2), Source{});
    // ... until BRUNO gives it up: then ALICE takes it, her handset freed.
    f.c<QPushButton>(QStringLiteral("Clavier2"))->click();
    f.form->setCourant(0);
    f.pad(BTN_SELECT);
    EXPECT_EQ(f.gestion->source(0).type, Source::Manette);
    EXPECT_EQ(f.gestion->source(1), Source{});
    EXPECT_EQ(f.leds.lire(), QStringLiteral("0000"));

    f.c<QPushButton>(QStringLiteral("Enregistrer"))->click();
    const configJeu::ChoixManettes lu = configJeu::lireManettes(f.dir.path());
    EXPECT_EQ(lu.joueurs[0], QStringLiteral("manette ") + f.idPad);
    EXPECT_EQ(lu.joueurs[1], QStringLiteral("clavier"));
    EXPECT_EQ(BoutonsAppris::depuisTexte(lu.boutons.value(f.idPad)).codes[3], BTN_START);
    EXPECT_TRUE(lu.connus.contains(f.idBuzz));
}

TEST(QuiJoue, CancelGivesBackTheChoiceInForce)
{
    Fenetre f;
    f.gestion->choisir(1, {Source::Buzz, f.idBuzz, 0});
    f.form = std::make_unique<FormQuiJoue>(f.ctx, *f.gestion);
    f.form->setCourant(0);
    f.buzzer(0, Couleur::Bleu); // BRUNO's handset moves to ALICE
    EXPECT_EQ(f.gestion->source(0).combine, 0);
    f.c<QPushButton>(QStringLiteral("Annuler"))->click();
    EXPECT_EQ(f.gestion->source(0), Source{});
    EXPECT_EQ(f.gestion->source(1), (Source{Source::Buzz, f.idBuzz, 0}));
    EXPECT_FALSE(f.dir.exists(QString::fromLatin1(configJeu::NomFichier)));
}

// Every player's key lights while held; a keypad without Num Lock and a
// top row giving digits (a keyboard not set to French) are said.
TEST(QuiJoue, TheKeyboardCheckShowsEachKeyAndSaysWhatIsWrong)
{
    Fenetre f;
    f.form->setCourant(1); // none of these claims for ALICE or CHLOE
    QLabel *et = f.c<QLabel>(QStringLiteral("Touche1_1"));
    QLabel *l = f.c<QLabel>(QStringLiteral("Touche2_5"));
    QTest::keyPress(f.form.get(), Qt::Key_Ampersand, Qt::NoModifier);
    EXPECT_TRUE(et->property("allume").toBool());
    QTest::keyRelease(f.form.get(), Qt::Key_Ampersand, Qt::NoModifier);
    EXPECT_FALSE(et->property("allume").toBool());
    QTest::keyPress(f.form.get(), Qt::Key_L, Qt::NoModifier);
    EXPECT_TRUE(l->property("allume").toBool());
    EXPECT_EQ(f.gestion->source(0), Source{});

    QLabel *conseil = f.c<QLabel>(QStringLiteral("Conseil"));
    EXPECT_FALSE(conseil->isVisibleTo(f.form.get()));
    QKeyEvent sansVerrNum(QEvent::KeyPress, Qt::Key_End, Qt::KeypadModifier);
    QApplication::sendEvent(f.form.get(), &sansVerrNum);
    EXPECT_TRUE(conseil->isVisibleTo(f.form.get()));
    EXPECT_TRUE(conseil->text().contains(QStringLiteral("Verr Num")));
    QTest::keyClick(f.form.get(), Qt::Key_1, Qt::NoModifier); // the top row of a QWERTY
    EXPECT_TRUE(conseil->text().contains(QStringLiteral("pas réglé en français")));
}

TEST(AppliJeuManettes, ANewDeviceIsOfferedAtStartAndTheMenuOpensTheWindow)
{
    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    DossierLeds leds;
    Tube tube;
    auto m = std::make_unique<MoniteurFactice>();
    m->presents.push_back(buzz(tube, leds));
    AppliJeu appli(ctx);
    appli.brancherManettes(std::move(m), leds.racine());
    fake.dialogs.queueAnswer(Answer::Yes);
    appli.afficherMenu();
    lire();
    ASSERT_FALSE(fake.dialogs.shown.empty());
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("Nouveau buzzer")));
    QWidget *quiJoue = appli.fenetreCourante()->findChild<FormQuiJoue *>();
    ASSERT_NE(quiJoue, nullptr);
    quiJoue->close();
    lire();
    // Known now: a second start asks nothing; the menu's button opens it.
    const size_t vus = fake.dialogs.shown.size();
    appli.afficherMenu();
    lire();
    EXPECT_EQ(fake.dialogs.shown.size(), vus);
    auto *bouton = control<QPushButton>(*appli.fenetreCourante(), QStringLiteral("CommandQuiJoue"));
    bouton->click();
    lire();
    EXPECT_NE(appli.fenetreCourante()->findChild<FormQuiJoue *>(), nullptr);
}

// A device never seen, plugged in while the menu shows, is offered too;
// one declined is not asked about again.
TEST(AppliJeuManettes, ADevicePluggedWhileTheMenuShowsIsOffered)
{
    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    DossierLeds leds;
    Tube tube, autre;
    auto m = std::make_unique<MoniteurFactice>();
    MoniteurFactice *moniteur = m.get();
    AppliJeu appli(ctx);
    appli.brancherManettes(std::move(m), leds.racine());
    appli.afficherMenu();
    lire();
    const auto offres = [&] {
        return std::count_if(fake.dialogs.shown.begin(), fake.dialogs.shown.end(),
                             [](const auto &d) { return d.text.contains(u"Nouveau buzzer"); });
    };
    EXPECT_EQ(offres(), 0);
    fake.dialogs.queueAnswer(Answer::No);
    moniteur->brancher(manette(tube, QStringLiteral("usb-5/input0")));
    lire();
    EXPECT_EQ(offres(), 1);
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("Manette USB générique")));
    EXPECT_EQ(appli.fenetreCourante()->findChild<FormQuiJoue *>(), nullptr);
    moniteur->debrancher(QStringLiteral("/dev/input/event-pad-usb-5/input0"));
    moniteur->brancher(manette(autre, QStringLiteral("usb-5/input0")));
    lire();
    EXPECT_EQ(offres(), 1);
    EXPECT_TRUE(configJeu::lireManettes(dir.path())
                    .connus.contains(QStringLiteral("0079:0006@usb-5/input0")));
}

// Unplugged during a game, a short message over the game window says the
// player is on the keyboard; nothing waits for it.
TEST(AppliJeuManettes, AnUnplugDuringTheGameIsToldOverTheWindow)
{
    TempProgramDir dir;
    dir.writeQuestions(QStringLiteral("BASE.TMP"), questionsOfThemes({0, 1, 2}));
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    ctx.parametres.NbJoueurs = 2;
    ctx.parametres.NbQuestions = 3;
    ctx.parametres.Joueurs[0].Nom = QStringLiteral("ALICE");
    ctx.parametres.Joueurs[1].Nom = QStringLiteral("BRUNO");
    ctx.parametres.FichierQuestions = QStringLiteral("BASE.MVQ");
    DossierLeds leds;
    Tube tube;
    auto m = std::make_unique<MoniteurFactice>();
    MoniteurFactice *moniteur = m.get();
    const InfoPeripherique info = buzz(tube, leds);
    m->presents.push_back(info);
    AppliJeu appli(ctx);
    appli.brancherManettes(std::move(m), leds.racine());
    appli.manettes()->choisir(1, {Source::Buzz, info.identite(), 1});
    appli.manettes()->marquerConnus();
    appli.afficherJeu();
    lire();
    const size_t dialogues = fake.dialogs.shown.size();
    moniteur->debrancher(info.noeud);
    lire();
    const auto annonces =
        appli.fenetreCourante()->findChildren<QLabel *>(QStringLiteral("AnnonceManettes"));
    ASSERT_EQ(annonces.size(), 1);
    EXPECT_EQ(annonces[0]->text(),
              QStringLiteral("Le buzzer de BRUNO est débranché : BRUNO joue au clavier."));
    EXPECT_EQ(fake.dialogs.shown.size(), dialogues) << "no box that waits";
}
