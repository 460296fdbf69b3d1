// The question-file chooser, one window for both programs: the game picks
// the question file it plays with, the editor opens or creates the file it
// edits. A file is always named by its bare name in the program directory.
#pragma once

#include "Platform.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QComboBox;

class form_fichier : public QWidget {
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

    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *bout_open = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;  // "&Nouveau", editor only

private:
    Platform &plateforme_;
    QString dossier_;
    Programme programme_;
};
