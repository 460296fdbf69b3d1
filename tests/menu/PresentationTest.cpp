// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's presentation: screen adaptation, animations on the virtual
// clock, help line, bonus spots, surprise, music and the extra buttons.
#include "MenuFixture.h"

#include "APropos.h"
#include "ConfigJeu.h"
#include "Presentation.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace
{

void souris(QWidget *w, QEvent::Type type = QEvent::MouseMove,
            Qt::MouseButton bouton = Qt::NoButton)
{
    // Builds the event at the widget-local point (2, 2) and maps the same point to global
    // coordinates. For a move the held-buttons state is NoButton; for a press or a release it is
    // the given button, so a press followed by a release reads as a click.
    QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), bouton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(bouton),
                  Qt::NoModifier);
    // sendEvent delivers at once to the widget's handler, so the event can live on the stack.
    // Tests can check the help line or a launch right after the call, with no event loop turn.
    QCoreApplication::sendEvent(w, &e);
}

void clicSouris(QWidget *w)
{
    // The press goes first because handlers that act on the release expect a press before it on
    // the same widget.
    souris(w, QEvent::MouseButtonPress, Qt::LeftButton);
    souris(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

} // namespace

// At each screen size the listed controls' positions scale by the width and height ratios to 1024
// x 768, while their sizes stay as they are. The fixed ones keep their exact geometry.
TEST_F(MenuTest, AdapteEcranMovesTheListedControlsOnly)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    // The skirmish switch moves with the others: it must stay in its row.
    const char *deplaces[] = {"CommandRUN", "Frame3",           "Aide",  "ComboThemes",
                              "ImageGIF",   "CheckEscarmouche", "Label6"};
    // The bonus spots and the surprise's trigger stay where they are at 1024 x 768, whatever the
    // screen.
    const char *fixes[] = {"Image3", "Image4", "Label4"};
    // This first opening, without a size override, gives the reference layout and its background.
    // Every later position is checked against these recorded rectangles, not against the previous
    // case.
    FormMAIN &dessin = ouvrir();
    EXPECT_EQ(dessin.fond(), QStringLiteral("fondvitral2.jpg"));
    QHash<QString, QRect> depart;
    for (const char *n : deplaces)
        depart[n] = c<QWidget>(n)->geometry();
    for (const char *n : fixes)
        depart[n] = c<QWidget>(n)->geometry();

    struct Cas {
        int l, h;
        const char *fond;
        double fx, fy;
        QColor couleur; // of the background picture written for the case
    };
    // Factors are the screen's width / 1024 and height / 768. For 800 x 600 both give 0.78125; for
    // 1280 x 1024 they differ, 1.25 and about 1.333. The last case, back at 1024 x 768, shows that
    // the scaling starts again from the reference and does not pile up.
    const Cas cas[] = {{800, 600, "fondvitral3.jpg", 0.78125, 0.78125, QColor(200, 40, 40)},
                       {1280, 1024, "fondvitral1.jpg", 1.25, 1024.0 / 768, QColor(40, 200, 40)},
                       {1024, 768, "fondvitral2.jpg", 1, 1, QColor(40, 40, 200)}};
    for (const Cas &k : cas) {
        // Each background is a small plain picture in its own colour, so the painted pixel tells
        // which file was used. JPEG changes colours slightly, hence the tolerance of 12 per
        // channel below.
        QImage fond(64, 48, QImage::Format_RGB32);
        fond.fill(k.couleur);
        ASSERT_TRUE(fond.save(dir.file(k.fond), "JPG"));
    }
    for (const Cas &k : cas) {
        SCOPED_TRACE(k.l);
        // The lambda captures the case by value, so it still returns this size after the loop
        // moves on. Each ouvrir runs the adaptation again with it.
        ctx.menu.mesureEcran = [k] { return QSize(k.l, k.h); };
        FormMAIN &m = ouvrir();
        EXPECT_EQ(m.fond(), QString::fromLatin1(k.fond));
        // The picture of this screen is the one painted (a corner no
        // control covers).
        const QColor peint = m.grab().toImage().pixelColor(3, 3);
        EXPECT_NEAR(peint.red(), k.couleur.red(), 12);
        EXPECT_NEAR(peint.green(), k.couleur.green(), 12);
        EXPECT_NEAR(peint.blue(), k.couleur.blue(), 12);
        EXPECT_EQ(ctx.menu.LargeurEcran, k.l);
        EXPECT_EQ(ctx.menu.HauteurEcran, k.h);
        for (const char *n : deplaces) {
            const QRect d = depart[n];
            const QRect g = c<QWidget>(n)->geometry();
            // Expected position is the rounded product: a control at x = 100 on the 800 wide
            // screen must land at lround(78.125) = 78.
            EXPECT_EQ(g.x(), std::lround(d.x() * k.fx)) << n;
            EXPECT_EQ(g.y(), std::lround(d.y() * k.fy)) << n;
            EXPECT_EQ(g.size(), d.size()) << n;
        }
        for (const char *n : fixes)
            EXPECT_EQ(c<QWidget>(n)->geometry(), depart[n]) << n;
    }
}

