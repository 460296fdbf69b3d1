// SPDX-License-Identifier: GPL-3.0-or-later
// The media chooser: attaches a picture, a sound or a video of the media
// folder to the card being edited, or removes the attachment. The card
// keeps only the file's bare name and kind.
#pragma once

#include "Medias.h"

#include <QWidget>

#include <array>

class FormEdit;
class Navigateur;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class FormMultimedia : public QWidget
{
    Q_OBJECT
  public:
    explicit FormMultimedia(FormEdit &editeur, QWidget *parent = nullptr);

    Navigateur *navigateur() const { return nav_; }
    // Closed: the window is on its way out and is not shown again.
    bool fermee() const { return ferme_; }

    void OptionMedia_Click(int i);
    void listefile_Click(const QString &nom);
    void BoutSON_Click();
    void boutOK_Click();
    void Command1_Click();
    void boutcancel_Click();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, each named as its member (an array's element "Nom(i)"):
    // only the window itself holds them; others find them by name.
    std::array<QRadioButton *, 3> OptionMedia{};
    QComboBox *Drive = nullptr;
    QListWidget *listerep = nullptr;
    QLabel *etiqrep = nullptr;
    QListWidget *listefile = nullptr;
    QLineEdit *textfilename = nullptr;
    QLabel *Image2 = nullptr;
    QPushButton *BoutSON = nullptr;
    QPushButton *boutOK = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *boutcancel = nullptr;

    medias::Onglet onglet() const;
    QString dossierChoisi() const;
    void rendreEditeur();
    void afficherApercu(const QString &chemin);

    FormEdit &editeur_;
    Navigateur *nav_ = nullptr;
    QLabel *etiqApercu_ = nullptr;
    bool ferme_ = false;
};
