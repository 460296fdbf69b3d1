// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's main window: a thin view over its card session
// (SessionFiches), which holds every rule of the cards, the file and
// quitting. The window lays the controls out, shows what the session asks
// it to show (VueFiches) and hands the clicks to it; it also keeps the tool
// windows above it. The tools (editor/tools) change the session and ask it
// to show the result; none writes into this window's controls.
#pragma once

#include "BoutonSymbole.h"
#include "EtatEditeur.h"
#include "Platform.h"
#include "SessionFiches.h"
#include "ZoneTexte.h"
#include "form_fichier.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

class FormEdit : public QWidget, private VueFiches
{
    Q_OBJECT
  public:
    FormEdit(Platform &plateforme, QString dossierProgramme, QWidget *parent = nullptr);
    ~FormEdit() override;

    Platform &plateforme() { return plateforme_; }
    const QString &dossierProgramme() const { return dossier_; }
    // The open question file (program directory or its Import folder).
    QString cheminFichierActif() const { return etat.cheminFichier(dossier_); }

    EtatEditeur etat;
    SessionFiches &session() { return session_; }

    // Called once the editor has ended (after the sort on quitting, or the
    // window closed): the program stops there.
    std::function<void()> surFin;

    // The size the window takes on a screen offering `ecran`: its design
    // size within the screen, never less than its controls need (more in
    // a larger font).
    QSize tailleSur(const QSize &ecran) const;

    // --- Procedures -------------------------------------------------------
    // (Re)opens the active file (SessionFiches::ouvrir).
    bool Initialisation();
    // Picture size option i (0 own size, 1..3 x1.5, x2, x3), clicked.
    void OptionImage_Click(int i);

    // Tool windows. A tool window is a window of its own (a child would be
    // disabled along with the editor) kept above the editor
    // (fenetres::garderAuDessus) and first shown in its middle.
    // The editor waits, disabled, behind one tool window at a time: prendre
    // disables it for `outil`; rendre enables it again when `outil` is the
    // one it waits for (false otherwise, the editor staying as it is).
    void prendre(QWidget *outil);
    bool rendre(QWidget *outil);
    QWidget *outilActif() const { return outilActif_.data(); }

    // Hover help: moving the mouse over `w` puts `texte` into Aide.
    void aideSur(QWidget *w, const QString &texte);

    // Event handlers.
    void Premier_Click();
    void Precedent_Click();
    void Suivant_Click();
    void Dernier_Click();
    void Nouveau_Click();
    void Supprimer_Click();
    void Fichier_Click();
    void Quitter_Click();
    void Command4_Click(); // open the theme editing
    void Command5_Click(); // store the theme names
    void Command6_Click(); // leave the theme editing
    void Command7_Click(); // the picture or the theme buttons in front
    // "Passer en écriture": a read-only file whose other editor has let it
    // go is taken, and read again as it is now.
    void CommandEcriture_Click();
    // A look at the lock of a read-only file: "Passer en écriture" is
    // offered once its other editor has let it go, and only then.
    void TimerVerrou_Timer();
    void ThemeEdit_Change(int k);
    // The gap rule of the theme names for box k: an empty box followed by
    // a name gets "***" after a warning. False on a gap.
    bool VerifTrouThemes(int k);

    // The file chooser while it is open.
    form_fichier *choixFichier() const { return choixFichier_; }

    // The tool buttons: laid out here, their work done by the tools
    // (editor/tools), which the core does not know. brancherOutils hands
    // each one its handler.
    enum class Outil {
        Rechercher,   // BoutFind "&Rechercher..."
        OuvrirImport, // boutOpen "&Ouvrir le fichier d'importation"
        Fusion,       // BoutFusion "F&usion de fichiers"
        Transfert,    // Command1 "&Transfert de questions..."
        Imprimer,     // BoutPrint "&Impression..."
        Importer,     // BoutImport "Importer des &questions..."
        Multimedia,   // BoutMultimedia "&Charger un fichier SON ou IMAGE"
        Media,        // Command3 "U" sound, "µ" picture or video
    };
    // `contexte` ends the connection when it goes.
    void brancherOutil(Outil outil, QObject *contexte, std::function<void()> action);

  signals:
    // The file shown became read only (another editor holds it), or
    // writable again: the tools close or open what would write into it.
    void lectureSeuleChangee(bool lectureSeule);

  protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

  private:
    // The controls, each named as its member (an array's element "Theme(3)";
    // Precedent is "Précédent"): only the window holds them, others find them
    // by name.
    BoutonSymbole *Command3 = nullptr;
    QPushButton *BoutFind = nullptr;
    QPushButton *boutOpen = nullptr;
    QPushButton *BoutFusion = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *BoutPrint = nullptr;
    QPushButton *BoutImport = nullptr;
    QPushButton *BoutMultimedia = nullptr;
    QLabel *LabelFichier = nullptr;      // title line
    QLabel *LabelFichierActif = nullptr; // the open file's name
    QLabel *Aide = nullptr;              // hover help line

