// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormEdit.h"

#include "APropos.h"
#include "BilanFiche.h"
#include "DurableFile.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "ProgramDir.h"
#include "ThemeFile.h"
#include "form_fichier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace
{

const QColor kJaune(255, 255, 192);  // the good answer
const QColor kVert(192, 255, 192);   // the other answers
const QColor kViolet(216, 184, 255); // the author's initials
const QString kTitreLigne =
    QStringLiteral("Malvido - Editeur de questions   -- > Fichier ouvert : ");

// A line of text that never widens its window: what does not fit is cut
// with an ellipsis (text() keeps the whole text).
class LigneElidee : public QLabel
{
  public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override
    {
        QSize s = QLabel::minimumSizeHint();
        s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + contentsMargins().left() +
                   contentsMargins().right() + 2 * margin());
        return s;
    }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect zone = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString vu = fontMetrics().elidedText(text(), Qt::ElideMiddle, zone.width());
        style()->drawItemText(&p, zone, int(alignment()), palette(), isEnabled(), vu,
                              foregroundRole());
    }
};

// A caption made of data shows its "&" as typed.
QString legende(const QString &texte)
{
    QString t = texte;
    return t.replace(u'&', QStringLiteral("&&"));
}

} // namespace

QString EditorState::cheminFichier(const QString &dossierProgramme) const
{
    return ModeImport ? fichiers::cheminImport(dossierProgramme, FichierActif)
                      : fichiers::cheminQuestions(dossierProgramme, FichierActif);
}

FormEdit::FormEdit(Platform &plateforme, QString dossierProgramme, QWidget *parent)
    : QWidget(parent), plateforme_(plateforme), dossier_(std::move(dossierProgramme))
{
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(QStringLiteral("Editeur de QCM - MalvEdit"));
    construireFenetre();
    brancher();

    // Start-up: the default file of the program directory.
    etat.FichierActif = QStringLiteral("BASE.MVQ");
    etat.ModeImport = false;
    titreFichier();
    Initialisation();
    Frame3->setTitle(QStringLiteral("Fiche de question"));
}

FormEdit::~FormEdit()
{
    delete choixFichier_.data();
}

QString FormEdit::messageBonneReponse()
{
    return QStringLiteral(
        "vous devez cocher une bonne réponse à votre question pour valider la saisie");
}

// ---------------------------------------------------------------------------
// The window

