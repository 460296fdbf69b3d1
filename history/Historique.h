// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the games: malvido.db in the program directory, SQLite
// through Qt SQL. One row per game, per player of a game and per question
// asked (with each player's answer). The program creates and upgrades the
// schema itself (table `version`).
//
// The history is never needed to play: when it cannot be used (read-only
// folder, database locked by another game, full disk, database written by a
// newer version) the operations fail quietly and `prendreMessage` gives, once
// per run, the sentence that tells the user. A damaged database is renamed
// (never deleted) and a new one is started.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace historique
{

inline constexpr const char *NomFichier = "malvido.db";
// The schema this program writes. A database of a higher version is left alone.
inline constexpr int VersionSchema = 1;

// One player's answer to one question.
enum class Reponse : int {
    Absent = -1, // not a player of the game
    Fausse = 0,  // wrong, or no answer
    Juste = 1,
    Bloquee = 2, // locked out by an attack (skirmish)
};

struct QuestionPosee {
    std::int64_t empreinte = 0;
    QString theme; // the theme's name in the question file
    std::array<Reponse, 3> reponses{Reponse::Absent, Reponse::Absent, Reponse::Absent};
};

struct JoueurPartie {
    QString nom;
    int pourcentage = 0;
    int pointsPari = 0;
    int rang = 1; // 1 = first
};

struct Partie {
    std::int64_t id = 0; // given by the database
    QDateTime debut;
    QString fichier; // the question file (bare name)
    QString mode;    // "normal", "pari" or "escarmouche"
    int nbQuestions = 0;
    QString themes; // the theme choice, in words
    int delai = 0;  // jingle step in ms; 0 = no time limit
    bool abandon = false;
    int posees = 0; // questions asked and checked
    std::vector<JoueurPartie> joueurs;
    std::vector<QuestionPosee> questions; // filled for a game to store
};

struct PointJoueur {
    std::int64_t partie = 0;
    QDateTime debut;
    int pourcentage = 0;
};

struct BilanTheme {
    QString theme;
    int reponses = 0;
    int justes = 0;
    double part() const { return reponses ? double(justes) / reponses : 0.0; }
};

struct BilanQuestion {
    int posee = 0;    // games in which it was asked
    int reponses = 0; // players' answers (right, wrong or locked out)
    int justes = 0;
    double part() const { return reponses ? double(justes) / reponses : 0.0; }
};

class Historique
{
  public:
    enum class Acces { Ecriture, Lecture };

    // Nothing is opened before the first operation. `attenteMs`: how long a
    // write waits for another program that holds the database.
    explicit Historique(QString dossierProgramme, Acces acces = Acces::Ecriture,
                        int attenteMs = 250);
    ~Historique();
    Historique(const Historique &) = delete;
    Historique &operator=(const Historique &) = delete;

    // Opens (creating and upgrading the schema) on first use; false when the
    // history cannot be used.
    bool disponible();
    QString chemin() const;

    // Stores a game, its players and its questions in one transaction.
    bool enregistrer(Partie &partie);

    // For each question of `fichier` ever asked: the id of the last game of
    // that file that asked it (a larger id is a more recent game). Kept in
    // memory once read: a later call asks the database only for the file's
    // first and last game, then reads the games stored since (by this
    // program or another), or everything again when games were forgotten.
    const std::unordered_map<std::int64_t, std::int64_t> &dernieresPoses(const QString &fichier);
    // Forgets every game of `fichier`.
    bool oublier(const QString &fichier);

    // The last games, most recent first, with their players (not their
    // questions); only those of `fichier` when it is given.
    std::vector<Partie> dernieresParties(int limite, const QString &fichier = {});
    // The names of the players, most recent first.
    QStringList joueurs(int limite = 200);
    // A player's percentage in his last games, oldest first.
    std::vector<PointJoueur> progression(const QString &nom, int limite = 100);
    // A player's right answers per theme over his last games, best first.
    std::vector<BilanTheme> themesJoueur(const QString &nom, int limiteParties = 200);
    // Every question asked, by its hash: times asked, answers and right ones.
    std::unordered_map<std::int64_t, BilanQuestion> bilanQuestions();
    // The number of games stored; only those of `fichier` when it is given.
    int nombreParties(const QString &fichier = {});

    // The sentence to show the user about the history, once per run; empty
    // when there is nothing (new) to say.
    QString prendreMessage();
    // Marks the history as unusable for this run, with the reason in words.
    void signalerIndisponible(const QString &raison);

    // Whether the database was set aside as damaged in this run, and where.
    QString copieEndommagee() const { return copieEndommagee_; }

  private:
    struct Connexion;
    bool ouvrir();
    bool creerOuMettreAJour();
    void mettreDeCote();
    void echec(const QString &operation, const QString &raison, int code);
    void fermer();
    bool lirePoses();
    // The spellings stored of the player `nom` (same key, any accents).
    QStringList variantes(const QString &nom);

    QString dossier_;
    Acces acces_;
    int attenteMs_;
    enum class Etat { Ferme, Ouvert, Indisponible } etat_ = Etat::Ferme;
    std::unique_ptr<Connexion> cx_;
    QString message_;
    bool signale_ = false;
    QString copieEndommagee_;
    // What dernieresPoses read last: the file, the ids of its first and
    // last game then, and the map.
    struct Poses {
        QString fichier;
        std::int64_t premiere = -1, derniere = -1;
        std::unordered_map<std::int64_t, std::int64_t> parEmpreinte;
    } poses_;
};

// The mode of a game as stored.
QString nomMode(bool pari, bool escarmouche);

// A player's name as the history compares it: without case nor accents,
// so that "LEA" and "LÉA" are one player.
QString cleJoueur(const QString &nom);

} // namespace historique
