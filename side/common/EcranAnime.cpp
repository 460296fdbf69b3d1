// SPDX-License-Identifier: GPL-3.0-or-later
#include "EcranAnime.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <cmath>

EcranAnime::EcranAnime(const QString &titre, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(titre);
    // Every frame covers the whole window: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::BlankCursor);
    minuterie_.setTimerType(Qt::PreciseTimer);
    // Each tick re-arms the single-shot timer with its own delay, which lets the interval change
    // from frame to frame.
    minuterie_.setSingleShot(true);
    connect(&minuterie_, &QTimer::timeout, this, &EcranAnime::image);
    // One monotonic clock measures all times: the origin, the previous frame and the next due
    // frame.
    horloge_.start();
}

void EcranAnime::relancer()
{
    // Animation time restarts at 0 and the first elapsed gap is 0. Clearing auRepos_ wakes an
    // animation that had stopped.
    origineNs_ = horloge_.nsecsElapsed();
    precedenteNs_ = origineNs_;
    auRepos_ = false;
    demarrerHorloge();
}

void EcranAnime::demarrerHorloge()
{
    // Nothing is scheduled while the animation is at rest, hidden or minimized. showEvent and
    // changeEvent call this again when the window comes back.
    if (auRepos_ || !isVisible() || (windowState() & Qt::WindowMinimized))
        return;
    const QScreen *ecran =
        windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    const double frequence = ecran ? ecran->refreshRate() : 0.0;
    // Refresh rates outside 20 to 500 Hz are treated as unknown and replaced by 60. At 60 Hz the
    // period is 16,666,666 ns.
    cadence_ = frequence >= 20.0 && frequence <= 500.0 ? frequence : 60.0;
    periodeNs_ = static_cast<qint64>(1e9 / cadence_);
    prochaineNs_ = horloge_.nsecsElapsed();
    // A delay of 0 draws the first frame as soon as the event loop is free. prochaineNs_ starts at
    // now so the next frames count from this one.
    minuterie_.start(0);
}

// One frame. The next one is due one period after this one was due, not
// after it ran, so the frames keep the screen's rate on average although a
// timer counts whole milliseconds; a late frame does not make the next ones
// hurry.
void EcranAnime::image()
{
    const qint64 maintenant = horloge_.nsecsElapsed();
    // The time since the previous frame, in seconds, passed to avancer along with the time since
    // relancer.
    const double ecart = (maintenant - precedenteNs_) / 1e9;
    precedenteNs_ = maintenant;
    // avancer returning false puts the animation at rest. This frame is still painted, but no
    // timer is started.
    if (!avancer((maintenant - origineNs_) / 1e9, ecart))
        auRepos_ = true;
    update();
    if (auRepos_)
        return;
    prochaineNs_ += periodeNs_;
    // A frame late by more than a whole period drops the missed slots and resumes one period from
    // now.
    if (prochaineNs_ < maintenant)
        prochaineNs_ = maintenant + periodeNs_;
    // The delay is rounded to whole milliseconds. At 60 Hz a frame due in 16.67 ms is set for 17
    // ms, and the next due time still adds exactly 16,666,666 ns.
    minuterie_.start(static_cast<int>(std::llround((prochaineNs_ - maintenant) / 1e6)));
}

QSize EcranAnime::tailleRendu() const
{
    QSize taille = (QSizeF(size()) * devicePixelRatioF()).toSize();
    // Halves both sides until the frame has at most 2,400,000 pixels. A 3840×2160 window
    // (8,294,400) becomes 1920×1080 (2,073,600).
    while (qint64(taille.width()) * taille.height() > 2'400'000)
        taille /= 2;
    // A zero-sized window still gives a 1×1 image.
    return taille.expandedTo(QSize(1, 1));
}

void EcranAnime::poserImage(QPainter &p, const QImage &image) const
{
    // An image at the window's full device size is drawn pixel for pixel. A reduced image from
    // tailleRendu is stretched over the whole window.
    if (image.size() == (QSizeF(size()) * devicePixelRatioF()).toSize()) {
        QImage vue = image; // shares the pixels
        vue.setDevicePixelRatio(devicePixelRatioF());
        p.drawImage(QPoint(0, 0), vue);
    } else {
        p.drawImage(rect(), image);
    }
}

void EcranAnime::panneau(QPainter &p, int y, const QStringList &lignes,
                         const QList<int> &tailles) const
{
    const int marge = 24;
    const int interligne = 6;
    // Smaller type on a narrow screen, so that every line fits.
    double echelle = 1.0;
    QList<QFont> polices;
    int largeur = 0;
    int hauteur = 0;
    // At most two passes: the first uses the requested sizes, and the second scales every line so
    // that the widest one fits.
    for (int essai = 0; essai < 2; ++essai) {
        polices.clear();
        largeur = hauteur = 0;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            QFont f(QStringLiteral("DejaVu Sans"));
            // Missing sizes default to 20 px, and a scaled size never drops below 8 px.
            f.setPixelSize(qMax(8, int(tailles.value(i, 20) * echelle)));
            f.setBold(i == 0);
            polices << f;
            const QFontMetrics m(f);
            largeur = qMax(largeur, m.horizontalAdvance(lignes[i]));
            hauteur += m.height() + (i ? interligne : 0);
        }
        // The room inside the box is the window width less a 10 px edge on each side and the
        // margins. At 800 px wide it is 732. A widest line of 900 px gives a scale of 0.813,
        // turning 20 px into 16 px.
        const int place = width() - 20 - 2 * marge;
        if (largeur <= place || largeur <= 0)
            break;
        echelle = double(place) / largeur;
    }
    // The box is capped at the window width less 20 px and is centred horizontally on the height
    // y.
    QRect boite(0, 0, qMin(largeur + 2 * marge, width() - 20), hauteur + 2 * marge - 8);
    boite.moveCenter(QPoint(width() / 2, y));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.setBrush(QColor(8, 10, 30, 200));
    p.drawRoundedRect(boite, 18, 18);
    int ligneY = boite.top() + marge - 4;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        p.setFont(polices[i]);
        const int h = QFontMetrics(polices[i]).height();
        p.setPen(i == 0 ? QColor(255, 214, 90) : QColor(240, 240, 250));
        p.drawText(QRect(boite.left(), ligneY, boite.width(), h), Qt::AlignCenter, lignes[i]);
        ligneY += h + interligne;
    }
    p.restore();
}

void EcranAnime::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    dessiner(p);
}

void EcranAnime::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

void EcranAnime::mousePressEvent(QMouseEvent *)
{
    close();
}

void EcranAnime::showEvent(QShowEvent *e)
{
    // The window handle exists only once the widget is shown, so the screenChanged link is made
    // here. UniqueConnection keeps repeated showings from connecting it twice.
    QWidget::showEvent(e);
    if (windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &EcranAnime::demarrerHorloge,
                Qt::UniqueConnection);
    // origineNs_ is still 0 only before the first showing, so that is when the animation starts
    // from time 0. Later showings resume without resetting the time.
    if (origineNs_ == 0)
        relancer();
    else
        demarrerHorloge();
}

void EcranAnime::hideEvent(QHideEvent *e)
{
    // A hidden window schedules no frames, and demarrerHorloge refuses to restart until it is
    // visible again.
    minuterie_.stop();
    QWidget::hideEvent(e);
}

void EcranAnime::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // Minimizing stops the frames. Restoring starts the clock again unless a frame is already
    // scheduled, which avoids starting a second timer.
    if (windowState() & Qt::WindowMinimized)
        minuterie_.stop();
    else if (!minuterie_.isActive())
        demarrerHorloge();
}
