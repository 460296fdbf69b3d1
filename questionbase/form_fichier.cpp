// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fichier.h"

#include "ProgramDir.h"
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
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <exception>

namespace
{

// The title used by every error dialog of this window.
const QString kErreur = QStringLiteral("Erreur");
// Each Dir1 item stores its full folder path under this role.
constexpr int RoleChemin = Qt::UserRole;
// Each Dir1 item stores its indent depth under this role.
constexpr int RoleNiveau = Qt::UserRole + 1;

// Draws the folders of Dir1 as a path: each level one step to the right.
class DelegueDossiers : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Shifts the item's rectangle right by 14 pixels per level before the standard drawing. A
    // folder at level 3 starts 42 pixels in.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem decale = option;
        decale.rect.setLeft(option.rect.left() + 14 * index.data(RoleNiveau).toInt());
        QStyledItemDelegate::paint(painter, decale, index);
    }
};

// Makes the path absolute, then removes ".", ".." and doubled separators. Paths compared later,
// such as mount roots, then line up.
QString dossierPropre(const QString &dossier)
{
    return QDir::cleanPath(QFileInfo(dossier).absoluteFilePath());
}

} // namespace

form_fichier::form_fichier(Platform &plateforme, QString dossierProgramme, Programme programme,
                           QWidget *parent)
    : QWidget(parent, Qt::Window), plateforme_(plateforme), dossier_(std::move(dossierProgramme)),
      programme_(programme)
{
    setObjectName(QStringLiteral("form_fichier"));
    setWindowTitle(QStringLiteral("Ouverture d'un fichier"));
    // The widgets are built first, then the drives are listed, because allerDossier matches the
    // folder against the Drive1 items.
    construireFenetre();
    remplirLecteurs();
    allerDossier(QDir::currentPath());
}

void form_fichier::construireFenetre()
{
    auto nomme = [](QWidget *w, const char *nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };

    Drive1 = new QComboBox(this);
    nomme(Drive1, "Drive1");
    Dir1 = new QListWidget(this);
    nomme(Dir1, "Dir1");
    // The delegate is parented to Dir1, so it is deleted along with the list.
    Dir1->setItemDelegate(new DelegueDossiers(Dir1));
    Dir1->setIconSize(QSize(16, 16));
    Dir1->setToolTip(QStringLiteral("Double-cliquez sur un dossier pour l'ouvrir"));
    File1 = new QListWidget(this);
    nomme(File1, "File1");
    File1->setSortingEnabled(false);
    Text1 = new QLineEdit(this);
    nomme(Text1, "Text1");
    bout_open = new QPushButton(QStringLiteral("&Ouvrir"), this);
    nomme(bout_open, "bout_open");
    Command1 = new QPushButton(QStringLiteral("&Annuler"), this);
    nomme(Command1, "Command1");
    // Only the editor gets the New button. Command2 stays null in the game, and the code below
    // tests it before every use.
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
    grille->addWidget(File1, 1, 1, 3, 1);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    grille->setRowStretch(3, 1);

    auto *boutons = new QVBoxLayout;
    // Pushes the first button down by one label height, so it lines up with the top of File1
    // rather than with its label.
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

    // Sets one common minimum width, skipping the missing Command2 in the game.
    for (QPushButton *b : {bout_open, Command1, Command2})
        if (b)
            b->setMinimumWidth(110);
    bout_open->setDefault(true);

    connect(Drive1, &QComboBox::activated, this, &form_fichier::Drive1_Change);
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { allerDossier(item->data(RoleChemin).toString()); });
    connect(File1, &QListWidget::itemClicked, this, &form_fichier::File1_Click);
    // Moving through the list with the keyboard also copies the highlighted name into Text1. A
    // null current item, as after clearing, is ignored.
    connect(File1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item, QListWidgetItem *) {
                if (item)
                    File1_Click(item);
            });
    // Double-click or Enter on a file first puts its name in Text1, because bout_open_Click reads
    // the name only from there.
    connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        File1_Click(item);
        bout_open_Click();
    });
    connect(Text1, &QLineEdit::returnPressed, this, &form_fichier::bout_open_Click);
    connect(bout_open, &QPushButton::clicked, this, &form_fichier::bout_open_Click);
    connect(Command1, &QPushButton::clicked, this, &form_fichier::Command1_Click);
    if (Command2)
        connect(Command2, &QPushButton::clicked, this, &form_fichier::Command2_Click);
    // Escape cancels the same way as the Cancel button.
    auto *echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(echap, &QShortcut::activated, this, &form_fichier::Command1_Click);
}

