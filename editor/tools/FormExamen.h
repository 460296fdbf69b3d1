// SPDX-License-Identifier: GPL-3.0-or-later
// The exam window, opened by "Examen..." in the printing window: which
// questions, how many versions and how shuffled, the header and the page
// layout; then a print preview or a PDF file. The rules are in Examen.h,
// the drawing in ExamenPdf.h.
#pragma once

#include "Examen.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace examen
{
class Document;
}
class FormEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class FormExamen : public QWidget
{
    Q_OBJECT
  public:
    FormExamen(FormEdit &editeur, QWidget *parent = nullptr);
    ~FormExamen() override;

    // The options as the controls say them.
    examen::Options options() const;
    // The questions those options choose, for the notice.
    examen::Selection selection() const;

    void BoutApercu_Click();
    void BoutPdf_Click();
    void BoutGraine_Click();
    void BoutFermer_Click();

    // Called once the window has closed.
    std::function<void()> surFermeture;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    std::array<QRadioButton *, 4> OptionQuestions{};
    std::array<QCheckBox *, 9> CheckTheme{};
    QSpinBox *SpinNombre = nullptr;
    QSpinBox *SpinVersions = nullptr;
    QLabel *LabelVersions = nullptr;
    QCheckBox *CheckMelangerQuestions = nullptr;
    QCheckBox *CheckMelangerReponses = nullptr;
    QCheckBox *CheckSections = nullptr;
    QLineEdit *TextGraine = nullptr;
    QPushButton *BoutGraine = nullptr;
    QLineEdit *TextEcole = nullptr;
    QLineEdit *TextClasse = nullptr;
    QLineEdit *TextDate = nullptr;
    QLineEdit *TextTitre = nullptr;
    std::array<QRadioButton *, 2> OptionPapier{};
    QCheckBox *CheckGrille = nullptr;
    QSpinBox *SpinPoints = nullptr;
    std::array<QRadioButton *, 2> OptionCorrige{};
    QLabel *LabelAvis = nullptr;
    QPushButton *BoutApercu = nullptr;
    QPushButton *BoutPdf = nullptr;
    QPushButton *BoutFermer = nullptr;

    // Refreshes the notice and what can be chosen.
    void actualiser();
    // The document of the options shown, or nothing after a message.
    std::unique_ptr<examen::Document> preparer();
    void direImagesManquantes(const QStringList &manquantes);

    FormEdit &editeur_;
    QByteArray cartes_;
    bool lu_ = false;
};
