// SPDX-License-Identifier: GPL-3.0-or-later
// The game cycle, without widgets: set-up, the question cycle and its
// timing, answers and scoring, the bet and skirmish modes, the ranking and
// the best scores. Driven by timer ticks and characters typed; what the
// window shows is kept in `Ecran`, which the window renders.
#pragma once

#include "ContexteJeu.h"
#include "EntreesJoueurs.h"
#include "FicheQuestion.h"
#include "Historique.h"

#include <QDateTime>

#include <QHash>
#include <QString>

#include <array>
#include <vector>

class Timers;

// What one player's controls show.
struct EcranJoueur {
    bool visible = false; // score panel and answer zone
    QString nom;          // LabelJoueurNom, TextNomBarre
    QString LabelPourcentage = QStringLiteral("0 %");
    double barreHauteur = 0; // PictureBarre, in twips inside Frame1
    double barreHaut = 6210;
    bool pointsPariVisible = false;
    int pointsPari = 0;     // LabelPointsPari
    QString LabelJoueurREP; // "", "*" or the answer number after the check
    // After the check: the player's answer was right (or wrong, or none).
    enum class Verdict { Aucun, Juste, Faux };
    Verdict verdict = Verdict::Aucun;
    int bordure = 2; // ShapeJoueur border width: 6 during the answer phase
    // The bet line "1 x 3 = 3": LabelPointRep, LabelMult, LabelCoef, LabelEgale, LabelResultat.
    int pointRep = 1;
    int coef = 1;
    int resultat = 0;
    bool pointRepVisible = false;
    bool multVisible = false;
    bool coefVisible = false;
    bool egaleVisible = false;
    bool resultatVisible = false;
};

// Everything the game window shows, control by control.
struct Ecran {
    QString LabelNBQuest = QStringLiteral("Question :");
    QString LabelAuteur;
    QString TextQuestion;
    std::array<QString, 3> TextRep;
    std::array<bool, 3> bonneReponse{}; // highlighted (background &H80FFFF, bold)
    QString TextExplication;
    bool explicationVisible = false;

    bool imageVisible = false; // ImageQuestion
    QString imageChemin;       // the picture file; blank when missing or unreadable
    int imageTaille = 0;       // size code: 0 natural, 1..3 x1.5, x2, x3

    QString LabelTheme; // bet-mode announcement
    bool themeVisible = true;

    bool tempsVisible = false;  // Shape1, the time bar
    double tempsLargeur = 4815; // twips

    std::array<EcranJoueur, 3> joueurs;

    bool Command1Visible = false; // skirmish help
    bool CommandPariVisible = false;

    // Skirmish display.
    std::array<bool, 2> ImageItem{}; // the question's bonus: lightning, shield
    std::array<bool, 12> ImageEclair{};
    std::array<bool, 12> ImageBouclier{};
    bool Shape2Visible = false;
    bool combatEclairVisible = false; // ImageCombatEclair
    bool flecheHautVisible = false;
    bool flecheBasVisible = false;
    bool combatBouclierVisible = false;
    bool cadenasVisible = false;
    int colonneAttaquant = 4870; // ImageCombatEclair and ImageFlecheBas, left in twips
    int colonneCible = 4870;     // ImageFlecheHaut
    int colonneCadenas = 4870;   // ImageCadenas

    QString LabelMSG;
    bool msgVisible = true;

    // "Réécouter": the sound question's clip has played and may play again.
    bool reecouterVisible = false;
};

// The end of a game as the results screen shows it.
struct ResultatJoueur {
    int joueur = 0; // seat 0..2
    QString nom;
    int bonnes = 0;      // good answers
    int pourcentage = 0; // as the ranking computes it
    int pointsPari = 0;
    int rang = 1; // 1 + the number of players strictly ahead
    bool exAequo = false;
    int placeMeilleurs = 0; // 1..6 in the best scores, 0 when not entered
};
struct Resultats {
    int nbQuestions = 0;
    bool pari = false;
    bool qualifiee = false;                     // the game could enter the best scores
    std::vector<ResultatJoueur> parPourcentage; // best first, equals in seating order
    std::vector<ResultatJoueur> parPoints;      // bet mode only
};

// The window behind the cycle.
class VueJeu
{
  public:
    virtual ~VueJeu() = default;
    // Shows `Ecran` as it is now.
    virtual void rafraichir() = 0;
    // Paints at once, before the thread is held by a sound played and waited for.
    virtual void peindre() = 0;
    virtual void focusText1() = 0;
    // The focus to the window, then to TextRep(0).
    virtual void focusFenetre() = 0;
    // Unloads the game window and shows the main menu.
    virtual void retourMenu() = 0;
    // The results screen at the end of a game: true when the players want
    // to play again with the same players and settings.
    virtual bool montrerResultats(const Resultats &) { return false; }
};

// The cycle's own state, read by tests.
struct EtatJeu {
    int NumQuestion = 0;
    bool QuestionEnCours = false;
    int Chrono = 0;
    int Etape = 0;
    int PosCar = 1;
    bool ImageAffichee = false;
    std::array<int, 3> ReponseJoueur{};
    int BonneRep = 0;
    int NbRepondu = 0;
    int BonusQuestion = 0;
    int EtatCombat = 0;
    int Attaquant = 0;
    int Cible = 0;
    QString msgTag = QStringLiteral("1"); // LabelMSG's tag: "1" shown, "0" hidden
};

