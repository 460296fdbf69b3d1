// SPDX-License-Identifier: GPL-3.0-or-later
// The import window "Importer des questions...": reads a GIFT, Aiken,
// Moodle XML or CSV file from any folder, shows what the import would add
// (cards per theme, questions not taken and why, texts cut, characters
// replaced) with the user's choices, and appends the cards to the file the
// editor shows in one durable write once the user clicks "Importer".
#pragma once

#include "Echange.h"
#include "Import.h"

#include <QByteArray>
#include <QWidget>

class FormEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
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
    QLabel *LabelResume = nullptr;
    QPlainTextEdit *TextRapport = nullptr;
    QPushButton *BoutImporter = nullptr;
    QPushButton *BoutAnnuler = nullptr;

    void lireSource();
    void preparer();
    echange::OptionsImport options() const;

    FormEdit &editeur_;
    QString chemin_;
    QByteArray octets_;
    echange::Lecture lecture_;
    echange::Preparation prep_;
    bool lu_ = false;
};
