// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServeurTelephones.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <unistd.h>

using telephones::ServeurTelephones;

// The HTTP side: the page at /j/<token>/<place>, 404 for everything else.
class PageHttp : public QAbstractHttpServer
{
  public:
    explicit PageHttp(ServeurTelephones &serveur) : serveur_(serveur) {}

  protected:
    // The page is served only for a GET whose path is /j/<32 hex>/<0-2>, whose token equals the
    // room's current one, and whose Host header equals a listening address with the page port.
    // Every other request, including one with the token from before a nouvellePartie, gets the
    // same 404.
    bool handleRequest(const QHttpServerRequest &requete, QTcpSocket *socket) override
    {
        static const QRegularExpression chemin(QStringLiteral("^/j/([0-9a-f]{32})/([0-2])$"));
        const QRegularExpressionMatch m = chemin.match(requete.url().path());
        QHttpServerResponder reponse = makeResponder(requete, socket);
        if (requete.method() != QHttpServerRequest::Method::Get || !m.hasMatch() ||
            m.captured(1) != serveur_.salle().jeton() ||
            !serveur_.hoteValide(requete.value("host"))) {
            introuvable(reponse);
            return true;
        }
        // The WebSocket port is always the page port plus one, as ecouter listens on p and p+1.
        const QByteArray portWs = QByteArray::number(serveur_.port() + 1);
        const QByteArray hote = requete.url().host().toLatin1();
        const QByteArray csp = "default-src 'none'; style-src 'unsafe-inline'; script-src "
                               "'unsafe-inline'; img-src data:; connect-src ws://" +
                               hote + ":" + portWs + "; frame-ancestors 'none'; base-uri 'none'";
        reponse.write(ServeurTelephones::page(serveur_.port() + 1),
                      {{"Content-Type", "text/html; charset=utf-8"},
                       {"Cache-Control", "no-store"},
                       {"Referrer-Policy", "no-referrer"},
                       {"X-Content-Type-Options", "nosniff"},
                       {"Content-Security-Policy", csp}});
        // Returning true tells the server this request has been answered.
        return true;
    }
    void missingHandler(const QHttpServerRequest &requete, QTcpSocket *socket) override
    {
        QHttpServerResponder reponse = makeResponder(requete, socket);
        introuvable(reponse);
    }

  private:
    static void introuvable(QHttpServerResponder &reponse)
    {
        reponse.write(QByteArray("404"),
                      {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}},
                      QHttpServerResponder::StatusCode::NotFound);
    }
    ServeurTelephones &serveur_;
};

namespace telephones
{

namespace
{

// One phone's WebSocket as the rules see it.
class LiaisonWebSocket : public QObject, public Liaison
{
  public:
    LiaisonWebSocket(QWebSocket *ws, SalleTelephones &salle) : ws_(ws), salle_(salle)
    {
        // The socket becomes this object's child, so deleteLater on the link also deletes the
        // socket.
        ws_->setParent(this);
    }
    void envoyer(const QByteArray &texte) override
    {
        if (ferme_)
            return;
        // Messages are built as UTF-8 bytes and sent as text frames.
        ws_->sendTextMessage(QString::fromUtf8(texte));
        // Out now, not when the event loop next looks at the socket: the
        // game may have a window to repaint first.
        ws_->flush();
    }
    void fermer() override
    {
        if (ferme_)
            return;
        // ferme_ is set first, so the disconnected handler does nothing when it fires. The room,
        // which called fermer, has already erased the id, and the id is cleared here as well.
        ferme_ = true;
        id_ = 0;
        ws_->close(QWebSocketProtocol::CloseCodePolicyViolated);
        deleteLater();
    }
    // Called only once ouvrir has given an id, so a refused socket never reaches the room.
    void brancher(int id)
    {
        id_ = id;
        QObject::connect(ws_, &QWebSocket::textMessageReceived, this, [this](const QString &t) {
            if (!ferme_)
                salle_.recevoir(id_, t.toUtf8());
        });
        // The page speaks text only.
        QObject::connect(ws_, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &) {
            // A binary frame is turned into a message one byte over TailleMaxMessage, which
            // lireMessage refuses. Unless it is dropped for rate, the room then closes the
            // connection as it would for any bad message.
            if (!ferme_)
                salle_.recevoir(id_, QByteArray(TailleMaxMessage + 1, ' '));
        });
        // When the socket side disconnects, the room is told through fermee and the link is freed
        // later.
        QObject::connect(ws_, &QWebSocket::disconnected, this, [this] {
            if (ferme_)
                return;
            ferme_ = true;
            salle_.fermee(id_);
            deleteLater();
        });
    }

