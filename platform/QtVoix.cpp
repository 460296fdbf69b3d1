// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtVoix.h"

#include "Modules.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

namespace
{

// Time allowed to the engine's first start, and to a reading once it has
// started: about half again the time a French voice takes to say the text
// at its usual pace (some 15 characters a second).
constexpr int DelaiDemarrage = 20000;
// The allowance grows with the text: 2 s plus 0.1 s per character, so a 30-character line gets
// 2000 + 3000 = 5000 ms before the guard gives up on it.
int delaiLecture(const QString &texte)
{
    return 2000 + 100 * int(texte.size());
}

} // namespace

void MoteurVoix::demarrer(const QString &moteur)
{
    // Every outcome of this start reports the elapsed ms through pret, and QtVoix stores it in
    // demarrageMs_ whether or not the start succeeded.
    QElapsedTimer chrono;
    chrono.start();
    // The engine list is checked before a QTextToSpeech is made for an engine that is not
    // installed.
    if (!QTextToSpeech::availableEngines().contains(moteur)) {
        emit pret(
            false,
            QStringLiteral("le moteur de synthèse vocale « %1 » n'est pas installé").arg(moteur),
            chrono.elapsed());
        return;
    }
    // Created here, on the worker's thread, and parented to the worker, so it lives with
    // MoteurVoix on that thread.
    tts_ = new QTextToSpeech(moteur, this);
    if (tts_->state() == QTextToSpeech::Error) {
        emit pret(false, QStringLiteral("le moteur de synthèse vocale ne répond pas"),
                  chrono.elapsed());
        return;
    }
    QVoice francaise;
    bool trouvee = false;
    // Takes the first French locale that offers at least one voice; other languages are skipped,
    // and a French locale without voices gives way to the next one.
    for (const QLocale &l : tts_->availableLocales()) {
        if (l.language() != QLocale::French)
            continue;
        tts_->setLocale(l);
        const QList<QVoice> voix = tts_->availableVoices();
        if (!voix.isEmpty()) {
            francaise = voix.front();
            trouvee = true;
            break;
        }
    }
    if (!trouvee) {
        emit pret(false, QStringLiteral("aucune voix française n'est installée"), chrono.elapsed());
        return;
    }
    tts_->setVoice(francaise);
    // A reading ends only on the first non-Speaking state after Speaking has been seen; a Ready
    // that comes before Speaking is ignored, but Error always ends it. termine carries numero_ so
    // QtVoix can tell the reading it belongs to.
    connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State etat) {
        if (etat == QTextToSpeech::Speaking) {
            parle_ = true;
        } else if (parle_ || etat == QTextToSpeech::Error) {
            parle_ = false;
            emit termine(numero_);
        }
    });
    emit pret(true, {}, chrono.elapsed());
}

void MoteurVoix::dire(quint64 numero, const QString &texte)
{
    if (!tts_)
        return;
    // parle_ is reset so a state change left over from the reading before cannot end this one.
    numero_ = numero;
    parle_ = false;
    tts_->say(texte);
}

void MoteurVoix::taire()
{
    if (tts_)
        tts_->stop();
}

// One single-shot timer guards both waits, the engine's start and each reading; the message given
// on timeout depends on whether the engine had answered.
QtVoix::QtVoix(QString moteur) : moteur_(std::move(moteur))
{
    garde_.setSingleShot(true);
    connect(&garde_, &QTimer::timeout, this, [this] {
        renoncer(pret_ ? QStringLiteral("la lecture ne se termine pas (pas de sortie son ?)")
                       : QStringLiteral("le moteur de synthèse vocale ne démarre pas"));
    });
}

QtVoix::~QtVoix()
{
    // quit stops the thread's event loop; the finished connection made in preparer then schedules
    // the worker's deletion.
    if (fil_.isRunning()) {
        fil_.quit();
        // A start that hangs in the engine is not waited for at exit.
        if (!fil_.wait(2000))
            fil_.terminate();
    }
}

