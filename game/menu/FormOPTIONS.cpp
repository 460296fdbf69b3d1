// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormOPTIONS.h"

#include "ChampMotDePasse.h"
#include "ConfigJeu.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "FormMAIN.h"
#include "Numbers.h"
#include "ServeurTelephones.h"
#include "TableThemes.h"
#include "form_fichier.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <QWindow>
#include <algorithm>

namespace
{

using fenetres::nomTableau;

// The selectors after # are object names, which creerControles gives each control through nomme; a
// control whose name differs from its selector falls back on the plain type's rule (QLabel,
// QPushButton, QGroupBox).
const char *const StyleOptions = R"(
FormOPTIONS {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbf5e4, stop:1 #efe0b8);
    font-family: "DejaVu Sans";
}
QLabel { color: #1f2540; font: 13px "DejaVu Sans"; }
QLabel#Label2 { color: #1d3a78; font: bold 22px "DejaVu Serif"; letter-spacing: 2px; }
QLabel#Label1, QLabel#Label7 { color: #5a4a28; font: italic 12px "DejaVu Sans"; }
QLabel#Label5 { color: #1d3a78; font: bold 15px "DejaVu Sans Mono"; }
QLabel#LabelTotal { color: #1d3a78; font: bold 14px "DejaVu Sans"; }
QGroupBox {
    background: rgba(255, 255, 255, 150);
    border: 1px solid #c6a55a;
    border-radius: 10px;
    margin-top: 14px;
    padding: 10px 8px 6px 8px;
    font: bold 13px "DejaVu Sans";
    color: #1d3a78;
}
QGroupBox::title {
    subcontrol-origin: margin;
    left: 12px;
    padding: 0 6px;
    color: #1d3a78;
    background: #fbf3dc;
    border-radius: 4px;
}
QCheckBox, QRadioButton { color: #1f2540; font: 13px "DejaVu Sans"; spacing: 6px; }
QCheckBox:disabled, QRadioButton:disabled { color: #8a8a8a; }
QLineEdit {
    background: white;
    color: #12224a;
    border: 1px solid #b8964a;
    border-radius: 4px;
    padding: 2px 5px;
    font: 13px "DejaVu Sans";
}
QLineEdit:disabled { background: #e6e2d6; color: #707070; }
QPushButton {
    color: #22140a;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff4cc, stop:1 #e3ad3a);
    border: 1px solid #7a5612;
    border-radius: 8px;
    padding: 5px 14px;
    font: bold 13px "DejaVu Sans";
}
QPushButton:hover { background: #ffe69a; }
QPushButton:disabled { color: #8a8070; background: #e6dcc0; }
QPushButton#CommandQuit {
    color: white;
    font: bold 15px "DejaVu Sans";
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5f86d8, stop:1 #22408a);
    border: 1px solid #0c1c48;
    padding: 8px 22px;
}
QPushButton#CommandQuit:hover { background: #4f78d0; }
)";

} // namespace

// Title and close hints together with CustomizeWindowHint give a separate window whose frame shows
// only a title and a close button.
FormOPTIONS::FormOPTIONS(ContexteJeu &contexte, FormMAIN &menu, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      ctx_(contexte), menu_(menu), regles_(contexte)
{
    setObjectName(QStringLiteral("FormOPTIONS"));
    setWindowTitle(QStringLiteral("Options de Malvido"));
    // The style sheet is set before the controls exist, so each control takes its style as it is
    // created.
    setStyleSheet(QString::fromUtf8(StyleOptions));
    creerControles();
    // Charger writes into the controls, so it can only run after creerControles has made all of
    // them.
    Charger();
}

FormOPTIONS::~FormOPTIONS()
{
    // If the file chooser has already been deleted after closing, data() is null and the delete
    // does nothing; otherwise the chooser still open goes with this window.
    delete selecteur_.data();
}

form_fichier *FormOPTIONS::selecteur() const
{
    return selecteur_;
}

void FormOPTIONS::creerControles()
{
    // Returns the same pointer with its own type, so a control can be created, named and stored in
    // one expression; the name is what the style sheet's #selectors match.
    auto nomme = [](auto *w, const QString &nom) {
        w->setObjectName(nom);
        return w;
    };

    Image1 = nomme(new QLabel(this), QStringLiteral("Image1"));
    Image1->setFixedWidth(130);
    Image1->setMinimumHeight(300);
    Image1->setScaledContents(false);
    Image1->setAlignment(Qt::AlignCenter);
    // The decoration strip is 130 pixels wide; with no file found or an unreadable image, Image1
    // simply stays empty.
    const QString decor =
        fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("decor_options.jpg"));
    if (QFileInfo(decor).isFile()) {
        const QPixmap p(decor);
        if (!p.isNull())
            Image1->setPixmap(
                p.scaled(130, 640, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                    .copy(0, 0, 130, 640));
    }

    Label2 =
        nomme(new QLabel(QStringLiteral("- OPTIONS DE JEU -"), this), QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    // Themes of the personalised selection and their counts.
    Frame1 = nomme(new QGroupBox(QStringLiteral("Personnalisation des thèmes de jeu"), this),
                   QStringLiteral("Frame1"));
    auto *grilleThemes = new QGridLayout(Frame1);
    grilleThemes->setVerticalSpacing(3);
    // The nine themes share one grid: row t holds theme t, and rows 9 and 10 are taken by the
    // total and the stretch below.
    for (int t = 0; t < 9; ++t) {
        CheckThemes[t] = nomme(new QCheckBox(Frame1), nomTableau("CheckThemes", t));
        LabelTheme[t] = nomme(new QLabel(Frame1), nomTableau("LabelTheme", t));
        LabelTheme[t]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelTheme[t]->setMinimumWidth(50);
        // In the place of the box of a theme without a name: its questions
        // are counted all the same.
        SansNom[t] = nomme(new QLabel(QStringLiteral("(thème %1 sans nom)").arg(t + 1), Frame1),
                           nomTableau("SansNom", t));
        SansNom[t]->setStyleSheet(QStringLiteral("color: #7a6a48; font-style: italic;"));
        // CheckThemes[t] and SansNom[t] sit in the same cell; libellerThemes and masquerTheme
        // always show one and hide the other.
        SansNom[t]->setVisible(false);
        grilleThemes->addWidget(CheckThemes[t], t, 0);
        grilleThemes->addWidget(SansNom[t], t, 0);
        grilleThemes->addWidget(LabelTheme[t], t, 1);
    }
    auto *libelleTotal = new QLabel(QStringLiteral("Total des questions du fichier :"), Frame1);
    libelleTotal->setStyleSheet(QStringLiteral("font: bold 13px 'DejaVu Sans'; color: #1d3a78;"));
    LabelTotal = nomme(new QLabel(Frame1), QStringLiteral("LabelTotal"));
    LabelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grilleThemes->addWidget(libelleTotal, 9, 0);
    grilleThemes->addWidget(LabelTotal, 9, 1);
    grilleThemes->setRowStretch(10, 1);
    grilleThemes->setColumnStretch(0, 1);

    // Sound, music, tips, bonus spots, editor button.
    Frame2 = nomme(new QGroupBox(QStringLiteral("Paramètres "), this), QStringLiteral("Frame2"));
    CheckAmbiance[0] =
        nomme(new QCheckBox(QStringLiteral("Aucun son"), Frame2), nomTableau("CheckAmbiance", 0));
    CheckAmbiance[1] = nomme(new QCheckBox(QStringLiteral("Aucune musique"), Frame2),
                             nomTableau("CheckAmbiance", 1));
    Label1 = nomme(
        new QLabel(QStringLiteral("Il faut quitter et redémarrer Malvido pour que les nouveaux "
                                  "paramètres du son soient pris en compte."),
                   Frame2),
        QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // The wrapped labels report their resizes to eventFilter, which gives them the height their
    // lines need at their new width.
    Label1->installEventFilter(this);
    CheckMessage = nomme(new QCheckBox(QStringLiteral("Pas de messages Conseil"), Frame2),
                         QStringLiteral("CheckMessage"));
    CheckBonus = nomme(new QCheckBox(QStringLiteral("Désactiver les bonus"), Frame2),
                       QStringLiteral("CheckBonus"));
    CheckEDIT =
        nomme(new QCheckBox(QStringLiteral("Autoriser l'accès au bouton d'édition des questions du "
                                           "menu d'accueil"),
                            Frame2),
              QStringLiteral("CheckEDIT"));
    CheckEDIT->setStyleSheet(QStringLiteral("QCheckBox { font-size: 12px; }"));
    CheckProposerEscarmouche =
        nomme(new QCheckBox(QStringLiteral("Proposer le mode ESCARMOUCHE"), Frame2),
              QStringLiteral("CheckProposerEscarmouche"));
    CheckVoixHaute = nomme(new QCheckBox(QStringLiteral("Lire les questions à voix haute"), Frame2),
                           QStringLiteral("CheckVoixHaute"));
    CheckVoixHaute->setToolTip(
        QStringLiteral("La question et ses réponses sont lues pendant qu'elles s'écrivent, "
                       "l'explication quand la bonne réponse s'affiche ; le temps pour répondre "
                       "commence à la fin de la lecture."));
    CheckPleinEcran = nomme(new QCheckBox(QStringLiteral("Plein écran (F11)"), Frame2),
                            QStringLiteral("CheckPleinEcran"));
    CheckPleinEcran->setToolTip(
        QStringLiteral("Le menu et la partie occupent tout l'écran (vidéoprojecteur, "
                       "télévision) ; F11 bascule à tout moment."));
    // Two columns, so that the window keeps within a 1024 x 768 screen.
    auto *grilleParam = new QGridLayout(Frame2);
    grilleParam->setVerticalSpacing(3);
    grilleParam->setHorizontalSpacing(10);
    grilleParam->addWidget(CheckAmbiance[0], 0, 0);
    grilleParam->addWidget(CheckAmbiance[1], 0, 1);
    grilleParam->addWidget(Label1, 1, 0, 1, 2);
    grilleParam->addWidget(CheckVoixHaute, 2, 0);
    grilleParam->addWidget(CheckPleinEcran, 2, 1);
    grilleParam->addWidget(CheckMessage, 3, 0);
    grilleParam->addWidget(CheckBonus, 3, 1);
    grilleParam->addWidget(CheckProposerEscarmouche, 4, 0, 1, 2);
    grilleParam->addWidget(CheckEDIT, 5, 0, 1, 2);
    grilleParam->setRowStretch(6, 1);
    // clicked is emitted only by the user, not by setChecked, so afficher can tick these boxes
    // without recording a choice through regles_.
    for (int i = 0; i < 2; ++i)
        connect(CheckAmbiance[i], &QCheckBox::clicked, this, [this, i] { CheckAmbiance_Click(i); });
    connect(CheckEDIT, &QCheckBox::clicked, this, &FormOPTIONS::CheckEDIT_Click);

    // Answer delay.
    Frame3 = nomme(new QGroupBox(QStringLiteral("Délai de réponse aux questions"), this),
                   QStringLiteral("Frame3"));
    OptionAffTexte[0] = nomme(new QRadioButton(QStringLiteral("Pas de limite de temps"), Frame3),
                              nomTableau("OptionAffTexte", 0));
    OptionAffTexte[1] = nomme(new QRadioButton(QStringLiteral("Personnalisé"), Frame3),
                              nomTableau("OptionAffTexte", 1));
    // The delay box and its bar start disabled; afficher and OptionAffTexte_Choix enable them only
    // when "Personnalisé" is chosen.
    TextDelaiRep = nomme(new QLineEdit(QString::number(ParametresPartie::DelaiInitial), Frame3),
                         QStringLiteral("TextDelaiRep"));
    TextDelaiRep->setEnabled(false);
    TextDelaiRep->setFixedWidth(70);
    TextDelaiRep->setAlignment(Qt::AlignCenter);
    TextDelaiRep->setMaxLength(5);
    VScrollDelaiREP =
        nomme(new QScrollBar(Qt::Vertical, Frame3), QStringLiteral("VScrollDelaiREP"));
    // The bar and the box hold the same value: each move of the bar rewrites the box through
    // VScrollDelaiREP_Change.
    VScrollDelaiREP->setRange(ParametresPartie::DelaiMin, ParametresPartie::DelaiMax);
    VScrollDelaiREP->setSingleStep(10);
    VScrollDelaiREP->setPageStep(30);
    // This setValue runs before the bar is connected below, so it calls no handler.
    VScrollDelaiREP->setValue(ParametresPartie::DelaiInitial);
    VScrollDelaiREP->setEnabled(false);
    VScrollDelaiREP->setFixedSize(18, 44);
    Label7 = nomme(
        new QLabel(QStringLiteral("Le temps sera alors limité par un jingle. Réglez la vitesse en "
                                  "fonction de votre ordinateur si nécessaire."),
                   Frame3),
        QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    Label7->installEventFilter(this);
    auto *grilleDelai = new QGridLayout(Frame3);
    grilleDelai->setVerticalSpacing(3);
    grilleDelai->addWidget(OptionAffTexte[0], 0, 0, 1, 3);
    grilleDelai->addWidget(OptionAffTexte[1], 1, 0);
    grilleDelai->addWidget(TextDelaiRep, 1, 1);
    grilleDelai->addWidget(VScrollDelaiREP, 1, 2, Qt::AlignLeft);
    grilleDelai->addWidget(Label7, 2, 0, 1, 4);
    LabelTempsReponse = nomme(new QLabel(QStringLiteral("Temps pour répondre :"), Frame3),
                              QStringLiteral("LabelTempsReponse"));
    ComboTempsReponse = nomme(new QComboBox(Frame3), QStringLiteral("ComboTempsReponse"));
    // Item data carries the seconds, with 0 for "selon le délai"; afficher finds the stored value
    // by this data and valeurs reads it back.
    ComboTempsReponse->addItem(QStringLiteral("selon le délai"), 0);
    for (const int secondes : configJeu::TempsReponseChoix)
        ComboTempsReponse->addItem(QStringLiteral("%1 s").arg(secondes), secondes);
    LabelVitesse = nomme(new QLabel(QStringLiteral("Vitesse d'écriture :"), Frame3),
                         QStringLiteral("LabelVitesse"));
    ComboVitesse = nomme(new QComboBox(Frame3), QStringLiteral("ComboVitesse"));
    // The index of these entries, 0 to 4, is the stored writing speed, so their order must not
    // change.
    for (const char *texte : {"selon le délai", "instantanée", "rapide", "normale", "lente"})
        ComboVitesse->addItem(QString::fromUtf8(texte));
    grilleDelai->addWidget(LabelTempsReponse, 3, 0);
    grilleDelai->addWidget(ComboTempsReponse, 3, 1, 1, 3, Qt::AlignLeft);
    grilleDelai->addWidget(LabelVitesse, 4, 0);
    grilleDelai->addWidget(ComboVitesse, 4, 1, 1, 3, Qt::AlignLeft);
    grilleDelai->setColumnStretch(3, 1);
    for (int i = 0; i < 2; ++i)
        connect(OptionAffTexte[i], &QRadioButton::clicked, this,
                [this, i] { OptionAffTexte_Choix(i); });
    // Unlike the radio buttons, valueChanged also fires on setValue, so setting the bar from code
    // records the delay as well.
    connect(VScrollDelaiREP, &QScrollBar::valueChanged, this, &FormOPTIONS::VScrollDelaiREP_Change);

    // Password.
    Frame4 = nomme(new QGroupBox(QStringLiteral("Protection des options par mot de passe"), this),
                   QStringLiteral("Frame4"));
    Label3 = nomme(new QLabel(QStringLiteral("Mot de passe :"), Frame4), QStringLiteral("Label3"));
    Label4 = nomme(new QLabel(QStringLiteral("Confirmation :"), Frame4), QStringLiteral("Label4"));
    TextPasse1 = nomme(new QLineEdit(Frame4), QStringLiteral("TextPasse1"));
    TextPasse2 = nomme(new QLineEdit(Frame4), QStringLiteral("TextPasse2"));
    for (QLineEdit *e : {TextPasse1, TextPasse2}) {
        // The two password boxes take at most 8 characters each.
        e->setMaxLength(8);
        masquerParEtoiles(e);
    }
    auto *grillePasse = new QGridLayout(Frame4);
    grillePasse->addWidget(Label3, 0, 0);
    grillePasse->addWidget(TextPasse1, 0, 1);
    grillePasse->addWidget(Label4, 1, 0);
    grillePasse->addWidget(TextPasse2, 1, 1);

    // Main-menu message.
    Label6 =
        nomme(new QLabel(QStringLiteral("Personnalisation du message du menu principal de Malvido "
                                        "(Lycée, message d'accueil,...)"),
                         this),
              QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label6->installEventFilter(this);
    Text1 = nomme(new QLineEdit(QStringLiteral("Le jeu Zibrel aux mille et une questions"), this),
                  QStringLiteral("Text1"));
    // The main-menu message is cut at 66 characters.
    Text1->setMaxLength(66);

    // Question file.
    Frame5 = nomme(new QGroupBox(QStringLiteral("Choix du fichier de questions"), this),
                   QStringLiteral("Frame5"));
    Label5 = nomme(new QLabel(Frame5), QStringLiteral("Label5"));
    CheckFileActif = nomme(new QCheckBox(QStringLiteral("Fichier par défaut"), Frame5),
                           QStringLiteral("CheckFileActif"));
    BoutFile = nomme(new QPushButton(QStringLiteral("&Fichier de questions ..."), Frame5),
                     QStringLiteral("BoutFile"));
    CheckEviterPosees =
        nomme(new QCheckBox(QStringLiteral("Éviter les questions déjà posées"), Frame5),
              QStringLiteral("CheckEviterPosees"));
    CheckEviterPosees->setToolTip(
        QStringLiteral("Le tirage choisit d'abord les questions jamais posées avec ce fichier, "
                       "puis celles posées il y a le plus longtemps."));
    BoutOublier = nomme(new QPushButton(QStringLiteral("Ou&blier l'historique du fichier"), Frame5),
                        QStringLiteral("BoutOublier"));
    auto *grilleFichier = new QGridLayout(Frame5);
    grilleFichier->addWidget(Label5, 0, 0);
    grilleFichier->addWidget(CheckFileActif, 0, 1);
    grilleFichier->addWidget(BoutFile, 0, 2);
    grilleFichier->addWidget(CheckEviterPosees, 1, 0);
    grilleFichier->addWidget(BoutOublier, 1, 1, 1, 2, Qt::AlignRight);
    grilleFichier->setColumnStretch(0, 1);
    connect(BoutFile, &QPushButton::clicked, this, &FormOPTIONS::BoutFile_Click);
    connect(BoutOublier, &QPushButton::clicked, this, &FormOPTIONS::BoutOublier_Click);

    FrameTelephones =
        nomme(new QGroupBox(QStringLiteral("Téléphones"), this), QStringLiteral("FrameTelephones"));
    CheckTelephones = nomme(
        new QCheckBox(QStringLiteral("Téléphones comme boîtiers de réponse"), FrameTelephones),
        QStringLiteral("CheckTelephones"));
    auto *libellePort = new QLabel(QStringLiteral("Port :"), FrameTelephones);
    TextPortTelephones = nomme(new QSpinBox(FrameTelephones), QStringLiteral("TextPortTelephones"));
    // The port can be chosen from 1024 to 65000, starting at 8765.
    TextPortTelephones->setRange(1024, 65000);
    TextPortTelephones->setValue(8765);
    TextPortTelephones->setFixedWidth(90);
    CheckReponsesTelephones =
        nomme(new QCheckBox(QStringLiteral("Réponses écrites sur les téléphones"), FrameTelephones),
              QStringLiteral("CheckReponsesTelephones"));
    LabelPortTelephones = nomme(new QLabel(FrameTelephones), QStringLiteral("LabelPortTelephones"));
    LabelPortTelephones->setStyleSheet(QStringLiteral("color: #1d3a78;"));
    auto *grilleTelephones = new QGridLayout(FrameTelephones);
    LabelPortTelephones->setWordWrap(true);
    grilleTelephones->setVerticalSpacing(2);
    grilleTelephones->addWidget(CheckTelephones, 0, 0);
    grilleTelephones->addWidget(libellePort, 0, 1, Qt::AlignRight);
    grilleTelephones->addWidget(TextPortTelephones, 0, 2, Qt::AlignLeft);
    grilleTelephones->addWidget(CheckReponsesTelephones, 1, 0);
    grilleTelephones->addWidget(LabelPortTelephones, 1, 1, 1, 2);
    grilleTelephones->setColumnStretch(2, 1);
    // The port note follows both the phones box and the port, so any change of either rewrites or
    // hides it.
    connect(CheckTelephones, &QCheckBox::toggled, this, &FormOPTIONS::majPortTelephones);
    connect(TextPortTelephones, &QSpinBox::valueChanged, this, &FormOPTIONS::majPortTelephones);

    CommandQuit = nomme(new QPushButton(QStringLiteral("&Retour au Menu principal"), this),
                        QStringLiteral("CommandQuit"));
    CommandQuit->setDefault(true);
    // peutQuitter may refuse (bad values, chooser open); close() then comes from code, not from
    // the frame, so closeEvent accepts it without asking again.
    connect(CommandQuit, &QPushButton::clicked, this, [this] {
        if (peutQuitter())
            close();
    });
    // Escape leaves as the button does.
    fenetres::fermerParEchap(this, CommandQuit);

    // Layout: the decoration on the left, the settings on the right.
    auto *droite = new QGridLayout;
    droite->setHorizontalSpacing(14);
    droite->setVerticalSpacing(4);
    droite->addWidget(Label2, 0, 0, 1, 2);
    // Themes take the left column over two rows, beside the parameters above the delay; column
    // stretches 2 and 3 share the extra width between the columns.
    droite->addWidget(Frame1, 1, 0, 2, 1);
    droite->addWidget(Frame2, 1, 1);
    droite->addWidget(Frame3, 2, 1);
    droite->addWidget(Frame4, 3, 0);
    auto *message = new QVBoxLayout;
    message->addWidget(Label6);
    message->addWidget(Text1);
    droite->addLayout(message, 3, 1);
    droite->addWidget(Frame5, 4, 0, 1, 2);
    // The phones share the last row with the way back: the window keeps
    // within a 1024 x 768 screen.
    auto *basBoutons = new QHBoxLayout;
    basBoutons->addWidget(FrameTelephones, 1);
    basBoutons->addSpacing(14);
    basBoutons->addWidget(CommandQuit, 0, Qt::AlignBottom);
    droite->addLayout(basBoutons, 5, 0, 1, 2);

    droite->setContentsMargins(0, 10, 16, 12);
    droite->setColumnStretch(0, 2);
    droite->setColumnStretch(1, 3);
    // The decoration keeps its fixed width on the left and the settings grid takes all the
    // remaining width (stretch 1).
    auto *tout = new QHBoxLayout(this);
    tout->setContentsMargins(0, 0, 0, 0);
    tout->setSpacing(16);
    tout->addWidget(Image1);
    tout->addLayout(droite, 1);
}

void FormOPTIONS::ajusterTextes()
{
    for (QLabel *l : {Label1, Label7, Label6})
        ajusterTexte(l);
}

// Worked numbers: at width 300 a text of three 15-pixel lines gives 45; a label 20 high with a
// 16-high contents area adds 4, plus 2, so h = 51.
void FormOPTIONS::ajusterTexte(QLabel *l)
{
    // A wrapped text in a frame gets the height its lines need at the
    // width it is given (a layout alone gives it one line's height).
    const QRect zone = l->contentsRect();
    // A label not yet laid out has no width, and wrapping at width 0 would give a useless height.
    if (zone.width() <= 0)
        return;
    const int h = l->fontMetrics()
                      .boundingRect(QRect(0, 0, zone.width(), 10000), Qt::TextWordWrap, l->text())
                      .height() +
                  l->height() - zone.height() + 2;
    // Only a real change is set, so a resize caused by the new minimum does not set it again.
    if (l->minimumHeight() != h)
        l->setMinimumHeight(h);
}

bool FormOPTIONS::eventFilter(QObject *objet, QEvent *evenement)
{
    // Only labels that installed this filter send their events here, and the event always goes on
    // to its normal handling.
    if (evenement->type() == QEvent::Resize)
        if (auto *l = qobject_cast<QLabel *>(objet))
            ajusterTexte(l);
    return QWidget::eventFilter(objet, evenement);
}

void FormOPTIONS::placerSur(const QRect &ecran, const QPoint &centre)
{
    // The whole window, frame included, on the screen: sized to its
    // layout, no larger than the screen, centred where asked and moved in
    // from the edges.
    for (QLabel *l : {Label1, Label7, Label6})
        l->setMinimumHeight(0);
    // The frame's size (title bar, borders) is the frame geometry less the client geometry; taking
    // it from the screen gives the room left for the client area.
    const QSize cadre = frameGeometry().size() - geometry().size();
    const QSize place = ecran.size() - cadre;
    // A first resize lets the layout hand each label its width; ajusterTextes then sets their
    // heights from those widths.
    resize(sizeHint().boundedTo(place));
    layout()->activate(); // the labels get their widths
    ajusterTextes();
    // The second size hint includes the new label heights, never shrinks the window below the
    // first pass and never passes the screen.
    resize(sizeHint().expandedTo(size()).boundedTo(place));
    QRect r(QPoint(), size() + cadre);
    r.moveCenter(centre);
    // Because the window with its frame fits the screen, the clamp's bounds stay in order; on a
    // screen from 0 to 1023, a 900-wide window centred at 1000 starts at 550 and is moved back to
    // 124.
    r.moveLeft(std::clamp(r.left(), ecran.left(), ecran.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), ecran.top(), ecran.bottom() + 1 - r.height()));
    move(r.topLeft());
}

// The window's loading: every control from the reglages, and the answer
// delay values of the next game.
void FormOPTIONS::Charger()
{
    // regles_.charger gives the values and afficher puts them into the controls.
    afficher(regles_.charger());
}

// Fills every control from v; the window's own handlers react only where a setter emits a signal
// the window listens to.
void FormOPTIONS::afficher(const ValeursOptions &v)
{
    for (int t = 0; t < 9; ++t)
        CheckThemes[t]->setChecked(v.themesPerso[t]);
    // Choosing a radio button with setChecked emits no clicked, so OptionAffTexte_Choix is not
    // run; the enabling of the delay controls is repeated here.
    OptionAffTexte[v.avecDelai ? 1 : 0]->setChecked(true);
    TextDelaiRep->setEnabled(v.avecDelai);
    VScrollDelaiREP->setEnabled(v.avecDelai);
    for (int i = 0; i < 2; ++i)
        CheckAmbiance[i]->setChecked(v.ambiance[i]);
    TextDelaiRep->setText(v.delai);
    // This runs after the box is filled: when the bar's value changes, VScrollDelaiREP_Change
    // rewrites the box with the bar's value and records the delay.
    VScrollDelaiREP->setValue(v.delaiBarre);
    TextPasse1->setText(v.passe1);
    TextPasse2->setText(v.passe2);
    Label5->setText(v.fichier);
    CheckFileActif->setChecked(v.fichierDefaut);
    CheckBonus->setChecked(v.sansBonus);
    CheckMessage->setChecked(v.sansConseil);
    Text1->setText(v.message);
    CheckProposerEscarmouche->setChecked(v.escarmouche);
    CheckEviterPosees->setChecked(v.eviterPosees);
    // findData gives -1 for a time not among the choices, which max turns into 0, "selon le
    // délai".
    ComboTempsReponse->setCurrentIndex(std::max(0, ComboTempsReponse->findData(v.tempsReponse)));
    // A stored speed outside 0 to 4 is taken to the nearest end, so any stored number selects an
    // entry.
    ComboVitesse->setCurrentIndex(std::clamp(v.vitesseEcriture, 0, ComboVitesse->count() - 1));
    CheckVoixHaute->setChecked(v.voixHaute);
    CheckPleinEcran->setChecked(v.pleinEcran);
    // The port is set before the phones box, so a toggled signal from the box reads the new port.
    TextPortTelephones->setValue(v.portTelephones);
    CheckReponsesTelephones->setChecked(v.reponsesTelephones);
    CheckTelephones->setChecked(v.telephones);
    // Called directly, as setChecked and setValue emit nothing when the value does not change, and
    // the note must still match the loaded values.
    majPortTelephones();
}

void FormOPTIONS::majPortTelephones()
{
    // With phones off, the port and written-answers controls are disabled and the note is hidden,
    // and no port is looked up.
    TextPortTelephones->setEnabled(CheckTelephones->isChecked());
    CheckReponsesTelephones->setEnabled(CheckTelephones->isChecked());
    LabelPortTelephones->setVisible(CheckTelephones->isChecked());
    if (!CheckTelephones->isChecked())
        return;
    const int voulu = TextPortTelephones->value();
    // Without a phone server the wanted port is shown as free without being checked.
    const int prevu = ctx_.telephones ? ctx_.telephones->portPrevu(voulu) : voulu;
    // Same port: it is free; another positive port: the one that will be used; zero or less: none
    // free within the tried range.
    if (prevu == voulu)
        LabelPortTelephones->setText(
            QStringLiteral("Port %1 libre (et %2 pour la liaison).").arg(voulu).arg(voulu + 1));
    else if (prevu > 0)
        LabelPortTelephones->setText(
            QStringLiteral("Port %1 occupé : le port %2 sera utilisé.").arg(voulu).arg(prevu));
    else
        LabelPortTelephones->setText(
            QStringLiteral("Aucun port libre de %1 à %2 : choisissez-en un autre.")
                .arg(voulu)
                .arg(voulu + telephones::ServeurTelephones::EssaisPorts + 1));
}

void FormOPTIONS::reglagesRecharges()
{
    // Only themes, delay choice, tips, sound and message are brought back from the settings; the
    // other controls keep what is on screen.
    const ValeursOptions v = regles_.lire();
    for (int t = 0; t < 9; ++t)
        CheckThemes[t]->setChecked(v.themesPerso[t]);
    OptionAffTexte[v.avecDelai ? 1 : 0]->setChecked(true);
    CheckMessage->setChecked(v.sansConseil);
    for (int i = 0; i < 2; ++i)
        CheckAmbiance[i]->setChecked(v.ambiance[i]);
    Text1->setText(v.message);
}

// The reverse of afficher: one ValeursOptions read from the controls, as regles_.quitter receives
// it.
ValeursOptions FormOPTIONS::valeurs() const
{
    ValeursOptions v;
    for (int t = 0; t < 9; ++t)
        v.themesPerso[t] = CheckThemes[t]->isChecked();
    for (int i = 0; i < 2; ++i)
        v.ambiance[i] = CheckAmbiance[i]->isChecked();
    v.avecDelai = OptionAffTexte[1]->isChecked();
    v.delai = TextDelaiRep->text();
    v.delaiBarre = VScrollDelaiREP->value();
    v.passe1 = TextPasse1->text();
    v.passe2 = TextPasse2->text();
    v.message = Text1->text();
    v.fichier = Label5->text();
    v.fichierDefaut = CheckFileActif->isChecked();
    v.sansBonus = CheckBonus->isChecked();
    v.sansConseil = CheckMessage->isChecked();
    v.escarmouche = CheckProposerEscarmouche->isChecked();
    v.eviterPosees = CheckEviterPosees->isChecked();
    v.telephones = CheckTelephones->isChecked();
    v.portTelephones = TextPortTelephones->value();
    v.reponsesTelephones = CheckReponsesTelephones->isChecked();
    // The combo's data, not its index: 0 for "selon le délai", otherwise a number of seconds.
    v.tempsReponse = ComboTempsReponse->currentData().toInt();
    v.vitesseEcriture = ComboVitesse->currentIndex();
    v.voixHaute = CheckVoixHaute->isChecked();
    v.pleinEcran = CheckPleinEcran->isChecked();
    return v;
}

void FormOPTIONS::BoutOublier_Click()
{
    regles_.oublierHistorique();
}

void FormOPTIONS::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The decoration fills its strip, cut rather than stretched.
    if (decor_.isNull() || Image1->height() <= 0)
        return;
    const QPixmap p =
        decor_.scaled(Image1->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    Image1->setPixmap(p.copy((p.width() - Image1->width()) / 2, (p.height() - Image1->height()) / 2,
                             Image1->width(), Image1->height()));
}

void FormOPTIONS::libellerThemes(const TableThemes &themes)
{
    for (int t = 0; t < 9; ++t) {
        const bool existe = themes.existe(t);
        if (existe)
            CheckThemes[t]->setText(themes.nom(t).replace(u'&', QStringLiteral("&&")));
        // A theme that does not exist shows its "sans nom" label in place of the box, while its
        // count still appears in LabelTheme.
        CheckThemes[t]->setVisible(existe);
        SansNom[t]->setVisible(!existe);
    }
}

void FormOPTIONS::masquerTheme(int t)
{
    CheckThemes[t]->setVisible(false);
    SansNom[t]->setVisible(true);
}

void FormOPTIONS::afficherComptes(const std::array<int, 9> &parTheme, qint64 total)
{
    for (int t = 0; t < 9; ++t)
        LabelTheme[t]->setText(QString::number(parTheme[t]));
    // The total is qint64 and is shown as given, not as the sum of the nine theme counts.
    LabelTotal->setText(QString::number(total));
}

void FormOPTIONS::CheckAmbiance_Click(int i)
{
    regles_.choisirAmbiance(i, CheckAmbiance[i]->isChecked());
}

void FormOPTIONS::CheckEDIT_Click()
{
    menu_.montrerEditeur(CheckEDIT->isChecked());
}

void FormOPTIONS::OptionAffTexte_Choix(int i)
{
    // Both the radio choice and a delay from ReglesOptions::delaiValide (box text and bar value)
    // are passed, so "Pas de limite" still records the last delay.
    regles_.choisirDelai(
        i == 1, ReglesOptions::delaiValide(TextDelaiRep->text(), VScrollDelaiREP->value()));
    TextDelaiRep->setEnabled(i == 1);
    VScrollDelaiREP->setEnabled(i == 1);
}

void FormOPTIONS::VScrollDelaiREP_Change(int valeur)
{
    TextDelaiRep->setText(QString::number(valeur));
    regles_.choisirDelai(OptionAffTexte[1]->isChecked(), valeur);
}

void FormOPTIONS::BoutFile_Click()
{
    // The whole options window is disabled while the chooser is open; surFermeture enables it
    // again.
    setEnabled(false);
    auto *f = new form_fichier(ctx_.platform, ctx_.dossierProgramme, form_fichier::Programme::Jeu);
    selecteur_ = f;
    // The chosen file is handed to the menu, not written here.
    f->surOuvrir = [this](const QString &nom) { menu_.fichierChoisi(nom); };
    f->surFermeture = [this, f] {
        setEnabled(true);
        // The chooser deletes itself later, once its own close has finished.
        f->deleteLater();
        // The options window comes to the front again only if it is still shown.
        if (isVisible()) {
            raise();
            activateWindow();
        }
    };
    fenetres::garderAuDessus(f, this);
    f->show();
    f->raise();
    f->activateWindow();
}

void FormOPTIONS::fichierChoisi(const QString &nom)
{
    // The default-file check is worked out from the new name and the name still shown, so it must
    // run before Label5 is changed.
    CheckFileActif->setChecked(ReglesOptions::resteParDefaut(nom, Label5->text()));
    Label5->setText(nom);
}

std::optional<ReglesOptions::Passe> FormOPTIONS::CommandQuit_Click()
{
    const std::optional<ReglesOptions::Passe> passe = regles_.quitter(valeurs());
    // An empty result keeps the window open: peutQuitter returns false, and the cursor goes to the
    // delay box with its text selected.
    if (!passe) {
        TextDelaiRep->setFocus();
        TextDelaiRep->selectAll();
    }
    return passe;
}

bool FormOPTIONS::peutQuitter()
{
    // Once left, a later close, from the button or the frame, goes through at once, and
    // regles_.quitter is not run again.
    if (quitte_)
        return true;
    // selecteur_ is tested before use, as it may no longer hold a chooser; while the chooser is
    // shown the window cannot be left.
    if (selecteur_ && selecteur_->isVisible())
        return false;
    const std::optional<ReglesOptions::Passe> passe = CommandQuit_Click();
    if (!passe)
        return false;
    quitte_ = true;
    // The window deletes itself once control returns to the event loop; the header says the menu
    // loads a new one the next time it is asked.
    deleteLater();
    menu_.optionsQuittees(*passe);
    return true;
}

void FormOPTIONS::closeEvent(QCloseEvent *e)
{
    // Closed by its frame, the window is left as "&Retour au Menu
    // principal" leaves it: the options have no other way out. Closed by
    // the end of the program, it just closes.
    if (!e->spontaneous() || peutQuitter())
        e->accept();
    else
        e->ignore();
}
