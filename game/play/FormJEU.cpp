// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormJEU.h"

#include "CouleursJoueurs.h"
#include "Cp1252.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "FormResultats.h"
#include "PleinEcran.h"
#include "Timers.h"
#include "Touches.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace
{

// The board is a fixed design of 15360 x 11520 twips. Dividing by TwipsParPixel gives design
// pixels, and echelle then scales those pixels to the window. Every position given to placer is in
// these twips.
constexpr double LargeurPlateau = 15360; // twips: 1024 x 768 pixels
constexpr double HauteurPlateau = 11520;
constexpr double TwipsParPixel = 15;

// Players' colours: score bar, answer zone and name.
const auto &CouleurJoueur = couleursJoueurs::Vive;
const auto &CouleurJoueurClair = couleursJoueurs::Claire;

using fenetres::nomTableau;

} // namespace

// Each control is created with its parent and named after the control it shows, so nomTableau
// gives array members names like the control arrays. Labels get plain-text format, so a name or
// question holding markup characters shows as typed. They also get no focus, so focus stays where
// focusText1 or focusFenetre put it.
template <class W> W *FormJEU::creer(QWidget *parent, const QString &nom)
{
    auto *w = new W(parent);
    w->setObjectName(nom);
    if constexpr (std::is_base_of_v<QLabel, W>) {
        w->setTextFormat(Qt::PlainText);
        w->setFocusPolicy(Qt::NoFocus);
    }
    return w;
}

