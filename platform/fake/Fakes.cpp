// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fakes.h"

#include <QBuffer>
#include <QDialog>
#include <QFileInfo>
#include <QPdfWriter>

Answer FakeDialogs::message(const QString &text, Buttons buttons, Icon icon, const QString &title,
                            int defaultButton)
{
    // Every box is recorded before it answers, with the program's title filled in when none was
    // given; whileOpen then sees that recorded entry.
    shown.push_back(
        {text, title.isEmpty() ? programTitle_ : title, icon, buttons, defaultButton, false});
    if (whileOpen)
        whileOpen(shown.back());
    // Scripted answers are used in order; once they run out, a box answers its first button, so
    // YesNoCancel answers Yes and AbortRetryIgnore answers Abort.
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}

int FakeDialogs::executer(QDialog &fenetre)
{
    executed << fenetre.objectName();
    // With the result preset to Rejected, a whileExecuted that does nothing leaves the dialog
    // cancelled; a hook that calls setResult(QDialog::Accepted) accepts it.
    fenetre.setResult(QDialog::Rejected);
    if (whileExecuted)
        whileExecuted(fenetre);
    return fenetre.result();
}

std::optional<QString> FakeDialogs::input(const QString &prompt, const QString &title,
                                          const QString &)
{
    // Input boxes go into the same list, marked isInput, with OkCancel buttons and no icon.
    shown.push_back(
        {prompt, title.isEmpty() ? programTitle_ : title, Icon::None, Buttons::OkCancel, 0, true});
    // An empty queue and a queued nullopt both act as Cancel, but a nullopt still uses up its
    // place in the queue.
    if (inputs_.empty())
        return std::nullopt;
    // Taken apart rather than copied whole: GCC 12 sees the copied
    // optional's string as maybe uninitialised.
    const bool tape = inputs_.front().has_value();
    const QString texte = inputs_.front().value_or(QString());
    inputs_.pop_front();
    if (!tape)
        return std::nullopt;
    return texte;
}

QStringList FakeDialogs::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

QStringList FakeSounds::names() const
{
    QStringList out;
    for (const auto &p : played)
        out << QFileInfo(p.path).fileName();
    return out;
}

bool FakeLauncher::start(const QString &program, const QStringList &arguments, WindowState state,
                         QString *error)
{
    // The attempt is recorded even when it fails; the error text is written only when the caller
    // passed a pointer.
    started.push_back({program, arguments, state});
    if (fails && error)
        *error = QStringLiteral("programme introuvable");
    return !fails;
}

bool FakeLauncher::openUrl(const QUrl &url, QString *error)
{
    urls.push_back(url);
    if (fails && error)
        *error = QStringLiteral("aucun navigateur");
    return !fails;
}

bool FakePrinter::begin(QString *error)
{
    // A failing begin counts no job and leaves inJob false.
    if (fails) {
        if (error)
            *error = QStringLiteral("Aucune imprimante n'est installée.");
        return false;
    }
    ++jobs;
    inJob = true;
    return true;
}

void FakePrinter::setFontSize(double points)
{
    fontSize = points;
}

void FakePrinter::print(const QString &text)
{
    // sizes gets one entry per line: the size in force when the line's first text arrived. For
    // example, setFontSize(12), print("a"), setFontSize(8), print("b"), endLine gives the line
    // "ab" with size 12.
    if (current.isEmpty())
        sizes.push_back(fontSize);
    current += text;
}

void FakePrinter::endLine()
{
    // An empty line still records its size, so lines and sizes stay the same length.
    if (current.isEmpty())
        sizes.push_back(fontSize);
    lines << current;
    current.clear();
}

bool FakePrinter::end(QString *)
{
    // A half-written line is flushed so no text is lost and lines stays in step with sizes.
    if (!current.isEmpty())
        endLine();
    inJob = false;
    return true;
}

double FakeChance::uniform()
{
    if (script.empty())
        return fallback;
    const double v = script.front();
    script.pop_front();
    return v;
}

void VirtualTimers::start(int id, int intervalMs)
{
    if (intervalMs <= 0) {
        stop(id);
        return;
    }
    // The timer restarts from now: at now 100 with a 30 ms interval it is due at 130. order_ ranks
    // timers due at the same instant by when they were started.
    T &t = timers_[id];
    t.interval = intervalMs;
    t.due = now_ + intervalMs;
    t.order = order_++;
    t.active = true;
}

void VirtualTimers::stop(int id)
{
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.active = false;
}

