// SPDX-License-Identifier: GPL-3.0-or-later
// Spirolo: a slowly turning spiral to stare at for thirty seconds. When the
// countdown ends the spiral stops and the viewer is invited to look away:
// a hand or a wall then seems to shrink or swell, the after-effect of the
// motion the eyes got used to.
#pragma once

#include "EcranAnime.h"

#include <array>
#include <vector>

class Spirolo : public EcranAnime
{
  public:
    Spirolo();

    static constexpr double dureeFixation = 30.0; // seconds

  protected:
    bool avancer(double secondes, double ecart) override;
    void dessiner(QPainter &p) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    void preparer(QSize taille);
    void peindreSpirale();

    // The spiral is drawn once as a phase per pixel (0..255 along one arm's
    // period); turning it is shifting the palette, one lookup per pixel.
    std::vector<quint8> phase_;
    std::array<QRgb, 256> palette_{};
    QImage image_;
    double tours_ = 0.0; // turns made so far
    int restant_ = 30;   // seconds left on the countdown
    bool fini_ = false;
    int decalagePeint_ = -1; // palette shift of image_
};