// Order matters here. The controls exist before the cycle, and the timers exist before the cycle
// because CycleJeu keeps a reference to them and to this view. rafraichir does nothing until
// cycle_ is set.
FormJEU::FormJEU(ContexteJeu &contexte, std::function<void()> retourMenu, QWidget *parent)
    : QWidget(parent), ctx_(contexte), retourMenu_(std::move(retourMenu))
{
    setObjectName(QStringLiteral("FormJEU"));
    setWindowTitle(QStringLiteral("Fenêtre de jeu de MALVIDO"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(800, 600);
    resize(1024, 768);
    // The window is enlarged only when the available area is larger than 1024 x 768 on both sides.
    // For example, 1920 x 1040 fills the screen, while 1280 x 720 keeps 1024 x 768.
    if (const QScreen *ecran = QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        if (zone.width() > 1024 && zone.height() > 768) {
            resize(zone.size());
            move(zone.topLeft());
        }
    }
    pleinEcran::appliquer(this, ctx_.parametres.PleinEcran);
    pleinEcran::brancherF11(this, ctx_.parametres);

    creerControles();

    timers_ = ctx_.platform.makeTimers();
    cycle_ = std::make_unique<CycleJeu>(ctx_, *timers_, static_cast<VueJeu &>(*this));

    // The key preview: every key typed in this window reaches the game first.
    qApp->installEventFilter(this);
    filtreActif_ = true;

    // The result is not used here. According to its declaration, demarrer reports a failed set-up
    // and goes back to the menu.
    cycle_->charger();
    // A press on a phone or a device is the player's own key.
    connect(&ctx_.entrees, &EntreesJoueurs::geste_, this, [this](int joueur, entrees::Geste g) {
        // touches::code turns a player's gesture into the key code that player would type. A
        // gesture with no key gives 0 and is dropped.
        if (const int code = touches::code(joueur, g); code != 0 && cycle_)
            cycle_->key(code);
    });
    // Without skirmish, no bonus picture sits at 4875..5655. The question box therefore takes that
    // room: it starts at 4875 and is 10350 wide instead of 5775 and 9450. Both layouts end at
    // 15225.
    if (!ctx_.parametres.ModeEscarmouche) // no bonus picture beside the question
        placer(TextQuestion, 4875, 720, 10350, 1800);
    rafraichir();
    appliquerTout();
    // The rules (or why the game cannot start) once the window is shown.
    QMetaObject::invokeMethod(
        this, [this] { cycle_->demarrer(); }, Qt::QueuedConnection);
}

// A default-constructed instant replaces the last one rafraichir published, so phones and devices
// stop showing this game.
FormJEU::~FormJEU()
{
    if (filtreActif_)
        qApp->removeEventFilter(this);
    ctx_.entrees.publier({});
}

// ---- controls

void FormJEU::creerControles()
{
    const QString blanc = QStringLiteral("color: white;");

    // Frame1's children are placed in twips relative to Frame1 itself. appliquer adds the board
    // origin only for direct children of the window.
    Frame1 = creer<QGroupBox>(this, QStringLiteral("Frame1"));
    Frame1->setTitle(QStringLiteral("Scores des joueurs"));
    Frame1->setStyleSheet(QStringLiteral(
        "QGroupBox { color: #ffe680; font-weight: bold; border: 2px solid rgba(255,255,255,90);"
        " border-radius: 12px; background: rgba(0,0,30,90); margin-top: 0px; }"
        "QGroupBox::title { subcontrol-origin: padding; subcontrol-position: top center;"
        " padding: 8px; }"));
    placer(Frame1, 150, 150, 4500, 7800);
    police(Frame1, 16, true);

    for (int p = 0; p < 3; ++p) {
        // Each player's column inside Frame1 is 1500 twips wide. For example, seat 1's background
        // starts at 1500 + 330 = 1830.
        const double x = 1500.0 * p;
        PictureBack[p] = creer<QFrame>(Frame1, nomTableau("PictureBack", p));
        PictureBack[p]->setStyleSheet(QStringLiteral(
            "background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #0c1230, stop:0.5 #1c2450,"
            " stop:1 #0c1230); border: 1px solid rgba(255,255,255,70); border-radius: 6px;"));
        placer(PictureBack[p], x + 330, 960, 840, 5250);

        PictureBarre[p] = creer<QFrame>(Frame1, nomTableau("PictureBarre", p));
        PictureBarre[p]->setStyleSheet(
            QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 %1,"
                           " stop:0.45 %2, stop:1 %1); border-radius: 6px;")
                .arg(QLatin1String(CouleurJoueur[p]), QLatin1String(CouleurJoueurClair[p])));
        // The bar starts empty, with its top at 6210, which is the bottom of PictureBack (960 +
        // 5250). rafraichir moves its top and height from barreHaut and barreHauteur. Top 960 with
        // height 5250 fills the whole back.
        placer(PictureBarre[p], x + 330, 6210, 840, 0);

        TextNomBarre[p] = creer<QLabel>(Frame1, nomTableau("TextNomBarre", p));
        TextNomBarre[p]->setAlignment(Qt::AlignCenter);
        TextNomBarre[p]->setStyleSheet(
            QStringLiteral("color: %1;").arg(QLatin1String(CouleurJoueurClair[p])));
        placer(TextNomBarre[p], x + 60, 6300, 1380, 360);
        police(TextNomBarre[p], 14, true, true);

        LabelPointsPari[p] = creer<QLabel>(Frame1, nomTableau("LabelPointsPari", p));
        LabelPointsPari[p]->setAlignment(Qt::AlignCenter);
        LabelPointsPari[p]->setStyleSheet(
            QStringLiteral("color: #1a1a40; background: #7fe7ff; border-radius: 8px;"));
        placer(LabelPointsPari[p], x + 360, 6690, 780, 360);
        police(LabelPointsPari[p], 15, true);

        LabelPourcentage[p] = creer<QLabel>(Frame1, nomTableau("LabelPourcentage", p));
        LabelPourcentage[p]->setAlignment(Qt::AlignCenter);
        LabelPourcentage[p]->setStyleSheet(QStringLiteral("color: #ffd84a;"));
        placer(LabelPourcentage[p], x + 60, 7080, 1380, 540);
        police(LabelPourcentage[p], 24, true);
    }

    Shape2 = creer<QFrame>(this, QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("background: rgba(0,0,30,90); border: 2px solid"
                                         " rgba(255,255,255,90); border-radius: 12px;"));
    placer(Shape2, 150, 8250, 4500, 1500);
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 4; ++k) {
            // There are twelve skirmish icons: four per seat, at index 4p + k. Their left edge is
            // 150 + 1500p + 90 + 330k, so seat 1, icon 2 sits at 2400. They are children of the
            // window, not of Shape2, but fall inside Shape2's span 8250..9750: lightning at 8430,
            // shields at 9030.
            const int i = 4 * p + k;
            const double x = 150 + 1500.0 * p + 90 + 330 * k;
            ImageEclair[i] = creer<QLabel>(this, nomTableau("ImageEclair", i));
            ImageEclair[i]->setScaledContents(true);
            ImageEclair[i]->setPixmap(image(QStringLiteral("eclair.gif")));
            placer(ImageEclair[i], x, 8430, 330, 450);
            ImageBouclier[i] = creer<QLabel>(this, nomTableau("ImageBouclier", i));
            ImageBouclier[i]->setScaledContents(true);
            ImageBouclier[i]->setPixmap(image(QStringLiteral("bouclier.gif")));
            placer(ImageBouclier[i], x, 9030, 330, 450);
        }

    LabelNBQuest = creer<QLabel>(this, QStringLiteral("LabelNBQuest"));
    LabelNBQuest->setStyleSheet(blanc);
    placer(LabelNBQuest, 4875, 120, 4500, 510);
    police(LabelNBQuest, 20, true);

    Label2 = creer<QLabel>(this, QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Question créée par :"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setStyleSheet(QStringLiteral("color: #c8d0ff;"));
    placer(Label2, 9900, 120, 3300, 510);
    police(Label2, 14);

    LabelAuteur = creer<QLabel>(this, QStringLiteral("LabelAuteur"));
    LabelAuteur->setStyleSheet(QStringLiteral("color: #ffe680;"));
    placer(LabelAuteur, 13275, 120, 1950, 510);
    police(LabelAuteur, 14, true);

    for (int b = 0; b < 2; ++b) {
        ImageItem[b] = creer<QLabel>(this, nomTableau("ImageItem", b));
        ImageItem[b]->setScaledContents(true);
        ImageItem[b]->setPixmap(
            image(b == 0 ? QStringLiteral("eclair.gif") : QStringLiteral("bouclier.gif")));
        // Both bonus pictures share one place; rafraichir shows whichever Ecran::ImageItem marks.
        placer(ImageItem[b], 4875, 1050, 780, 1050);
    }

    TextQuestion = creer<QLabel>(this, QStringLiteral("TextQuestion"));
    TextQuestion->setWordWrap(true);
    TextQuestion->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TextQuestion->setStyleSheet(
        QStringLiteral("background: #fdfdf6; color: #1a1a40; border-radius: 14px; padding: 10px;"
                       " border: 3px solid #ffd84a;"));
    placer(TextQuestion, 5775, 720, 9450, 1800);
    police(TextQuestion, 19, true, true);

    ImageQuestion = creer<QLabel>(this, QStringLiteral("ImageQuestion"));
    ImageQuestion->setScaledContents(true);
    // The picture starts with zero size. afficherImageQuestion gives it the loaded picture's size
    // times its size code.
    placer(ImageQuestion, 11325, 3300, 0, 0); // room for 260 x 195 pixels

    LabelTheme = creer<QLabel>(this, QStringLiteral("LabelTheme"));
    LabelTheme->setAlignment(Qt::AlignCenter);
    LabelTheme->setStyleSheet(QStringLiteral("color: #ffb347;"));
    placer(LabelTheme, 4875, 2670, 10350, 540);
    police(LabelTheme, 22, true);

    for (int i = 0; i < 3; ++i) {
        // The answer rows are 900 twips apart, at 3300, 4200 and 5100. Each number disc is 570
        // high inside a 780-high row, so it sits (780 - 570) / 2 = 105 lower to be centred.
        const double y = 3300 + 900.0 * i;
        LabelNumRep[i] = creer<QLabel>(this, nomTableau("LabelNumRep", i));
        LabelNumRep[i]->setText(QString::number(i + 1));
        LabelNumRep[i]->setAlignment(Qt::AlignCenter);
        LabelNumRep[i]->setStyleSheet(
            QStringLiteral("background: #ffd84a; color: #1a1a40; border-radius: 18px;"));
        placer(LabelNumRep[i], 4875, y + 105, 570, 570);
        police(LabelNumRep[i], 20);

        TextRep[i] = creer<QLabel>(this, nomTableau("TextRep", i));
        TextRep[i]->setWordWrap(true);
        TextRep[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        placer(TextRep[i], 5520, y, 5655, 780);
        police(TextRep[i], 17, false, true);
    }

    TextExplication = creer<QLabel>(this, QStringLiteral("TextExplication"));
    TextExplication->setWordWrap(true);
    TextExplication->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TextExplication->setStyleSheet(QStringLiteral(
        "background: rgba(255,255,255,235); color: #1a1a40; border-radius: 12px; padding: 8px;"
        " border: 3px solid #7fe7ff;"));
    placer(TextExplication, 4875, 6465, 10350, 1350);
    police(TextExplication, 15, false, true);

    Shape1 = creer<QFrame>(this, QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #ff5a5a, stop:0.5 #ffd84a,"
        " stop:1 #4cd964); border-radius: 6px;"));
    placer(Shape1, 5430, 6000, 4815, 270);

    LabelMSG = creer<QLabel>(this, QStringLiteral("LabelMSG"));
    LabelMSG->setAlignment(Qt::AlignCenter);
    LabelMSG->setStyleSheet(QStringLiteral("color: #ffe680;"));
    placer(LabelMSG, 4875, 7875, 10350, 600);
    police(LabelMSG, 21, true);

    for (int p = 0; p < 3; ++p) {
        // The answer zones sit in the fixed columns 4870, 7320 and 9825. The combat pictures are
        // moved to the same columns through colonneAttaquant, colonneCible and colonneCadenas.
        const double x = CycleJeu::ColonnesJoueurs[size_t(p)];
        ShapeJoueur[p] = creer<QFrame>(this, nomTableau("ShapeJoueur", p));
        placer(ShapeJoueur[p], x, 8850, 2250, 1500);

        LabelJoueurNom[p] = creer<QLabel>(this, nomTableau("LabelJoueurNom", p));
        LabelJoueurNom[p]->setAlignment(Qt::AlignCenter);
        LabelJoueurNom[p]->setStyleSheet(
            QStringLiteral("color: %1;").arg(QLatin1String(CouleurJoueurClair[p])));
        placer(LabelJoueurNom[p], x + 90, 8970, 2070, 420);
        police(LabelJoueurNom[p], 16, true, true);

        LabelJoueurREP[p] = creer<QLabel>(this, nomTableau("LabelJoueurREP", p));
        LabelJoueurREP[p]->setAlignment(Qt::AlignCenter);
        LabelJoueurREP[p]->setStyleSheet(blanc);
        placer(LabelJoueurREP[p], x + 90, 9390, 2070, 840);
        police(LabelJoueurREP[p], 44, true);

        // Right or wrong, shown with the good answer: a mark and a colour.
        LabelMarque[p] = creer<QLabel>(this, nomTableau("LabelMarque", p));
        LabelMarque[p]->setAlignment(Qt::AlignCenter);
        placer(LabelMarque[p], x + 1530, 9450, 600, 720);
        police(LabelMarque[p], 36, true);
        LabelMarque[p]->hide();

        const std::array<std::pair<QLabel **, const char *>, 5> ligne{
            {{&LabelPointRep[p], "LabelPointRep"},
             {&LabelMult[p], "LabelMult"},
             {&LabelCoef[p], "LabelCoef"},
             {&LabelEgale[p], "LabelEgale"},
             {&LabelResultat[p], "LabelResultat"}}};
        // The five labels of the bet line are laid left to right from x + 225. Their widths sum to
        // 1800, so the line ends at x + 2025, inside the 2250-wide ShapeJoueur. Only the numbers
        // change later; the "x" and "=" stay fixed and hidden until the cycle shows them.
        const double largeurs[5] = {420, 300, 300, 300, 480};
        double gauche = x + 225;
        for (size_t k = 0; k < ligne.size(); ++k) {
            QLabel *l = creer<QLabel>(this, nomTableau(ligne[k].second, p));
            *ligne[k].first = l;
            l->setAlignment(Qt::AlignCenter);
            l->setStyleSheet(QStringLiteral("color: #7fe7ff;"));
            placer(l, gauche, 10410, largeurs[k], 420);
            police(l, 16, true);
            gauche += largeurs[k];
        }
        LabelMult[p]->setText(QStringLiteral("x"));
        LabelEgale[p]->setText(QStringLiteral("="));
        LabelMult[p]->hide();
        LabelEgale[p]->hide();
    }

    ImageCombatEclair = creer<QLabel>(this, QStringLiteral("ImageCombatEclair"));
    ImageCombatBouclier = creer<QLabel>(this, QStringLiteral("ImageCombatBouclier"));
    ImageFlecheHaut = creer<QLabel>(this, QStringLiteral("ImageFlecheHaut"));
    ImageFlecheBas = creer<QLabel>(this, QStringLiteral("ImageFlecheBas"));
    ImageCadenas = creer<QLabel>(this, QStringLiteral("ImageCadenas"));
    const std::array<std::pair<QLabel *, const char *>, 5> combat{
        {{ImageCombatEclair, "eclair.gif"},
         {ImageCombatBouclier, "bouclier.gif"},
         {ImageFlecheHaut, "fleche_haut.gif"},
         {ImageFlecheBas, "fleche_bas.gif"},
         {ImageCadenas, "cadenas.gif"}}};
    for (const auto &[l, fichier] : combat) {
        l->setScaledContents(true);
        l->setPixmap(image(QString::fromLatin1(fichier)));
        l->hide();
    }
    // These positions are for column 4870. rafraichir's deplacer shifts only their left edge and
    // keeps the same offsets: +780 for the arrows and +1500 for the padlock.
    placer(ImageCombatEclair, 4870, 7800, 720, 960);
    placer(ImageCombatBouclier, 4870, 7800, 720, 960);
    placer(ImageFlecheBas, 4870 + 780, 7800, 600, 960);
    placer(ImageFlecheHaut, 4870 + 780, 7800, 600, 960);
    placer(ImageCadenas, 4870 + 1500, 9390, 660, 780);

    const QString bouton =
        QStringLiteral("QPushButton { background: #ffd84a; color: #1a1a40; border-radius: 10px;"
                       " border: 2px solid #fff2b0; padding: 4px; }"
                       "QPushButton:hover { background: #ffe680; }"
                       "QPushButton:pressed { background: #e6b800; }");
    Command3 = creer<QPushButton>(this, QStringLiteral("Command3"));
    Command3->setText(QStringLiteral("&Touches"));
    Command1 = creer<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("&Aide de jeu"));
    CommandPari = creer<QPushButton>(this, QStringLiteral("CommandPari"));
    // Command1 and CommandPari share one label and one place (top 9480). Ecran shows at most the
    // one its flags select.
    CommandPari->setText(QStringLiteral("&Aide de jeu"));
    CommandQuit = creer<QPushButton>(this, QStringLiteral("CommandQuit"));
    CommandQuit->setText(QStringLiteral("&Quitter"));
    // Beside the answers, where a sound question shows no picture.
    CommandReecouter = creer<QPushButton>(this, QStringLiteral("CommandReecouter"));
    CommandReecouter->setText(QStringLiteral("Réécouter (R)"));
    CommandReecouter->setToolTip(QStringLiteral("Fait entendre de nouveau le son de la question"));
    // Without focus, the button is pressed only by the mouse; the R key reaches it through the
    // cycle.
    CommandReecouter->setFocusPolicy(Qt::NoFocus);
    CommandReecouter->setStyleSheet(bouton);
    CommandReecouter->setCursor(Qt::PointingHandCursor);
    // The button sits in the picture's column, right of the answers, which end at 5520 + 5655 =
    // 11175.
    placer(CommandReecouter, 11400, 3300, 3600, 600);
    police(CommandReecouter, 16, true);
    CommandReecouter->hide();
    connect(CommandReecouter, &QPushButton::clicked, this,
            [this] { cycle_->CommandReecouter_Click(); });
    const std::array<QPushButton *, 4> boutons{Command3, Command1, CommandPari, CommandQuit};
    const double hauts[4] = {8850, 9480, 9480, 10110};
    for (size_t i = 0; i < boutons.size(); ++i) {
        boutons[i]->setStyleSheet(bouton);
        boutons[i]->setCursor(Qt::PointingHandCursor);
        placer(boutons[i], 12450, hauts[i], 2700, 540);
        police(boutons[i], 16, true);
    }
    Command1->hide();
    CommandPari->hide();
    connect(Command3, &QPushButton::clicked, this, &FormJEU::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &FormJEU::Command1_Click);
    connect(CommandPari, &QPushButton::clicked, this, &FormJEU::CommandPari_Click);
    connect(CommandQuit, &QPushButton::clicked, this, &FormJEU::CommandQuit_Click);

    // Only there to take the focus away from the buttons after an answer phase.
    Text1 = creer<QLineEdit>(this, QStringLiteral("Text1"));
    // The field is 15 x 15 twips, one design pixel, in the board's bottom-right corner, read-only
    // and transparent. It is only something to take the focus.
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    Text1->setStyleSheet(QStringLiteral("background: transparent; color: transparent;"
                                        " border: none;"));
    placer(Text1, 15330, 11490, 15, 15);
}

