// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormPalmares.h"

#include "DurableFile.h"
#include "Export.h"
#include "Fenetres.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace
{

// Style sheet for the whole window, set in the constructor. The rules for LabelTitre, LabelEtat
// and CommandFermer match object names, so they work only because creerControles gives those
// widgets the same names; renaming one there drops its style.
const char *const StylePalmares = R"(
FormPalmares {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbf5e4, stop:1 #efe0b8);
}
QLabel { color: #1f2540; font: 13px "DejaVu Sans"; }
QLabel#LabelTitre { color: #1d3a78; font: bold 22px "DejaVu Serif"; letter-spacing: 2px; }
QLabel#LabelEtat { color: #5a4a28; font: italic 12px "DejaVu Sans"; }
QTableWidget {
    background: white; color: #12224a; font: 12px "DejaVu Sans";
    gridline-color: #e2d3a8; border: 1px solid #c6a55a; border-radius: 6px;
    selection-background-color: #ffe69a; selection-color: #12224a;
}
QHeaderView::section {
    background: #1d3a78; color: white; font: bold 12px "DejaVu Sans"; padding: 3px; border: 0;
}
QComboBox { background: white; color: #12224a; font: 13px "DejaVu Sans"; padding: 2px 6px; }
QPushButton {
    color: #22140a;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff4cc, stop:1 #e3ad3a);
    border: 1px solid #7a5612; border-radius: 8px; padding: 5px 14px;
    font: bold 13px "DejaVu Sans";
}
QPushButton:hover { background: #ffe69a; }
QPushButton:disabled { color: #8a8070; background: #e6dcc0; }
QPushButton#CommandFermer {
    color: white;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5f86d8, stop:1 #22408a);
    border: 1px solid #0c1c48;
}
)";

// Turns the mode stored with a game into the text of the Mode column. "pari" and "escarmouche" get
// their own labels; any other value, an empty one included, shows as "Normal".
QString nomMode(const QString &mode)
{
    if (mode == QLatin1String("pari"))
        return QStringLiteral("PARI");
    if (mode == QLatin1String("escarmouche"))
        return QStringLiteral("Escarmouche");
    return QStringLiteral("Normal");
}

// Builds an empty chart with the shared title font, colour and margins, and no legend. The caller
// owns it until it is handed to a QChartView.
QChart *nouveauGraphique(const QString &titre)
{
    auto *c = new QChart;
    c->setTitle(titre);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    c->setTitleFont(f);
    c->setTitleBrush(QColor(0x1d, 0x3a, 0x78));
    c->setBackgroundRoundness(8);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->legend()->setVisible(false);
    return c;
}

} // namespace

// Reads the last NbParties games and the player names from the history once, fills the table, says
// in LabelEtat what was found, charts a first player, then sizes the window to its screen.
FormPalmares::FormPalmares(ContexteJeu &contexte, QWidget *parent)
    : QWidget(parent, Qt::Window), ctx_(contexte)
{
    setObjectName(QStringLiteral("FormPalmares"));
    setWindowTitle(QStringLiteral("Palmarès de Malvido"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(StylePalmares));
    // The save dialog sits in a replaceable function member. CommandExport_Click calls it and
    // takes an empty path as a cancel, so another chooser can be put here without changing the
    // export.
    choisirFichier = [this](const QString &proposition) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exporter le palmarès"),
                                            proposition, QStringLiteral("Fichiers CSV (*.csv)"));
    };
    creerControles();

    historique::Historique &h = ctx_.historique;
    // When the history is not available, parties_ and the player list stay empty. The table is
    // still filled, with no rows, and the status line is the only sign.
    if (h.disponible()) {
        parties_ = h.dernieresParties(NbParties);
        ComboJoueur->addItems(h.joueurs());
    }
    remplirTable();
    if (!h.disponible())
        LabelEtat->setText(QStringLiteral("L'historique des parties n'est pas disponible."));
    else if (parties_.empty())
        LabelEtat->setText(QStringLiteral("Aucune partie n'a encore été jouée."));
    else
        LabelEtat->setText(QStringLiteral("Les %1 dernières parties, la plus récente en haut.")
                               .arg(parties_.size()));
    // Export is offered only when there are rows to write.
    CommandExport->setEnabled(!parties_.empty());
    // The first player of the last game is charted first.
    if (!parties_.empty() && !parties_.front().joueurs.empty())
        choisirJoueur(parties_.front().joueurs.front().nom);
    else if (ComboJoueur->count() > 0)
        choisirJoueur(ComboJoueur->itemText(0));
    else
        choisirJoueur(QString());

    // Grows with the screen it is shown on: most of it, 980 x 720 at least
    // when there is room.
    QSize taille(980, 720);
    if (const QScreen *s = screen()) {
        const QRect dispo = s->availableGeometry();
        // Room for the frame and the title bar the window manager adds.
        const QSize place = dispo.size() - QSize(24, 72);
        // Worked example: 1920 x 1080 available gives a place of 1896 x 1008, and 90 % of that is
        // 1706 x 907, which beats 980 x 720. On 1024 x 768 the place is 1000 x 696; the 980 x 720
        // floor wins the width, but boundedTo cuts the height to 696.
        taille = taille.expandedTo(QSize(place.width() * 9 / 10, place.height() * 9 / 10))
                     .boundedTo(place);
    }
    resize(taille);
    // Escape closes the window as "Fermer" does.
    fenetres::fermerParEchap(this, CommandFermer);
}

void FormPalmares::creerControles()
{
    // Sets the object name and returns the same pointer with its own type, so creating, naming and
    // storing a control fit in one expression.
    auto nomme = [](auto *w, const QString &nom) {
        w->setObjectName(nom);
        return w;
    };
    LabelTitre =
        nomme(new QLabel(QStringLiteral("- PALMARÈS -"), this), QStringLiteral("LabelTitre"));
    LabelTitre->setAlignment(Qt::AlignCenter);
    LabelEtat = nomme(new QLabel(this), QStringLiteral("LabelEtat"));

    // Five columns in a fixed order. remplirTable writes cells by index (1 and 4 get tooltips), so
    // the headers, the column widths and that code must stay in step.
    TablePalmares = nomme(new QTableWidget(0, 5, this), QStringLiteral("TablePalmares"));
    TablePalmares->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Fichier"),
                                              QStringLiteral("Mode"), QStringLiteral("Questions"),
                                              QStringLiteral("Résultats")});
    TablePalmares->verticalHeader()->setVisible(false);
    TablePalmares->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TablePalmares->setSelectionBehavior(QAbstractItemView::SelectRows);
    TablePalmares->setSelectionMode(QAbstractItemView::SingleSelection);
    TablePalmares->setWordWrap(false);
    TablePalmares->setTextElideMode(Qt::ElideRight);
    TablePalmares->horizontalHeader()->setStretchLastSection(true);
    TablePalmares->setColumnWidth(0, 130);
    TablePalmares->setColumnWidth(1, 110);
    TablePalmares->setColumnWidth(2, 95);
    TablePalmares->setColumnWidth(3, 130);
    TablePalmares->setMinimumHeight(150);
    connect(TablePalmares, &QTableWidget::itemSelectionChanged, this,
            &FormPalmares::TablePalmares_Selection);

    auto *libelleJoueur = new QLabel(QStringLiteral("&Joueur :"), this);
    ComboJoueur = nomme(new QComboBox(this), QStringLiteral("ComboJoueur"));
    // Editable so a name can be typed. NoInsert keeps typed names out of the list. textActivated
    // (Enter or a pick) sends the text to choisirJoueur, which trims it and upper-cases it.
    ComboJoueur->setEditable(true);
    ComboJoueur->setInsertPolicy(QComboBox::NoInsert);
    ComboJoueur->setMinimumWidth(180);
    libelleJoueur->setBuddy(ComboJoueur);
    connect(ComboJoueur, &QComboBox::textActivated, this, &FormPalmares::choisirJoueur);

    ChartProgression = nomme(new QChartView(this), QStringLiteral("ChartProgression"));
    ChartThemes = nomme(new QChartView(this), QStringLiteral("ChartThemes"));
    for (QChartView *v : {ChartProgression, ChartThemes}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setMinimumSize(300, 220);
    }

    CommandExport = nomme(new QPushButton(QStringLiteral("&Exporter en CSV..."), this),
                          QStringLiteral("CommandExport"));
    CommandFermer =
        nomme(new QPushButton(QStringLiteral("&Fermer"), this), QStringLiteral("CommandFermer"));
    connect(CommandExport, &QPushButton::clicked, this, &FormPalmares::CommandExport_Click);
    // Fermer goes through close(), so closeEvent and its surFermeture callback run just as they do
    // for the title-bar close or Escape.
    connect(CommandFermer, &QPushButton::clicked, this, &QWidget::close);

    auto *tout = new QVBoxLayout(this);
    tout->setContentsMargins(14, 10, 14, 10);
    tout->setSpacing(6);
    tout->addWidget(LabelTitre);
    tout->addWidget(LabelEtat);
    // The table takes 2 shares and the charts row 3 shares of any spare height.
    tout->addWidget(TablePalmares, 2);
    auto *ligneJoueur = new QHBoxLayout;
    ligneJoueur->addWidget(libelleJoueur);
    ligneJoueur->addWidget(ComboJoueur);
    ligneJoueur->addStretch();
    tout->addLayout(ligneJoueur);
    auto *graphiques = new QHBoxLayout;
    graphiques->addWidget(ChartProgression, 1);
    graphiques->addWidget(ChartThemes, 1);
    tout->addLayout(graphiques, 3);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(CommandExport);
    boutons->addStretch();
    boutons->addWidget(CommandFermer);
    tout->addLayout(boutons);
}

