// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormEdit.h"

#include "APropos.h"
#include "BilanFiche.h"
#include "DurableFile.h"
#include "Fenetres.h"
#include "Fiches.h"
#include "Fichiers.h"
#include "Themes.h"
#include "form_fichier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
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
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace
{

// Background of the answer box holding the good answer.
const QColor kJaune(255, 255, 192);  // the good answer
const QColor kVert(192, 255, 192);   // the other answers
const QColor kViolet(216, 184, 255); // the author's initials
const QString kTitreLigne =
    QStringLiteral("Malvido - Editeur de questions   -- > Fichier ouvert : ");
const QString kTitre = QStringLiteral("Editeur de QCM - MalvEdit");
// Shown beside the card's number and added to the window title while the file is read-only.
const QString kLectureSeule = QStringLiteral("(lecture seule)");
// How often the lock of a read-only file is looked at, besides every change
// of its folder: a lock left by an editor that ended changes nothing there.
constexpr int kDelaiVerrou = 2000;

// A line of text that never widens its window: what does not fit is cut
// with an ellipsis (text() keeps the whole text).
class LigneElidee : public QLabel
{
  public:
    using QLabel::QLabel;
    // The label may shrink to an ellipsis and its margins, so however long the text is, the layout
    // can squeeze it; the height stays QLabel's.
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
        // Only the frame is painted through QFrame, so QLabel's own full text never shows; the
        // text is cut in the middle to the inner width, keeping its start and its end.
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect zone = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const QString vu = fontMetrics().elidedText(text(), Qt::ElideMiddle, zone.width());
        style()->drawItemText(&p, zone, int(alignment()), palette(), isEnabled(), vu,
                              foregroundRole());
    }
};

// Each control of a frame shown or hidden on its own lays the whole frame
// out again: while one of these lives, the frame's layout waits, and it
// lays the frame out once at the end.
class UneMiseEnPage
{
  public:
    explicit UneMiseEnPage(QWidget *cadre) : grille_(cadre->layout())
    {
        // With the frame's layout disabled, each child shown or hidden no longer lays the frame
        // out.
        grille_->setEnabled(false);
    }
    ~UneMiseEnPage()
    {
        // Enabled again and activated, the layout runs once for all the changes made while it
        // waited.
        grille_->setEnabled(true);
        grille_->activate();
    }
    // Not copyable, so a frame's layout is never enabled and laid out twice by the same pass.
    UneMiseEnPage(const UneMiseEnPage &) = delete;
    UneMiseEnPage &operator=(const UneMiseEnPage &) = delete;

  private:
    QLayout *grille_;
};

// Sizes follow the application's font, which follows the desktop's: a font
// is the application's made larger or smaller (in points, or in pixels
// where the desktop gives it so), never a size of its own.
QFont relative(QFont police, double facteur, bool gras = false)
{
    // A size in points is scaled as is; a size in pixels is rounded and kept at 1 or more: 10 pt ×
    // 1.5 gives 15 pt, 13 px × 0.85 gives 11 px.
    if (police.pointSizeF() > 0)
        police.setPointSizeF(police.pointSizeF() * facteur);
    else if (police.pixelSize() > 0)
        police.setPixelSize(qMax(1, qRound(police.pixelSize() * facteur)));
    if (gras)
        police.setBold(true);
    return police;
}

// The frames' title lies across their top border: the room above and below
// the border follows the title's height.
int margeCadres(const QFont &police)
{
    // Half the height of the bold title plus 2: a title 17 pixels high gives 10.
    return QFontMetrics(relative(police, 1.0, true)).height() / 2 + 2;
}

QString styleCadres(const QFont &police)
{
    const int demi = margeCadres(police);
    // The same value serves as the top margin and the top padding, so the title sits across the
    // border with equal room above and below.
    return QStringLiteral(
               "QGroupBox { color: #1f3c88; border: 1px solid #a9b8d6; border-radius: 6px;"
               " margin-top: %1px; padding: %1px 6px 6px 6px; background: #f8faff; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }")
        .arg(demi);
}
// Watches the first paint of a window (a window whose children cover it is
// never sent a paint event of its own: the first paint of any of its
// widgets counts), then tells it once that pass is over and goes.
class GuetteAffichage : public QObject
{
  public:
    GuetteAffichage(QWidget *fenetre, std::function<void()> fait)
        : QObject(fenetre), fenetre_(fenetre), fait_(std::move(fait))
    {
        // Installed on the application so that the paint events of every widget pass through it;
        // the window is its parent, so it goes with the window if it is never painted.
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // vu_ keeps a second paint, arriving before the queued call runs, from starting it again.
        if (!vu_ && evenement->type() == QEvent::Paint && objet->isWidgetType() &&
            static_cast<QWidget *>(objet)->window() == fenetre_) {
            vu_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so the callback runs after the paint pass in progress is over, then the
            // watcher deletes itself.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    fait_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // Returning false lets every event reach its widget.
        return false;
    }

  private:
    QWidget *fenetre_;
    std::function<void()> fait_;
    bool vu_ = false;
};

// A caption made of data shows its "&" as typed.
QString legende(const QString &texte)
{
    QString t = texte;
    // A caption taken from data would make "&" a shortcut marker: "Art & culture" becomes "Art &&
    // culture", which shows as typed.
    return t.replace(u'&', QStringLiteral("&&"));
}

} // namespace

