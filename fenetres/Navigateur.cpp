// SPDX-License-Identifier: GPL-3.0-or-later
#include "Navigateur.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyledItemDelegate>

namespace
{

// Item data roles set by listerDossiers: RoleChemin holds an entry's full path and RoleNiveau its
// indent level. The delegate reads the level, and the itemActivated handler reads the path.
constexpr int RoleChemin = Qt::UserRole;
constexpr int RoleNiveau = Qt::UserRole + 1;

// Draws the folder list as a path: each level one step to the right.
class DelegueDossiers : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Only a copy of the option is changed, so the view's own option stays as it was for the
        // other cells.
        QStyleOptionViewItem decale = option;
        // The cell's left edge moves 14 pixels per level before the default painting. Level 0 (the
        // root) stays flush and level 3 starts 42 pixels in; an item without RoleNiveau reads 0.
        decale.rect.setLeft(option.rect.left() + 14 * index.data(RoleNiveau).toInt());
        QStyledItemDelegate::paint(painter, decale, index);
    }
};

// True when chemin is racine itself or lies below it. A slash is added unless racine already ends
// in one, so "/media/usb" contains "/media/usb/x" but not "/media/usb2", and "/" contains every
// absolute path.
bool contient(const QString &racine, const QString &chemin)
{
    return chemin == racine || chemin.startsWith(racine.endsWith(u'/') ? racine : racine + u'/');
}

} // namespace

// The three controls are children of parent, not of the Navigateur, which is itself a child of
// parent: all go when parent is deleted.
Navigateur::Navigateur(QWidget *parent, const QString &nomLecteur, const QString &nomDossiers,
                       const QString &nomFichiers)
    : QObject(parent), lecteurs_(new QComboBox(parent)), dossiers_(new QListWidget(parent)),
      fichiers_(new QListWidget(parent))
{
    lecteurs_->setObjectName(nomLecteur);
    dossiers_->setObjectName(nomDossiers);
    fichiers_->setObjectName(nomFichiers);
    dossiers_->setItemDelegate(new DelegueDossiers(dossiers_));
    dossiers_->setIconSize(QSize(16, 16));
    dossiers_->setToolTip(QStringLiteral("Double-cliquez sur un dossier pour l'ouvrir"));
    remplirLecteurs();
    connect(lecteurs_, &QComboBox::activated, this, &Navigateur::lecteurChoisi);
    // Activating a folder entry opens the path stored in it. When setDossier refuses the path,
    // every list stays as it was.
    connect(dossiers_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (item)
            setDossier(item->data(RoleChemin).toString());
    });
    // The name box follows the current file, whatever moved it (a click,
    // the arrow keys); a click on the current file counts again.
    connect(fichiers_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item, QListWidgetItem *) {
                if (item)
                    emit fichierClique(item->text());
            });
    // The viewport sees a mouse press before the list moves its current item. This lets
    // eventFilter record which item was current before the click.
    fichiers_->viewport()->installEventFilter(this);
    // A press that changes the current item has already emitted fichierClique through
    // currentItemChanged. This handler emits only when the pressed item was current already, so
    // one click gives one signal.
    connect(fichiers_, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        // Pressed on the file that was current already: no change came.
        if (item && item == courantAvantClic_)
            emit fichierClique(item->text());
    });
}

bool Navigateur::eventFilter(QObject *objet, QEvent *event)
{
    // Recorded on every press in the viewport, even on empty space; the event is passed on, not
    // consumed.
    if (objet == fichiers_->viewport() && event->type() == QEvent::MouseButtonPress)
        courantAvantClic_ = fichiers_->currentItem();
    return QObject::eventFilter(objet, event);
}

// Each entry's item data is the root path that setDossier and lecteurChoisi compare. The order is
// "/" first, the home folder second, then the volumes.
void Navigateur::remplirLecteurs()
{
    QFileIconProvider icones;
    lecteurs_->addItem(icones.icon(QFileIconProvider::Drive), QStringLiteral("/"),
                       QStringLiteral("/"));
    lecteurs_->addItem(icones.icon(QFileIconProvider::Folder), QStringLiteral("Dossier personnel"),
                       QDir::homePath());
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString racine = v.rootPath();
        if (!v.isValid() || !v.isReady())
            continue;
        // Only valid, ready volumes mounted under /media/, /mnt/ or /run/media/ are offered; one
        // without a display name shows its root path.
        if (racine.startsWith(u"/media/") || racine.startsWith(u"/mnt/") ||
            racine.startsWith(u"/run/media/"))
            lecteurs_->addItem(icones.icon(QFileIconProvider::Drive),
                               v.displayName().isEmpty() ? racine : v.displayName(), racine);
    }
}

