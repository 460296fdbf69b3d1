// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: the draw of a game's questions against one read of the
// working file, and the pace of a question on the real timers (offscreen,
// silent sounds) against its nominal length, question after question in
// one process.
#include "Bench.h"

#include "ContexteJeu.h"
#include "FormJEU.h"
#include "Inondation.h"
#include "QtPlatform.h"
#include "TirageQuestions.h"

#include "Fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>
#include <memory>

namespace
{

// ---- the draw

QtChance &hasard()
{
    static QtChance chance;
    return chance;
}

BenchRegistrar tirage{{
    QStringLiteral("QuestionDraw"),
    QStringLiteral("one read of a 32767-record BASE.TMP (100 questions drawn)"),
    1.0,
    [] {
        benchQuestionFile(32767);
        hasard();
    },
    [] { return chrono([] { plancher::lecture(benchQuestionFile(32767)); }); },
    [] {
        Tirage t;
        const double ms =
            chrono([&] { t = tirerQuestions(benchQuestionFile(32767), 100, hasard()); });
        if (!t.ok || t.questions.size() != 100)
            qFatal("draw failed: %s", qPrintable(t.erreur));
        return ms;
    },
    {},
}};

// ---- the pace

QElapsedTimer &horloge()
{
    static QElapsedTimer h;
    if (!h.isValid())
        h.start();
    return h;
}

// Real timers that note when the answer phase opens and closes.
class TimersNotes : public Timers
{
  public:
    explicit TimersNotes(std::function<void()> fin) : fin_(std::move(fin)) {}
    void setHandler(Handler h) override { vrais_.setHandler(std::move(h)); }
    void start(int id, int ms) override
    {
        if (id == CycleJeu::TimerJingle)
            ouverture = horloge().nsecsElapsed();
        vrais_.start(id, ms);
    }
    void stop(int id) override
    {
        if (id == CycleJeu::TimerJingle && vrais_.isActive(id)) {
            fermeture = horloge().nsecsElapsed();
            vrais_.stop(id);
            fin_();
            return;
        }
        vrais_.stop(id);
    }
    void setInterval(int id, int ms) override { vrais_.setInterval(id, ms); }
    bool isActive(int id) const override { return vrais_.isActive(id); }
    int interval(int id) const override { return vrais_.interval(id); }

    qint64 ouverture = 0, fermeture = 0;

  private:
    QtTimers vrais_;
    std::function<void()> fin_;
};

// Silent sounds that note when the first character is typed.
class SonsNotes : public FakeSounds
{
  public:
    void play(const QString &path) override
    {
        if (premierCaractere == 0 && (path.endsWith(u"clav1.wav") || path.endsWith(u"clav2.wav")))
            premierCaractere = horloge().nsecsElapsed();
    }
    void playAndWait(const QString &) override {}
    qint64 premierCaractere = 0;
};

// One game window at a given delay, played question after question.
class Seance
{
  public:
    // `appareils`: buzzer sets flooding events beside the game.
    explicit Seance(int delai, int appareils = 0) : delai_(delai), appareils_(appareils) {}

    // Measured and nominal lengths, in ms.
    struct Mesure {
        std::pair<double, double> premierCaractere;
        std::pair<double, double> reponses;
    };

