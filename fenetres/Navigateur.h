// SPDX-License-Identifier: GPL-3.0-or-later
// The browsing part of every chooser (the question-file chooser, the
// transfer's destination, a card's picture or sound): a list of drives (the
// root, the home folder and removable volumes), the folders (the path from
// the root down to the folder shown, then its sub-folders, one step to the
// right per level), and the files matching a pattern. Only names matter to
// the choosers; the lists just help to find them.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

class Navigateur : public QObject
{
    Q_OBJECT
  public:
    // Creates the lists as children of `parent`, named as given.
    Navigateur(QWidget *parent, const QString &nomLecteur, const QString &nomDossiers,
               const QString &nomFichiers);

    QComboBox *lecteurs() const { return lecteurs_; }
    QListWidget *dossiers() const { return dossiers_; }
    QListWidget *fichiers() const { return fichiers_; }

    QString dossier() const { return dossier_; }
    // False when the folder cannot be read; the lists then stay as they were.
    bool setDossier(const QString &chemin);
    // Patterns such as "*.jpg;*.bmp", matched whatever the case.
    void setMotif(const QString &motif);
    // Names listed in the file list, as shown.
    QStringList nomsFichiers() const;
    // The name selected in the file list, or empty.
    QString fichierSelectionne() const;

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

  signals:
    void dossierChange(const QString &chemin);
    // A file made current or clicked again in the file list.
    void fichierClique(const QString &nom);
    // A drive whose folder cannot be read; the drive shown stays as it was.
    void erreurLecteur();

  private:
    void remplirLecteurs();
    void lecteurChoisi(int index);
    void listerDossiers();
    void listerFichiers();

    QComboBox *lecteurs_;
    QListWidget *dossiers_;
    QListWidget *fichiers_;
    QString dossier_;
    QString lecteur_; // root of the drive shown
    QHash<QString, QString> dernierDossierDuLecteur_;
    QStringList motifs_;
    QListWidgetItem *courantAvantClic_ = nullptr;
};
