// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormMultimedia.h"

#include "Apparence.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "Medias.h"
#include "Navigateur.h"
#include "form_fichier.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

// Builds a window where the user picks a picture, sound or video in a navigated folder and
// attaches its bare name to the card through the editor's session, or removes the current
// attachment. Three radio buttons choose the kind. Each choice clears the name field, sets the
// navigator's file pattern and shows either the image preview or the listen button. Clicking a
// file fills in the name and, for a kind that has a preview, loads the picture; OK checks the name
// and kind before attaching. Images are scaled to fit 4 pixels inside the 260 by 195 preview
// label.
constexpr int LargeurApercu = 260;
constexpr int HauteurApercu = 195;

} // namespace

FormMultimedia::FormMultimedia(FormEdit &editeur, QWidget *parent)
    : QWidget(parent, Qt::Window), editeur_(editeur)
{
    setObjectName(QStringLiteral("FormMultimedia"));
    setWindowTitle(QStringLiteral("Chargement d'un fichier multimédia :*.JPG , *.WAV ou *.BMP"));
    setAttribute(Qt::WA_DeleteOnClose);
    apparence::habiller(this);

    // The button index is cast to medias::Onglet in onglet() and in OptionMedia_Click, so these
    // names must stay in the enum's order.
    const QString noms[3] = {QStringLiteral("IMAGES"), QStringLiteral("SONS"),
                             QStringLiteral("VIDEOS")};
    auto *groupe = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        OptionMedia[i] = new QRadioButton(noms[i], this);
        OptionMedia[i]->setObjectName(fenetres::nomTableau("OptionMedia", i));
        groupe->addButton(OptionMedia[i], i);
        // The lambda captures i by value, so each button reports its own index.
        connect(OptionMedia[i], &QRadioButton::clicked, this, [this, i] { OptionMedia_Click(i); });
    }
    // Images start selected, which agrees with the OptionMedia_Click(0) call at the end of the
    // constructor.
    OptionMedia[0]->setChecked(true);

    // The navigator receives the object names for its drive, folder and file controls, and the
    // form takes the widgets it returns to place them in its own layout.
    nav_ = new Navigateur(this, QStringLiteral("Drive"), QStringLiteral("listerep"),
                          QStringLiteral("listefile"));
    Drive = nav_->lecteurs();
    listerep = nav_->dossiers();
    listefile = nav_->fichiers();
    etiqrep = new QLabel(this);
    etiqrep->setObjectName(QStringLiteral("etiqrep"));
    etiqrep->setWordWrap(true);
    etiqrep->setStyleSheet(QStringLiteral("color: #303060;"));
    textfilename = new QLineEdit(this);
    textfilename->setObjectName(QStringLiteral("textfilename"));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(LargeurApercu, HauteurApercu);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setFrameShape(QFrame::Panel);
    Image2->setFrameShadow(QFrame::Sunken);
    Image2->setStyleSheet(QStringLiteral("background: #20242c; color: #c0c4cc;"));
    BoutSON = new QPushButton(this);
    BoutSON->setObjectName(QStringLiteral("BoutSON"));
    BoutSON->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    BoutSON->setText(QStringLiteral("Écouter"));
    BoutSON->setToolTip(QStringLiteral("Écouter le son choisi"));
    BoutSON->setIconSize(QSize(24, 24));
    boutOK = new QPushButton(QStringLiteral("&OK"), this);
    boutOK->setObjectName(QStringLiteral("boutOK"));
    boutOK->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("Aucun &Fichier"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    boutcancel = new QPushButton(QStringLiteral("&Annuler"), this);
    fenetres::fermerParEchap(this, boutcancel);
    boutcancel->setObjectName(QStringLiteral("boutcancel"));

    // A file click goes through listefile_Click so the preview follows the selection; a folder
    // change only rewrites the path label.
    connect(nav_, &Navigateur::fichierClique, this, &FormMultimedia::listefile_Click);
    connect(nav_, &Navigateur::dossierChange, etiqrep, &QLabel::setText);
    connect(nav_, &Navigateur::erreurLecteur, this, [this] {
        editeur_.plateforme().dialogs.message(QStringLiteral("Erreur de lecteur!"), Buttons::Ok,
                                              Icon::Exclamation, QStringLiteral("ERREUR"));
    });
    connect(BoutSON, &QPushButton::clicked, this, &FormMultimedia::BoutSON_Click);
    connect(boutOK, &QPushButton::clicked, this, &FormMultimedia::boutOK_Click);
    connect(Command1, &QPushButton::clicked, this, &FormMultimedia::Command1_Click);
    connect(boutcancel, &QPushButton::clicked, this, &FormMultimedia::boutcancel_Click);
    // Return in the name field acts as OK.
    connect(textfilename, &QLineEdit::returnPressed, this, &FormMultimedia::boutOK_Click);

    auto *types = new QGroupBox(QStringLiteral("Type de fichier"), this);
    auto *lignesTypes = new QHBoxLayout(types);
    for (QRadioButton *o : OptionMedia)
        lignesTypes->addWidget(o);
    lignesTypes->addStretch();

    auto *listes = new QGridLayout;
    listes->addWidget(new QLabel(QStringLiteral("Dossiers :"), this), 0, 0);
    listes->addWidget(new QLabel(QStringLiteral("Fichiers :"), this), 0, 1);
    listes->addWidget(listerep, 1, 0);
    listes->addWidget(listefile, 1, 1);
    listes->addWidget(Drive, 2, 0);
    listes->addWidget(etiqrep, 3, 0, 1, 2);

    auto *apercu = new QVBoxLayout;
    etiqApercu_ = new QLabel(this);
    apercu->addWidget(etiqApercu_);
    apercu->addWidget(Image2);
    apercu->addWidget(BoutSON, 0, Qt::AlignLeft);
    apercu->addStretch();

    auto *milieu = new QHBoxLayout;
    milieu->addLayout(listes, 1);
    milieu->addLayout(apercu);

    auto *ligneNom = new QHBoxLayout;
    // "&Nom": Alt+F is "Aucun &Fichier".
    auto *etiquette = new QLabel(QStringLiteral("&Nom du fichier :"), this);
    etiquette->setBuddy(textfilename);
    ligneNom->addWidget(etiquette);
    ligneNom->addWidget(textfilename);

    auto *boutons = new QHBoxLayout;
    boutons->addWidget(Command1);
    boutons->addStretch();
    boutons->addWidget(boutOK);
    boutons->addWidget(boutcancel);

    auto *racine = new QVBoxLayout(this);
    racine->addWidget(types);
    racine->addLayout(milieu);
    racine->addLayout(ligneNom);
    racine->addLayout(boutons);
    resize(760, 440);

    // Opens on the media folder of the active file.
    nav_->setMotif(medias::motif(medias::Onglet::Images));
    // When the active file's media folder cannot be opened, setDossier returns false and the
    // program directory is shown instead.
    if (!nav_->setDossier(
            fichiers::dossierMedia(editeur_.dossierProgramme(), editeur_.etat.FichierActif)))
        nav_->setDossier(editeur_.dossierProgramme());
    // This runs after every widget exists, because it sets the visibility of Image2, BoutSON and
    // etiqApercu_ and resets the preview text.
    OptionMedia_Click(0);
}