void FormEdit::construireFenetre()
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(233, 238, 246));
    setPalette(pal);
    setStyleSheet(QStringLiteral(
        "QGroupBox { color: #1f3c88; border: 1px solid #a9b8d6; border-radius: 6px;"
        " margin-top: 10px; padding: 8px 6px 6px 6px; background: #f8faff; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QLabel#LabelFichier { color: white; font-size: 15pt; font-weight: bold;"
        " padding: 8px 14px; border-radius: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3c88, stop:1 #4a78d0); }"
        "QLabel#Aide { color: #3a3a5a; font-style: italic; background: #fffbe6;"
        " border: 1px solid #e3d9a8; border-radius: 4px; padding: 4px 8px; }"
        "QLabel#LabelTotal { font-size: 16pt; font-weight: bold; color: #1f3c88; }"
        "QLabel#LabelEndommagees { color: #b00020; font-weight: bold; }"
        "QPushButton { padding: 5px 10px; }"
        "QPushButton#CommandAPropos { color: white; font-weight: bold; border-radius: 6px;"
        " border: 1px solid #1f3c88; padding: 8px 12px; background: #4a78d0; }"
        "QPushButton#CommandAPropos:hover { background: #5d8ae0; }"));

    LabelFichier = new LigneElidee(this);
    LabelFichier->setObjectName(QStringLiteral("LabelFichier"));
    LabelFichier->setTextFormat(Qt::PlainText);
    LabelFichier->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The about box, at the end of the title band where it widens nothing.
    CommandAPropos = new QPushButton(QStringLiteral("À &propos"), this);
    CommandAPropos->setObjectName(QStringLiteral("CommandAPropos"));

    auto *droite = new QVBoxLayout;
    droite->setSpacing(8);

    // Counts of the file.
    auto *comptes = new QHBoxLayout;
    auto *lblTotal = new QLabel(QStringLiteral("Nombre total de questions"), this);
    LabelTotal = new QLabel(QStringLiteral("0"), this);
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    comptes->addWidget(lblTotal);
    comptes->addStretch(1);
    comptes->addWidget(LabelTotal);
    droite->addLayout(comptes);
    LabelEndommagees = new QLabel(this);
    LabelEndommagees->setObjectName(QStringLiteral("LabelEndommagees"));
    LabelEndommagees->setWordWrap(true);
    LabelEndommagees->hide();
    droite->addWidget(LabelEndommagees);
    droite->addWidget(construireThemes(), 1);

    // Picture size and the media buttons.
    Frame4 = new QGroupBox(QStringLiteral("Taille de l'image"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *tailles = new QGridLayout(Frame4);
    groupeImage_ = new QButtonGroup(this);
    const char *nomsTailles[] = {"Origine", "Taille 1", "Taille 2", "Taille 3"};
    for (int i = 0; i < 4; ++i) {
        OptionImage[i] = new QRadioButton(QString::fromLatin1(nomsTailles[i]), Frame4);
        OptionImage[i]->setObjectName(fenetres::nomTableau("OptionImage", i));
        groupeImage_->addButton(OptionImage[i], i);
        tailles->addWidget(OptionImage[i], 0, i);
    }
    OptionImage[0]->setChecked(true);
    Label10 = new QLabel(QStringLiteral("Taille maxi  image     260 *195 "), Frame4);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setStyleSheet(QStringLiteral("color: #5a6480; font-size: 8pt;"));
    tailles->addWidget(Label10, 1, 0, 1, 4);
    Frame4->hide();
    droite->addWidget(Frame4);

    auto *medias = new QHBoxLayout;
    Command7 = new QPushButton(QStringLiteral("&Voir l'image"), this);
    Command7->setObjectName(QStringLiteral("Command7"));
    BoutMultimedia = new QPushButton(QStringLiteral("&Charger un fichier SON ou IMAGE"), this);
    BoutMultimedia->setObjectName(QStringLiteral("BoutMultimedia"));
    medias->addWidget(Command7);
    medias->addWidget(BoutMultimedia, 1);
    droite->addLayout(medias);

    auto *milieu = new QHBoxLayout;
    milieu->setSpacing(12);
    milieu->addWidget(construireCarte(), 3);
    milieu->addLayout(droite, 2);

    Aide = new QLabel(this);
    Aide->setObjectName(QStringLiteral("Aide"));
    Aide->setTextFormat(Qt::PlainText);
    Aide->setWordWrap(true);
    Aide->setMinimumHeight(Aide->fontMetrics().height() * 2 + 12);

    auto *tout = new QVBoxLayout(this);
    tout->setContentsMargins(12, 12, 12, 10);
    tout->setSpacing(10);
    auto *bandeau = new QHBoxLayout;
    bandeau->setSpacing(8);
    bandeau->addWidget(LabelFichier, 1);
    bandeau->addWidget(CommandAPropos);
    tout->addLayout(bandeau);
    tout->addLayout(milieu, 1);
    tout->addWidget(construireBoutons());
    tout->addWidget(Aide);
    // The design size where the screen has room, never more than it offers.
    QSize taille(1080, 760);
    // The window manager's title bar and borders come on top of the size
    // asked for: leave them room, or the bottom of the window is cut.
    const QSize cadre(16, 40);
    if (const QScreen *ecran = screen())
        taille = taille.boundedTo(ecran->availableGeometry().size() - cadre);
    resize(taille.expandedTo(minimumSizeHint()));

    // Frame titles in bold, their contents in the normal weight.
    for (QGroupBox *cadre : {Frame1, Frame3, Frame4, FrameThemes}) {
        for (QWidget *w : cadre->findChildren<QWidget *>()) {
            QFont f = w->font();
            f.setBold(false);
            w->setFont(f);
        }
        QFont f = cadre->font();
        f.setBold(true);
        cadre->setFont(f);
    }
}

QWidget *FormEdit::construireCarte()
{
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *g = new QGridLayout(Frame3);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);

    auto etiquette = [this](const QString &texte, bool carte = true) {
        auto *l = new QLabel(texte, Frame3);
        l->setStyleSheet(QStringLiteral("color: #1f3c88; font-weight: bold;"));
        if (carte)
            etiquettesCarte_ << l;
        return l;
    };
    QFont police = font();
    police.setPointSizeF(police.pointSizeF() + 1.5);

    // Number, count and mark.
    auto *haut = new QHBoxLayout;
    TextAffNumero = new QLineEdit(Frame3);
    TextAffNumero->setObjectName(QStringLiteral("TextAffNumero"));
    TextNbFiche = new QLineEdit(Frame3);
    TextNbFiche->setObjectName(QStringLiteral("TextNbFiche"));
    for (QLineEdit *e : {TextAffNumero, TextNbFiche}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(64);
    }
    CheckMarquage = new QCheckBox(QStringLiteral("Marquage de fiche"), Frame3);
    CheckMarquage->setObjectName(QStringLiteral("CheckMarquage"));
    haut->addWidget(etiquette(QStringLiteral("N° de question :"), false));
    haut->addWidget(TextAffNumero);
    haut->addWidget(new QLabel(QStringLiteral(" sur "), Frame3));
    haut->addWidget(TextNbFiche);
    LabelStatistiques = new QLabel(Frame3);
    LabelStatistiques->setObjectName(QStringLiteral("LabelStatistiques"));
    LabelStatistiques->setStyleSheet(
        QStringLiteral("QLabel { color: #5a3d8a; font-style: italic; padding-left: 10px; }"));
    LabelStatistiques->setToolTip(QStringLiteral(
        "Selon l'historique des parties : combien de fois la question a été posée et la part "
        "des bonnes réponses des joueurs."));
    haut->addWidget(LabelStatistiques);
    haut->addStretch(1);
    haut->addWidget(CheckMarquage);
    g->addLayout(haut, 0, 0, 1, 2);

    g->addWidget(etiquette(QStringLiteral("Question")), 1, 0, 1, 2);
    TextQuestion = new ZoneTexte(Frame3);
    TextQuestion->setObjectName(QStringLiteral("TextQuestion"));
    TextQuestion->setMaxLength(200);
    TextQuestion->setFont(police);
    TextQuestion->setMinimumHeight(TextQuestion->fontMetrics().lineSpacing() * 3 + 14);
    g->addWidget(TextQuestion, 2, 0, 1, 2);

    auto *lblBonne = etiquette(QStringLiteral("Bonne réponse"));
    g->addWidget(lblBonne, 3, 0);
    g->addWidget(etiquette(QStringLiteral("Réponses proposées")), 3, 1);
    groupeBonneReponse_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        OptionBonneReponse[i] = new QRadioButton(QString::number(i + 1), Frame3);
        OptionBonneReponse[i]->setObjectName(fenetres::nomTableau("OptionBonneReponse", i));
        OptionBonneReponse[i]->setToolTip(QStringLiteral("Bonne réponse"));
        groupeBonneReponse_->addButton(OptionBonneReponse[i], i);
        TextReponse[i] = new ZoneTexte(Frame3);
        TextReponse[i]->setObjectName(fenetres::nomTableau("TextReponse", i));
        TextReponse[i]->setMaxLength(i == 2 ? 50 : QuestionRecord::LgReponse);
        TextReponse[i]->setFont(police);
        TextReponse[i]->setMinimumHeight(TextReponse[i]->fontMetrics().lineSpacing() * 2 + 14);
        g->setRowStretch(4 + i, 2);
        TextReponse[i]->setFond(kVert);
        g->addWidget(OptionBonneReponse[i], 4 + i, 0, Qt::AlignCenter);
        g->addWidget(TextReponse[i], 4 + i, 1);
    }

    g->addWidget(etiquette(QStringLiteral("Commentaires sur la réponse")), 7, 0, 1, 2);
    TextExplic = new ZoneTexte(Frame3);
    TextExplic->setObjectName(QStringLiteral("TextExplic"));
    TextExplic->setMaxLength(200);
    TextExplic->setMinimumHeight(TextExplic->fontMetrics().lineSpacing() * 3 + 14);
    g->setRowStretch(2, 3);
    g->setRowStretch(8, 3);
    g->addWidget(TextExplic, 8, 0, 1, 2);

    etiqVide_ = new QLabel(QStringLiteral("Ce fichier ne contient encore aucune question.\n"
                                          "Cliquez sur « Nouvelle question » pour créer la "
                                          "première (un thème au moins doit exister)."),
                           Frame3);
    etiqVide_->setAlignment(Qt::AlignCenter);
    etiqVide_->setStyleSheet(QStringLiteral("color: #5a6480; font-size: 12pt;"));
    etiqVide_->hide();
    g->addWidget(etiqVide_, 9, 0, 1, 2);

    // Initials and attachment.
    auto *bas = new QHBoxLayout;
    TextAuteur = new QLineEdit(Frame3);
    TextAuteur->setObjectName(QStringLiteral("TextAuteur"));
    TextAuteur->setMaxLength(5);
    TextAuteur->setFixedWidth(80);
    TextAuteur->setStyleSheet(
        QStringLiteral("background: %1; font-weight: bold;").arg(kViolet.name()));
    Command3 = new BoutonSymbole(QStringLiteral("U"), Frame3);
    Command3->setObjectName(QStringLiteral("Command3"));
    LabelMedia = new QLabel(QStringLiteral("Nom du fichier : "), Frame3);
    LabelMedia->setObjectName(QStringLiteral("LabelMedia"));
    LabelFileMedia = new QLabel(Frame3);
    LabelFileMedia->setObjectName(QStringLiteral("LabelFileMedia"));
    LabelFileMedia->setTextFormat(Qt::PlainText);
    LabelFileMedia->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3c88;"));
    bas->addWidget(etiquette(QStringLiteral("Initiales de l'auteur :"), false));
    bas->addWidget(TextAuteur);
    bas->addStretch(1);
    bas->addWidget(Command3);
    bas->addWidget(LabelMedia);
    bas->addWidget(LabelFileMedia);
    g->addLayout(bas, 10, 0, 1, 2);
    return Frame3;
}

