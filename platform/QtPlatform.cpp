// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPlatform.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSoundEffect>
#include <QTextLayout>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <chrono>

// ---- dialogs

namespace {

QWidget *activeParent() { return QApplication::activeWindow(); }

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton qt;
    Answer answer;
    const char *text;
};

QList<ButtonSpec> buttonSpecs(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok, "OK"}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok, "OK"}, {QMessageBox::Cancel, Answer::Cancel, "Annuler"}};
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
    QMessageBox box(qtIcon(icon), title.isEmpty() ? title_ : title, text, QMessageBox::NoButton,
                    activeParent());
    couleursPropres(&box);
    const auto choix = buttonSpecs(buttons);
    for (int i = 0; i < choix.size(); ++i) {
        QPushButton *b = box.addButton(choix[i].qt);
        b->setText(QString::fromUtf8(choix[i].text));
        if (i == defaultButton)
            box.setDefaultButton(b);
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto &s : choix)
        if (s.qt == clicked)
            return s.answer;
    // Closed by Escape or the frame: the answer a cancel would give.
    for (const auto &s : choix)
        if (s.answer == Answer::Cancel || s.answer == Answer::No)
            return s.answer;
    return choix.isEmpty() ? Answer::Ok : choix.front().answer;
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
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

// ---- sounds

int wavDurationMs(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(4096);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    auto u32 = [&](int at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    quint32 byteRate = 0;
    qint64 dataSize = -1;
    for (int at = 12; at + 8 <= head.size();) {
        const QByteArray id = head.mid(at, 4);
        const quint32 size = u32(at + 4);
        if (id == "fmt " && at + 16 <= head.size())
            byteRate = u32(at + 16);
        if (id == "data") {
            dataSize = qMin<qint64>(size, f.size() - at - 8);
            break;
        }
        at += 8 + size + (size & 1);
    }
    if (byteRate == 0 || dataSize < 0)
        return 0;
    return static_cast<int>(dataSize * 1000 / byteRate);
}

QtSounds::QtSounds() = default;
QtSounds::~QtSounds() = default;

bool QtSounds::hasDevice() const { return !QMediaDevices::audioOutputs().isEmpty(); }

void QtSounds::play(const QString &path)
{
    if (!hasDevice() || !QFileInfo(path).isFile()) // a pipe or a device never plays
        return;
    stop();
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        if (!effect_)
            effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path));
        effect_->play();
        return;
    }
    if (!player_) {
        player_ = std::make_unique<QMediaPlayer>();
        playerOut_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(playerOut_.get());
    }
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void QtSounds::playAndWait(const QString &path)
{
    const int ms = wavDurationMs(path);
    play(path);
    if (ms > 0 && hasDevice())
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtSounds::stop()
{
    if (effect_)
        effect_->stop();
    if (player_)
        player_->stop();
}

void QtSounds::playMedia(const QString &path)
{
    if (!hasDevice() || !QFileInfo(path).isFile()) // a pipe or a device never plays
        return;
    if (!media_) {
        media_ = std::make_unique<QMediaPlayer>();
        mediaOut_ = std::make_unique<QAudioOutput>();
        media_->setAudioOutput(mediaOut_.get());
    }
    media_->stop();
    media_->setSource(QUrl::fromLocalFile(path));
    media_->play();
}

bool QtSounds::openMusic(const QString &path)
{
    if (!music_) {
        music_ = std::make_unique<QMediaPlayer>();
        musicOut_ = std::make_unique<QAudioOutput>();
        music_->setAudioOutput(musicOut_.get());
    }
    if (!hasDevice() || !QFileInfo(path).isFile()) // a pipe or a device never plays
        return true;  // nothing to hear, nothing to report
    music_->setSource(QUrl::fromLocalFile(path));
    return music_->error() == QMediaPlayer::NoError ||
           music_->error() == QMediaPlayer::FormatError;
}

void QtSounds::playMusic()
{
    if (music_ && hasDevice() && !music_->source().isEmpty())
        music_->play();
}

void QtSounds::stopMusic()
{
    if (music_)
        music_->stop();
}

// ---- launcher

QString windowStateEnvironmentValue(WindowState state)
{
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
    return WindowState::Normal;
}

bool QtLauncher::start(const QString &program, const QStringList &arguments, WindowState state,
                       QString *error)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALVIDO_ETAT_FENETRE"), windowStateEnvironmentValue(state));
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(arguments);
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
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    if (error)
        *error = QStringLiteral("aucun programme ne sait ouvrir l'adresse %1").arg(url.toString());
    return false;
}

// ---- chance

double QtChance::uniform()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

void QtChance::reseed()
{
    // The time of day, mixed with the current state so that two reseeds
    // within the clock's resolution still give different draws.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    engine_.seed(ns ^ (engine_() * 0x9E3779B97F4A7C15ULL));
}

void QtChance::beep() { QApplication::beep(); }

// ---- timers

QtTimers::QtTimers() = default;
QtTimers::~QtTimers() = default;  // the timers are children of owner_

QTimer *QtTimers::timer(int id)
{
    QTimer *&t = timers_[id];
    if (!t) {
        t = new QTimer(&owner_);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, &owner_, [this, id] {
            if (handler_)
                handler_(id);
        });
    }
    return t;
}

void QtTimers::start(int id, int intervalMs)
{
    if (intervalMs <= 0) {
        stop(id);
        return;
    }
    timer(id)->start(intervalMs);
}

