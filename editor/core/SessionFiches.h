// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's card session, without widgets: the open question file, the
// card shown and the unsaved new card, storing a card only when it changed,
// navigation, new and deleted cards, the theme names, the attachment, the
// good-answer check and quitting, with the lock on the file and the check
// that the path still names the file opened. It talks to its window only
// through VueFiches, and to the desktop through the Platform's seams, so
// that every rule is tested without a display.
#pragma once

#include "BilanFiche.h"
#include "EtatEditeur.h"
#include "GenreMedia.h"
#include "Platform.h"

#include <QString>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QLockFile;
class QObject;

// What the user typed on the card shown, as the window reads it back.
struct Saisie {
    QString Question;
    std::array<QString, 3> Reponses;
    QString Explication;
    QString Auteur;
    bool marquee = false;
    int bonne = -1; // the good answer ticked, 0..2; -1 none
    int theme = -1; // the theme selected, 0..8; -1 none (a damaged card)

    friend bool operator==(const Saisie &, const Saisie &) = default;
};

// The window of a session.
class VueFiches
{
  public:
    virtual ~VueFiches() = default;
    // Shows the card held in the state's buffer as card FicheCourante.
    virtual void Lit() = 0;
    // What is typed on the card shown.
    virtual Saisie Ecrit() const = 0;
    // Shows the counts of the state (cards, per theme, damaged).
    virtual void montrerComptes() = 0;
    // Shows the card, or the empty file's invitation when `oui` is false.
    virtual void montrerCarte(bool oui) = 0;
    // Shows the attachment MediaCourant / TypeMediaCourant; `choisi` when
    // the user has just chosen it (a picture then comes to the front).
    // False when a picture cannot be read.
    virtual bool montrerMedia(bool choisi) = 0;
    // Shows the theme names of the state.
    virtual void montrerThemes() = 0;
    // Shows the name of the file being opened and whether it is read only
    // (lectureSeule(): the card then cannot be changed), and the window
    // itself.
    virtual void montrerFichier() = 0;
    // The user starts typing a new card.
    virtual void commencerSaisie() = 0;
    // The theme names as typed in the entry boxes (not stored yet).
    virtual std::array<QString, 9> themesSaisis() const = 0;
    // Puts `nom` into entry box k.
    virtual void ecrireThemeSaisi(int k, const QString &nom) = 0;
    // Opens entry box k to typing, or closes it.
    virtual void ouvrirThemeSaisi(int k, bool oui) = 0;
    // Runs `plusTard` once the window is first on screen (at once when it
    // already is, or for a view that is never painted).
    virtual void apresPremierAffichage(std::function<void()> plusTard) { plusTard(); }
    // Shows the figures of the card shown again (the history came later).
    virtual void montrerStatistiques() {}
};

class SessionFiches
{
  public:
    SessionFiches(Platform &plateforme, QString dossierProgramme, EtatEditeur &etat,
                  VueFiches &vue);
    ~SessionFiches();

    EtatEditeur &etat() { return etat_; }
    const EtatEditeur &etat() const { return etat_; }
    QString cheminFichier() const { return etat_.cheminFichier(dossier_); }

    // Opens question file `nom` of the program directory (see ouvrir).
    bool ouvrirFichier(const QString &nom);
    // (Re)opens the active file: reads and counts it, shows card 1 and the
    // theme names, then says what went wrong and reminds of the initials
    // (at start-up once the window is on screen). False when the file
    // cannot be opened (an empty file is shown). Its lock is taken on
    // another thread meanwhile (QLockFile syncs it to disk): where no lock
    // was there, the file is shown at once and opened for writing when the
    // lock is held (see attendreVerrou); where one was, its answer is
    // awaited, and the file is read only when another editor holds it.
    bool ouvrir();
    // Another editor holds the file: it is only read here, its cards cannot
    // be changed, created nor deleted, nor its theme names.
    // A lock still being taken where none was counts as this editor's.
    bool lectureSeule() const { return etat_.fichier.lectureSeule() && !verrouEnCours_.valid(); }
    // Whether the editor that held the file of a read-only session has let
    // it go (its lock removed, or left by a process of this machine that
    // has ended). The lock is only read, never taken: false when not read
    // only.
    bool verrouLibere() const;
    // Takes the lock of a read-only file and opens the file for writing, as
    // it is now, on the same card number where it still exists. False
    // (after a message) when another editor holds it still.
    bool passerEnEcriture();
    static QString messageLectureSeule();

