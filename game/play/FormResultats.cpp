// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormResultats.h"
#include "CouleursJoueurs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace
{

// The players' colours of the game board.
const auto &CouleurJoueur = couleursJoueurs::Vive;
const auto &CouleurJoueurClair = couleursJoueurs::Claire;

// Builds a label that shows its text as plain text, so a player name holding markup characters
// shows as typed. The object name is set only when one is given, which lets the outside reach each
// named label by that name.
QLabel *etiquette(const QString &texte, const QString &style, const QString &nom = {})
{
    auto *l = new QLabel(texte);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(style);
    if (!nom.isEmpty())
        l->setObjectName(nom);
    return l;
}

} // namespace

// Forms the French rank text: rank 1 gives "1er" and any other rank gives the number followed by
// "e". A tie appends " ex æquo", so place(2, true) gives "2e ex æquo".
QString FormResultats::place(int rang, bool exAequo)
{
    QString t = rang == 1 ? QStringLiteral("1er") : QStringLiteral("%1e").arg(rang);
    if (exAequo)
        t += QStringLiteral(" ex æquo");
    return t;
}

// Builds the whole modal dialog at once. Rejouer sets rejouer_ and accepts. Menu principal
// rejects.
FormResultats::FormResultats(const Resultats &r, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormResultats"));
    setWindowTitle(QStringLiteral("Classement des joueurs"));
    setModal(true);
    // With the styled background off, the style sheet paints no window background and paintEvent
    // draws the gradient instead.
    setAttribute(Qt::WA_StyledBackground, false);
    setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: transparent; }"
        "QPushButton { background: #ffd84a; color: #1a1a40; border-radius: 10px;"
        " border: 2px solid #fff2b0; padding: 8px 22px; font-weight: bold; font-size: 17px; }"
        "QPushButton:hover { background: #ffe680; }"
        "QPushButton:focus { border: 3px solid white; }"
        "QProgressBar { background: #0c1230; border: 1px solid rgba(255,255,255,80);"
        " border-radius: 6px; }"));

    auto *tout = new QVBoxLayout(this);
    tout->setContentsMargins(36, 24, 36, 24);
    tout->setSpacing(14);

    auto *titre = etiquette(QStringLiteral("Partie terminée !"),
                            QStringLiteral("color: #ffd84a; font-size: 34px; font-weight: bold;"),
                            QStringLiteral("LabelTitre"));
    titre->setAlignment(Qt::AlignCenter);
    tout->addWidget(titre);
    // The plural starts at 2, as French counts, so 0 and 1 both read "question".
    auto *sousTitre =
        etiquette(r.nbQuestions > 1 ? QStringLiteral("%1 questions").arg(r.nbQuestions)
                                    : QStringLiteral("%1 question").arg(r.nbQuestions),
                  QStringLiteral("color: #c8d0ff; font-size: 16px;"));
    sousTitre->setAlignment(Qt::AlignCenter);
    tout->addWidget(sousTitre);

    // Each heading is appended to tout at the moment of the call, so headings and grids appear in
    // the order the calls are made.
    auto section = [&](const QString &texte) {
        tout->addWidget(etiquette(
            texte, QStringLiteral("color: #ffe680; font-size: 19px; font-weight: bold;")));
    };
    section(QStringLiteral("Classement au niveau des pourcentages"));
    auto *grille = new QGridLayout;
    grille->setHorizontalSpacing(18);
    grille->setVerticalSpacing(10);
    int ligne = 0;
    // Each player takes two grid rows. Row 2×ligne holds rank, name, bar and percentage. Row
    // 2×ligne+1 holds the detail over columns 1–2 and any best-score note in column 3. The third
    // player (ligne 2) therefore uses rows 4 and 5.
    for (const ResultatJoueur &j : r.parPourcentage) {
        // Keeps the colour index within the three table entries: a player number of 5 takes colour
        // 2, and -1 takes colour 0.
        const int p = std::clamp(j.joueur, 0, 2);
        // The row order gives each label a distinct object name, such as "LabelNom(1)" for the
        // second row.
        const QString suffixe = QStringLiteral("(%1)").arg(ligne);
        auto *rang =
            etiquette(place(j.rang, j.exAequo),
                      QStringLiteral("color: #ffd84a; font-size: 22px; font-weight: bold;"),
                      QStringLiteral("LabelPlace") + suffixe);
        auto *nom = etiquette(j.nom,
                              QStringLiteral("color: %1; font-size: 22px; font-weight: bold;")
                                  .arg(QLatin1String(CouleurJoueurClair[p])),
                              QStringLiteral("LabelNom") + suffixe);
        auto *barre = new QProgressBar;
        barre->setObjectName(QStringLiteral("Barre") + suffixe);
        barre->setRange(0, 100);
        // Only the bar is clamped; the label shows the raw value, so 104 gives a full bar beside
        // "104 %".
        barre->setValue(std::clamp(j.pourcentage, 0, 100));
        barre->setTextVisible(false);
        barre->setMinimumWidth(180);
        barre->setFixedHeight(18);
        barre->setStyleSheet(
            QStringLiteral("QProgressBar::chunk { border-radius: 6px; background: %1; }")
                .arg(QLatin1String(CouleurJoueur[p])));
        auto *pct = etiquette(QStringLiteral("%1 %").arg(j.pourcentage),
                              QStringLiteral("color: #ffd84a; font-size: 26px; font-weight: bold;"),
                              QStringLiteral("LabelPourcentage") + suffixe);
        pct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Both %2 markers take the same suffix, so "bonne" and "réponse" are pluralised together,
        // and only from 2 correct answers upward.
        auto *detail = etiquette(QStringLiteral("%1 bonne%2 réponse%2 sur %3")
                                     .arg(j.bonnes)
                                     .arg(j.bonnes > 1 ? QStringLiteral("s") : QString())
                                     .arg(r.nbQuestions),
                                 QStringLiteral("color: #c8d0ff; font-size: 15px;"),
                                 QStringLiteral("LabelDetail") + suffixe);
        grille->addWidget(rang, ligne * 2, 0);
        grille->addWidget(nom, ligne * 2, 1);
        grille->addWidget(barre, ligne * 2, 2);
        grille->addWidget(pct, ligne * 2, 3);
        grille->addWidget(detail, ligne * 2 + 1, 1, 1, 2);
        // A positive placeMeilleurs is the place gained in the best scores; zero or less adds
        // nothing to that row.
        if (j.placeMeilleurs > 0) {
            auto *meilleur =
                etiquette(QStringLiteral("★ entre aux meilleurs scores : %1")
                              .arg(place(j.placeMeilleurs, false)),
                          QStringLiteral("color: #7fe7ff; font-size: 15px; font-weight: bold;"),
                          QStringLiteral("LabelMeilleur") + suffixe);
            grille->addWidget(meilleur, ligne * 2 + 1, 3);
        }
        ++ligne;
    }
    grille->setColumnStretch(2, 1);
    tout->addLayout(grille);

    // An unqualified game explains the entry rule. A qualified game where no player entered says
    // so. Otherwise no note is shown.
    QString note;
    if (!r.qualifiee)
        note = QStringLiteral("Les meilleurs scores retiennent les parties d'au moins 50 questions "
                              "sur tous les thèmes.");
    else if (std::none_of(r.parPourcentage.begin(), r.parPourcentage.end(),
                          [](const ResultatJoueur &j) { return j.placeMeilleurs > 0; }))
        note = QStringLiteral("Aucun score de cette partie n'entre aux six meilleurs scores.");
    if (!note.isEmpty()) {
        auto *l = etiquette(note, QStringLiteral("color: #c8d0ff; font-size: 14px;"),
                            QStringLiteral("LabelNote"));
        l->setWordWrap(true);
        tout->addWidget(l);
    }

    // The betting ranking appears only when r.pari is set, with one row per entry of parPoints in
    // its given order.
    if (r.pari) {
        section(QStringLiteral("Classement du mode PARI"));
        auto *pari = new QGridLayout;
        pari->setHorizontalSpacing(18);
        int k = 0;
        for (const ResultatJoueur &j : r.parPoints) {
            const int p = std::clamp(j.joueur, 0, 2);
            const QString suffixe = QStringLiteral("(%1)").arg(k);
            pari->addWidget(etiquette(place(j.rang, j.exAequo),
                                      QStringLiteral("color: #ffd84a; font-size: 19px;"
                                                     " font-weight: bold;"),
                                      QStringLiteral("LabelPlacePari") + suffixe),
                            k, 0);
            pari->addWidget(etiquette(j.nom, QStringLiteral("color: %1; font-size: 19px;"
                                                            " font-weight: bold;")
                                                 .arg(QLatin1String(CouleurJoueurClair[p]))),
                            k, 1);
            // The absolute value picks the plural, so -3 gives "points" while -1, 0 and 1 give
            // "point".
            auto *points =
                etiquette(QStringLiteral("%1 point%2")
                              .arg(j.pointsPari)
                              .arg(std::abs(j.pointsPari) > 1 ? QStringLiteral("s") : QString()),
                          QStringLiteral("color: #7fe7ff; font-size: 19px; font-weight: bold;"),
                          QStringLiteral("LabelPoints") + suffixe);
            points->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            pari->addWidget(points, k, 2);
            ++k;
        }
        // The name column takes the spare width, which pushes the points to the right edge.
        pari->setColumnStretch(1, 1);
        tout->addLayout(pari);
    }

    // The stretch keeps the buttons at the bottom however tall the dialog grows.
    tout->addStretch(1);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    CommandRejouer = new QPushButton(QStringLiteral("&Rejouer"));
    CommandRejouer->setObjectName(QStringLiteral("CommandRejouer"));
    CommandRejouer->setToolTip(QStringLiteral("Une nouvelle partie avec les mêmes joueurs"));
    CommandMenu = new QPushButton(QStringLiteral("&Menu principal"));
    CommandMenu->setObjectName(QStringLiteral("CommandMenu"));
    for (QPushButton *b : {CommandRejouer, CommandMenu}) {
        b->setCursor(Qt::PointingHandCursor);
        boutons->addWidget(b);
    }
    boutons->addStretch(1);
    tout->addLayout(boutons);
    // A key pressed out of habit goes back to the menu, never into a new game.
    CommandMenu->setDefault(true);
    CommandMenu->setFocus();
    // The flag is set before accept(), so it is already true when the dialog returns Accepted.
    connect(CommandRejouer, &QPushButton::clicked, this, [this] {
        rejouer_ = true;
        accept();
    });
    connect(CommandMenu, &QPushButton::clicked, this, &QDialog::reject);

    // Takes three fifths of the parent, with a floor of 640 × 480. A 1280 × 800 parent gives 768 ×
    // 480. A 1000 × 700 parent gives 640 × 480, since 600 and 420 fall under the floor.
    if (parent) {
        const QSize s = parent->size();
        resize(std::max(640, s.width() * 3 / 5), std::max(480, s.height() * 3 / 5));
    } else {
        resize(720, 540);
    }
}

void FormResultats::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The gradient runs from the top-left corner to a point 30 % across the bottom edge, so its
    // three stops shift downward and slightly to the right.
    QLinearGradient fond(0, 0, width() * 0.3, height());
    fond.setColorAt(0, QColor(0x16, 0x23, 0x6b));
    fond.setColorAt(0.55, QColor(0x2c, 0x1d, 0x72));
    fond.setColorAt(1, QColor(0x4a, 0x17, 0x63));
    // Fills the whole dialog on every paint, so the gradient is redrawn at each size after a
    // resize.
    p.fillRect(rect(), fond);
}