void QtTimers::stop(int id)
{
    if (QTimer *t = timers_.value(id))
        t->stop();
}

void QtTimers::setInterval(int id, int intervalMs)
{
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
    return t ? t->interval() : 0;
}

// ---- printer

// A line is kept until it ends, in segments of one font each, then laid out
// to the page's width: a line too long for the page goes on below instead
// of being cut at the margin. Spaces that end a line are not drawn.
struct QtPrinter::Job {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QFont font{QStringLiteral("DejaVu Sans"), 10};
    struct Segment {
        QString text;
        QFont font;
    };
    QList<Segment> line;
    qreal y = 0;
    bool failed = false;

    qreal pageHeight() const { return printer.pageRect(QPrinter::DevicePixel).height(); }
    qreal pageWidth() const { return printer.pageRect(QPrinter::DevicePixel).width(); }

    void newPageIfFull(qreal height)
    {
        if (y > 0 && y + height > pageHeight()) {
            if (!printer.newPage())
                failed = true;
            y = 0;
        }
    }

    void flush()
    {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const Segment &s : line) {
            QTextLayout::FormatRange r;
            r.start = int(text.size());
            r.length = int(s.text.size());
            r.format.setFont(s.font);
            formats << r;
            text += s.text;
        }
        line.clear();
        qsizetype end = text.size();
        while (end > 0 && text[end - 1].isSpace())
            --end;
        text.truncate(end);
        if (text.isEmpty()) {
            const qreal h = QFontMetricsF(font, &printer).lineSpacing();
            newPageIfFull(h);
            y += h;
            return;
        }
        QTextLayout layout(text, font, &printer);
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(pageWidth());
            lines << l;
        }
        layout.endLayout();
        for (QTextLine &l : lines) {
            newPageIfFull(l.height());
            l.draw(&painter, QPointF(0, y - l.y()));
            y += l.height();
        }
    }
};

QtPrinter::QtPrinter(Dialogs &dialogs, QString defaultPdfPath)
    : dialogs_(dialogs), defaultPdf_(std::move(defaultPdfPath))
{
}

QtPrinter::~QtPrinter() = default;

bool QtPrinter::begin(QString *error)
{
    if (error)
        error->clear();
    job_ = std::make_unique<Job>();
    QPrinter &pr = job_->printer;
    QString pdf = pdfPath_;
    if (pdf.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        const Answer a = dialogs_.message(
            QStringLiteral("Aucune imprimante n'est installée sur cet ordinateur.\n\n"
                           "Voulez-vous enregistrer la liste dans un fichier PDF ?"),
            Buttons::YesNo, Icon::Question, QStringLiteral("Impression"));
        // The user chose not to print: no reason to report.
        if (a != Answer::Yes) {
            job_.reset();
            return false;
        }
        pdf = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                           QStringLiteral("Enregistrer la liste en PDF"),
                                           defaultPdf_, QStringLiteral("Documents PDF (*.pdf)"));
        if (pdf.isEmpty()) {
            job_.reset();
            return false;
        }
        if (!pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            pdf += QStringLiteral(".pdf");
    }
    if (!pdf.isEmpty()) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(pdf);
    }
    pr.setDocName(QStringLiteral("Liste des questions"));
    pr.setPageSize(QPageSize(QPageSize::A4));
    pr.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    if (!job_->painter.begin(&pr)) {
        job_.reset();
        if (error)
            *error = pdf.isEmpty()
                         ? QStringLiteral("l'imprimante n'a pas pu démarrer l'impression")
                         : QStringLiteral("le fichier %1 ne peut pas être écrit").arg(pdf);
        return false;
    }
    job_->painter.setFont(job_->font);
    return true;
}

void QtPrinter::setFontSize(double points)
{
    if (!job_ || points <= 0)
        return;
    job_->font.setPointSizeF(points);
    job_->painter.setFont(job_->font);
}

void QtPrinter::print(const QString &text)
{
    if (!job_ || text.isEmpty())
        return;
    if (!job_->line.isEmpty() && job_->line.back().font == job_->font)
        job_->line.back().text += text;
    else
        job_->line.push_back({text, job_->font});
}

void QtPrinter::endLine()
{
    if (job_)
        job_->flush();
}

bool QtPrinter::end(QString *error)
{
    if (!job_)
        return false;
    if (!job_->line.isEmpty())
        job_->flush();
    const bool ok = job_->painter.end() && !job_->failed;
    job_.reset();
    if (!ok && error)
        *error = QStringLiteral("l'impression n'a pas pu se terminer");
    return ok;
}

double QtPrinter::lineWidth() const
{
    return job_ ? job_->pageWidth() : 0;
}

double QtPrinter::textWidth(const QString &text) const
{
    return job_ ? QFontMetricsF(job_->font, &job_->printer).horizontalAdvance(text) : 0;
}

// ---- bundle

QtPlatform::QtPlatform(const QString &programTitle, const QString &pdfFolder)
    : dialogs_(programTitle),
      printer_(dialogs_, QDir(pdfFolder.isEmpty() ? QDir::homePath() : pdfFolder)
                             .filePath(QStringLiteral("liste.pdf"))),
      platform_{dialogs_, sounds_, launcher_, printer_, chance_,
                [] { return std::make_unique<QtTimers>(); }}
{
}
