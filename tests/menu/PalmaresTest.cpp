// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the games from the main menu, the history's option and
// button in the options screen, the CSV export and the command line's
// listing.
#include "MenuFixture.h"

#include "ConfigJeu.h"
#include "Export.h"
#include "FormPalmares.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QWindow>

using namespace historique;

namespace
{

Partie jouee(int jour, const QString &fichier, std::vector<JoueurPartie> joueurs,
             std::vector<QuestionPosee> questions)
{
    Partie p;
    p.debut = QDateTime(QDate(2026, 11, jour), QTime(20, 0));
    p.fichier = fichier;
    p.mode = QStringLiteral("normal");
    p.nbQuestions = int(questions.size());
    p.themes = QStringLiteral("TOUS LES THEMES");
    p.delai = 60;
    p.joueurs = std::move(joueurs);
    p.questions = std::move(questions);
    return p;
}

QuestionPosee q(std::int64_t h, const char *theme, Reponse alice, Reponse bruno = Reponse::Absent)
{
    return {h, QString::fromUtf8(theme), {alice, bruno, Reponse::Absent}};
}

// Three evenings: ALICE improves; Histoire is her best theme, Sport her worst.
void troisSoirees(const QString &dossier)
{
    Historique h(dossier);
    const Reponse J = Reponse::Juste, F = Reponse::Fausse;
    std::vector<Partie> parties = {
        jouee(1, "BASE.MVQ", {{"ALICE", 25, 0, 2}, {"BRUNO", 50, 0, 1}},
              {q(1, "Histoire", J, J), q(2, "Sport", F, J), q(3, "Sciences", F, F),
               q(4, "Sport", F, F)}),
        jouee(2, "BASE.MVQ", {{"ALICE", 50, 0, 1}},
              {q(5, "Histoire", J), q(6, "Sport", F), q(7, "Sciences", J), q(8, "Sport", F)}),
        jouee(3, "AUTRE.MVQ", {{"ALICE", 75, 0, 1}, {"BRUNO;X", 0, 0, 2}},
              {q(9, "Histoire", J, F), q(10, "Sciences", J, F), q(11, "Sport", F, F),
               q(12, "Histoire", J, F)}),
    };
    for (Partie &p : parties)
        ASSERT_TRUE(h.enregistrer(p));
}

class PalmaresTest : public MenuTest
{
  protected:
    FormPalmares *ouvrirPalmares()
    {
        baseParDefaut();
        reglages([](FicheReglages &) {});
        ouvrir();
        clic(c<QPushButton>("CommandPalmares"));
        return menu->palmares();
    }
};

} // namespace

// The record holds the menu while it is open, kept above it and whole on
// the 1024 x 768 screen with room for a title bar; closing gives the menu
// back.
TEST_F(PalmaresTest, OpensAboveTheMenuWholeOnTheScreen)
{
    troisSoirees(dir.path());
    FormPalmares *p = ouvrirPalmares();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(menu->isEnabled()) << "the menu waits while the record is open";
    EXPECT_LE(p->width(), 1024);
    EXPECT_LE(p->height(), 768);
    const QRect dispo = p->screen()->availableGeometry();
    EXPECT_GE(p->y(), dispo.top() + 32);
    EXPECT_LE(p->geometry().bottom(), dispo.bottom());
    ASSERT_NE(p->windowHandle(), nullptr);
    EXPECT_EQ(p->windowHandle()->transientParent(), menu->windowHandle());
    EXPECT_LE(p->minimumSizeHint().width(), 1000);
    EXPECT_LE(p->minimumSizeHint().height(), 720);

    control<QPushButton>(*p, "CommandFermer")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->palmares(), nullptr);
}

TEST_F(PalmaresTest, TableShowsTheLastGamesMostRecentFirst)
{
    troisSoirees(dir.path());
    FormPalmares *p = ouvrirPalmares();
    ASSERT_NE(p, nullptr);
    auto *table = control<QTableWidget>(*p, "TablePalmares");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("AUTRE.MVQ"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("03/11/2026 20:00"));
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("1. BRUNO 50 %, 2. ALICE 25 %"));
}

