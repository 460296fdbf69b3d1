// SPDX-License-Identifier: GPL-3.0-or-later
// A full-screen window animated at the screen's refresh rate, closed by
// Escape or a click: the frame of the side programs.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class EcranAnime : public QWidget
{
  public:
    explicit EcranAnime(const QString &titre, QWidget *parent = nullptr);

    // Frames per second asked of the clock (the screen's refresh rate).
    double cadence() const { return cadence_; }

  protected:
    // Moves the animation to `secondes` since its start (`ecart` since the
    // previous frame). Returns false when it has come to rest: the clock
    // stops and the last frame stays on screen.
    virtual bool avancer(double secondes, double ecart) = 0;
    // Paints the current frame over the whole window.
    virtual void dessiner(QPainter &p) = 0;

    // Starts the animation again from zero.
    void relancer();

    // The size in pixels of the off-screen picture for this window: its
    // size on the device, halved while that exceeds about 2.4 million
    // pixels so that a frame stays cheap on very large screens.
    QSize tailleRendu() const;
    // Draws an off-screen picture over the whole window, stretched when it
    // was made smaller.
    void poserImage(QPainter &p, const QImage &image) const;
    // A caption panel: text on a dark translucent rounded box centred at `y`.
    void panneau(QPainter &p, int y, const QStringList &lignes, const QList<int> &tailles) const;

    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void changeEvent(QEvent *e) override;

  private:
    void demarrerHorloge();
    void image();

    QTimer minuterie_;
    QElapsedTimer horloge_;
    double cadence_ = 60.0;
    qint64 periodeNs_ = 16'666'667;
    qint64 prochaineNs_ = 0;  // when the next frame is due, on horloge_
    qint64 origineNs_ = 0;    // start of the animation, on horloge_
    qint64 precedenteNs_ = 0; // previous frame, on horloge_
    bool auRepos_ = false;
};
