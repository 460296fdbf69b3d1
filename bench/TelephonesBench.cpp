// SPDX-License-Identifier: GPL-3.0-or-later
// The phones over loopback: a press on a phone to the game's state back on
// that phone, against a bare WebSocket echo through the same library; the
// pace of the answer phase with three phones connected and pressing,
// against its nominal length; and the memory of 200 idle connections.
#include "Bench.h"

#include "ContexteJeu.h"
#include "FormJEU.h"
#include "QtPlatform.h"
#include "ServeurTelephones.h"

#include "Fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>

namespace
{

QElapsedTimer &horloge()
{
    static QElapsedTimer h;
    if (!h.isValid())
        h.start();
    return h;
}

int portLibre()
{
    for (int essai = 0; essai < 50; ++essai) {
        QTcpServer a;
        if (!a.listen(QHostAddress::LocalHost, 0))
            continue;
        const int p = a.serverPort();
        QTcpServer b;
        if (p < 65000 && b.listen(QHostAddress::LocalHost, quint16(p + 1)))
            return p;
    }
    qFatal("no free port");
}

// Runs the event loop until `condition` holds (at most 10 s).
void jusqua(const std::function<bool()> &condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (!condition())
        qFatal("the phones' bench waited in vain");
}

// Real timers that note when the answer phase opens and closes.
class TimersNotes : public Timers
{
  public:
    void setHandler(Handler h) override { vrais_.setHandler(std::move(h)); }
    void start(int id, int ms) override
    {
        if (id == CycleJeu::TimerJingle)
            ouverture = horloge().nsecsElapsed();
        vrais_.start(id, ms);
    }
    void stop(int id) override
    {
        if (id == CycleJeu::TimerJingle && vrais_.isActive(id))
            fermeture = horloge().nsecsElapsed();
        vrais_.stop(id);
    }
    void setInterval(int id, int ms) override { vrais_.setInterval(id, ms); }
    bool isActive(int id) const override { return vrais_.isActive(id); }
    int interval(int id) const override { return vrais_.interval(id); }
    qint64 ouverture = 0, fermeture = 0;

  private:
    QtTimers vrais_;
};

// The phones live in a thread of their own, as on devices of their own:
// what they receive is read as soon as it arrives, not after the game's
// window has repainted.
QThread &filDesTelephones()
{
    static QThread *fil = [] {
        auto *f = new QThread;
        f->start();
        return f;
    }();
    return *fil;
}

// Runs `f` in the phones' thread and waits for it.
void dansLeFil(QObject *contexte, const std::function<void()> &f)
{
    QMetaObject::invokeMethod(contexte, f, Qt::BlockingQueuedConnection);
}

// A phone as the page is: greets, answers pings, presses when asked.
class Telephone : public QObject
{
  public:
    Telephone(int port, const QString &jeton, int place) : place_(place)
    {
        ws = new QWebSocket(QStringLiteral("http://127.0.0.1:%1").arg(port),
                            QWebSocketProtocol::VersionLatest, this);
        connect(ws, &QWebSocket::connected, this, [this] {
            ws->sendTextMessage(QStringLiteral("{\"t\":\"bonjour\",\"secret\":\"%1\"}")
                                    .arg(QString(32, QChar(u'a' + place_))));
        });
        connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString &m) {
            if (m.startsWith(u"{\"t\":\"ping\""))
                ws->sendTextMessage(QStringLiteral("{\"t\":\"pong\",\"h\":%1}")
                                        .arg(m.section(u':', 2).section(u'}', 0, 0)));
            if (m.contains(u"\"bienvenue\""))
                accueilli = true;
            const bool reponses = m.contains(u"\"phase\":\"reponses\"");
            if (reponses && m.contains(u"\"peut\":true") && presser)
                envoyer(1);
            if (reponses && m.contains(u"\"repondu\":true") && repondu == 0)
                repondu = horloge().nsecsElapsed();
            enReponses = reponses;
        });
        ws->open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/%2/%3").arg(port + 1).arg(jeton).arg(place)));
    }
    void envoyer(int g)
    {
        ws->sendTextMessage(QStringLiteral("{\"t\":\"appui\",\"geste\":%1}").arg(g));
    }
    // From the game's thread.
    void appuyer(int g)
    {
        QMetaObject::invokeMethod(
            this, [this, g] { envoyer(g); }, Qt::QueuedConnection);
    }
    // A press timed from the moment it leaves the phone.
    void appuyerChronometre(int g)
    {
        QMetaObject::invokeMethod(
            this,
            [this, g] {
                repondu = 0;
                envoi = horloge().nsecsElapsed();
                envoyer(g);
            },
            Qt::QueuedConnection);
    }
    QWebSocket *ws = nullptr;
    int place_;
    std::atomic<bool> accueilli{false};
    std::atomic<bool> presser{true};
    std::atomic<bool> enReponses{false};
    std::atomic<qint64> envoi{0};
    std::atomic<qint64> repondu{0};
};