// A drive opens on the folder last shown on it, else on its root.
void Navigateur::lecteurChoisi(int index)
{
    const QString racine = lecteurs_->itemData(index).toString();
    // Choosing the drive already shown does nothing, even when a different folder of it was
    // remembered.
    if (racine.isEmpty() || racine == lecteur_)
        return;
    // The remembered folder is tried first, then the root. A remembered folder that has since gone
    // therefore falls back to the root.
    if (setDossier(dernierDossierDuLecteur_.value(racine, racine)) || setDossier(racine))
        return;
    emit erreurLecteur();
    // The combo goes back to the drive of the folder still shown.
    lecteurs_->setCurrentIndex(lecteurs_->findData(lecteur_));
}

bool Navigateur::setDossier(const QString &chemin)
{
    const QFileInfo info(chemin);
    // Every refusal happens before any state changes, so the lists keep the previous folder.
    if (chemin.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    // A relative path is made absolute against the working folder, and "x/../y" collapses to "y".
    dossier_ = QDir::cleanPath(info.absoluteFilePath());
    // The drive shown is the one holding the folder.
    int meilleur = 0;
    qsizetype longueur = -1;
    for (int i = 0; i < lecteurs_->count(); ++i) {
        const QString racine = lecteurs_->itemData(i).toString();
        if (contient(racine, dossier_) && racine.size() > longueur) {
            meilleur = i;
            longueur = racine.size();
        }
    }
    lecteurs_->setCurrentIndex(meilleur);
    lecteur_ = lecteurs_->itemData(meilleur).toString();
    // Remembered per drive, so choosing this drive again later comes back here.
    dernierDossierDuLecteur_[lecteur_] = dossier_;
    listerDossiers();
    listerFichiers();
    // Both lists are refilled before the signal, so listeners already see the new contents.
    emit dossierChange(dossier_);
    return true;
}

// The path from the root down to the folder shown, then its sub-folders.
void Navigateur::listerDossiers()
{
    // The list's signals stay silent while it is cleared and rebuilt.
    const QSignalBlocker bloque(dossiers_);
    dossiers_->clear();
    QStringList chaine;
    QDir d(dossier_);
    chaine.prepend(d.absolutePath());
    // For "/home/u/doc", the chain becomes "/", "/home", "/home/u", "/home/u/doc". cdUp fails at
    // the root, which ends the loop.
    while (d.cdUp())
        chaine.prepend(d.absolutePath());

    QFileIconProvider icones;
    const QIcon dossier = icones.icon(QFileIconProvider::Folder);
    int niveau = 0;
    for (const QString &chemin : chaine) {
        // The root has an empty fileName, so its entry shows the path itself.
        const QString nom = QFileInfo(chemin).fileName();
        auto *item = new QListWidgetItem(dossier, nom.isEmpty() ? chemin : nom, dossiers_);
        item->setData(RoleChemin, chemin);
        item->setData(RoleNiveau, niveau++);
        item->setToolTip(QDir::toNativeSeparators(chemin));
    }
    // After the loop, niveau is one past the shown folder's level, so its sub-folders sit one step
    // further right.
    dossiers_->setCurrentRow(dossiers_->count() - 1);
    const QDir courant(dossier_);
    for (const QString &nom :
         courant.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(dossier, nom, dossiers_);
        item->setData(RoleChemin, courant.filePath(nom));
        item->setData(RoleNiveau, niveau);
    }
}

void Navigateur::setMotif(const QString &motif)
{
    // "*.jpg;;*.bmp" gives two patterns. An empty motif gives an empty list, which QDir treats as
    // no name filter.
    motifs_ = motif.split(u';', Qt::SkipEmptyParts);
    listerFichiers();
}

void Navigateur::listerFichiers()
{
    const QSignalBlocker bloque(fichiers_);
    // The items are about to be deleted; clearing the pointer keeps itemPressed from comparing
    // against a deleted item.
    courantAvantClic_ = nullptr;
    fichiers_->clear();
    // Before the first accepted setDossier no folder is set, and the file list stays empty.
    if (dossier_.isEmpty())
        return;
    QDir d(dossier_);
    d.setNameFilters(motifs_);
    // Without QDir::Hidden, hidden files are left out.
    d.setFilter(QDir::Files); // name filters match whatever the case
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    const QIcon icone = QFileIconProvider().icon(QFileIconProvider::File);
    for (const QString &nom : d.entryList())
        fichiers_->addItem(new QListWidgetItem(icone, nom));
}

QStringList Navigateur::nomsFichiers() const
{
    QStringList noms;
    for (int i = 0; i < fichiers_->count(); ++i)
        noms << fichiers_->item(i)->text();
    return noms;
}

QString Navigateur::fichierSelectionne() const
{
    const QListWidgetItem *item = fichiers_->currentItem();
    // An item can be current without being selected; the result is then empty.
    return item && item->isSelected() ? item->text() : QString();
}