// Drives are the mounted volumes of the machine, the root first.
void form_fichier::remplirLecteurs()
{
    QStringList racines;
    // Volumes that are invalid or not ready are left out. A mount root seen twice is added only
    // once.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !racines.contains(v.rootPath()))
            racines << v.rootPath();
    // The system root is added in any case, so allerDossier finds a drive for any absolute folder.
    if (!racines.contains(QDir::rootPath()))
        racines << QDir::rootPath();
    std::sort(racines.begin(), racines.end());
    Drive1->clear();
    for (const QString &r : racines)
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), r, r);
}

void form_fichier::Drive1_Change(int index)
{
    // The item data holds the mount root path. Choosing the drive already shown does nothing.
    const QString racine = Drive1->itemData(index).toString();
    if (racine.isEmpty() || racine == lecteurAffiche_)
        return;
    // Returns to the last folder visited on that drive, or to its root the first time.
    const QString cible = dernierDossierDuLecteur_.value(racine, racine);
    if (!QFileInfo(cible).isReadable() && !QFileInfo(racine).isReadable()) {
        plateforme_.dialogs.message(QStringLiteral("Erreur de lecteur!"), Buttons::Ok,
                                    Icon::Exclamation, QStringLiteral("ERREUR"));
        // When the drive cannot be read, the combo box goes back to the drive still shown.
        Drive1->setCurrentIndex(Drive1->findData(lecteurAffiche_));
        return;
    }
    allerDossier(QFileInfo(cible).isReadable() ? cible : racine);
}

void form_fichier::allerDossier(const QString &dossier)
{
    // A path that is not a folder falls back to the working directory, so the lists are never
    // filled from a file or a missing path.
    QString cible = dossierPropre(dossier);
    if (!QFileInfo(cible).isDir())
        cible = dossierPropre(QDir::currentPath());
    dossierAffiche_ = cible;

    // The drive is the mount point that holds the folder.
    int meilleur = -1;
    qsizetype longueur = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString r = Drive1->itemData(i).toString();
        // A root matches the folder itself or any path below it. The added "/" stops "/home" from
        // matching "/home2".
        const bool contient = cible == r || cible.startsWith(r.endsWith(u'/') ? r : r + u'/');
        // The longest matching root wins. For "/home/u/quiz" with roots "/" and "/home", "/home"
        // (5 characters) beats "/" (1).
        if (contient && r.size() > longueur) {
            meilleur = i;
            longueur = r.size();
        }
    }
    if (meilleur >= 0) {
        Drive1->setCurrentIndex(meilleur);
        lecteurAffiche_ = Drive1->itemData(meilleur).toString();
        // Remembered so that Drive1_Change can bring the user back here.
        dernierDossierDuLecteur_[lecteurAffiche_] = cible;
    }
    etiqDossier_->setText(QDir::toNativeSeparators(cible));
    etiqDossier_->setToolTip(etiqDossier_->text());
    // Both lists depend on dossierAffiche_, which must be set before they are refilled.
    remplirDossiers();
    remplirFichiers();
}

// The path from the root down to the folder shown, then its sub-folders.
void form_fichier::remplirDossiers()
{
    Dir1->clear();
    QStringList chaine;
    QDir d(dossierAffiche_);
    // Collects the folder and each of its ancestors, prepending so the list runs from the root
    // down.
    chaine.prepend(d.absolutePath());
    while (d.cdUp())
        chaine.prepend(d.absolutePath());

    const QIcon ferme = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon ouvert = style()->standardIcon(QStyle::SP_DirOpenIcon);
    int niveau = 0;
    for (const QString &chemin : chaine) {
        const QString nom = QFileInfo(chemin).fileName();
        // The root has an empty file name, so it is shown by its full path.
        auto *item = new QListWidgetItem(ouvert, nom.isEmpty() ? chemin : nom, Dir1);
        item->setData(RoleChemin, chemin);
        item->setData(RoleNiveau, niveau++);
        item->setToolTip(QDir::toNativeSeparators(chemin));
    }
    // Highlights the last entry of the path, which is the folder shown.
    Dir1->setCurrentRow(Dir1->count() - 1);
    // Sub-folders are sorted by name, ignoring case and following the locale.
    const QStringList sous = QDir(dossierAffiche_)
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString &nom : sous) {
        auto *item = new QListWidgetItem(ferme, nom, Dir1);
        item->setData(RoleChemin, QDir(dossierAffiche_).filePath(nom));
        // After the loop, niveau equals the number of path entries, so sub-folders sit one step
        // right of the folder shown. Under "/home/u" (levels 0 to 2), they get level 3.
        item->setData(RoleNiveau, niveau);
    }
}