void FormPalmares::remplirTable()
{
    // Row r always shows parties_[r], so TablePalmares_Selection can index parties_ with the
    // current row directly.
    TablePalmares->setRowCount(int(parties_.size()));
    for (int r = 0; r < int(parties_.size()); ++r) {
        const historique::Partie &p = parties_[size_t(r)];
        // An abandoned game shows questions asked over questions planned, such as "7 / 20
        // (abandon)"; a finished game shows only the planned count.
        const QString questions =
            p.abandon ? QStringLiteral("%1 / %2 (abandon)").arg(p.posees).arg(p.nbQuestions)
                      : QString::number(p.nbQuestions);
        // A game left before its end ranks nobody, and says so.
        const QString resultats =
            p.abandon
                ? QStringLiteral("Partie abandonnée, sans classement : ") + historique::resultats(p)
                : historique::resultats(p);
        const QString cellules[] = {p.debut.toString(QStringLiteral("dd/MM/yyyy HH:mm")), p.fichier,
                                    nomMode(p.mode), questions, resultats};
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(cellules[c]);
            if (p.abandon) {
                QFont f = item->font();
                f.setItalic(true);
                item->setFont(f);
                item->setForeground(QColor(0x7a, 0x6a, 0x50));
            }
            // Column 4 repeats its full text as a tooltip, because the cell may be elided. Column
            // 1 shows the game's themes instead of the file name.
            if (c == 4 || c == 1)
                item->setToolTip(c == 4 ? cellules[c] : p.themes);
            TablePalmares->setItem(r, c, item);
        }
    }
}