class CycleJeu
{
  public:
    enum Minuterie { TimerQuestion = 1, TimerJingle, TimerPari, TimerCombat, TimerMSG };
    static constexpr std::array<int, 3> ColonnesJoueurs{4870, 7320, 9825}; // twips
    static constexpr double LargeurTemps = 4815;                           // twips
    static constexpr double BaseBarre = 6210, HauteurBarre = 5250;         // twips
    // Share of questions that carry a skirmish bonus.
    static constexpr double ChanceBonus = 0.4;

    CycleJeu(ContexteJeu &contexte, Timers &timers, VueJeu &vue);

    // The set-up when the window loads: draws the questions out of BASE.TMP,
    // deletes it and sets the panels and the modes up. False when BASE.TMP
    // is missing or holds too few questions (see `erreurChargement`).
    bool charger();
    // Once the window shows: the rules, then the first pause. After a failed
    // set-up: says why and goes back to the menu.
    void demarrer();

    void tick(int id);
    // A character typed, as its Windows-1252 code.
    void key(int code);

    void Command3_Click();
    // "Réécouter": plays the sound question's clip again (also the R key).
    void CommandReecouter_Click();
    void Command1_Click();
    void CommandPari_Click();
    void CommandQuit_Click();

    const Ecran &ecran() const { return e_; }
    const EtatJeu &etat() const { return s_; }
    const std::vector<FicheQuestion> &questions() const { return questions_; }
    QString erreurChargement() const { return erreur_; }
    QString DossierMedia() const { return dossierMedia_; }
    // The game is over or abandoned: the window gives way to the menu.
    bool termine() const { return termine_; }
    // A box that asks a choice (more than one button) is open: the game's
    // own keys must not answer it.
    bool choixOuvert() const { return choixOuvert_; }

    // Integer part of s / n x 100, s / n first, in double precision.
    static int pourcentage(int score, int nbQuestions);

    // Where the game stands, for the phones and the devices' lights.
    entrees::InstantPartie instant() const;
    // The results of the game as it stands, ranked (ties share a place).
    Resultats resultats();

    // The game as the history stores it: the questions checked so far with
    // each player's answer; `abandon` for a game left before its end.
    historique::Partie partieJouee(bool abandon) const;

  private:
    ParametresPartie &parametres() { return ctx_.parametres; }
    const ParametresPartie &parametres() const { return ctx_.parametres; }
    bool enJeu(int p) const { return p >= 0 && p < parametres().NbJoueurs; }
    QStringList noms() const;
    const FicheQuestion &question() const { return questions_[size_t(s_.NumQuestion - 1)]; }

    // Sounds of the program directory: `jouer` only with sound effects on.
    QString cheminSon(const QString &nom);
    void jouer(const QString &nom);
    void jouerEtAttendre(const QString &nom);

    void Effacer();
    void Pause(const QString &message);
    void AjusteImage(int code);
    void VerifReponse();
    void AFFItem(int p);
    void EffaceCombat();
    void VerifScores();
    void Classement();

    void demarrerQuestion();
    void tickQuestion();
    // Reading aloud: the question and its answers as the typing starts (the
    // answer time waits for the end of the reading), the explanation once
    // the good answer is shown.
    void lireQuestion();
    void lireExplication();
    void dire(const QString &texte);
    // A sound question's clip: once the question is typed (after the
    // reading, never over it), again when the answers open; the answer
    // time starts once it has ended. `cheminClip`: its file, when it can
    // be played.
    QString cheminClip() const;
    void jouerClip();
    void taper(const QString &texte, QString &boite);
    void ouvrirReponses();
    void tickJingle();
    void fermerReponses();
    void pauseApresQuestion();
    void tickMSG();
    bool repondreTot() const;

    void ouvrirPari();
    void tickPari();
    void gagnerPari(int p, bool gagne);

    void tirerBonus();
    void toucheSpeciale(int code);
    void tickCombat();

    // A box of the game window: the game holds still while it is open
    // (timers stopped, the typing and the jingle held where they were)
    // and goes on where it was once the box is closed.
    Answer boite(const QString &texte, Buttons boutons = Buttons::Ok, Icon icone = Icon::None,
                 const QString &titre = {}, int boutonParDefaut = 0);

    void finDePartie();
    void quitter();
    // Stores the game in the history, once, at its end or when it is left.
    void enregistrerPartie(bool abandon);
    // Tells, once per run, what keeps the history from working.
    void direHistorique();
    void calculerPourcentages();

    ContexteJeu &ctx_;
    Timers &timers_;
    VueJeu &vue_;
    Ecran e_;
    EtatJeu s_;
    std::vector<FicheQuestion> questions_;
    std::vector<std::int64_t> empreintes_; // the questions' hashes
    // Kept in memory until the end: the game never waits for the disk.
    std::vector<historique::QuestionPosee> posees_;
    std::array<bool, 3> bloque_{}; // locked out of the current question
    QDateTime debut_;
    bool enregistree_ = false;
    QString dossierMedia_;
    QString erreur_;
    bool charge_ = false;
    bool demarre_ = false;
    bool termine_ = false;
    bool enClassement_ = false; // the game is over and its ranking is shown
    bool enGrace_ = false;      // the answer time is over, a late press may still come
    bool choixOuvert_ = false;
    bool lectureEnCours_ = false;
    quint64 lecture_ = 0;        // the reading in progress, to ignore the end of an older one
    bool clipEnAttente_ = false; // the question is typed: its clip plays once nothing is read
    int clipRestantMs_ = 0;      // the clip still playing, in ms of the running timer
    bool pourcentagesFaits_ = false;
    std::array<int, 3> pct_{};
    std::array<int, 3> placeMeilleurs_{}; // 1..6 once entered in the best scores
    bool qualifiee_ = false;              // the game was checked against the best scores
    bool clipJoue_ = false;               // the sound question's clip has been played
    QHash<QString, QString> sons_;
};