QPixmap FormJEU::image(const QString &nom) const
{
    // A missing or unreadable picture is left blank, and so is anything
    // but a regular file (a pipe would hold the window up).
    const QString chemin = fichiers::chercher(ctx_.dossierProgramme, nom);
    // This is used for the fixed decorations at creation. The question's own picture is loaded in
    // afficherImageQuestion.
    return QFileInfo(chemin).isFile() ? QPixmap(chemin) : QPixmap();
}

// ---- the board: positions in twips, scaled to the window

double FormJEU::echelle() const
{
    // The scale is the smaller of the two ratios to the 1024 x 768 design, so the whole board
    // always fits. For example, 1920 x 1080 gives min(1.875, 1.40625) = 1.40625.
    return std::min(width() / (LargeurPlateau / TwipsParPixel),
                    height() / (HauteurPlateau / TwipsParPixel));
}

QPointF FormJEU::origine() const
{
    const double s = echelle();
    // The origin centres the scaled board in the window. At 1920 x 1080 the board is 1440 x 1080,
    // so the origin is (240, 0).
    return {(width() - LargeurPlateau / TwipsParPixel * s) / 2,
            (height() - HauteurPlateau / TwipsParPixel * s) / 2};
}

void FormJEU::placer(QWidget *w, double x, double y, double largeur, double hauteur)
{
    // places_ keeps the twips rectangle and font of each control. Later changes edit places_[w]
    // and call appliquer, so a resize rebuilds every geometry from it.
    places_[w].twips = QRectF(x, y, largeur, hauteur);
    appliquer(w);
}