// Returns the index of the checked button as an Onglet, or Images when none is checked.
medias::Onglet FormMultimedia::onglet() const
{
    for (int i = 0; i < 3; ++i)
        if (OptionMedia[i]->isChecked())
            return medias::Onglet(i);
    return medias::Onglet::Images;
}

// Adds a trailing slash only when one is missing, so a file name can be appended directly:
// "C:/media" becomes "C:/media/", and "C:/media/" is left unchanged.
QString FormMultimedia::dossierChoisi() const
{
    QString d = nav_->dossier();
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

// Index 0 shows the image preview, 1 shows the listen button, and 2 also hides the caption, so
// videos get no preview. The name is cleared so that a name of the previous kind is not kept.
void FormMultimedia::OptionMedia_Click(int i)
{
    textfilename->clear();
    nav_->setMotif(medias::motif(medias::Onglet(i)));
    Image2->setVisible(i == 0);
    BoutSON->setVisible(i == 1);
    etiqApercu_->setText(i == 0 ? QStringLiteral("Aperçu :") : QStringLiteral("Écoute :"));
    etiqApercu_->setVisible(i != 2);
    // The placeholder is reset even while hidden, so going back to images never shows a stale
    // picture.
    Image2->clear();
    Image2->setText(QStringLiteral("Aucune image choisie"));
}

void FormMultimedia::afficherApercu(const QString &chemin)
{
    // setAutoTransform applies the image's own orientation data. An unreadable file gives a null
    // image and the "Image illisible" text.
    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(true);
    const QImage img = lecteur.read();
    if (img.isNull()) {
        Image2->clear();
        Image2->setText(QStringLiteral("Image illisible"));
        return;
    }
    QPixmap p = QPixmap::fromImage(img);
    // Only images larger than 256 by 191 are scaled, and smaller ones keep their size. A 1024 by
    // 768 picture would be 256 by 192 at full width, which is too tall, so it becomes 254 by 191.
    if (p.width() > LargeurApercu - 4 || p.height() > HauteurApercu - 4)
        p = p.scaled(LargeurApercu - 4, HauteurApercu - 4, Qt::KeepAspectRatio,
                     Qt::SmoothTransformation);
    Image2->setPixmap(p);
}

void FormMultimedia::listefile_Click(const QString &nom)
{
    // The name is shown before the length check, so a refused name still appears in the field.
    textfilename->setText(nom);
    if (medias::tropLong(nom)) {
        editeur_.plateforme().dialogs.message(medias::messageTropLong());
        return;
    }
    // A preview is built only when medias::apercu allows it for the current kind, from the folder
    // plus the trimmed name.
    if (medias::apercu(onglet(), nom))
        afficherApercu(dossierChoisi() + nom.trimmed());
}

void FormMultimedia::BoutSON_Click()
{
    // A file selected in the navigator takes the place of whatever name was typed.
    const QString choisi = nav_->fichierSelectionne();
    if (!choisi.isEmpty())
        textfilename->setText(choisi);
    const QString nom = textfilename->text().trimmed();
    if (medias::tropLong(nom)) {
        editeur_.plateforme().dialogs.message(medias::messageTropLong());
        return;
    }
    const QString chemin = dossierChoisi() + nom;
    // The sound plays only for a non-empty simple name whose file medias::estSonWave accepts.
    // Otherwise nothing happens and no message is shown.
    if (!nom.isEmpty() && fichiers::estNomSimple(nom) && medias::estSonWave(chemin))
        editeur_.plateforme().sounds.play(chemin);
}

void FormMultimedia::boutOK_Click()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    const QString nom = textfilename->text().trimmed();
    // The name checks come first. The kind is then checked against the selected button, so a file
    // of another kind is refused with its own message.
    if (auto refus = medias::refusNom(nom)) {
        dialogs.message(*refus);
        return;
    }
    if (auto refus = medias::refusGenre(nom, onglet())) {
        dialogs.message(*refus, Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    // The card takes the file's bare name and kind; the editor shows it.
    if (!editeur_.session().attacher(nom, *medias::genre(nom)))
        dialogs.message(QStringLiteral("Impossible de charger le fichier sélectionné!"),
                        Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
    // The window closes after a failed attach as well as after a successful one.
    close();
}

void FormMultimedia::Command1_Click()
{
    // Removes the card's attachment and hands control back to the editor.
    editeur_.session().detacher();
    rendreEditeur();
}

void FormMultimedia::boutcancel_Click()
{
    close();
}

void FormMultimedia::rendreEditeur()
{
    FormEdit &ed = editeur_;
    // The editor takes the focus only when rendre accepts this window.
    if (ed.rendre(this))
        ed.setFocus();
}

void FormMultimedia::closeEvent(QCloseEvent *event)
{
    // ferme_ makes the hand-back run once, even if a close event arrives again. The event is
    // accepted, and WA_DeleteOnClose then deletes the window.
    if (!ferme_) {
        ferme_ = true;
        rendreEditeur();
    }
    event->accept();
}
