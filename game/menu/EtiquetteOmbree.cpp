// SPDX-License-Identifier: GPL-3.0-or-later
#include "EtiquetteOmbree.h"

#include <QPainter>

#include <vector>

namespace
{

// Offset of the shadow, in logical pixels. The image carries the device pixel ratio, so on a 2x
// screen this is 4 device pixels to the right and 4 down. The label's own text is painted over it
// afterwards.
constexpr QPoint Decalage(2, 2);
// Blur radius in logical pixels. paintEvent multiplies it by the device pixel ratio before calling
// flouter, so 3 becomes 6 on a 2x screen.
constexpr int Rayon = 3;
// The whole shadow is drawn at 220/255 of full opacity, on top of the alpha that the blur spread
// out.
constexpr qreal Opacite = 220.0 / 255.0;

// One box blur of the alpha bytes `n` apart, `pas` bytes between points.
void flouLigne(uchar *debut, int n, int pas, int rayon, std::vector<uchar> &copie)
{
    // The original bytes are copied first. The running sum subtracts points on the left that the
    // loop has already overwritten, so it must read them from the copy.
    copie.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        copie[size_t(i)] = debut[i * pas];
    const int largeur = 2 * rayon + 1;
    int somme = 0;
    // The window starts centred on point 0, and points outside 0..n-1 count as zero, so the edges
    // fade out. Example: rayon 1 and values 90, 0, 0 give a first sum of 90 and a first output of
    // 90 / 3 = 30.
    for (int i = -rayon; i <= rayon; ++i)
        somme += (i >= 0 && i < n) ? copie[size_t(i)] : 0;
    for (int i = 0; i < n; ++i) {
        debut[i * pas] = uchar(somme / largeur);
        // The window slides one point: the point at i+rayon+1 enters and the point at i-rayon
        // leaves. Either one counts as zero when it falls outside the line.
        const int entre = i + rayon + 1, sort = i - rayon;
        somme += (entre < n ? copie[size_t(entre)] : 0) - (sort >= 0 ? copie[size_t(sort)] : 0);
    }
}

} // namespace

void EtiquetteOmbree::flouter(QImage &image, int rayon)
{
    // The premultiplied shadow is black: only its alpha byte is not zero.
    const int alpha = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
    std::vector<uchar> copie;
    // Each pass blurs every row and then every column, and this is done three times. Only the
    // alpha byte is touched: with black premultiplied pixels the colour bytes stay zero.
    for (int passe = 0; passe < 3; ++passe) {
        for (int y = 0; y < image.height(); ++y)
            flouLigne(image.scanLine(y) + alpha, image.width(), 4, rayon, copie);
        for (int x = 0; x < image.width(); ++x)
            flouLigne(image.bits() + x * 4 + alpha, image.height(), int(image.bytesPerLine()),
                      rayon, copie);
    }
}

void EtiquetteOmbree::paintEvent(QPaintEvent *evenement)
{
    if (text().isEmpty()) {
        QLabel::paintEvent(evenement);
        return;
    }
    // At the screen's own resolution, so that a scaled screen keeps it sharp.
    const qreal ratio = devicePixelRatioF();
    const QSize taille = (QSizeF(size()) * ratio).toSize();
    if (ombre_.size() != taille || ombre_.devicePixelRatio() != ratio || texteOmbre_ != text() ||
        policeOmbre_ != font()) {
        ombre_ = QImage(taille, QImage::Format_ARGB32_Premultiplied);
        ombre_.setDevicePixelRatio(ratio);
        ombre_.fill(Qt::transparent);
        QPainter p(&ombre_);
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(contentsRect(), int(alignment()), text());
        p.end();
        flouter(ombre_, qRound(Rayon * ratio));
        texteOmbre_ = text();
        policeOmbre_ = font();
    }
    {
        QPainter p(this);
        p.setOpacity(Opacite);
        p.drawImage(Decalage, ombre_);
    }
    QLabel::paintEvent(evenement);
}
