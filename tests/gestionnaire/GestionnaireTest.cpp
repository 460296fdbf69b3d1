// SPDX-License-Identifier: GPL-3.0-or-later
// The tool windows as a window manager sees them (run by sous-openbox.sh on
// a virtual X screen managed by openbox): each one is transient for its
// owner (WM_TRANSIENT_FOR), stacked above it (_NET_CLIENT_LIST_STACKING),
// and still above it after a click on the greyed owner's title bar.
#include "APropos.h"
#include "ContexteJeu.h"
#include "Fakes.h"
#include "FormConseil.h"
#include "FormEdit.h"
#include "FormImport.h"
#include "FormMAIN.h"
#include "FormMultimedia.h"
#include "FormOPTIONS.h"
#include "FormPalmares.h"
#include "Form_choixtransfert.h"
#include "Form_export.h"
#include "MenuFixture.h"
#include "Outils.h"
#include "TestSupport.h"
#include "form_fichier.h"
#include "form_rech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{

const QString kBase = QStringLiteral("BASE.MVQ");

// How long the window manager may take to answer: generous, since a loaded
// machine (other tests writing and syncing large files) can keep it waiting
// for seconds, and a condition met returns at once.
constexpr int DelaiGestionnaire = 20000;

// Waits for `condition`, letting the program run, at most `ms` milliseconds.
bool attendre(const std::function<bool()> &condition, int ms = DelaiGestionnaire)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// A connection of its own to the X server, to read what the window
// manager publishes.
class X11
{
  public:
    X11() : c_(xcb_connect(nullptr, nullptr))
    {
        if (ok())
            racine_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~X11() { xcb_disconnect(c_); }
    X11(const X11 &) = delete;
    X11 &operator=(const X11 &) = delete;

    bool ok() const { return c_ && !xcb_connection_has_error(c_); }

    xcb_atom_t atome(const char *nom)
    {
        auto *r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nom)), nom), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    // A property made of 32-bit values (windows, cardinals).
    std::vector<uint32_t> valeurs(xcb_window_t w, const char *propriete)
    {
        std::vector<uint32_t> out;
        auto *r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, atome(propriete), XCB_ATOM_ANY, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        return out;
    }

    xcb_window_t transientPour(xcb_window_t w)
    {
        const auto v = valeurs(w, "WM_TRANSIENT_FOR");
        return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v[0];
    }

    // The managed windows, bottom to top.
    std::vector<uint32_t> pile() { return valeurs(racine_, "_NET_CLIENT_LIST_STACKING"); }

    int rang(xcb_window_t w)
    {
        const auto p = pile();
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i] == w)
                return int(i);
        return -1;
    }

    xcb_window_t actif()
    {
        const auto v = valeurs(racine_, "_NET_ACTIVE_WINDOW");
        return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v[0];
    }

    bool gestionnairePresent() { return !valeurs(racine_, "_NET_SUPPORTING_WM_CHECK").empty(); }

    // Returns once the window manager has handled every event that reached
    // it before this call: it answers a frame extents request, which it
    // reads after them, on a window of our own.
    bool synchroniser()
    {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, racine_, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = atome("_NET_REQUEST_FRAME_EXTENTS");
        // Sent again until answered: a window manager that has just
        // announced itself may not listen to the screen yet, and a request
        // sent before it does is lost.
        QElapsedTimer t;
        t.start();
        bool ok = false;
        while (!ok && t.elapsed() < DelaiGestionnaire) {
            xcb_send_event(c_, 0, racine_,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&m));
            xcb_flush(c_);
            ok = attendre([&] { return !valeurs(w, "_NET_FRAME_EXTENTS").empty(); }, 250);
        }
        xcb_destroy_window(c_, w);
        xcb_flush(c_);
        return ok;
    }

  private:
    xcb_connection_t *c_;
    xcb_window_t racine_ = XCB_WINDOW_NONE;
};

// A real click, through the X server, at a point of the screen.
void cliquer(QPoint p)
{
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(p.x()),
                           QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")}),
        0);
}

