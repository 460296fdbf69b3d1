// SPDX-License-Identifier: GPL-3.0-or-later
// The game window on the offscreen platform: its controls, the key
// preview, the buttons and what it shows of the cycle.
#include "FormJEU.h"

#include "ContexteJeu.h"
#include "Fakes.h"
#include "QtPlatform.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

class Fenetre
{
  public:
    explicit Fenetre(int nbJoueurs = 1, std::vector<FicheQuestion> questions = {})
    {
        if (questions.empty())
            questions = questionsOfThemes({0, 1, 2});
        dir.writeQuestions(QStringLiteral("BASE.TMP"), questions);
        ParametresPartie &s = ctx.parametres;
        s.NbJoueurs = nbJoueurs;
        s.NbQuestions = int(questions.size());
        s.Joueurs[0].Nom = QStringLiteral("ALICE");
        s.Joueurs[1].Nom = QStringLiteral("BRUNO");
        s.Joueurs[2].Nom = QStringLiteral("CHLOE");
        s.FichierQuestions = QStringLiteral("BASE.MVQ");
    }
    void ouvrir()
    {
        form = std::make_unique<FormJEU>(ctx, [this] { ++retours; });
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents(); // the rules, then the first pause
        timers = fake.lastTimers();
    }
    template <class T> T *c(const QString &nom) const { return control<T>(*form, nom); }
    template <class T> T *c(const QString &nom, int i) const { return control<T>(*form, nom, i); }
    bool visible(const QString &nom) const { return c<QWidget>(nom)->isVisibleTo(form.get()); }
    // The space bar starts the game.
    void demarrer() { QTest::keyClick(form.get(), Qt::Key_Space); }
    void jusquAuxReponses()
    {
        for (int i = 0; i < 10000 && !timers->isActive(CycleJeu::TimerJingle); ++i)
            timers->fireNext();
    }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    std::unique_ptr<FormJEU> form;
    VirtualTimers *timers = nullptr;
    int retours = 0;
};

} // namespace

TEST(FormJEU, HasEveryControlWithItsCaption)
{
    Fenetre f(1);
    f.ouvrir();
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("Fenêtre de jeu de MALVIDO"));
    QStringList noms{"TextQuestion",
                     "TextExplication",
                     "LabelNBQuest",
                     "Label2",
                     "LabelAuteur",
                     "ImageQuestion",
                     "LabelTheme",
                     "Shape1",
                     "Frame1",
                     "Shape2",
                     "ImageCombatEclair",
                     "ImageCombatBouclier",
                     "ImageFlecheHaut",
                     "ImageFlecheBas",
                     "ImageCadenas",
                     "LabelMSG",
                     "Text1"};
    for (const char *tableau :
         {"TextRep", "LabelNumRep", "PictureBarre", "PictureBack", "TextNomBarre",
          "LabelPourcentage", "LabelPointsPari", "LabelJoueurNom", "LabelJoueurREP", "ShapeJoueur",
          "LabelPointRep", "LabelMult", "LabelCoef", "LabelEgale", "LabelResultat"})
        for (int i = 0; i < 3; ++i)
            noms << QStringLiteral("%1(%2)").arg(QLatin1String(tableau)).arg(i);
    for (int i = 0; i < 12; ++i)
        noms << QStringLiteral("ImageEclair(%1)").arg(i)
             << QStringLiteral("ImageBouclier(%1)").arg(i);
    noms << "ImageItem(0)"
         << "ImageItem(1)";
    for (const QString &n : noms)
        EXPECT_NE(f.form->findChild<QWidget *>(n), nullptr) << n.toStdString();

    EXPECT_EQ(f.c<QPushButton>("Command3")->text(), QStringLiteral("&Touches"));
    EXPECT_EQ(f.c<QPushButton>("Command1")->text(), QStringLiteral("&Aide de jeu"));
    EXPECT_EQ(f.c<QPushButton>("CommandPari")->text(), QStringLiteral("&Aide de jeu"));
    EXPECT_EQ(f.c<QPushButton>("CommandQuit")->text(), QStringLiteral("&Quitter"));
    EXPECT_EQ(f.c<QPushButton>("Command1")->geometry(),
              f.c<QPushButton>("CommandPari")->geometry());
    EXPECT_EQ(f.c<QGroupBox>("Frame1")->title(), QStringLiteral("Scores des joueurs"));
    EXPECT_EQ(f.c<QLabel>("Label2")->text(), QStringLiteral("Question créée par :"));
    EXPECT_EQ(f.c<QLabel>("LabelNumRep(2)")->text(), QStringLiteral("3"));
    EXPECT_EQ(f.c<QLabel>("LabelMult(0)")->text(), QStringLiteral("x"));

    // One player: only his panels; no mode button.
    EXPECT_TRUE(f.visible("LabelJoueurNom(0)"));
    EXPECT_EQ(f.c<QLabel>("TextNomBarre(0)")->text(), QStringLiteral("ALICE"));
    EXPECT_EQ(f.c<QLabel>("LabelPourcentage(0)")->text(), QStringLiteral("0 %"));
    for (const char *n : {"LabelJoueurNom(1)", "PictureBarre(2)", "LabelPourcentage(1)", "Command1",
                          "CommandPari", "Shape2", "ImageEclair(0)", "LabelPointsPari(0)"})
        EXPECT_FALSE(f.visible(n)) << n;
    EXPECT_EQ(f.c<QLabel>("LabelMSG")->text(),
              QStringLiteral("Appuyez sur la barre ESPACE pour démarrer la partie"));
    ASSERT_EQ(f.fake.dialogs.shown.size(), 1u); // the rules
    EXPECT_FALSE(f.dir.exists(QStringLiteral("BASE.TMP")));
}