QString EtatEditeur::cheminFichier(const QString &dossierProgramme) const
{
    // The import flag chooses between the Import folder and the program directory, with the same
    // file name.
    return ModeImport ? fichiers::cheminImport(dossierProgramme, FichierActif)
                      : fichiers::cheminQuestions(dossierProgramme, FichierActif);
}

FormEdit::FormEdit(Platform &plateforme, QString dossierProgramme, QWidget *parent)
    : QWidget(parent), plateforme_(plateforme), dossier_(std::move(dossierProgramme))
{
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(kTitre);
    construireFenetre();
    // Controls are built before they are connected, and both before the session opens the file.
    brancher();
    new GuetteAffichage(this, [this] { premierAffichageFait(); });
    // Scratch copies that killed rewrites left behind, once on screen.
    apresPremierAffichage([this] { fichiers::enleverBrouillons(dossier_); });

    // Start-up: the default file of the program directory.
    etat.FichierActif = QStringLiteral("BASE.MVQ");
    etat.ModeImport = false;
    titreFichier(etat.FichierActif);
    // The session opens the default file and fills the window through the display methods.
    Initialisation();
    Frame3->setTitle(QStringLiteral("Fiche de question"));
}

FormEdit::~FormEdit()
{
    // The file chooser is created without a parent (Fichier_Click), so it is deleted here rather
    // than with this window.
    delete choixFichier_.data();
}

// ---------------------------------------------------------------------------
// The window

void FormEdit::construireFenetre()
{
    // Mouse tracking sends moves without a button held, so moving over the window's background
    // clears the help line (mouseMoveEvent).
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(233, 238, 246));
    setPalette(pal);
    // No size of a font nor of a control that holds text is given in
    // pixels here: they follow the application's font (relative()), and
    // the layouts grow with them.
    setStyleSheet(
        styleCadres(font()) +
        QStringLiteral(
            "QLabel#LabelFichier { color: white;"
            " padding: 8px 14px; border-radius: 6px;"
            " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3c88, stop:1 #4a78d0); "
            "}"
            "QLabel#Aide { color: #3a3a5a; font-style: italic; background: #fffbe6;"
            " border: 1px solid #e3d9a8; border-radius: 4px; padding: 4px 8px; }"
            "QLabel#LabelTotal { color: #1f3c88; }"
            "QLabel#LabelEndommagees { color: #b00020; font-weight: bold; }"
            "QPushButton { padding: 5px 10px; }"
            "QPushButton#CommandAPropos { color: white; font-weight: bold; border-radius: 6px;"
            " border: 1px solid #1f3c88; padding: 8px 12px; background: #4a78d0; }"
            "QPushButton#CommandAPropos:hover { background: #5d8ae0; }"));

    LabelFichier = new LigneElidee(this);
    LabelFichier->setObjectName(QStringLiteral("LabelFichier"));
    LabelFichier->setTextFormat(Qt::PlainText);
    LabelFichier->setFont(relative(font(), 1.5, true));
    // An ignored horizontal size hint lets a long file name be cut instead of widening the window.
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
    LabelTotal->setFont(relative(font(), 1.6, true));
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
    // Button ids 0..3 in the group are the size codes passed to appliquerTaille and
    // OptionImage_Click.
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
    Label10->setStyleSheet(QStringLiteral("color: #5a6480;"));
    Label10->setFont(relative(font(), 0.85));
    tailles->addWidget(Label10, 1, 0, 1, 4);
    // Hidden until the attachment is a picture or a video (montrerMedia).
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
    // The card takes three parts of the width, the right column two.
    milieu->addWidget(construireCarte(), 3);
    milieu->addLayout(droite, 2);

    Aide = new QLabel(this);
    Aide->setObjectName(QStringLiteral("Aide"));
    Aide->setTextFormat(Qt::PlainText);
    Aide->setWordWrap(true);
    // Two lines of text plus its padding, so the window does not jump when a help text wraps.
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
    // Sized for the screen the window is on, without its taskbars.
    if (const QScreen *ecran = screen())
        resize(tailleSur(ecran->availableGeometry().size()));
}