// The bare echo's client, in the phones' thread too.
class ClientEcho : public QObject
{
  public:
    explicit ClientEcho(int port)
    {
        ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        connect(ws, &QWebSocket::textMessageReceived, this,
                [this](const QString &) { recu = horloge().nsecsElapsed(); });
        connect(ws, &QWebSocket::connected, this, [this] { pret = true; });
        ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    void envoyer(const QString &m)
    {
        QMetaObject::invokeMethod(
            this,
            [this, m] {
                recu = 0;
                envoi = horloge().nsecsElapsed();
                ws->sendTextMessage(m);
            },
            Qt::QueuedConnection);
    }
    QWebSocket *ws = nullptr;
    std::atomic<bool> pret{false};
    std::atomic<qint64> envoi{0};
    std::atomic<qint64> recu{0};
};

// A game window of three players whose phones play over loopback.
class Banc
{
  public:
    Banc(int delai, bool avecDelai) : delai_(delai), avecDelai_(avecDelai)
    {
        QDir().mkpath(dossier_);
        port_ = portLibre();
        serveur_.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
        serveur_.activer(true, port_);
        serveur_.panneauOuvert(true);
        // The bare echo through the same library: its server in the game's thread.
        echo_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&echo_, &QWebSocketServer::newConnection, &echo_, [this] {
            QWebSocket *s = echo_.nextPendingConnection();
            QObject::connect(s, &QWebSocket::textMessageReceived, s, [s](const QString &m) {
                s->sendTextMessage(m);
                s->flush();
            });
        });
        const QString jeton = serveur_.salle().jeton();
        const int portEcho = echo_.serverPort();
        QObject contexte;
        contexte.moveToThread(&filDesTelephones());
        dansLeFil(&contexte, [&] {
            for (int p = 0; p < 3; ++p)
                telephones_.push_back(new Telephone(port_, jeton, p));
            echoClient_ = new ClientEcho(portEcho);
        });
        contexte.moveToThread(nullptr);
        jusqua([this] {
            for (Telephone *t : telephones_)
                if (!t->accueilli)
                    return false;
            return bool(echoClient_->pret);
        });
    }

    // One question: the bare echo, then phone 1's press to the state that
    // says it answered; the two others press as the page does.
    std::pair<double, double> presse()
    {
        prochaineQuestion();
        const QString message = QStringLiteral("{\"t\":\"appui\",\"geste\":1}");
        echoClient_->envoyer(message);
        jusqua([this] { return echoClient_->recu != 0; });
        const double echo = (echoClient_->recu - echoClient_->envoi) * 1e-6;
        Telephone &t = *telephones_[0];
        t.appuyerChronometre(1);
        jusqua([&t] { return t.repondu != 0; });
        const double appui = (t.repondu - t.envoi) * 1e-6;
        for (int p = 1; p < 3; ++p)
            telephones_[size_t(p)]->appuyer(2);
        return {echo, appui};
    }

    // One question whose three phones press as soon as the answers open:
    // the answer phase's nominal and measured lengths.
    std::pair<double, double> allure()
    {
        prochaineQuestion();
        jusqua([this] { return timers_->fermeture > timers_->ouverture; });
        return {31.0 * delai_, (timers_->fermeture - timers_->ouverture) * 1e-6};
    }

  private:
    static constexpr int NbQuestions = 100;

    void prochaineQuestion()
    {
        if (!form_ || form_->cycle().etat().NumQuestion >= NbQuestions)
            ouvrir();
        for (Telephone *t : telephones_)
            t->presser = avecDelai_;
        jusqua([this] { return !telephones_[0]->enReponses; });
        timers_->fermeture = timers_->ouverture = 0;
        // The space bar from the first phone, again while the game still
        // holds its first pause.
        QElapsedTimer t;
        t.start();
        qint64 dernier = -1000;
        jusqua([&] {
            if (t.elapsed() - dernier >= 200) {
                dernier = t.elapsed();
                ctx_->entrees.appuyer(0, entrees::Geste::Espace);
            }
            return bool(telephones_[0]->enReponses);
        });
    }

    void ouvrir()
    {
        form_.reset();
        benchBaseTmp(dossier_, NbQuestions);
        ParametresPartie &s = ctx_->parametres;
        s.NbJoueurs = 3;
        s.NbQuestions = NbQuestions;
        for (int p = 0; p < 3; ++p)
            s.Joueurs[size_t(p)].Nom = QStringLiteral("TEL%1").arg(p + 1);
        s.SansLimite = !avecDelai_;
        s.DelaiJingle = delai_;
        s.Cadence = avecDelai_ ? 60.0f / float(delai_) : 6.0f;
        s.FichierQuestions = QStringLiteral("BASE.MVQ");
        form_ = std::make_unique<FormJEU>(*ctx_, [] {});
        form_->resize(1024, 768);
        form_->show();
        QApplication::processEvents(); // the rules box (answered at once) and the first pause
    }