void FormPalmares::TablePalmares_Selection()
{
    // currentRow is -1 when nothing is selected, and a game may have no players; in both cases the
    // charts are left as they are.
    const int r = TablePalmares->currentRow();
    if (r < 0 || r >= int(parties_.size()) || parties_[size_t(r)].joueurs.empty())
        return;
    // The winner of the game chosen is charted.
    for (const auto &j : parties_[size_t(r)].joueurs)
        if (j.rang == 1) {
            // When no player has rank 1, the loop ends without charting anyone.
            choisirJoueur(j.nom);
            return;
        }
}

void FormPalmares::choisirJoueur(const QString &saisi)
{
    // Typed names are trimmed and upper-cased before the lookup. The edit text is rewritten only
    // when it differs, which leaves unchanged text alone.
    const QString nom = saisi.trimmed().toUpper();
    if (ComboJoueur->currentText() != nom)
        ComboJoueur->setEditText(nom);
    historique::Historique &h = ctx_.historique;
    // An empty name skips both history queries and draws the two charts empty, under their
    // "Aucune..." titles. The themes look back over twice as many games as the progression.
    const auto points =
        nom.isEmpty() ? std::vector<historique::PointJoueur>{} : h.progression(nom, NbParties);
    const auto themes =
        nom.isEmpty() ? std::vector<historique::BilanTheme>{} : h.themesJoueur(nom, 2 * NbParties);

    // Percentage game after game.
    QChart *ligne = nouveauGraphique(
        points.empty() ? QStringLiteral("Aucune partie terminée pour ce joueur")
                       : QStringLiteral("%1 : pourcentage partie après partie").arg(nom));
    auto *serie = new QLineSeries;
    serie->setPointsVisible(true);
    serie->setPen(QPen(QColor(0x22, 0x40, 0x8a), 2.5));
    // The i-th point sits at x = i + 1, so the first game is at 1.
    for (size_t i = 0; i < points.size(); ++i)
        serie->append(double(i + 1), points[i].pourcentage);
    ligne->addSeries(serie);
    auto *axeX = new QValueAxis;
    axeX->setTitleText(QStringLiteral("Parties"));
    axeX->setLabelFormat(QStringLiteral("%d"));
    // Half a step of room around the first and last game, and above 100 %
    // and below 0 %: a point on the edge of the plot would show cut.
    const int n = std::max<int>(int(points.size()), 2);
    // With 3 points, n is 3 and the axis runs from 0.5 to 3.5. With 0 or 1 point, n is raised to
    // 2, so the range never shrinks below 0.5 to 2.5.
    axeX->setRange(0.5, n + 0.5);
    axeX->setTickType(QValueAxis::TicksDynamic);
    axeX->setTickAnchor(1);
    // The step is (n + 9) / 10 games, which keeps about ten labels at most: 8 games step by 1, 25
    // games by 3.
    axeX->setTickInterval(std::max(1, (n + 9) / 10));
    auto *axeY = new QValueAxis;
    // Anchored on 0 with a step of 20, the labels fall on 0, 20, ..., 100, while -5 and 105 leave
    // the margin.
    axeY->setRange(-5, 105);
    axeY->setLabelFormat(QStringLiteral("%d %"));
    axeY->setTickType(QValueAxis::TicksDynamic);
    axeY->setTickAnchor(0);
    axeY->setTickInterval(20);
    ligne->addAxis(axeX, Qt::AlignBottom);
    ligne->addAxis(axeY, Qt::AlignLeft);
    serie->attachAxis(axeX);
    serie->attachAxis(axeY);
    // The view releases the previous chart rather than deleting it, so the old one is fetched
    // first and deleted once the new one is set.
    QChart *ancien = ChartProgression->chart();
    ChartProgression->setChart(ligne);
    delete ancien;

    // Best and worst themes: three of each when there are more than six.
    std::vector<historique::BilanTheme> montres = themes;
    // Keeps the first three and the last three in the order themesJoueur returns. Ten themes leave
    // entries 0, 1, 2, 7, 8 and 9.
    if (montres.size() > 6) {
        montres.erase(montres.begin() + 3, montres.end() - 3);
    }
    QChart *barres =
        nouveauGraphique(montres.empty() ? QStringLiteral("Aucune réponse pour ce joueur")
                                         : QStringLiteral("Meilleurs et moins bons thèmes"));
    auto *meilleurs = new QBarSet(QStringLiteral("Meilleurs"));
    auto *moins = new QBarSet(QStringLiteral("À revoir"));
    // Blue and hatched orange: told apart without their colours.
    meilleurs->setColor(QColor(0x1f, 0x6f, 0xb4));
    meilleurs->setBorderColor(QColor(0x1f, 0x6f, 0xb4));
    // A 12 x 12 tile with one diagonal stroke. The two short corner strokes carry that line across
    // the tile's edges, so the hatching joins up when the brush repeats the tile.
    QPixmap hachure(12, 12);
    hachure.fill(QColor(0xf2, 0xa6, 0x2a));
    {
        QPainter p(&hachure);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x5a, 0x33, 0x00), 2.2));
        p.drawLine(QPointF(-2, 14), QPointF(14, -2));
        p.drawLine(QPointF(-2, 2), QPointF(2, -2));
        p.drawLine(QPointF(10, 14), QPointF(14, 10));
    }
    moins->setBrush(QBrush(hachure));
    moins->setBorderColor(QColor(0x5a, 0x33, 0x00));
    QStringList categories;
    // The first (size + 1) / 2 entries go in Meilleurs and the rest in À revoir; with 5 entries, 0
    // to 2 are Meilleurs. Each row has its value in one set and 0 in the other, so stacking shows
    // a single bar per row.
    const int moitie = int(montres.size() + 1) / 2;
    // The best at the top: categories of a horizontal chart run upwards.
    for (int i = int(montres.size()) - 1; i >= 0; --i) {
        const auto &t = montres[size_t(i)];
        const double pct = 100.0 * t.part();
        categories << QStringLiteral("%1 (%2/%3)").arg(t.theme).arg(t.justes).arg(t.reponses);
        meilleurs->append(i < moitie ? pct : 0.0);
        moins->append(i < moitie ? 0.0 : pct);
    }
    auto *series = new QHorizontalStackedBarSeries;
    series->append(meilleurs);
    series->append(moins);
    // A bar as thick with one theme as with six: the share of its row
    // shrinks when there are few rows.
    series->setBarWidth(0.6 * std::min(1.0, std::max<double>(1, montres.size()) / 5.0));
    barres->addSeries(series);
    auto *axeThemes = new QBarCategoryAxis;
    // With no theme, one blank category keeps the axis from being empty.
    axeThemes->append(categories.isEmpty() ? QStringList{QString()} : categories);
    auto *axePct = new QValueAxis;
    axePct->setRange(0, 100);
    axePct->setLabelFormat(QStringLiteral("%d %"));
    axePct->setTickCount(6);
    barres->addAxis(axeThemes, Qt::AlignLeft);
    barres->addAxis(axePct, Qt::AlignBottom);
    series->attachAxis(axeThemes);
    series->attachAxis(axePct);
    ancien = ChartThemes->chart();
    ChartThemes->setChart(barres);
    delete ancien;
}

