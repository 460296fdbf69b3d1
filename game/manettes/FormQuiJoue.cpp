// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormQuiJoue.h"
#include "CouleursJoueurs.h"

#include "ConfigJeu.h"
#include "Cp1252.h"
#include "Touches.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <libevdev/libevdev.h>

namespace manettes
{

namespace
{

// The players' colours of the game window.
const auto &CouleurJoueur = couleursJoueurs::Vive;
// Light variant of each player's colour, indexed by player 0..2: it colours the card's name and
// the background of a lit key, while CouleurJoueur colours the border of the current player's
// card.
const auto &CouleurJoueurClair = couleursJoueurs::Claire;

// The six keys of each player as printed on a French keyboard, in the
// order answer 1..3 then target 1..3.
const char *const Capuchons[3][6] = {{"&", "é", "\"", "'", "(", "-"},
                                     {"I", "O", "P", "K", "L", "M"},
                                     {"1", "2", "3", "4", "5", "6"}};

// Indexed by etape_ while a handset's buttons are learnt: step 0..3 fills enCours_.codes[0..3] in
// this order, so the fourth button pressed becomes the space bar.
const char *const Etapes[4] = {"la réponse 1", "la réponse 2", "la réponse 3",
                               "la barre d'espace (question suivante)"};

// A handset's buttons from top to bottom as on the set, with the colour
// shown and the kernel's order.
struct Pastille {
    // Which handset button this entry stands for, used to build the code tested with codeBuzz.
    Couleur couleur;
    // Fill colour; peindreBuzz draws it lighter when pressed and darker when not.
    QColor teinte;
};
// Entry 0 is the red buzzer, drawn as the big disc; peindreBuzz draws entries 1..4 as the small
// buttons, top to bottom in this order.
const Pastille Pastilles[5] = {{Couleur::Rouge, QColor(0xe8, 0x20, 0x20)},
                               {Couleur::Bleu, QColor(0x2a, 0x7b, 0xff)},
                               {Couleur::Orange, QColor(0xff, 0x9a, 0x1a)},
                               {Couleur::Vert, QColor(0x2c, 0xc8, 0x4c)},
                               {Couleur::Jaune, QColor(0xff, 0xe0, 0x30)}};

} // namespace

// Every device plugged in, its buttons live.
class VuePeripheriques : public QWidget
{
  public:
    // proprietaire returns the name of the player who owns a source, or an empty string when
    // nobody does; it is called at every paint, so labels follow each new choice.
    VuePeripheriques(GestionManettes &g, std::function<QString(const Source &)> proprietaire,
                     QWidget *parent)
        : QWidget(parent), gestion_(g), proprietaire_(std::move(proprietaire))
    {
        setObjectName(QStringLiteral("VuePeripheriques"));
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // Keeps, per device identity, the set of codes held down and the ten most recent codes, newest
    // first; pressing a known code again moves it to the front, e.g. [5, 3] then 3 gives [3, 5]. A
    // release only clears the held state, so the button stays listed.
    void bouton(const QString &id, int code, bool enfonce)
    {
        QSet<int> &e = enfonces_[id];
        if (enfonce) {
            e.insert(code);
            QList<int> &r = recents_[id];
            r.removeAll(code);
            r.prepend(code);
            while (r.size() > 10)
                r.removeLast();
        } else {
            e.remove(code);
        }
        update();
    }
    // Sums the frame heights of the devices now present so the scroll area can scroll them all,
    // e.g. one buzzer set and two pads give 124 + 78 + 78 = 280; with none, 60 leaves room for the
    // empty message.
    void recalculer()
    {
        int h = 0;
        for (const InfoPeripherique &p : gestion_.presents())
            h += p.buzz ? HauteurBuzz : HauteurManette;
        setMinimumHeight(std::max(h, 60));
        update();
    }

  protected:
    // Draws one rounded frame per present device, stacked in the order and with the heights
    // recalculer used, so the painting fits the minimum height set there.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QList<InfoPeripherique> liste = gestion_.presents();
        QFont f = font();
        // With no device, only a hint is drawn and the rest of the paint is skipped.
        if (liste.isEmpty()) {
            f.setPixelSize(16);
            p.setFont(f);
            p.setPen(QColor(0xc8, 0xd4, 0xff));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                       QStringLiteral("Aucun buzzer ni manette branché : tout le monde joue au "
                                      "clavier. Branchez-les, ils apparaîtront ici."));
            return;
        }
        // Running top of the next frame, advanced by that device's height after each one.
        int y = 0;
        for (const InfoPeripherique &info : liste) {
            const QString id = info.identite();
            const QSet<int> enfonces = enfonces_.value(id);
            const int h = info.buzz ? HauteurBuzz : HauteurManette;
            // Inset by 2 pixels and 8 pixels shorter than its slot, so adjacent frames leave a
            // visible gap.
            const QRectF cadre(2, y + 2, width() - 4, h - 8);
            p.setPen(QPen(QColor(255, 255, 255, 60), 1));
            p.setBrush(QColor(10, 18, 52, 200));
            p.drawRoundedRect(cadre, 10, 10);
            f.setPixelSize(15);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0xff, 0xe0, 0x7a));
            // A device with no name is titled by its identity string instead.
            const QString titre =
                (info.buzz ? QStringLiteral("Buzzers « %1 »") : QStringLiteral("Manette « %1 »"))
                    .arg(info.nom.isEmpty() ? id : info.nom);
            p.drawText(QRectF(cadre.left() + 12, cadre.top() + 4, cadre.width() - 24, 22),
                       Qt::AlignLeft | Qt::AlignVCenter, titre);
            // Buzzers and pads get different bodies below the common title.
            if (info.buzz)
                peindreBuzz(p, info, enfonces, cadre);
            else
                peindreManette(p, info, enfonces, cadre);
            y += h;
        }
    }

  private:
    // Fixed slot heights shared by recalculer and paintEvent; changing one without the other would
    // overlap or cut frames.
    static constexpr int HauteurBuzz = 124;
    static constexpr int HauteurManette = 78;

    // Splits the frame into NbCombines equal zones, one per handset, each showing its red buzzer
    // with light, its four colour buttons, its number and the player who owns it.
    void peindreBuzz(QPainter &p, const InfoPeripherique &info, const QSet<int> &enfonces,
                     const QRectF &cadre)
    {
        const QString id = info.identite();
        const EtatLumieres lum = gestion_.lumieres(id);
        // Zone width: the frame width minus its 12-pixel margins on each side, divided by the
        // number of handsets; each zone then keeps 10 pixels of gap.
        const double l = (cadre.width() - 24) / NbCombines;
        QFont f = font();
        for (int c = 0; c < NbCombines; ++c) {
            const QRectF z(cadre.left() + 12 + c * l, cadre.top() + 28, l - 10,
                           cadre.height() - 34);
            p.setPen(QPen(QColor(255, 255, 255, 40), 1));
            p.setBrush(QColor(255, 255, 255, 18));
            p.drawRoundedRect(z, 8, 8);
            // The red buzzer, its light around it.
            const QPointF centre(z.left() + 34, z.center().y());
            const bool rougeBas = enfonces.contains(codeBuzz(c, Couleur::Rouge));
            // The light state for this handset comes from gestion_, so the halo shows what the
            // set's own light does.
            if (lum[size_t(c)]) {
                QRadialGradient halo(centre, 30);
                halo.setColorAt(0.5, QColor(255, 80, 60, 200));
                halo.setColorAt(1, QColor(255, 80, 60, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(halo);
                p.drawEllipse(centre, 30, 30);
            }
            p.setPen(QPen(QColor(40, 0, 0), 2));
            p.setBrush(rougeBas ? QColor(255, 120, 100) : QColor(0xb0, 0x14, 0x14));
            // A pressed buzzer shrinks from radius 20 to 17 and turns lighter, so the press is
            // visible even without the halo.
            p.drawEllipse(centre, rougeBas ? 17 : 20, rougeBas ? 17 : 20);
            // The four colour buttons.
            for (int k = 1; k < 5; ++k) {
                const bool bas = enfonces.contains(codeBuzz(c, Pastilles[k].couleur));
                // Buttons stack 18 pixels apart from 7 below the zone top: k = 1 sits at +7, k = 4
                // at +61.
                const QRectF b(z.left() + 66, z.top() + 7 + (k - 1) * 18, 44, 14);
                p.setPen(QPen(bas ? Qt::white : QColor(0, 0, 0, 120), bas ? 2 : 1));
                p.setBrush(bas ? Pastilles[k].teinte.lighter(150)
                               : Pastilles[k].teinte.darker(160));
                p.drawRoundedRect(b, 6, 6);
            }
            f.setPixelSize(13);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            const QRectF texte(z.left() + 116, z.top() + 4, z.width() - 120, z.height() - 8);
            p.drawText(texte, Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("Combiné %1").arg(c + 1));
            // Asks who owns exactly this handset of this set; the same set's other handsets can
            // belong to other players.
            const QString qui = proprietaire_(Source{Source::Buzz, id, c});
            f.setBold(false);
            f.setPixelSize(13);
            p.setFont(f);
            p.setPen(qui.isEmpty() ? QColor(180, 190, 220) : QColor(0xff, 0xf0, 0xa0));
            p.drawText(texte.adjusted(0, 20, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       qui.isEmpty() ? QStringLiteral("libre") : qui);
        }
    }

    // Shows the owner on the right and, below, the device's recent buttons as pills, newest first,
    // highlighted while held.
    void peindreManette(QPainter &p, const InfoPeripherique &info, const QSet<int> &enfonces,
                        const QRectF &cadre)
    {
        const QString id = info.identite();
        QFont f = font();
        f.setPixelSize(13);
        p.setFont(f);
        const QString qui = proprietaire_(Source{Source::Manette, id, 0});
        p.setPen(qui.isEmpty() ? QColor(180, 190, 220) : QColor(0xff, 0xf0, 0xa0));
        p.drawText(QRectF(cadre.right() - 260, cadre.top() + 4, 248, 22),
                   Qt::AlignRight | Qt::AlignVCenter,
                   qui.isEmpty() ? QStringLiteral("libre") : qui);
        double x = cadre.left() + 12;
        const QList<int> recents = recents_.value(id);
        // Before any press the pad has nothing recent, so a hint takes the place of the pills.
        if (recents.isEmpty()) {
            p.setPen(QColor(180, 190, 220));
            p.drawText(QRectF(x, cadre.top() + 30, cadre.width() - 24, 30),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Appuyez sur ses boutons : ils s'afficheront ici."));
        }
        for (const int code : recents) {
            // The kernel's name for the key code; when libevdev knows none, the number is shown.
            const char *n = libevdev_event_code_get_name(EV_KEY, unsigned(code));
            QString nom = n ? QString::fromLatin1(n) : QString::number(code);
            // Drops the common prefix so pills stay short, e.g. BTN_SOUTH becomes SOUTH.
            nom.remove(QStringLiteral("BTN_"));
            const double w = QFontMetricsF(f).horizontalAdvance(nom) + 20;
            // Pills are laid out left to right until one no longer fits; since the list is newest
            // first, the oldest presses are the ones left out.
            if (x + w > cadre.right() - 12)
                break;
            const bool bas = enfonces.contains(code);
            const QRectF b(x, cadre.top() + 32, w, 30);
            p.setPen(QPen(bas ? Qt::white : QColor(255, 255, 255, 70), bas ? 2 : 1));
            p.setBrush(bas ? QColor(0x7f, 0xe7, 0xff) : QColor(255, 255, 255, 25));
            p.drawRoundedRect(b, 14, 14);
            p.setPen(bas ? QColor(0x1a, 0x1a, 0x40) : QColor(220, 230, 255));
            p.drawText(b, Qt::AlignCenter, nom);
            x += w + 8;
        }
    }

    // Shared device manager; the view only reads from it.
    GestionManettes &gestion_;
    std::function<QString(const Source &)> proprietaire_;
    // Held codes per device identity, filled by bouton.
    QHash<QString, QSet<int>> enfonces_;
    // At most ten recent codes per device identity, newest first.
    QHash<QString, QList<int>> recents_;
};

// Snapshots every player's source and the learnt buttons before anything changes, so reject can
// put them back; the manager stays in demonstration mode until the destructor turns it off.
FormQuiJoue::FormQuiJoue(ContexteJeu &contexte, GestionManettes &gestion, QWidget *parent)
    : QDialog(parent), ctx_(contexte), gestion_(gestion)
{
    setObjectName(QStringLiteral("FormQuiJoue"));
    setWindowTitle(QStringLiteral("Qui joue avec quoi ?"));
    setModal(true);
    for (int p = 0; p < 3; ++p)
        avant_[size_t(p)] = gestion_.source(p);
    apprisAvant_ = gestion_.apprisEnTexte();
    creer();
    connect(&gestion_, &GestionManettes::bouton, this, &FormQuiJoue::bouton);
    // A device plugged or unplugged changes the view's height and the cards' texts, which mark an
    // unplugged source.
    connect(&gestion_, &GestionManettes::branchements, this, [this] {
        vue_->recalculer();
        afficher();
    });
    gestion_.setEnDemonstration(true);
    gestion_.marquerConnus();
    vue_->recalculer();
    afficher();
}

// Ends the demonstration mode whether the dialog was accepted or cancelled.
FormQuiJoue::~FormQuiJoue()
{
    gestion_.setEnDemonstration(false);
}

// Builds the title, one card per player, the hint bar, the device view, the legend and the two
// closing buttons.
void FormQuiJoue::creer()
{
    setStyleSheet(QStringLiteral(R"(
QDialog#FormQuiJoue { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
    stop:0 #0c1230, stop:0.55 #1c2a6a, stop:1 #0c1230); }
QLabel { color: #e8eeff; }
QLabel#Titre { font: bold 28px "DejaVu Sans"; color: #ffe07a; }
QLabel#Explication { font: 14px "DejaVu Sans"; color: #c8d4ff; }
QLabel#Conseil { font: bold 14px "DejaVu Sans"; color: #1a1a40; background: #ffe07a;
    border-radius: 8px; padding: 6px; }
QLabel#Legende { font: 13px "DejaVu Sans"; color: #c8d4ff; }
QPushButton { font: bold 13px "DejaVu Sans"; color: #1a1a40; padding: 5px 10px;
    border: 1px solid #8a6d1a; border-radius: 8px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff3c4, stop:1 #e8a92a); }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe6, stop:1 #f0b93a); }
QPushButton#Enregistrer { color: white; font: bold 16px "DejaVu Sans"; border: 1px solid #1e6b2a;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6fe071, stop:1 #1f7a2c); }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
)"));
    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(18, 12, 18, 12);
    racine->setSpacing(8);
    auto *titre = new QLabel(QStringLiteral("Qui joue avec quoi ?"));
    titre->setObjectName(QStringLiteral("Titre"));
    titre->setAlignment(Qt::AlignCenter);
    racine->addWidget(titre);
    auto *explication = new QLabel(QStringLiteral(
        "Le joueur encadré appuie sur un bouton de son buzzer ou de sa manette, ou sur une de ses "
        "touches pour jouer au clavier. Chaque touche et chaque bouton s'allume quand on "
        "l'appuie : vérifiez ainsi le clavier de chacun."));
    explication->setObjectName(QStringLiteral("Explication"));
    explication->setWordWrap(true);
    explication->setAlignment(Qt::AlignCenter);
    racine->addWidget(explication);

    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(12);
    for (int p = 0; p < 3; ++p) {
        Carte &c = cartes_[size_t(p)];
        c.cadre = new QFrame;
        c.cadre->setObjectName(QStringLiteral("CarteJoueur%1").arg(p + 1));
        auto *v = new QVBoxLayout(c.cadre);
        v->setContentsMargins(10, 8, 10, 10);
        v->setSpacing(6);
        // A player with a blank name is shown as "Joueur N", and the device view reports owners by
        // that same label text.
        QString nom = ctx_.parametres.Joueurs[size_t(p)].Nom.trimmed();
        if (nom.isEmpty())
            nom = QStringLiteral("Joueur %1").arg(p + 1);
        c.nom = new QLabel(nom);
        c.nom->setAlignment(Qt::AlignCenter);
        c.nom->setStyleSheet(QStringLiteral("font: bold 20px 'DejaVu Sans'; color: %1;")
                                 .arg(QLatin1String(CouleurJoueurClair[p])));
        v->addWidget(c.nom);
        c.source = new QLabel;
        c.source->setObjectName(QStringLiteral("Source%1").arg(p + 1));
        c.source->setAlignment(Qt::AlignCenter);
        c.source->setWordWrap(true);
        c.source->setStyleSheet(QStringLiteral("font: bold 15px 'DejaVu Sans'; color: white;"));
        c.source->setMinimumHeight(30);
        v->addWidget(c.source);
        auto *grille = new QGridLayout;
        grille->setSpacing(5);
        // Six key labels in two rows of three: k / 3 picks the row and k % 3 the column, so
        // answers fill the top row and targets the bottom one, matching Capuchons.
        for (int k = 0; k < 6; ++k) {
            auto *t = new QLabel(QString::fromUtf8(Capuchons[p][k]));
            t->setObjectName(QStringLiteral("Touche%1_%2").arg(p + 1).arg(k + 1));
            t->setAlignment(Qt::AlignCenter);
            t->setFixedSize(44, 34);
            c.touches[size_t(k)] = t;
            grille->addWidget(t, k / 3, k % 3, Qt::AlignCenter);
        }
        v->addLayout(grille);
        auto *roles = new QLabel(p == 2 ? QStringLiteral("pavé num. : réponses 1 2 3, cibles 4 5 6")
                                        : QStringLiteral("réponses en haut, cibles en bas"));
        roles->setObjectName(QStringLiteral("Legende"));
        roles->setAlignment(Qt::AlignCenter);
        roles->setWordWrap(true);
        v->addWidget(roles);
        c.consigne = new QLabel;
        c.consigne->setObjectName(QStringLiteral("Consigne%1").arg(p + 1));
        c.consigne->setAlignment(Qt::AlignCenter);
        c.consigne->setWordWrap(true);
        c.consigne->setMinimumHeight(34);
        c.consigne->setStyleSheet(QStringLiteral("font: bold 13px 'DejaVu Sans'; color: #ffe07a;"));
        v->addWidget(c.consigne);
        auto *boutons = new QHBoxLayout;
        c.choisir = new QPushButton(QStringLiteral("À lui"));
        c.choisir->setObjectName(QStringLiteral("Choisir%1").arg(p + 1));
        c.choisir->setToolTip(QStringLiteral("Attendre l'appui de ce joueur"));
        c.clavier = new QPushButton(QStringLiteral("Clavier"));
        c.clavier->setObjectName(QStringLiteral("Clavier%1").arg(p + 1));
        c.apprendre = new QPushButton(QStringLiteral("Boutons…"));
        c.apprendre->setObjectName(QStringLiteral("Apprendre%1").arg(p + 1));
        c.apprendre->setToolTip(QStringLiteral("Apprendre à nouveau les boutons de sa manette"));
        for (QPushButton *b : {c.choisir, c.clavier, c.apprendre}) {
            b->setFocusPolicy(Qt::NoFocus); // the keys go to the keyboard check
            boutons->addWidget(b);
        }
        v->addLayout(boutons);
        // Makes this player the one whose next press is taken.
        connect(c.choisir, &QPushButton::clicked, this, [this, p] { setCourant(p); });
        connect(c.clavier, &QPushButton::clicked, this, [this, p] {
            // Choosing the keyboard cancels a button learning in progress for this same player.
            if (joueurApprenant_ == p)
                etape_ = joueurApprenant_ = -1;
            // Gives the player an empty source, which frees the device it held so another player
            // can take it.
            gestion_.choisir(p, {});
            afficher();
        });
        connect(c.apprendre, &QPushButton::clicked, this, [this, p] { commencerApprentissage(p); });
        ligne->addWidget(c.cadre, 1);
    }
    racine->addLayout(ligne);

    conseil_ = new QLabel;
    conseil_->setObjectName(QStringLiteral("Conseil"));
    conseil_->setWordWrap(true);
    conseil_->setAlignment(Qt::AlignCenter);
    conseil_->hide();
    racine->addWidget(conseil_);

    auto *defile = new QScrollArea;
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setFocusPolicy(Qt::NoFocus);
    // Owner lookup for the view: the label name of the first player whose source equals the one
    // asked, or empty.
    vue_ = new VuePeripheriques(
        gestion_,
        [this](const Source &s) {
            for (int p = 0; p < 3; ++p)
                if (gestion_.source(p) == s)
                    return cartes_[size_t(p)].nom->text();
            return QString();
        },
        defile);
    defile->setWidget(vue_);
    racine->addWidget(defile, 1);

    auto *legende = new QLabel(QStringLiteral(
        "Buzzer : bleu = réponse 1, orange = réponse 2, vert = réponse 3 (et les paris), "
        "rouge = barre d'espace. Escarmouche : jaune puis bleu, orange ou vert vise le joueur "
        "1, 2 ou 3. Manette : ses boutons des réponses et de la barre d'espace s'apprennent ici."));
    legende->setObjectName(QStringLiteral("Legende"));
    legende->setWordWrap(true);
    racine->addWidget(legende);

    auto *bas = new QHBoxLayout;
    bas->addStretch(1);
    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("Annuler"));
    auto *enregistrer = new QPushButton(QStringLiteral("&Enregistrer"));
    enregistrer->setObjectName(QStringLiteral("Enregistrer"));
    for (QPushButton *b : {annuler, enregistrer}) {
        // No focus and no auto-default, so Return and the other keys reach keyPressEvent for the
        // keyboard check instead of pressing a button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(140);
        bas->addWidget(b);
    }
    connect(annuler, &QPushButton::clicked, this, &FormQuiJoue::reject);
    connect(enregistrer, &QPushButton::clicked, this, &FormQuiJoue::accept);
    racine->addLayout(bas);

    resize(990, 720);
    setMinimumSize(900, 600);
    // Code 0 with allume false resets every key label to the unlit style, giving all of them their
    // initial look.
    allumerTouche(0, false);
}

// A device missing from the manager is unplugged; the text says so and that the keyboard is used
// meanwhile.
QString FormQuiJoue::texteSource(const Source &s) const
{
    const InfoPeripherique *info = gestion_.peripherique(s.identite);
    const QString nom = info && !info->nom.isEmpty() ? info->nom : s.identite;
    switch (s.type) {
    case Source::Clavier: return QStringLiteral("⌨ Clavier");
    case Source::Buzz:
        return QStringLiteral("Buzzer, combiné %1%2")
            .arg(s.combine + 1)
            .arg(info ? QString() : QStringLiteral(" (débranché : clavier en attendant)"));
    case Source::Manette:
        return QStringLiteral("Manette « %1 »%2")
            .arg(nom, info ? QString() : QStringLiteral(" (débranchée : clavier en attendant)"));
    }
    return {};
}

// Refreshes each card from the manager: its source, its frame (a thick border in the player's
// colour for the current player) and one instruction line.
void FormQuiJoue::afficher()
{
    for (int p = 0; p < 3; ++p) {
        Carte &c = cartes_[size_t(p)];
        const Source &s = gestion_.source(p);
        c.source->setText(texteSource(s));
        const bool actif = p == courant_;
        c.cadre->setStyleSheet(
            QStringLiteral("QFrame#%1 { border-radius: 12px; border: %2px solid %3;"
                           " background: rgba(10, 18, 52, %4); }"
                           "QFrame#%1 QLabel[objectName^=\"Touche\"] { border-radius: 7px;"
                           " font: bold 18px 'DejaVu Sans'; }")
                .arg(c.cadre->objectName())
                .arg(actif ? 4 : 1)
                .arg(actif ? QLatin1String(CouleurJoueur[p]) : QLatin1String("#3a4680"))
                .arg(actif ? 235 : 170));
        // Instruction priority: a learning step for this player first, then the current player's
        // invitation, then a reminder when their pad's buttons are not all learnt.
        QString consigne;
        if (joueurApprenant_ == p && etape_ >= 0)
            consigne = QStringLiteral("Appuyez sur le bouton de %1")
                           .arg(QString::fromUtf8(Etapes[etape_]));
        else if (actif)
            consigne = QStringLiteral("À vous : un bouton de votre buzzer ou manette, ou une "
                                      "de vos touches");
        else if (s.type == Source::Manette && !gestion_.appris(s.identite).complets())
            consigne = QStringLiteral("Boutons de la manette à apprendre");
        c.consigne->setText(consigne);
        // Learning buttons only means something for a pad.
        c.apprendre->setVisible(s.type == Source::Manette);
    }
    vue_->update();
}

void FormQuiJoue::setCourant(int joueur)
{
    // Clamped so courant_ always indexes one of the three cards.
    courant_ = std::clamp(joueur, 0, 2);
    afficher();
}

// Moves to the next player, wrapping 2 to 0; it does not repaint, so callers follow it with
// afficher.
void FormQuiJoue::suivant()
{
    courant_ = (courant_ + 1) % 3;
}

// Only a pad is learnt; the four codes collected are cleared and step 0 (answer 1) comes first.
void FormQuiJoue::commencerApprentissage(int joueur)
{
    const Source &s = gestion_.source(joueur);
    if (s.type != Source::Manette)
        return;
    joueurApprenant_ = joueur;
    etape_ = 0;
    enCours_ = {};
    afficher();
}

// Every press and release updates the device view first; only presses from a known device go
// further.
void FormQuiJoue::bouton(const QString &identite, int code, bool enfonce)
{
    vue_->bouton(identite, code, enfonce);
    if (!enfonce)
        return;
    const InfoPeripherique *info = gestion_.peripherique(identite);
    if (!info)
        return;
    // While learning, presses from other devices are ignored, and a code already given to an
    // earlier role is refused, so the four roles get four different buttons; the fourth accepted
    // press hands the codes to the manager and ends learning.
    if (etape_ >= 0) {
        if (gestion_.source(joueurApprenant_).identite != identite)
            return;
        for (int i = 0; i < etape_; ++i)
            if (enCours_.codes[size_t(i)] == code)
                return; // one button for one role
        enCours_.codes[size_t(etape_)] = code;
        if (++etape_ == 4) {
            gestion_.apprendre(identite, enCours_);
            etape_ = joueurApprenant_ = -1;
        }
        afficher();
        return;
    }
    // A buzzer press is turned into its handset; codes that match no handset are dropped.
    Source s{info->buzz ? Source::Buzz : Source::Manette, identite, 0};
    if (info->buzz) {
        const BoutonBuzz b = boutonBuzz(code);
        if (!b.valide())
            return;
        s.combine = b.combine;
    }
    for (int p = 0; p < 3; ++p)
        if (gestion_.source(p) == s)
            return; // already someone's: it stays theirs (freed by "Clavier")
    // The press goes to the current player, then the next player becomes current; a pad with
    // incomplete buttons starts learning for the player just given it.
    const int joueur = courant_;
    gestion_.choisir(joueur, s);
    suivant();
    if (s.type == Source::Manette && !gestion_.appris(identite).complets())
        commencerApprentissage(joueur);
    afficher();
}

void FormQuiJoue::allumerTouche(int code, bool allume)
{
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 6; ++k) {
            const auto g = entrees::Geste(int(entrees::Geste::Reponse1) + (k < 3 ? k : k + 1));
            QLabel *t = cartes_[size_t(p)].touches[size_t(k)];
            // A label with another code is left alone, except when code 0 with allume false asks
            // to reset them all.
            if (touches::code(p, g) != code && !(code == 0 && !allume))
                continue;
            const bool on = allume && touches::code(p, g) == code;
            t->setProperty("allume", on);
            t->setStyleSheet(on ? QStringLiteral("background: %1; color: #1a1a40;"
                                                 " border: 2px solid white;")
                                      .arg(QLatin1String(CouleurJoueurClair[p]))
                                : QStringLiteral("background: rgba(255,255,255,30); color: #e8eeff;"
                                                 " border: 1px solid rgba(255,255,255,90);"));
        }
}

void FormQuiJoue::keyPressEvent(QKeyEvent *event)
{
    // Escape keeps QDialog's handling, which cancels the dialog through reject.
    if (event->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A keypad key that gives no digit (other than Enter and Num Lock) means Num Lock is off; the
    // hint names the third player, who plays on the keypad.
    const bool pave = event->modifiers() & Qt::KeypadModifier;
    const QString texte = event->text();
    if (pave && (texte.isEmpty() || !texte[0].isDigit()) && event->key() != Qt::Key_Enter &&
        event->key() != Qt::Key_NumLock) {
        conseil_->setText(QStringLiteral("Le pavé numérique ne donne pas de chiffres : allumez "
                                         "« Verr Num » pour que %1 puisse jouer.")
                              .arg(cartes_[2].nom->text()));
        conseil_->show();
        return;
    }
    // Only keys giving exactly one character can match a player's key.
    if (texte.size() != 1)
        return;
    const int code = cp1252::encodeChar(texte[0]);
    // A digit 1..6 from the main rows means a layout where the top row gives digits instead of & é
    // " ' ( -, which the first player's keys need.
    if (!pave && texte[0].isDigit() && code >= '1' && code <= '6') {
        conseil_->setText(
            QStringLiteral(
                "La rangée du haut donne des chiffres : le clavier n'est pas réglé en français "
                "(AZERTY). %1 doit avoir & é \" ' ( - sans appuyer sur Maj.")
                .arg(cartes_[0].nom->text()));
        conseil_->show();
        return;
    }
    // A key is looked up as an answer key first, then as a special key; other keys are ignored.
    const touches::Touche r =
        touches::reponse(code).valide() ? touches::reponse(code) : touches::speciale(code);
    if (!r.valide())
        return;
    // The hint stays up only for a non-keypad key of the third player.
    if (pave || r.joueur != 2)
        conseil_->hide();
    allumerTouche(code, true);
    // Remembers which code the pressed Qt key lit, so its release unlights the same label even if
    // its text differs then.
    touchesEnfoncees_.insert(event->key(), code);
    // The current player's first real press (auto-repeat ignored, no learning running) gives them
    // the keyboard and moves on to the next player.
    if (!event->isAutoRepeat() && r.joueur == courant_ && etape_ < 0) {
        gestion_.choisir(r.joueur, {});
        suivant();
        afficher();
    }
}

void FormQuiJoue::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are ignored, so a held key stays lit.
    if (event->isAutoRepeat())
        return;
    if (const auto it = touchesEnfoncees_.find(event->key()); it != touchesEnfoncees_.end()) {
        allumerTouche(it.value(), false);
        touchesEnfoncees_.erase(it);
    }
}

// Saves the players' sources, the learnt buttons and the known devices; if writing fails, a
// message says the choice lasts for this session only, and the dialog still closes as accepted.
void FormQuiJoue::accept()
{
    configJeu::ChoixManettes c;
    c.joueurs = gestion_.sourcesEnTexte();
    c.boutons = gestion_.apprisEnTexte();
    c.connus = gestion_.connus();
    QString erreur;
    if (!configJeu::ecrireManettes(ctx_.dossierProgramme, c, &erreur)) {
        ctx_.platform.dialogs.message(
            QStringLiteral("Le choix ne peut pas être enregistré : %1. Il vaut jusqu'à la fin "
                           "de cette séance.")
                .arg(erreur),
            Buttons::Ok, Icon::Exclamation);
    }
    QDialog::accept();
}

// Puts back the sources and learnt buttons snapshotted at opening; the list of known devices is
// kept as it is now.
void FormQuiJoue::reject()
{
    gestion_.charger({avant_[0].enTexte(), avant_[1].enTexte(), avant_[2].enTexte()}, apprisAvant_,
                     gestion_.connus());
    QDialog::reject();
}

} // namespace manettes
