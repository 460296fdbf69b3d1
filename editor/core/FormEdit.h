// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's main window: one question card of the open file at a time,
// the navigation, new and deleted cards, the theme names, the file chooser
// and quitting with the file grouped by theme. The tool windows (editor/
// tools) drive its controls, its state and its procedures directly.
#pragma once

#include "BoutonSymbole.h"
#include "EditorState.h"
#include "Historique.h"
#include "Platform.h"
#include "ZoneTexte.h"
#include "form_fichier.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLockFile;
class QPushButton;
class QRadioButton;
class QScrollArea;

class FormEdit : public QWidget
{
    Q_OBJECT
  public:
    FormEdit(Platform &plateforme, QString dossierProgramme, QWidget *parent = nullptr);
    ~FormEdit() override;

    Platform &plateforme() { return plateforme_; }
    const QString &dossierProgramme() const { return dossier_; }
    // The open question file (program directory or its Import folder).
    QString cheminFichierActif() const { return etat.cheminFichier(dossier_); }

    EditorState etat;

    // Called once the editor has ended (after the sort on quitting, or the
    // window closed): the program stops there.
    std::function<void()> surFin;

    // --- Procedures -------------------------------------------------------
    // (Re)opens the active file, counts its records per theme, shows card 1,
    // loads the theme names and reminds of the initials. False when the file
    // cannot be opened (the editor then shows an empty file).
    bool Initialisation();
    // Reopens the active file after a whole rewrite by another operation
    // (an import), recounts it and shows card `fiche`, without the start-up
    // reminders of Initialisation.
    void Recharger(int fiche);
    // Loads the theme names of the active file into Theme(k) and ThemeEdit(k).
    void LitThemes();
    // Reads card FicheCourante and shows it.
    void Lit();
    // Stores the card shown into record FicheCourante; does nothing when no
    // card is shown (empty file). False (after a message) when the store fails.
    bool Ecrit();
    // Whether one of the three OptionBonneReponse is selected.
    bool bonneReponseChoisie() const;
    // The good-answer check: true when a good answer is chosen, otherwise
    // shows `message` and returns false.
    bool VerifBonneReponse(const QString &message = messageBonneReponse());
    static QString messageBonneReponse();

    // Picture size option i (0 own size, 1..3 x1.5, x2, x3): TypeMediaCourant
    // becomes 10 + i and ImageMedia is sized from the picture's own size.
    // A click on OptionImage(i) runs it (with a beep for "Origine").
    void OptionImage_Click(int i);
    // Loads the picture at `chemin` into ImageMedia at its own size; false
    // (and ImageMedia cleared) when it cannot be read.
    bool chargerImage(const QString &chemin);
    void effacerImage();
    // Shows or hides what goes with the card's attachment (Command3, Frame4,
    // LabelMedia, LabelFileMedia) from MediaCourant and TypeMediaCourant.
    // False when a picture cannot be loaded (no message here).
    bool afficherMedia();

    // Tool windows. A tool window is a window of its own (a child would be
    // disabled along with the editor) kept above the editor
    // (fenetres::garderAuDessus) and first shown in its middle.
    // The editor waits, disabled, behind one tool window at a time: prendre
    // disables it for `outil`; rendre enables it again when `outil` is the
    // one it waits for (false otherwise, the editor staying as it is).
    void prendre(QWidget *outil);
    bool rendre(QWidget *outil);
    QWidget *outilActif() const { return outilActif_.data(); }

    // The history of the games (malvido.db, read only): each card's times
    // asked and right answers, read again when a file is opened.
    void chargerHistorique();
    const std::unordered_map<std::int64_t, historique::BilanQuestion> &bilanQuestions() const
    {
        return bilan_;
    }
    bool historiqueDisponible() const { return historiqueDisponible_; }
    // Sets the mark of cards `fiches` of the open file as a store writes:
    // the card shown is stored first, nothing is written to a file another
    // editor holds or one replaced since it was opened, and only the cards
    // without a mark are written. The card shown is read again. The number
    // of cards newly marked, or -1 after a message.
    int marquerFiches(const std::vector<int> &fiches);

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
    void ThemeEdit_Change(int k);
    // The gap rule of the theme names, for box k (-1: every box): an empty
    // box followed by a name gets "***" after a warning. False on a gap.
    bool VerifTrouThemes(int k = -1);

    // The file chooser while it is open.
    form_fichier *choixFichier() const { return choixFichier_; }

    // --- Controls (objectName = member name; arrays "Theme(3)") -----------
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
    QLabel *LabelStatistiques = nullptr; // times asked and right answers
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
    BoutonSymbole *Command3 = nullptr; // "U" sound, "µ" picture or video
    QLabel *LabelMedia = nullptr;      // "Nom du fichier : "
    QLabel *LabelFileMedia = nullptr;  // the media file name

    QPushButton *Premier = nullptr;   // "<<"
    QPushButton *Precedent = nullptr; // "<", objectName "Précédent"
    QPushButton *Suivant = nullptr;   // ">"
    QPushButton *Dernier = nullptr;   // ">>"
    QPushButton *Nouveau = nullptr;   // "&Nouvelle question"
    QPushButton *Supprimer = nullptr; // "Supprimer"
    QPushButton *Fichier = nullptr;   // "&Fichier..."
    QPushButton *Quitter = nullptr;   // "Quitter"

    // Tool buttons: laid out here, connected by brancherOutils (editor/tools).
    QPushButton *BoutFind = nullptr;       // "&Rechercher..."
    QPushButton *boutOpen = nullptr;       // "&Ouvrir le fichier d'importation"
    QPushButton *BoutFusion = nullptr;     // "F&usion de fichiers"
    QPushButton *Command1 = nullptr;       // "&Transfert de questions..."
    QPushButton *BoutPrint = nullptr;      // "&Impression..."
    QPushButton *BoutImport = nullptr;     // "Importer des &questions..."
    QPushButton *CommandAPropos = nullptr; // "À &propos"
    QPushButton *BoutMultimedia = nullptr; // "&Charger un fichier SON ou IMAGE"
    QPushButton *Command7 = nullptr;       // "&Voir l'image"

  protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

  private:
    void construireFenetre();
    QWidget *construireCarte();
    QWidget *construireThemes();
    QWidget *construireBoutons();
    void brancher();
    void titreFichier();
    void couleursReponses(int bonne);
    void themeEnGras(int k);
    void selectionnerTheme(int k);
    void selectionnerBonneReponse(int i);
    void montrerCarte(bool oui);
    // Counts the open file's cards (all and per theme) into the state and
    // the labels; `ouvert` false counts an empty file.
    void compterFichier(bool ouvert);
    void remplirEditionThemes();
    // Leaves the card shown: good-answer check, then store. True when the
    // card may be left (also when no card is shown).
    bool quitterFiche(const QString &message = messageBonneReponse());
    void aller(int fiche);
    void rouvrir();
    // The end of the editor: with the main file open, store the card and
    // group the file by theme; then stop.
    void finir();
    void appliquerTaille(int i);
    // Locks the active file for this editor; false when another editor
    // holds it (the file is then opened for reading only).
    bool verrouiller();
    // Whether the path still names the file opened; a message otherwise.
    bool fichierEnPlace();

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
    // The lock held on the open question file ("<file>.lock" beside it).
    std::unique_ptr<QLockFile> verrou_;
    bool fini_ = false;
    bool verifTrou_ = false;
    std::unordered_map<std::int64_t, historique::BilanQuestion> bilan_;
    bool historiqueDisponible_ = false;
};