void VirtualTimers::setInterval(int id, int intervalMs)
{
    // An unknown id gets an inactive entry. Only a running timer has its due time moved; start
    // sets the due time afresh anyway.
    T &t = timers_[id];
    if (intervalMs <= 0) {
        t.active = false;
        return;
    }
    t.interval = intervalMs;
    if (t.active) {
        t.due = now_ + intervalMs;
        t.order = order_++;
    }
}

bool VirtualTimers::isActive(int id) const
{
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.active;
}

int VirtualTimers::interval(int id) const
{
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.interval;
}

bool VirtualTimers::nextDue(int *id, long long *due) const
{
    bool found = false;
    long long bestOrder = 0;
    for (const auto &[k, t] : timers_) {
        if (!t.active)
            continue;
        // The earliest due time wins; at equal due times the lower order wins, that is, the timer
        // started or rescheduled first.
        if (!found || t.due < *due || (t.due == *due && t.order < bestOrder)) {
            found = true;
            *id = k;
            *due = t.due;
            bestOrder = t.order;
        }
    }
    return found;
}

bool VirtualTimers::fireNext(int *idOut)
{
    int id = 0;
    long long due = 0;
    if (!nextDue(&id, &due))
        return false;
    // The clock jumps to the due time. The timer is rescheduled before the handler runs, so a
    // handler that stops or restarts it overrides that rescheduling.
    now_ = due;
    T &t = timers_[id];
    t.due = now_ + t.interval;
    t.order = order_++;
    ++fired[id];
    if (idOut)
        *idOut = id;
    if (handler_)
        handler_(id);
    return true;
}

void VirtualTimers::advance(long long ms)
{
    const long long end = now_ + ms;
    int id = 0;
    long long due = 0;
    // Every expiry up to and including end fires, each at its own time, and then the clock rests
    // at end. For example, a 30 ms timer started at 0 with advance(100) fires at 30, 60 and 90 and
    // leaves now() at 100.
    while (nextDue(&id, &due) && due <= end)
        fireNext();
    now_ = end;
}

bool VirtualTimers::fireUntil(int id, int count, long long maxMs)
{
    const int target = fired[id] + count;
    const long long limit = now_ + maxMs;
    int fid = 0;
    long long due = 0;
    // Other timers fire on the way too. The loop stops when nothing is left to fire or the next
    // expiry lies beyond now + maxMs, leaving the clock at the last expiry fired.
    while (fired[id] < target) {
        if (!nextDue(&fid, &due) || due > limit)
            return false;
        fireNext();
    }
    return true;
}

FakePlatform::FakePlatform(const QString &programTitle)
    : dialogs(programTitle), platform_{dialogs,
                                       sounds,
                                       launcher,
                                       printer,
                                       chance,
                                       [this] {
                                           // The caller gets ownership of the timers, and the test
                                           // keeps a raw pointer to them in timers.
                                           auto t = std::make_unique<VirtualTimers>();
                                           timers.push_back(t.get());
                                           return t;
                                       },
                                       voix}
{
}

Printer::Preview FakePrinter::preview(const QString &title, const QPageSize &size,
                                      const Drawing &draw, QString *error)
{
    previewTitles << title;
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setResolution(600);
        pdf.setPageSize(size);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!draw(pdf)) {
            if (error)
                *error = QStringLiteral("l'impression a été interrompue");
            return Preview::Failed;
        }
    }
    previewPdf = tampon.data();
    return previewAnswer;
}

QString FakePrinter::askPdfPath(const QString &title, const QString &)
{
    pdfBoxes << title;
    return pdfPath;
}

int FakeSounds::durationMs(const QString &path)
{
    const auto it = durations.find(QFileInfo(path).fileName());
    return it == durations.end() ? 0 : it->second;
}

void FakeVoix::dire(const QString &texte, std::function<void()> fini)
{
    // A reading still open is stopped first, which counts in arrets; an out-of-service voice
    // records no text and calls fini at once.
    if (fini_)
        taire();
    if (horsService) {
        if (fini)
            fini();
        return;
    }
    lus << texte;
    fini_ = std::move(fini);
    if (immediate)
        finirLecture();
}

void FakeVoix::taire()
{
    if (!fini_)
        return;
    ++arrets;
    finirLecture();
}

bool FakeVoix::finirLecture()
{
    if (!fini_)
        return false;
    // fini_ is cleared before the call, so a callback that starts a new reading through dire keeps
    // that reading's fini_.
    auto f = std::move(fini_);
    fini_ = nullptr;
    if (f)
        f();
    return true;
}