void FormJEU::police(QWidget *w, double pixels, bool gras, bool ajuste)
{
    // The size is in design pixels; appliquer multiplies it by echelle.
    places_[w].police = pixels;
    places_[w].gras = gras;
    places_[w].ajuste = ajuste;
    appliquer(w);
}

void FormJEU::setTexte(QLabel *l, const QString &texte)
{
    // Unchanged text is skipped, so a refresh costs nothing for it. Only labels that fit their
    // font to the text are laid out again, because their size depends on that text.
    if (l->text() == texte)
        return;
    l->setText(texte);
    if (places_.value(l).ajuste)
        appliquer(l);
}

void FormJEU::appliquer(QWidget *w)
{
    const auto it = places_.constFind(w);
    if (it == places_.constEnd())
        return;
    // This factor turns twips straight into window pixels. At 1920 x 1080 it is 1.40625 / 15 =
    // 0.09375, so x = 4875 lands at 240 + 457 = 697.
    const double s = echelle() / TwipsParPixel;
    const QRectF &r = it->twips;
    const QPointF o = w->parentWidget() == this ? origine() : QPointF();
    const QRect g(qRound(o.x() + r.x() * s), qRound(o.y() + r.y() * s), qRound(r.width() * s),
                  qRound(r.height() * s));
    if (w->geometry() != g)
        w->setGeometry(g);
    if (it->police > 0) {
        QFont f = w->font();
        f.setBold(it->gras);
        // Fonts never go below 6 pixels, however small the window.
        int pixels = std::max(6, qRound(it->police * echelle()));
        f.setPixelSize(pixels);
        auto *l = qobject_cast<QLabel *>(w);
        if (it->ajuste && l && !l->wordWrap() && !l->text().isEmpty()) {
            // One line (a player's name): as large as fits the width,
            // with a little room on both sides.
            const int place = g.width() - 2 * std::max(2, qRound(4 * echelle()));
            // The font shrinks one pixel at a time until the text fits the width less a side
            // margin of at least 2 pixels, or reaches 6 pixels.
            while (pixels > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > place)
                f.setPixelSize(--pixels);
        } else if (it->ajuste && l && !l->text().isEmpty()) {
            const int marge = qRound(12 * echelle());
            const QRect zone =
                QRect(QPoint(), g.size()).adjusted(marge, marge / 2, -marge, -marge / 2);
            // Wrapped text shrinks until its wrapped height fits inside margins of 12 design
            // pixels at the sides and 6 above and below, stopping at 9 pixels.
            while (pixels > 9 &&
                   QFontMetrics(f).boundingRect(zone, Qt::TextWordWrap, l->text()).height() >
                       zone.height())
                f.setPixelSize(--pixels);
        }
        // The font is set only when it differs, since setting it again would lay the control out
        // again for nothing.
        if (f != w->font())
            w->setFont(f);
    }
}