  private:
    QWebSocket *ws_;
    SalleTelephones &salle_;
    int id_ = 0;
    bool ferme_ = false;
};

bool estPrive(const QHostAddress &a)
{
    if (a.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 ip = a.toIPv4Address();
    return (ip >> 24) == 10 || (ip >> 20) == ((172u << 4) | 1u) ||
           (ip >> 16) == ((192u << 8) | 168u) || (ip >> 16) == ((169u << 8) | 254u);
}

} // namespace

void PorteTcp::incomingConnection(qintptr descripteur)
{
    // Connections beyond max_ are closed at the descriptor level, before any Qt socket exists.
    if (ouvertes_ >= max_) {
        ::close(int(descripteur));
        return;
    }
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descripteur)) {
        delete socket;
        ::close(int(descripteur));
        return;
    }
    ++ouvertes_;
    // The shared flag makes the count drop only once, whichever of disconnected and destroyed
    // comes first, or if both come.
    auto compte = std::make_shared<bool>(true);
    auto fin = [this, compte] {
        if (*compte) {
            *compte = false;
            --ouvertes_;
        }
    };
    connect(socket, &QAbstractSocket::disconnected, this, fin);
    connect(socket, &QObject::destroyed, this, fin);
    // When duree_ is positive, it bounds each socket's life: the socket is aborted when it runs
    // out, whatever its activity. The WebSocket door passes 0, so it gets no such limit.
    if (duree_ > 0)
        QTimer::singleShot(duree_, socket, [socket] { socket->abort(); });
    addPendingConnection(socket); // newConnection follows
}

ServeurTelephones::ServeurTelephones(EntreesJoueurs &entrees, QObject *parent)
    : QObject(parent), entrees_(entrees), salle_([this] { return horloge_.elapsed(); })
{
    horloge_.start();
    salle_.surAppui = [this](int place, entrees::Geste geste) {
        // Never inside the socket's own handler: the game may open a box.
        QMetaObject::invokeMethod(
            this, [this, place, geste] { entrees_.appuyer(place, geste); }, Qt::QueuedConnection);
    };
    salle_.surNom = [this](int place, const QString &nom) { emit nomRecu(place, nom); };
    salle_.surChangement = [this] { emit placesChangees(); };
    // Every second the room runs its pings and timeouts, then the grace computed from the latest
    // round trips is handed to the inputs.
    battement_.setInterval(1000);
    connect(&battement_, &QTimer::timeout, this, [this] {
        salle_.battre();
        entrees_.fixerDelaiGrace(salle_.graceMs());
    });
    connect(&entrees_, &EntreesJoueurs::instant_, this, &ServeurTelephones::instant);
}

ServeurTelephones::~ServeurTelephones()
{
    // surChangement is cleared first, so closing everything does not emit placesChangees from an
    // object being destroyed.
    salle_.surChangement = nullptr;
    salle_.fermerTout();
    arreter();
}

void ServeurTelephones::activer(bool oui, int portVoulu)
{
    // Ports outside 1..65534 fall back to PortParDefaut. The upper bound keeps room for the
    // WebSocket port at +1.
    const int voulu = portVoulu > 0 && portVoulu < 65535 ? portVoulu : PortParDefaut;
    // A different port forgets the run's port and stops listening, so majEcoute listens again
    // starting from the new one.
    if (voulu != portVoulu_) {
        portVoulu_ = voulu;
        port_ = 0;
        arreter();
    }
    if (oui == actif_) {
        majEcoute();
        return;
    }
    actif_ = oui;
    if (!oui) {
        salle_.fermerTout();
        entrees_.fixerDelaiGrace(0);
    } else {
        // Turning on draws a new token, so codes shown during an earlier activation stop working.
        salle_.nouvellePartie();
    }
    majEcoute();
}

void ServeurTelephones::panneauOuvert(bool oui)
{
    panneau_ = oui;
    majEcoute();
}

void ServeurTelephones::instant(const entrees::InstantPartie &i)
{
    partie_ = i.phase != entrees::Phase::HorsPartie;
    if (actif_)
        salle_.publier(i);
    majEcoute();
}

void ServeurTelephones::fixerAdresses(const QList<QHostAddress> &adresses)
{
    // Fixed addresses replace the interface scan from then on, and listening restarts on them.
    adresses_ = adresses;
    adressesFixees_ = true;
    arreter();
    majEcoute();
}