// A point of the owner that the tool does not cover: on its title bar, or,
// when the owner is greyed (a click there does nothing but raise it), on
// the rest of it. None when the tool covers the whole owner.
std::optional<QPoint> pointDuTitre(const QWidget *proprietaire, const QWidget *outil)
{
    const QRect cadre = proprietaire->frameGeometry();
    const int y = (cadre.top() + proprietaire->geometry().top()) / 2;
    const QRect couvert = outil->frameGeometry().adjusted(-4, -4, 4, 4);
    // Away from the window icon (its menu) and the buttons at both ends.
    for (int k = 3; k <= 7; ++k) {
        const QPoint p(cadre.left() + cadre.width() * k / 10, y);
        if (!couvert.contains(p))
            return p;
    }
    if (proprietaire->isEnabled())
        return std::nullopt;
    const QRect client = proprietaire->geometry();
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            const QPoint p(client.left() + client.width() * i / 10,
                           client.top() + client.height() * j / 10);
            if (!couvert.contains(p))
                return p;
        }
    return std::nullopt;
}

class Gestionnaire : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server with a window manager (tests/gestionnaire/"
                            "sous-openbox.sh)";
        ASSERT_TRUE(x.ok());
        ASSERT_TRUE(attendre([&] { return x.gestionnairePresent(); }))
            << "no window manager on the screen";
        // Announced is not yet ready: no window is shown before the window
        // manager answers requests (a window mapped while it starts is
        // taken over late, and can stay unexposed for seconds).
        ASSERT_TRUE(x.synchroniser()) << "the window manager does not answer";
    }

    FormEdit &ouvrir()
    {
        std::vector<FicheQuestion> cartes;
        for (int n = 1; n <= 4; ++n)
            cartes.push_back(makeQuestion(n % 3, 1 + n % 3, QStringLiteral("Q%1").arg(n)));
        dossier.writeQuestions(kBase, cartes);
        dossier.writeThemes(
            kBase, {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        brancherOutils(*fenetre);
        // As a user finds it: on screen, what waited for its first paint
        // done (the figures of the games), its lock taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->session().attendreVerrou();
        QCoreApplication::processEvents();
        fenetre->show();
        EXPECT_TRUE(geree(fenetre.get()));
        return *fenetre;
    }
    Outils &outils() { return *fenetre->findChild<Outils *>(QStringLiteral("Outils")); }

    // Shown, and managed by the window manager (framed, in its list).
    ::testing::AssertionResult geree(QWidget *w)
    {
        if (!QTest::qWaitForWindowExposed(w, DelaiGestionnaire))
            return ::testing::AssertionFailure() << "never shown";
        if (!attendre([&] { return x.rang(xcb_window_t(w->winId())) >= 0; }))
            return ::testing::AssertionFailure() << "never managed by the window manager";
        if (!x.synchroniser())
            return ::testing::AssertionFailure() << "no answer from the window manager";
        return ::testing::AssertionSuccess();
    }

    // The tool is transient for its owner and above it, before and after
    // a click on the owner's title bar.
    void auDessus(QWidget *outil, QWidget *proprietaire, const char *quoi)
    {
        SCOPED_TRACE(quoi);
        ASSERT_TRUE(outil);
        ASSERT_TRUE(geree(outil));
        const auto fo = xcb_window_t(outil->winId()), fp = xcb_window_t(proprietaire->winId());
        EXPECT_EQ(x.transientPour(fo), fp);
        EXPECT_GT(x.rang(fo), x.rang(fp));
        const bool grise = !proprietaire->isEnabled();
        auto p = pointDuTitre(proprietaire, outil);
        if (!p) {
            // It covers its whole owner: moved aside first, as a user would.
            const QRect cadre = proprietaire->frameGeometry();
            outil->move(outil->x(), cadre.top() + cadre.height() / 2);
            ASSERT_TRUE(attendre([&] {
                return (p = pointDuTitre(proprietaire, outil)).has_value();
            })) << "the tool cannot be moved off its owner's title bar";
            ASSERT_TRUE(x.synchroniser());
        }
        cliquer(*p);
        ASSERT_TRUE(x.synchroniser());
        QApplication::processEvents();
        EXPECT_GT(x.rang(fo), x.rang(fp)) << "the tool fell behind its owner";
        // A greyed owner takes no key: the keyboard goes back to the tool.
        if (grise) {
            EXPECT_TRUE(attendre([&] { return x.actif() == fo; }))
                << "the keyboard stays with the greyed owner";
        }
        EXPECT_TRUE(outil->isVisible());
        EXPECT_EQ(!proprietaire->isEnabled(), grise);
    }

    X11 x;
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;
};

// The harness itself: a window with no relation to the editor does fall
// behind it when the editor's title bar is clicked, so the checks below
// can fail. Both are brought to the front by clicks, as a user does.
TEST_F(Gestionnaire, UneFenetreSansLienPasseDerriere)
{
    FormEdit &f = ouvrir();
    f.move(0, 300);
    ASSERT_TRUE(attendre([&] { return f.frameGeometry().top() >= 300; }));
    QWidget libre;
    libre.setWindowTitle(QStringLiteral("Sans lien"));
    libre.setGeometry(300, 60, 300, 400); // its title bar above the editor
    libre.show();
    ASSERT_TRUE(geree(&libre));
    const auto rangLibre = [&] { return x.rang(xcb_window_t(libre.winId())); };
    const auto rangEditeur = [&] { return x.rang(xcb_window_t(f.winId())); };
    EXPECT_EQ(x.transientPour(xcb_window_t(libre.winId())), xcb_window_t(XCB_WINDOW_NONE));

    cliquer(QPoint(libre.frameGeometry().center().x(),
                   (libre.frameGeometry().top() + libre.geometry().top()) / 2));
    ASSERT_TRUE(x.synchroniser());
    ASSERT_GT(rangLibre(), rangEditeur());
    const auto p = pointDuTitre(&f, &libre);
    ASSERT_TRUE(p);
    cliquer(*p);
    ASSERT_TRUE(x.synchroniser());
    EXPECT_LT(rangLibre(), rangEditeur());
}

TEST_F(Gestionnaire, ChaqueFenetreDOutilResteAuDessusDeSonProprietaire)
{
    FormEdit &f = ouvrir();
    Outils &o = outils();

    control<QPushButton>(f, "Fichier")->click();
    auDessus(f.choixFichier(), &f, "choix du fichier");
    control<QPushButton>(*f.choixFichier(), "Command1")->click();
    ASSERT_TRUE(attendre([&] { return f.isEnabled(); }));

    control<QPushButton>(f, "BoutFind")->click();
    auDessus(o.recherche(), &f, "recherche");
    control<QPushButton>(*o.recherche(), "boutcancel")->click();

    control<QPushButton>(f, "BoutMultimedia")->click();
    auDessus(o.multimedia(), &f, "choix du média");
    control<QPushButton>(*o.multimedia(), "boutcancel")->click();
    ASSERT_TRUE(attendre([&] { return f.isEnabled(); }));

    control<QPushButton>(f, "Command1")->click();
    Form_export *t = o.transfert();
    auDessus(t, &f, "transfert et impression");
    control<QPushButton>(*t, "Command3")->click();
    auDessus(t->choix(), t, "destination du transfert");
    {
        // Two greyed windows below it: a click on the editor hands the
        // keyboard on to the chooser too.
        const auto p = pointDuTitre(&f, t);
        ASSERT_TRUE(p);
        cliquer(*p);
        ASSERT_TRUE(x.synchroniser());
        const auto fc = xcb_window_t(t->choix()->winId());
        EXPECT_TRUE(attendre([&] { return x.actif() == fc; }))
            << "the keyboard stays with the greyed editor";
        EXPECT_GT(x.rang(fc), x.rang(xcb_window_t(t->winId())));
        EXPECT_GT(x.rang(xcb_window_t(t->winId())), x.rang(xcb_window_t(f.winId())));
    }
    control<QPushButton>(*t->choix(), "Command1")->click();
    ASSERT_TRUE(attendre([&] { return t->isEnabled(); }));
    control<QPushButton>(*t, "Command2")->click();
    ASSERT_TRUE(attendre([&] { return f.isEnabled(); }));

    control<QPushButton>(f, "BoutImport")->click();
    FormImport *i = o.importation();
    auDessus(i, &f, "importation");
    control<QPushButton>(*i, "BoutChoisir")->click();
    auto *source = i->findChild<QFileDialog *>(QStringLiteral("ChoixSource"));
    auDessus(source, i, "fichier à importer");
    if (source)
        source->reject();
    control<QPushButton>(*i, "BoutAnnuler")->click();

    control<QPushButton>(f, "CommandAPropos")->click();
    auto *box = f.findChild<FormAPropos *>(QStringLiteral("FormAPropos"));
    auDessus(box, &f, "à propos");
    if (box)
        control<QPushButton>(*box, "CommandOK")->click();
}

// The game's tips window at start-up: above the menu, transient for it,
// with the keyboard (Return closes it), and given the keyboard back when
// the greyed menu is clicked.
class ConseilSousOpenbox : public MenuTest
{
  protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server with a window manager";
        ASSERT_TRUE(x.ok());
        ASSERT_TRUE(attendre([&] { return x.gestionnairePresent(); }));
        ASSERT_TRUE(x.synchroniser()) << "the window manager does not answer";
        baseParDefaut();
        reglages([](FicheReglages &r) { r.SansConseil = 0; });
        dir.write("conseils.txt", "Un conseil\r\nUn autre\r\n");
    }
    X11 x;
};

