// SPDX-License-Identifier: GPL-3.0-or-later
// Vortexa: a swirling tunnel whose far end follows the mouse. Moved slowly
// from the middle of the screen, the mouse steers the journey.
#pragma once

#include "EcranAnime.h"

#include <QPointF>

#include <array>
#include <vector>

class Vortexa : public EcranAnime
{
  public:
    Vortexa();

  protected:
    bool avancer(double secondes, double ecart) override;
    void dessiner(QPainter &p) override;
    void mouseMoveEvent(QMouseEvent *e) override;

  private:
    void preparer(QSize taille);
    void peindreTunnel();
    QPointF versRendu(QPointF pointFenetre) const;

    // For a table twice the picture's size, centred on the tunnel's far end:
    // per pixel the angle around it (bits 0-7), the depth (bits 8-15) and
    // the light (bits 16-19). A frame reads the window of the table that
    // puts the far end under the mouse, and looks the texture up.
    std::vector<quint32> table_;
    std::array<quint8, 256 * 256> texture_{};
    std::array<std::array<QRgb, 256>, 16> palettes_{}; // one per light level
    QImage image_;
    QSize taille_;
    QPointF fond_;  // the far end, in picture pixels
    QPointF cible_; // where the mouse asks it to go
    bool curseurPlace_ = false;
    double profondeur_ = 0.0; // depth travelled, in texels
    double rotation_ = 0.0;   // turn of the walls, in texels
    double teinte_ = 0.0;     // slow drift of the colours, in degrees
    double secondes_ = 0.0;
};