TEST_F(MenuTest, StarGrowsShrinksAndJumps)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    presentation::Animations &a = m.animations();
    const double left0 = a.etoileLeft, top0 = a.etoileTop;
    // These two values are consumed only by the random jump: the first sets the left position, the
    // second the top.
    fake.chance.script = {0.5, 0.25};

    horloge().advance(100); // k = 0: size 0, nothing moves
    EXPECT_EQ(a.etoileTaille, 0);
    EXPECT_EQ(a.etoileLeft, left0);
    horloge().advance(1000); // k = 10: the largest size
    // The size grows by 40 per step: 40 at step 1, 200 at step 5, 400 at step 10.
    EXPECT_EQ(a.etoileTaille, 400);
    EXPECT_EQ(a.etoileLeft, left0 - 220);
    EXPECT_EQ(a.etoileTop, top0 - 220);
    EXPECT_EQ(a.etoileD, -1);
    // The label's position is the star's coordinates divided by 15 and rounded. Its size stays 27
    // x 27 whatever etoileTaille is.
    EXPECT_EQ(control<QLabel>(m, "ImageEtoile")->geometry(),
              QRect(std::lround((left0 - 220) / 15), std::lround((top0 - 220) / 15), 27, 27));
    horloge().advance(900); // back to k = 1
    EXPECT_EQ(a.etoileTaille, 40);
    EXPECT_EQ(a.etoileLeft, left0 - 40);
    horloge().advance(100); // k = 0 going down: a jump to a random place
    EXPECT_EQ(a.etoileTaille, 0);
    EXPECT_EQ(a.etoileLeft, 6500); // Int(0.5 x 9000) + 2000
    EXPECT_EQ(a.etoileTop, 695);   // Int(0.25 x 2300) + 120
    EXPECT_EQ(a.etoileD, 1);
    EXPECT_EQ(a.etoileK(), 1);
    EXPECT_EQ(fake.chance.reseeds, 21);

    // The step outlives the menu; the direction starts upwards again.
    horloge().advance(400);
    // The step is kept in ctx.menu, not in the form, so closing and reopening the menu does not
    // lose it.
    EXPECT_EQ(ctx.menu.etoileK, 5);
    FormMAIN &encore = ouvrir();
    EXPECT_EQ(encore.animations().etoileD, 1);
    horloge().advance(100);
    // The reopened menu resumes from the stored step: its next tick shows the size of step 5, 200.
    EXPECT_EQ(encore.animations().etoileTaille, 200);
}

// One tick every 150 ms moves a 30-character window along the 244-character text. Positions past
// the end show nothing until the cycle wraps at tick 254.
TEST_F(MenuTest, ScrollingTextCycleTakes254Ticks)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    auto *textScroll = control<QLineEdit>(m, "TextScroll");
    const QString t = presentation::texteScroll();
    ASSERT_EQ(t.size(), 244);
    horloge().advance(150);
    EXPECT_EQ(textScroll->text(), t.left(30));
    horloge().advance(150 * 23);
    EXPECT_EQ(textScroll->text(), QStringLiteral("Malvido est fourni avec un édi"));
    horloge().advance(150 * (243 - 24)); // position 243
    EXPECT_EQ(textScroll->text(), QStringLiteral("  "));
    horloge().advance(150 * 10); // 253: past the end
    EXPECT_EQ(textScroll->text(), QString());
    // On the wrapping tick scrollP goes back to 1, but the field keeps its empty text. The first
    // 30 characters come back only on the following tick.
    horloge().advance(150); // 254: starts again, text unchanged
    EXPECT_EQ(m.animations().scrollP, 1);
    EXPECT_EQ(textScroll->text(), QString());
    horloge().advance(150);
    EXPECT_EQ(textScroll->text(), t.left(30));
}

