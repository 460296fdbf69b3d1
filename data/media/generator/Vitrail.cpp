// SPDX-License-Identifier: GPL-3.0-or-later
// The stained-glass pictures: the main menu's backgrounds, in three sizes,
// and the decoration of the options screen.
#include "Media.h"
#include "Rng.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

struct Pane {
    double x, y;
    QColor colour;
};

// Jewel tones of church glass, with a few pale panes so that the window
// breathes.
QColor paneColour(Rng &rng)
{
    static const QColor tones[] = {
        {32, 64, 156},  {24, 96, 172}, {142, 26, 44},   {22, 112, 74},
        {204, 134, 26}, {92, 44, 134}, {20, 122, 138},  {212, 172, 48},
        {176, 70, 30},  {40, 80, 120}, {200, 190, 150}, {150, 186, 200},
    };
    static const int weights[] = {10, 8, 8, 7, 6, 6, 6, 5, 4, 6, 3, 3};
    int total = 0;
    for (int w : weights)
        total += w;
    int pick = rng.below(total);
    int i = 0;
    while (pick >= weights[i])
        pick -= weights[i++];
    return tones[i];
}

// Smooth value noise in [-1, 1] on a lattice of `scale` pixels.
class Noise
{
  public:
    Noise(std::uint64_t seed, int cells) : n_(cells), v_(std::size_t(cells * cells))
    {
        Rng rng(seed);
        for (double &x : v_)
            x = rng.bipolar();
    }
    double at(double x, double y) const
    {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = smooth(x - x0), fy = smooth(y - y0);
        const double a = v(x0, y0), b = v(x0 + 1, y0), c = v(x0, y0 + 1), d = v(x0 + 1, y0 + 1);
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
    }

  private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double v(int x, int y) const
    {
        return v_[std::size_t(((y % n_ + n_) % n_) * n_ + (x % n_ + n_) % n_)];
    }
    int n_;
    std::vector<double> v_;
};

// A window of glass panes (a Voronoi mosaic on a jittered grid) held by lead
// cames; `cell` is the typical pane size in pixels.
QImage glass(int width, int height, double cell, std::uint64_t seed)
{
    Rng rng(seed);
    const int cols = int(std::ceil(width / cell)) + 1, rows = int(std::ceil(height / cell)) + 1;
    std::vector<Pane> panes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            panes.push_back({(c + 0.5 + 0.8 * rng.bipolar() * 0.5) * cell,
                             (r + 0.5 + 0.8 * rng.bipolar() * 0.5) * cell, paneColour(rng)});
    // Neighbouring panes of one colour would merge into one: change one of them.
    for (int i = 0; i < int(panes.size()); ++i)
        for (int j = 0; j < i; ++j)
            if (std::hypot(panes[i].x - panes[j].x, panes[i].y - panes[j].y) < 1.6 * cell &&
                panes[i].colour == panes[j].colour)
                panes[i].colour = paneColour(rng);

    const Noise streaks(seed + 1, 64), grain(seed + 2, 64);
    const double lead = std::max(2.0, cell * 0.065);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int gc = int(x / cell), gr = int(y / cell);
            int best = -1;
            double bestD = 1e18;
            for (int r = std::max(0, gr - 2); r <= std::min(rows - 1, gr + 2); ++r)
                for (int c = std::max(0, gc - 2); c <= std::min(cols - 1, gc + 2); ++c) {
                    const Pane &p = panes[std::size_t(r * cols + c)];
                    const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
                    if (d < bestD) {
                        bestD = d;
                        best = r * cols + c;
                    }
                }
            const Pane &own = panes[std::size_t(best)];
            // Distance to the nearest edge of the pane: the nearest bisector.
            double edge = 1e18;
            for (int r = std::max(0, gr - 2); r <= std::min(rows - 1, gr + 2); ++r)
                for (int c = std::max(0, gc - 2); c <= std::min(cols - 1, gc + 2); ++c) {
                    if (r * cols + c == best)
                        continue;
                    const Pane &p = panes[std::size_t(r * cols + c)];
                    const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
                    const double gap = std::hypot(p.x - own.x, p.y - own.y);
                    edge = std::min(edge, (d - bestD) / (2.0 * gap));
                }

            // Light through the glass: brighter inside the pane, streaked,
            // and a little brighter towards the top of the window.
            const double inside = std::min(1.0, edge / (cell * 0.35));
            const double s = streaks.at(x / (cell * 0.45) + 0.3 * y / cell, y / (cell * 1.3));
            const double g = grain.at(x / 6.0, y / 6.0);
            const double sky = 1.05 - 0.25 * double(y) / height;
            double light = (0.62 + 0.3 * inside + 0.1 * s + 0.03 * g) * sky;
            double rr = own.colour.red() * light, gg = own.colour.green() * light,
                   bb = own.colour.blue() * light;

            // The lead came: dark, rounded, with a dull highlight on its ridge.
            const double half = lead / 2.0;
            if (edge < half + 1.0) {
                const double t = std::clamp(edge / half, 0.0, 1.0);
                const double ridge =
                    38.0 + 26.0 * std::sqrt(std::max(0.0, 1.0 - t * t)) * std::max(0.0, 1.0 - t);
                const double cover = std::clamp(half + 1.0 - edge, 0.0, 1.0);
                rr = rr * (1 - cover) + (ridge + 2) * cover;
                gg = gg * (1 - cover) + ridge * cover;
                bb = bb * (1 - cover) + (ridge - 2) * cover;
            }
            // Softened a little towards grey, so the menu's controls stand out.
            const double grey = 0.3 * rr + 0.55 * gg + 0.15 * bb;
            rr = 0.82 * rr + 0.18 * grey;
            gg = 0.82 * gg + 0.18 * grey;
            bb = 0.82 * bb + 0.18 * grey;
            line[x] = qRgb(std::clamp(int(rr), 0, 255), std::clamp(int(gg), 0, 255),
                           std::clamp(int(bb), 0, 255));
        }
    }
    return image;
}

