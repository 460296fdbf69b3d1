// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormMAIN.h"

#include "APropos.h"
#include "ChampMotDePasse.h"
#include "ConfigJeu.h"
#include "EtiquetteOmbree.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "FormConseil.h"
#include "FormOPTIONS.h"
#include "FormPalmares.h"
#include "Numbers.h"
#include "PanneauTelephones.h"
#include "PleinEcran.h"
#include "ReglesMenu.h"
#include "ServeurTelephones.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cmath>
#include <utility>

using namespace presentation;

namespace
{

// A control's object name paired with its design rectangle in twips. The name is the key both for
// findChild and for dessinDe.
struct Place {
    const char *nom;
    QRect twips;
};

// The design layout, made for a 1024 x 768 screen, in twips.
const Place Dessin[] = {{"Label6", {2700, 1500, 9960, 690}},
                        {"Frame1", {360, 2400, 4650, 3780}},
                        {"Frame2", {5355, 2400, 4650, 3780}},
                        {"Frame3", {10350, 2400, 4650, 3780}},
                        {"Label2", {360, 6450, 2250, 420}},
                        {"ComboThemes", {2670, 6420, 4050, 450}},
                        {"CheckPari", {6900, 6450, 3600, 420}},
                        {"CheckEscarmouche", {10650, 6450, 4350, 420}},
                        {"CommandRUN", {360, 7080, 7110, 840}},
                        {"CommandOptions", {7800, 7080, 3450, 840}},
                        {"CommandQuit", {11550, 7080, 3450, 840}},
                        {"TextPasse", {7800, 8040, 3450, 420}},
                        {"CommandEdit", {11550, 8040, 3450, 450}},
                        {"Text2", {360, 8100, 7110, 960}},
                        {"CommandPalmares", {7800, 8580, 3450, 480}},
                        {"CommandQuiJoue", {11550, 8580, 3450, 480}},
                        {"TextScroll", {360, 9180, 7110, 480}},
                        {"Command1", {7800, 9180, 7200, 480}},
                        {"Aide", {360, 9810, 14640, 720}},
                        {"ImageGIF", {13350, 150, 1650, 1290}},
                        {"ImageEtoile", {6000, 900, 405, 405}},
                        {"Image2", {360, 90, 2400, 1800}},
                        {"Label3", {2910, 240, 3450, 360}},
                        {"Label4", {90, 2100, 255, 255}},
                        {"Image3", {75, 4500, 135, 135}},
                        {"Image4", {15150, 4500, 135, 135}},
                        {"CommandAPropos", {11400, 360, 1800, 420}},
                        {"CommandTelephones", {8850, 360, 2400, 420}}};

// The controls that follow the screen size; all others keep their place.
const char *const Deplaces[] = {"Frame2",
                                "Text2",
                                "Frame1",
                                "Frame3",
                                "CommandRUN",
                                "CommandOptions",
                                "TextScroll",
                                "TextPasse",
                                "CommandQuit",
                                "Command1",
                                "Label2",
                                "ComboThemes",
                                "CheckPari",
                                "Label6",
                                "ImageGIF",
                                "Image2",
                                "Label3",
                                "Aide",
                                "CommandEdit",
                                "CommandAPropos",
                                "CommandPalmares",
                                "CommandQuiJoue",
                                "CommandTelephones",
                                "CheckEscarmouche"};

// Linear search over Dessin. An unknown name gives an empty QRect, which placer would turn into a
// zero-size control at the window's origin.
QRect dessinDe(const QString &nom)
{
    for (const Place &p : Dessin)
        if (nom == QLatin1String(p.nom))
            return p.twips;
    return {};
}

// Twips to whole pixels, rounded to the nearest value (std::lround rounds halves away from zero).
// This is used for positions as well as sizes.
int px(double twips)
{
    return int(std::lround(twips / TwipsParPixel));
}

using fenetres::nomTableau;

// Bold through the style sheet, which owns the fonts of the menu.
void mettreEnGras(QWidget *w, bool gras)
{
    // The style sheet's QCheckBox[actif="true"] rule reads this dynamic property.
    w->setProperty("actif", gras);
    // Changing a dynamic property does not restyle a widget by itself. The unpolish/polish pair
    // makes the style sheet be evaluated again, so the bold font and yellow colour take effect.
    w->style()->unpolish(w);
    w->style()->polish(w);
}

// Item data of the two special combo entries. The real themes carry their own index t, and
// CommandRUN_Click passes this data on as the chosen entry.
constexpr int EntreeTous = ReglesMenu::EntreeTous;
constexpr int EntreePerso = ReglesMenu::EntreePerso;

// Set on FormMAIN, this sheet cascades to every child. The #Name selectors match the object names
// given in creerControles, so renaming a control drops its style.
const char *const StyleMenu = R"(
FormMAIN { font-family: "DejaVu Sans"; }
QGroupBox {
    background: rgba(10, 18, 52, 190);
    border: 2px solid rgba(232, 192, 96, 220);
    border-radius: 12px;
    margin-top: 16px;
    padding-top: 6px;
    color: white;
    font: bold 14px "DejaVu Sans";
}
QGroupBox::title {
    subcontrol-origin: margin;
    left: 14px;
    padding: 1px 8px;
    color: #ffd870;
    background: rgba(10, 18, 52, 235);
    border: 1px solid rgba(232, 192, 96, 200);
    border-radius: 6px;
}
QRadioButton, QCheckBox { color: white; font: 14px "DejaVu Sans"; spacing: 7px; }
QRadioButton:disabled, QCheckBox:disabled { color: #9aa3c0; }
QRadioButton::indicator, QCheckBox::indicator {
    width: 12px;
    height: 12px;
    border: 2px solid #e8c060;
    background: white;
}
QRadioButton::indicator { border-radius: 8px; }
QCheckBox::indicator { border-radius: 3px; }
QRadioButton::indicator:checked {
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
                                stop:0 #1d3a78, stop:0.55 #1d3a78, stop:0.65 white, stop:1 white);
}
QCheckBox::indicator:checked {
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.7, fx:0.5, fy:0.5,
                                stop:0 #ffe36a, stop:1 #d99b25);
    border-color: white;
}
QRadioButton::indicator:disabled, QCheckBox::indicator:disabled { border-color: #7a8098; }
QCheckBox[actif="true"] { font: bold 14px "DejaVu Sans"; color: #ffe36a; }
QLabel { color: white; font: 14px "DejaVu Sans"; }
QLabel#Label2 { font: bold 15px "DejaVu Sans"; color: #ffe7a0; }
QLabel#Label1 { color: #ffe7a0; font: bold 14px "DejaVu Sans"; }
QLabel#Label6 { color: #ffd54a; font: bold italic 24px "DejaVu Serif"; }
QLabel#Label3 { color: #ffef9a; font: bold italic 15px "DejaVu Sans"; }
QLabel#Aide {
    background: rgba(0, 0, 0, 165);
    color: #fff6d8;
    border-radius: 8px;
    padding: 3px 10px;
    font: 12px "DejaVu Sans";
}
QLineEdit {
    background: rgba(255, 255, 255, 238);
    color: #12224a;
    border: 1px solid #c9a244;
    border-radius: 5px;
    padding: 2px 6px;
    font: bold 14px "DejaVu Sans";
    selection-background-color: #2f5fb8;
}
QLineEdit:disabled { background: rgba(210, 214, 230, 200); color: #3a4470; }
QLineEdit#TextScroll {
    background: rgba(6, 10, 30, 215);
    color: #ffe36a;
    border: 1px solid rgba(232, 192, 96, 200);
    padding-left: 8px;
    font: bold 22px "DejaVu Sans Mono";
}
QPlainTextEdit {
    background: rgba(10, 18, 52, 175);
    color: #e8ecff;
    border: 1px solid rgba(232, 192, 96, 160);
    border-radius: 8px;
    padding: 2px 6px;
    font: italic 13px "DejaVu Sans";
}
QComboBox {
    background: white;
    color: #12224a;
    border: 1px solid #c9a244;
    border-radius: 5px;
    padding: 2px 8px;
    font: bold 14px "DejaVu Sans";
}
QComboBox QAbstractItemView { background: white; color: #12224a; selection-background-color: #2f5fb8; }
QPushButton {
    color: #22140a;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff3c8, stop:0.5 #f2c95a, stop:1 #c98d1c);
    border: 2px solid #6d4a0c;
    border-radius: 12px;
    font: bold 16px "DejaVu Sans";
    padding: 2px 10px;
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe6, stop:1 #f0b93a); }
QPushButton:pressed { background: #d99b25; }
QPushButton#CommandRUN {
    color: white;
    font: bold 21px "DejaVu Sans";
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6fdc72, stop:0.5 #2f9d3c, stop:1 #1c6426);
    border: 2px solid #0e3a14;
}
QPushButton#CommandRUN:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8af08c, stop:1 #278a34); }
QPushButton#Command1 {
    font: bold 13px "DejaVu Sans";
    color: #e8f0ff;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f78d0, stop:1 #22408a);
    border: 1px solid #0c1c48;
    border-radius: 8px;
}
QPushButton#CommandAPropos { font: bold 12px "DejaVu Sans"; border-radius: 8px; padding: 0; }
QPushButton#CommandEdit, QPushButton#CommandPalmares { font: bold 14px "DejaVu Sans"; border-radius: 8px; }
QScrollBar:vertical { background: rgba(255, 255, 255, 120); width: 18px; border-radius: 4px; }
)";

} // namespace

// The background picture starts decoding on another thread before the controls are built, so both
// run at once. The layout, the music check and the settings come after, in the numbered steps
// below.
FormMAIN::FormMAIN(ContexteJeu &contexte, std::function<void()> lancerPartie, QWidget *parent)
    : QWidget(parent), ctx_(contexte), regles_(contexte), lancerPartie_(std::move(lancerPartie))
{
    setObjectName(QStringLiteral("FormMAIN"));
    setWindowTitle(QStringLiteral("MALVIDO"));
    setStyleSheet(QString::fromUtf8(StyleMenu));
    setMouseTracking(true);
    // The menu filters its own events, so a mouse move over the bare background reaches
    // eventFilter and hides the help line.
    installEventFilter(this);
    decoderFondEnAvance();
    creerControles();

    // Every presentation timer is routed through one handler that dispatches on the timer id in
    // tick.
    timers_ = ctx_.platform.makeTimers();
    timers_->setHandler([this](int id) { tick(id); });
    animations_ =
        std::make_unique<Animations>(ctx_.platform.chance, ctx_.menu.etoileK, ctx_.menu.gifN);
    // The star's animation starts from its design rectangle in twips. afficherEtoile turns each
    // new position into pixels.
    const QRect etoile = dessinDe(QStringLiteral("ImageEtoile"));
    animations_->etoileLeft = etoile.left();
    animations_->etoileTop = etoile.top();
    animations_->etoileTaille = etoile.width();
    animations_->initialiserScroll();

    // 1. The screen, in pixels.
    const QSize ecran = ecranMesure();
    // Stored in the context so that AdapteEcran, and each menu built later in the run, use the
    // same measured size.
    ctx_.menu.LargeurEcran = ecran.width();
    ctx_.menu.HauteurEcran = ecran.height();
    // Without a measuring hook, the menu takes the primary screen's available area. With one, it
    // takes the measured size, or 1024 x 768 when that size is invalid.
    if (!ctx_.menu.mesureEcran && QGuiApplication::primaryScreen())
        setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    else
        resize(ecran.isValid() ? ecran : QSize(1024, 768));
    // Full screen as the option says, or as F11 left it in this run.
    if (!ctx_.menu.pleinEcranLu) {
        // The setting is read from the configuration only once per run. Later menus keep whatever
        // F11 has left in parametres.
        ctx_.menu.pleinEcranLu = true;
        ctx_.parametres.PleinEcran = configJeu::pleinEcran(ctx_.dossierProgramme);
    }
    pleinEcran::appliquer(this, ctx_.parametres.PleinEcran);
    pleinEcran::brancherF11(this, ctx_.parametres);

    // 2. The layout for this screen, the presentation and its timers.
    AdapteEcran();
    Musique(); // the timers of the presentation start once the menu is painted

    // 3. The settings and the question file in use.
    regles_.chargerReglages();

    // 4, 5.
    AffichageCombo();
    // This must follow AffichageCombo: Initialisation chooses the last game's themes with
    // findData, which needs the combo's items.
    Initialisation();
}

// The timer handler is cleared first, so no tick can reach the menu while its members are being
// destroyed.
FormMAIN::~FormMAIN()
{
    timers_->setHandler({});
    // The tips and options windows are separate top-level windows and are deleted here. A guarded
    // pointer is null once its window is gone, and deleting null does nothing.
    delete conseil_.data();
    delete options_.data();
    if (palmares_) {
        // The palmares callback is cleared before the delete, so it cannot call back into this
        // menu while the menu is being destroyed.
        palmares_->surFermeture = nullptr;
        delete palmares_.data();
    }
}

void FormMAIN::creerControles()
{
    // Gives a control its parent (the menu unless one is given) and its object name, and returns
    // it with its own type. The name is what Dessin, Deplaces, the style sheet and findChild rely
    // on.
    auto cree = [this](auto *w, const QString &nom, QWidget *parent = nullptr) {
        w->setParent(parent ? parent : this);
        w->setObjectName(nom);
        return w;
    };
    // Positions a control inside a group box, straight from twips with no screen factor. Only the
    // direct children of the menu are scaled to the screen.
    auto placeDans = [](QWidget *w, int x, int y, int l, int h) {
        w->setGeometry(px(x), px(y), px(l), px(h));
    };

    Frame1 =
        cree(new QGroupBox(QStringLiteral("Nombre de joueurs (1 à 3)")), QStringLiteral("Frame1"));
    const char *joueurs[] = {"1 joueur", "2 joueurs", "3 joueurs"};
    for (int i = 0; i < 3; ++i) {
        OptionNbJoueurs[i] = cree(new QRadioButton(QString::fromUtf8(joueurs[i])),
                                  nomTableau("OptionNbJoueurs", i), Frame1);
        placeDans(OptionNbJoueurs[i], 300 + i * 1440, 600, 1440, 420);
        connect(OptionNbJoueurs[i], &QRadioButton::clicked, this,
                [this, i] { OptionNbJoueurs_Click(i); });
    }
    // One player by default. Initialisation later checks the button of the last game.
    OptionNbJoueurs[0]->setChecked(true);
    Label1 = cree(new QLabel(QStringLiteral("Noms des joueurs")), QStringLiteral("Label1"), Frame1);
    placeDans(Label1, 300, 1200, 4000, 360);
    for (int i = 0; i < 3; ++i) {
        TextNomJoueur[i] = cree(new QLineEdit, nomTableau("TextNomJoueur", i), Frame1);
        TextNomJoueur[i]->setMaxLength(10);
        TextNomJoueur[i]->setPlaceholderText(QStringLiteral("Joueur %1").arg(i + 1));
        placeDans(TextNomJoueur[i], 300, 1650 + i * 630, 4050, 480);
        // Only the first name box shows at first. OptionNbJoueurs_Click shows boxes 0..n for n+1
        // players.
        TextNomJoueur[i]->setVisible(i == 0);
    }

    Frame2 = cree(new QGroupBox(QStringLiteral("Nombre de questions (10 à 100)")),
                  QStringLiteral("Frame2"));
    const char *nombres[] = {"Farniente :    20 Questions", "Défi :         50 Questions",
                             "Méga Défi : 100 Questions", "Personnalisé :"};
    for (int i = 0; i < 4; ++i) {
        OptNbQUESTION[i] = cree(new QRadioButton(QString::fromUtf8(nombres[i])),
                                nomTableau("OptNbQUESTION", i), Frame2);
        placeDans(OptNbQUESTION[i], 300, 600 + i * 630, 3300, 420);
        connect(OptNbQUESTION[i], &QRadioButton::clicked, this,
                [this, i] { OptNbQUESTION_Click(i); });
    }
    // The second button, "Défi" with 50 questions, is the default.
    OptNbQUESTION[1]->setChecked(true);
    TextNBquestPERSO =
        cree(new QLineEdit(QStringLiteral("10")), QStringLiteral("TextNBquestPERSO"), Frame2);
    TextNBquestPERSO->setMaxLength(3);
    TextNBquestPERSO->setAlignment(Qt::AlignCenter);
    TextNBquestPERSO->setEnabled(false);
    placeDans(TextNBquestPERSO, 2400, 2460, 900, 480);
    VScroll1 = cree(new QScrollBar(Qt::Vertical), QStringLiteral("VScroll1"), Frame2);
    // The custom count runs from 10 to 95 in steps of 5, with pages of 10. The value is set before
    // the connect below, so this first value reaches no handler.
    VScroll1->setRange(10, 95);
    VScroll1->setSingleStep(5);
    VScroll1->setPageStep(10);
    VScroll1->setValue(10);
    VScroll1->setEnabled(false);
    placeDans(VScroll1, 3420, 2220, 300, 960);
    connect(VScroll1, &QScrollBar::valueChanged, this, &FormMAIN::VScroll1_Change);

    Label2 = cree(new QLabel(QStringLiteral("Choix des thèmes ")), QStringLiteral("Label2"));
    ComboThemes = cree(new QComboBox, QStringLiteral("ComboThemes"));
    ComboThemes->setMaxVisibleItems(11);
    CheckPari =
        cree(new QCheckBox(QStringLiteral("Mode PARI Désactivé")), QStringLiteral("CheckPari"));
    connect(CheckPari, &QCheckBox::toggled, this, &FormMAIN::CheckPari_Changement);
    CheckEscarmouche = cree(new QCheckBox(QStringLiteral("Mode ESCARMOUCHE Désactivé")),
                            QStringLiteral("CheckEscarmouche"));
    // Hidden and disabled until proposerEscarmouche makes it visible and OptionNbJoueurs_Click
    // enables it for two or more players.
    CheckEscarmouche->setVisible(false);
    CheckEscarmouche->setEnabled(false);
    connect(CheckEscarmouche, &QCheckBox::toggled, this, &FormMAIN::CheckEscarmouche_Changement);

    Frame3 = cree(new QGroupBox(QStringLiteral("Meilleurs scores sur 50 questions ")),
                  QStringLiteral("Frame3"));
    // Six rows for the best scores. Row 0, the best one, gets its own bold, coloured style.
    for (int k = 0; k < 6; ++k) {
        LabelNom[k] = cree(new QLabel, nomTableau("LabelNom", k), Frame3);
        placeDans(LabelNom[k], 300, 540 + k * 510, 2700, 420);
        LabelScore[k] = cree(new QLabel, nomTableau("LabelScore", k), Frame3);
        LabelScore[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeDans(LabelScore[k], 3000, 540 + k * 510, 1350, 420);
        const QString style = k == 0
                                  ? QStringLiteral("font: bold 15px 'DejaVu Sans'; color: #ffe36a;")
                                  : QStringLiteral("font: 14px 'DejaVu Sans';");
        LabelNom[k]->setStyleSheet(style);
        LabelScore[k]->setStyleSheet(style);
    }

    // A shadowed label. Its shadow is blurred again only when its text, font or size changes, for
    // example when Initialisation sets the menu message.
    Label6 = cree(new EtiquetteOmbree(QStringLiteral("La mécanique des neurones bien huilés...")),
                  QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignCenter);

    CommandRUN =
        cree(new QPushButton(QStringLiteral("&DEMARRER UNE PARTIE")), QStringLiteral("CommandRUN"));
    connect(CommandRUN, &QPushButton::clicked, this, &FormMAIN::CommandRUN_Click);
    CommandOptions =
        cree(new QPushButton(QStringLiteral("&Options")), QStringLiteral("CommandOptions"));
    connect(CommandOptions, &QPushButton::clicked, this, &FormMAIN::CommandOptions_Click);
    TextPasse = cree(new QLineEdit, QStringLiteral("TextPasse"));
    masquerParEtoiles(TextPasse);
    TextPasse->setPlaceholderText(QStringLiteral("Mot de passe des options"));
    TextPasse->setVisible(false);
    CommandQuit = cree(new QPushButton(QStringLiteral("&Quitter")), QStringLiteral("CommandQuit"));
    connect(CommandQuit, &QPushButton::clicked, this, &FormMAIN::CommandQuit_Click);
    CommandPalmares =
        cree(new QPushButton(QStringLiteral("Pal&marès")), QStringLiteral("CommandPalmares"));
    connect(CommandPalmares, &QPushButton::clicked, this, &FormMAIN::CommandPalmares_Click);
    // Who plays with which buzzer or gamepad, where the program drives them.
    if (ctx_.quiJoue) {
        auto *quiJoue = cree(new QPushButton(QStringLiteral("Qui &joue avec quoi ?")),
                             QStringLiteral("CommandQuiJoue"));
        connect(quiJoue, &QPushButton::clicked, this, [this] { ctx_.quiJoue(this); });
    }

    Aide = cree(new QLabel, QStringLiteral("Aide"));
    Aide->setWordWrap(true);
    Aide->setVisible(false);
    Aide->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TextScroll = cree(new QLineEdit, QStringLiteral("TextScroll"));
    TextScroll->setReadOnly(true);
    TextScroll->setFocusPolicy(Qt::NoFocus);
    ImageGIF = cree(new QLabel, QStringLiteral("ImageGIF"));
    ImageGIF->setAlignment(Qt::AlignCenter);
    ImageEtoile = cree(new QLabel, QStringLiteral("ImageEtoile"));
    ImageEtoile->setScaledContents(true);
    // Read through the image cache, like the other pictures of the menu.
    ImageEtoile->setPixmap(image(QStringLiteral("etoile.gif")));
    // The star moves over other controls, so it lets their clicks and hovers pass through.
    ImageEtoile->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image3 = cree(new QLabel, QStringLiteral("Image3"));
    Image4 = cree(new QLabel, QStringLiteral("Image4"));
    Label4 = cree(new QLabel, QStringLiteral("Label4"));
    Image2 = cree(new QLabel, QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setVisible(false); // its picture is read when it first shows
    Label3 = cree(new QLabel(QStringLiteral("Qui l'eut cru? lui ici!!")), QStringLiteral("Label3"));
    Label3->setVisible(false);
    Text2 = cree(new QPlainTextEdit, QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setPlainText(QStringLiteral(
        "Malvido, le jeu de questions à choix multiples de 1 à 3 joueurs : choisissez vos "
        "thèmes et le nombre de questions, tapez vos noms et que le meilleur gagne !"));
    CommandEdit = cree(new QPushButton(QStringLiteral("&Editeur de questions")),
                       QStringLiteral("CommandEdit"));
    CommandEdit->setVisible(false);
    connect(CommandEdit, &QPushButton::clicked, this, &FormMAIN::CommandEdit_Click);
    // The product's web site when one is set, else the guide delivered
    // with the game.
    const QString adresse = configJeu::adresseSite(ctx_.dossierProgramme);
    // The button's text depends on whether an address is configured. Command1_Click leaves the
    // choice of what to open to the rules.
    Command1 =
        cree(new QPushButton(adresse.isEmpty() ? QStringLiteral("&Guide de Malvido")
                                               : QStringLiteral("&Site Internet : ") + adresse),
             QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &FormMAIN::Command1_Click);
    CommandAPropos =
        cree(new QPushButton(QStringLiteral("À &propos")), QStringLiteral("CommandAPropos"));
    connect(CommandAPropos, &QPushButton::clicked, this, &FormMAIN::CommandAPropos_Click);
    CommandTelephones =
        cree(new QPushButton(QStringLiteral("&Téléphones")), QStringLiteral("CommandTelephones"));
    connect(CommandTelephones, &QPushButton::clicked, this, &FormMAIN::CommandTelephones_Click);
    // Names sent by phones fill the name boxes through nomTelephone.
    if (ctx_.telephones)
        connect(ctx_.telephones, &telephones::ServeurTelephones::nomRecu, this,
                &FormMAIN::nomTelephone);
    // Shows the "&Téléphones" button only when a phone server exists and is active.
    majTelephones();

    // Each design entry that matches a direct child is placed with placer's default factors.
    // AdapteEcran then moves the Deplaces ones with the screen's factors. Controls inside the
    // frames keep the geometry that placeDans gave them.
    for (const Place &p : Dessin)
        if (auto *w = findChild<QWidget *>(QLatin1String(p.nom), Qt::FindDirectChildrenOnly))
            placer(w, p.twips);

    // The help line, the bonus spots and the surprise follow the mouse.
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Frame2),
                       static_cast<QWidget *>(Frame3), static_cast<QWidget *>(CommandRUN),
                       static_cast<QWidget *>(CommandOptions), static_cast<QWidget *>(CommandQuit),
                       static_cast<QWidget *>(CheckPari), static_cast<QWidget *>(CheckEscarmouche),
                       static_cast<QWidget *>(Command1), static_cast<QWidget *>(Image3),
                       static_cast<QWidget *>(Image4), static_cast<QWidget *>(CommandAPropos),
                       static_cast<QWidget *>(CommandPalmares)})
        suivreSouris(w, w->objectName());
    // In guide mode, this replaces the help key that the loop just gave Command1 and its children,
    // because aides_ keeps the last value for each widget.
    if (adresse.isEmpty())
        suivreSouris(Command1, QStringLiteral("Command1Guide"));
    // Label4 is filtered but has no help entry. eventFilter handles it before the aides_ lookup.
    Label4->setMouseTracking(true);
    Label4->installEventFilter(this);
}

// Only the position is scaled by the screen factors, and the size stays at its design value.
// Example: with f.x = 1.25, a left edge of 2700 twips becomes px(3375).
void FormMAIN::placer(QWidget *w, const QRect &twips, Facteurs f)
{
    w->setGeometry(px(twips.left() * f.x), px(twips.top() * f.y), px(twips.width()),
                   px(twips.height()));
}

// The control's children get the same help text, so hovering a radio button inside Frame1 shows
// Frame1's help. Only children that exist when this runs are covered.
void FormMAIN::suivreSouris(QWidget *w, const QString &aide)
{
    w->setMouseTracking(true);
    w->installEventFilter(this);
    aides_[w] = aide;
    for (QWidget *enfant : w->findChildren<QWidget *>()) {
        enfant->setMouseTracking(true);
        enfant->installEventFilter(this);
        aides_[enfant] = aide;
    }
}

// ---- procedures

void FormMAIN::AdapteEcran()
{
    // The background is chosen from the screen width, and the same rule picks the picture decoded
    // in advance.
    const Facteurs f = facteursEcran(ctx_.menu.LargeurEcran, ctx_.menu.HauteurEcran);
    fond_ = fondPourLargeur(ctx_.menu.LargeurEcran);
    // The decoded picture is used only when it is the one this width wants and is not cached yet.
    // get() waits for the thread if needed and can be called only once: after it, valid() is
    // false, and later calls load through image().
    if (fondDecode_.valid() && fond_ == fondEnAvance_ && !images_.contains(fond_))
        images_.insert(fond_, QPixmap::fromImage(fondDecode_.get()));
    fondImage_ = image(fond_);
    // Only the controls listed in Deplaces are moved by the screen factors. The star, the bonus
    // spots and Label4 keep their design places.
    for (const char *nom : Deplaces)
        if (auto *w = findChild<QWidget *>(QLatin1String(nom), Qt::FindDirectChildrenOnly))
            placer(w, dessinDe(QLatin1String(nom)), f);
    update();
}

// Before the first paint, this only records the request. apresPremierAffichage starts
// TimerMusique, whose tick calls Musique again once premierAffichage_ is false.
void FormMAIN::Musique()
{
    // The music device is woken only once the menu is on screen: starting
    // the media framework takes far longer than drawing the menu.
    if (premierAffichage_) {
        verificationMusique_ = true;
        return;
    }
    regles_.verifierMusique();
}

void FormMAIN::AffichageCombo()
{
    // The themes are read again from the question file in use before the combo is rebuilt.
    regles_.LitThemes();
    ComboThemes->clear();
    ComboThemes->addItem(QStringLiteral("TOUS LES THEMES"), EntreeTous);
    ComboThemes->addItem(QStringLiteral("CHOIX PERSONNALISE"), EntreePerso);
    // Only the themes present in the file are listed, each with its index as data. A missing theme
    // is also hidden in the options window, but only if that window is loaded.
    for (int t = 0; t < TableThemes::NbThemes; ++t) {
        if (ctx_.parametres.Themes.existe(t))
            ComboThemes->addItem(ctx_.parametres.Themes.nom(t), t);
        else if (options_)
            options_->masquerTheme(t);
    }
    // The combo always ends on "TOUS LES THEMES". Initialisation may then choose the last game's
    // entry.
    ComboThemes->setCurrentIndex(0);
}

void FormMAIN::AffichageThemes()
{
    regles_.LitThemes();
    if (options_)
        options_->libellerThemes(ctx_.parametres.Themes);
}

bool FormMAIN::AffichageNBQuestions()
{
    // The result is kept in comptageOk_, which fichierChoisi reads after Initialisation to report
    // a file that could not be counted.
    comptageOk_ = regles_.compter();
    if (options_)
        options_->afficherComptes(ctx_.menu.NbQuestionsTheme, ctx_.menu.TotalQuestions);
    return comptageOk_;
}

void FormMAIN::Initialisation()
{
    const FicheReglages &r = ctx_.reglages.fiche;
    // If the value changes, VScroll1_Change writes "10" into the custom box and passes it to the
    // rules.
    VScroll1->setValue(10);
    regles_.initialiser();
    if (options_)
        options_->reglagesRecharges();
    Label6->setText(ctx_.menu.MessageMenu);

    for (int k = 0; k < 6; ++k) {
        LabelNom[k]->setText(r.NomScore[k].trimmed());
        // The best scores come from the settings sheet. Each score is shown as a percentage, for
        // example "82 %".
        LabelScore[k]->setText(QString::number(r.PourcentScore[k]) + QStringLiteral(" %"));
    }

    // The last game launched, in this run or an earlier one: its players,
    // its count of questions and its themes; else one player, 50 questions
    // and all themes.
    const configJeu::DernierePartie derniere = configJeu::dernierePartie(ctx_.dossierProgramme);
    // The player count is clamped to 1..3, so a stored 5 gives three players.
    const int nbJoueurs = derniere.connue ? std::clamp(derniere.nbJoueurs, 1, 3) : 1;
    // Button 1 (50 questions) unless a last game is known. Example: 20 gives button 0, 35 gives
    // button 3 with the scroll bar at 35, and 120 gives button 3 with the scroll bar at 95.
    int bouton = 1;
    if (derniere.connue) {
        static constexpr int Nombres[] = {20, 50, 100};
        bouton = 3;
        for (int b = 0; b < 3; ++b)
            if (derniere.nbQuestions == Nombres[b])
                bouton = b;
        if (bouton == 3)
            VScroll1->setValue(std::clamp(derniere.nbQuestions, 10, 95));
    }
    // findData returns -1 when the last themes are not in the combo any more, and std::max turns
    // that into entry 0, all themes.
    ComboThemes->setCurrentIndex(
        derniere.connue ? std::max(0, ComboThemes->findData(derniere.themes)) : 0);
    // setChecked does not emit clicked, so the click handlers are called directly to update the
    // name boxes, the rules and the scroll bar.
    OptionNbJoueurs[nbJoueurs - 1]->setChecked(true);
    OptionNbJoueurs_Click(nbJoueurs - 1);
    OptNbQUESTION[bouton]->setChecked(true);
    OptNbQUESTION_Click(bouton);
    // This only shows or hides the switch. Whether it is enabled was decided by
    // OptionNbJoueurs_Click just above.
    proposerEscarmouche();

    AffichageNBQuestions();

    // Starting the music is deferred until the first paint, as demarrerMusique does when
    // premierAffichage_ is set.
    if (ctx_.parametres.SansMusique == 0)
        demarrerMusique();

    // The switches show the modes: both off.
    CheckPari->setChecked(false);
    // toggled fires only when the state changes. The change handlers then reset the rules, the
    // labels and the bold font.
    CheckEscarmouche->setChecked(false);

    animations_->initialiserScroll();

    for (int i = 0; i < 3; ++i) {
        const QString nom = ctx_.parametres.Joueurs[i].Nom.trimmed();
        // A name from the current settings wins over the name kept from the last game.
        TextNomJoueur[i]->setText(nom.isEmpty() ? derniere.noms[size_t(i)] : nom);
    }

    // The tips open once, when the game starts, never after each game.
    if (r.SansConseil == 0 && !ctx_.menu.conseilMontre) {
        // The flag lives in the context, so the tips stay shown once per run even though a new
        // menu is built after each game.
        ctx_.menu.conseilMontre = true;
        ouvrirConseil();
    }

    // "Rejouer" on the results screen: the same game again, at once.
    if (ctx_.menu.rejouer) {
        ctx_.menu.rejouer = false;
        CheckPari->setChecked(ctx_.menu.dernierPari);
        if (CheckEscarmouche->isVisible() && CheckEscarmouche->isEnabled())
            CheckEscarmouche->setChecked(ctx_.menu.derniereEscarmouche);
        // Queued: the launch runs from the event loop once this call, and the constructor that may
        // have made it, have returned.
        QMetaObject::invokeMethod(
            this, [this] { CommandRUN_Click(); }, Qt::QueuedConnection);
    }
}

// Unlike options(), this never builds the window: it returns null when the options are not loaded.
FormOPTIONS *FormMAIN::optionsChargees() const
{
    return options_;
}

FormConseil *FormMAIN::conseil() const
{
    return conseil_;
}

// Builds the options window on demand and fills its theme labels and counts from the current
// state. optionsQuittees drops the pointer, so the next call builds a new window.
FormOPTIONS *FormMAIN::options()
{
    if (!options_) {
        // Built from the program's state: the themes of the file in use
        // and its counts.
        options_ = new FormOPTIONS(ctx_, *this);
        options_->libellerThemes(ctx_.parametres.Themes);
        options_->afficherComptes(ctx_.menu.NbQuestionsTheme, ctx_.menu.TotalQuestions);
    }
    return options_;
}

// ---- players, questions, modes

void FormMAIN::OptionNbJoueurs_Click(int n)
{
    // n is a button index: the boxes 0..n are shown for n+1 players.
    for (int i = 0; i < 3; ++i)
        TextNomJoueur[i]->setVisible(i <= n);
    // The rules say whether the escarmouche mode suits this count. When it does not, the switch is
    // unchecked, which resets the mode through its handler, and then disabled.
    const bool escarmouchePossible = regles_.choisirJoueurs(n + 1);
    if (!escarmouchePossible)
        CheckEscarmouche->setChecked(false);
    CheckEscarmouche->setEnabled(escarmouchePossible);
    // The phone panel shows the players, so it is refreshed.
    if (PanneauTelephones)
        PanneauTelephones->actualiser();
}

void FormMAIN::proposerEscarmouche()
{
    // Hidden unless the options offer it (MalvidoJeu.ini); enabled, as
    // ever, with two or three players.
    const bool proposee = regles_.escarmoucheProposee();
    if (!proposee)
        CheckEscarmouche->setChecked(false);
    CheckEscarmouche->setVisible(proposee);
}

void FormMAIN::OptNbQUESTION_Click(int i)
{
    // The rules get the button index and the text of the custom box. The text matters only for
    // index 3.
    regles_.choisirNombreQuestions(i, TextNBquestPERSO->text());
    // The scroll bar works only for the custom count.
    VScroll1->setEnabled(i == 3);
}

void FormMAIN::VScroll1_Change(int valeur)
{
    TextNBquestPERSO->setText(QString::number(valeur));
    // The scroll bar always chooses the custom count, whichever button is checked.
    regles_.choisirNombreQuestions(3, TextNBquestPERSO->text());
}

void FormMAIN::CheckPari_Changement(bool coche)
{
    regles_.choisirPari(coche);
    CheckPari->setText(coche ? QStringLiteral("Mode PARI Activé")
                             : QStringLiteral("Mode PARI Désactivé"));
    mettreEnGras(CheckPari, coche);
}

void FormMAIN::CheckEscarmouche_Changement(bool coche)
{
    // Some escarmouche choices rule the bet out. Unchecking CheckPari then fires its own handler,
    // which updates its label and the rules.
    const bool pariPossible = regles_.choisirEscarmouche(coche);
    CheckEscarmouche->setText(coche ? QStringLiteral("Mode ESCARMOUCHE Activé")
                                    : QStringLiteral("Mode ESCARMOUCHE Désactivé"));
    mettreEnGras(CheckEscarmouche, coche);
    if (!pariPossible)
        CheckPari->setChecked(false);
}

// ---- launch

void FormMAIN::CommandRUN_Click()
{
    regles_.sonner(QStringLiteral("sword1.wav"));

    // Options left open beside the menu (behind a password) are applied
    // first, as their "&Retour au Menu principal" would; when they cannot
    // be left yet, no game starts and nothing is half applied.
    if (options_ && options_->isVisible()) {
        // A guarded pointer: peutQuitter may close or delete the window, so the pointer is checked
        // again before close().
        const QPointer<FormOPTIONS> ouvertes = options_;
        if (!ouvertes->peutQuitter())
            return;
        if (ouvertes)
            ouvertes->close();
    }

    // A purge word typed as the first name runs the purge and starts no game.
    if (ReglesMenu::estPurge(TextNomJoueur[0]->text())) {
        purge();
        return;
    }

    // The options window, loaded again if it was left, sets the answer
    // delay of the game.
    options();
    ReglesMenu::Demande demande;
    // EntreeTous, EntreePerso or a theme index, as set up in AffichageCombo.
    demande.entree = ComboThemes->currentData().toInt();
    demande.texteThemes = ComboThemes->currentText();
    for (int i = 0; i < 3; ++i)
        demande.noms[i] = TextNomJoueur[i]->text();
    // The rules call this back only when the game really starts. It stops the music and every
    // presentation timer before handing over to lancerPartie_.
    regles_.lancer(demande, [this] {
        regles_.arreterMusique();
        // Cleared so that a TimerMusique tick still pending cannot start the music again.
        musiquePrevue_ = false;
        timers_->stop(TimerMusique);
        timers_->stop(TimerEtoile);
        timers_->stop(TimerGIF);
        timers_->stop(TimerScroll);
        timers_->stop(TimerFormConseil);
        if (lancerPartie_)
            lancerPartie_();
    });
}

void FormMAIN::purge()
{
    // The password is read before the box may be cleared. When the options are protected, the box
    // is shown empty, so each try needs the password typed again.
    const QString saisi = TextPasse->text().trimmed();
    if (regles_.protege()) {
        TextPasse->setVisible(true);
        TextPasse->clear();
    }
    regles_.purger(saisi);
}

// ---- options

void FormMAIN::CommandOptions_Click()
{
    regles_.sonner(QStringLiteral("ding.wav"));
    // The typed password is read before the box is cleared just below.
    const QString saisi = TextPasse->text().trimmed();
    FormOPTIONS *o = nullptr;
    // Protected options open only with the right password, and the menu stays enabled:
    // CommandRUN_Click then closes them first. Without protection, the menu is disabled until
    // optionsQuittees.
    if (regles_.protege()) {
        TextPasse->setVisible(true);
        TextPasse->clear();
        if (!regles_.ouvrirOptions(saisi)) {
            // A wrong password leaves the focus in the empty box for another try.
            TextPasse->setFocus();
            return;
        }
        o = options();
        AffichageNBQuestions();
    } else {
        optionsBloquent_ = true;
        majActivation();
        o = options();
        AffichageThemes();
        AffichageNBQuestions();
    }
    fenetres::garderAuDessus(o, this);
    // The window is placed only when it is not already shown, so a window the user moved stays
    // where it is.
    if (!o->isVisible()) {
        const QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen();
        o->placerSur(ecran ? ecran->availableGeometry() : geometry(), geometry().center());
    }
    o->show();
    o->raise();
    o->activateWindow();
}

FormPalmares *FormMAIN::palmares() const
{
    return palmares_;
}

void FormMAIN::CommandPalmares_Click()
{
    regles_.sonner(QStringLiteral("ding.wav"));
    // The menu stays disabled until the scores window's surFermeture clears this flag.
    palmaresBloque_ = true;
    majActivation();
    // A new window on each click. It deletes itself when closed, and palmares_ follows it as a
    // guarded pointer.
    auto *p = new FormPalmares(ctx_);
    palmares_ = p;
    p->setAttribute(Qt::WA_DeleteOnClose);
    p->surFermeture = [this] {
        palmaresBloque_ = false;
        majActivation();
        raise();
        activateWindow();
    };
    // Kept above the menu by the window manager, and whole on the screen.
    fenetres::garderAuDessus(p, this);
    // Centred on the menu, then kept whole in the screen's available area with its top at least 32
    // px below that area's top. Example: with the area at y=0, a centred top of -10 becomes 32.
    QRect place(QPoint(), p->size());
    place.moveCenter(geometry().center());
    if (const QScreen *ecran = screen()) {
        const QRect dispo = ecran->availableGeometry();
        place.moveLeft(std::clamp(place.left(), dispo.left(), dispo.right() - place.width()));
        place.moveTop(std::clamp(place.top(), dispo.top() + 32, dispo.bottom() - place.height()));
    }
    p->move(place.topLeft());
    p->show();
    p->raise();
    p->activateWindow();
    ctx_.direHistorique();
}

void FormMAIN::preparerVoix()
{
    // Nothing is prepared when reading aloud is off.
    if (!ctx_.parametres.LireAVoixHaute)
        return;
    ctx_.platform.voix.preparer();
    // The engine says within some seconds whether it can read.
    auto *attente = new QTimer(this);
    attente->setObjectName(QStringLiteral("AttenteVoix"));
    attente->setInterval(1000);
    // Polls once a second. The timer deletes itself when a problem has been shown, when the engine
    // reports a start time (demarrageMs() >= 0), or after 30 ticks. fois is this timer's own
    // counter.
    connect(attente, &QTimer::timeout, this, [this, attente, fois = 0]() mutable {
        const QString probleme = ctx_.platform.voix.prendreProbleme();
        if (!probleme.isEmpty())
            ctx_.platform.dialogs.message(probleme, Buttons::Ok, Icon::Information);
        if (!probleme.isEmpty() || ++fois >= 30 || ctx_.platform.voix.demarrageMs() >= 0)
            attente->deleteLater();
    });
    attente->start();
}

void FormMAIN::optionsQuittees(ReglesOptions::Passe passe)
{
    // Reading aloud may have just been switched on in the options, so the voice is prepared here
    // as well as after the first paint.
    preparerVoix();
    // The window is unloaded: the next access loads it again.
    options_ = nullptr;
    optionsBloquent_ = false;
    Label6->setText(ctx_.menu.MessageMenu);
    // A password set or removed empties the box, shown only when it asks.
    if (passe != ReglesOptions::Passe::Refuse) {
        // On Refuse, the box keeps its state and its text. Otherwise it shows only when a password
        // now protects the options.
        TextPasse->setVisible(passe == ReglesOptions::Passe::Protege);
        TextPasse->clear();
    }
    proposerEscarmouche();
    majTelephones();
    majActivation();
    show();
    raise();
    activateWindow();
}

void FormMAIN::majTelephones()
{
    // The button needs a server that exists and is active. When it disappears, an open panel is
    // hidden too.
    const bool actifs = ctx_.telephones && ctx_.telephones->actif();
    CommandTelephones->setVisible(actifs);
    if (!actifs && PanneauTelephones)
        PanneauTelephones->hide();
}

void FormMAIN::CommandTelephones_Click()
{
    if (!ctx_.telephones)
        return;
    if (!PanneauTelephones) {
        // Built once, as a child of the menu. It reads the player count and names live through the
        // two callbacks, and each change in a name box refreshes it.
        PanneauTelephones = new telephones::PanneauTelephones(
            *ctx_.telephones, [this] { return ctx_.parametres.NbJoueurs; },
            [this](int i) { return TextNomJoueur[size_t(i)]->text(); }, this);
        for (QLineEdit *e : TextNomJoueur)
            connect(e, &QLineEdit::textChanged, PanneauTelephones,
                    &telephones::PanneauTelephones::actualiser);
    }
    // At most 920 x 520, and always 24 px smaller than the menu in each direction, centred in it.
    const QSize taille(std::min(width() - 24, 920), std::min(height() - 24, 520));
    PanneauTelephones->setGeometry(
        QRect(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille));
    PanneauTelephones->show();
    PanneauTelephones->raise();
}

void FormMAIN::nomTelephone(int place, const QString &nom)
{
    // Only places 0..2 have name boxes: any other place is ignored.
    if (place < 0 || place > 2)
        return;
    // The name as if typed in the box (which keeps its 10 characters); the
    // menu's command words are not names.
    QString propre;
    // Characters that cannot be printed are dropped before trimming, so "Ann\n" becomes "Ann".
    for (const QChar c : nom)
        if (c.isPrint())
            propre += c;
    propre = propre.trimmed();
    if (ReglesMenu::estPurge(propre))
        return;
    TextNomJoueur[size_t(place)]->setText(propre);
}

void FormMAIN::montrerEditeur(bool visible)
{
    CommandEdit->setVisible(visible);
}

void FormMAIN::fichierChoisi(const QString &nom)
{
    // When the rules refuse the file, nothing in the menu or the options changes.
    if (!regles_.choisirFichier(nom))
        return;
    // The name the rules stored is used, not the name that was passed in.
    const QString propre = ctx_.parametres.FichierQuestions;
    options()->fichierChoisi(propre);
    AffichageThemes();
    AffichageCombo();
    // Initialisation counts the questions again, so comptageOk_ now reflects the new file.
    Initialisation();
    if (!comptageOk_)
        ctx_.platform.dialogs.message(
            QStringLiteral("Impossible de charger le fichier sélectionné!"), Buttons::Ok,
            Icon::Exclamation, QStringLiteral("Erreur"));
    majActivation();
}

// ---- presentation

void FormMAIN::tick(int id)
{
    switch (id) {
    case TimerEtoile:
        animations_->tickEtoile();
        afficherEtoile();
        break;
    case TimerGIF:
        animations_->tickGIF();
        afficherGIF();
        break;
    case TimerScroll:
        animations_->tickScroll();
        // The text is set only when the scrolling text changed, which spares a repaint on ticks
        // that change nothing.
        if (animations_->scrollChange)
            TextScroll->setText(animations_->scrollAffiche);
        break;
    case TimerFormConseil: TimerFormConseil_Timer(); break;
    case TimerMusique:
        // A one-shot timer. std::exchange clears each pending flag as it is read, so each deferred
        // action runs once.
        timers_->stop(TimerMusique);
        if (std::exchange(verificationMusique_, false))
            Musique();
        if (std::exchange(musiquePrevue_, false))
            demarrerMusique();
        break;
    default: break;
    }
}

void FormMAIN::afficherEtoile()
{
    // The star is a square: its side comes from the animation, in twips.
    const int cote = px(animations_->etoileTaille);
    ImageEtoile->setGeometry(px(animations_->etoileLeft), px(animations_->etoileTop), cote, cote);
}

void FormMAIN::afficherGIF()
{
    // A missing picture comes back from the cache as a null pixmap, and the label is cleared
    // instead.
    const QPixmap p = image(animations_->gifAffiche);
    if (p.isNull())
        ImageGIF->clear();
    else
        ImageGIF->setPixmap(
            p.scaled(ImageGIF->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void FormMAIN::demarrerMusique()
{
    if (premierAffichage_) {
        musiquePrevue_ = true;
        return;
    }
    regles_.demarrerMusique();
}

void FormMAIN::ouvrirConseil()
{
    // Only one tips window at a time.
    if (conseil_)
        return;
    Conseils conseils;
    // A missing or empty tips file opens no window.
    if (!conseils.charger(chemin(QStringLiteral("conseils.txt"))))
        return;
    update();
    // The random source is reseeded before it draws the first tip.
    ctx_.platform.chance.reseed();
    auto *f = new FormConseil(std::move(conseils), ctx_.platform.chance.uniform());
    f->surFermeture = [this] { conseilFerme(); };
    conseil_ = f;
    // Centred on the primary screen rather than on the menu.
    if (QScreen *ecran = QGuiApplication::primaryScreen())
        f->move(ecran->availableGeometry().center() - f->rect().center());
    // At start-up the tips come once the menu is painted.
    if (premierAffichage_) {
        // At start-up, the window is shown only when TimerFormConseil fires after the first paint.
        conseilPrevu_ = true;
        return;
    }
    // Otherwise the window shows at once, and the timer later blocks the menu and raises the tips
    // above it.
    timers_->start(TimerFormConseil, IntervalleFormConseil);
    f->show();
}

void FormMAIN::TimerFormConseil_Timer()
{
    // One shot: the timer is stopped first.
    timers_->stop(TimerFormConseil);
    // Tips closed before the timer fired leave the menu enabled.
    if (!conseil_)
        return;
    conseilBloque_ = true;
    majActivation();
    update();
    fenetres::garderAuDessus(conseil_, this);
    conseil_->show();
    conseil_->raise();
    conseil_->activateWindow();
}

void FormMAIN::conseilFerme()
{
    // Stopping the timer keeps a tick still pending from disabling the menu after the tips are
    // gone.
    timers_->stop(TimerFormConseil);
    conseilBloque_ = false;
    majActivation();
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void FormMAIN::montrerAide(const QString &texte)
{
    Aide->setText(texte);
    // An empty text hides the help box instead of showing an empty frame.
    Aide->setVisible(!texte.isEmpty());
}

void FormMAIN::majActivation()
{
    // The menu is enabled only when none of the options, tips or scores windows holds it.
    setEnabled(!optionsBloquent_ && !conseilBloque_ && !palmaresBloque_);
    focusNom();
}

void FormMAIN::focusNom()
{
    // Disabling the menu moved the focus to whatever could still take it;
    // the players' first keys are their names.
    if (!isEnabled() || !isVisible())
        return;
    // The focus is left alone when it is already in a visible name box or in the visible password
    // box.
    QWidget *f = focusWidget();
    for (QLineEdit *e : TextNomJoueur)
        if (f == e && e->isVisible())
            return;
    if (f == TextPasse && TextPasse->isVisible())
        return;
    TextNomJoueur[0]->setFocus(Qt::ActiveWindowFocusReason);
}

void FormMAIN::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Each time the menu becomes the active window again, the focus goes back to a name box.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        focusNom();
}

// ---- buttons and spots of the background

void FormMAIN::CommandQuit_Click()
{
    // Set before quitting, so the closeEvent that may follow does not run this again.
    fin_ = true;
    regles_.sonner(QStringLiteral("lock.wav"));
    // Ending goes through the context's hook when it has one, and otherwise quits the application.
    if (ctx_.menu.quitter)
        ctx_.menu.quitter();
    else
        QCoreApplication::quit();
}

void FormMAIN::CommandEdit_Click()
{
    regles_.lancerProgramme(QStringLiteral("MalvidoEdit"));
}

void FormMAIN::Image3_Click()
{
    regles_.lancerProgramme(QStringLiteral("Spirolo"));
}

void FormMAIN::Image4_Click()
{
    regles_.lancerProgramme(QStringLiteral("Vortexa"));
    ctx_.platform.chance.beep();
}

void FormMAIN::CommandAPropos_Click()
{
    // A child of the menu, opened window-modal, and deleted when closed.
    auto *box = new FormAPropos(QStringLiteral("MalvidoJeu"), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FormMAIN::Command1_Click()
{
    regles_.ouvrirSite();
}

bool FormMAIN::eventFilter(QObject *objet, QEvent *evenement)
{
    // Read once per event: with the bonuses off, the bonus spots swallow hovers and clicks without
    // doing anything.
    const bool sansBonus = !regles_.bonusActifs();
    if (evenement->type() == QEvent::MouseMove) {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        // Moves with a button held down are not treated as hovers.
        if (souris->buttons() != Qt::NoButton)
            return false;
        // The bare background hides the help line.
        if (objet == this) {
            montrerAide({});
            return false;
        }
        if (objet == Label4) {
            // The surprise picture is loaded the first time only, and nothing here hides it again.
            if (Image2->pixmap().isNull())
                Image2->setPixmap(image(QStringLiteral("surprise.jpg")));
            Image2->setVisible(true);
            Label3->setVisible(true);
            return true;
        }
        // Only the widgets registered by suivreSouris show help. Any other widget keeps its normal
        // handling.
        const auto it = aides_.constFind(objet);
        if (it == aides_.constEnd())
            return false;
        // The bonus spots beep on every hover move while the bonuses are on.
        if (objet == Image3 || objet == Image4) {
            if (sansBonus)
                return true;
            ctx_.platform.chance.beep();
        }
        montrerAide(texteAide(*it));
        return true;
    }
    // On the bonus spots, a click runs when the left button is released. Other buttons are
    // swallowed.
    if (evenement->type() == QEvent::MouseButtonRelease && (objet == Image3 || objet == Image4)) {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        if (sansBonus || souris->button() != Qt::LeftButton)
            return true;
        if (objet == Image3)
            Image3_Click();
        else
            Image4_Click();
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void FormMAIN::paintEvent(QPaintEvent *)
{
    // The timers started here first fire once this paint is on screen.
    if (premierAffichage_ && isVisible())
        apresPremierAffichage();
    QPainter p(this);
    // Without a background picture, a vertical gradient fills the window.
    if (fondImage_.isNull()) {
        QLinearGradient degrade(0, 0, 0, height());
        degrade.setColorAt(0, QColor(16, 28, 78));
        degrade.setColorAt(1, QColor(54, 16, 64));
        p.fillRect(rect(), degrade);
        return;
    }
    // The picture, scaled to cover the whole window, hides everything under it.
    // It is scaled as it is drawn, for the part being painted only: a whole
    // scaled copy would cost the first paint twice as much, and the
    // animations repaint small parts of it many times a second.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // KeepAspectRatioByExpanding, anchored at the top left. Example: a 1024 x 768 picture in a
    // 1280 x 800 window is scaled by 1.25 to 1280 x 960, and its lowest 160 rows fall outside the
    // window.
    p.drawPixmap(
        QRect(QPoint(0, 0), fondImage_.size().scaled(size(), Qt::KeepAspectRatioByExpanding)),
        fondImage_);
}

void FormMAIN::showEvent(QShowEvent *)
{
    // Only the first show gives the first name box the focus.
    if (premierAffichage_)
        TextNomJoueur[0]->setFocus();
}

void FormMAIN::apresPremierAffichage()
{
    // Cleared first, so later paints skip this and Musique and demarrerMusique act at once from
    // then on.
    premierAffichage_ = false;
    // The options window (it sets the game's answer delay) is built once
    // the menu is on screen, out of this paint.
    QMetaObject::invokeMethod(
        this, [this] { options(); }, Qt::QueuedConnection);
    // Once per run, the scratch copies that killed rewrites left behind.
    if (!std::exchange(ctx_.menu.brouillonsEnleves, true))
        QMetaObject::invokeMethod(
            this, [this] { fichiers::enleverBrouillons(ctx_.dossierProgramme); },
            Qt::QueuedConnection);
    // Queued, so the voice engine is prepared out of this paint as well.
    QMetaObject::invokeMethod(
        this, [this] { preparerVoix(); }, Qt::QueuedConnection);
    // Once the menu is on screen and its first frames are shown.
    QTimer::singleShot(DelaiPreparationHistorique, this, [this] { regles_.preparerHistorique(); });
    // The presentation timers start only now, so none of them fires before the menu is on screen.
    timers_->start(TimerEtoile, IntervalleEtoile);
    timers_->start(TimerGIF, IntervalleGIF);
    timers_->start(TimerScroll, IntervalleScroll);
    // Tips that ouvrirConseil deferred at start-up are scheduled now.
    if (std::exchange(conseilPrevu_, false))
        timers_->start(TimerFormConseil, IntervalleFormConseil);
    // A music check or start requested before the first paint runs in TimerMusique's tick.
    if (verificationMusique_ || musiquePrevue_)
        timers_->start(TimerMusique, IntervalleMusique);
}

void FormMAIN::closeEvent(QCloseEvent *e)
{
    // Closed by its frame, the menu ends the program as "&Quitter" does;
    // the windows closed by the end of the program just close.
    e->accept();
    // Spontaneous events come from the window system. A close made by the program, or one after
    // "&Quitter", just closes the window.
    if (e->spontaneous() && !fin_)
        CommandQuit_Click();
}

// ---- files

QString FormMAIN::chemin(const QString &nom) const
{
    // Every file of the menu is looked up through the program folder.
    return fichiers::chercher(ctx_.dossierProgramme, nom);
}

QSize FormMAIN::ecranMesure() const
{
    // Uses the measuring hook when there is one, else the primary screen's size. The result is
    // invalid when neither gives a size.
    QSize ecran = ctx_.menu.mesureEcran ? ctx_.menu.mesureEcran() : QSize();
    if (!ecran.isValid() && QGuiApplication::primaryScreen())
        ecran = QGuiApplication::primaryScreen()->size();
    return ecran;
}

// The background of the first paint is the largest picture of the menu:
// it is decoded on another thread while this one builds the controls, and
// taken by AdapteEcran. A picture is data only (QImage), safe to decode
// there.
void FormMAIN::decoderFondEnAvance()
{
    // The picture is chosen from the same width that AdapteEcran will use. If it then wants
    // another one, this decoded copy is never taken.
    fondEnAvance_ = fondPourLargeur(ecranMesure().width());
    const QString f = chemin(fondEnAvance_);
    // The path is captured by value, and the thread touches no widget.
    fondDecode_ = std::async(std::launch::async, [f] {
        QImage image;
        if (QFileInfo(f).isFile()) // a pipe or a device would hold the menu up
            image.load(f);
        // The result is in premultiplied ARGB32 when the picture has alpha, else RGB32. A file
        // that fails to load gives a null image.
        return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       : image.convertToFormat(QImage::Format_RGB32);
    });
}

QPixmap FormMAIN::image(const QString &nom)
{
    // The cache also keeps failed loads as null pixmaps, so a missing file is looked for only
    // once.
    auto it = images_.constFind(nom);
    if (it != images_.constEnd())
        return *it;
    const QString f = chemin(nom);
    QPixmap p;
    if (QFileInfo(f).isFile()) // a pipe or a device would hold the menu up
        p.load(f);
    images_.insert(nom, p);
    return p;
}
