// SPDX-License-Identifier: GPL-3.0-or-later
// The phones over loopback: a press on a phone to the game's state back on
// that phone, against a bare WebSocket echo through the same library; the
// pace of the answer phase with three phones connected and pressing,
// against its nominal length; and the memory of 200 idle connections.
#include "Bench.h"

#include "ContexteJeu.h"
#include "FichierFiches.h"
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
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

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

// A phone as the page is: greets, answers pings, presses when asked.
struct Telephone {
    Telephone(int port, const QString &jeton, int place) : place_(place)
    {
        ws = std::make_unique<QWebSocket>(QStringLiteral("http://127.0.0.1:%1").arg(port));
        QObject::connect(ws.get(), &QWebSocket::connected, ws.get(), [this] {
            ws->sendTextMessage(QStringLiteral("{\"t\":\"bonjour\",\"secret\":\"%1\"}")
                                    .arg(QString(32, QChar(u'a' + place_))));
        });
        QObject::connect(
            ws.get(), &QWebSocket::textMessageReceived, ws.get(), [this](const QString &m) {
                ++recus;
                dernier = m;
                if (m.startsWith(u"{\"t\":\"ping\""))
                    ws->sendTextMessage(QStringLiteral("{\"t\":\"pong\",\"h\":%1}")
                                            .arg(m.section(u':', 2).section(u'}', 0, 0)));
                if (m.contains(u"\"bienvenue\""))
                    accueilli = true;
                const bool reponses = m.contains(u"\"phase\":\"reponses\"");
                if (reponses && m.contains(u"\"peut\":true") && presser)
                    appuyer(1);
                if (reponses && m.contains(u"\"repondu\":true"))
                    repondu = horloge().nsecsElapsed();
                enReponses = reponses;
            });
        ws->open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/%2/%3").arg(port + 1).arg(jeton).arg(place)));
    }
    void appuyer(int g)
    {
        ws->sendTextMessage(QStringLiteral("{\"t\":\"appui\",\"geste\":%1}").arg(g));
    }
    std::unique_ptr<QWebSocket> ws;
    int place_;
    int recus = 0;
    QString dernier;
    bool accueilli = false;
    bool presser = true;
    bool enReponses = false;
    qint64 repondu = 0;
};

// A game window of three players whose phones play over loopback.
class Banc
{
  public:
    explicit Banc(int delai) : delai_(delai)
    {
        QDir().mkpath(dossier_);
        port_ = portLibre();
        serveur_.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
        serveur_.activer(true, port_);
        serveur_.panneauOuvert(true);
        for (int p = 0; p < 3; ++p)
            telephones_.push_back(std::make_unique<Telephone>(port_, serveur_.salle().jeton(), p));
        jusqua([this] {
            for (auto &t : telephones_)
                if (!t->accueilli)
                    return false;
            return true;
        });
        // The bare echo through the same library, on loopback too.
        echo_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&echo_, &QWebSocketServer::newConnection, &echo_, [this] {
            QWebSocket *s = echo_.nextPendingConnection();
            QObject::connect(s, &QWebSocket::textMessageReceived, s,
                             [s](const QString &m) { s->sendTextMessage(m); });
        });
        QObject::connect(&echoClient_, &QWebSocket::textMessageReceived, &echoClient_,
                         [this](const QString &) { echoRecu_ = horloge().nsecsElapsed(); });
        echoClient_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(echo_.serverPort())));
        jusqua([this] { return echoClient_.state() == QAbstractSocket::ConnectedState; });
    }

    // One question: the bare echo, then phone 1's press to the state that
    // says it answered; the two others press as the page does.
    std::pair<double, double> presse()
    {
        prochaineQuestion(false);
        const QString message = QStringLiteral("{\"t\":\"appui\",\"geste\":1}");
        echoRecu_ = 0;
        const qint64 e0 = horloge().nsecsElapsed();
        echoClient_.sendTextMessage(message);
        jusqua([this] { return echoRecu_ != 0; });
        const double echo = (echoRecu_ - e0) * 1e-6;
        Telephone &t = *telephones_[0];
        t.repondu = 0;
        const qint64 a0 = horloge().nsecsElapsed();
        t.ws->sendTextMessage(message);
        jusqua([&t] { return t.repondu != 0; });
        const double appui = (t.repondu - a0) * 1e-6;
        for (int p = 1; p < 3; ++p)
            telephones_[size_t(p)]->appuyer(2);
        return {echo, appui};
    }

    // One question whose three phones press as soon as the answers open:
    // the answer phase's nominal and measured lengths.
    std::pair<double, double> allure()
    {
        prochaineQuestion(true);
        jusqua([this] { return timers_->fermeture > timers_->ouverture; });
        return {31.0 * delai_, (timers_->fermeture - timers_->ouverture) * 1e-6};
    }

  private:
    static constexpr int NbQuestions = 100;

    void prochaineQuestion(bool avecDelai)
    {
        if (!form_ || form_->cycle().etat().NumQuestion >= NbQuestions)
            ouvrir(avecDelai);
        for (auto &t : telephones_)
            t->presser = avecDelai;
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
            return telephones_[0]->enReponses;
        });
    }

    void ouvrir(bool avecDelai)
    {
        form_.reset();
        FicheQuestion q;
        q.Question = QStringLiteral("Q ?");
        q.Reponses = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        q.setBonneReponse(1);
        FichierFiches f;
        QFile::remove(QDir(dossier_).filePath(QStringLiteral("BASE.TMP")));
        f.open(QDir(dossier_).filePath(QStringLiteral("BASE.TMP")));
        for (int i = 1; i <= NbQuestions; ++i)
            f.write(i, q);
        f.close();
        ParametresPartie &s = ctx_->parametres;
        s.NbJoueurs = 3;
        s.NbQuestions = NbQuestions;
        for (int p = 0; p < 3; ++p)
            s.Joueurs[size_t(p)].Nom = QStringLiteral("TEL%1").arg(p + 1);
        s.SansLimite = !avecDelai;
        s.DelaiJingle = delai_;
        s.Cadence = avecDelai ? 60.0f / float(delai_) : 6.0f;
        s.FichierQuestions = QStringLiteral("BASE.MVQ");
        form_ = std::make_unique<FormJEU>(*ctx_, [] {});
        form_->resize(1024, 768);
        form_->show();
        QApplication::processEvents(); // the rules box (answered at once) and the first pause
    }

    int delai_;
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
    QString dossier_ = QDir(benchFolder()).filePath(QStringLiteral("telephones%1").arg(delai_));
    std::unique_ptr<ContexteJeu> ctx_ = std::make_unique<ContexteJeu>(platform_, dossier_);
    telephones::ServeurTelephones serveur_{ctx_->entrees};
    int port_ = 0;
    std::vector<std::unique_ptr<Telephone>> telephones_;
    QWebSocketServer echo_{QStringLiteral("echo"), QWebSocketServer::NonSecureMode};
    QWebSocket echoClient_;
    qint64 echoRecu_ = 0;
    std::unique_ptr<FormJEU> form_;
};