void FormJEU::appliquerTout()
{
    for (auto it = places_.constBegin(); it != places_.constEnd(); ++it)
        appliquer(it.key());
    // The number discs get a radius of half their new height, so they stay round at every scale.
    for (QLabel *l : LabelNumRep)
        l->setStyleSheet(QStringLiteral("background: #ffd84a; color: #1a1a40; border-radius: %1px;")
                             .arg(l->height() / 2));
    // -1 marks no border as applied, so the next rafraichir rebuilds each ShapeJoueur style with
    // the border width scaled to the new echelle.
    for (int &b : bordureAppliquee_)
        b = -1;
    rafraichir();
}

void FormJEU::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    appliquerTout();
}

void FormJEU::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // With WA_OpaquePaintEvent set, nothing is drawn underneath, so the gradient fills the whole
    // rectangle on every paint, margins included.
    QLinearGradient fond(0, 0, width() * 0.3, height());
    fond.setColorAt(0, QColor(0x16, 0x23, 0x6b));
    fond.setColorAt(0.55, QColor(0x2c, 0x1d, 0x72));
    fond.setColorAt(1, QColor(0x4a, 0x17, 0x63));
    p.fillRect(rect(), fond);
    // A few soft stars for a festive board.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double s = echelle();
    const QPointF o = origine();
    // Each star is given as x, y and radius in design pixels of the 1024 x 768 board, scaled and
    // offset like the controls.
    static const double etoiles[][3] = {{40, 690, 3},  {120, 730, 2},  {230, 700, 2},
                                        {280, 750, 3}, {1000, 30, 2},  {960, 75, 2},
                                        {340, 745, 2}, {1010, 740, 3}, {720, 20, 2}};
    for (const auto &e : etoiles) {
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(QPointF(o.x() + e[0] * s, o.y() + e[1] * s), e[2] * s, e[2] * s);
    }
}

