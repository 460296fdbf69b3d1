// SPDX-License-Identifier: GPL-3.0-or-later
// The phones' server over real sockets on loopback: the page and nothing
// else, the token, the origin, the limits, a port taken, and a press that
// reaches the players' hub.
#include "ServeurTelephones.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using telephones::ServeurTelephones;

namespace
{

// A free pair of ports on loopback.
int portLibre()
{
    // Tries up to 50 ports from the system until one, p, has p + 1 free as well, since the page is
    // served on p and its WebSocket listens on p + 1; both test listeners close on return, so the
    // pair is only likely to still be free when the server binds it.
    for (int essai = 0; essai < 50; ++essai) {
        QTcpServer a;
        if (!a.listen(QHostAddress::LocalHost, 0))
            continue;
        const int p = a.serverPort();
        QTcpServer b;
        // The p < 65000 bound keeps p + 1 a valid 16-bit port; if p + 1 is taken, another pair is
        // tried.
        if (p < 65000 && b.listen(QHostAddress::LocalHost, quint16(p + 1)))
            return p;
    }
    // Zero means no pair was found, and SetUp fails on it.
    return 0;
}

// One request, and what came back before the server closed or 3 s passed.
QByteArray http(int port, const QByteArray &requete)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    // An unreachable server gives an empty reply, which fails every later startsWith check.
    if (!s.waitForConnected(3000))
        return {};
    s.write(requete);
    QByteArray recu;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        // After 100 ms without data, a socket no longer connected ends the read; otherwise events
        // are processed so the server, which lives in this thread, can answer.
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(100)) {
            if (s.state() != QAbstractSocket::ConnectedState)
                break;
            QCoreApplication::processEvents();
            continue;
        }
        recu += s.readAll();
        // Stops once the headers are complete and either a 404 or the end of the page has arrived,
        // so a connection left open does not hold the test for the full 3 s.
        if (recu.contains("\r\n\r\n") && (recu.contains("404") || recu.contains("</html>")))
            break;
    }
    return recu;
}

QByteArray get(int port, const QByteArray &chemin, QByteArray hote = {})
{
    // By default the Host header names the address and port being reached; a test passes another
    // name to check that it is refused.
    if (hote.isEmpty())
        hote = "127.0.0.1:" + QByteArray::number(port);
    return http(port, "GET " + chemin + " HTTP/1.1\r\nHost: " + hote + "\r\n\r\n");
}

// Polls every 10 ms, running the event loop through qWait, and returns the condition as it stands
// at the end, so a condition met at the last moment still counts.
bool attendre(const std::function<bool()> &condition, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}

class Serveur : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        port = portLibre();
        ASSERT_NE(port, 0);
        // Only loopback is given, which is also what makes the server report that no local network
        // was found.
        serveur.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
        // Activating alone does not listen; the open panel is what starts it, as the port test
        // below shows.
        serveur.activer(true, port);
        serveur.panneauOuvert(true);
        ASSERT_TRUE(serveur.ecoute());
        ASSERT_EQ(serveur.port(), port);
    }
    QByteArray chemin(int place) const
    {
        // The page's path is /j/<token>/<place>; the token is read from the room each time, so it
        // follows a new game.
        return "/j/" + serveur.salle().jeton().toLatin1() + "/" + QByteArray::number(place);
    }
    // A WebSocket of the page, with its origin.
    std::unique_ptr<QWebSocket> websocket(const QString &jeton, int place, QString origine = {})
    {
        // Only a null origin takes the page's own; an empty string is kept, which gives the socket
        // without an origin.
        if (origine.isNull())
            origine = QStringLiteral("http://127.0.0.1:%1").arg(port);
        auto ws = std::make_unique<QWebSocket>(origine);
        QObject::connect(ws.get(), &QWebSocket::textMessageReceived,
                         [this](const QString &m) { recus.push_back(m); });
        ws->open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/%2/%3").arg(port + 1).arg(jeton).arg(place)));
        return ws;
    }

    EntreesJoueurs entrees;
    ServeurTelephones serveur{entrees};
    int port = 0;
    std::vector<QString> recus;
};

} // namespace

