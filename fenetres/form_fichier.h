// SPDX-License-Identifier: GPL-3.0-or-later
// The question-file chooser, one window for both programs: the game picks
// the question file it plays with, the editor opens or creates the file it
// edits. A file is always named by its bare name in the program directory;
// the drive and folder lists only serve to browse.
//
// The window does not delete itself: its owner creates it, shows it (not
// modal), and may delete it (deleteLater) from surFermeture. An owner that
// disables itself meanwhile gives it no parent (a disabled parent disables
// its child windows too) and keeps it above with a transient parent.
#pragma once

#include "Platform.h"

#include <QWidget>

#include <functional>

class Navigateur;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QComboBox;
class QLabel;

class form_fichier : public QWidget
{
    Q_OBJECT
  public:
    enum class Programme { Jeu, Editeur };

    form_fichier(Platform &plateforme, QString dossierProgramme, Programme programme,
                 QWidget *parent = nullptr);

    // Called by Open with the chosen bare name, once the name is checked.
    std::function<void(const QString &nom)> surOuvrir;
    // Editor only: called by New with the new file's name ("QUIZ.mvq"),
    // once its media folder exists.
    std::function<void(const QString &nom)> surNouveau;
    // Called when the window closes, whatever the way (Open, New, Cancel,
    // the frame): the caller enables itself again.
    std::function<void()> surFermeture;

    // The folder the lists show; they start on the current working folder.
    QString dossierAffiche() const;
    // Moves the folder and file lists to `dossier`, as a double click on a
    // folder of Dir1 does.
    void allerDossier(const QString &dossier);

    void bout_open_Click();
    void Command1_Click();
    void Command2_Click();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, each named as its member: only the window itself holds
    // them; others find them by name.
    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *bout_open = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr; // "&Nouveau", editor only (nullptr in the game)

    void construireFenetre();
    // Runs a caller's action; a failure inside it is reported and the
    // procedure goes on.
    void executer(const std::function<void(const QString &)> &action, const QString &nom);

    Platform &plateforme_;
    QString dossier_;
    Programme programme_;
    Navigateur *nav_ = nullptr;
    QLabel *etiqDossier_ = nullptr;
};
