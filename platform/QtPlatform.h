// SPDX-License-Identifier: GPL-3.0-or-later
// The real desktop: Qt implementations of every seam.
#pragma once

#include "Modules.h"
#include "Platform.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <random>

class QWidget;
class QTimer;

class QtDialogs : public Dialogs
{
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
    int executer(QDialog &fenetre) override;

  private:
    QString title_;
};

// Sounds and music through the module malvido_sons (Qt Multimedia), loaded
// the first time a sound is played or the music opened; without the module
// the programs are silent. Stopping loads nothing.
class SonsAuBesoin : public Sounds
{
  public:
    explicit SonsAuBesoin(QStringList dossiers = modules::dossiers())
        : dossiers_(std::move(dossiers))
    {
    }
    void play(const QString &path) override;
    void playAndWait(const QString &path) override;
    void stop() override;
    void playMedia(const QString &path) override;
    int durationMs(const QString &path) override;
    bool openMusic(const QString &path) override;
    void playMusic() override;
    void stopMusic() override;

  private:
    Sounds *sons();
    QStringList dossiers_;
    std::unique_ptr<Sounds> sons_;
    bool essaye_ = false;
};

// Reading aloud through the module malvido_voix (Qt TextToSpeech), loaded
// the first time the voice is prepared; without it the voice says once
// that it is not available.
class VoixAuBesoin : public Voix
{
  public:
    explicit VoixAuBesoin(QStringList dossiers = modules::dossiers())
        : dossiers_(std::move(dossiers))
    {
    }
    void preparer() override;
    void dire(const QString &texte, std::function<void()> fini) override;
    void taire() override;
    QString prendreProbleme() override;
    bool disponible() const override;
    qint64 demarrageMs() const override { return voix_ ? voix_->demarrageMs() : -1; }

  private:
    Voix *voix();
    QStringList dossiers_;
    std::unique_ptr<Voix> voix_;
    bool essaye_ = false;
    QString probleme_;
};

class QtLauncher : public Launcher
{
  public:
    bool start(const QString &program, const QStringList &arguments, WindowState state,
               QString *error) override;
    bool openUrl(const QUrl &url, QString *error) override;
};

class QtChance : public Chance
{
  public:
    QtChance() { reseed(); }
    double uniform() override;
    void reseed() override;
    void beep() override;

  private:
    std::mt19937_64 engine_;
};

class QtTimers : public Timers
{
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

// Printing through the module malvido_impression (Qt Print Support), loaded
// when a job begins; without the module a job cannot begin, and says why.
class ImprimanteAuBesoin : public Printer
{
  public:
    ImprimanteAuBesoin(Dialogs &dialogs, QString pdfParDefaut,
                       QStringList dossiers = modules::dossiers())
        : dialogs_(dialogs), pdfParDefaut_(std::move(pdfParDefaut)), dossiers_(std::move(dossiers))
    {
    }
    bool begin(QString *error) override;
    void setFontSize(double points) override;
    void print(const QString &text) override;
    void endLine() override;
    bool end(QString *error) override;
    double lineWidth() const override;
    double textWidth(const QString &text) const override;
    Preview preview(const QString &title, const QPageSize &size, const Drawing &draw,
                    QString *error) override;
    QString askPdfPath(const QString &title, const QString &suggested) override;

  private:
    Printer *imprimante(QString *erreur);
    Dialogs &dialogs_;
    QString pdfParDefaut_;
    QStringList dossiers_;
    std::unique_ptr<Printer> imprimante_;
    QString raison_; // why the module could not be loaded
};

// Owns the real seams of one program.
class QtPlatform
{
  public:
    explicit QtPlatform(const QString &programTitle, const QString &pdfFolder = {});
    Platform &platform() { return platform_; }

  private:
    QtDialogs dialogs_;
    SonsAuBesoin sounds_;
    QtLauncher launcher_;
    ImprimanteAuBesoin printer_;
    QtChance chance_;
    VoixAuBesoin voix_;
    Platform platform_;
};