QWidget *FormEdit::construireThemes()
{
    // The picture, and over it the theme choice or the theme editing.
    auto *zone = new QWidget(this);
    auto *pile = new QGridLayout(zone);
    pile->setContentsMargins(0, 0, 0, 0);

    zoneImage_ = new QScrollArea(zone);
    zoneImage_->setAlignment(Qt::AlignCenter);
    zoneImage_->setStyleSheet(QStringLiteral("QScrollArea { background: #20242c; border: 1px solid"
                                             " #a9b8d6; border-radius: 6px; }"));
    ImageMedia = new QLabel;
    ImageMedia->setObjectName(QStringLiteral("ImageMedia"));
    ImageMedia->setAlignment(Qt::AlignCenter);
    zoneImage_->setWidget(ImageMedia);
    zoneImage_->setWidgetResizable(false);

    Frame1 = new QGroupBox(QStringLiteral("Choix du thème pour la question"), zone);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    auto *g1 = new QGridLayout(Frame1);
    g1->setVerticalSpacing(3);
    groupeThemes_ = new QButtonGroup(this);
    for (int k = 0; k < 9; ++k) {
        Theme[k] = new QRadioButton(Frame1);
        Theme[k]->setObjectName(fenetres::nomTableau("Theme", k));
        groupeThemes_->addButton(Theme[k], k);
        LabelTheme[k] = new QLabel(QStringLiteral("0"), Frame1);
        LabelTheme[k]->setObjectName(fenetres::nomTableau("LabelTheme", k));
        LabelTheme[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelTheme[k]->setMinimumWidth(48);
        LabelTheme[k]->setStyleSheet(QStringLiteral("color: #1f3c88;"));
        LabelTheme[k]->setToolTip(QStringLiteral("Nombre de questions de ce thème"));
        g1->addWidget(Theme[k], k, 0);
        g1->addWidget(LabelTheme[k], k, 1);
    }
    g1->setRowStretch(9, 1);
    Command4 = new QPushButton(QStringLiteral("&Editer les thèmes"), Frame1);
    Command4->setObjectName(QStringLiteral("Command4"));
    g1->addWidget(Command4, 10, 0, 1, 2, Qt::AlignRight);

    FrameThemes = new QGroupBox(QStringLiteral("Edition des thèmes"), zone);
    FrameThemes->setObjectName(QStringLiteral("FrameThemes"));
    FrameThemes->setAutoFillBackground(true);
    auto *g2 = new QGridLayout(FrameThemes);
    g2->setVerticalSpacing(3);
    for (int k = 0; k < 9; ++k) {
        ThemeEdit[k] = new QLineEdit(FrameThemes);
        ThemeEdit[k]->setObjectName(fenetres::nomTableau("ThemeEdit", k));
        ThemeEdit[k]->setMaxLength(ThemeTable::LgNom);
        ThemeEdit[k]->setEnabled(k == 0);
        auto *l = new QLabel(QStringLiteral("Thème %1 :").arg(k + 1), FrameThemes);
        l->setBuddy(ThemeEdit[k]);
        g2->addWidget(l, k, 0);
        g2->addWidget(ThemeEdit[k], k, 1);
    }
    g2->setRowStretch(9, 1);
    auto *ok = new QHBoxLayout;
    // "O&K": Alt+O opens the import file.
    Command5 = new QPushButton(QStringLiteral("O&K"), FrameThemes);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command6 = new QPushButton(QStringLiteral("&Annuler"), FrameThemes);
    Command6->setObjectName(QStringLiteral("Command6"));
    ok->addStretch(1);
    ok->addWidget(Command5);
    ok->addWidget(Command6);
    g2->addLayout(ok, 10, 0, 1, 2);
    FrameThemes->hide();

    // Inset so that the frames' titles stand on the window's background.
    auto *fondImage = new QWidget(zone);
    auto *marge = new QVBoxLayout(fondImage);
    marge->setContentsMargins(0, 10, 0, 0);
    marge->addWidget(zoneImage_);
    pile->addWidget(fondImage, 0, 0);
    fondImage->lower();
    pile->addWidget(Frame1, 0, 0);
    pile->addWidget(FrameThemes, 0, 0);
    zone->setMinimumSize(360, 330);
    return zone;
}

QWidget *FormEdit::construireBoutons()
{
    auto *zone = new QWidget(this);
    auto *g = new QGridLayout(zone);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);

    auto bouton = [zone](const QString &texte, const char *nom) {
        auto *b = new QPushButton(texte, zone);
        b->setObjectName(QString::fromUtf8(nom));
        return b;
    };
    Premier = bouton(QStringLiteral("<<"), "Premier");
    Precedent = bouton(QStringLiteral("<"), "Précédent");
    Suivant = bouton(QStringLiteral(">"), "Suivant");
    Dernier = bouton(QStringLiteral(">>"), "Dernier");
    Nouveau = bouton(QStringLiteral("&Nouvelle question"), "Nouveau");
    Supprimer = bouton(QStringLiteral("Supprimer"), "Supprimer");
    Fichier = bouton(QStringLiteral("&Fichier..."), "Fichier");
    Quitter = bouton(QStringLiteral("Quitter"), "Quitter");
    BoutFind = bouton(QStringLiteral("&Rechercher..."), "BoutFind");
    boutOpen = bouton(QStringLiteral("&Ouvrir le fichier d'importation"), "boutOpen");
    // "F&usion": Alt+F is "&Fichier...".
    BoutFusion = bouton(QStringLiteral("F&usion de fichiers"), "BoutFusion");
    Command1 = bouton(QStringLiteral("&Transfert de questions..."), "Command1");
    BoutPrint = bouton(QStringLiteral("&Impression..."), "BoutPrint");
    BoutImport = bouton(QStringLiteral("Importer des &questions..."), "BoutImport");

    QFont gros = Premier->font();
    gros.setBold(true);
    gros.setPointSizeF(gros.pointSizeF() + 2);
    for (QPushButton *b : {Premier, Precedent, Suivant, Dernier}) {
        b->setFont(gros);
        b->setMinimumWidth(52);
    }
    Nouveau->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Quitter->setMinimumWidth(110);

    auto *nav = new QHBoxLayout;
    for (QPushButton *b : {Premier, Precedent, Suivant, Dernier})
        nav->addWidget(b);
    nav->addSpacing(16);
    nav->addWidget(Nouveau);
    nav->addWidget(Supprimer);
    nav->addStretch(1);
    auto *lblFichier = new QLabel(QStringLiteral("Fichier :"), zone);
    LabelFichierActif = new LigneElidee(zone);
    LabelFichierActif->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelFichierActif->setMinimumWidth(LabelFichierActif->fontMetrics().averageCharWidth() * 14);
    LabelFichierActif->setObjectName(QStringLiteral("LabelFichierActif"));
    LabelFichierActif->setTextFormat(Qt::PlainText);
    LabelFichierActif->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3c88;"));
    nav->addWidget(lblFichier);
    nav->addSpacing(4);
    // A stretch factor, not only the minimum width: with an ignored size hint
    // and no stretch, a box layout squeezed below the row's size hints gives
    // the label its hint (none) while the label keeps its minimum width, and
    // its text is painted under the buttons that follow.
    nav->addWidget(LabelFichierActif, 1);
    nav->addSpacing(8);
    nav->addWidget(Fichier);
    g->addLayout(nav, 0, 0);

    auto *outils = new QHBoxLayout;
    for (QPushButton *b : {BoutFind, boutOpen, BoutFusion, Command1, BoutPrint, BoutImport})
        outils->addWidget(b);
    outils->addStretch(1);
    outils->addWidget(Quitter);
    g->addLayout(outils, 1, 0);

    // Hover help and tooltips.
    aideSur(Premier, QStringLiteral(
                         "Cliquez ici pour faire un saut jusqu'à la première question du prochain "
                         "thème. Toute saisie effectuée dans la question active sera mémorisée."));
    aideSur(Precedent, QStringLiteral("Cliquez ici pour passer à la question précédente. Toute "
                                      "saisie effectuée dans la question active sera mémorisée."));
    aideSur(Suivant, QStringLiteral("Cliquez ici pour passer à la question suivante. Toute saisie "
                                    "effectuée dans la question active sera mémorisée."));
    aideSur(Dernier, QStringLiteral("Cliquez ici pour passer à la dernière question. Toute saisie "
                                    "effectuée dans la question active sera mémorisée."));
    aideSur(Nouveau, QStringLiteral("Permet de créer une nouvelle question. Cliquez ici si vous "
                                    "venez d'ouvrir un nouveau fichier."));
    aideSur(Supprimer, QStringLiteral("Supprime la question affichée"));
    aideSur(Fichier, QStringLiteral("Ouvre un fichier existant ou permet de créer un nouveau "
                                    "fichier de questions"));
    aideSur(Quitter,
            QStringLiteral("Allez! vous avez raison!...Vous avez bien mieux à faire....."));
    aideSur(BoutFind, QStringLiteral("permet d'effectuer une recherche de question par son numéro "
                                     "ou un texte contenu dans la question."));
    aideSur(Command1, QStringLiteral("Permet de transférer des questions du fichier ouvert vers "
                                     "un autre fichier existant de votre choix"));
    aideSur(BoutPrint, QStringLiteral("D'après vous....A quoi sert ce bouton?..hé! hé!"));
    aideSur(CommandAPropos,
            QStringLiteral("La version de Malvido, ses licences et les crédits de son contenu."));
    BoutFind->setToolTip(
        QStringLiteral("Recherche d'une question soit par son numéro, soit par un mot clef."));
    boutOpen->setToolTip(QStringLiteral(
        "Permet de visualiser et éditer le fichier que vous souhaitez importer et que vous avez "
        "placé dans le répertoire d'importation"));
    BoutFusion->setToolTip(QStringLiteral(
        "Permet la fusion de toutes les fiches ou celles qui sont marquées du fichier "
        "d'importation vers le fichier principal."));
    BoutPrint->setToolTip(
        QStringLiteral("Impression rapide ou détaillée des questions existantes dans le fichier."));
    return zone;
}