// A space typed on a focused button starts the game and never presses the
// button.
TEST(FormJEU, SpaceOnAFocusedButtonStartsTheGameWithoutPressingIt)
{
    Fenetre f(2);
    f.ouvrir();
    auto *quitter = f.c<QPushButton>("CommandQuit");
    quitter->setFocus();
    QTest::keyClick(quitter, Qt::Key_Space);
    EXPECT_TRUE(f.timers->isActive(CycleJeu::TimerQuestion));
    EXPECT_EQ(f.fake.dialogs.shown.size(), 1u); // the rules only: "Quitter" was not pressed
    f.jusquAuxReponses();
    EXPECT_EQ(f.c<QLabel>("TextQuestion")->text(), QStringLiteral("Question Q1 ?"));
    EXPECT_EQ(f.c<QLabel>("TextRep", 1)->text(), QStringLiteral("Réponse 2 Q1"));
    EXPECT_TRUE(f.visible("Shape1"));
}

// Answer keys reach the game whatever control they are typed on (the
// French keyboard's "é" is Alice's 2); a shortcut is not an answer.
TEST(FormJEU, AnswerKeysTypedOnAnyControlReachTheGame)
{
    Fenetre f(2);
    f.ouvrir();
    f.demarrer();
    f.jusquAuxReponses();
    typeChar(f.c<QPushButton>("CommandQuit"), QChar(u'é'));
    QTest::keyClick(f.c<QWidget>("TextQuestion"), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 0)->text(), QStringLiteral("*"));
    EXPECT_TRUE(f.c<QLabel>("LabelJoueurREP", 1)->text().isEmpty());
    typeChar(f.form.get(), QChar(u'i'));
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 1)->text(), QStringLiteral("*"));
}