// The iron frame of the window: an outer border and horizontal saddle bars.
void ironwork(QImage &image, double thickness, int bars)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r =
        QRectF(image.rect()).adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    p.setPen(QPen(QColor(28, 26, 30), thickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    for (int i = 1; i <= bars; ++i) {
        const double y = image.height() * double(i) / (bars + 1);
        p.setPen(QPen(QColor(30, 28, 32), thickness * 0.55));
        p.drawLine(QPointF(0, y), QPointF(image.width(), y));
        p.setPen(QPen(QColor(80, 76, 84), thickness * 0.12));
        p.drawLine(QPointF(0, y - thickness * 0.12), QPointF(image.width(), y - thickness * 0.12));
    }
    // A faint darkening at the edges, as light fades away from the centre.
    QRadialGradient vignette(image.rect().center(), std::hypot(image.width(), image.height()) / 2);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(image.rect(), vignette);
}

bool writeJpeg(const QString &dir, const QString &name, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        return false;
    return writeFile(dir, name, bytes);
}

// A cogwheel, the sign of reglages.
QPainterPath cogwheel(QPointF centre, double outer, double inner, int teeth, double hole)
{
    QPainterPath path;
    const int steps = teeth * 4;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        const double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt = centre + QPointF(r * std::cos(a), r * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(centre, hole, hole);
    return path;
}

QImage optionsDecoration()
{
    const int w = 200, h = 480;
    QImage image = glass(w, h, 46.0, 301);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A round medallion of pale glass holding a golden cogwheel.
    const QPointF c(w / 2.0, h / 2.0);
    const double radius = 78.0;
    QRadialGradient pale(c - QPointF(20, 25), radius * 1.3);
    pale.setColorAt(0.0, QColor(236, 232, 206));
    pale.setColorAt(1.0, QColor(150, 178, 196));
    p.setPen(QPen(QColor(36, 34, 36), 5.0));
    p.setBrush(pale);
    p.drawEllipse(c, radius, radius);
    QLinearGradient gold(c - QPointF(50, 50), c + QPointF(50, 50));
    gold.setColorAt(0.0, QColor(250, 208, 84));
    gold.setColorAt(1.0, QColor(186, 112, 20));
    p.setPen(QPen(QColor(36, 34, 36), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(cogwheel(c, 60.0, 46.0, 10, 17.0));
    p.setBrush(QColor(156, 26, 44));
    p.drawEllipse(c, 17.0, 17.0);
    p.end();
    ironwork(image, 8.0, 0);
    return image;
}

} // namespace

bool writeBackgrounds(const QString &dir)
{
    struct Background {
        const char *name;
        int width, height;
    };
    const Background backgrounds[] = {
        {"fondvitral1.jpg", 1280, 1024},
        {"fondvitral2.jpg", 1024, 768},
        {"fondvitral3.jpg", 800, 600},
    };
    for (const Background &b : backgrounds) {
        // The same window at every size: panes and lead scale with the width.
        QImage image = glass(b.width, b.height, b.width / 9.0, 101);
        ironwork(image, b.width / 90.0, 0);
        if (!writeJpeg(dir, QString::fromLatin1(b.name), image))
            return false;
    }
    return writeJpeg(dir, QStringLiteral("decor_options.jpg"), optionsDecoration());
}