    QGroupBox *Frame3 = nullptr; // "Fiche de question"
    ZoneTexte *TextQuestion = nullptr;
    std::array<ZoneTexte *, 3> TextReponse{};
    std::array<QRadioButton *, 3> OptionBonneReponse{};
    ZoneTexte *TextExplic = nullptr;
    QLineEdit *TextAuteur = nullptr;
    QCheckBox *CheckMarquage = nullptr;
    QLabel *LabelStatistiques = nullptr;    // times asked and right answers
    QLabel *LabelLectureSeule = nullptr;    // "(lecture seule)" beside the number
    QPushButton *CommandEcriture = nullptr; // "Passer en écriture"
    QLineEdit *TextAffNumero = nullptr;
    QLineEdit *TextNbFiche = nullptr;
    QLabel *LabelTotal = nullptr;
    // Damaged records of the file (theme above 8), shown only when there are.
    QLabel *LabelEndommagees = nullptr;

    QGroupBox *Frame1 = nullptr; // "Choix du thème pour la question"
    std::array<QRadioButton *, 9> Theme{};
    std::array<QLabel *, 9> LabelTheme{};
    QPushButton *Command4 = nullptr;  // "&Editer les thèmes"
    QGroupBox *FrameThemes = nullptr; // "Edition des thèmes"
    std::array<QLineEdit *, 9> ThemeEdit{};
    QPushButton *Command5 = nullptr; // "O&K"
    QPushButton *Command6 = nullptr; // "&Annuler"

    // The picture lies at the place of Frame1, seen when Frame1 is hidden.
    QLabel *ImageMedia = nullptr;
    QGroupBox *Frame4 = nullptr; // "Taille de l'image"
    std::array<QRadioButton *, 4> OptionImage{};
    QLabel *Label10 = nullptr;
    QLabel *LabelMedia = nullptr;     // "Nom du fichier : "
    QLabel *LabelFileMedia = nullptr; // the media file name

    QPushButton *Premier = nullptr;        // "<<"
    QPushButton *Precedent = nullptr;      // "<", objectName "Précédent"
    QPushButton *Suivant = nullptr;        // ">"
    QPushButton *Dernier = nullptr;        // ">>"
    QPushButton *Nouveau = nullptr;        // "&Nouvelle question"
    QPushButton *Supprimer = nullptr;      // "Supprimer"
    QPushButton *Fichier = nullptr;        // "&Fichier..."
    QPushButton *Quitter = nullptr;        // "Quitter"
    QPushButton *CommandAPropos = nullptr; // "À &propos"
    QPushButton *Command7 = nullptr;       // "&Voir l'image", the picture in front

    // VueFiches. Lit shows the card of the session's buffer, Ecrit reads
    // what is typed: to read or store a card, ask the session.
    void Lit() override;
    Saisie Ecrit() const override;
    void montrerComptes() override;
    void montrerCarte(bool oui) override;
    bool montrerMedia(bool choisi) override;
    void montrerThemes() override;
    void montrerFichier() override;
    void commencerSaisie() override;
    std::array<QString, 9> themesSaisis() const override;
    void ecrireThemeSaisi(int k, const QString &nom) override;
    void ouvrirThemeSaisi(int k, bool oui) override;
    void apresPremierAffichage(std::function<void()> plusTard) override;
    void montrerStatistiques() override;

    // What waited for the first paint, once it is on screen.
    void premierAffichageFait();
    void construireFenetre();
    QWidget *construireCarte();
    QWidget *construireThemes();
    QWidget *construireBoutons();
    void brancher();
    void titreFichier(const QString &nom);
    // The controls that would change the file closed, or open again, as
    // the session is read only or not; the lock watched while it is.
    void appliquerLectureSeule();
    void couleursReponses(int bonne);
    void themeEnGras(int k);
    void selectionnerTheme(int k);
    void selectionnerBonneReponse(int i);
    void remplirEditionThemes();
    // The picture at `chemin` into ImageMedia at its own size; false (and
    // ImageMedia cleared) when it cannot be read.
    bool chargerImage(const QString &chemin);
    void effacerImage();
    // ImageMedia at size i of the picture's own size.
    void appliquerTaille(int i);
    // The picture in front of the theme buttons, or behind them.
    void voirImage(bool oui);
    // The end of the editor: the session's end, then the program stops.
    void finir();

    Platform &plateforme_;
    QString dossier_;
    QButtonGroup *groupeBonneReponse_ = nullptr;
    QButtonGroup *groupeThemes_ = nullptr;
    QButtonGroup *groupeImage_ = nullptr;
    QScrollArea *zoneImage_ = nullptr;
    QLabel *etiqVide_ = nullptr;
    QList<QWidget *> etiquettesCarte_;
    QHash<QObject *, QString> aides_;
    QPointer<form_fichier> choixFichier_;
    QPointer<QWidget> outilActif_;
    bool importAffiche_ = false; // the file kind the title band shows
    // The lock of a read-only file: its folder watched (the lock removed)
    // and looked at now and then (a lock left by an editor that ended).
    QFileSystemWatcher *guetteur_ = nullptr;
    bool lectureAffichee_ = false;
    QTimer *TimerVerrou = nullptr;
    bool affiche_ = false; // the window was painted once
    std::vector<std::function<void()>> plusTard_;
    SessionFiches session_{plateforme_, dossier_, etat, *this};
};
