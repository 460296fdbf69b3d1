// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fichier.h"

#include "Fichiers.h"
#include "Navigateur.h"
#include "RaisonErreur.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>

namespace
{

// Title shared by every error box of the window.
const QString kErreur = QStringLiteral("Erreur");

} // namespace

form_fichier::form_fichier(Platform &plateforme, QString dossierProgramme, Programme programme,
                           QWidget *parent)
    : QWidget(parent, Qt::Window), plateforme_(plateforme), dossier_(std::move(dossierProgramme)),
      programme_(programme)
{
    setObjectName(QStringLiteral("form_fichier"));
    setWindowTitle(QStringLiteral("Ouverture d'un fichier"));
    construireFenetre();
    // construireFenetre must run first, because allerDossier goes through nav_.
    allerDossier(QDir::currentPath());
}

void form_fichier::construireFenetre()
{
    // Gives a widget the objectName that other code uses to find it.
    auto nomme = [](QWidget *w, const char *nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };

    // The lists get the names Drive1, Dir1 and File1, the same as the members that keep them.
    nav_ = new Navigateur(this, QStringLiteral("Drive1"), QStringLiteral("Dir1"),
                          QStringLiteral("File1"));
    Drive1 = nav_->lecteurs();
    Dir1 = nav_->dossiers();
    File1 = nav_->fichiers();
    nav_->setMotif(QStringLiteral("*.mvq"));
    Text1 = new QLineEdit(this);
    nomme(Text1, "Text1");
    bout_open = new QPushButton(QStringLiteral("&Ouvrir"), this);
    nomme(bout_open, "bout_open");
    Command1 = new QPushButton(QStringLiteral("&Annuler"), this);
    nomme(Command1, "Command1");
    // In the game Command2 stays nullptr, and every later use of it tests it first.
    if (programme_ == Programme::Editeur) {
        Command2 = new QPushButton(QStringLiteral("&Nouveau"), this);
        nomme(Command2, "Command2");
    }
    etiqDossier_ = new QLabel(this);
    etiqDossier_->setObjectName(QStringLiteral("etiqDossier"));
    etiqDossier_->setTextFormat(Qt::PlainText);
    etiqDossier_->setStyleSheet(QStringLiteral("color: #44506a;"));

    auto *lblLecteur = new QLabel(QStringLiteral("&Lecteur :"), this);
    lblLecteur->setBuddy(Drive1);
    auto *lblDossiers = new QLabel(QStringLiteral("&Dossiers :"), this);
    lblDossiers->setBuddy(Dir1);
    auto *lblFichiers = new QLabel(QStringLiteral("Fichiers de &questions (*.mvq) :"), this);
    lblFichiers->setBuddy(File1);
    auto *lblNom = new QLabel(QStringLiteral("Nom du &fichier :"), this);
    lblNom->setBuddy(Text1);

    auto *grille = new QGridLayout;
    grille->addWidget(lblLecteur, 0, 0);
    grille->addWidget(Drive1, 1, 0);
    grille->addWidget(lblDossiers, 2, 0);
    grille->addWidget(Dir1, 3, 0);
    grille->addWidget(lblFichiers, 0, 1, 1, 1);
    // File1 spans rows 1 to 3, beside the drive combo and the folder list.
    grille->addWidget(File1, 1, 1, 3, 1);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    grille->setRowStretch(3, 1);

    auto *boutons = new QVBoxLayout;
    // The spacing equals the file label's height, so Open lines up with the top of File1.
    boutons->addSpacing(lblFichiers->sizeHint().height());
    boutons->addWidget(bout_open);
    if (Command2)
        boutons->addWidget(Command2);
    boutons->addStretch(1);
    boutons->addWidget(Command1);

    auto *haut = new QHBoxLayout;
    haut->addLayout(grille, 1);
    haut->addSpacing(6);
    haut->addLayout(boutons);

    auto *ligneNom = new QHBoxLayout;
    ligneNom->addWidget(lblNom);
    ligneNom->addWidget(Text1, 1);

    auto *tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addWidget(etiqDossier_);
    tout->addLayout(ligneNom);
    resize(600, 380);

    // The list includes Command2, which may be null, hence the test.
    for (QPushButton *b : {bout_open, Command1, Command2})
        if (b)
            b->setMinimumWidth(110);
    bout_open->setDefault(true);

    // A file made current, or clicked again, copies its name into the name box.
    connect(nav_, &Navigateur::fichierClique, Text1, &QLineEdit::setText);
    connect(nav_, &Navigateur::dossierChange, this, [this](const QString &dossier) {
        etiqDossier_->setText(QDir::toNativeSeparators(dossier));
        etiqDossier_->setToolTip(etiqDossier_->text());
    });
    connect(nav_, &Navigateur::erreurLecteur, this, [this] {
        plateforme_.dialogs.message(QStringLiteral("Erreur de lecteur!"), Buttons::Ok,
                                    Icon::Exclamation, QStringLiteral("ERREUR"));
    });
    // Activating a file opens it at once, through the same checks as the Open button.
    connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        Text1->setText(item->text());
        bout_open_Click();
    });
    connect(Text1, &QLineEdit::returnPressed, this, &form_fichier::bout_open_Click);
    connect(bout_open, &QPushButton::clicked, this, &form_fichier::bout_open_Click);
    connect(Command1, &QPushButton::clicked, this, &form_fichier::Command1_Click);
    if (Command2)
        connect(Command2, &QPushButton::clicked, this, &form_fichier::Command2_Click);
    // The window is a plain QWidget, so Escape has no meaning by default; this shortcut makes it
    // act as Cancel.
    auto *echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, &form_fichier::Command1_Click);
}

