// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPlatform.h"

#include "DureeSon.h"

#include "Modules.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include <chrono>

// ---- dialogs

namespace
{

QWidget *activeParent()
{
    // Null when the application has no active window; the boxes then open without a parent.
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    // Icon::None, and any value not listed, shows no icon.
    return QMessageBox::NoIcon;
}

// Pairs a Qt standard button with the answer it gives and the French label shown on it; "&" marks
// the shortcut letter.
struct ButtonSpec {
    QMessageBox::StandardButton qt;
    Answer answer;
    const char *text;
};

// The order of each list is the order that the defaultButton index of message counts in; an
// unknown value gives no buttons.
QList<ButtonSpec> buttonSpecs(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok, "OK"}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok, "OK"},
                {QMessageBox::Cancel, Answer::Cancel, "Annuler"}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes, "&Oui"}, {QMessageBox::No, Answer::No, "&Non"}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes, "&Oui"},
                {QMessageBox::No, Answer::No, "&Non"},
                {QMessageBox::Cancel, Answer::Cancel, "Annuler"}};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry, "&Réessayer"},
                {QMessageBox::Cancel, Answer::Cancel, "Annuler"}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort, "&Abandonner"},
                {QMessageBox::Retry, Answer::Retry, "&Réessayer"},
                {QMessageBox::Ignore, Answer::Ignore, "&Ignorer"}};
    }
    return {};
}

} // namespace

void QtDialogs::couleursPropres(QWidget *boite)
{
    boite->setStyleSheet(QStringLiteral("QMessageBox, QInputDialog { background: #f4f1e8; }"
                                        "QLabel { color: #1a1a2e; }"));
}

Answer QtDialogs::message(const QString &text, Buttons buttons, Icon icon, const QString &title,
                          int defaultButton)
{
    // An empty title takes the program's title given at construction.
    QMessageBox box(qtIcon(icon), title.isEmpty() ? title_ : title, text, QMessageBox::NoButton,
                    activeParent());
    couleursPropres(&box);
    const auto choix = buttonSpecs(buttons);
    for (int i = 0; i < choix.size(); ++i) {
        QPushButton *b = box.addButton(choix[i].qt);
        b->setText(QString::fromUtf8(choix[i].text));
        // defaultButton is an index into the list: YesNo with 1 makes "&Non" the default, and an
        // index outside the list sets no default.
        if (i == defaultButton)
            box.setDefaultButton(b);
    }
    box.exec();
    // The buttons were added as standard buttons, so the clicked one maps back to its answer; when
    // none was clicked, nothing matches below.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &s : choix)
        if (s.qt == clicked)
            return s.answer;
    // Closed by Escape or the frame: the answer a cancel would give.
    for (const auto &s : choix)
        if (s.answer == Answer::Cancel || s.answer == Answer::No)
            return s.answer;
    // AbortRetryIgnore has neither Cancel nor No, so closing that box answers Abort; an empty list
    // answers Ok.
    return choix.isEmpty() ? Answer::Ok : choix.front().answer;
}