void FormJEU::closeEvent(QCloseEvent *event)
{
    // Closed by its frame (close button, Alt+F4), the window acts as
    // "&Quitter": the game is abandoned only once the players confirm, and
    // the menu comes back. The program itself never closes it while a game
    // runs (the return to the menu unloads it).
    if (!cycle_ || cycle_->termine()) {
        event->accept();
        return;
    }
    event->ignore();
    // The click is queued so this close event returns before CommandQuit_Click opens its box.
    // termine is checked again because the game may have ended by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!cycle_->termine())
                cycle_->CommandQuit_Click();
        },
        Qt::QueuedConnection);
}

// ---- showing the cycle's screen

void FormJEU::afficherImageQuestion(const Ecran &e)
{
    // The file is read again only when its path changes. An empty path gives a null picture, which
    // makes the size zero and hides it.
    if (e.imageChemin != imageChargee_) {
        imageChargee_ = e.imageChemin;
        imageNaturelle_ = e.imageChemin.isEmpty() ? QPixmap() : QPixmap(e.imageChemin);
        ImageQuestion->setPixmap(imageNaturelle_);
    }
    static constexpr double facteurs[4] = {1, 1.5, 2, 3};
    // The size code picks the scale factor and is clamped to 0..3. For example, a 200 x 150
    // picture at code 2 becomes 400 x 300 design pixels, which is 6000 x 4500 twips.
    const double f = facteurs[std::clamp(e.imageTaille, 0, 3)];
    // Natural size in pixels of the design board.
    QRectF &r = places_[ImageQuestion].twips;
    const QSizeF taille = imageNaturelle_.isNull()
                              ? QSizeF(0, 0)
                              : QSizeF(imageNaturelle_.width() * f * TwipsParPixel,
                                       imageNaturelle_.height() * f * TwipsParPixel);
    if (r.size() != taille) {
        r.setSize(taille);
        appliquer(ImageQuestion);
    }
    ImageQuestion->setVisible(e.imageVisible && !imageNaturelle_.isNull());
}