// After the jingle: each player's answer and percentage, the good answer in
// bold and yellow, the explanation, and the bars; the keyboard goes back to
// the hidden text box.
TEST(FormJEU, AnswerPhaseEndShowsTheGoodAnswerAndTheBars)
{
    Fenetre f(2);
    f.ouvrir();
    f.demarrer();
    f.jusquAuxReponses();
    typeChar(f.form.get(), QChar(u'é')); // Alice answers 2
    typeChar(f.form.get(), QChar(u'i')); // Bruno answers 1
    while (f.timers->isActive(CycleJeu::TimerJingle))
        f.timers->fireNext();
    // Question 1's good answer is 1: Bruno is right, Alice wrong.
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.c<QLabel>("LabelPourcentage", 0)->text(), QStringLiteral("0%"));
    EXPECT_EQ(f.c<QLabel>("LabelPourcentage", 1)->text(), QStringLiteral("100%"));
    EXPECT_TRUE(f.c<QLabel>("TextRep", 0)->font().bold());
    EXPECT_FALSE(f.c<QLabel>("TextRep", 1)->font().bold());
    EXPECT_TRUE(f.c<QLabel>("TextRep", 0)->styleSheet().contains(QStringLiteral("#ffff80")));
    EXPECT_TRUE(f.visible("TextExplication"));
    EXPECT_FALSE(f.visible("Shape1"));
    EXPECT_TRUE(f.c<QLineEdit>("Text1")->hasFocus());
    // The full bar: 5250 twips tall, on its base line at 6210 twips.
    EXPECT_EQ(f.c<QFrame>("PictureBarre", 1)->geometry(),
              f.c<QFrame>("PictureBack", 1)->geometry());
    EXPECT_EQ(f.c<QFrame>("PictureBarre", 0)->height(), 0);
}