QString form_fichier::dossierAffiche() const
{
    return nav_->dossier();
}

void form_fichier::allerDossier(const QString &dossier)
{
    // A folder that cannot be read falls back to the working folder. If that also fails, the lists
    // stay as they were.
    if (!nav_->setDossier(dossier))
        nav_->setDossier(QDir::currentPath());
}

void form_fichier::executer(const std::function<void(const QString &)> &action, const QString &nom)
{
    // An unset action is skipped; the caller still closes the window.
    if (!action)
        return;
    try {
        action(nom);
    } catch (const std::exception &) {
        plateforme_.dialogs.message(QStringLiteral("Impossible de charger le fichier sélectionné!"),
                                    Buttons::Ok, Icon::Exclamation, kErreur);
    }
}

void form_fichier::bout_open_Click()
{
    // Surrounding spaces are dropped, so "  QUIZ.mvq " is read as "QUIZ.mvq".
    const QString nom = Text1->text().trimmed();
    if (nom.isEmpty()) {
        plateforme_.dialogs.message(QStringLiteral("Vous devez sélectionnez un fichier"),
                                    Buttons::Ok, Icon::None, kErreur);
        return;
    }
    // Only a bare name is a question file of the program directory.
    if (!fichiers::estNomSimple(nom)) {
        plateforme_.dialogs.message(fichiers::messageNomRefuse(nom), Buttons::Ok, Icon::Exclamation,
                                    kErreur);
        return;
    }
    // In the game the name passes as typed; only the editor may add the extension.
    QString fichier = nom;
    if (programme_ == Programme::Editeur) {
        // A folder is not a question file: nothing is opened or created.
        const QString present = fichiers::chercher(dossier_, nom);
        // The check looks in dossier_, the program directory, not in the folder the lists show.
        if (QFileInfo(present).isDir()) {
            plateforme_.dialogs.message(
                QStringLiteral("« %1 » est un dossier, pas un fichier de questions.").arg(nom),
                Buttons::Ok, Icon::Exclamation, kErreur);
            return;
        }
        // A question file always ends in .mvq, or the game could not list it.
        if (!nom.endsWith(QLatin1String(".mvq"), Qt::CaseInsensitive))
            fichier += QStringLiteral(".mvq");
        const QString chemin = fichiers::chercher(dossier_, fichier);
        // A missing file passes. Only an existing path that is not a regular file is refused, with
        // the reason erreurs::raisonFichier gives.
        if (QFileInfo::exists(chemin) && !QFileInfo(chemin).isFile()) {
            plateforme_.dialogs.message(
                QStringLiteral("Le fichier %1 ne peut pas être ouvert : %2.")
                    .arg(fichier, erreurs::raisonFichier(chemin)),
                Buttons::Ok, Icon::Exclamation, kErreur);
            return;
        }
    }
    // The window closes after the action, whether it succeeded or its failure was reported.
    executer(surOuvrir, fichier);
    close();
}

void form_fichier::Command2_Click()
{
    if (programme_ != Programme::Editeur)
        return;
    // A cancelled input gives no value and is passed on as an empty name.
    const std::optional<QString> reponse =
        plateforme_.dialogs.input(QStringLiteral("Tapez le nom d'un fichier (8 caractères maxi.)"));
    const fichiers::NouveauNom nouveau =
        fichiers::verifierNouveauNom(dossier_, reponse.value_or(QString()), nav_->nomsFichiers());
    if (!nouveau.refus.isEmpty()) {
        plateforme_.dialogs.message(nouveau.refus, Buttons::Ok, Icon::Critical, kErreur);
        return;
    }
    // With neither a refusal nor a name, nothing is created and the window stays open.
    if (nouveau.fichier.isEmpty())
        return;
    // The media folder; one that exists already (in any case) is kept.
    const QString media = fichiers::dossierMedia(dossier_, nouveau.fichier);
    // The folder is created only when missing, as a child of dossier_ named by the last part of
    // the path that dossierMedia gives.
    if (!QFileInfo(media).isDir() && !QDir(dossier_).mkdir(QFileInfo(media).fileName())) {
        plateforme_.dialogs.message(
            QStringLiteral("Le dossier %1 ne peut pas être créé : %2.")
                .arg(QFileInfo(media).fileName(), erreurs::raisonFichier(media)),
            Buttons::Ok, Icon::Critical, kErreur);
        return;
    }
    // surNouveau runs only once the media folder exists.
    executer(surNouveau, nouveau.fichier);
    close();
}

void form_fichier::Command1_Click()
{
    close();
}

void form_fichier::closeEvent(QCloseEvent *event)
{
    // Closing is never refused. surFermeture runs last, so the owner may schedule the window's
    // deletion from it.
    event->accept();
    if (surFermeture)
        surFermeture();
}
