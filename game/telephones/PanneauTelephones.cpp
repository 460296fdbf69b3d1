// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanneauTelephones.h"
#include "CouleursJoueurs.h"

#include "CodeQR.h"
#include "ServeurTelephones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace telephones
{

namespace
{

// Indexed by player, 0..2, for the card borders and titles.
const auto &Couleur = couleursJoueurs::Vive;

QString nomTableau(const char *nom, int i)
{
    // Gives names such as "CartePlace(0)". The style sheet below escapes these parentheses in its
    // selector.
    return QStringLiteral("%1(%2)").arg(QLatin1String(nom)).arg(i);
}

} // namespace

PanneauTelephones::PanneauTelephones(ServeurTelephones &serveur, std::function<int()> nbJoueurs,
                                     std::function<QString(int)> nom, QWidget *parent)
    : QFrame(parent), serveur_(serveur), nbJoueurs_(std::move(nbJoueurs)), nom_(std::move(nom))
{
    setObjectName(QStringLiteral("PanneauTelephones"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "#PanneauTelephones { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #262d66,"
        " stop:1 #14183a); border: 3px solid #ffd84a; border-radius: 16px; }"
        "QLabel { color: white; background: transparent; }"
        "QPushButton { font: bold 13px 'DejaVu Sans'; padding: 6px 12px; border-radius: 8px;"
        " background: #ffd84a; color: #14183a; border: none; }"
        "QPushButton:hover { background: #ffe680; }"
        "QPushButton:disabled { background: #555a80; color: #a0a4c0; }"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(18, 12, 18, 14);
    colonne->setSpacing(6);
    auto *titre = new QLabel(QStringLiteral("Rejoindre avec un téléphone"), this);
    titre->setObjectName(QStringLiteral("TitreTelephones"));
    titre->setStyleSheet(QStringLiteral("font: bold 22px 'DejaVu Sans'; color: #ffd84a;"));
    titre->setAlignment(Qt::AlignCenter);
    auto *conseil = new QLabel(
        QStringLiteral("Le téléphone doit être sur le même réseau Wi-Fi que cet ordinateur."),
        this);
    conseil->setObjectName(QStringLiteral("ConseilWifi"));
    conseil->setAlignment(Qt::AlignCenter);
    conseil->setWordWrap(true);
    conseil->setStyleSheet(QStringLiteral("font: 14px 'DejaVu Sans'; color: #dfe4ff;"));
    Probleme = new QLabel(this);
    Probleme->setObjectName(QStringLiteral("Probleme"));
    Probleme->setWordWrap(true);
    Probleme->setAlignment(Qt::AlignCenter);
    Probleme->setStyleSheet(QStringLiteral("font: bold 13px 'DejaVu Sans'; color: #ffb199;"));
    colonne->addWidget(titre);
    colonne->addWidget(conseil);
    colonne->addWidget(Probleme);

    auto *cartes = new QHBoxLayout;
    cartes->setSpacing(12);
    for (int i = 0; i < 3; ++i) {
        CartePlace[i] = new QFrame(this);
        CartePlace[i]->setObjectName(nomTableau("CartePlace", i));
        CartePlace[i]->setStyleSheet(
            QStringLiteral(
                "#CartePlace\\(%1\\) { background: rgba(0,0,30,110); border: 3px solid %2;"
                " border-radius: 12px; }")
                .arg(i)
                .arg(QLatin1String(Couleur[i])));
        auto *c = new QVBoxLayout(CartePlace[i]);
        c->setContentsMargins(8, 6, 8, 8);
        c->setSpacing(4);
        TitrePlace[i] = new QLabel(CartePlace[i]);
        TitrePlace[i]->setObjectName(nomTableau("TitrePlace", i));
        TitrePlace[i]->setAlignment(Qt::AlignCenter);
        TitrePlace[i]->setStyleSheet(QStringLiteral("font: bold 16px 'DejaVu Sans'; color: %1;")
                                         .arg(QLatin1String(Couleur[i])));
        CodePlace[i] = new QLabel(CartePlace[i]);
        CodePlace[i]->setObjectName(nomTableau("CodePlace", i));
        CodePlace[i]->setAlignment(Qt::AlignCenter);
        // Ignored size policy: the pixmap never drives the layout's size, and the box just keeps
        // 150 x 150 as its floor.
        CodePlace[i]->setMinimumSize(150, 150);
        CodePlace[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        AdressePlace[i] = new QLabel(CartePlace[i]);
        AdressePlace[i]->setObjectName(nomTableau("AdressePlace", i));
        AdressePlace[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        AdressePlace[i]->setAlignment(Qt::AlignCenter);
        AdressePlace[i]->setWordWrap(true);
        AdressePlace[i]->setStyleSheet(
            QStringLiteral("font: 11px 'DejaVu Sans Mono'; color: #ffe680;"));
        EtatPlace[i] = new QLabel(CartePlace[i]);
        EtatPlace[i]->setObjectName(nomTableau("EtatPlace", i));
        EtatPlace[i]->setAlignment(Qt::AlignCenter);
        EtatPlace[i]->setWordWrap(true);
        EtatPlace[i]->setStyleSheet(QStringLiteral("font: 13px 'DejaVu Sans';"));
        BoutonLiberer[i] = new QPushButton(QStringLiteral("Libérer la place"), CartePlace[i]);
        BoutonLiberer[i]->setObjectName(nomTableau("BoutonLiberer", i));
        // Frees the seat on the server, then refreshes right away.
        connect(BoutonLiberer[i], &QPushButton::clicked, this, [this, i] {
            serveur_.liberer(i);
            actualiser();
        });
        c->addWidget(TitrePlace[i]);
        c->addWidget(CodePlace[i], 1);
        c->addWidget(AdressePlace[i]);
        c->addWidget(EtatPlace[i]);
        c->addWidget(BoutonLiberer[i], 0, Qt::AlignCenter);
        cartes->addWidget(CartePlace[i]);
    }
    colonne->addLayout(cartes, 1);
    BoutonMasquer = new QPushButton(QStringLiteral("Masquer"), this);
    BoutonMasquer->setObjectName(QStringLiteral("BoutonMasquer"));
    // hide() runs hideEvent, which tells the server the panel is closed, before masquer is
    // emitted.
    connect(BoutonMasquer, &QPushButton::clicked, this, [this] {
        hide();
        emit masquer();
    });
    colonne->addWidget(BoutonMasquer, 0, Qt::AlignRight);

    // Both server signals redraw the whole panel.
    connect(&serveur_, &ServeurTelephones::placesChangees, this, &PanneauTelephones::actualiser);
    connect(&serveur_, &ServeurTelephones::etatChange, this, &PanneauTelephones::actualiser);
    // Starts hidden, so the first display goes through showEvent and tells the server the panel is
    // open.
    setVisible(false);
}

// When destroyed while still shown, the server is told the panel is closed, matching the report
// made in showEvent.
PanneauTelephones::~PanneauTelephones()
{
    if (isVisible())
        serveur_.panneauOuvert(false);
}

void PanneauTelephones::showEvent(QShowEvent *e)
{
    QFrame::showEvent(e);
    // The server is told first, so the refresh that follows reads its state with the panel counted
    // as open.
    serveur_.panneauOuvert(true);
    actualiser();
}

void PanneauTelephones::hideEvent(QHideEvent *e)
{
    QFrame::hideEvent(e);
    serveur_.panneauOuvert(false);
}

void PanneauTelephones::actualiser()
{
    // A missing callback counts as one player, and any count is clamped to 1..3. The cards past it
    // are hidden.
    const int n = std::clamp(nbJoueurs_ ? nbJoueurs_() : 1, 1, 3);
    Probleme->setText(serveur_.probleme());
    Probleme->setVisible(!serveur_.probleme().isEmpty());
    for (int i = 0; i < 3; ++i) {
        CartePlace[i]->setVisible(i < n);
        // A blank or missing name falls back to "Joueur n".
        const QString nom = nom_ ? nom_(i).trimmed() : QString();
        TitrePlace[i]->setText(nom.isEmpty()
                                   ? QStringLiteral("Joueur %1").arg(i + 1)
                                   : QStringLiteral("Joueur %1 : %2").arg(i + 1).arg(nom));
        const QString adresse = serveur_.adresse(i);
        // The code image is rebuilt only when a seat's address changes. At module 1 it is one
        // pixel per module and is scaled in dessinerCodes.
        if (adresse != adressesMontrees_[i]) {
            adressesMontrees_[i] = adresse;
            codes_[i] = codeQR(adresse, 1);
            AdressePlace[i]->setText(adresse);
        }
        const SalleTelephones::EtatPlace e = serveur_.salle().place(i);
        // Three states: connected (with the round trip when known, a negative value meaning
        // unknown), taken but gone, and free. Each gets its own text and colour.
        if (e.connectee)
            EtatPlace[i]->setText(
                e.allerRetourMs >= 0
                    ? QStringLiteral("Téléphone connecté (%1 ms)").arg(e.allerRetourMs)
                    : QStringLiteral("Téléphone connecté"));
        else if (e.prise)
            EtatPlace[i]->setText(QStringLiteral("Téléphone parti : il peut revenir"));
        else
            EtatPlace[i]->setText(QStringLiteral("En attente d'un téléphone"));
        EtatPlace[i]->setStyleSheet(QStringLiteral("font: bold 13px 'DejaVu Sans'; color: %1;")
                                        .arg(e.connectee ? QStringLiteral("#7dff9a")
                                             : e.prise   ? QStringLiteral("#ffb199")
                                                         : QStringLiteral("#c8d0ff")));
        // Freeing is offered only for a taken seat, whether its phone is still connected or has
        // left.
        BoutonLiberer[i]->setEnabled(e.prise);
    }
    // Redraws the codes even when none changed, since card visibility may have changed their
    // boxes.
    dessinerCodes();
}

void PanneauTelephones::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    // A new size can allow a larger whole-pixel module.
    dessinerCodes();
}

void PanneauTelephones::dessinerCodes()
{
    // Whole pixels per module, as large as the box allows: sharp for the camera.
    for (int i = 0; i < 3; ++i) {
        if (codes_[i].isNull())
            continue;
        const int cote = std::min(CodePlace[i]->width(), CodePlace[i]->height());
        // The whole-number scale that fits the box's shorter side, but never below 2. For a 200 x
        // 180 box and a 33-pixel code, 180 / 33 gives 5, so 165 pixels. A box smaller than twice
        // the code will clip it.
        const int module = std::max(2, cote / codes_[i].width());
        const QSize taille = codes_[i].size() * module;
        // A new pixmap is set only when the target size differs from the one shown. Fast scaling
        // by a whole factor keeps every module a solid square.
        if (CodePlace[i]->pixmap().size() != taille)
            CodePlace[i]->setPixmap(QPixmap::fromImage(
                codes_[i].scaled(taille, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
}

} // namespace telephones
