// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spirolo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace
{

constexpr int bras = 3;                  // arms of the spiral
constexpr double toursParSeconde = 0.35; // slow enough to stare at

// Light and dark stripes with soft edges, so the stripes' borders are
// smooth at every turn of the palette.
QRgb couleurDePhase(int i)
{
    const double s = std::sin(2.0 * std::numbers::pi * (i + 0.5) / 256.0);
    const double v = std::clamp(0.5 + 6.0 * s, 0.0, 1.0);
    const auto mele = [v](int sombre, int clair) {
        return int(std::lround(sombre + v * (clair - sombre)));
    };
    return qRgb(mele(12, 246), mele(14, 238), mele(38, 214));
}

} // namespace

Spirolo::Spirolo() : EcranAnime(QStringLiteral("Spirolo"))
{
    for (int i = 0; i < 256; ++i)
        palette_[i] = couleurDePhase(i);
}

void Spirolo::preparer(QSize taille)
{
    const int w = taille.width();
    const int h = taille.height();
    image_ = QImage(taille, QImage::Format_RGB32);
    phase_.resize(size_t(w) * h);
    // An Archimedean spiral: the phase grows with the angle (one period per
    // arm) and with the distance from the centre (one period per stripe width).
    const double largeurBande = std::max(48.0, std::min(w, h) / 9.0);
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        quint8 *ligne = phase_.data() + size_t(y) * w;
        const double dy = y + 0.5 - cy;
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx;
            const double tour = std::atan2(dy, dx) / (2.0 * std::numbers::pi);
            const double p = bras * tour + std::hypot(dx, dy) / largeurBande;
            ligne[x] = quint8(int(std::floor(p * 256.0)) & 255);
        }
    }
    decalagePeint_ = -1;
}

void Spirolo::peindreSpirale()
{
    // Turning the spiral by one arm's period is one turn of the palette.
    const double periodes = tours_ * bras;
    const int decalage = int(std::lround((periodes - std::floor(periodes)) * 256.0)) & 255;
    if (decalage == decalagePeint_)
        return;
    decalagePeint_ = decalage;
    std::array<QRgb, 256> tournee;
    for (int i = 0; i < 256; ++i)
        tournee[i] = palette_[(i + decalage) & 255];
    const int w = image_.width();
    for (int y = 0; y < image_.height(); ++y) {
        const quint8 *src = phase_.data() + size_t(y) * w;
        auto *dst = reinterpret_cast<QRgb *>(image_.scanLine(y));
        for (int x = 0; x < w; ++x)
            dst[x] = tournee[src[x]];
    }
}

bool Spirolo::avancer(double secondes, double ecart)
{
    if (fini_)
        return false;
    tours_ += ecart * toursParSeconde;
    restant_ = int(std::ceil(dureeFixation - secondes));
    if (secondes >= dureeFixation) {
        fini_ = true;
        QApplication::beep(); // the eyes are on the centre: say it by ear too
        return false;
    }
    return true;
}

void Spirolo::dessiner(QPainter &p)
{
    if (image_.size() != tailleRendu())
        preparer(tailleRendu());
    peindreSpirale();
    poserImage(p, image_);

    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(220, 30, 40));
    p.drawEllipse(centre, 9, 9);

    const int haut = height() / 9;
    if (!fini_) {
        panneau(p, haut,
                {QStringLiteral("%1").arg(restant_),
                 QStringLiteral("Fixez le point rouge au centre de la spirale sans le quitter "
                                "des yeux...")},
                {56, 22});
    } else {
        panneau(p, height() - haut,
                {QStringLiteral("Maintenant, détournez le regard !"),
                 QStringLiteral("Regardez votre main, un mur ou le visage d'un proche : tout "
                                "semble bouger... Étrange, non ?"),
                 QStringLiteral("Espace : recommencer     Échap ou clic : quitter")},
                {40, 22, 17});
    }
}

void Spirolo::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        fini_ = false;
        restant_ = int(dureeFixation);
        relancer();
        return;
    }
    EcranAnime::keyPressEvent(e);
}