TEST_F(ConseilSousOpenbox, LesConseilsOntLeClavierAuDemarrage)
{
    FormMAIN &m = ouvrir();
    horloge().advance(10);
    QPointer<FormConseil> f = m.conseil();
    ASSERT_TRUE(f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f, DelaiGestionnaire));
    const auto fc = xcb_window_t(f->winId()), fm = xcb_window_t(m.winId());
    ASSERT_TRUE(attendre([&] { return x.rang(fc) >= 0 && x.rang(fm) >= 0; }));
    EXPECT_EQ(x.transientPour(fc), fm);
    EXPECT_GT(x.rang(fc), x.rang(fm));
    EXPECT_TRUE(attendre([&] { return x.actif() == fc; })) << "the tips lack the keyboard";

    const auto p = pointDuTitre(&m, f);
    ASSERT_TRUE(p);
    cliquer(*p);
    ASSERT_TRUE(x.synchroniser());
    EXPECT_GT(x.rang(fc), x.rang(fm));
    EXPECT_TRUE(attendre([&] { return x.actif() == fc; })) << "the keyboard stays with the menu";

    // The keyboard really is there: Return, typed through the X server,
    // closes the tips.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("Return")}),
              0);
    EXPECT_TRUE(attendre([&] { return !f || !f->isVisible(); }));
    EXPECT_TRUE(m.isEnabled());
}