int QtDialogs::executer(QDialog &fenetre)
{
    // Returns the dialog's exec code, so callers compare it with QDialog::Accepted.
    return fenetre.exec();
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title,
                                        const QString &defaultText)
{
    QInputDialog dlg(activeParent());
    couleursPropres(&dlg);
    dlg.setWindowTitle(title.isEmpty() ? title_ : title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Annuler"));
    // Cancel or closing gives nullopt; OK with an empty field gives an empty string, not nullopt.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

// ---- sounds and printing, through their modules

Sounds *SonsAuBesoin::sons()
{
    // essaye_ makes the module lookup happen once: after a failure sons_ stays null and every
    // later sound call does nothing.
    if (!essaye_) {
        essaye_ = true;
        using Fabrique = Sounds *(*)();
        // The symbol is cast to the factory type, which has to match the signature of
        // malvido_creer_sons in the module.
        if (auto f = reinterpret_cast<Fabrique>(modules::fonction(
                QStringLiteral("malvido_sons"), "malvido_creer_sons", nullptr, dossiers_)))
            sons_.reset(f());
    }
    return sons_.get();
}

void SonsAuBesoin::play(const QString &path)
{
    if (Sounds *s = sons())
        s->play(path);
}

void SonsAuBesoin::playAndWait(const QString &path)
{
    if (Sounds *s = sons())
        s->playAndWait(path);
}

void SonsAuBesoin::stop()
{
    // stop reads sons_ directly instead of calling sons(), so stopping never loads the module.
    if (sons_)
        sons_->stop();
}

void SonsAuBesoin::playMedia(const QString &path)
{
    if (Sounds *s = sons())
        s->playMedia(path);
}

int SonsAuBesoin::durationMs(const QString &path)
{
    return dureeWavMs(path); // read here: no need to load the module for it
}

bool SonsAuBesoin::openMusic(const QString &path)
{
    Sounds *s = sons();
    return s ? s->openMusic(path) : true; // nothing to hear, nothing to report
}

void SonsAuBesoin::playMusic()
{
    // Only openMusic loads the module, so playing music before it was opened does nothing.
    if (sons_)
        sons_->playMusic();
}

void SonsAuBesoin::stopMusic()
{
    if (sons_)
        sons_->stopMusic();
}

Voix *VoixAuBesoin::voix()
{
    if (!essaye_) {
        essaye_ = true;
        QString raison;
        using Fabrique = Voix *(*)();
        // On failure the reason is kept in probleme_, to be handed out once through
        // prendreProbleme.
        if (auto f = reinterpret_cast<Fabrique>(modules::fonction(
                QStringLiteral("malvido_voix"), "malvido_creer_voix", &raison, dossiers_)))
            voix_.reset(f());
        else
            probleme_ = QStringLiteral("La lecture à voix haute n'est pas disponible sur cet "
                                       "ordinateur (%1). Le jeu continue sans elle.")
                            .arg(raison);
    }
    return voix_.get();
}

void VoixAuBesoin::preparer()
{
    if (Voix *v = voix())
        v->preparer();
}

void VoixAuBesoin::dire(const QString &texte, std::function<void()> fini)
{
    if (Voix *v = voix())
        v->dire(texte, std::move(fini));
    else if (fini)
        fini();
}

void VoixAuBesoin::taire()
{
    if (voix_)
        voix_->taire();
}

QString VoixAuBesoin::prendreProbleme()
{
    // The loading problem is given once and then cleared; later calls ask the loaded voice for its
    // own problems.
    if (!probleme_.isEmpty())
        return std::exchange(probleme_, QString());
    return voix_ ? voix_->prendreProbleme() : QString();
}

bool VoixAuBesoin::disponible() const
{
    // Before any attempt the voice counts as available; after a failed attempt it does not.
    return voix_ ? voix_->disponible() : !essaye_;
}

Printer *ImprimanteAuBesoin::imprimante(QString *erreur)
{
    // Tries again on each call until the printer is created or raison_ holds a reason, after which
    // it stops trying.
    if (!imprimante_ && raison_.isEmpty()) {
        using Fabrique = Printer *(*)(Dialogs &, const QString &);
        if (auto f = reinterpret_cast<Fabrique>(
                modules::fonction(QStringLiteral("malvido_impression"), "malvido_creer_imprimante",
                                  &raison_, dossiers_)))
            imprimante_.reset(f(dialogs_, pdfParDefaut_));
    }
    if (!imprimante_ && erreur)
        *erreur = QStringLiteral("l'impression n'est pas disponible sur cet ordinateur (%1)")
                      .arg(raison_);
    return imprimante_.get();
}

bool ImprimanteAuBesoin::begin(QString *error)
{
    Printer *p = imprimante(error);
    // Only begin, preview and askPdfPath load the module; the job calls below do nothing until a
    // printer exists.
    return p && p->begin(error);
}

void ImprimanteAuBesoin::setFontSize(double points)
{
    if (imprimante_)
        imprimante_->setFontSize(points);
}

void ImprimanteAuBesoin::print(const QString &text)
{
    if (imprimante_)
        imprimante_->print(text);
}

void ImprimanteAuBesoin::endLine()
{
    if (imprimante_)
        imprimante_->endLine();
}

bool ImprimanteAuBesoin::end(QString *error)
{
    // Without a printer no job was begun, so end fails.
    return imprimante_ && imprimante_->end(error);
}

double ImprimanteAuBesoin::lineWidth() const
{
    return imprimante_ ? imprimante_->lineWidth() : 0;
}

double ImprimanteAuBesoin::textWidth(const QString &text) const
{
    return imprimante_ ? imprimante_->textWidth(text) : 0;
}

Printer::Preview ImprimanteAuBesoin::preview(const QString &title, const QPageSize &size,
                                             const Drawing &draw, QString *error)
{
    Printer *p = imprimante(error);
    return p ? p->preview(title, size, draw, error) : Preview::Failed;
}

QString ImprimanteAuBesoin::askPdfPath(const QString &title, const QString &suggested)
{
    // No error pointer is passed: when the module is missing the caller just gets an empty path,
    // as for a cancelled box.
    Printer *p = imprimante(nullptr);
    return p ? p->askPdfPath(title, suggested) : QString();
}

// ---- launcher

QString windowStateEnvironmentValue(WindowState state)
{
    // The value handed to a started program through MALVIDO_ETAT_FENETRE; requestedWindowState
    // reads it back in that program.
    switch (state) {
    case WindowState::Maximized: return QStringLiteral("maximisee");
    case WindowState::Minimized: return QStringLiteral("minimisee");
    case WindowState::Normal: break;
    }
    return QStringLiteral("normale");
}

WindowState requestedWindowState()
{
    const QString v = qEnvironmentVariable("MALVIDO_ETAT_FENETRE");
    for (WindowState s : {WindowState::Maximized, WindowState::Minimized})
        if (v == windowStateEnvironmentValue(s))
            return s;
    // An unset or unknown value gives Normal.
    return WindowState::Normal;
}

bool QtLauncher::start(const QString &program, const QStringList &arguments, WindowState state,
                       QString *error)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets this program's whole environment plus the requested window state.
    env.insert(QStringLiteral("MALVIDO_ETAT_FENETRE"), windowStateEnvironmentValue(state));
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(arguments);
    // The program starts in its own folder, and detached, so it keeps running after this one ends.
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    qint64 pid = 0;
    if (p.startDetached(&pid))
        return true;
    if (error)
        *error = p.errorString();
    return false;
}

bool QtLauncher::openUrl(const QUrl &url, QString *error)
{
    // An invalid address fails without asking the desktop to open it.
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    if (error)
        *error = QStringLiteral("aucun programme ne sait ouvrir l'adresse %1").arg(url.toString());
    return false;
}

// ---- chance

double QtChance::uniform()
{
    // Draws from [0, 1) with the engine seeded by reseed in the constructor.
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

void QtChance::reseed()
{
    // The time of day, mixed with the current state so that two reseeds
    // within the clock's resolution still give different draws.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // The next engine output, multiplied and xored with the clock, makes two reseeds in the same
    // nanosecond still seed differently, since the engine's state has moved on.
    engine_.seed(ns ^ (engine_() * 0x9E3779B97F4A7C15ULL));
}

void QtChance::beep()
{
    QApplication::beep();
}

// ---- timers

QtTimers::QtTimers() = default;
QtTimers::~QtTimers() = default; // the timers are children of owner_

QTimer *QtTimers::timer(int id)
{
    // operator[] inserts a null entry for a new id, and the timer is created on its first use and
    // owned by owner_.
    QTimer *&t = timers_[id];
    if (!t) {
        t = new QTimer(&owner_);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, &owner_, [this, id] {
            // The handler is read when the timer fires, so one set after start still receives the
            // ticks.
            if (handler_)
                handler_(id);
        });
    }
    return t;
}

void QtTimers::start(int id, int intervalMs)
{
    // An interval of zero or less stops the timer instead of starting it.
    if (intervalMs <= 0) {
        stop(id);
        return;
    }
    timer(id)->start(intervalMs);
}

void QtTimers::stop(int id)
{
    // value() does not insert, so stop, isActive and interval on an unknown id create nothing.
    if (QTimer *t = timers_.value(id))
        t->stop();
}

void QtTimers::setInterval(int id, int intervalMs)
{
    // Unlike stop, this creates the timer; a running timer restarts with the new interval, and a
    // stopped one stays stopped.
    QTimer *t = timer(id);
    const bool active = t->isActive();
    if (intervalMs <= 0) {
        t->stop();
        return;
    }
    t->setInterval(intervalMs);
    if (active)
        t->start();
}

bool QtTimers::isActive(int id) const
{
    const QTimer *t = timers_.value(id);
    return t && t->isActive();
}

int QtTimers::interval(int id) const
{
    const QTimer *t = timers_.value(id);
    // An id never started reports 0.
    return t ? t->interval() : 0;
}

// ---- bundle

QtPlatform::QtPlatform(const QString &programTitle, const QString &pdfFolder)
    : dialogs_(programTitle),
      printer_(dialogs_, QDir(pdfFolder.isEmpty() ? QDir::homePath() : pdfFolder)
                             .filePath(QStringLiteral("liste.pdf"))),
      platform_{dialogs_, sounds_, launcher_,
                printer_, chance_, [] { return std::make_unique<QtTimers>(); },
                voix_}
{
}
