// SPDX-License-Identifier: GPL-3.0-or-later
#include "Navigateur.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>

// The three controls are children of `parent`, not of this object, and carry the given object
// names so the window's other code can find them by name.
Navigateur::Navigateur(QWidget *parent, const QString &nomLecteur, const QString &nomDossiers,
                       const QString &nomFichiers)
    : QObject(parent), lecteurs_(new QComboBox(parent)), dossiers_(new QListWidget(parent)),
      fichiers_(new QListWidget(parent))
{
    lecteurs_->setObjectName(nomLecteur);
    dossiers_->setObjectName(nomDossiers);
    fichiers_->setObjectName(nomFichiers);
    dossiers_->setToolTip(QStringLiteral("Double-cliquez sur un dossier pour l'ouvrir"));
    remplirLecteurs();
    connect(lecteurs_, &QComboBox::activated, this, &Navigateur::lecteurChoisi);
    connect(dossiers_, &QListWidget::itemActivated, this, &Navigateur::dossierActive);
    // The name box follows the current file, whatever moved it (a click,
    // the arrow keys); a click on the current file counts again.
    connect(fichiers_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item, QListWidgetItem *) {
                if (item)
                    emit fichierClique(item->text());
            });
    // The filter sees a press on the list before the list handles it, so courantAvantClic_ holds
    // the item that was current before the click.
    fichiers_->viewport()->installEventFilter(this);
    // A press on another item already emitted through currentItemChanged; emitting only for the
    // item that was already current avoids a second signal for the same click.
    connect(fichiers_, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        // Pressed on the file that was current already: no change came.
        if (item && item == courantAvantClic_)
            emit fichierClique(item->text());
    });
}

bool Navigateur::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == fichiers_->viewport() && event->type() == QEvent::MouseButtonPress)
        courantAvantClic_ = fichiers_->currentItem();
    return QObject::eventFilter(objet, event);
}

void Navigateur::remplirLecteurs()
{
    QFileIconProvider icones;
    // Each entry's data is the root path that lecteurChoisi opens and setDossier matches against.
    lecteurs_->addItem(icones.icon(QFileIconProvider::Drive), QStringLiteral("/"),
                       QStringLiteral("/"));
    lecteurs_->addItem(icones.icon(QFileIconProvider::Folder), QStringLiteral("Dossier personnel"),
                       QDir::homePath());
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString racine = v.rootPath();
        if (!v.isValid() || !v.isReady())
            continue;
        // Only volumes mounted under these folders are listed, besides "/" and the home folder.
        if (racine.startsWith(u"/media/") || racine.startsWith(u"/mnt/") ||
            racine.startsWith(u"/run/media/"))
            lecteurs_->addItem(icones.icon(QFileIconProvider::Drive),
                               v.displayName().isEmpty() ? racine : v.displayName(), racine);
    }
}

void Navigateur::lecteurChoisi(int index)
{
    const QString racine = lecteurs_->itemData(index).toString();
    if (setDossier(racine))
        return;
    // After the error the folder shown before is listed again, which also puts the drive box back
    // on that folder's drive.
    emit erreurLecteur();
    // Back to the drive of the folder shown.
    setDossier(dossier_);
}

bool Navigateur::setDossier(const QString &chemin)
{
    const QDir d(chemin);
    // A missing or unreadable folder changes nothing and returns false.
    if (!d.exists() || !d.isReadable())
        return false;
    dossier_ = d.absolutePath();
    const QSignalBlocker bloque(dossiers_);
    dossiers_->clear();
    QFileIconProvider icones;
    // ".." is offered except at the root; dossierActive turns it into cdUp.
    if (!d.isRoot())
        dossiers_->addItem(
            new QListWidgetItem(icones.icon(QFileIconProvider::Folder), QStringLiteral("..")));
    for (const QString &nom :
         d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        dossiers_->addItem(new QListWidgetItem(icones.icon(QFileIconProvider::Folder), nom));
    listerFichiers();
    // The drive shown is the one holding the folder.
    int meilleur = 0;
    qsizetype longueur = -1;
    // The longest root containing the folder wins: for "/media/usb/docs", "/" (length 1) loses to
    // "/media/usb" (length 10). Adding "/" to a root keeps "/media/usb2" from matching
    // "/media/usb".
    for (int i = 0; i < lecteurs_->count(); ++i) {
        const QString racine = lecteurs_->itemData(i).toString();
        if ((dossier_ == racine ||
             dossier_.startsWith(racine.endsWith(u'/') ? racine : racine + u'/')) &&
            racine.size() > longueur) {
            meilleur = i;
            longueur = racine.size();
        }
    }
    lecteurs_->setCurrentIndex(meilleur);
    emit dossierChange(dossier_);
    return true;
}

void Navigateur::dossierActive(QListWidgetItem *item)
{
    if (!item)
        return;
    QDir d(dossier_);
    // When cd or cdUp fails, d keeps its path and the same folder is listed again.
    if (item->text() == u"..")
        d.cdUp();
    else
        d.cd(item->text());
    setDossier(d.absolutePath());
}

void Navigateur::setMotif(const QString &motif)
{
    // "*.jpg;*.bmp" gives two filters; empty pieces are dropped, and the list is refreshed at
    // once.
    motifs_ = motif.split(u';', Qt::SkipEmptyParts);
    listerFichiers();
}

void Navigateur::listerFichiers()
{
    const QSignalBlocker bloque(fichiers_);
    // clear deletes the items, so the remembered item is reset to keep a later press from matching
    // a deleted item.
    courantAvantClic_ = nullptr;
    fichiers_->clear();
    if (dossier_.isEmpty())
        return;
    QDir d(dossier_);
    d.setNameFilters(motifs_);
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
    // The current item counts only while it is selected; otherwise the name is empty.
    return item && item->isSelected() ? item->text() : QString();
}