// The first player of the last game is charted: his percentage game after
// game, every point whole inside the plot, and his themes from the one to
// work on to the best; another player can be chosen, in any case.
TEST_F(PalmaresTest, ChartsThePlayerOfTheLastGameThenAnother)
{
    troisSoirees(dir.path());
    FormPalmares *p = ouvrirPalmares();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(control<QComboBox>(*p, "ComboJoueur")->currentText(), QStringLiteral("ALICE"));
    auto *vue = control<QChartView>(*p, "ChartProgression");
    auto points = [&] { // a player's chart is a new one
        const auto series = vue->chart()->series();
        EXPECT_EQ(series.size(), 1);
        QList<double> y;
        for (const QPointF &pt : static_cast<QLineSeries *>(series[0])->points())
            y << pt.y();
        return y;
    };
    EXPECT_EQ(points(), (QList<double>{25, 50, 75}));

    // None of the points sits on the edge of the plot, the first and the
    // last game's included.
    QChart *progression = vue->chart();
    auto *serie = static_cast<QLineSeries *>(progression->series()[0]);
    QApplication::processEvents();
    const QRectF zone = progression->plotArea().adjusted(4, 4, -4, -4);
    ASSERT_FALSE(zone.isEmpty());
    for (const QPointF &pt : serie->points())
        EXPECT_TRUE(zone.contains(progression->mapToPosition(pt, serie)))
            << pt.x() << " " << pt.y() << " at " << progression->mapToPosition(pt, serie).x();

    const auto barres = control<QChartView>(*p, "ChartThemes")->chart()->series();
    ASSERT_EQ(barres.size(), 1);
    const auto sets = static_cast<QHorizontalStackedBarSeries *>(barres[0])->barSets();
    ASSERT_EQ(sets.size(), 2);
    // Categories upwards: Sport (0/5, to work on), Sciences (2/3), Histoire (4/4) at the top.
    EXPECT_EQ(sets[0]->at(2), 100.0);
    EXPECT_EQ(sets[1]->at(0), 0.0);
    EXPECT_NEAR(sets[0]->at(1) + sets[1]->at(1), 200.0 / 3, 0.01);

    p->choisirJoueur(QStringLiteral("bruno"));
    EXPECT_EQ(points(), (QList<double>{50}));
}

// A game left before its end is marked so and ranks nobody; "LEA" and
// "LÉA" are one player; Escape closes the window as "Fermer" does.
TEST_F(PalmaresTest, AbandonedGamesAndAccentsAndEscape)
{
    {
        Historique h(dir.path());
        Partie finie = jouee(1, "BASE.MVQ", {{"LEA", 50, 0, 1}},
                             {q(1, "Histoire", Reponse::Juste), q(2, "Sport", Reponse::Fausse)});
        Partie laissee = jouee(2, "BASE.MVQ", {{"LÉA", 100, 0, 1}, {"TOM", 0, 0, 2}},
                               {q(3, "Histoire", Reponse::Juste, Reponse::Fausse)});
        laissee.abandon = true;
        laissee.nbQuestions = 20;
        laissee.posees = 1;
        Partie autre = jouee(3, "BASE.MVQ", {{"Léa", 100, 0, 1}}, {q(4, "Sport", Reponse::Juste)});
        for (Partie *p : {&finie, &laissee, &autre})
            ASSERT_TRUE(h.enregistrer(*p));
    }
    FormPalmares *p = ouvrirPalmares();
    ASSERT_NE(p, nullptr);
    auto *table = control<QTableWidget>(*p, "TablePalmares");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("1 / 20 (abandon)"));
    EXPECT_EQ(table->item(1, 4)->text(),
              QStringLiteral("Partie abandonnée, sans classement : LÉA 100 %, TOM 0 %"));
    EXPECT_EQ(table->item(2, 4)->text(), QStringLiteral("1. LEA 50 %"));
    // One player whatever the accents: one name in the list, both finished
    // games on the chart (the abandoned one is not charted).
    auto *joueurs = control<QComboBox>(*p, "ComboJoueur");
    QStringList noms;
    for (int i = 0; i < joueurs->count(); ++i)
        noms << joueurs->itemText(i);
    EXPECT_EQ(noms.filter(QRegularExpression(QStringLiteral("^L.A$"),
                                             QRegularExpression::CaseInsensitiveOption))
                  .size(),
              1)
        << noms.join(u',').toStdString();
    p->choisirJoueur(QStringLiteral("lea"));
    const auto series = control<QChartView>(*p, "ChartProgression")->chart()->series();
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(static_cast<QLineSeries *>(series[0])->count(), 2);

    QTest::keyClick(p, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu->palmares(), nullptr);
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(PalmaresTest, WithoutHistoryTheWindowSaysSo)
{
    FormPalmares *p = ouvrirPalmares();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(control<QTableWidget>(*p, "TablePalmares")->rowCount(), 0);
    EXPECT_EQ(control<QLabel>(*p, "LabelEtat")->text(),
              QStringLiteral("Aucune partie n'a encore été jouée."));
    EXPECT_FALSE(control<QPushButton>(*p, "CommandExport")->isEnabled());
    p->close();
}