QSize FormEdit::tailleSur(const QSize &ecran) const
{
    // The design size where the screen has room; never less than the
    // controls need, which grows with the font.
    QSize taille(1080, 760);
    // The window manager's title bar and borders come on top of the size
    // asked for: leave them room, or the bottom of the window is cut.
    const QSize cadre(16, 40);
    // E.g. an available area of 1366×728 bounds the design size to 1080×688, which is then raised
    // to what the controls need if that is more.
    taille = taille.boundedTo(ecran - cadre);
    return taille.expandedTo(minimumSizeHint());
}

QWidget *FormEdit::construireCarte()
{
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *g = new QGridLayout(Frame3);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);

    // Labels of the card itself are collected so that montrerCarte hides them with the card; the
    // number and initials labels stay.
    auto etiquette = [this](const QString &texte, bool carte = true) {
        auto *l = new QLabel(texte, Frame3);
        l->setStyleSheet(QStringLiteral("color: #1f3c88; font-weight: bold;"));
        if (carte)
            etiquettesCarte_ << l;
        return l;
    };
    const QFont police = relative(font(), 1.15);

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
        // Room for the largest count of a file (32 767) and the box's margins.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    }
    CheckMarquage = new QCheckBox(QStringLiteral("Marquage de fiche"), Frame3);
    CheckMarquage->setObjectName(QStringLiteral("CheckMarquage"));
    haut->addWidget(etiquette(QStringLiteral("N° de question :"), false));
    haut->addWidget(TextAffNumero);
    haut->addWidget(new QLabel(QStringLiteral(" sur "), Frame3));
    haut->addWidget(TextNbFiche);
    LabelLectureSeule = new QLabel(kLectureSeule, Frame3);
    LabelLectureSeule->setObjectName(QStringLiteral("LabelLectureSeule"));
    LabelLectureSeule->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    LabelLectureSeule->setToolTip(
        QStringLiteral("Un autre éditeur a ouvert ce fichier : il peut être consulté, imprimé "
                       "ou exporté ici, mais pas modifié."));
    LabelLectureSeule->hide();
    // A left margin of one average character keeps the mark off the count box.
    LabelLectureSeule->setContentsMargins(LabelLectureSeule->fontMetrics().averageCharWidth(), 0, 0,
                                          0);
    haut->addWidget(LabelLectureSeule);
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
    // Three lines of text plus the box's margins.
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
        // The third answer holds at most 50 characters, the first two FicheQuestion::LgReponse.
        TextReponse[i]->setMaxLength(i == 2 ? 50 : FicheQuestion::LgReponse);
        TextReponse[i]->setFont(police);
        TextReponse[i]->setMinimumHeight(TextReponse[i]->fontMetrics().lineSpacing() * 2 + 14);
        // Answer rows stretch by 2, the question and commentary rows by 3 (set below), so extra
        // height goes mostly to the longer texts.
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

    // Shown in place of the card when montrerCarte hides it.
    etiqVide_ = new QLabel(QStringLiteral("Ce fichier ne contient encore aucune question.\n"
                                          "Cliquez sur « Nouvelle question » pour créer la "
                                          "première (un thème au moins doit exister)."),
                           Frame3);
    etiqVide_->setAlignment(Qt::AlignCenter);
    etiqVide_->setStyleSheet(QStringLiteral("color: #5a6480;"));
    etiqVide_->setFont(relative(font(), 1.25));
    etiqVide_->hide();
    g->addWidget(etiqVide_, 9, 0, 1, 2);

    // Initials and attachment.
    auto *bas = new QHBoxLayout;
    TextAuteur = new QLineEdit(Frame3);
    TextAuteur->setObjectName(QStringLiteral("TextAuteur"));
    TextAuteur->setMaxLength(5);
    // Five of the widest letters in bold, and the box's margins.
    TextAuteur->setFixedWidth(
        QFontMetrics(relative(font(), 1.0, true)).horizontalAdvance(QStringLiteral("WWWWW")) + 16);
    TextAuteur->setStyleSheet(
        QStringLiteral("background: %1; font-weight: bold;").arg(kViolet.name()));
    // Starts on the loudspeaker code; montrerMedia sets "U" or "µ" from the attachment's kind.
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
    // Created without a parent: setWidget gives it to the scroll area.
    ImageMedia = new QLabel;
    ImageMedia->setObjectName(QStringLiteral("ImageMedia"));
    ImageMedia->setAlignment(Qt::AlignCenter);
    zoneImage_->setWidget(ImageMedia);
    // The label keeps the size chargerImage and appliquerTaille give it, and the area scrolls when
    // it is larger.
    zoneImage_->setWidgetResizable(false);

    Frame1 = new QGroupBox(QStringLiteral("Choix du thème pour la question"), zone);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Filled backgrounds let each frame cover the picture lying under it in the same grid cell.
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
        LabelTheme[k]->setMinimumWidth(
            LabelTheme[k]->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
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
        ThemeEdit[k]->setMaxLength(TableThemes::LgNom);
        // Only the first name is open at first; remplirEditionThemes opens those that hold a name
        // and ouvrirThemeSaisi opens others.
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
    // Its border lies where the frames' border does, under their title.
    marge->setContentsMargins(0, margeCadres(font()), 0, 0);
    marge->addWidget(zoneImage_);
    pile->addWidget(fondImage, 0, 0);
    // Picture and frames share cell 0,0; lowering the picture puts the frames over it.
    fondImage->lower();
    pile->addWidget(Frame1, 0, 0);
    pile->addWidget(FrameThemes, 0, 0);
    // Room for a picture; the frames above it ask for what their names
    // need (a minimum size given to the whole zone would hide theirs).
    zoneImage_->setMinimumSize(360, 320);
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
    aideSur(BoutImport, QStringLiteral("Ajoute au fichier ouvert les questions d'un fichier "
                                       "GIFT, Aiken, Moodle XML ou CSV (tableur)."));

    const QFont gros = relative(Premier->font(), 1.2, true);
    for (QPushButton *b : {Premier, Precedent, Suivant, Dernier}) {
        b->setFont(gros);
        // Navigation buttons are at least three times their font's height wide.
        b->setMinimumWidth(QFontMetrics(gros).height() * 3);
    }
    Nouveau->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Room for about sixteen average characters.
    Quitter->setMinimumWidth(Quitter->fontMetrics().averageCharWidth() * 16);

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
    // Offered beside the name of a read-only file once its other editor
    // has let it go.
    CommandEcriture = bouton(QStringLiteral("Passer en écriture"), "CommandEcriture");
    CommandEcriture->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3c88;"));
    CommandEcriture->setToolTip(
        QStringLiteral("L'autre éditeur a fermé ce fichier : il peut maintenant être modifié "
                       "ici, tel qu'il est à présent."));
    CommandEcriture->hide();
    nav->addWidget(CommandEcriture);
    nav->addSpacing(8);
    nav->addWidget(Fichier);
    g->addLayout(nav, 0, 0);

    // The tool buttons on one row where it fits a screen 1024 pixels wide;
    // in a larger font, on two.
    const std::array<QPushButton *, 6> lesOutils{BoutFind, boutOpen,  BoutFusion,
                                                 Command1, BoutPrint, BoutImport};
    // The row's natural width: Quitter and the six tools, each with its spacing.
    int largeur = Quitter->sizeHint().width();
    for (QPushButton *b : lesOutils)
        largeur += b->sizeHint().width() + g->horizontalSpacing();
    // E.g. a sum of 1100 gives two rows: the first four tools on the first row; new, delete,
    // printing, import and Quitter on the second.
    const bool uneLigne = largeur <= 1000;
    auto *outils = new QHBoxLayout;
    // On one row both names stand for the same layout, so the loop below fills a single row.
    auto *outils2 = uneLigne ? outils : new QHBoxLayout;
    // On two rows, the second takes the new and delete buttons too, and
    // leaves the first row's room to the file's name.
    if (!uneLigne) {
        nav->removeWidget(Nouveau);
        nav->removeWidget(Supprimer);
        outils2->addWidget(Nouveau);
        outils2->addWidget(Supprimer);
        outils2->addSpacing(16);
    }
    for (size_t i = 0; i < lesOutils.size(); ++i)
        (i < 4 ? outils : outils2)->addWidget(lesOutils[i]);
    outils2->addStretch(1);
    outils2->addWidget(Quitter);
    g->addLayout(outils, 1, 0);
    if (!uneLigne) {
        // The stretch pushes the first row's tools to the left when Quitter sits on the second
        // row.
        outils->addStretch(1);
        g->addLayout(outils2, 2, 0);
    }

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
        // Deleted when closed; open() shows it as a window-modal dialog.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    connect(Command4, &QPushButton::clicked, this, &FormEdit::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FormEdit::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &FormEdit::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &FormEdit::Command7_Click);
    connect(CommandEcriture, &QPushButton::clicked, this, &FormEdit::CommandEcriture_Click);
    for (int k = 0; k < 9; ++k) {
        // Each keystroke in a name goes to the session; the gap check runs when typing ends, and
        // only while the editing frame is shown.
        connect(ThemeEdit[k], &QLineEdit::textChanged, this, [this, k] { ThemeEdit_Change(k); });
        connect(ThemeEdit[k], &QLineEdit::editingFinished, this, [this, k] {
            if (!FrameThemes->isHidden())
                VerifTrouThemes(k);
        });
        // These filters let eventFilter handle focus and clicks on the theme names and buttons.
        ThemeEdit[k]->installEventFilter(this);
        Theme[k]->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i) {
        OptionBonneReponse[i]->installEventFilter(this);
        connect(OptionBonneReponse[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            // Only the button being checked recolours the answers, not the one being unchecked.
            if (coche)
                couleursReponses(i);
        });
    }
    TextAuteur->installEventFilter(this);
    // A selection (by the program or the user) sizes the picture; a click
    // of the user also sounds for "Origine".
    for (int i = 0; i < 4; ++i) {
        connect(OptionImage[i], &QRadioButton::toggled, this, [this, i](bool coche) {
            // Any selection, by the program or the user, sizes the picture.
            if (coche)
                appliquerTaille(i);
        });
        // clicked comes only from the user, so only the user's choice is passed to the session.
        connect(OptionImage[i], &QRadioButton::clicked, this, [this, i] { OptionImage_Click(i); });
    }
}

