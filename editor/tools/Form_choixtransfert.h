// SPDX-License-Identifier: GPL-3.0-or-later
// The destination chooser of the transfer window: an existing question
// file picked in the lists, or the name of a new one. Only the bare name
// is kept; the destination always lies in the program directory.
#pragma once

#include <QWidget>

#include <functional>

class FormEdit;
class Navigateur;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Form_choixtransfert : public QWidget
{
    Q_OBJECT
  public:
    explicit Form_choixtransfert(FormEdit &editeur, QWidget *parent = nullptr);

    // Called with the chosen destination name; the window then closes.
    std::function<void(const QString &nom)> surChoix;
    // Called when the window closes, whatever the way.
    std::function<void()> surFermeture;

    Navigateur *navigateur() const { return nav_; }

    void bout_open_Click();
    void Command1_Click();
    void Command2_Click();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, each named as its member (an array's element "Nom(i)"):
    // only the window itself holds them; others find them by name.
    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *bout_open = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

    void choisir(const QString &nom);
    // True when `nom` in the program directory is the file the editor shows.
    bool estLeFichierActif(const QString &nom) const;

    FormEdit &editeur_;
    Navigateur *nav_ = nullptr;
    QLabel *chemin_ = nullptr;
    bool ferme_ = false;
};