TEST_F(PalmaresTest, ExportsTheGamesShownToCsv)
{
    troisSoirees(dir.path());
    FormPalmares *p = ouvrirPalmares();
    ASSERT_NE(p, nullptr);
    const QString cible = dir.file("export.csv");
    QString proposee;
    p->choisirFichier = [&](const QString &proposition) {
        proposee = proposition;
        return cible;
    };
    control<QPushButton>(*p, "CommandExport")->click();
    EXPECT_TRUE(proposee.endsWith(QStringLiteral("palmares-malvido.csv")));
    // UTF-8 behind a byte-order mark, so that spreadsheets read the accents.
    const QByteArray octets = dir.read("export.csv");
    ASSERT_TRUE(octets.startsWith("\xEF\xBB\xBF"));
    const QStringList lignes = QString::fromUtf8(octets.mid(3)).split(u'\n');
    ASSERT_EQ(lignes.size(), 1 + 5 + 1); // header, five players, the final line break
    EXPECT_EQ(lignes[0], QStringLiteral("Date;Fichier;Mode;Questions prévues;Questions posées;"
                                        "Thèmes;Délai (ms);Abandon;Joueur;Place;Pourcentage;"
                                        "Points de pari"));
    EXPECT_EQ(lignes[1], QStringLiteral("2026-11-03 20:00;AUTRE.MVQ;normal;4;4;TOUS LES THEMES;"
                                        "60;non;ALICE;1;75;0"));
    EXPECT_EQ(lignes[2].section(u';', 8), QStringLiteral("\"BRUNO;X\";2;0;0"));
    EXPECT_EQ(fake.dialogs.last().icon, Icon::Information);

    // A folder that cannot be written is said.
    p->choisirFichier = [&](const QString &) { return dir.file("absent/export.csv"); };
    control<QPushButton>(*p, "CommandExport")->click();
    EXPECT_EQ(fake.dialogs.last().icon, Icon::Exclamation);
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral("n'a pas pu être exporté")));
    p->close();
}

TEST_F(PalmaresTest, TheOptionIsStoredAndTheFileCanBeForgotten)
{
    troisSoirees(dir.path());
    baseParDefaut();
    reglages([](FicheReglages &) {});
    ouvrir();
    clic(c<QPushButton>("CommandOptions"));
    auto *eviter = o<QCheckBox>("CheckEviterPosees");
    EXPECT_EQ(eviter->text(), QStringLiteral("Éviter les questions déjà posées"));
    EXPECT_TRUE(eviter->isChecked()) << "on by default";
    EXPECT_TRUE(ctx.parametres.EviterQuestionsPosees);

    // Forgetting the file in use (BASE.MVQ), after a confirmation.
    fake.dialogs.queueAnswer(Answer::No);
    clic(o<QPushButton>("BoutOublier"));
    EXPECT_TRUE(fake.dialogs.last().text.contains(QStringLiteral(" 2 partie(s)")));
    EXPECT_EQ(fake.dialogs.last().buttons, Buttons::YesNo);
    EXPECT_EQ(fake.dialogs.last().defaultButton, 1); // "Non": Return forgets nothing
    EXPECT_EQ(ctx.historique.nombreParties(), 3);
    fake.dialogs.queueAnswer(Answer::Yes);
    clic(o<QPushButton>("BoutOublier"));
    EXPECT_EQ(ctx.historique.nombreParties(), 1);
    EXPECT_EQ(ctx.historique.nombreParties(QStringLiteral("AUTRE.MVQ")), 1);

    clic(eviter);
    clic(o<QPushButton>("CommandQuit"));
    EXPECT_FALSE(ctx.parametres.EviterQuestionsPosees);
    EXPECT_FALSE(configJeu::eviterQuestionsPosees(dir.path()));
    EXPECT_TRUE(
        QString::fromUtf8(dir.read(configJeu::NomFichier)).contains("eviterQuestionsPosees=0"));
    // Read again at the next start.
    ouvrir();
    clic(c<QPushButton>("CommandOptions"));
    EXPECT_FALSE(o<QCheckBox>("CheckEviterPosees")->isChecked());
}

TEST(LigneDeCommande, ListsTheHistoryForScripts)
{
    TempProgramDir dir;
    struct Cas {
        const char *quoi;
        QString fichier;
        int code;
        QStringList lignes;
        QString erreur;
    };
    auto lister = [&](const QString &fichier, QString &out, QString &err) {
        QTextStream so(&out), se(&err);
        return listerHistorique(dir.path(), fichier, so, se);
    };
    QString out, err;
    EXPECT_EQ(lister({}, out, err), 0);
    EXPECT_EQ(out, QStringLiteral("Aucune partie enregistrée.\n"));
    EXPECT_FALSE(QFile::exists(dir.file(NomFichier))) << "listing creates nothing";

    troisSoirees(dir.path());
    out.clear();
    EXPECT_EQ(lister(QStringLiteral("base.mvq"), out, err), 0);
    EXPECT_EQ(out,
              QStringLiteral(
                  "2026-11-01 20:00  BASE.MVQ  normal  4/4  TOUS LES THEMES  1. BRUNO 50 %, 2. "
                  "ALICE 25 %\n"
                  "2026-11-02 20:00  BASE.MVQ  normal  4/4  TOUS LES THEMES  1. ALICE 50 %\n"));
    out.clear();
    EXPECT_EQ(lister({}, out, err), 0);
    EXPECT_EQ(out.count(u'\n'), 3);

    dir.write(NomFichier, QByteArray("pas une base").repeated(200));
    out.clear();
    EXPECT_EQ(lister({}, out, err), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(dir.read(NomFichier), QByteArray("pas une base").repeated(200)) << "left as it is";
}