void FormJEU::rafraichir()
{
    if (!cycle_)
        return;
    // Every refresh also sends the cycle's instant to the phones and devices, so they follow the
    // window step by step.
    ctx_.entrees.publier(cycle_->instant());
    const Ecran &e = cycle_->ecran();

    setTexte(LabelNBQuest, e.LabelNBQuest);
    setTexte(LabelAuteur, e.LabelAuteur);
    setTexte(TextQuestion, e.TextQuestion);
    for (int i = 0; i < 3; ++i) {
        const bool bonne = e.bonneReponse[i];
        // The good answer is told by a mark too, not by its colour alone.
        setTexte(TextRep[i], bonne ? e.TextRep[i] + QStringLiteral("  \u2714") : e.TextRep[i]);
        // &HC0FFFF while asking, &H80FFFF for the good answer.
        const QString style =
            QStringLiteral("background: %1; color: #202040; border-radius: 10px; padding: 6px;"
                           " border: %2px solid %3;")
                .arg(bonne ? QStringLiteral("#ffff80") : QStringLiteral("#ffffc0"))
                .arg(bonne ? 4 : 2)
                .arg(bonne ? QStringLiteral("#1b7a3a") : QStringLiteral("#e8e0a0"));
        if (TextRep[i]->styleSheet() != style)
            TextRep[i]->setStyleSheet(style);
        // Bold is kept in places_ rather than only on the font, because appliquer sets the weight
        // from places_ on each resize.
        if (places_[TextRep[i]].gras != bonne || places_[LabelNumRep[i]].gras != bonne) {
            places_[TextRep[i]].gras = bonne;
            places_[LabelNumRep[i]].gras = bonne;
            appliquer(TextRep[i]);
            appliquer(LabelNumRep[i]);
        }
    }
    setTexte(TextExplication, e.TextExplication);
    TextExplication->setVisible(e.explicationVisible);
    afficherImageQuestion(e);

    setTexte(LabelTheme, e.LabelTheme);
    LabelTheme->setVisible(e.themeVisible);

    QRectF &temps = places_[Shape1].twips;
    // The time bar's width comes straight from tempsLargeur, full at 4815. It is hidden once the
    // width reaches 0.
    if (temps.width() != e.tempsLargeur) {
        temps.setWidth(e.tempsLargeur);
        appliquer(Shape1);
    }
    Shape1->setVisible(e.tempsVisible && e.tempsLargeur > 0);

    const double s = echelle();
    for (int p = 0; p < 3; ++p) {
        const EcranJoueur &j = e.joueurs[p];
        for (QWidget *w :
             {static_cast<QWidget *>(LabelPourcentage[p]), static_cast<QWidget *>(PictureBarre[p]),
              static_cast<QWidget *>(TextNomBarre[p]), static_cast<QWidget *>(LabelJoueurNom[p]),
              static_cast<QWidget *>(LabelJoueurREP[p]), static_cast<QWidget *>(ShapeJoueur[p]),
              static_cast<QWidget *>(PictureBack[p])})
            w->setVisible(j.visible);
        setTexte(LabelJoueurNom[p], j.nom);
        setTexte(TextNomBarre[p], j.nom);
        setTexte(LabelPourcentage[p], j.LabelPourcentage);
        QRectF &barre = places_[PictureBarre[p]].twips;
        // The bar is moved only when its top or height changed, which avoids a geometry change on
        // every tick.
        if (barre.y() != j.barreHaut || barre.height() != j.barreHauteur) {
            barre.setY(j.barreHaut);
            barre.setHeight(j.barreHauteur);
            appliquer(PictureBarre[p]);
        }
        setTexte(LabelPointsPari[p], QString::number(j.pointsPari));
        LabelPointsPari[p]->setVisible(j.pointsPariVisible);
        setTexte(LabelJoueurREP[p], j.LabelJoueurREP);
        // Green and a tick for a right answer, red and a cross for a wrong
        // one (or none), until the next question starts.
        const bool juste = j.verdict == EcranJoueur::Verdict::Juste;
        // The mark shows only for a seat in play that has a verdict; its text and colour are still
        // kept ready for either verdict.
        const bool marque = j.visible && j.verdict != EcranJoueur::Verdict::Aucun;
        const QString styleRep =
            !marque ? QStringLiteral("color: white;")
                    : QStringLiteral("color: %1;")
                          .arg(juste ? QStringLiteral("#5cff7a") : QStringLiteral("#ff6b6b"));
        if (LabelJoueurREP[p]->styleSheet() != styleRep)
            LabelJoueurREP[p]->setStyleSheet(styleRep);
        setTexte(LabelMarque[p], juste ? QStringLiteral("✔") : QStringLiteral("✘"));
        const QString styleMarque =
            QStringLiteral("color: %1;")
                .arg(juste ? QStringLiteral("#5cff7a") : QStringLiteral("#ff6b6b"));
        if (LabelMarque[p]->styleSheet() != styleMarque)
            LabelMarque[p]->setStyleSheet(styleMarque);
        LabelMarque[p]->setVisible(marque);
        if (bordureAppliquee_[p] != j.bordure) {
            bordureAppliquee_[p] = j.bordure;
            ShapeJoueur[p]->setStyleSheet(
                QStringLiteral("background: rgba(0,0,30,%1); border: %2px solid %3;"
                               " border-radius: 14px;")
                    .arg(j.bordure > 2 ? 150 : 90)
                    .arg(std::max(1, qRound(j.bordure * s)))
                    .arg(QLatin1String(CouleurJoueur[p])));
        }
        setTexte(LabelPointRep[p], QString::number(j.pointRep));
        setTexte(LabelCoef[p], QString::number(j.coef));
        setTexte(LabelResultat[p], QString::number(j.resultat));
        LabelPointRep[p]->setVisible(j.pointRepVisible);
        LabelMult[p]->setVisible(j.multVisible);
        LabelCoef[p]->setVisible(j.coefVisible);
        LabelEgale[p]->setVisible(j.egaleVisible);
        LabelResultat[p]->setVisible(j.resultatVisible);
    }

    Command1->setVisible(e.Command1Visible);
    CommandReecouter->setVisible(e.reecouterVisible);
    CommandPari->setVisible(e.CommandPariVisible);

    for (int b = 0; b < 2; ++b)
        ImageItem[b]->setVisible(e.ImageItem[b]);
    for (int i = 0; i < 12; ++i) {
        ImageEclair[i]->setVisible(e.ImageEclair[i]);
        ImageBouclier[i]->setVisible(e.ImageBouclier[i]);
    }
    Shape2->setVisible(e.Shape2Visible);
    // Only the left edge moves, and appliquer runs only when it actually changed.
    auto deplacer = [this](QWidget *w, double gauche) {
        QRectF &r = places_[w].twips;
        if (r.x() != gauche) {
            r.moveLeft(gauche);
            appliquer(w);
        }
    };
    deplacer(ImageCombatEclair, e.colonneAttaquant);
    deplacer(ImageFlecheBas, e.colonneAttaquant + 780);
    deplacer(ImageFlecheHaut, e.colonneCible + 780);
    deplacer(ImageCadenas, e.colonneCadenas + 1500);
    ImageCombatEclair->setVisible(e.combatEclairVisible);
    ImageCombatBouclier->setVisible(e.combatBouclierVisible);
    ImageFlecheHaut->setVisible(e.flecheHautVisible);
    ImageFlecheBas->setVisible(e.flecheBasVisible);
    ImageCadenas->setVisible(e.cadenasVisible);
    // These pictures are raised on each refresh so they stay stacked above the other children of
    // the window.
    for (QWidget *w :
         {static_cast<QWidget *>(ImageCombatEclair), static_cast<QWidget *>(ImageFlecheHaut),
          static_cast<QWidget *>(ImageFlecheBas), static_cast<QWidget *>(ImageCadenas)})
        w->raise();

    setTexte(LabelMSG, e.LabelMSG);
    LabelMSG->setVisible(e.msgVisible);
}