TEST_F(Serveur, ServesItsPageWithTheTokenAndOnly404Otherwise)
{
    const QByteArray page = get(port, chemin(1));
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(200).constData();
    EXPECT_TRUE(page.contains("Content-Security-Policy: default-src 'none'"));
    EXPECT_TRUE(page.contains("Referrer-Policy: no-referrer"));
    EXPECT_TRUE(page.contains("var PORT_WS = " + QByteArray::number(port + 1) + ";"));
    EXPECT_FALSE(page.contains("__PORT_WS__"));
    // Nothing comes from outside the page.
    for (const char *dehors : {"src=\"http", "href=\"http", "@import", "url(http"})
        EXPECT_FALSE(page.contains(dehors)) << dehors;

    // Each must give 404: the root, a wrong token, a trailing slash, place 3, a path climbing out,
    // the page's source path, a favicon, a foreign Host and a POST.
    const QByteArray refus[] = {
        get(port, "/"),
        get(port, "/j/" + QByteArray(32, '0') + "/1"),
        get(port, chemin(1) + "/"),
        get(port, "/j/" + serveur.salle().jeton().toLatin1() + "/3"),
        get(port, chemin(1) + "/../../../etc/passwd"),
        get(port, "/telephones/telephone.html"),
        get(port, "/favicon.ico"),
        get(port, chemin(1), "exemple.com"), // another name for this address
        http(port, "POST " + chemin(1) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                       QByteArray::number(port) + "\r\nContent-Length: 0\r\n\r\n"),
    };
    for (const QByteArray &r : refus)
        EXPECT_TRUE(r.startsWith("HTTP/1.1 404")) << r.left(120).constData();

    // An old game's token.
    const QByteArray ancien = chemin(1);
    // A new game draws a new token, so the old path stops working and the new one serves the page.
    serveur.salle().nouvellePartie();
    EXPECT_TRUE(get(port, ancien).startsWith("HTTP/1.1 404"));
    EXPECT_TRUE(get(port, chemin(1)).startsWith("HTTP/1.1 200"));
}