TEST_F(MenuTest, AnimatedPictureRunsThroughSixFrames)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Only frame 151 exists, and its data is PNG under a .gif name. The picture must therefore be
    // recognised by its content, and every other frame is missing.
    ASSERT_TRUE(img.save(dir.file("bebe151.gif"), "PNG"));
    FormMAIN &m = ouvrir();
    QStringList vus;
    for (int i = 0; i < 7; ++i) {
        horloge().advance(200);
        // A frame changes every 200 ms, from 150 to 155 and then back to 150. After seven ticks
        // the next index, kept in ctx.menu as gifN, is 1 again.
        vus << m.animations().gifAffiche;
        if (i == 0) {
            EXPECT_TRUE(
                control<QLabel>(m, "ImageGIF")->pixmap().isNull()); // a missing frame shows blank
        }
        if (i == 1) {
            EXPECT_FALSE(control<QLabel>(m, "ImageGIF")->pixmap().isNull());
        }
    }
    EXPECT_EQ(vus, (QStringList{"bebe150.gif", "bebe151.gif", "bebe152.gif", "bebe153.gif",
                                "bebe154.gif", "bebe155.gif", "bebe150.gif"}));
    EXPECT_EQ(ctx.menu.gifN, 1);
}

TEST_F(MenuTest, HelpLineFollowsTheMouse)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    auto *aide = control<QLabel>(m, "Aide");
    souris(control<QPushButton>(m, "CommandRUN"));
    EXPECT_EQ(aide->text(),
              QStringLiteral("Démarrer une partie à partir des thèmes  et du nombre de questions "
                             "choisis. Pour être questionné sur plusieurs thèmes de votre choix, "
                             "allez dans OPTIONS et cochez les thèmes choisis et activez le CHOIX "
                             "PERSONNALISE dans la liste des thèmes du menu principal "));
    EXPECT_FALSE(aide->isHidden());
    // The radio button has no help text of its own, so the text of the frame holding it is shown.
    souris(control<QRadioButton>(m, "OptionNbJoueurs(1)")); // inside its frame
    EXPECT_EQ(aide->text(), presentation::texteAide(QStringLiteral("Frame1")));
    // Moving over the form itself, outside every listed control, clears the line and hides it.
    souris(&m);
    EXPECT_EQ(aide->text(), QString());
    EXPECT_TRUE(aide->isHidden());
    souris(control<QPushButton>(m, "CommandQuit"));
    EXPECT_EQ(aide->text(), QStringLiteral("Oserez vous quitter lâchement ce magnifique jeu?"));
    // Help moves over ordinary controls make no beep, unlike the bonus spots.
    EXPECT_EQ(fake.chance.beeps, 0);
}

TEST_F(MenuTest, BonusSpotsStartTheSideProgramsUnlessSwitchedOff)
{
    baseParDefaut();
    for (const bool sansBonus : {true, false}) {
        SCOPED_TRACE(sansBonus);
        // SansBonus uses -1 for true. With -1 neither the moves nor the clicks on the spots do
        // anything: no beep, no launch, no help text.
        reglages([sansBonus](FicheReglages &r) { r.SansBonus = sansBonus ? -1 : 0; });
        fake.chance.beeps = 0;
        fake.launcher.started.clear();
        FormMAIN &m = ouvrir();
        souris(control<QLabel>(m, "Image3"));
        souris(control<QLabel>(m, "Image4"));
        clicSouris(control<QLabel>(m, "Image3"));
        clicSouris(control<QLabel>(m, "Image4"));
        if (sansBonus) {
            EXPECT_EQ(fake.chance.beeps, 0);
            EXPECT_TRUE(fake.launcher.started.empty());
            EXPECT_EQ(control<QLabel>(m, "Aide")->text(), QString());
            continue;
        }
        // The two moves beep once each, and only the second spot's click beeps again when it
        // starts its program. The help line still shows the last spot moved over, since the clicks
        // leave it as it is.
        EXPECT_EQ(fake.chance.beeps, 3); // two moves, and Vortexa's start
        EXPECT_EQ(control<QLabel>(m, "Aide")->text(),
                  presentation::texteAide(QStringLiteral("Image4")));
        ASSERT_EQ(fake.launcher.started.size(), 2u);
        EXPECT_TRUE(fake.launcher.started[0].program.endsWith(QLatin1String("/Spirolo")));
        EXPECT_TRUE(fake.launcher.started[1].program.endsWith(QLatin1String("/Vortexa")));
        EXPECT_EQ(fake.launcher.started[0].state, WindowState::Maximized);
    }
}