// The game's other windows above the main menu: the options and their
// question-file chooser, the record of the games.
TEST_F(Gestionnaire, LesOptionsEtLePalmaresRestentAuDessusDuMenu)
{
    dossier.writeQuestions(kBase, questionsOfThemes({0, 1, 2}));
    dossier.writeThemes(kBase, {QStringLiteral("Un"), QStringLiteral("Deux")});
    FakePlatform jeu{QStringLiteral("MalvidoJeu")};
    ContexteJeu ctx(jeu.platform(), dossier.path());
    ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
    ctx.menu.quitter = [] {};
    FormMAIN m(ctx, [] {});
    m.show();
    ASSERT_TRUE(geree(&m));

    control<QPushButton>(m, "CommandOptions")->click();
    FormOPTIONS *o = m.optionsChargees();
    auDessus(o, &m, "options");
    ASSERT_TRUE(o);
    control<QPushButton>(*o, "BoutFile")->click();
    auDessus(o->selecteur(), o, "choix du fichier de questions");
    if (o->selecteur())
        control<QPushButton>(*o->selecteur(), "Command1")->click();
    ASSERT_TRUE(attendre([&] { return o->isEnabled(); }));
    control<QPushButton>(*o, "CommandQuit")->click();
    ASSERT_TRUE(attendre([&] { return m.isEnabled(); }));

    control<QPushButton>(m, "CommandPalmares")->click();
    auDessus(m.palmares(), &m, "palmarès");
    if (m.palmares())
        m.palmares()->close();
}

} // namespace
