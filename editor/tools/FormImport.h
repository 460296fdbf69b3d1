// SPDX-License-Identifier: GPL-3.0-or-later
// The import window "Importer des questions...": reads a GIFT, Aiken,
// Moodle XML or CSV file from any folder, shows every card as it will be
// stored (fields cut or changed marked, the right answer marked, the cards
// not taken with their reason) and the report, lets the teacher retouch a
// card's texts, its theme and the wrong answers kept, and appends the cards
// to the file the editor shows in one durable write on "Importer".
#pragma once

#include "Echange.h"
#include "Import.h"

#include <QByteArray>
#include <QWidget>

class FormEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QPushButton;
class QRadioButton;

class FormImport : public QWidget
{
    Q_OBJECT
  public:
    // A dialog of the editor (its parent and transient parent), modal to it
    // while it is shown.
    explicit FormImport(FormEdit &editeur);

    // Reads `chemin` and shows its preview; the format is guessed.
    void choisirFichier(const QString &chemin);
    void BoutChoisir_Click();
    void BoutImporter_Click();
    void BoutAnnuler_Click();

    const echange::Preparation &preparation() const { return prep_; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // The controls, each named as its member (an array's element "Nom(i)"):
    // only the window itself holds them; others find them by name.
    QLabel *LabelSource = nullptr;
    QPushButton *BoutChoisir = nullptr;
    QComboBox *ComboFormat = nullptr;
    QCheckBox *CheckDeuxReponses = nullptr;
    QRadioButton *OptionSauter = nullptr;
    QRadioButton *OptionCouper = nullptr;
    QCheckBox *CheckNouveauxThemes = nullptr;
    QComboBox *ComboTheme = nullptr;
    QCheckBox *CheckDoublons = nullptr;
    QComboBox *ComboFausses = nullptr;
    QLineEdit *TextAuteur = nullptr;
    QLabel *LabelResume = nullptr;
    QTableWidget *TableApercu = nullptr;
    QComboBox *ComboGardee[2] = {nullptr, nullptr};
    QPlainTextEdit *TextRapport = nullptr;
    QPushButton *BoutImporter = nullptr;
    QPushButton *BoutAnnuler = nullptr;

    void lireSource();
    void preparer();
    echange::OptionsImport options() const;
    void remplirApercu();
    void choisirLigne();
    void celluleModifiee(int ligne, int colonne);
    void gardeeChoisie();
    // The card a row of the preview shows (added or not).
    const echange::CarteImportee *carteDeLigne(int ligne) const;

    FormEdit &editeur_;
    QString chemin_;
    QByteArray octets_;
    echange::Lecture lecture_;
    echange::Preparation prep_;
    std::map<int, echange::Retouche> retouches_;
    QSet<QString> presentes_;
    std::vector<std::pair<bool, size_t>> lignes_; // (added, index) of each preview row
    bool lu_ = false;
    bool dimensionnee_ = false;
};