Banc &banc(int delai)
{
    // Left to the end of the process: its windows must not outlive the
    // application object.
    static auto *bancs = new std::map<int, std::unique_ptr<Banc>>;
    auto &b = (*bancs)[delai];
    if (!b)
        b = std::make_unique<Banc>(delai);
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
                            [] { return banc(60).presse(); })};
BenchRegistrar allure60{figure("PacePhonesAnswerPhase60",
                               "nominal 31 x 60 ms answer phase, three phones pressing (delay 60)",
                               1.05, [] { return banc(61).allure(); })};

// Resident memory in KiB.
long memoire()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> champs = f.readAll().split(' ');
    return champs.size() > 1 ? champs[1].toLong() * 4 : 0;
}

// 200 connections that never greet: the growth of the game's memory is
// printed; the figure itself is the time they take to open against one.
BenchRegistrar repos{
    figure("PhonesIdle200", "200 x the opening of one idle WebSocket (memory printed)", 1.5, [] {
        static EntreesJoueurs entrees;
        static telephones::ServeurTelephones serveur(entrees);
        static bool pret = false;
        static int port = 0;
        if (!pret) {
            port = portLibre();
            serveur.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
            serveur.activer(true, port);
            serveur.panneauOuvert(true);
            pret = true;
        }
        auto ouvrir = [](int n) {
            std::vector<std::unique_ptr<QWebSocket>> v;
            for (int i = 0; i < n; ++i) {
                v.push_back(
                    std::make_unique<QWebSocket>(QStringLiteral("http://127.0.0.1:%1").arg(port)));
                v.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws/%2/0")
                                        .arg(port + 1)
                                        .arg(serveur.salle().jeton())));
            }
            jusqua([&] {
                for (auto &w : v)
                    if (w->state() != QAbstractSocket::ConnectedState)
                        return false;
                return serveur.salle().nbLiaisons() >= n;
            });
            return v;
        };
        ouvrir(1); // the first connection's one-time costs
        const qint64 t0 = horloge().nsecsElapsed();
        {
            auto une = ouvrir(1);
        }
        const double un = (horloge().nsecsElapsed() - t0) * 1e-6;
        QCoreApplication::processEvents();
        const long avant = memoire();
        const qint64 t1 = horloge().nsecsElapsed();
        auto deuxCents = ouvrir(200);
        const double tous = (horloge().nsecsElapsed() - t1) * 1e-6;
        const long apres = memoire();
        std::printf("PhonesIdle200: the game's memory grew by %.2f MiB with 200 idle connections "
                    "(%.1f KiB each, client sockets of the bench included)\n",
                    double(apres - avant) / 1024.0, double(apres - avant) / 200.0);
        std::fflush(stdout);
        deuxCents.clear();
        jusqua([] { return serveur.salle().nbLiaisons() == 0; });
        return std::make_pair(200.0 * un, tous);
    })};

} // namespace