TEST(FormJEU, QuittingAsksFirst)
{
    Fenetre f(1);
    f.ouvrir();
    f.fake.dialogs.queueAnswer(Answer::Cancel);
    QTest::mouseClick(f.c<QPushButton>("CommandQuit"), Qt::LeftButton);
    EXPECT_EQ(f.fake.dialogs.last().title, QStringLiteral("Abandon"));
    EXPECT_EQ(f.retours, 0);
    f.fake.dialogs.queueAnswer(Answer::Ok);
    QTest::mouseClick(f.c<QPushButton>("CommandQuit"), Qt::LeftButton);
    EXPECT_EQ(f.retours, 1);
    QTest::mouseClick(f.c<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_EQ(f.fake.dialogs.last().title, QStringLiteral("Abandon")); // nothing after leaving
}

TEST(FormJEU, WithoutBaseTmpSaysWhyAndGoesBackToTheMenu)
{
    Fenetre f(1);
    QFile::remove(f.dir.file(QStringLiteral("BASE.TMP")));
    f.ouvrir();
    ASSERT_EQ(f.fake.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.fake.dialogs.last().icon, Icon::Exclamation);
    EXPECT_TRUE(f.fake.dialogs.last().text.contains(QStringLiteral("BASE.TMP")));
    EXPECT_EQ(f.retours, 1);
}

TEST(FormJEU, PictureQuestionsShowTheirPictureScaledOrBlank)
{
    auto image = makeQuestion(0, 1, QStringLiteral("I"));
    image.TypeMedia = 12;
    image.FichierMedia = QStringLiteral("CHAT.PNG");
    auto absente = image;
    absente.FichierMedia = QStringLiteral("absente.png");
    Fenetre f(1, {image, absente});
    QDir(f.dir.path()).mkdir(QStringLiteral("BASE"));
    QImage chat(40, 30, QImage::Format_RGB32);
    chat.fill(Qt::red);
    ASSERT_TRUE(chat.save(f.dir.file(QStringLiteral("BASE/chat.png"))));
    f.ouvrir();
    QTest::keyClick(f.form.get(), Qt::Key_Space);
    f.timers->fireNext();
    auto *l = f.c<QLabel>("ImageQuestion");
    EXPECT_TRUE(l->isVisibleTo(f.form.get()));
    // Size code 2: twice its natural size, on the board scaled to the window.
    const double echelle = std::min(f.form->width() / 1024.0, f.form->height() / 768.0);
    EXPECT_EQ(l->size(), QSize(qRound(80 * echelle), qRound(60 * echelle)));
    f.jusquAuxReponses();
    while (f.timers->isActive(CycleJeu::TimerJingle))
        f.timers->fireNext();
    QTest::keyClick(f.form.get(), Qt::Key_Space);
    f.timers->fireNext();
    EXPECT_FALSE(l->isVisibleTo(f.form.get()));
    EXPECT_EQ(f.c<QLabel>("LabelNBQuest")->text(), QStringLiteral("Question : 2 / 2"));
}

namespace
{

// Columns of `image` holding pixels of the text's colour: [first, last],
// or {-1, -1}.
std::pair<int, int> encre(const QImage &image, QColor texte)
{
    auto proche = [&texte](QRgb c) {
        return std::abs(qRed(c) - texte.red()) + std::abs(qGreen(c) - texte.green()) +
                   std::abs(qBlue(c) - texte.blue()) <
               90;
    };
    int premiere = -1, derniere = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (proche(image.pixel(x, y))) {
                if (premiere < 0)
                    premiere = x;
                derniere = x;
                break;
            }
    return {premiere, derniere};
}

} // namespace

// Ten-letter names show whole under the score bars and in the answer
// zones, on every size of the board: the ink never reaches the edges.
TEST(FormJEU, LongNamesShowWhole)
{
    Fenetre f(3);
    const char *noms[3] = {"MAXIMILIEN", "GWENDOLINE", "MARIE-ANNE"};
    for (int p = 0; p < 3; ++p)
        f.ctx.parametres.Joueurs[p].Nom = QString::fromLatin1(noms[p]);
    f.ouvrir();
    for (const QSize taille : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024)}) {
        f.form->resize(taille);
        QApplication::processEvents();
        for (const char *tableau : {"TextNomBarre", "LabelJoueurNom"})
            for (int p = 0; p < 3; ++p) {
                auto *l = f.c<QLabel>(QStringLiteral("%1(%2)").arg(QLatin1String(tableau)).arg(p));
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->text(), QString::fromLatin1(noms[p]));
                const QImage image = l->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                const auto [gauche, droite] =
                    encre(image, l->palette().color(QPalette::WindowText));
                if (qEnvironmentVariableIsSet("MALVIDO_CAPTURES"))
                    image.save(qEnvironmentVariable("MALVIDO_CAPTURES") +
                               QStringLiteral("/%1-%2-%3.png")
                                   .arg(QLatin1String(tableau))
                                   .arg(p)
                                   .arg(taille.width()));
                const std::string ou =
                    std::string(tableau) + " " + noms[p] + " " + std::to_string(taille.width());
                EXPECT_GT(gauche, 0) << ou;
                EXPECT_LT(droite, image.width() - 1) << ou;
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << ou;
                // Shrunk only as far as needed: still readable.
                EXPECT_GE(l->font().pixelSize(), 8) << ou;
            }
    }
}

// Closed by its frame (close button, Alt+F4) the window asks as "Quitter"
// does: cancelled, the game goes on; confirmed, the menu comes back.
TEST(FormJEU, ClosingTheWindowAsksAndGoesBackToTheMenu)
{
    Fenetre f(1);
    f.ouvrir();
    f.fake.dialogs.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(f.form->close());
    QApplication::processEvents();
    EXPECT_EQ(f.fake.dialogs.last().title, QStringLiteral("Abandon"));
    EXPECT_EQ(f.fake.dialogs.last().buttons, Buttons::OkCancel);
    EXPECT_TRUE(f.form->isVisible());
    EXPECT_EQ(f.retours, 0);
    QTest::keyClick(f.form.get(), Qt::Key_Space); // the game goes on
    EXPECT_TRUE(f.timers->isActive(CycleJeu::TimerQuestion));

    f.fake.dialogs.queueAnswer(Answer::Ok);
    f.form->close();
    QApplication::processEvents();
    EXPECT_EQ(f.fake.dialogs.shown.size(), 3u);
    EXPECT_EQ(f.retours, 1);
}