QList<QHostAddress> ServeurTelephones::adressesLocales()
{
    QList<QHostAddress> liste;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) ||
            (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (estPrive(e.ip()) && !liste.contains(e.ip()))
                liste.append(e.ip());
    }
    // Link-local addresses last: a phone rarely reaches them.
    std::stable_partition(liste.begin(), liste.end(), [](const QHostAddress &a) {
        return (a.toIPv4Address() >> 16) != 0xa9fe;
    });
    // Loopback is appended last, so a browser on this computer can still connect.
    liste.append(QHostAddress(QHostAddress::LocalHost));
    return liste;
}

QHostAddress ServeurTelephones::adresseIp() const
{
    // The first non-loopback address is the one the codes show. With no local network it falls
    // back to loopback, and reseauLocal becomes false.
    const QList<QHostAddress> liste = adressesFixees_ ? adresses_ : adressesLocales();
    for (const QHostAddress &a : liste)
        if (!a.isLoopback())
            return a;
    return QHostAddress(QHostAddress::LocalHost);
}

bool ServeurTelephones::reseauLocal() const
{
    return !adresseIp().isLoopback();
}

QString ServeurTelephones::adresse(int place) const
{
    return QStringLiteral("http://%1:%2/j/%3/%4")
        .arg(adresseIp().toString())
        .arg(port_ > 0 ? port_ : portVoulu_)
        .arg(salle_.jeton())
        .arg(place);
}

int ServeurTelephones::portPrevu(int voulu) const
{
    // While already listening for this wanted port, the port in use is returned. Otherwise up to
    // EssaisPorts+1 ports are tried, testing p and p+1 on each address with servers that close at
    // the end of each pass. Only AddressInUse marks a port as taken. Returns 0 when every port
    // tried is taken.
    if (!portes_.empty() && voulu == portVoulu_)
        return port_;
    const QList<QHostAddress> liste = adressesFixees_ ? adresses_ : adressesLocales();
    for (int p = voulu; p <= voulu + EssaisPorts && p < 65535; ++p) {
        bool libre = true;
        for (const QHostAddress &a : liste) {
            QTcpServer page, liaison;
            if ((!page.listen(a, quint16(p)) &&
                 page.serverError() == QAbstractSocket::AddressInUseError) ||
                (!liaison.listen(a, quint16(p + 1)) &&
                 liaison.serverError() == QAbstractSocket::AddressInUseError)) {
                libre = false;
                break;
            }
        }
        if (libre)
            return p;
    }
    return 0;
}

bool ServeurTelephones::hoteValide(const QByteArray &hote) const
{
    for (const PorteTcp *p : portes_)
        if (p->serverPort() == port_ &&
            hote == (p->serverAddress().toString() + QLatin1Char(':') + QString::number(port_))
                        .toLatin1())
            return true;
    return false;
}

bool ServeurTelephones::origineValide(const QString &origine) const
{
    return hoteValide(origine.startsWith(QLatin1String("http://")) ? origine.mid(7).toLatin1()
                                                                   : QByteArray());
}

void ServeurTelephones::majEcoute()
{
    // Listening happens only while active and while either the panel is open or a game is running.
    // battement_ is stopped only when inactive.
    const bool doit = actif_ && (panneau_ || partie_);
    if (doit && portes_.empty())
        ecouter();
    else if (!doit && !portes_.empty())
        arreter();
    if (doit)
        battement_.start();
    else if (!actif_)
        battement_.stop();
}