void FormPalmares::CommandExport_Click()
{
    // Proposes palmares-malvido.csv in the documents folder, or in the home folder when the
    // documents folder is unknown or missing.
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty() || !QDir(dossier).exists())
        dossier = QDir::homePath();
    const QString chemin =
        choisirFichier
            ? choisirFichier(QDir(dossier).filePath(QStringLiteral("palmares-malvido.csv")))
            : QString();
    if (chemin.isEmpty())
        return;
    QString erreur;
    // Writes the CSV of the games loaded in the constructor, not a fresh read of the history. On
    // failure, the error text is shown in the message.
    if (!durable::reecrire(chemin, historique::versCsv(parties_), &erreur)) {
        ctx_.platform.dialogs.message(
            QStringLiteral("Le palmarès n'a pas pu être exporté dans %1 : %2.")
                .arg(QDir::toNativeSeparators(chemin), erreur),
            Buttons::Ok, Icon::Exclamation);
        return;
    }
    ctx_.platform.dialogs.message(QStringLiteral("Le palmarès (%1 parties) est exporté dans %2.")
                                      .arg(parties_.size())
                                      .arg(QDir::toNativeSeparators(chemin)),
                                  Buttons::Ok, Icon::Information);
}

void FormPalmares::closeEvent(QCloseEvent *e)
{
    e->accept();
    if (surFermeture) {
        // The callback is moved out and cleared before it is called, so a second close does not
        // run it again, even one started from inside the callback.
        auto f = std::move(surFermeture);
        surFermeture = nullptr;
        f();
    }
}
