// SPDX-License-Identifier: GPL-3.0-or-later
// A label whose text casts a soft shadow, like the menu's message. The
// shadow is blurred once per text, font and size, and only drawn after:
// a graphics effect would render and blur the label again at every paint.
#pragma once

#include <QImage>
#include <QLabel>

class EtiquetteOmbree : public QLabel
{
  public:
    using QLabel::QLabel;

    // Spreads the alpha of `image` (ARGB32 premultiplied, one colour) over
    // `rayon` pixels around each point: three box blurs in each direction,
    // close to a gaussian.
    static void flouter(QImage &image, int rayon);

  protected:
    void paintEvent(QPaintEvent *evenement) override;

  private:
    QImage ombre_;
    QString texteOmbre_;
    QFont policeOmbre_;
};