void FormJEU::peindre()
{
    // repaint paints at once instead of waiting for the event loop, so the screen is up to date
    // before a sound holds the thread.
    repaint();
}

void FormJEU::focusText1()
{
    Text1->setFocus();
}

void FormJEU::focusFenetre()
{
    setFocus();
    TextRep[0]->setFocus();
}

bool FormJEU::montrerResultats(const Resultats &resultats)
{
    // The results box is run through the platform's dialogs; its rejouer answer is returned to the
    // cycle.
    FormResultats ecran(resultats, this);
    ctx_.platform.dialogs.executer(ecran);
    return ecran.rejouer();
}

void FormJEU::retourMenu()
{
    // The filter is removed before the callback, which unloads this window, so no key is routed to
    // a cycle that is going away.
    if (filtreActif_) {
        qApp->removeEventFilter(this);
        filtreActif_ = false;
    }
    if (retourMenu_)
        retourMenu_();
}

// ---- keys

bool FormJEU::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses and releases are looked at; every other event goes on untouched.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (!watched->isWidgetType() || !cycle_)
        return false;
    const auto *touche = static_cast<QKeyEvent *>(event);
    // With Ctrl, Alt or Meta held, a key is never a game key, so shortcuts such as Alt+F4 and the
    // buttons' Alt mnemonics still work.
    if (touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int code = codeDeJeu(*touche);
    if (!touches::estToucheDeJeu(code))
        return false;
    const QWidget *fenetre = static_cast<QWidget *>(watched)->window();
    if (fenetre != this) {
        // A box of the game that asks a choice (leaving the game) is
        // answered with the mouse, Return or Escape: never with Space or a
        // player's key, pressed out of habit.
        return cycle_->choixOuvert() && fenetre->isModal();
    }
    if (event->type() == QEvent::KeyPress)
        cycle_->key(code);
    // The release is swallowed as well as the press, but only the press reaches the cycle.
    return true; // a game key never reaches a control (a space would press a button)
}

int FormJEU::codeDeJeu(const QKeyEvent &touche)
{
    // By the key's place where the platform gives it (X11 and Wayland give
    // the xkb keycode; the test platform's synthetic keys carry the same).
    static const bool positions = [] {
        const QString plateforme = QGuiApplication::platformName();
        return plateforme == u"xcb" || plateforme == u"wayland" || plateforme == u"offscreen";
    }();
    // A scan code of 0, or one with no game position, falls back to the typed text.
    if (positions && touche.nativeScanCode() != 0)
        if (const int code = touches::parPosition(touche.nativeScanCode()))
            return code;
    const QString texte = touche.text();
    // The text must be exactly one character. An empty text, as for arrows, or two characters from
    // a composed key gives 0, which is not a game key.
    if (texte.size() != 1)
        return 0;
    return cp1252::encodeChar(texte[0]);
}
