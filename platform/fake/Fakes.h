// SPDX-License-Identifier: GPL-3.0-or-later
// Recording fakes of every seam, for tests and benchmarks. Each records
// what the program asked of the desktop and answers from a script.
#pragma once

#include "Platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class FakeDialogs : public Dialogs
{
  public:
    struct Shown {
        QString text;
        QString title; // as shown: the program's title when none was given
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        int defaultButton = 0;
        bool isInput = false;
    };

    explicit FakeDialogs(QString programTitle = QStringLiteral("Malvido"))
        : programTitle_(std::move(programTitle))
    {
    }

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
                   int defaultButton) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    // Records the window (its objectName) and answers at once: what
    // `whileExecuted` left as the dialog's result, else Rejected.
    int executer(QDialog &fenetre) override;
    std::function<void(QDialog &)> whileExecuted;
    QStringList executed;

    // Scripted answers, used in order; without one a message answers its
    // first button and an input box is cancelled.
    void queueAnswer(Answer a) { answers_.push_back(a); }
    void queueInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

    // Runs while a message box is "open", before it answers: what the
    // user or the clock does meanwhile.
    std::function<void(const Shown &)> whileOpen;

    std::vector<Shown> shown;
    QStringList texts() const;
    const Shown &last() const { return shown.back(); }
    void clear() { shown.clear(); }

  private:
    QString programTitle_;
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> inputs_;
};

class FakeSounds : public Sounds
{
  public:
    enum class Mode { Async, Wait, Music, Media };
    struct Played {
        QString path;
        Mode mode;
    };

    void play(const QString &path) override { played.push_back({path, Mode::Async}); }
    void playAndWait(const QString &path) override { played.push_back({path, Mode::Wait}); }
    void stop() override { ++stops; }
    void playMedia(const QString &path) override { played.push_back({path, Mode::Media}); }
    // The duration set for a file name (without folder), 0 otherwise.
    int durationMs(const QString &path) override;
    bool openMusic(const QString &path) override
    {
        musicFile = path;
        return musicOpens;
    }
    void playMusic() override
    {
        musicPlaying = true;
        played.push_back({musicFile, Mode::Music});
    }
    void stopMusic() override { musicPlaying = false; }

    // File names (without folder) of the sounds played, in order.
    QStringList names() const;

    std::vector<Played> played;
    int stops = 0;
    QString musicFile;
    bool musicPlaying = false;
    bool musicOpens = true; // set false to make the music device fail
    std::map<QString, int> durations;
};

class FakeLauncher : public Launcher
{
  public:
    struct Started {
        QString program;
        QStringList arguments;
        WindowState state;
    };

    bool start(const QString &program, const QStringList &arguments, WindowState state,
               QString *error) override;
    bool openUrl(const QUrl &url, QString *error) override;

    std::vector<Started> started;
    std::vector<QUrl> urls;
    bool fails = false; // set true to make every start fail
};

class FakePrinter : public Printer
{
  public:
    bool begin(QString *error) override;
    void setFontSize(double points) override;
    void print(const QString &text) override;
    void endLine() override;
    bool end(QString *error) override;

    // Finished lines in order, and the font size in force when each began.
    QStringList lines;
    std::vector<double> sizes;
    QString current;
    double fontSize = 10;
    int jobs = 0;
    bool inJob = false;
    bool fails = false; // set true to act as a machine without printer
    // A page of `charsPerLine` characters of one width each (0: no limit).
    int charsPerLine = 0;
    double lineWidth() const override { return charsPerLine; }
    double textWidth(const QString &text) const override { return charsPerLine ? text.size() : 0; }

    // A preview draws the document into a PDF held in `previewPdf` and
    // answers `previewAnswer`; the save box answers `pdfPath`.
    Preview preview(const QString &title, const QPageSize &size, const Drawing &draw,
                    QString *error) override;
    QString askPdfPath(const QString &title, const QString &suggested) override;
    QStringList previewTitles;
    QByteArray previewPdf;
    Preview previewAnswer = Preview::Closed;
    QStringList pdfBoxes; // the titles of the save boxes shown
    QString pdfPath;
};

class FakeChance : public Chance
{
  public:
    // Draws come from the script in order, then repeat `fallback`.
    double uniform() override;
    void reseed() override { ++reseeds; }
    void beep() override { ++beeps; }

    std::deque<double> script;
    double fallback = 0.0;
    int reseeds = 0;
    int beeps = 0;
};

// Timers on a virtual clock: nothing fires until the test moves time on.
// Timers due at the same instant fire in the order they were started.
class VirtualTimers : public Timers
{
  public:
    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    void start(int id, int intervalMs) override;
    void stop(int id) override;
    void setInterval(int id, int intervalMs) override;
    bool isActive(int id) const override;
    int interval(int id) const override;

    // Moves the clock on by `ms`, firing every expiry on the way in order.
    void advance(long long ms);
    // Moves the clock to the next expiry and fires it; false when no timer
    // runs. `id` receives the timer that fired.
    bool fireNext(int *id = nullptr);
    // Fires expiries until timer `id` has fired `count` times.
    bool fireUntil(int id, int count = 1, long long maxMs = 10'000'000);
    long long now() const { return now_; }
    // Expiries fired so far, per timer.
    std::map<int, int> fired;

  private:
    struct T {
        int interval = 0;
        long long due = 0;
        long long order = 0;
        bool active = false;
    };
    bool nextDue(int *id, long long *due) const;
    Handler handler_;
    std::map<int, T> timers_;
    long long now_ = 0;
    long long order_ = 0;
};

// The voice: every text read, in order; the test ends a reading with
// `finirLecture` (or sets `immediate` so that every reading ends at once).
class FakeVoix : public Voix
{
  public:
    void preparer() override { ++preparations; }
    void dire(const QString &texte, std::function<void()> fini) override;
    void taire() override;
    QString prendreProbleme() override { return std::exchange(probleme, QString()); }
    bool disponible() const override { return !horsService; }
    // Ends the reading in progress; false when none is.
    bool finirLecture();
    bool enLecture() const { return bool(fini_); }

    QStringList lus;
    int preparations = 0;
    int arrets = 0;
    bool immediate = false;
    bool horsService = false;
    QString probleme;

  private:
    std::function<void()> fini_;
};

// All fakes together, with the Platform that hands them out. Every call of
// makeTimers gives a new VirtualTimers, kept in `timers`.
class FakePlatform
{
  public:
    explicit FakePlatform(const QString &programTitle = QStringLiteral("Malvido"));
    Platform &platform() { return platform_; }

    FakeDialogs dialogs;
    FakeSounds sounds;
    FakeLauncher launcher;
    FakePrinter printer;
    FakeChance chance;
    FakeVoix voix;
    std::vector<VirtualTimers *> timers; // owned by whoever asked for them
    VirtualTimers *lastTimers() const { return timers.empty() ? nullptr : timers.back(); }

  private:
    Platform platform_;
};
