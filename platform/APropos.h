// SPDX-License-Identifier: GPL-3.0-or-later
// "À propos de Malvido": the version, the licences and the credits of the
// delivered content, shown from both programs; and the --version switch.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace apropos
{

// The version set in the build, e.g. "1.1.0".
QString version();

// "MalvidoJeu 1.1.0" and the licence lines, as printed by --version.
QString texteVersion(const QString &programme);

// True when the command line asks for the version only (--version or -v);
// the program then prints texteVersion and ends without opening a window.
bool demandeVersion(int argc, const char *const *argv);

} // namespace apropos

class FormAPropos : public QDialog
{
    Q_OBJECT
  public:
    // A small modal box above `proprietaire`, closed by its button.
    FormAPropos(const QString &programme, QWidget *proprietaire = nullptr);

  private:
    // The controls, reached from outside by their object names.
    QLabel *LabelTitre = nullptr;
    QLabel *LabelTexte = nullptr;
    QPushButton *CommandOK = nullptr;
};
