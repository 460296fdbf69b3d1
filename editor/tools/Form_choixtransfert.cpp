// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form_choixtransfert.h"

#include "Apparence.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "Navigateur.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Picks the destination question file for a transfer. The navigator lists *.mvq files and starts
// in the program directory. Clicking a file copies its name into Text1, and Open, Return or a
// double-click validates it. bout_open_Click refuses an empty or non-simple name, a listed file
// shown from a folder other than the program directory, and the active file, then passes the bare
// name to choisir. Nouveau asks for a new name, which is checked against the program directory and
// the listed names. choisir calls surChoix and closes; closeEvent runs surFermeture once, guarded
// by ferme_.
Form_choixtransfert::Form_choixtransfert(FormEdit &editeur, QWidget *parent)
    : QWidget(parent, Qt::Window), editeur_(editeur)
{
    setObjectName(QStringLiteral("Form_choixtransfert"));
    setWindowTitle(QStringLiteral("Choix du fichier destination"));
    setAttribute(Qt::WA_DeleteOnClose);
    apparence::habiller(this);

    nav_ = new Navigateur(this, QStringLiteral("Drive1"), QStringLiteral("Dir1"),
                          QStringLiteral("File1"));
    Drive1 = nav_->lecteurs();
    Dir1 = nav_->dossiers();
    File1 = nav_->fichiers();
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    bout_open = new QPushButton(QStringLiteral("&Ouvrir"), this);
    bout_open->setObjectName(QStringLiteral("bout_open"));
    bout_open->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("&Annuler"), this);
    fenetres::fermerParEchap(this, Command1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Nouveau"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    chemin_ = new QLabel(this);
    chemin_->setWordWrap(true);
    chemin_->setStyleSheet(QStringLiteral("color: #404040;"));

    connect(bout_open, &QPushButton::clicked, this, &Form_choixtransfert::bout_open_Click);
    connect(Command1, &QPushButton::clicked, this, &Form_choixtransfert::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form_choixtransfert::Command2_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &Form_choixtransfert::bout_open_Click);
    // A file click only fills in the name field. Nothing is validated until Open.
    connect(nav_, &Navigateur::fichierClique, Text1, &QLineEdit::setText);
    connect(nav_, &Navigateur::dossierChange, chemin_, &QLabel::setText);
    // A double-click validates like Open, using the name the click just put into Text1.
    connect(File1, &QListWidget::itemDoubleClicked, this, &Form_choixtransfert::bout_open_Click);

    auto *grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Fichiers de questions (*.mvq) :"), this), 0, 0);
    grille->addWidget(new QLabel(QStringLiteral("Dossiers :"), this), 0, 1);
    grille->addWidget(File1, 1, 0, 2, 1);
    grille->addWidget(Dir1, 1, 1);
    grille->addWidget(Drive1, 2, 1);
    grille->addWidget(chemin_, 3, 0, 1, 2);
    auto *ligneNom = new QHBoxLayout;
    auto *etiquette = new QLabel(QStringLiteral("Nom du &fichier :"), this);
    etiquette->setBuddy(Text1);
    ligneNom->addWidget(etiquette);
    ligneNom->addWidget(Text1);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(Command2);
    boutons->addStretch();
    boutons->addWidget(bout_open);
    boutons->addWidget(Command1);
    auto *racine = new QVBoxLayout(this);
    racine->addLayout(grille);
    racine->addLayout(ligneNom);
    racine->addLayout(boutons);
    resize(560, 400);

    nav_->setMotif(QStringLiteral("*.mvq"));
    nav_->setDossier(editeur_.dossierProgramme());
}

bool Form_choixtransfert::estLeFichierActif(const QString &nom) const
{
    // Paths are compared in canonical form, so two spellings of one file match. canonicalFilePath
    // is empty for a missing file, and without the exists checks two missing files would compare
    // equal as empty strings.
    const QFileInfo choisi(fichiers::cheminQuestions(editeur_.dossierProgramme(), nom));
    const QFileInfo actif(editeur_.cheminFichierActif());
    if (choisi.exists() && actif.exists())
        return choisi.canonicalFilePath() == actif.canonicalFilePath();
    return false;
}

void Form_choixtransfert::bout_open_Click()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    const QString nom = Text1->text().trimmed();
    if (nom.isEmpty()) {
        dialogs.message(QStringLiteral("Vous devez sélectionnez un fichier"), Buttons::Ok,
                        Icon::None, QStringLiteral("Erreur"));
        return;
    }
    if (!fichiers::estNomSimple(nom)) {
        dialogs.message(fichiers::messageNomRefuse(nom), Buttons::Ok, Icon::Exclamation,
                        QStringLiteral("Erreur"));
        return;
    }
    // A file picked in another folder is not the file of that name in the
    // program directory, where the cards would go.
    const QString programme = QFileInfo(editeur_.dossierProgramme()).canonicalFilePath();
    const QString affiche = QFileInfo(nav_->dossier()).canonicalFilePath();
    // The check applies only to a name listed in the shown folder, ignoring case. A typed name
    // that is not in the list passes, and is taken in the program directory.
    if (affiche != programme && nav_->nomsFichiers().contains(nom, Qt::CaseInsensitive)) {
        dialogs.message(
            QStringLiteral("Le fichier %1 se trouve dans le dossier %2 : les questions "
                           "ne peuvent être transférées que vers un fichier du dossier "
                           "du programme (%3).")
                .arg(nom, QDir::toNativeSeparators(affiche), QDir::toNativeSeparators(programme)),
            Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    if (estLeFichierActif(nom)) {
        dialogs.message(QStringLiteral("Vous ne pouvez choisir le fichier actif!"), Buttons::Ok,
                        Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    choisir(nom);
}

void Form_choixtransfert::Command2_Click()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    // A cancelled input gives an empty optional, which is handed on as an empty name.
    const auto reponse =
        dialogs.input(QStringLiteral("Tapez le nom d'un fichier (8 caractères maxi.)"));
    // The new file goes to the program directory: a name there counts, and
    // so does a name shown in the list, whatever its case.
    const fichiers::NouveauNom nouveau = fichiers::verifierNouveauNom(
        editeur_.dossierProgramme(), reponse.value_or(QString()), nav_->nomsFichiers());
    if (!nouveau.refus.isEmpty()) {
        dialogs.message(nouveau.refus, Buttons::Ok, Icon::Critical, QStringLiteral("Erreur"));
        return;
    }
    // When neither a refusal nor a file name comes back, nothing is chosen and the window stays
    // open.
    if (!nouveau.fichier.isEmpty())
        choisir(nouveau.fichier);
}

void Form_choixtransfert::choisir(const QString &nom)
{
    // surChoix may be unset. close() then runs closeEvent, so surFermeture always follows
    // surChoix.
    if (surChoix)
        surChoix(nom);
    close();
}

void Form_choixtransfert::Command1_Click()
{
    close();
}

void Form_choixtransfert::closeEvent(QCloseEvent *event)
{
    // ferme_ keeps surFermeture from running twice. WA_DeleteOnClose deletes the window once the
    // event is accepted.
    if (!ferme_) {
        ferme_ = true;
        if (surFermeture)
            surFermeture();
    }
    event->accept();
}