    // Finishes taking the lock of the file opened, if it is still being
    // taken: the file is opened for writing (read again if it was replaced
    // meanwhile) or, when another editor holds it, said to be read only.
    // Every write waits for it; the window's event loop ends it as soon as
    // the lock is there. False when the file turned out to have been
    // replaced meanwhile: it is then shown again as it is now, after a
    // message, and nothing is written.
    bool attendreVerrou();
    // Switches between the main file and the import file, once the card
    // shown could be left (checked, then stored, as any other way of
    // leaving it). False when it could not.
    bool basculerImport();
    // After another operation rewrote the file (an import): reopens and
    // recounts it and shows card `fiche`, without the start-up reminders.
    void recharger(int fiche);
    // Reads card FicheCourante into the buffer and shows it.
    void lire();
    // The initials shown on the card read: as a card of the file holds
    // them, five characters; a new card's as typed.
    QString initialesMontrees() const;
    // Stores what is typed as card FicheCourante, but only when it differs
    // from the record as read (a card left unchanged keeps its bytes, and a
    // read-only file can be browsed). True when nothing had to be written or
    // the store succeeded; false after a message.
    bool ecrire();
    // What is typed on the card shown.
    Saisie saisie() const { return vue_.Ecrit(); }
    bool bonneReponseChoisie() const { return saisie().bonne >= 0; }
    // True when a good answer is ticked; otherwise shows `message`.
    bool verifierBonneReponse(const QString &message = messageBonneReponse());
    static QString messageBonneReponse();
    // Leaves the card shown: good-answer check, then store. True when the
    // card may be left (also when no card is shown, and from a read-only
    // card as it was read: nothing is stored, no answer is asked for).
    bool quitterFiche(const QString &message = messageBonneReponse());

    // Shows card `fiche` (kept within the file's cards), as a tool asks:
    // the card shown is not stored here, the tool stored it first while the
    // editor was open to typing.
    void allerA(int fiche);

    // Navigation; at either end a beep and nothing else.
    void premier(); // the first card of the previous theme
    void precedent();
    void suivant();
    void dernier();
    // A new empty card after the last one (not in the file until stored).
    void nouveau();
    // Deletes the card shown from the file (a new card not stored yet is
    // only dropped).
    void supprimer();

    // Marks these cards in the file (the card shown stored first, unless a
    // tool window holds the editor): only the cards without a mark are
    // written, and of each only its mark. The number newly marked, or -1
    // after a message.
    int marquer(const std::vector<int> &fiches, bool stockerFiche = true);

    // Reads the theme names of the active file and shows them.
    void LitThemes();
    // The boxes whose empty name lies before a name (k: box k only, -1
    // all of the first eight): each gets "***".
    static std::vector<int> trous(const std::array<QString, 9> &noms, int k = -1);
    static QString messageTrou();
    // Stores the theme names typed (gaps filled with "***").
    void enregistrerThemes(std::array<QString, 9> noms);
    // A name typed in entry box k (0..7): the next box opens once this one
    // holds a name, and closes when both are empty. While a name is typed
    // the box may be empty for a moment (a name replaced by erasing it
    // first): the gap itself is checked only when the box is left.
    void themeSaisi(int k);
    // Entry box k left (-1: all of them): an empty box before a name gets
    // "***" after a warning. False on a gap. Not checked again while a
    // warning of the theme names is shown (it takes the focus).
    bool verifierTrous(int k);

    // The attachment of the card being edited.
    // A file of the media folder of kind `genre`; false when a picture
    // cannot be read (no message here).
    bool attacher(const QString &nom, GenreMedia genre);
    void detacher();
    // The size of the picture (0..TailleMax) chosen by the user; nothing
    // for a card without a sized picture. "Origine" beeps.
    void choisirTaille(int taille);

    // Whether the editor may end now: refused (after a message) while the
    // import file is open or when the card shown has no good answer.
    bool peutQuitter();
    // What is said when the import file is open and the main file is needed.
    static QString messageImport();
    // The end: with the main file open, stores the card and groups the file
    // by theme; then closes and unlocks it. Once only.
    void finir();
    bool fini() const { return fini_; }

    // The history of the games (malvido.db, read only).
    void chargerHistorique();
    const statistiques::Bilans &bilans() const { return bilans_; }
    bool historiqueDisponible() const { return historiqueDisponible_; }
    // The figures shown under the card number (empty: none shown).
    QString texteStatistiques() const;

  private:
    struct Verrou {
        std::unique_ptr<QLockFile> fichier; // held while the file is open
        bool partage = false;               // another editor holds it
    };
    static Verrou prendreVerrou(const QString &cheminFichier);
    // Collects the lock being taken and opens the file for writing when it
    // is this editor's. `montre`: the file was shown already (a file
    // replaced meanwhile is then said so).
    enum class FinVerrou { Pris, Partage, Remplace };
    FinVerrou terminerVerrou(bool montre);
    void direPartage();
    void aller(int fiche);
    void compter(bool ouvert);
    // Whether the path still names the file opened; otherwise a message,
    // and the file is opened again as it is now.
    bool fichierEnPlace();
    void erreur(const QString &texte, const QString &titre = QStringLiteral("Erreur"));

    Platform &plateforme_;
    QString dossier_;
    EtatEditeur &etat_;
    VueFiches &vue_;
    std::unique_ptr<QLockFile> verrou_;
    // The lock being taken for the file opened, and whether it opened.
    std::future<Verrou> verrouEnCours_;
    bool ouvert_ = false;
    // Receives, on the window's thread, the end of the lock's thread.
    std::unique_ptr<QObject> contexte_;
    bool fini_ = false;
    bool verifTrou_ = false; // the theme names are being checked or stored
    // What the view showed of the card read, in a read-only session: a
    // card showing the same has nothing to store.
    Saisie montree_;
    statistiques::Bilans bilans_;
    bool historiqueDisponible_ = false;
};