void QtVoix::preparer()
{
    // The worker, its thread and its connections are made once, on the first call, whether it
    // comes from here or from dire.
    if (prepare_)
        return;
    prepare_ = true;
    moteurVoix_ = new MoteurVoix;
    // After moveToThread the worker is reached only through queued calls, so the interface's
    // thread never waits on the engine.
    moteurVoix_->moveToThread(&fil_);
    connect(&fil_, &QThread::finished, moteurVoix_, &QObject::deleteLater);
    connect(moteurVoix_, &MoteurVoix::pret, this,
            [this](bool ok, const QString &raison, qint64 ms) {
                demarrageMs_ = ms;
                if (!ok) {
                    renoncer(raison);
                    return;
                }
                pret_ = true;
                // A set fini_ means dire was called during the start: texte_ is read now under
                // that call's numero_, and the guard switches from the start delay to the reading
                // delay.
                if (fini_) { // a reading was waiting for the engine
                    garde_.start(delaiLecture(texte_));
                    QMetaObject::invokeMethod(moteurVoix_, "dire", Qt::QueuedConnection,
                                              Q_ARG(quint64, numero_), Q_ARG(QString, texte_));
                }
            });
    connect(moteurVoix_, &MoteurVoix::termine, this, &QtVoix::finir);
    fil_.setObjectName(QStringLiteral("voix"));
    fil_.start();
    QMetaObject::invokeMethod(moteurVoix_, "demarrer", Qt::QueuedConnection,
                              Q_ARG(QString, moteur_));
}

void QtVoix::dire(const QString &texte, std::function<void()> fini)
{
    if (fini_) // a new reading ends the one before
        taire();
    // A voice out of service or a blank text calls fini at once, without starting the engine.
    if (horsService_ || texte.trimmed().isEmpty()) {
        if (fini)
            fini();
        return;
    }
    preparer();
    fini_ = std::move(fini);
    // Each reading gets a new number; finir ignores termine for any other number, so an end
    // reported late for a stopped reading cannot end the current one.
    ++numero_;
    if (!pret_) { // read once the engine has started
        texte_ = texte;
        garde_.start(DelaiDemarrage);
        return;
    }
    garde_.start(delaiLecture(texte));
    QMetaObject::invokeMethod(moteurVoix_, "dire", Qt::QueuedConnection, Q_ARG(quint64, numero_),
                              Q_ARG(QString, texte));
}

void QtVoix::taire()
{
    if (moteurVoix_)
        QMetaObject::invokeMethod(moteurVoix_, "taire", Qt::QueuedConnection);
    // The reading ends here without waiting for the engine; when its termine arrives later, fini_
    // is already empty and it is ignored.
    finir(numero_);
}

void QtVoix::finir(quint64 numero)
{
    if (numero != numero_ || !fini_)
        return;
    garde_.stop();
    // fini_ is emptied before the call, so a callback that starts a new reading keeps its own
    // fini_.
    auto fini = std::move(fini_);
    fini_ = nullptr;
    fini();
}

void QtVoix::renoncer(const QString &raison)
{
    // Only the first reason is kept; later calls just stop the engine and end the current reading.
    // After this, dire calls fini at once.
    if (!horsService_) {
        horsService_ = true;
        probleme_ = QStringLiteral("La lecture à voix haute n'est pas disponible sur cet "
                                   "ordinateur : %1. Le jeu continue sans elle.")
                        .arg(raison);
    }
    if (moteurVoix_)
        QMetaObject::invokeMethod(moteurVoix_, "taire", Qt::QueuedConnection);
    finir(numero_);
}

QString QtVoix::prendreProbleme()
{
    return std::exchange(probleme_, QString());
}

extern "C" MALVIDO_MODULE_EXPORT Voix *malvido_creer_voix()
{
    return new QtVoix;
}
