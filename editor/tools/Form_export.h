// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer window: copies cards of the file the editor shows to the
// end of another question file, prints listings of it, or writes it as a
// multiple-choice text.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class FormEdit;
class FormExamen;
class Form_choixtransfert;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class Form_export : public QWidget
{
    Q_OBJECT
  public:
    // `destination` is the destination name, kept by the caller from one
    // opening of the window to the next.
    Form_export(FormEdit &editeur, QString &destination, QWidget *parent = nullptr);
    ~Form_export() override;

    // The destination chooser while it is open.
    Form_choixtransfert *choix() const;
    // The exam window while it is open.
    FormExamen *examen() const;

    void OptionTransfert_Click(int i);
    void Command3_Click();
    void Command2_Click();
    void bout_OK_Click();
    // Opens the exam window (paper exams of the file the tools work on).
    void BoutExamen_Click();

    // Unloaded after a print run: on its way out, not shown again.
    bool decharge() const { return decharge_; }

    // Shows the window with the name of the file the tools work on.
    void montrer();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, each named as its member (an array's element "Nom(i)"):
    // only the window itself holds them; others find them by name.
    std::array<QRadioButton *, 4> OptionTransfert{};
    std::array<QRadioButton *, 3> choixopt{};
    // Export to an interchange format (GIFT, Aiken, Moodle XML, CSV).
    QRadioButton *OptionEchange = nullptr;
    QComboBox *ComboEchange = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *textefichieractif = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *textedest = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *bout_OK = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *BoutExamen = nullptr;

    void afficherFichierActif();
    // The cards of the file the tools work on; false (after a message)
    // when it cannot be read.
    bool lireCartes(QByteArray &cartes);
    void transferer();
    void imprimer(bool complete);
    void exporterTexte();
    void exporterEchange();
    int choixCartes() const;
    void fermer(bool decharger);

    FormEdit &editeur_;
    QString &destination_;
    QPointer<Form_choixtransfert> choix_;
    QPointer<FormExamen> examen_;
    bool decharge_ = false;
};