void FormEdit::aideSur(QWidget *w, const QString &texte)
{
    // aides_ maps each widget to its help text for the Enter and MouseMove events.
    aides_.insert(w, texte);
    w->installEventFilter(this);
}

bool FormEdit::eventFilter(QObject *objet, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        // A widget without help text leaves the help line as it is.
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
    // The event is never consumed: each widget still handles it.
    return QWidget::eventFilter(objet, event);
}

void FormEdit::mouseMoveEvent(QMouseEvent *event)
{
    // Reached only when the pointer moves over the window itself, not over a child, so leaving the
    // controls clears the help.
    Aide->clear();
    QWidget::mouseMoveEvent(event);
}

void FormEdit::titreFichier(const QString &nom)
{
    LabelFichier->setText(kTitreLigne + nom);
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
        // Only button k turns bold; a k outside 0..8 leaves every one normal.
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
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while every
    // button is cleared.
    groupeThemes_->setExclusive(false);
    for (QRadioButton *b : Theme)
        b->setChecked(false);
    groupeThemes_->setExclusive(true);
}

void FormEdit::selectionnerBonneReponse(int i)
{
    // Exclusivity is lifted so that an i outside 0..2 leaves every button unchecked.
    groupeBonneReponse_->setExclusive(false);
    for (int j = 0; j < 3; ++j)
        OptionBonneReponse[j]->setChecked(j == i);
    groupeBonneReponse_->setExclusive(true);
}