// A press from a phone or a device goes through the player's own key, and
// every phase the window shows goes out to them: who may answer, who has,
// the good answer, the ranking with ties sharing a rank.
TEST(FormJEU, OutsidePressesAreThePlayersKeysAndEachPhaseIsPublished)
{
    using entrees::Geste;
    using entrees::Phase;
    // Declared before the window, which publishes once more as it closes.
    std::vector<entrees::InstantPartie> vus, fin;
    Fenetre f(3);
    QObject::connect(&f.ctx.entrees, &EntreesJoueurs::instant_,
                     [&vus](const entrees::InstantPartie &i) { vus.push_back(i); });
    f.ouvrir();
    ASSERT_FALSE(vus.empty());
    EXPECT_EQ(vus.back().phase, Phase::Attente);
    EXPECT_EQ(vus.back().nbJoueurs, 3);
    EXPECT_EQ(vus.back().joueurs[1].nom, QStringLiteral("BRUNO"));

    f.ctx.entrees.appuyer(2, Geste::Espace);
    EXPECT_EQ(f.ctx.entrees.dernier().phase, Phase::Question);
    // A press while the question is typed is kept, as a key is.
    EXPECT_TRUE(f.ctx.entrees.dernier().joueurs[2].peutRepondre);
    f.ctx.entrees.appuyer(2, Geste::Reponse3);
    EXPECT_TRUE(f.ctx.entrees.dernier().joueurs[2].aRepondu);
    f.jusquAuxReponses();
    const entrees::InstantPartie &ouvert = f.ctx.entrees.dernier();
    EXPECT_EQ(ouvert.phase, Phase::Reponses);
    EXPECT_FALSE(ouvert.question.isEmpty());
    for (int p = 0; p < 2; ++p)
        EXPECT_TRUE(ouvert.joueurs[p].peutRepondre) << p;
    EXPECT_FALSE(ouvert.joueurs[2].peutRepondre);

    f.ctx.entrees.appuyer(0, Geste::Reponse1); // good (question 1's answer is 1)
    f.ctx.entrees.appuyer(1, Geste::Reponse1);
    f.ctx.entrees.appuyer(1, Geste::Reponse2); // the last press counts, as on the keyboard
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 0)->text(), QStringLiteral("*"));
    EXPECT_TRUE(f.ctx.entrees.dernier().joueurs[1].aRepondu);
    EXPECT_FALSE(f.ctx.entrees.dernier().joueurs[1].peutRepondre);
    while (f.timers->isActive(CycleJeu::TimerJingle))
        f.timers->fireNext();
    const entrees::InstantPartie &vu = f.ctx.entrees.dernier();
    EXPECT_EQ(vu.phase, Phase::Resultat);
    EXPECT_EQ(vu.bonneReponse, 1);
    EXPECT_EQ(vu.joueurs[0].reponse, 1);
    EXPECT_TRUE(vu.joueurs[0].juste);
    EXPECT_EQ(vu.joueurs[1].reponse, 2);
    EXPECT_FALSE(vu.joueurs[1].juste);
    EXPECT_EQ(vu.joueurs[0].pourcentage, 100);
    EXPECT_EQ(f.c<QLabel>("LabelPourcentage", 1)->text(), QStringLiteral("0%"));

    // The two other questions: nobody answers, then the ranking.
    for (int q = 2; q <= 3; ++q) {
        f.ctx.entrees.appuyer(1, Geste::Espace);
        f.jusquAuxReponses();
        while (f.timers->isActive(CycleJeu::TimerJingle))
            f.timers->fireNext();
    }
    QObject::connect(&f.ctx.entrees, &EntreesJoueurs::instant_,
                     [&fin](const entrees::InstantPartie &i) { fin.push_back(i); });
    f.ctx.entrees.appuyer(0, Geste::Espace);
    ASSERT_GE(fin.size(), 1u);
    EXPECT_EQ(fin.front().phase, Phase::Fin);
    EXPECT_EQ(fin.front().joueurs[0].rang, 1);
    EXPECT_EQ(fin.front().joueurs[1].rang, 2);
    EXPECT_EQ(fin.front().joueurs[2].rang, 2);
    EXPECT_EQ(f.retours, 1);
}

