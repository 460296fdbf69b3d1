// SPDX-License-Identifier: GPL-3.0-or-later
// The real desktop: Qt implementations of every seam.
#pragma once

#include "Platform.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <random>

class QSoundEffect;
class QWidget;
class QMediaPlayer;
class QAudioOutput;
class QTimer;

class QtDialogs : public Dialogs {
public:
    // A box opened above a window keeps readable colours of its own: a style
    // sheet of that window (the game's menu paints its labels white) would
    // otherwise reach the box's texts too.
    static void couleursPropres(QWidget *boite);

    explicit QtDialogs(QString programTitle) : title_(std::move(programTitle)) {}
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
                   int defaultButton) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;

private:
    QString title_;
};

class QtSounds : public Sounds {
public:
    QtSounds();
    ~QtSounds() override;
    void play(const QString &path) override;
    void playAndWait(const QString &path) override;
    void stop() override;
    void playMedia(const QString &path) override;
    bool openMusic(const QString &path) override;
    void playMusic() override;
    void stopMusic() override;

private:
    bool hasDevice() const;
    std::unique_ptr<QSoundEffect> effect_;
    std::unique_ptr<QMediaPlayer> player_;  // sounds that are not WAV
    std::unique_ptr<QAudioOutput> playerOut_;
    std::unique_ptr<QMediaPlayer> media_;  // a question's own sound
    std::unique_ptr<QAudioOutput> mediaOut_;
    std::unique_ptr<QMediaPlayer> music_;
    std::unique_ptr<QAudioOutput> musicOut_;
};

// Length of a WAV file's sound in ms, from its header; 0 when unknown.
int wavDurationMs(const QString &path);

class QtLauncher : public Launcher {
public:
    bool start(const QString &program, const QStringList &arguments, WindowState state,
               QString *error) override;
    bool openUrl(const QUrl &url, QString *error) override;
};

class QtChance : public Chance {
public:
    QtChance() { reseed(); }
    double uniform() override;
    void reseed() override;
    void beep() override;

private:
    std::mt19937_64 engine_;
};

class QtTimers : public Timers {
public:
    QtTimers();
    ~QtTimers() override;
    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    void start(int id, int intervalMs) override;
    void stop(int id) override;
    void setInterval(int id, int intervalMs) override;
    bool isActive(int id) const override;
    int interval(int id) const override;

private:
    QTimer *timer(int id);
    Handler handler_;
    QHash<int, QTimer *> timers_;
    QObject owner_;
};

// Prints on the default printer; when the machine has none, asks whether
// to save the listing as a PDF file instead.
class QtPrinter : public Printer {
public:
    QtPrinter(Dialogs &dialogs, QString defaultPdfPath);
    ~QtPrinter() override;
    bool begin(QString *error) override;
    void setFontSize(double points) override;
    void print(const QString &text) override;
    void endLine() override;
    bool end(QString *error) override;
    double lineWidth() const override;
    double textWidth(const QString &text) const override;

    // Prints into this PDF file instead of asking (tests, "save as PDF").
    void setPdfOutput(const QString &path) { pdfPath_ = path; }

private:
    struct Job;
    Dialogs &dialogs_;
    QString defaultPdf_;
    QString pdfPath_;
    std::unique_ptr<Job> job_;
};

// Owns the real seams of one program.
class QtPlatform {
public:
    explicit QtPlatform(const QString &programTitle, const QString &pdfFolder = {});
    Platform &platform() { return platform_; }

private:
    QtDialogs dialogs_;
    QtSounds sounds_;
    QtLauncher launcher_;
    QtPrinter printer_;
    QtChance chance_;
    Platform platform_;
};
