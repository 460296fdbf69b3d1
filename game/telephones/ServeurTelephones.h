// SPDX-License-Identifier: GPL-3.0-or-later
// The phones' server inside the game: the page over HTTP (Qt HttpServer) on
// one port and the live link over WebSocket (Qt WebSockets) on the next.
// Two ports, because Qt 6.4's HTTP server cannot hand an upgraded
// connection over, and splitting one port's connections by peeking at their
// first bytes would rest on how each server buffers what it reads. Both
// ports accept through `PorteTcp`, which bounds the connections and gives
// each HTTP connection a lifetime, so that no request can hold the server.
//
// It listens only while it is switched on and the menu's joining panel or a
// game is open, on the machine's private network addresses and loopback,
// never on every address. The page is compiled into the program: no
// request path reaches the file system.
#pragma once

#include "EntreesJoueurs.h"
#include "SalleTelephones.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <memory>
#include <vector>

class QWebSocketServer;
class PageHttp;

namespace telephones
{

// A listening socket that accepts at most `max` connections at once and
// aborts each one `dureeMaxMs` after it was accepted (0: never).
class PorteTcp : public QTcpServer
{
    Q_OBJECT
  public:
    PorteTcp(int max, int dureeMaxMs, QObject *parent = nullptr)
        : QTcpServer(parent), max_(max), duree_(dureeMaxMs)
    {
        // Room for a crowd connecting at once: no connection waits for a
        // retransmission because the queue of the kernel was full.
        setListenBacklogSize(max);
    }
    int ouvertes() const { return ouvertes_; }

  protected:
    void incomingConnection(qintptr descripteur) override;

  private:
    int max_, duree_;
    int ouvertes_ = 0;
};

class ServeurTelephones : public QObject
{
    Q_OBJECT
  public:
    static constexpr int PortParDefaut = 8765;
    static constexpr int EssaisPorts = 20;    // ports tried after the one asked
    static constexpr int MaxHttp = 64;        // HTTP connections at once
    static constexpr int DureeHttpMs = 10000; // the lifetime of an HTTP connection

    explicit ServeurTelephones(EntreesJoueurs &entrees, QObject *parent = nullptr);
    ~ServeurTelephones() override;

    // The option: on with the port asked (the next free pair is taken when
    // it is in use), or off (every phone is let go).
    void activer(bool oui, int portVoulu = PortParDefaut);
    bool actif() const { return actif_; }
    // The menu's joining panel is shown or hidden.
    void panneauOuvert(bool oui);
    void montrerReponses(bool oui) { salle_.montrerReponses(oui); }

    // The addresses listened on; by default the private network ones and
    // loopback (tests give their own).
    void fixerAdresses(const QList<QHostAddress> &adresses);
    static QList<QHostAddress> adressesLocales();
    // The lifetime of an HTTP connection (tests shorten it).
    void fixerDureeHttp(int ms) { dureeHttp_ = ms; }

    bool ecoute() const { return !portes_.empty(); }
    int portVoulu() const { return portVoulu_; }
    int port() const { return port_; } // the page's port; 0 before the first listening
    // The address a phone of `place` opens, on the first network address.
    QString adresse(int place) const;
    // The address shown: the first private network one, else loopback.
    QHostAddress adresseIp() const;
    bool reseauLocal() const;
    // The port the page will take when `voulu` is asked: `voulu` when it
    // and the next are free, else the first free pair after; 0 when none.
    int portPrevu(int voulu) const;
    // What the phones cannot do, in French, once it is known; empty when all is well.
    QString probleme() const { return probleme_; }

    SalleTelephones &salle() { return salle_; }
    const SalleTelephones &salle() const { return salle_; }
    void liberer(int place) { salle_.liberer(place); }
    // The page a phone receives, for a port of the live link.
    static QByteArray page(int portWs);

  signals:
    void placesChangees();
    void nomRecu(int place, const QString &nom);
    // The listening started or stopped, or its port or problem changed.
    void etatChange();

  private:
    void instant(const entrees::InstantPartie &i);
    void majEcoute();
    bool ecouter();
    void arreter();
    void nouvelleWebSocket();
    bool hoteValide(const QByteArray &hote) const;
    bool origineValide(const QString &origine) const;

    friend class ::PageHttp;
    EntreesJoueurs &entrees_;
    QElapsedTimer horloge_;
    SalleTelephones salle_;
    QTimer battement_;
    std::unique_ptr<PageHttp> http_;
    std::unique_ptr<QWebSocketServer> ws_;
    std::vector<PorteTcp *> portes_;
    QList<QHostAddress> adresses_;
    bool adressesFixees_ = false;
    bool actif_ = false;
    bool panneau_ = false;
    bool partie_ = false;
    int portVoulu_ = PortParDefaut;
    int port_ = 0;
    int dureeHttp_ = DureeHttpMs;
    QString probleme_;
};

} // namespace telephones
