// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen: the themes of the personalised selection, sound and
// music, tips, bonus spots, the editor button, the answer delay, the
// main-menu message, the options password and the question file. It is
// loaded hidden with the main menu, shown by "&Options", and left (and
// unloaded) by "&Retour au Menu principal", which stores the reglages.
#pragma once

#include "ContexteJeu.h"
#include "ReglesOptions.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class FormMAIN;
class form_fichier;
struct TableThemes;

class FormOPTIONS : public QWidget
{
    Q_OBJECT
  public:
    // Loading: reads the settings into the controls and sets the answer
    // delay values of the next game.
    FormOPTIONS(ContexteJeu &contexte, FormMAIN &menu, QWidget *parent = nullptr);
    ~FormOPTIONS() override;

    // Theme k named: its box shows the name; unnamed: the box is hidden
    // (its count stays).
    void libellerThemes(const TableThemes &themes);
    void masquerTheme(int t);
    // Shows the counts of the question file in use.
    void afficherComptes(const std::array<int, 9> &parTheme, qint64 total);
    // The settings were read again by the menu: the themes, the delay
    // mode, the tips, the sounds and the message show them.
    void reglagesRecharges();
    // A question file was chosen in the chooser.
    void fichierChoisi(const QString &nom);

    form_fichier *selecteur() const;

    // Sizes the window for the screen `ecran` (available area) and places
    // it, frame included, inside it, centred on `centre` when it fits.
    void placerSur(const QRect &ecran, const QPoint &centre);

    // Leaves the window as "&Retour au Menu principal" does: stores the
    // settings and unloads it. False when it must stay (a delay out of
    // range, the chooser open).
    bool peutQuitter();

  protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

  private:
    // The controls, reached from outside by their object names.
    QLabel *Label2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QCheckBox *, 9> CheckThemes{};
    std::array<QLabel *, 9> LabelTheme{};
    std::array<QLabel *, 9> SansNom{}; // stands for the hidden box of an unnamed theme
    QLabel *LabelTotal = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QCheckBox *, 2> CheckAmbiance{};
    QLabel *Label1 = nullptr;
    QCheckBox *CheckMessage = nullptr;
    QCheckBox *CheckBonus = nullptr;
    QCheckBox *CheckEDIT = nullptr;
    // Offers the skirmish mode in the main menu (MalvidoJeu.ini).
    QCheckBox *CheckProposerEscarmouche = nullptr;
    QGroupBox *Frame3 = nullptr;
    std::array<QRadioButton *, 2> OptionAffTexte{};
    QLineEdit *TextDelaiRep = nullptr;
    QScrollBar *VScrollDelaiREP = nullptr;
    QLabel *Label7 = nullptr;
    // The time to answer and the typing speed (MalvidoJeu.ini).
    QLabel *LabelTempsReponse = nullptr;
    QComboBox *ComboTempsReponse = nullptr;
    QLabel *LabelVitesse = nullptr;
    QComboBox *ComboVitesse = nullptr;
    QGroupBox *Frame4 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *TextPasse1 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *TextPasse2 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Text1 = nullptr;
    QGroupBox *Frame5 = nullptr;
    QLabel *Label5 = nullptr;
    QCheckBox *CheckFileActif = nullptr;
    QPushButton *BoutFile = nullptr;
    // The history of the games (malvido.db).
    QCheckBox *CheckEviterPosees = nullptr;
    QCheckBox *CheckVoixHaute = nullptr;
    QCheckBox *CheckPleinEcran = nullptr;
    QPushButton *BoutOublier = nullptr;
    // The phones as answer boxes (MalvidoJeu.ini).
    QGroupBox *FrameTelephones = nullptr;
    QCheckBox *CheckTelephones = nullptr;
    QSpinBox *TextPortTelephones = nullptr;
    QCheckBox *CheckReponsesTelephones = nullptr;
    QLabel *LabelPortTelephones = nullptr;
    QPushButton *CommandQuit = nullptr;
    QLabel *Image1 = nullptr;

    void creerControles();
    void ajusterTextes();
    void ajusterTexte(QLabel *l);
    void Charger();
    void afficher(const ValeursOptions &v);
    ValeursOptions valeurs() const;
    void CheckAmbiance_Click(int i);
    void CheckEDIT_Click();
    void OptionAffTexte_Choix(int i);
    void VScrollDelaiREP_Change(int valeur);
    void BoutFile_Click();
    void BoutOublier_Click();
    // Says which port the phones will use.
    void majPortTelephones();
    std::optional<ReglesOptions::Passe> CommandQuit_Click();

    ContexteJeu &ctx_;
    FormMAIN &menu_;
    ReglesOptions regles_;
    QPointer<form_fichier> selecteur_;
    bool quitte_ = false;
    QPixmap decor_;
};