    int delai_;
    bool avecDelai_;
    FakeDialogs dialogs_;
    FakeSounds sons_;
    FakeLauncher launcher_;
    FakePrinter printer_;
    FakeChance chance_;
    TimersNotes *timers_ = nullptr;
    Platform platform_{dialogs_, sons_, launcher_, printer_, chance_, [this] {
                           auto t = std::make_unique<TimersNotes>();
                           timers_ = t.get();
                           return std::unique_ptr<Timers>(std::move(t));
                       }};
    QString dossier_ =
        QDir(benchFolder()).filePath(QStringLiteral("telephones%1%2").arg(delai_).arg(avecDelai_));
    std::unique_ptr<ContexteJeu> ctx_ = std::make_unique<ContexteJeu>(platform_, dossier_);
    telephones::ServeurTelephones serveur_{ctx_->entrees};
    int port_ = 0;
    std::vector<Telephone *> telephones_; // in the phones' thread, left to the end of the process
    QWebSocketServer echo_{QStringLiteral("echo"), QWebSocketServer::NonSecureMode};
    ClientEcho *echoClient_ = nullptr;
    std::unique_ptr<FormJEU> form_;
};

Banc &banc(bool avecDelai)
{
    // Left to the end of the process: its windows must not outlive the
    // application object.
    static auto *bancs = new std::map<bool, std::unique_ptr<Banc>>;
    auto &b = (*bancs)[avecDelai];
    if (!b)
        b = std::make_unique<Banc>(60, avecDelai);
    return *b;
}

BenchFigure figure(const char *nom, const char *base, double limite,
                   std::function<std::pair<double, double>()> f)
{
    BenchFigure b{
        QString::fromLatin1(nom), QString::fromLatin1(base), limite, {}, {}, {}, std::move(f)};
    b.roundsInOneProcess = true;
    return b;
}

BenchRegistrar appui{figure("PhonePressToState",
                            "a bare WebSocket echo over loopback (Qt WebSockets)", 1.5,
                            [] { return banc(false).presse(); })};
BenchRegistrar allure60{figure("PacePhonesAnswerPhase60",
                               "nominal 31 x 60 ms answer phase, three phones pressing (delay 60)",
                               1.05, [] { return banc(true).allure(); })};

// Resident memory in KiB.
long memoire()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> champs = f.readAll().split(' ');
    return champs.size() > 1 ? champs[1].toLong() * 4 : 0;
}

// 200 connections that never greet, opened at once: the time against the
// same connections to a bare echo server of the same library, and the
// growth of the process's memory (printed; the bench's own client sockets
// are in it too).
BenchRegistrar repos{figure(
    "PhonesIdle200", "200 idle WebSockets opened on a bare Qt WebSockets server (memory printed)",
    1.5, [] {
        static EntreesJoueurs entrees;
        static telephones::ServeurTelephones serveur(entrees);
        static QWebSocketServer nu(QStringLiteral("nu"), QWebSocketServer::NonSecureMode);
        static std::vector<QWebSocket *> gardees;
        static bool pret = false;
        static int port = 0;
        if (!pret) {
            port = portLibre();
            serveur.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
            serveur.activer(true, port);
            serveur.panneauOuvert(true);
            nu.setMaxPendingConnections(1000);
            nu.listen(QHostAddress::LocalHost, 0);
            QObject::connect(&nu, &QWebSocketServer::newConnection, &nu, [] {
                while (nu.hasPendingConnections())
                    gardees.push_back(nu.nextPendingConnection());
            });
            pret = true;
        }
        auto ouvrir = [](const QString &url, const QString &origine,
                         const std::function<bool()> &fini) {
            std::vector<std::unique_ptr<QWebSocket>> v;
            const qint64 t0 = horloge().nsecsElapsed();
            for (int i = 0; i < 200; ++i) {
                v.push_back(std::make_unique<QWebSocket>(origine));
                v.back()->open(QUrl(url));
            }
            jusqua([&] {
                for (auto &w : v)
                    if (w->state() != QAbstractSocket::ConnectedState)
                        return false;
                return fini();
            });
            return std::make_pair((horloge().nsecsElapsed() - t0) * 1e-6, std::move(v));
        };
        auto base = ouvrir(QStringLiteral("ws://127.0.0.1:%1").arg(nu.serverPort()), QString(),
                           [] { return gardees.size() >= 200; });
        base.second.clear();
        for (QWebSocket *w : gardees)
            w->deleteLater();
        gardees.clear();
        QCoreApplication::processEvents();
        const long avant = memoire();
        auto mesure = ouvrir(
            QStringLiteral("ws://127.0.0.1:%1/ws/%2/0").arg(port + 1).arg(serveur.salle().jeton()),
            QStringLiteral("http://127.0.0.1:%1").arg(port),
            [] { return serveur.salle().nbLiaisons() >= 200; });
        const long apres = memoire();
        std::fprintf(
            stdout,
            "note PhonesIdle200: memory grew by %.2f MiB with 200 idle connections (%.1f KiB "
            "each, the bench's client sockets included)\n",
            double(apres - avant) / 1024.0, double(apres - avant) / 200.0);
        mesure.second.clear();
        jusqua([] { return serveur.salle().nbLiaisons() == 0; });
        return std::make_pair(base.first, mesure.first);
    })};

} // namespace