void FormEdit::montrerCarte(bool oui)
{
    for (QPushButton *b : {Dernier, Premier, Suivant, Precedent, Supprimer})
        b->setEnabled(oui);
    // Called after the buttons are enabled, so a read-only file still has delete closed.
    appliquerLectureSeule();
    // Lives to the end of the function, so the frame is laid out once after every show and hide
    // below.
    const UneMiseEnPage carte(Frame3);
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
// The view of the session

void FormEdit::brancherOutil(Outil outil, QObject *contexte, std::function<void()> action)
{
    QAbstractButton *bouton = nullptr;
    switch (outil) {
    case Outil::Rechercher: bouton = BoutFind; break;
    case Outil::OuvrirImport: bouton = boutOpen; break;
    case Outil::Fusion: bouton = BoutFusion; break;
    case Outil::Transfert: bouton = Command1; break;
    case Outil::Imprimer: bouton = BoutPrint; break;
    case Outil::Importer: bouton = BoutImport; break;
    case Outil::Multimedia: bouton = BoutMultimedia; break;
    case Outil::Media: bouton = Command3; break;
    }
    // The connection goes with contexte, so an action ends when its object is destroyed.
    connect(bouton, &QAbstractButton::clicked, contexte, std::move(action));
}

bool FormEdit::Initialisation()
{
    return session_.ouvrir();
}

void FormEdit::apresPremierAffichage(std::function<void()> plusTard)
{
    // Once the window has been painted the action runs at once; before, it waits for
    // premierAffichageFait.
    if (affiche_)
        plusTard();
    else
        plusTard_.push_back(std::move(plusTard));
}

void FormEdit::premierAffichageFait()
{
    affiche_ = true;
    // The list is emptied before the actions run: one that calls apresPremierAffichage runs at
    // once, and the list is not changed during the loop.
    for (const std::function<void()> &f : std::exchange(plusTard_, {}))
        f();
}

void FormEdit::montrerStatistiques()
{
    const QString statistiques = session_.texteStatistiques();
    // An empty text hides the line.
    LabelStatistiques->setVisible(!statistiques.isEmpty());
    LabelStatistiques->setText(statistiques);
}

void FormEdit::montrerFichier()
{
    // A file opened read-only says so in the title and beside the card's
    // number for as long as it lasts (appliquerLectureSeule): the name's
    // line, cut when the name is long, holds the name only.
    LabelFichierActif->setText(etat.FichierActif);
    appliquerLectureSeule();
    // The band says which file is open once the user switched between the
    // main file and the import file.
    if (etat.ModeImport != importAffiche_) {
        importAffiche_ = etat.ModeImport;
        LabelFichier->setText(etat.ModeImport ? QStringLiteral("Fichier d'importation")
                                              : QStringLiteral("Fichier principal"));
    }
    boutOpen->setText(etat.ModeImport ? QStringLiteral("Ouvrir le fichier principal")
                                      : QStringLiteral("Ouvrir le fichier d'importation"));
    show();
}

void FormEdit::appliquerLectureSeule()
{
    const bool lecture = session_.lectureSeule();
    // The signal goes out only when the state changes, not at each refresh.
    if (lecture != lectureAffichee_) {
        lectureAffichee_ = lecture;
        emit lectureSeuleChangee(lecture);
    }
    setWindowTitle(lecture ? kTitre + QLatin1Char(' ') + kLectureSeule : kTitre);
    LabelLectureSeule->setVisible(lecture);
    // What is typed on a read-only card would only be refused when it is
    // left: the boxes take nothing, the choices and the buttons that would
    // write into the file are closed. Navigation, search, printing, export
    // and the transfer to another file stay.
    for (ZoneTexte *z : {TextQuestion, TextReponse[0], TextReponse[1], TextReponse[2], TextExplic})
        z->setReadOnly(lecture);
    TextAuteur->setReadOnly(lecture);
    for (QAbstractButton *b : OptionBonneReponse)
        b->setEnabled(!lecture);
    for (QAbstractButton *b : Theme)
        b->setEnabled(!lecture);
    CheckMarquage->setEnabled(!lecture);
    Nouveau->setEnabled(!lecture);
    // A writable file leaves delete as montrerCarte set it.
    if (lecture)
        Supprimer->setEnabled(false);
    for (QPushButton *b : {Command4, BoutImport, BoutMultimedia})
        b->setEnabled(!lecture);
    // Size buttons are open only for a picture attachment, and only while writable.
    const bool image = genreMedia::taille(etat.TypeMediaCourant).has_value();
    for (QRadioButton *b : OptionImage)
        b->setEnabled(image && !lecture);
    if (lecture && !FrameThemes->isHidden())
        Command6_Click();

    if (!lecture) {
        // Writable again: the offer to write goes, with its help text, and the lock is no longer
        // watched.
        if (!CommandEcriture->isHidden()) {
            CommandEcriture->hide();
            Aide->clear();
        }
        if (TimerVerrou)
            TimerVerrou->stop();
        if (guetteur_ && !guetteur_->directories().isEmpty())
            guetteur_->removePaths(guetteur_->directories());
        return;
    }
    // The timer and the folder watcher are made once, the first time a file is read-only, and kept
    // afterwards.
    if (!TimerVerrou) {
        TimerVerrou = new QTimer(this);
        TimerVerrou->setObjectName(QStringLiteral("TimerVerrou"));
        TimerVerrou->setInterval(kDelaiVerrou);
        connect(TimerVerrou, &QTimer::timeout, this, &FormEdit::TimerVerrou_Timer);
        guetteur_ = new QFileSystemWatcher(this);
        connect(guetteur_, &QFileSystemWatcher::directoryChanged, this,
                &FormEdit::TimerVerrou_Timer);
    }
    const QString dossierFichier = QFileInfo(cheminFichierActif()).absolutePath();
    // Only the open file's folder is watched; another folder replaces it.
    if (guetteur_->directories() != QStringList{dossierFichier}) {
        if (!guetteur_->directories().isEmpty())
            guetteur_->removePaths(guetteur_->directories());
        guetteur_->addPath(dossierFichier);
    }
    TimerVerrou->start();
    // Checked once at once, so a lock already gone shows its offer without waiting for the timer.
    TimerVerrou_Timer();
}

void FormEdit::TimerVerrou_Timer()
{
    const bool libre = session_.verrouLibere();
    // Nothing changes while the button already shows the lock's state.
    if (libre == !CommandEcriture->isHidden())
        return;
    CommandEcriture->setVisible(libre);
    if (!libre)
        Aide->clear();
    else
        Aide->setText(QStringLiteral("L'autre éditeur a fermé ce fichier : cliquez sur « Passer "
                                     "en écriture » pour le modifier ici."));
}

void FormEdit::CommandEcriture_Click()
{
    if (session_.passerEnEcriture())
        TextQuestion->setFocus();
    else
        TimerVerrou_Timer();
}

void FormEdit::montrerComptes()
{
    TextNbFiche->setText(QString::number(etat.NbFiches));
    for (int k = 0; k < 9; ++k)
        LabelTheme[k]->setText(QString::number(etat.CompteTheme[k]));
    LabelTotal->setText(QString::number(etat.NbFiches));
    LabelEndommagees->setText(
        QStringLiteral("Fiches endommagées (thème inconnu) : %1").arg(etat.CompteEndommagees));
    // The damaged line shows only when there is at least one such record.
    LabelEndommagees->setVisible(etat.CompteEndommagees > 0);
}

void FormEdit::montrerThemes()
{
    // A theme editing in progress is closed before the buttons are renamed.
    if (!FrameThemes->isHidden()) {
        FrameThemes->hide();
        Frame1->show();
    }
    remplirEditionThemes();
    const UneMiseEnPage choix(Frame1);
    for (int k = 0; k < 9; ++k) {
        const QString nom = etat.themes.nom(k);
        Theme[k]->setText(legende(nom));
        Theme[k]->setVisible(!nom.isEmpty());
        // A theme without a name hides its button, but its count still shows while records use it.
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
        // An entry with a name is opened; an empty one keeps its state.
        if (!nom.isEmpty())
            ThemeEdit[k]->setEnabled(true);
    }
}

void FormEdit::Lit()
{
    const FicheQuestion &r = etat.tampon;
    TextQuestion->setText(r.Question);
    // Whether the card's boxes show at all is montrerCarte's.
    for (int i = 0; i < 3; ++i)
        TextReponse[i]->setText(r.Reponses[i]);
    TextExplic->setText(r.Explication);
    // Any non-zero mark is ticked (-1 in files written elsewhere).
    CheckMarquage->setChecked(r.Marque != 0);
    // The good answer comes numbered from 1, the buttons from 0; a value outside 1..3 checks none.
    const int bonne = r.bonneReponse() - 1;
    selectionnerBonneReponse(bonne);
    couleursReponses(bonne);
    themeEnGras(r.NumTheme);
    // themeEnGras and selectionnerTheme both take the theme as is: outside 0..8, no button is bold
    // or checked.
    selectionnerTheme(r.NumTheme);
    TextAffNumero->setText(QString::number(etat.FicheCourante));
    montrerStatistiques();
    TextAuteur->setText(session_.initialesMontrees());
}

Saisie FormEdit::Ecrit() const
{
    Saisie s;
    s.Question = TextQuestion->text();
    for (int i = 0; i < 3; ++i)
        s.Reponses[i] = TextReponse[i]->text();
    s.Explication = TextExplic->text();
    s.Auteur = TextAuteur->text();
    s.marquee = CheckMarquage->isChecked();
    // checkedId() gives -1 when no button is checked, which the session receives as is.
    s.bonne = groupeBonneReponse_->checkedId();
    s.theme = groupeThemes_->checkedId();
    return s;
}

void FormEdit::commencerSaisie()
{
    TextQuestion->setFocus();
}

// ---------------------------------------------------------------------------
// The attachment

bool FormEdit::chargerImage(const QString &chemin)
{
    QImageReader lecteur(chemin);
    // Orientation stored in the picture file is applied, so a photo shows upright.
    lecteur.setAutoTransform(true);
    // An empty path gives a null image, which clears the picture.
    const QImage image = chemin.isEmpty() ? QImage() : lecteur.read();
    if (image.isNull()) {
        effacerImage();
        return false;
    }
    ImageMedia->setScaledContents(false);
    ImageMedia->setPixmap(QPixmap::fromImage(image));
    // The label takes the picture's own size, as the scroll area does not resize its widget.
    ImageMedia->resize(image.size());
    return true;
}

void FormEdit::effacerImage()
{
    ImageMedia->clear();
    ImageMedia->resize(0, 0);
}

void FormEdit::appliquerTaille(int i)
{
    const QPixmap image = ImageMedia->pixmap();
    // Only sizes 0..TailleMax of a shown picture are applied.
    if (image.isNull() || i < 0 || i > genreMedia::TailleMax)
        return;
    // Always from the picture's own size.
    static constexpr double facteur[] = {1.0, 1.5, 2.0, 3.0};
    // Sizes 1..3 scale the picture from its own size: 200×150 at "Taille 2" gives 400×300;
    // "Origine" shows it unscaled.
    ImageMedia->setScaledContents(i > 0);
    ImageMedia->resize(qRound(image.width() * facteur[i]), qRound(image.height() * facteur[i]));
}

void FormEdit::OptionImage_Click(int i)
{
    session_.choisirTaille(i);
    // The picture follows the click only when the attachment's kind now gives size i.
    if (const auto taille = genreMedia::taille(etat.TypeMediaCourant); taille == i)
        appliquerTaille(i);
}

void FormEdit::voirImage(bool oui)
{
    // The picture shows by hiding the theme frames that lie over it.
    Frame1->setVisible(!oui);
    if (oui)
        FrameThemes->hide();
    Command7->setText(oui ? QStringLiteral("&Voir les thèmes") : QStringLiteral("&Voir l'image"));
}

void FormEdit::Command7_Click()
{
    // The button's caption tells which side is shown now.
    voirImage(Command7->text() != QStringLiteral("&Voir les thèmes"));
}

bool FormEdit::montrerMedia(bool choisi)
{
    const int t = etat.TypeMediaCourant;
    const bool son = genreMedia::estSon(t);
    const std::optional<int> taille = genreMedia::taille(t);
    const bool image = taille.has_value();
    const bool video = genreMedia::estVideo(t);
    const bool media = son || image || video;

    // Loudspeaker for a sound; the picture symbol for a picture, a video or no attachment.
    Command3->setText(son ? QStringLiteral("U") : QStringLiteral("µ"));
    Command3->setVisible(media);
    LabelMedia->setVisible(media);
    LabelFileMedia->setVisible(media);
    LabelFileMedia->setText(media ? etat.MediaCourant : QString());
    Frame4->setVisible(image || video);
    for (QRadioButton *b : OptionImage)
        b->setEnabled(image && !session_.lectureSeule());
    // A picture just chosen comes to the front; without a picture, the
    // theme buttons come back into view.
    if (image && choisi)
        voirImage(true);
    else if (!image && Frame1->isHidden() && FrameThemes->isHidden())
        voirImage(false);
    if (!image) {
        effacerImage();
        return true;
    }
    const bool ok =
        chargerImage(fichiers::cheminMedia(dossier_, etat.FichierActif, etat.MediaCourant));
    // The size button of the card's code, and the picture at that size.
    OptionImage[*taille]->setChecked(true);
    appliquerTaille(*taille);
    return ok;
}

// ---------------------------------------------------------------------------
// Navigation, new and delete: the session's

void FormEdit::Precedent_Click()
{
    session_.precedent();
}

void FormEdit::Suivant_Click()
{
    session_.suivant();
}

void FormEdit::Dernier_Click()
{
    session_.dernier();
}

void FormEdit::Premier_Click()
{
    session_.premier();
}

void FormEdit::Nouveau_Click()
{
    session_.nouveau();
}

void FormEdit::Supprimer_Click()
{
    session_.supprimer();
}

// ---------------------------------------------------------------------------
// Themes

void FormEdit::Command4_Click()
{
    // Theme editing covers the theme choice in the same place.
    FrameThemes->show();
    FrameThemes->raise();
    Frame1->hide();
}

void FormEdit::ThemeEdit_Change(int k)
{
    session_.themeSaisi(k);
}

bool FormEdit::VerifTrouThemes(int k)
{
    return session_.verifierTrous(k);
}

void FormEdit::Command5_Click()
{
    // The nine names typed, empty ones included, go to the session to be stored.
    session_.enregistrerThemes(themesSaisis());
}

std::array<QString, 9> FormEdit::themesSaisis() const
{
    std::array<QString, 9> noms;
    for (int k = 0; k < 9; ++k)
        noms[k] = ThemeEdit[k]->text();
    return noms;
}

void FormEdit::ecrireThemeSaisi(int k, const QString &nom)
{
    ThemeEdit[k]->setText(nom);
}

void FormEdit::ouvrirThemeSaisi(int k, bool oui)
{
    ThemeEdit[k]->setEnabled(oui);
}

void FormEdit::Command6_Click()
{
    FrameThemes->hide();
    Frame1->show();
    // The entries return to the stored names, dropping what was typed.
    remplirEditionThemes();
}

// ---------------------------------------------------------------------------
// Tool windows, other file, quitting

void FormEdit::prendre(QWidget *outil)
{
    outilActif_ = outil;
    // While a tool window is open the whole editor is disabled.
    setEnabled(false);
}

bool FormEdit::rendre(QWidget *outil)
{
    // Only the tool that took the editor can give it back; any other gets false and changes
    // nothing.
    if (outilActif_ && outilActif_ != outil)
        return false;
    outilActif_ = nullptr;
    setEnabled(true);
    activateWindow();
    return true;
}

void FormEdit::Fichier_Click()
{
    // The card shown must be left, and what was typed handled, before another file is chosen.
    if (!session_.quitterFiche())
        return;
    // A window of its own: a disabled parent would disable it too.
    auto *choix = new form_fichier(plateforme_, dossier_, form_fichier::Programme::Editeur);
    auto ouvrir = [this](const QString &nom) {
        titreFichier(nom);
        session_.ouvrirFichier(nom);
    };
    // Opening an existing file and creating a new one follow the same path: new title, then the
    // session opens it.
    choix->surOuvrir = ouvrir;
    choix->surNouveau = ouvrir;
    choix->surFermeture = [this, choix] {
        rendre(choix);
        // deleteLater, as this runs from the chooser's own code.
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
    // A refused quit keeps the editor open with the card as typed.
    if (!session_.peutQuitter())
        return;
    finir();
    close();
}

void FormEdit::finir()
{
    // fini() keeps the end from running twice, from Quitter_Click and then from the close event.
    if (session_.fini())
        return;
    session_.finir();
    // An open file chooser is deleted with the session's end.
    delete choixFichier_.data();
    if (surFin)
        surFin();
}

void FormEdit::closeEvent(QCloseEvent *event)
{
    // The frame quits as the Quitter button does: what is refused keeps
    // the editor open with the card as typed.
    if (!session_.peutQuitter()) {
        event->ignore();
        return;
    }
    finir();
    event->accept();
}
