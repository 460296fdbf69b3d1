// SPDX-License-Identifier: GPL-3.0-or-later
// The game's main menu: players, question count, themes and bet mode, the
// best scores, the launch of a game, the way to the options, and the
// menu's presentation (screen adaptation, music, animations, help line,
// bonus spots, editor and web site buttons).
#pragma once

#include "ContexteJeu.h"
#include "Presentation.h"
#include "ReglesMenu.h"
#include "ReglesOptions.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <QImage>

#include <array>
#include <functional>
#include <future>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class FormOPTIONS;
class FormConseil;
class FormPalmares;
namespace telephones
{
class PanneauTelephones;
}

class FormMAIN : public QWidget
{
    Q_OBJECT
  public:
    FormMAIN(ContexteJeu &contexte, std::function<void()> lancerPartie, QWidget *parent = nullptr);
    ~FormMAIN() override;

    // Procedures of the menu, safe to run more than once.
    void AdapteEcran();
    void Musique();
    void AffichageCombo();
    void AffichageThemes();
    // False when the question file in use can be neither opened nor created.
    bool AffichageNBQuestions();
    void Initialisation();

    // The options window: loaded hidden on first access, and loaded again
    // after it has been left.
    FormOPTIONS *options();
    FormOPTIONS *optionsChargees() const;
    FormConseil *conseil() const;
    // The record of the games, while it is open.
    FormPalmares *palmares() const;
    // How long after its first paint the menu reads the history it will
    // need for the next draw (ms).
    static constexpr int DelaiPreparationHistorique = 500;

    // Used by the options window.
    // The options were left: the menu shows the message and the password
    // box as they now are.
    void optionsQuittees(ReglesOptions::Passe passe);
    // The options allow the editor button or take it away.
    void montrerEditeur(bool visible);
    // A question file was chosen in the options' chooser.
    void fichierChoisi(const QString &nom);

    presentation::Animations &animations() { return *animations_; }
    Timers &minuteries() { return *timers_; }
    // File name of the background chosen for the screen.
    QString fond() const { return fond_; }

  protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void apresPremierAffichage();
    // Reading aloud on: the voice's engine is started while the menu waits
    // (its first start takes seconds), and what keeps it from reading is
    // said here, once.
    void preparerVoix();
    void closeEvent(QCloseEvent *) override;
    void changeEvent(QEvent *) override;

  private:
    // The controls, reached from outside by their object names.
    // Players and questions.
    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 3> OptionNbJoueurs{};
    QLabel *Label1 = nullptr;
    std::array<QLineEdit *, 3> TextNomJoueur{};
    QGroupBox *Frame2 = nullptr;
    std::array<QRadioButton *, 4> OptNbQUESTION{};
    QLineEdit *TextNBquestPERSO = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboThemes = nullptr;
    QCheckBox *CheckPari = nullptr;
    QCheckBox *CheckEscarmouche = nullptr;
    // Best scores.
    QGroupBox *Frame3 = nullptr;
    std::array<QLabel *, 6> LabelNom{};
    std::array<QLabel *, 6> LabelScore{};
    QLabel *Label6 = nullptr;
    QPushButton *CommandRUN = nullptr;
    QPushButton *CommandOptions = nullptr;
    QLineEdit *TextPasse = nullptr;
    QPushButton *CommandQuit = nullptr;
    QPushButton *CommandPalmares = nullptr;
    // Presentation.
    QLabel *Aide = nullptr;
    QLineEdit *TextScroll = nullptr;
    QLabel *ImageGIF = nullptr;
    QLabel *ImageEtoile = nullptr;
    QLabel *Image3 = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Label3 = nullptr;
    QPlainTextEdit *Text2 = nullptr;
    QPushButton *CommandEdit = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *CommandAPropos = nullptr;
    // The phones: the way to the joining panel, shown when they are on.
    QPushButton *CommandTelephones = nullptr;
    QPointer<telephones::PanneauTelephones> PanneauTelephones;

    void creerControles();
    void placer(QWidget *w, const QRect &twips, presentation::Facteurs f = {});
    void suivreSouris(QWidget *w, const QString &aide);

    void OptionNbJoueurs_Click(int n);
    void OptNbQUESTION_Click(int i);
    void VScroll1_Change(int valeur);
    void CheckPari_Changement(bool coche);
    void CheckEscarmouche_Changement(bool coche);
    void proposerEscarmouche();
    void CommandRUN_Click();
    void CommandOptions_Click();
    void CommandQuit_Click();
    void CommandPalmares_Click();
    void CommandEdit_Click();
    void Command1_Click();
    void CommandAPropos_Click();
    void CommandTelephones_Click();
    void majTelephones();
    void nomTelephone(int place, const QString &nom);
    void Image3_Click();
    void Image4_Click();
    void purge();

    void tick(int id);
    void afficherEtoile();
    void afficherGIF();
    void ouvrirConseil();
    void TimerFormConseil_Timer();
    void conseilFerme();
    void majActivation();
    // The first name box takes the focus, unless a name or password box has it.
    void focusNom();
    void montrerAide(const QString &texte);

    void demarrerMusique();
    QString chemin(const QString &nom) const;
    QPixmap image(const QString &nom);
    QSize ecranMesure() const;
    void decoderFondEnAvance();

    ContexteJeu &ctx_;
    ReglesMenu regles_;
    std::function<void()> lancerPartie_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<presentation::Animations> animations_;
    QPointer<FormOPTIONS> options_;
    QPointer<FormConseil> conseil_;
    QPointer<FormPalmares> palmares_;
    bool optionsBloquent_ = false; // options opened without a password
    bool conseilBloque_ = false;   // tips window in front
    bool palmaresBloque_ = false;  // record of the games in front
    // Until the menu is first painted, what can wait is only noted: the
    // animations, the music device and the tips window start after it.
    bool premierAffichage_ = true;
    bool conseilPrevu_ = false;
    bool verificationMusique_ = false; // waiting for the menu to be shown
    bool musiquePrevue_ = false;
    bool comptageOk_ = true;
    bool fin_ = false; // the program is ending // the last count could open the question file
    QString fond_;
    QPixmap fondImage_;
    // The background of the first paint, decoded beside the building of
    // the window (see decoderFondEnAvance).
    QString fondEnAvance_;
    std::future<QImage> fondDecode_;
    QHash<QString, QPixmap> images_;
    QHash<QObject *, QString> aides_; // control under the mouse -> help owner
};