    Mesure jouerQuestion()
    {
        if (!form_ || form_->cycle().etat().NumQuestion >= NbQuestions)
            ouvrir();
        sons_.premierCaractere = 0;
        const qint64 espace = horloge().nsecsElapsed();
        QTest::keyClick(form_.get(), Qt::Key_Space);
        QEventLoop boucle;
        boucle_ = &boucle;
        QTimer::singleShot(60'000, &boucle, &QEventLoop::quit);
        boucle.exec();
        boucle_ = nullptr;
        if (inondation_ && inondation_->evenementsLus() < 1000)
            qFatal("the flooding devices were not read");
        const double ms = 1e-6;
        // Typing ticks of 50 / Cadence ms; Chrono grows by the tick, at least
        // 60, and the first character comes once it has reached 500.
        const int tick = int(50.0f / (60.0f / float(delai_)));
        const int ticks = int(std::ceil(500.0 / std::max(tick, 60))) + 1;
        return {{double(tick * ticks), (sons_.premierCaractere - espace) * ms},
                {31.0 * delai_, (timers_->fermeture - timers_->ouverture) * ms}};
    }

  private:
    static constexpr int NbQuestions = 100;

    void ouvrir()
    {
        form_.reset();
        dossier_ = QDir(benchFolder()).filePath(QStringLiteral("pace%1").arg(delai_));
        QDir().mkpath(dossier_);
        benchBaseTmp(dossier_, NbQuestions);

        ctx_ = std::make_unique<ContexteJeu>(platform_, dossier_);
        ParametresPartie &s = ctx_->parametres;
        s.NbJoueurs = 1;
        s.NbQuestions = NbQuestions;
        s.Joueurs[0].Nom = QStringLiteral("BENCH");
        s.DelaiJingle = delai_;
        s.Cadence = 60.0f / float(delai_);
        s.FichierQuestions = QStringLiteral("BASE.MVQ");
        if (appareils_ > 0)
            inondation_ =
                std::make_unique<Inondation>(ctx_->entrees, timersInondation_, appareils_);
        form_ = std::make_unique<FormJEU>(*ctx_, [] {});
        form_->resize(1024, 768);
        form_->show();
        QApplication::processEvents(); // the rules box (answered at once) and the first pause
    }

    int delai_;
    int appareils_;
    QtTimers timersInondation_;
    std::unique_ptr<Inondation> inondation_;
    FakeDialogs dialogs_;
    SonsNotes sons_;
    FakeLauncher launcher_;
    FakePrinter printer_;
    FakeChance chance_;
    TimersNotes *timers_ = nullptr;
    QEventLoop *boucle_ = nullptr;
    Platform platform_{dialogs_, sons_, launcher_, printer_, chance_, [this] {
                           auto t = std::make_unique<TimersNotes>([this] {
                               if (boucle_)
                                   boucle_->quit();
                           });
                           timers_ = t.get();
                           return std::unique_ptr<Timers>(std::move(t));
                       }};
    QString dossier_;
    std::unique_ptr<ContexteJeu> ctx_;
    std::unique_ptr<FormJEU> form_;
};

Seance &seance(int delai, int appareils)
{
    // Left to the end of the process: its windows must not outlive the
    // application object, which static destruction would make them do.
    static auto *seances = new std::map<std::pair<int, int>, std::unique_ptr<Seance>>;
    auto &s = (*seances)[{delai, appareils}];
    if (!s)
        s = std::make_unique<Seance>(delai, appareils);
    return *s;
}

BenchFigure allure(const char *nom, const char *nominal, int delai, bool premier, int appareils = 0)
{
    BenchFigure f{QString::fromLatin1(nom),
                  QString::fromLatin1(nominal),
                  1.05,
                  {},
                  {},
                  {},
                  [delai, premier, appareils] {
                      const Seance::Mesure m = seance(delai, appareils).jouerQuestion();
                      return premier ? m.premierCaractere : m.reponses;
                  }};
    f.roundsInOneProcess = true;
    return f;
}

BenchRegistrar premier60{allure(
    "PaceFirstCharacter60", "nominal 10 ticks of 50 ms from the space bar (delay 60)", 60, true)};
BenchRegistrar reponses60{
    allure("PaceAnswerPhase60", "nominal 31 x 60 ms answer phase (delay 60)", 60, false)};
BenchRegistrar premier120{allure("PaceFirstCharacter120",
                                 "nominal 6 ticks of 100 ms from the space bar (delay 120)", 120,
                                 true)};
BenchRegistrar reponses120{
    allure("PaceAnswerPhase120", "nominal 31 x 120 ms answer phase (delay 120)", 120, false)};
// The same with three buzzer sets flooding events nobody chose.
BenchRegistrar premier60Flot{allure(
    "PaceFirstCharacter60Flood", "nominal 10 ticks of 50 ms, three devices flooding", 60, true, 3)};
BenchRegistrar reponses60Flot{allure("PaceAnswerPhase60Flood",
                                     "nominal 31 x 60 ms answer phase, three devices flooding", 60,
                                     false, 3)};

} // namespace
