// SPDX-License-Identifier: GPL-3.0-or-later
// The game's windows fit the screen: run once on a 1024 x 768
// screen and once on a 1280 x 1024 one (see tests/CMakeLists.txt). Each
// window is shown as a user meets it, then checked: inside the available
// screen, every control inside its parent, no caption cut, no wrapped text
// squeezed, no two controls of a laid-out window overlapping. With
// MALVIDO_CAPTURES set to a folder, each window is saved there as painted.
#include "ContexteJeu.h"
#include "FormConseil.h"
#include "FormJEU.h"
#include "FormMAIN.h"
#include "FormOPTIONS.h"
#include "TestSupport.h"
#include "fake/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace
{

QRect ecranDisponible()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void capturer(QWidget *w, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("MALVIDO_CAPTURES");
    if (dossier.isEmpty())
        return;
    const QRect e = ecranDisponible();
    w->grab().save(
        QStringLiteral("%1/%2x%3-%4.png").arg(dossier).arg(e.width()).arg(e.height()).arg(nom));
}

QString nomDe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The text a control shows whole only when it is wide enough.
QString legende(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    return {};
}

struct Regles {
    bool chevauchements = true; // laid-out windows: siblings never overlap
    QStringList libres;         // controls placed by design over others
};

void verifierAjuste(QWidget *fenetre, const QString &nom, const Regles &regles = {})
{
    SCOPED_TRACE(nom.toStdString());
    QApplication::processEvents();
    const QRect ecran = ecranDisponible();
    // A maximised window's frame belongs to the window manager.
    const QRect cadre = fenetre->isMaximized() ? fenetre->geometry() : fenetre->frameGeometry();
    EXPECT_TRUE(ecran.contains(cadre))
        << "fenêtre " << cadre.x() << "," << cadre.y() << " " << cadre.width() << "x"
        << cadre.height() << " sur " << ecran.width() << "x" << ecran.height();
    EXPECT_LE(fenetre->minimumSizeHint().width(), ecran.width());
    EXPECT_LE(fenetre->minimumSize().width(), ecran.width());
    EXPECT_LE(fenetre->minimumSize().height(), ecran.height());

    const auto enfants = fenetre->findChildren<QWidget *>();
    for (QWidget *w : enfants) {
        if (!w->isVisibleTo(fenetre) || w->isWindow() || regles.libres.contains(w->objectName()))
            continue;
        const std::string qui = nomDe(w).toStdString();
        QWidget *parent = w->parentWidget();
        if (parent->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue; // scrolled, by design
        // Inside its parent: nothing cut at an edge.
        EXPECT_TRUE(parent->rect().contains(w->geometry()))
            << qui << " dépasse de " << nomDe(parent).toStdString();
        const QString texte = legende(w);
        if (texte.isEmpty())
            continue;
        auto *l = qobject_cast<QLabel *>(w);
        if (l && l->wordWrap()) {
            // A wrapped text gets the height its lines need.
            const QRect zone = l->contentsRect();
            const int lignes =
                l->fontMetrics()
                    .boundingRect(QRect(0, 0, zone.width(), 10000), Qt::TextWordWrap, texte)
                    .height();
            EXPECT_GE(zone.height() + 1, lignes) << qui << " écrasé";
        } else if (l) {
            // Trailing spaces of a caption may fall outside.
            const int besoin = l->fontMetrics().horizontalAdvance(texte.trimmed()) +
                               2 * l->margin() + 2 * l->frameWidth();
            EXPECT_GE(w->contentsRect().width() + 2 * l->frameWidth() + 1, besoin)
                << qui << " coupé";
        } else {
            EXPECT_GE(w->width() + 2, w->sizeHint().width()) << qui << " coupé";
        }
    }
    if (!regles.chevauchements)
        return;
    for (QWidget *w : enfants) {
        if (!w->isVisibleTo(fenetre) || w->isWindow() || qobject_cast<QGroupBox *>(w))
            continue;
        for (QWidget *v : enfants)
            if (v != w && v->parentWidget() == w->parentWidget() && v->isVisibleTo(fenetre) &&
                !qobject_cast<QGroupBox *>(v) && w < v) {
                EXPECT_FALSE(w->geometry().intersects(v->geometry()))
                    << nomDe(w).toStdString() << " et " << nomDe(v).toStdString()
                    << " se chevauchent";
            }
    }
}

class Ecrans : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const QRect e = ecranDisponible();
        if (e.width() < 1024 || e.height() < 768)
            GTEST_SKIP() << "écran de " << e.width() << "x" << e.height()
                         << " : ces tests tournent sur 1024x768 et 1280x1024";
        dir.writeQuestions(QStringLiteral("BASE.MVQ"),
                           questionsOfThemes({0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2}));
        dir.writeThemes(QStringLiteral("BASE.MVQ"),
                        {"Géographie", "Histoire", "Sciences et techniques", "Nature et animaux",
                         "Arts & littérature", "Musique", "Sport", "Cinéma et télévision",
                         "Langue française"});
        dir.write(QStringLiteral("conseils.txt"),
                  "Le saviez-vous ? La barre ESPACE passe \xE0 la question suivante.\r\n");
        ctx.menu.quitter = [] {};
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
};

} // namespace

TEST_F(Ecrans, MenuTipsAndOptionsFit)
{
    auto menu = std::make_unique<FormMAIN>(ctx, [] {});
    menu->show();
    menu->grab(); // painted once, as on screen: the tips come after it
    static_cast<VirtualTimers &>(menu->minuteries()).advance(10);
    ASSERT_NE(menu->conseil(), nullptr);
    verifierAjuste(menu->conseil(), QStringLiteral("conseils"));
    capturer(menu->conseil(), QStringLiteral("conseils"));
    control<QPushButton>(*menu->conseil(), "Command3")->click();

    verifierAjuste(menu.get(), QStringLiteral("menu"), {false, {"Image3", "Image4", "Label4"}});
    capturer(menu.get(), QStringLiteral("menu"));

    control<QPushButton>(*menu, "CommandOptions")->click();
    FormOPTIONS *o = menu->optionsChargees();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->isVisible());
    verifierAjuste(o, QStringLiteral("options"), {true, {"Image1"}});
    // The note on restarting shows whole (two lines at least), under the
    // sound switches.
    auto *note = control<QLabel>(*o, "Label1");
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height() - 2);
    EXPECT_GE(note->y(), control<QCheckBox>(*o, "CheckAmbiance", 1)->geometry().bottom());
    capturer(o, QStringLiteral("options"));
    control<QPushButton>(*o, "CommandQuit")->click();
}

TEST_F(Ecrans, ThreePlayerGameFits)
{
    dir.writeQuestions(QStringLiteral("BASE.TMP"), questionsOfThemes({0, 1, 2}));
    ParametresPartie &s = ctx.parametres;
    s.NbJoueurs = 3;
    s.NbQuestions = 3;
    s.ModePari = true;
    const char *noms[3] = {"MAXIMILIEN", "GWENDOLINE", "MARIE-ANNE"};
    for (int p = 0; p < 3; ++p)
        s.Joueurs[p].Nom = QString::fromLatin1(noms[p]);
    s.FichierQuestions = QStringLiteral("BASE.MVQ");
    FormJEU jeu(ctx, [] {});
    jeu.show();
    QApplication::processEvents();
    verifierAjuste(&jeu, QStringLiteral("partie"), {false, {}});
    capturer(&jeu, QStringLiteral("partie"));
}