// The box that asks whether to leave the game stays on "Annuler", and the
// game's own keys never answer it: a player pressing Space (the key that
// goes on) or his answer keys while it is open keeps the game.
TEST(FormJEU, TheQuitBoxDefaultsToStayingAndIgnoresTheGameKeys)
{
    Fenetre f(2);
    QtDialogs vraies(QStringLiteral("MalvidoJeu"));
    Platform &faux = f.fake.platform();
    Platform plateforme{vraies,       faux.sounds, faux.launcher,
                        faux.printer, faux.chance, faux.makeTimers};
    ContexteJeu ctx(plateforme, f.dir.path());
    ctx.parametres = f.ctx.parametres;
    int retours = 0;

    // What the players do with each box as it opens: the rules are closed
    // by their button; in the box that asks whether to leave, they press
    // Space and their answer keys out of habit, then Escape.
    QString defaut;
    bool resteOuverte = false;
    int abandons = 0;
    QTimer joueurs;
    joueurs.setInterval(5);
    QObject::connect(&joueurs, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("vue").toBool())
            return;
        box->setProperty("vue", true);
        QPushButton *bouton = box->defaultButton();
        if (box->windowTitle() != QStringLiteral("Abandon")) {
            bouton->click();
            return;
        }
        ++abandons;
        defaut = bouton ? bouton->text() : QString();
        // The keys reach the button that has the focus, as a person types them.
        QWidget *cible = bouton ? static_cast<QWidget *>(bouton) : box;
        QTest::keyClick(cible, Qt::Key_Space);
        typeChar(cible, QChar(u'&'));
        typeChar(cible, QChar(u'i'));
        QApplication::processEvents();
        resteOuverte = box->isVisible();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    joueurs.start();

    FormJEU form(ctx, [&retours] { ++retours; });
    form.resize(1024, 768);
    form.show();
    QTest::qWait(50);

    for (bool parLeCadre : {false, true}) {
        defaut.clear();
        resteOuverte = false;
        const int avant = abandons;
        if (parLeCadre)
            form.close();
        else
            QTest::mouseClick(control<QPushButton>(form, QStringLiteral("CommandQuit")),
                              Qt::LeftButton);
        for (int i = 0; i < 100 && abandons == avant; ++i)
            QTest::qWait(10);
        QTest::qWait(20);
        ASSERT_EQ(abandons, avant + 1) << parLeCadre;
        EXPECT_EQ(defaut, QStringLiteral("Annuler")) << parLeCadre;
        EXPECT_TRUE(resteOuverte) << parLeCadre;
        EXPECT_EQ(retours, 0) << parLeCadre;
        EXPECT_FALSE(form.cycle().termine()) << parLeCadre;
    }
    joueurs.stop();
}

// The players' keys are read by their place on the keyboard (the key's scan
// code): Caps Lock and Num Lock change nothing. Without a scan code the
// character counts, as on the test platform's synthetic keys.
TEST(FormJEU, PlayersKeysWorkWhateverTheLocks)
{
    Fenetre f(3, questionsOfThemes({0}));
    f.ouvrir();
    f.demarrer();
    f.jusquAuxReponses();
    struct Cas {
        quint32 scan;
        Qt::Key key;
        const char *texte;
    };
    // Caps Lock on: the top row types digits, i o p upper case; Num Lock
    // off: the keypad types no character.
    const Cas cas[] = {{10, Qt::Key_1, "1"}, {32, Qt::Key_O, "O"}, {89, Qt::Key_PageDown, ""}};
    for (const Cas &c : cas) {
        QKeyEvent appui(QEvent::KeyPress, c.key, Qt::NoModifier, c.scan, 0, 0,
                        QString::fromLatin1(c.texte));
        QApplication::sendEvent(f.form.get(), &appui);
    }
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", p)->text(), QStringLiteral("*")) << p;
    while (f.timers->isActive(CycleJeu::TimerJingle))
        f.timers->fireNext();
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.c<QLabel>("LabelJoueurREP", 2)->text(), QStringLiteral("3"));
}