TEST_F(MenuTest, SurpriseAppearsAndStays)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    QImage surprise(20, 15, QImage::Format_RGB32);
    surprise.fill(Qt::magenta);
    ASSERT_TRUE(surprise.save(dir.file("surprise.jpg"), "JPG"));
    FormMAIN &m = ouvrir();
    auto *image2 = control<QLabel>(m, "Image2");
    // The surprise stays hidden, and its picture is not loaded, until the mouse first passes over
    // Label4.
    EXPECT_TRUE(image2->isHidden());
    // Read only when it first shows: nothing of it delays the menu.
    EXPECT_TRUE(image2->pixmap().isNull());
    souris(control<QLabel>(m, "Label4"));
    EXPECT_FALSE(image2->isHidden());
    EXPECT_EQ(image2->pixmap().size(), QSize(20, 15));
    EXPECT_FALSE(control<QLabel>(m, "Label3")->isHidden());
    EXPECT_EQ(control<QLabel>(m, "Label3")->text(), QStringLiteral("Qui l'eut cru? lui ici!!"));
    souris(&m);
    // Once shown the surprise stays; moving away does not hide it again.
    EXPECT_FALSE(image2->isHidden());
}

// The web site button shows and opens the address set in the game's
// settings file.
TEST_F(MenuTest, WebSiteButtonOpensTheAddressOfTheSettings)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    for (const char *adresse : {"https://malvido.example.org/", "https://ecole.example.net/quiz"}) {
        SCOPED_TRACE(adresse);
        // The settings file is rewritten before each opening, and the button's text and target
        // follow the address read then.
        dir.write(configJeu::NomFichier, QByteArray("[General]\nadresseSite=") + adresse + "\n");
        fake.launcher.urls.clear();
        FormMAIN &m = ouvrir();
        auto *command1 = control<QPushButton>(m, "Command1");
        EXPECT_EQ(command1->text(),
                  QStringLiteral("&Site Internet : ") + QString::fromLatin1(adresse));
        command1->click();
        ASSERT_EQ(fake.launcher.urls.size(), 1u);
        EXPECT_EQ(fake.launcher.urls[0], QUrl(QString::fromLatin1(adresse)));
        EXPECT_TRUE(fake.dialogs.shown.empty());
    }
}

TEST_F(MenuTest, EditorButtonStartsTheEditor)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    control<QPushButton>(m, "CommandEdit")->click();
    ASSERT_EQ(fake.launcher.started.size(), 1u);
    EXPECT_TRUE(fake.launcher.started[0].program.endsWith(QLatin1String("/MalvidoEdit")));
    EXPECT_TRUE(fake.dialogs.shown.empty());
}

// Nothing can be started: a clear message each time, the menu goes on.
TEST_F(MenuTest, ButtonsThatCannotStartAnythingSaySo)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    dir.write(configJeu::NomFichier, "[General]\nadresseSite=https://malvido.example.org/\n");
    FormMAIN &m = ouvrir();
    // From here every launch fails. Each click must then show exactly one dialog naming what could
    // not be opened, and must neither end the program nor leave the menu disabled.
    fake.launcher.fails = true;
    control<QPushButton>(m, "CommandEdit")->click();
    control<QPushButton>(m, "Command1")->click();
    ASSERT_EQ(fake.dialogs.shown.size(), 2u);
    EXPECT_TRUE(fake.dialogs.shown[0].text.contains(QStringLiteral("MalvidoEdit")));
    EXPECT_TRUE(
        fake.dialogs.shown[1].text.contains(QStringLiteral("https://malvido.example.org/")));
    EXPECT_TRUE(m.isEnabled());
    EXPECT_EQ(fins, 0);
}

TEST_F(MenuTest, QuitButtonEndsTheProgramWithItsSound)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    clic(control<QPushButton>(m, "CommandQuit"));
    EXPECT_EQ(fins, 1);
    // The quit sound is the last one played, so no sound may follow it on the way out.
    EXPECT_EQ(fake.sounds.names().last(), QStringLiteral("lock.wav"));
}

// The menu music starts once the menu is on screen, and only once.
TEST_F(MenuTest, MenuMusicPlaysOnceOnScreen)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    EXPECT_TRUE(fake.sounds.played.empty()); // not before the menu is on screen
    // The music starts on the first tick after the menu is shown; 10 ms of virtual clock is enough
    // to reach it.
    horloge().advance(10);
    EXPECT_EQ(fake.sounds.names(), QStringList{"twinp.mid"});
    // Running the initialisation again must not start the music a second time.
    m.Initialisation(); // as after a question file is chosen
    EXPECT_EQ(fake.sounds.names(), QStringList{"twinp.mid"});
}

