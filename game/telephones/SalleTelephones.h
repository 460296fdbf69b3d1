// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the phones, without sockets: the game's token, the three
// places and the phones that hold them, the reconnection of a phone to its
// place, the limits on each connection (size, rate, silence, waiting for
// its greeting), the round trips measured by pings and the grace time they
// give the answer phase, and what each phone is told of the game.
//
// The server hands every accepted WebSocket over as a `Liaison` and calls
// `ouvrir`, `recevoir` and `fermee`; a clock in milliseconds and `battre`,
// called about once a second, drive the time. Tests use a fake connection
// and a virtual clock.
#pragma once

#include "EntreesJoueurs.h"
#include "ProtocoleTelephone.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace telephones
{

// One phone's connection, as the rules see it.
class Liaison
{
  public:
    virtual ~Liaison() = default;
    virtual void envoyer(const QByteArray &texte) = 0;
    // Closes the connection; no `fermee` follows for a connection the rules close.
    virtual void fermer() = 0;
};

struct LimitesSalle {
    int maxLiaisons = 256;      // connections open at once, greeted or not
    int delaiBonjourMs = 10000; // a connection must greet within this time
    int periodePingMs = 2000;   // one ping every ...
    int silenceMaxMs = 12000;   // a phone not heard for this long is gone
    double debitParSeconde = 8; // messages a connection may send per second, sustained
    double rafale = 16;         // ... and in one burst
    int excesMax = 32;          // messages dropped for rate before the connection is closed
    int graceMaxMs = 300;       // the longest wait for a late press
};

class SalleTelephones
{
  public:
    using Horloge = std::function<qint64()>; // milliseconds, never going back

    explicit SalleTelephones(Horloge horloge, LimitesSalle limites = {});

    // Told to the program.
    std::function<void(int place, entrees::Geste geste)> surAppui;
    std::function<void(int place, const QString &nom)> surNom;
    std::function<void()> surChangement; // a place taken, left or freed

    // The game's token (32 hex digits) that every address carries.
    const QString &jeton() const { return jeton_; }
    // A new game: a new token. The phones still connected keep their place
    // and are given the new token; the places of the others are freed, and
    // connections not yet greeted are closed.
    void nouvellePartie();

    // A WebSocket accepted on the address .../<token>/<place>: its id, or 0
    // when it is refused (and closed at once).
    int ouvrir(Liaison *liaison, QStringView jetonAdresse, int place);
    void recevoir(int id, QByteArrayView octets);
    // The connection went away (the socket closed it).
    void fermee(int id);
    // About once a second: pings, and the connections that must go.
    void battre();
    // Closes every connection and frees every place.
    void fermerTout();

    // The game's state, each phone told its own view of it.
    void publier(const entrees::InstantPartie &instant);
    // The texts of the answers shown on the phones.
    void montrerReponses(bool oui);

    // The host frees a place: its phone is told and closed.
    void liberer(int place);

    struct EtatPlace {
        bool prise = false;     // a phone holds the place (connected or coming back)
        bool connectee = false; // ... and is connected now
        int allerRetourMs = -1; // the last round trips' median, -1 before any
    };
    EtatPlace place(int p) const;
    int nbLiaisons() const { return int(liaisons_.size()); }

    // How long the answer phase waits for a late press: the slowest
    // connected phone's one-way delay (half its round trip), at most
    // `graceMaxMs`.
    int graceMs() const;

  private:
    struct Connexion {
        Liaison *liaison = nullptr;
        int place = -1; // from the address
        bool accueillie = false;
        qint64 ouverte = 0;
        qint64 entendue = 0;
        double jetons = 0; // rate limit: a bucket
        qint64 remplie = 0;
        int exces = 0;
        qint64 ping = -1; // the number of the ping waiting for its answer
        qint64 pingEnvoye = -1;
        std::vector<int> allersRetours; // the last few, in ms
        int questionRepondue = 0;       // the question whose answer was sent on
        QByteArray derniereVue;
    };
    struct Place {
        QString secret;
        int liaison = 0; // 0: nobody connected
    };

    void fermer(int id);
    void refuser(int id, const QString &raison);
    void accueillir(int id, const QString &secret);
    void traiter(int id, Connexion &c, const Message &m);
    void envoyerVue(Connexion &c, bool forcer = false);
    QByteArray vue(int place) const;
    int mediane(const Connexion &c) const;
    void changement();

    Horloge horloge_;
    LimitesSalle limites_;
    QString jeton_;
    std::array<Place, 3> places_;
    std::map<int, Connexion> liaisons_;
    int prochainId_ = 1;
    entrees::InstantPartie instant_;
    bool montrerReponses_ = true;
};

} // namespace telephones