// With the good answer, each player's answer shows right (green, a tick) or
// wrong (red, a cross); the end of the game is the results screen, whose
// "Rejouer" is handed to the menu.
TEST(FormJEU, MarksRightOrWrongAndEndsOnTheResultsScreen)
{
    Fenetre f(2, questionsOfThemes({0}));
    f.ouvrir();
    f.demarrer();
    f.jusquAuxReponses();
    EXPECT_FALSE(f.visible("LabelMarque(0)"));
    typeChar(f.form.get(), QChar(u'é')); // Alice answers 2: wrong
    typeChar(f.form.get(), QChar(u'i')); // Bruno answers 1: right
    while (f.timers->isActive(CycleJeu::TimerJingle))
        f.timers->fireNext();
    ASSERT_TRUE(f.visible("LabelMarque(0)"));
    ASSERT_TRUE(f.visible("LabelMarque(1)"));
    EXPECT_EQ(f.c<QLabel>("LabelMarque", 0)->text(), QStringLiteral("✘"));
    EXPECT_EQ(f.c<QLabel>("LabelMarque", 1)->text(), QStringLiteral("✔"));
    EXPECT_NE(f.c<QLabel>("LabelJoueurREP", 0)->styleSheet(),
              f.c<QLabel>("LabelJoueurREP", 1)->styleSheet());
    EXPECT_FALSE(f.visible("LabelMarque(2)")); // not in play

    QString titre, places, pourcentages;
    f.fake.dialogs.whileExecuted = [&](QDialog &d) {
        titre = d.windowTitle();
        for (int k = 0; k < 2; ++k) {
            places += control<QLabel>(d, QStringLiteral("LabelPlace(%1)").arg(k))->text() + u'|';
            pourcentages +=
                control<QLabel>(d, QStringLiteral("LabelPourcentage(%1)").arg(k))->text() + u'|';
        }
        control<QPushButton>(d, QStringLiteral("CommandRejouer"))->click();
    };
    QTest::keyClick(f.form.get(), Qt::Key_Space);
    EXPECT_EQ(f.fake.dialogs.executed, QStringList{QStringLiteral("FormResultats")});
    EXPECT_EQ(titre, QStringLiteral("Classement des joueurs"));
    EXPECT_EQ(places, QStringLiteral("1er|2e|"));
    EXPECT_EQ(pourcentages, QStringLiteral("100 %|0 %|"));
    EXPECT_TRUE(f.ctx.menu.rejouer);
    EXPECT_EQ(f.retours, 1);
}

// "Réécouter (R)" shows once a sound question's clip has played, and plays
// it again, as the R key does.
TEST(FormJEU, ListenAgainToASoundQuestion)
{
    FicheQuestion son = makeQuestion(5, 1, QStringLiteral("S"));
    son.TypeMedia = 2;
    son.FichierMedia = QStringLiteral("chant.wav");
    Fenetre f(1, {son});
    f.ouvrir();
    f.demarrer();
    EXPECT_FALSE(f.visible("CommandReecouter"));
    f.jusquAuxReponses();
    ASSERT_TRUE(f.visible("CommandReecouter"));
    QTest::mouseClick(f.c<QPushButton>("CommandReecouter"), Qt::LeftButton);
    typeChar(f.form.get(), QChar(u'r'));
    int clips = 0;
    for (const auto &s : f.fake.sounds.played)
        clips += s.mode == FakeSounds::Mode::Media && s.path.endsWith(QLatin1String("chant.wav"));
    // Once the question is typed, when the answers open, then the button and R.
    EXPECT_EQ(clips, 4);
}