TEST_F(Serveur, APressOfAPhoneReachesTheHub)
{
    // Records each geste_ signal; its arguments are the place, then the gesture.
    QSignalSpy gestes(&entrees, &EntreesJoueurs::geste_);
    auto ws = websocket(serveur.salle().jeton(), 0);
    ASSERT_TRUE(attendre([&] { return ws->state() == QAbstractSocket::ConnectedState; }));
    ws->sendTextMessage(
        QStringLiteral("{\"t\":\"bonjour\",\"secret\":\"%1\"}").arg(QString(32, u'7')));
    // The greeting is answered with at least two messages, the first being bienvenue.
    ASSERT_TRUE(attendre([&] { return recus.size() >= 2; }));
    EXPECT_TRUE(recus[0].contains(QStringLiteral("\"bienvenue\"")));
    EXPECT_TRUE(serveur.salle().place(0).connectee);
    // Gesture number 4 is expected to arrive as Geste::Espace.
    ws->sendTextMessage(QStringLiteral("{\"t\":\"appui\",\"geste\":4}"));
    ASSERT_TRUE(attendre([&] { return gestes.size() == 1; }));
    EXPECT_EQ(gestes[0][0].toInt(), 0);
    EXPECT_EQ(gestes[0][1].value<entrees::Geste>(), entrees::Geste::Espace);

    // A message over the size limit closes the link; the place waits for the phone.
    ws->sendTextMessage(QString(300, u'x'));
    // The 300-character message is over the size limit.
    EXPECT_TRUE(attendre([&] { return ws->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(attendre([&] { return !serveur.salle().place(0).connectee; }));
    // The place stays taken, so the same phone may come back.
    EXPECT_TRUE(serveur.salle().place(0).prise);
}

TEST_F(Serveur, WebSocketsWithoutTheTokenOrFromAnotherOriginGetNothing)
{
    auto sansJeton = websocket(QString(32, u'0'), 0);
    auto autreOrigine = websocket(serveur.salle().jeton(), 1, QStringLiteral("http://exemple.com"));
    auto sansOrigine = websocket(serveur.salle().jeton(), 2, QStringLiteral(""));
    EXPECT_TRUE(attendre([&] {
        return sansJeton->state() == QAbstractSocket::UnconnectedState &&
               autreOrigine->state() == QAbstractSocket::UnconnectedState &&
               sansOrigine->state() == QAbstractSocket::UnconnectedState;
    }));
    // Gives any late message time to arrive before checking that none came.
    QTest::qWait(50);
    EXPECT_TRUE(recus.empty());
    EXPECT_EQ(serveur.salle().nbLiaisons(), 0);
}

TEST_F(Serveur, AThousandConnectionsAndRequestsThatNeverEndDoNotHoldIt)
{
    // The HTTP lifetime is set while the panel is closed, then listening resumes.
    serveur.panneauOuvert(false);
    serveur.fixerDureeHttp(400);
    serveur.panneauOuvert(true);
    std::vector<std::unique_ptr<QTcpSocket>> foule;
    for (int i = 0; i < 1000; ++i) {
        foule.push_back(std::make_unique<QTcpSocket>());
        foule.back()->connectToHost(QHostAddress::LocalHost, quint16(port));
        // Half of them start a request and never end it.
        if (i % 2 == 0)
            foule.back()->write("GET /j/");
    }
    QTest::qWait(200);
    int ouvertes = 0;
    for (auto &s : foule)
        ouvertes += s->state() == QAbstractSocket::ConnectedState;
    // MaxHttp open connections at most, plus 50 allowed for those not yet closed within the 200
    // ms.
    EXPECT_LE(ouvertes, ServeurTelephones::MaxHttp + 50); // the rest were closed at once
    // Once their lifetime is over, the page is served again.
    EXPECT_TRUE(attendre([&] {
        int n = 0;
        for (auto &s : foule)
            n += s->state() == QAbstractSocket::ConnectedState;
        return n == 0;
    }));
    EXPECT_TRUE(get(port, chemin(0)).startsWith("HTTP/1.1 200"));
}

TEST_F(Serveur, APortTakenGivesTheNextAndListeningFollowsThePanelAndTheGame)
{
    serveur.activer(false);
    EXPECT_FALSE(serveur.ecoute());
    QTcpServer occupant;
    // Holding the port makes the server take the next one.
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, quint16(port)));
    EXPECT_EQ(serveur.portPrevu(port), port + 1);
    ServeurTelephones autre(entrees);
    autre.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
    autre.activer(true, port);
    // Being activated is not enough: listening needs the panel open or a game under way.
    EXPECT_FALSE(autre.ecoute()); // neither the panel nor a game is open
    autre.panneauOuvert(true);
    ASSERT_TRUE(autre.ecoute());
    EXPECT_EQ(autre.port(), port + 1);
    EXPECT_TRUE(
        get(port + 1, "/j/" + autre.salle().jeton().toLatin1() + "/0").startsWith("HTTP/1.1 200"));
    // Only loopback: said once, in French.
    EXPECT_TRUE(autre.probleme().contains(QStringLiteral("Aucun réseau local")));
    autre.panneauOuvert(false);
    EXPECT_FALSE(autre.ecoute());
    entrees::InstantPartie partie;
    partie.phase = entrees::Phase::Attente;
    entrees.publier(partie);
    // A game waiting for players opens listening with the panel closed; a default instant closes
    // it again.
    EXPECT_TRUE(autre.ecoute());
    entrees.publier({});
    EXPECT_FALSE(autre.ecoute());
}
