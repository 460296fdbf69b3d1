// SPDX-License-Identifier: GPL-3.0-or-later
// The buzzer sets and gamepads of a run of the game: which are plugged in,
// who plays with what, what their buttons do, and the buzzers' lights.
//
// A press on a device a player chose becomes that player's gesture on the
// hub of the players' presses (so the game window applies the keyboard's
// rules); the game's state coming back from the hub drives the lights.
// The keyboard always works: a device unplugged leaves its player on the
// keyboard (with a short message), plugged back it is theirs again.
#pragma once

#include "EntreesJoueurs.h"
#include "LecteurEntree.h"
#include "Lumieres.h"
#include "Moniteur.h"
#include "Peripherique.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <array>
#include <map>
#include <memory>

class Timers;

namespace manettes
{

class GestionManettes : public QObject
{
    Q_OBJECT
  public:
    enum TimerId { TimerClignote = 1, TimerReveil, TimerVainqueur };
    static constexpr int ClignoteMs = 400;
    // A wireless set sleeps after about 20 minutes without a command.
    static constexpr int ReveilMs = 2 * 60 * 1000;
    // The winners' lights stay on this long after the ranking.
    static constexpr int VainqueurMs = 15 * 1000;

    GestionManettes(EntreesJoueurs &entrees, Timers &timers,
                    std::unique_ptr<MoniteurPeripheriques> moniteur,
                    QString racineLeds = QStringLiteral("/sys/class/leds"),
                    QObject *parent = nullptr);
    ~GestionManettes() override;

    // Reads the devices present and follows the changes.
    void demarrer();

    // ---- who plays with what
    const Source &source(int joueur) const { return sources_[size_t(std::clamp(joueur, 0, 2))]; }
    // Gives `s` to `joueur`; a player who had it goes back to the keyboard.
    void choisir(int joueur, const Source &s);
    // The player's device is plugged in (always true for the keyboard).
    bool present(int joueur) const;
    BoutonsAppris appris(const QString &identite) const { return appris_.value(identite); }
    void apprendre(const QString &identite, const BoutonsAppris &b);
    // The choices and learned buttons as saved, and back.
    std::array<QString, 3> sourcesEnTexte() const;
    QHash<QString, QString> apprisEnTexte() const;
    void charger(const std::array<QString, 3> &sources, const QHash<QString, QString> &appris,
                 const QStringList &connus);
    // Present devices never seen before (neither chosen nor marked known).
    QStringList nouveaux() const;
    QStringList connus() const;
    void marquerConnus();

    // ---- the devices plugged in
    QList<InfoPeripherique> presents() const;
    const InfoPeripherique *peripherique(const QString &identite) const;
    // While a window shows the devices (the choice of who plays with
    // what), presses are only shown, never played, and each handset's
    // light is lit while one of its buttons is held.
    void setEnDemonstration(bool oui);

    // Lights of the set `identite` as last written (for the tests and the
    // window); all off when unknown.
    EtatLumieres lumieres(const QString &identite) const;
    // Events read from every device plugged in (the bench checks its flood).
    qint64 evenementsLus() const;
    void rafraichirLumieres(bool forcer = false);

  signals:
    // Every button edge of every device, whoever it belongs to.
    void bouton(const QString &identite, int code, bool enfonce);
    void branchements();
    // A short text to show without stopping anything.
    void annonce(const QString &texte);
    // Something that does not work, said once per cause.
    void probleme(const QString &texte);

  private:
    struct Branche {
        InfoPeripherique info;
        QPointer<LecteurEntree> lecteur;
        std::unique_ptr<SortieLumieres> sortie;
        std::array<Combine, NbCombines> combines;
        EtatLumieres ecrites{};
        bool ecrit = false;
    };
    void brancher(const InfoPeripherique &info);
    void debrancher(const QString &noeud, const QString &raison);
    void appui(const QString &identite, int code, bool enfonce);
    void surInstant(const entrees::InstantPartie &i);
    void surTimer(int id);
    QString nomJoueur(int joueur) const;

    EntreesJoueurs &entrees_;
    Timers &timers_;
    std::unique_ptr<MoniteurPeripheriques> moniteur_;
    QString racineLeds_;
    std::map<QString, std::unique_ptr<Branche>> branches_; // by identity
    std::array<Source, 3> sources_{};
    QHash<QString, BoutonsAppris> appris_;
    QStringList connus_;
    QSet<QString> perdus_; // unplugged while someone played with them
    entrees::InstantPartie instant_;
    entrees::InstantPartie dernierClassement_; // the ranking, kept lit a while
    bool clignoteAllume_ = true;
    bool demonstration_ = false;
};

} // namespace manettes
