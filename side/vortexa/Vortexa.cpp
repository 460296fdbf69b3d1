// SPDX-License-Identifier: GPL-3.0-or-later
#include "Vortexa.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace
{

constexpr double texelsParTour = 256.0;
constexpr double torsion = 0.35;         // how much the walls twist with depth
constexpr double vitesseAvance = 38.0;   // texels of depth per second
constexpr double vitesseRotation = 14.0; // texels of angle per second
constexpr double suivi = 0.35;           // seconds for the far end to close most of the gap

} // namespace

Vortexa::Vortexa() : EcranAnime(QStringLiteral("Vortexa"))
{
    setMouseTracking(true);
    // Checks of four colour families around and along the tunnel, each
    // with an interference pattern of 64 shades.
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u) {
            const int famille = ((u / 32) + (v / 32)) & 3;
            const int motif = ((u * 2) ^ (v * 2)) & 63;
            texture_[v * 256 + u] = quint8(famille * 64 + motif);
        }
}

void Vortexa::preparer(QSize taille)
{
    taille_ = taille;
    image_ = QImage(taille, QImage::Format_RGB32);
    const int w = taille.width();
    const int h = taille.height();
    const int tw = 2 * w;
    const int th = 2 * h;
    table_.assign(size_t(tw) * th, 0);
    // Depth is inversely proportional to the distance from the far end; the
    // light fades towards it, which also hides the crowding of the texels.
    const double rayon = std::min(w, h) / 2.0;
    const double facteurProfondeur = 16.0 * rayon;
    for (int y = 0; y < th; ++y) {
        quint32 *ligne = table_.data() + size_t(y) * tw;
        const double dy = y + 0.5 - h;
        for (int x = 0; x < tw; ++x) {
            const double dx = x + 0.5 - w;
            const double d = std::max(std::hypot(dx, dy), 0.5);
            const double profondeur = facteurProfondeur / d;
            const double angle = std::atan2(dy, dx) / (2.0 * std::numbers::pi) * texelsParTour +
                                 torsion * profondeur;
            const double clarte = std::clamp(d / (0.9 * rayon), 0.0, 1.0);
            // Dithered over a 4 x 4 pattern: sixteen light levels without rings.
            static constexpr int bayer[4][4] = {
                {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            const double seuil = (bayer[y & 3][x & 3] + 0.5) / 16.0;
            const int lumiere = std::min(15, int(15.0 * std::sqrt(clarte) + seuil));
            ligne[x] = quint32(int(std::floor(angle)) & 255) |
                       (quint32(int(std::floor(profondeur)) & 255) << 8) | (quint32(lumiere) << 16);
        }
    }
    fond_ = QPointF(w / 2.0, h / 2.0);
    cible_ = fond_;
}

QPointF Vortexa::versRendu(QPointF pointFenetre) const
{
    if (width() <= 0 || height() <= 0)
        return {};
    return {pointFenetre.x() * taille_.width() / width(),
            pointFenetre.y() * taille_.height() / height()};
}

void Vortexa::mouseMoveEvent(QMouseEvent *e)
{
    if (curseurPlace_)
        cible_ = versRendu(e->position());
}

bool Vortexa::avancer(double secondes, double ecart)
{
    secondes_ = secondes;
    if (!curseurPlace_ && isActiveWindow() && width() > 0) {
        // The journey starts from the middle of the screen.
        QCursor::setPos(screen(), mapToGlobal(rect().center()));
        curseurPlace_ = true;
    }
    // The far end glides after the mouse; the farther it is from the
    // middle, the faster the journey.
    const double k = 1.0 - std::exp(-ecart / suivi);
    fond_ += (cible_ - fond_) * k;
    const QPointF milieu(taille_.width() / 2.0, taille_.height() / 2.0);
    const double ecartMilieu =
        std::hypot(fond_.x() - milieu.x(), fond_.y() - milieu.y()) / std::max(1.0, milieu.x());
    profondeur_ += ecart * vitesseAvance * (1.0 + 2.5 * ecartMilieu);
    rotation_ += ecart * vitesseRotation * (1.0 + 1.5 * ecartMilieu);
    teinte_ = std::fmod(teinte_ + ecart * 9.0, 360.0);
    return true;
}

void Vortexa::peindreTunnel()
{
    // Palettes of the moment: four colour families drifting round the
    // colour wheel, each fading to black in 16 light levels.
    for (int i = 0; i < 256; ++i) {
        const int famille = i / 64;
        const double motif = (i % 64) / 63.0;
        const QColor base =
            QColor::fromHsvF(std::fmod(teinte_ / 360.0 + famille * 0.23, 1.0), 0.55 + 0.4 * motif,
                             famille % 2 ? 0.55 + 0.45 * motif : 0.85 + 0.15 * motif);
        for (int l = 0; l < 16; ++l) {
            const double f = l / 15.0;
            palettes_[l][i] =
                qRgb(int(base.red() * f), int(base.green() * f), int(base.blue() * f));
        }
    }

    const int w = taille_.width();
    const int h = taille_.height();
    const int tw = 2 * w;
    const int ox = std::clamp(int(std::lround(w - fond_.x())), 0, w);
    const int oy = std::clamp(int(std::lround(h - fond_.y())), 0, h);
    const quint32 du = quint32(int(std::floor(rotation_)) & 255);
    const quint32 dv = quint32(int(std::floor(profondeur_)) & 255);
    const quint8 *tex = texture_.data();
    for (int y = 0; y < h; ++y) {
        const quint32 *src = table_.data() + size_t(y + oy) * tw + ox;
        auto *dst = reinterpret_cast<QRgb *>(image_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 e = src[x];
            const quint32 u = (e + du) & 255;
            const quint32 v = ((e >> 8) + dv) & 255;
            dst[x] = palettes_[e >> 16][tex[(v << 8) | u]];
        }
    }
}

void Vortexa::dessiner(QPainter &p)
{
    if (taille_ != tailleRendu())
        preparer(tailleRendu());
    peindreTunnel();
    poserImage(p, image_);

    // The instructions fade out after a few seconds.
    const double opacite = std::clamp(7.0 - secondes_, 0.0, 1.0);
    if (opacite > 0.0) {
        p.setOpacity(opacite);
        panneau(p, height() - height() / 8,
                {QStringLiteral("Bougez la souris très lentement à partir du centre..."),
                 QStringLiteral("Échap ou clic : quitter")},
                {30, 18});
        p.setOpacity(1.0);
    }
}
