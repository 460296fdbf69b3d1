// SPDX-License-Identifier: GPL-3.0-or-later
// The buzzers: a button press to the game's state against a key press
// delivered to the game window, both in one game window, press after
// press (a scripted buzzer set read through a pipe, as a real one through
// its event node).
#include "Bench.h"

#include "ContexteJeu.h"
#include "Factices.h"
#include "FormJEU.h"
#include "GestionManettes.h"
#include "QtPlatform.h"

#include "Fakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

namespace
{

class SeanceBuzz
{
  public:
    // Total ms of `n` key presses and of `n` button presses, interleaved.
    std::pair<double, double> mesurer(int n)
    {
        if (!form_)
            ouvrir();
        double touches = 0, boutons = 0;
        QElapsedTimer montre;
        for (int i = 0; i < n; ++i) {
            assurerReponses();
            // Answers 1 and 3 in turn: the last press counts, so each
            // press changes the player's answer.
            const int attendu = etat().ReponseJoueur[0] == 1 ? 3 : 1;
            // Queued as the platform queues a key from the keyboard, then
            // delivered by the event loop to the focused control.
            QWidget *cible =
                QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
            const QString texte = attendu == 1 ? QStringLiteral("&") : QStringLiteral("\"");
            QApplication::postEvent(
                cible,
                new QKeyEvent(QEvent::KeyPress, attendu == 1 ? Qt::Key_Ampersand : Qt::Key_QuoteDbl,
                              Qt::NoModifier, texte));
            montre.start();
            while (etat().ReponseJoueur[0] != attendu && montre.elapsed() < 5000)
                QCoreApplication::processEvents();
            touches += double(montre.nsecsElapsed());
            if (etat().ReponseJoueur[0] != attendu)
                qFatal("the key press did not reach the game");

            assurerReponses();
            const int suivant = etat().ReponseJoueur[0] == 1 ? 3 : 1;
            const int code = manettes::codeBuzz(0, suivant == 1 ? manettes::Couleur::Bleu
                                                                : manettes::Couleur::Vert);
            // From the moment the event waits in the pipe, as a real one
            // in the kernel's queue (the key press is timed from its event).
            tube_.presser({code});
            montre.start();
            while (etat().ReponseJoueur[0] != suivant && montre.elapsed() < 5000)
                QCoreApplication::processEvents();
            boutons += double(montre.nsecsElapsed());
            if (etat().ReponseJoueur[0] != suivant)
                qFatal("the button press did not reach the game");
        }
        return {touches * 1e-6, boutons * 1e-6};
    }

  private:
    const EtatJeu &etat() const { return form_->cycle().etat(); }

    // The answer phase runs (a new question when the last one is over).
    void assurerReponses()
    {
        QElapsedTimer attente;
        attente.start();
        if (!timers_->isActive(CycleJeu::TimerJingle)) {
            if (etat().NumQuestion >= NbQuestions)
                qFatal("the bench's game ran out of questions");
            QTest::keyClick(form_.get(), Qt::Key_Space);
            while (!timers_->isActive(CycleJeu::TimerJingle) && attente.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    void ouvrir()
    {
        dossier_ = QDir(benchFolder()).filePath(QStringLiteral("buzz"));
        QDir().mkpath(dossier_);
        benchBaseTmp(dossier_, NbQuestions);

        ctx_ = std::make_unique<ContexteJeu>(platform_, dossier_);
        ParametresPartie &s = ctx_->parametres;
        s.NbJoueurs = 3; // the others never answer: the phase runs its full length
        s.NbQuestions = NbQuestions;
        for (int p = 0; p < 3; ++p)
            s.Joueurs[size_t(p)].Nom = QStringLiteral("BENCH%1").arg(p + 1);
        s.DelaiJingle = 600; // 18.6 s of answers per question
        s.Cadence = 1.0f;
        s.FichierQuestions = QStringLiteral("BASE.MVQ");

        auto m = std::make_unique<factices::MoniteurFactice>();
        m->presents.push_back(factices::buzz(tube_, leds_));
        const QString id = m->presents[0].identite();
        gestion_ = std::make_unique<manettes::GestionManettes>(ctx_->entrees, timersManettes_,
                                                               std::move(m), leds_.racine());
        gestion_->choisir(0, {manettes::Source::Buzz, id, 0});
        gestion_->demarrer();

        form_ = std::make_unique<FormJEU>(*ctx_, [] {});
        form_->resize(1024, 768);
        form_->show();
        QApplication::processEvents(); // the rules box (answered at once) and the first pause
    }

    static constexpr int NbQuestions = 100;
    FakeDialogs dialogs_;
    FakeSounds sons_;
    FakeLauncher launcher_;
    FakePrinter printer_;
    FakeChance chance_;
    Timers *timers_ = nullptr;
    Platform platform_{dialogs_, sons_, launcher_, printer_, chance_, [this] {
                           auto t = std::make_unique<QtTimers>();
                           timers_ = t.get();
                           return std::unique_ptr<Timers>(std::move(t));
                       }};
    QtTimers timersManettes_;
    factices::Tube tube_;
    factices::DossierLeds leds_;
    QString dossier_;
    std::unique_ptr<ContexteJeu> ctx_;
    std::unique_ptr<manettes::GestionManettes> gestion_;
    std::unique_ptr<FormJEU> form_;
};

BenchRegistrar appui{[] {
    BenchFigure f{QStringLiteral("ButtonPressToGame"),
                  QStringLiteral("a key press queued to the game window (50 presses each)"),
                  1.2,
                  {},
                  {},
                  {},
                  [] {
                      // Left to the end of the process, as the pace's windows.
                      static auto *seance = new SeanceBuzz;
                      return seance->mesurer(50);
                  }};
    f.roundsInOneProcess = true;
    return f;
}()};

} // namespace