// Question files of the folder shown: "*.mvq" whatever the case.
void form_fichier::remplirFichiers()
{
    // The list's signals are blocked while it is refilled, so File1_Click is not reached through
    // currentItemChanged during the refill.
    const QSignalBlocker bloque(File1);
    File1->clear();
    QDir d(dossierAffiche_);
    d.setNameFilters({QStringLiteral("*.mvq")});
    // Hidden files are listed too. Only plain files are listed, so a folder named "x.mvq" is left
    // out.
    d.setFilter(QDir::Files | QDir::Hidden);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    File1->addItems(d.entryList());
}

void form_fichier::File1_Click(QListWidgetItem *item)
{
    if (item)
        Text1->setText(item->text());
}

// A callback that throws a std::exception shows a load error instead of leaving the window. Other
// exception types are not caught here.
void form_fichier::executer(const std::function<void(const QString &)> &action, const QString &nom)
{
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
    // Only Text1 is read: a name typed by hand and a name clicked in the list are handled alike.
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
    // The game passes the name exactly as typed. Only the editor adds the extension and checks
    // what is on disk.
    QString fichier = nom;
    if (programme_ == Programme::Editeur) {
        // A folder is not a question file: nothing is opened or created.
        const QString present = fichiers::chercher(dossier_, nom);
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
        // A missing file passes, so the editor can create it. A pipe or device in its place is
        // refused, with raisonFichier giving the cause.
        if (QFileInfo::exists(chemin) && !QFileInfo(chemin).isFile()) {
            plateforme_.dialogs.message(
                QStringLiteral("Le fichier %1 ne peut pas être ouvert : %2.")
                    .arg(fichier, erreurs::raisonFichier(chemin)),
                Buttons::Ok, Icon::Exclamation, kErreur);
            return;
        }
    }
    executer(surOuvrir, fichier);
    // The window closes even when the callback reported an error.
    close();
}

// A new name is taken when neither the list shown nor the program
// directory holds that file, whatever its case.
bool form_fichier::nomExiste(const QString &nomFichier) const
{
    // The list holds names from the folder shown, which may differ from dossier_. That is why the
    // program directory is checked as well.
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text().compare(nomFichier, Qt::CaseInsensitive) == 0)
            return true;
    // Only a regular file counts as taken. A folder of that name does not block the new file.
    return QFileInfo(fichiers::chercher(dossier_, nomFichier)).isFile();
}

void form_fichier::Command2_Click()
{
    if (programme_ != Programme::Editeur)
        return;
    const std::optional<QString> reponse =
        plateforme_.dialogs.input(QStringLiteral("Tapez le nom d'un fichier (8 caractères maxi.)"));
    const QString nom = reponse ? reponse->trimmed() : QString();
    if (nom.isEmpty())
        return;
    // The limit applies to the name before ".mvq" is added. "ABCDEFGHI" (9 characters) is refused.
    if (nom.size() > 8) {
        plateforme_.dialogs.message(QStringLiteral("le nom du fichier est trop long!"), Buttons::Ok,
                                    Icon::Critical, kErreur);
        return;
    }
    if (!fichiers::estNomSimple(nom)) {
        plateforme_.dialogs.message(fichiers::messageNomRefuse(nom), Buttons::Ok, Icon::Critical,
                                    kErreur);
        return;
    }
    const QString nomFichier = nom + QStringLiteral(".mvq");
    if (nomExiste(nomFichier)) {
        plateforme_.dialogs.message(QStringLiteral("Le fichier existe deja! Donnez un autre nom."),
                                    Buttons::Ok, Icon::Critical, kErreur);
        return;
    }
    // The media folder; one that exists already (in any case) is kept.
    const QString media = fichiers::chercher(dossier_, nom);
    if (!QFileInfo(media).isDir())
        QDir(dossier_).mkdir(QFileInfo(media).fileName());
    // surNouveau runs after the media folder step, as the header states.
    executer(surNouveau, nomFichier);
    close();
}

void form_fichier::Command1_Click()
{
    close();
}

void form_fichier::closeEvent(QCloseEvent *event)
{
    // Accepting first lets every way of closing reach surFermeture, so the caller always gets to
    // enable itself again.
    event->accept();
    if (surFermeture)
        surFermeture();
}