void FormEdit::brancher()
{
    connect(Premier, &QPushButton::clicked, this, &FormEdit::Premier_Click);
    connect(Precedent, &QPushButton::clicked, this, &FormEdit::Precedent_Click);
    connect(Suivant, &QPushButton::clicked, this, &FormEdit::Suivant_Click);
    connect(Dernier, &QPushButton::clicked, this, &FormEdit::Dernier_Click);
    connect(Nouveau, &QPushButton::clicked, this, &FormEdit::Nouveau_Click);
    connect(Supprimer, &QPushButton::clicked, this, &FormEdit::Supprimer_Click);
    connect(Fichier, &QPushButton::clicked, this, &FormEdit::Fichier_Click);
    connect(Quitter, &QPushButton::clicked, this, &FormEdit::Quitter_Click);
    connect(CommandAPropos, &QPushButton::clicked, this, [this] {
        auto *box = new FormAPropos(QStringLiteral("MalvidoEdit"), this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    connect(Command4, &QPushButton::clicked, this, &FormEdit::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FormEdit::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &FormEdit::Command6_Click);
    for (int k = 0; k < 9; ++k) {
        connect(ThemeEdit[k], &QLineEdit::textChanged, this, [this, k] { ThemeEdit_Change(k); });
        connect(ThemeEdit[k], &QLineEdit::editingFinished, this, [this, k] {
            if (!FrameThemes->isHidden())
                VerifTrouThemes(k);
        });
        ThemeEdit[k]->installEventFilter(this);
        Theme[k]->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i) {
        OptionBonneReponse[i]->installEventFilter(this);
        connect(OptionBonneReponse[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            if (coche)
                couleursReponses(i);
        });
    }
    TextAuteur->installEventFilter(this);
    // A selection (by the program or the user) sizes the picture; a click
    // of the user also sounds for "Origine".
    for (int i = 0; i < 4; ++i) {
        connect(OptionImage[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            if (coche)
                appliquerTaille(i);
        });
        connect(OptionImage[i], &QRadioButton::clicked, this, [this, i] { OptionImage_Click(i); });
    }
}

void FormEdit::aideSur(QWidget *w, const QString &texte)
{
    aides_.insert(w, texte);
    w->installEventFilter(this);
}

bool FormEdit::eventFilter(QObject *objet, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (aides_.contains(objet))
            Aide->setText(aides_.value(objet));
        break;
    case QEvent::FocusIn:
        for (int i = 0; i < 3; ++i)
            if (objet == OptionBonneReponse[i])
                couleursReponses(i);
        for (int k = 0; k < 9; ++k)
            if (objet == Theme[k])
                themeEnGras(k);
        break;
    case QEvent::MouseButtonPress:
        // The initials come padded from the record; a click trims them, as
        // it trims a theme name.
        if (objet == TextAuteur)
            TextAuteur->setText(TextAuteur->text().trimmed());
        for (QLineEdit *e : ThemeEdit)
            if (objet == e)
                e->setText(e->text().trimmed());
        break;
    default: break;
    }
    return QWidget::eventFilter(objet, event);
}

void FormEdit::mouseMoveEvent(QMouseEvent *event)
{
    Aide->clear();
    QWidget::mouseMoveEvent(event);
}

void FormEdit::titreFichier()
{
    LabelFichier->setText(kTitreLigne + etat.FichierActif);
}

void FormEdit::couleursReponses(int bonne)
{
    for (int i = 0; i < 3; ++i)
        TextReponse[i]->setFond(i == bonne ? kJaune : kVert);
}

void FormEdit::themeEnGras(int k)
{
    for (int j = 0; j < 9; ++j) {
        QFont f = Theme[j]->font();
        f.setBold(j == k);
        Theme[j]->setFont(f);
    }
}

// Selects Theme(k), or no theme at all when k is not 0..8.
void FormEdit::selectionnerTheme(int k)
{
    if (k >= 0 && k < 9) {
        Theme[k]->setChecked(true);
        return;
    }
    groupeThemes_->setExclusive(false);
    for (QRadioButton *b : Theme)
        b->setChecked(false);
    groupeThemes_->setExclusive(true);
}

void FormEdit::selectionnerBonneReponse(int i)
{
    groupeBonneReponse_->setExclusive(false);
    for (int j = 0; j < 3; ++j)
        OptionBonneReponse[j]->setChecked(j == i);
    groupeBonneReponse_->setExclusive(true);
}

void FormEdit::montrerCarte(bool oui)
{
    for (QPushButton *b : {Dernier, Premier, Suivant, Precedent, Supprimer})
        b->setEnabled(oui);
    TextQuestion->setVisible(oui);
    for (int i = 0; i < 3; ++i) {
        TextReponse[i]->setVisible(oui);
        OptionBonneReponse[i]->setVisible(oui);
    }
    TextExplic->setVisible(oui);
    for (QWidget *w : etiquettesCarte_)
        w->setVisible(oui);
    etiqVide_->setVisible(!oui);
}

// ---------------------------------------------------------------------------
// Records

bool FormEdit::verrouiller()
{
    verrou_.reset();
    auto verrou = std::make_unique<QLockFile>(cheminFichierActif() + QStringLiteral(".lock"));
    // Only a lock whose editor is gone is taken over, however old the
    // lock of a running editor is.
    verrou->setStaleLockTime(0);
    if (verrou->tryLock(0)) {
        verrou_ = std::move(verrou);
        return true;
    }
    // No lock can be made (a read-only folder): nobody can write either.
    return verrou->error() != QLockFile::LockFailedError;
}

bool FormEdit::fichierEnPlace()
{
    if (etat.fichier.toujoursEnPlace())
        return true;
    plateforme_.dialogs.message(
        QStringLiteral("Le fichier « %1 » a été remplacé par un autre programme depuis son "
                       "ouverture : rien n'y a été écrit. Il est rouvert tel qu'il est maintenant.")
            .arg(etat.FichierActif),
        Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
    Initialisation();
    return false;
}

void FormEdit::chargerHistorique()
{
    historique::Historique h(dossier_, historique::Historique::Acces::Lecture);
    historiqueDisponible_ = h.disponible();
    bilan_ = h.bilanQuestions();
}

int FormEdit::marquerFiches(const std::vector<int> &fiches)
{
    if (isEnabled() && !Ecrit())
        return -1;
    auto refus = [&](const QString &raison) {
        plateforme_.dialogs.message(
            QStringLiteral("Les marques n'ont pas pu être écrites dans le fichier « %1 » : %2")
                .arg(etat.FichierActif, raison),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
        return -1;
    };
    // Cards already marked are not written: a file another editor holds
    // may still be asked for marks it already has.
    const std::vector<int> aMarquer = statistiques::sansMarque(etat.fichier, fiches);
    if (aMarquer.empty())
        return 0;
    if (etat.fichier.lectureSeule())
        return refus(QStringLiteral("le fichier est ouvert en lecture seule, un autre éditeur "
                                    "l'a ouvert."));
    if (!fichierEnPlace())
        return -1;
    QString erreur;
    const int marquees = statistiques::marquer(etat.fichier, aMarquer, &erreur);
    Lit();
    if (marquees < 0)
        return refus(erreur + QLatin1Char('.'));
    return marquees;
}

bool FormEdit::Initialisation()
{
    etat.fichier.close();
    LabelFichierActif->setText(etat.FichierActif);
    etat.CompteTheme.fill(0);
    etat.CompteEndommagees = 0;

    if (etat.ModeImport)
        QDir(dossier_).mkpath(QFileInfo(cheminFichierActif()).path());
    const bool partage = !verrouiller();
    if (!partage) {
        // Scratch copies left by a rewrite that a crash interrupted.
        durable::nettoyerBrouillons(cheminFichierActif());
        durable::nettoyerBrouillons(fichiers::cheminThemes(dossier_, etat.FichierActif));
    }
    etat.fichier.setLectureSeule(partage);
    // Said beside the file's name for as long as it lasts.
    if (partage)
        LabelFichierActif->setText(etat.FichierActif + QStringLiteral(" (lecture seule)"));
    const bool ouvert = etat.fichier.open(cheminFichierActif());
    etat.FicheCourante = 1;
    chargerHistorique();
    Lit();
    compterFichier(ouvert);
    montrerCarte(etat.NbFiches > 0);

    show();
    LitThemes();
    if (ouvert && partage)
        plateforme_.dialogs.message(
            QStringLiteral("Le fichier « %1 » est déjà ouvert par un autre éditeur de questions : "
                           "il est ouvert ici en lecture seule, et rien n'y sera enregistré. "
                           "Fermez l'autre éditeur, ou choisissez un autre fichier.")
                .arg(etat.FichierActif),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Fichier déjà ouvert"));
    if (!ouvert)
        plateforme_.dialogs.message(QStringLiteral("Impossible de charger le fichier sélectionné!"),
                                    Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
    plateforme_.dialogs.message(
        QStringLiteral("Pensez à saisir, une bonne fois pour toutes, vos initiales dans "
                       "l'emplacement violet afin que les questions que vous aurez créées portent "
                       "fièrement votre trace."),
        Buttons::Ok, Icon::None, QStringLiteral("Saisie des initiales de l'auteur des questions"));
    return ouvert;
}

void FormEdit::LitThemes()
{
    if (!FrameThemes->isHidden()) {
        FrameThemes->hide();
        Frame1->show();
    }
    // A file that could not be opened gets no theme file either.
    const QString cheminThemes = fichiers::cheminThemes(dossier_, etat.FichierActif);
    etat.themes = etat.fichier.isOpen() || QFileInfo::exists(cheminThemes)
                      ? themes::lire(cheminThemes)
                      : ThemeTable{};
    remplirEditionThemes();
    for (int k = 0; k < 9; ++k) {
        const QString nom = etat.themes.nom(k);
        Theme[k]->setText(legende(nom));
        Theme[k]->setVisible(!nom.isEmpty());
        LabelTheme[k]->setVisible(!nom.isEmpty() || etat.CompteTheme[k] > 0);
    }
}

// The entry boxes from the theme buffer, emptied from the last one down so
// that no gap warning fires on the way.
void FormEdit::remplirEditionThemes()
{
    for (int k = 8; k >= 0; --k)
        ThemeEdit[k]->setText(QString());
    for (int k = 0; k < 9; ++k) {
        const QString nom = etat.themes.nom(k);
        ThemeEdit[k]->setText(nom);
        if (!nom.isEmpty())
            ThemeEdit[k]->setEnabled(true);
    }
}

bool FormEdit::chargerImage(const QString &chemin)
{
    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(true);
    const QImage image = chemin.isEmpty() ? QImage() : lecteur.read();
    if (image.isNull()) {
        effacerImage();
        return false;
    }
    ImageMedia->setScaledContents(false);
    ImageMedia->setPixmap(QPixmap::fromImage(image));
    ImageMedia->resize(image.size());
    return true;
}

void FormEdit::compterFichier(bool ouvert)
{
    etat.NbFiches = ouvert ? static_cast<int>(etat.fichier.count()) : 0;
    etat.CompteTheme.fill(0);
    etat.CompteEndommagees = 0;
    if (ouvert) {
        const fiches::Comptage c = fiches::compter(etat.fichier);
        etat.CompteTheme = c.parTheme;
        etat.CompteEndommagees = c.endommagees;
    }
    TextNbFiche->setText(QString::number(etat.NbFiches));
    for (int k = 0; k < 9; ++k)
        LabelTheme[k]->setText(QString::number(etat.CompteTheme[k]));
    LabelTotal->setText(QString::number(etat.NbFiches));
    LabelEndommagees->setText(
        QStringLiteral("Fiches endommagées (thème inconnu) : %1").arg(etat.CompteEndommagees));
    LabelEndommagees->setVisible(etat.CompteEndommagees > 0);
}

void FormEdit::Recharger(int fiche)
{
    etat.fichier.close();
    compterFichier(etat.fichier.open(cheminFichierActif()));
    LitThemes();
    montrerCarte(etat.NbFiches > 0);
    etat.FicheCourante = qBound(1, fiche, qMax(1, etat.NbFiches));
    Lit();
}

void FormEdit::effacerImage()
{
    ImageMedia->clear();
    ImageMedia->resize(0, 0);
}

void FormEdit::appliquerTaille(int i)
{
    // The sizes are a picture's: a video or a sound keeps its kind.
    if (!genreMedia::taille(etat.TypeMediaCourant))
        return;
    etat.TypeMediaCourant = genreMedia::codeImage(i);
    const QPixmap image = ImageMedia->pixmap();
    if (image.isNull())
        return;
    // Always from the picture's own size.
    static constexpr double facteur[] = {1.0, 1.5, 2.0, 3.0};
    ImageMedia->setScaledContents(i > 0);
    ImageMedia->resize(qRound(image.width() * facteur[i]), qRound(image.height() * facteur[i]));
}

void FormEdit::OptionImage_Click(int i)
{
    if (i < 0 || i > genreMedia::TailleMax || !genreMedia::taille(etat.TypeMediaCourant))
        return;
    if (i == 0)
        plateforme_.chance.beep();
    if (!OptionImage[i]->isChecked())
        OptionImage[i]->setChecked(true); // sizes through its selection
    else
        appliquerTaille(i);
}

bool FormEdit::afficherMedia()
{
    const int t = etat.TypeMediaCourant;
    const bool son = genreMedia::estSon(t);
    const bool image = genreMedia::taille(t).has_value();
    const bool video = genreMedia::estVideo(t);
    const bool media = son || image || video;

    Command3->setText(son ? QStringLiteral("U") : QStringLiteral("µ"));
    Command3->setVisible(media);
    LabelMedia->setVisible(media);
    LabelFileMedia->setVisible(media);
    LabelFileMedia->setText(media ? etat.MediaCourant : QString());
    Frame4->setVisible(image || video);
    for (QRadioButton *b : OptionImage)
        b->setEnabled(image);
    if (!image) {
        effacerImage();
        return true;
    }
    const bool ok =
        chargerImage(fichiers::cheminMedia(dossier_, etat.FichierActif, etat.MediaCourant));
    // Selecting the size button sizes the picture; when it was selected
    // already, size it all the same.
    const int taille = *genreMedia::taille(t);
    if (OptionImage[taille]->isChecked())
        appliquerTaille(taille);
    else
        OptionImage[taille]->setChecked(true);
    return ok;
}

void FormEdit::Lit()
{
    const int n = etat.FicheCourante;
    etat.tampon = (n >= 1 && n <= etat.fichier.count()) ? etat.fichier.read(n) : QuestionRecord{};
    const QuestionRecord &r = etat.tampon;
    etat.MediaCourant = r.FichierMedia;
    etat.TypeMediaCourant = r.TypeMedia;
    if (!afficherMedia())
        plateforme_.dialogs.message(QStringLiteral("Impossible de trouver le fichier : \\") +
                                    etat.MediaCourant +
                                    QStringLiteral(" Le fichier a été déplacé ou effacé"));

    TextQuestion->setText(r.Question);
    for (int i = 0; i < 3; ++i)
        TextReponse[i]->setText(r.Reponses[i]);
    TextExplic->setText(r.Explication);
    // Any non-zero mark is ticked (-1 in files written elsewhere).
    CheckMarquage->setChecked(r.Marque != 0);
    const int bonne = r.bonneReponse() - 1;
    selectionnerBonneReponse(bonne);
    couleursReponses(bonne);
    themeEnGras(r.NumTheme);
    selectionnerTheme(r.NumTheme);
    TextAffNumero->setText(QString::number(etat.FicheCourante));
    LabelStatistiques->setVisible(historiqueDisponible_ && !r.Question.trimmed().isEmpty());
    LabelStatistiques->setText(statistiques::texte(bilan_, r));
    // The initials as stored: five characters.
    TextAuteur->setText(r.Auteur.leftJustified(QuestionRecord::LgAuteur, u' '));
}

bool FormEdit::Ecrit()
{
    if (etat.NbFiches <= 0)
        return true; // no card is shown
    QuestionRecord &r = etat.tampon;
    r.Question = TextQuestion->text();
    for (int i = 0; i < 3; ++i)
        r.Reponses[i] = TextReponse[i]->text();
    r.Explication = TextExplic->text();
    r.Auteur = TextAuteur->text();
    r.FichierMedia = etat.MediaCourant;
    r.TypeMedia = etat.TypeMediaCourant;
    // A ticked box keeps the mark as stored (-1 stays -1); a new tick is 1.
    if (!CheckMarquage->isChecked())
        r.Marque = 0;
    else if (r.Marque == 0)
        r.Marque = 1;
    // Without a selected theme (a damaged record) the theme read is kept.
    if (groupeThemes_->checkedId() >= 0)
        r.NumTheme = static_cast<std::uint8_t>(groupeThemes_->checkedId());
    for (int i = 0; i < 3; ++i)
        r.BonneReponse[i] = OptionBonneReponse[i]->isChecked() ? -1 : 0;
    themeEnGras(-1);

    // A card left unchanged is not written at all (a read-only file can be
    // browsed, and a card from elsewhere keeps its bytes): the card is
    // compared with the record as read, both in the form a store gives.
    QString erreur;
    const bool inchange =
        etat.FicheCourante <= etat.fichier.count() &&
        QuestionRecord::decode(etat.fichier.readRaw(etat.FicheCourante)).encode() == r.encode();
    if (!inchange && etat.fichier.lectureSeule())
        erreur = QStringLiteral("le fichier est ouvert en lecture seule, un autre éditeur l'a "
                                "ouvert");
    else if (!inchange && !fichierEnPlace())
        return false;
    const bool ok = inchange || (!etat.fichier.lectureSeule() &&
                                 fiches::ecrireFiche(etat.fichier, etat.FicheCourante, r, &erreur));
    TextAffNumero->setText(QString::number(etat.FicheCourante));
    if (!ok)
        plateforme_.dialogs.message(
            QStringLiteral("La question n'a pas pu être enregistrée dans le fichier « %1 » : %2")
                .arg(etat.FichierActif, erreur),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
    return ok;
}

bool FormEdit::bonneReponseChoisie() const
{
    return groupeBonneReponse_->checkedId() >= 0;
}

bool FormEdit::VerifBonneReponse(const QString &message)
{
    if (bonneReponseChoisie())
        return true;
    plateforme_.dialogs.message(message);
    return false;
}

bool FormEdit::quitterFiche(const QString &message)
{
    if (etat.NbFiches <= 0)
        return true;
    return VerifBonneReponse(message) && Ecrit();
}

void FormEdit::aller(int fiche)
{
    etat.FicheCourante = fiche;
    Lit();
}

// ---------------------------------------------------------------------------
// Navigation

void FormEdit::Precedent_Click()
{
    if (etat.FicheCourante < 2) {
        plateforme_.chance.beep();
        return;
    }
    if (quitterFiche())
        aller(etat.FicheCourante - 1);
}

void FormEdit::Suivant_Click()
{
    if (etat.FicheCourante >= etat.NbFiches) {
        plateforme_.chance.beep();
        return;
    }
    if (quitterFiche())
        aller(etat.FicheCourante + 1);
}

void FormEdit::Dernier_Click()
{
    if (etat.FicheCourante >= etat.NbFiches) {
        plateforme_.chance.beep();
        return;
    }
    if (quitterFiche())
        aller(etat.NbFiches);
}

void FormEdit::Premier_Click()
{
    if (etat.FicheCourante < 2) {
        plateforme_.chance.beep();
        return;
    }
    if (!quitterFiche())
        return;
    aller(fiches::premierDuThemePrecedent(etat.fichier, etat.FicheCourante, etat.tampon.NumTheme));
}

// ---------------------------------------------------------------------------
// New and delete

void FormEdit::Nouveau_Click()
{
    if (Theme[0]->text().trimmed().isEmpty()) {
        plateforme_.dialogs.message(
            QStringLiteral("Veuillez d'abord créer un thème au minimum pour les questions..."));
        return;
    }
    const QString initiales = TextAuteur->text();

    if (etat.NbFiches == 0) {
        etat.FicheCourante = 1;
        etat.NbFiches = 1;
        TextNbFiche->setText(QString::number(etat.NbFiches));
        TextQuestion->clear();
        for (ZoneTexte *t : TextReponse)
            t->clear();
        TextExplic->clear();
        TextAffNumero->setText(QString::number(etat.FicheCourante));
        montrerCarte(true);
        couleursReponses(-1);
        TextQuestion->setFocus();
        return;
    }

    if (!quitterFiche(QStringLiteral(
            "vous devez cocher une bonne réponse à votre question pour valider la saisie ; de "
            "plus, n'oubliez pas de changer le Thème de la question si nécessaire...")))
        return;
    etat.NbFiches += 1;
    etat.FicheCourante = etat.NbFiches;
    TextNbFiche->setText(QString::number(etat.NbFiches));
    TextQuestion->clear();
    TextExplic->clear();
    for (ZoneTexte *t : TextReponse) {
        t->clear();
        t->show();
    }
    couleursReponses(-1);
    selectionnerBonneReponse(-1);
    // After a damaged card (theme above 8: no theme button selected) the
    // new card takes the first theme, not the damaged number.
    if (groupeThemes_->checkedId() < 0)
        selectionnerTheme(0);
    for (QRadioButton *b : OptionBonneReponse)
        b->show();
    TextAuteur->setText(initiales);
    TextAffNumero->setText(QString::number(etat.FicheCourante));
    etat.TypeMediaCourant = genreMedia::code(GenreMedia::Aucun);
    etat.MediaCourant.clear();
    afficherMedia();
    TextQuestion->setFocus();
}

void FormEdit::Supprimer_Click()
{
    if (etat.NbFiches <= 1) {
        plateforme_.chance.beep();
        return;
    }
    const QString chemin = cheminFichierActif();
    if (!etat.fichier.isWritable()) {
        plateforme_.dialogs.message(
            QStringLiteral("Le fichier « %1 » ne peut pas être modifié : la question n'a pas été "
                           "supprimée.")
                .arg(etat.FichierActif),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    if (!fichierEnPlace())
        return;
    // A new card not stored yet is not in the file: nothing to rewrite.
    const bool dansLeFichier = etat.FicheCourante <= etat.fichier.count();
    QString erreur;
    etat.fichier.close();
    const bool ok = !dansLeFichier || fiches::supprimer(chemin, etat.FicheCourante, &erreur);
    etat.fichier.open(chemin);
    if (!ok) {
        plateforme_.dialogs.message(
            QStringLiteral("La question n'a pas pu être supprimée ; le fichier « %1 » est resté "
                           "tel qu'il était.\n%2")
                .arg(etat.FichierActif, erreur),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    etat.NbFiches -= 1;
    if (etat.FicheCourante > etat.NbFiches)
        etat.FicheCourante = etat.NbFiches;
    TextNbFiche->setText(QString::number(etat.NbFiches));
    Lit();
}

// ---------------------------------------------------------------------------
// Themes

void FormEdit::Command4_Click()
{
    FrameThemes->show();
    FrameThemes->raise();
    Frame1->hide();
}

void FormEdit::ThemeEdit_Change(int k)
{
    if (k < 0 || k >= 8)
        return;
    // While a name is typed the box may be empty for a moment (a name
    // replaced by erasing it first): the gap is only checked when the box
    // is left or the names are stored.
    if (!ThemeEdit[k]->text().trimmed().isEmpty())
        ThemeEdit[k + 1]->setEnabled(true);
    else if (ThemeEdit[k + 1]->text().trimmed().isEmpty())
        ThemeEdit[k + 1]->setEnabled(false);
}

bool FormEdit::VerifTrouThemes(int k)
{
    if (verifTrou_)
        return true;
    bool trou = false;
    for (int j = (k < 0 ? 0 : k); j < (k < 0 ? 8 : qMin(k + 1, 8)); ++j) {
        if (!ThemeEdit[j]->text().trimmed().isEmpty())
            continue;
        bool suite = false;
        for (int s = j + 1; s < 9; ++s)
            suite = suite || !ThemeEdit[s]->text().trimmed().isEmpty();
        if (!suite)
            continue;
        if (!trou) {
            verifTrou_ = true;
            plateforme_.dialogs.message(
                QStringLiteral("Ne laissez jamais un champ vide entre deux thèmes! "));
            verifTrou_ = false;
        }
        trou = true;
        ThemeEdit[j]->setText(QStringLiteral("***"));
    }
    return !trou;
}

void FormEdit::Command5_Click()
{
    VerifTrouThemes(-1);
    FrameThemes->hide();
    Frame1->show();
    for (int k = 0; k < 9; ++k) {
        etat.themes.setNom(k, ThemeEdit[k]->text());
        Theme[k]->setText(legende(ThemeEdit[k]->text()));
    }
    QString erreur;
    if (!themes::ecrire(fichiers::cheminThemes(dossier_, etat.FichierActif), etat.themes, &erreur))
        plateforme_.dialogs.message(
            QStringLiteral("Les noms des thèmes n'ont pas pu être enregistrés : %1").arg(erreur),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
    LitThemes();
}

void FormEdit::Command6_Click()
{
    FrameThemes->hide();
    Frame1->show();
    remplirEditionThemes();
}

// ---------------------------------------------------------------------------
// Other file, quitting

void FormEdit::prendre(QWidget *outil)
{
    outilActif_ = outil;
    setEnabled(false);
}

bool FormEdit::rendre(QWidget *outil)
{
    if (outilActif_ && outilActif_ != outil)
        return false;
    outilActif_ = nullptr;
    setEnabled(true);
    activateWindow();
    return true;
}

void FormEdit::Fichier_Click()
{
    if (!quitterFiche())
        return;
    // A window of its own: a disabled parent would disable it too.
    auto *choix = new form_fichier(plateforme_, dossier_, form_fichier::Programme::Editeur);
    choix->surOuvrir = [this](const QString &nom) {
        etat.FichierActif = nom;
        titreFichier();
        Initialisation();
    };
    choix->surNouveau = [this](const QString &nom) {
        etat.FichierActif = nom;
        titreFichier();
        LabelFichierActif->setText(nom);
        Initialisation();
    };
    choix->surFermeture = [this, choix] {
        rendre(choix);
        choix->deleteLater();
    };
    choixFichier_ = choix;
    prendre(choix);
    fenetres::garderAuDessus(choix, this);
    fenetres::centrerSur(choix, this);
    choix->show();
    choix->raise();
    choix->activateWindow();
}

void FormEdit::Quitter_Click()
{
    if (etat.ModeImport) {
        plateforme_.dialogs.message(QStringLiteral(
            "Le fichier ouvert actuellement est le fichier d'importation; vous devez revenir au "
            "fichier PRINCIPAL pour pouvoir quitter le programme."));
        return;
    }
    // A card without a good answer is not left: the message asks to tick
    // one, and quitting is done once it is ticked.
    if (etat.NbFiches > 0 && !VerifBonneReponse())
        return;
    finir();
    close();
}

void FormEdit::finir()
{
    if (fini_)
        return;
    fini_ = true;
    if (!etat.ModeImport) {
        if (etat.NbFiches > 0 && bonneReponseChoisie())
            Ecrit();
        const bool modifiable =
            etat.fichier.isOpen() && etat.fichier.isWritable() && etat.fichier.toujoursEnPlace();
        etat.fichier.close();
        QString erreur;
        if (modifiable && !fiches::trierParTheme(cheminFichierActif(), &erreur))
            plateforme_.dialogs.message(
                QStringLiteral("Le fichier « %1 » n'a pas pu être classé par thème ; il est resté "
                               "tel qu'il était.\n%2")
                    .arg(etat.FichierActif, erreur),
                Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
    }
    etat.fichier.close();
    verrou_.reset();
    delete choixFichier_.data();
    if (surFin)
        surFin();
}

void FormEdit::closeEvent(QCloseEvent *event)
{
    // The frame quits as the Quitter button does: what is refused keeps
    // the editor open with the card as typed.
    if (!fini_ && etat.ModeImport) {
        plateforme_.dialogs.message(QStringLiteral(
            "Le fichier ouvert actuellement est le fichier d'importation; vous devez revenir au "
            "fichier PRINCIPAL pour pouvoir quitter le programme."));
        event->ignore();
        return;
    }
    if (!fini_ && etat.NbFiches > 0 && !VerifBonneReponse()) {
        event->ignore();
        return;
    }
    finir();
    event->accept();
}