bool ServeurTelephones::ecouter()
{
    // Without fixed addresses, the interfaces are scanned again at each start, so a network that
    // has changed is picked up.
    if (!adressesFixees_)
        adresses_ = adressesLocales();
    if (!http_) {
        http_ = std::make_unique<PageHttp>(*this);
        ws_ = std::make_unique<QWebSocketServer>(QStringLiteral("Malvido"),
                                                 QWebSocketServer::NonSecureMode);
        ws_->setHandshakeTimeout(5000);
        connect(
            ws_.get(), &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator *a) { a->setAllowed(origineValide(a->origin())); });
        connect(ws_.get(), &QWebSocketServer::newConnection, this,
                &ServeurTelephones::nouvelleWebSocket);
    }
    const QString avant = probleme_;
    // The port of the run first, so that the codes shown stay good.
    const int premier = port_ > 0 ? port_ : portVoulu_;
    // Ports are tried from the run's port onward. At each port, every address must take both p and
    // p+1. An address in use on either stops that port at once, while an address failing for
    // another reason is just left out.
    for (int k = 0; k <= EssaisPorts; ++k) {
        const int p = premier + k;
        if (p + 1 > 65535)
            break;
        bool occupe = false;
        for (const QHostAddress &a : std::as_const(adresses_)) {
            auto *http = new PorteTcp(MaxHttp, dureeHttp_, this);
            // The WebSocket door admits as many sockets as the room's default maxLiaisons and sets
            // no lifetime.
            auto *ws = new PorteTcp(LimitesSalle{}.maxLiaisons, 0, this);
            if (!http->listen(a, quint16(p)) || !ws->listen(a, quint16(p + 1))) {
                occupe = occupe || http->serverError() == QAbstractSocket::AddressInUseError ||
                         ws->serverError() == QAbstractSocket::AddressInUseError;
                delete http;
                delete ws;
                if (occupe)
                    break;
                continue; // an address that cannot be listened on is left out
            }
            portes_.push_back(http);
            portes_.push_back(ws);
        }
        // If nothing could be listened on without any port being in use, trying higher ports would
        // not help, so the loop stops. When a port is in use, the next one is tried.
        if (occupe || portes_.empty()) {
            for (PorteTcp *porte : portes_)
                delete porte;
            portes_.clear();
            if (!occupe)
                break;
            continue;
        }
        port_ = p;
        // portes_ holds pairs: each even index is an HTTP door bound to the page server, and the
        // next index is its WebSocket door, whose sockets are handed to ws_ for the handshake.
        for (size_t i = 0; i < portes_.size(); i += 2) {
            http_->bind(portes_[i]);
            PorteTcp *ws = portes_[i + 1];
            connect(ws, &QTcpServer::newConnection, this, [this, ws] {
                while (ws->hasPendingConnections())
                    ws_->handleConnection(ws->nextPendingConnection());
            });
        }
        // Listening succeeds even with loopback alone; the problem text then says only this
        // computer can join. A warning is logged only when the text changes.
        probleme_ = reseauLocal() ? QString()
                                  : QStringLiteral("Aucun réseau local n'a été trouvé : seul un "
                                                   "navigateur de cet ordinateur peut se joindre à "
                                                   "la partie.");
        if (probleme_ != avant)
            qWarning("%s", qPrintable(probleme_));
        emit etatChange();
        return true;
    }
    // The upper bound is premier + EssaisPorts + 1: the WebSocket port of the last page port
    // tried.
    probleme_ = QStringLiteral("Les téléphones ne peuvent pas se joindre à la partie : aucun port "
                               "n'est libre entre %1 et %2.")
                    .arg(premier)
                    .arg(premier + EssaisPorts + 1);
    if (probleme_ != avant)
        qWarning("%s", qPrintable(probleme_));
    emit etatChange();
    return false;
}

void ServeurTelephones::arreter()
{
    if (portes_.empty())
        return;
    for (PorteTcp *p : portes_) {
        p->close();
        p->deleteLater();
    }
    portes_.clear();
    emit etatChange();
}

void ServeurTelephones::nouvelleWebSocket()
{
    static const QRegularExpression chemin(QStringLiteral("^/ws/([0-9a-f]{32})/([0-2])$"));
    while (ws_->hasPendingConnections()) {
        QWebSocket *ws = ws_->nextPendingConnection();
        // Each socket's incoming frames and messages are capped at TailleMaxMessage bytes before
        // any message can arrive.
        ws->setMaxAllowedIncomingFrameSize(TailleMaxMessage);
        ws->setMaxAllowedIncomingMessageSize(TailleMaxMessage);
        auto *liaison = new LiaisonWebSocket(ws, salle_);
        const QRegularExpressionMatch m = chemin.match(ws->requestUrl().path());
        // A path not of the form /ws/<32 hex>/<0-2> closes the link without involving the room.
        // ouvrir closes the link itself when it refuses, so brancher runs only for a nonzero id.
        const int id = m.hasMatch()
                           ? salle_.ouvrir(liaison, m.capturedView(1), m.captured(2).toInt())
                           : (liaison->fermer(), 0);
        if (id != 0)
            liaison->brancher(id);
    }
}

QByteArray ServeurTelephones::page(int portWs)
{
    // The template is read from the resource only once. If the file cannot be opened, every page
    // is empty.
    static const QByteArray modele = [] {
        QFile f(QStringLiteral(":/telephones/telephone.html"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QByteArray p = modele;
    // Each call copies the template and puts the WebSocket port in place of __PORT_WS__.
    p.replace("__PORT_WS__", QByteArray::number(portWs));
    return p;
}

} // namespace telephones