TEST_F(MenuTest, SoundsAndMusicOffPlayNothing)
{
    baseParDefaut();
    // Ambiance set to -1 for both entries switches off the sounds and the music alike, the quit
    // sound included.
    reglages([](FicheReglages &r) { r.Ambiance = {-1, -1}; });
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    clic(control<QPushButton>(m, "CommandQuit"));
    EXPECT_EQ(fins, 1);
    EXPECT_TRUE(fake.sounds.played.empty());
}

// A machine whose music device cannot start says so once, and goes on.
TEST_F(MenuTest, MusicDeviceThatCannotStartIsSaidOnce)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    // When the music device cannot open, one message is shown at the first tick and nothing is
    // played.
    fake.sounds.musicOpens = false;
    ouvrir();
    horloge().advance(10);
    EXPECT_EQ(messages(), QStringList{"WMP n'est sans doute pas installé"});
    EXPECT_TRUE(fake.sounds.played.empty());
}

// Without a web address the button opens the user guide delivered with the
// game; a missing guide is said, never silently ignored.
TEST_F(MenuTest, WebButtonOpensTheGuideWhenNoAddressIsSet)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    // The guide is looked for under the program folder. It is opened as a local-file URL, with no
    // tooltip and with a help text of its own.
    QDir(dir.path()).mkpath(QStringLiteral("Guide"));
    dir.write(QStringLiteral("Guide/index.html"), "<html><body>Guide</body></html>");
    FormMAIN &m = ouvrir();
    auto *command1 = control<QPushButton>(m, "Command1");
    EXPECT_EQ(command1->text(), QStringLiteral("&Guide de Malvido"));
    EXPECT_EQ(command1->toolTip(), QString());
    souris(command1);
    EXPECT_TRUE(control<QLabel>(m, "Aide")->text().startsWith(
        QStringLiteral("Ouvrez le guide de Malvido")));
    clic(command1);
    ASSERT_EQ(fake.launcher.urls.size(), 1u);
    EXPECT_EQ(fake.launcher.urls[0],
              QUrl::fromLocalFile(dir.file(QStringLiteral("Guide/index.html"))));
    EXPECT_TRUE(fake.dialogs.shown.empty());

    QFile::remove(dir.file(QStringLiteral("Guide/index.html")));
    // With the guide gone, the click launches nothing more and shows a single message instead.
    clic(command1);
    EXPECT_EQ(fake.launcher.urls.size(), 1u);
    ASSERT_EQ(fake.dialogs.shown.size(), 1u);
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("introuvable")));
}

// The about box opens above the menu from its own button (Alt+P) and
// closes with OK, leaving the menu as it was.
TEST_F(MenuTest, AboutBoxFromTheMenu)
{
    baseParDefaut();
    FormMAIN &m = ouvrir();
    auto *bouton = control<QPushButton>(m, "CommandAPropos");
    EXPECT_TRUE(bouton->isVisible());
    EXPECT_TRUE(m.rect().contains(bouton->geometry()));
    souris(bouton);
    EXPECT_TRUE(control<QLabel>(m, "Aide")->text().contains(QStringLiteral("licences")));
    clic(bouton);
    auto *box = m.findChild<FormAPropos *>(QStringLiteral("FormAPropos"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), &m);
    EXPECT_TRUE(control<QLabel>(*box, "LabelTitre")->text().contains(apropos::version()));
    // Its texts are painted dark on its light background, whatever colours
    // the menu gives its own labels.
    for (const char *nom : {"LabelTitre", "LabelTexte"}) {
        const QImage image = box->grab(control<QLabel>(*box, nom)->geometry()).toImage();
        // The corner pixel is taken as the background's grey. A pixel counts as ink when it is
        // more than 120 grey levels darker than that corner.
        const int fond = qGray(image.pixel(0, 0));
        int encre = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                encre += fond - qGray(image.pixel(x, y)) > 120;
        EXPECT_GT(fond, 150) << nom;
        EXPECT_GT(encre, 100) << nom << ": text pixels well darker than the background";
    }
    // The guard becomes null once the box is deleted. After the deferred deletions are processed,
    // this shows that OK destroys the box rather than only hiding it.
    QPointer<FormAPropos> garde(box);
    clic(control<QPushButton>(*box, "CommandOK"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garde.isNull());
    EXPECT_TRUE(m.isEnabled());
}
