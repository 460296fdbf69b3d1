// SPDX-License-Identifier: GPL-3.0-or-later
#include "Medias.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace medias
{
namespace
{

// The picture box shows a picture at 1, 1.5, 2 or 3 times its own size
// (kinds 10 to 13) and holds 260 x 195 pixels at most: each picture is
// drawn at the size that fills that box once enlarged.

struct Bande {
    QColor couleur;
    // Relative share of the flag's extent; it defaults to 1, so a brace list of colours alone
    // gives equal bands.
    int poids = 1;
};

// A flag made of equal (or weighted) bands, with a thin grey edge so that
// a white band stays visible on a light background.
QImage drapeau(int largeur, int hauteur, bool verticales, const std::vector<Bande> &bandes)
{
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    QPainter p(&img);
    int total = 0;
    for (const Bande &b : bandes)
        total += b.poids;
    const int etendue = verticales ? largeur : hauteur;
    int cumul = 0;
    for (const Bande &b : bandes) {
        // Band edges come from the running weight, rounded, so bands abut with no gap and the last
        // ends exactly at `etendue`. For drapco's 240 x 160 with weights 2, 1, 1 (total 4), the
        // bands run 0–80, 80–120 and 120–160.
        const int debut = qRound(double(cumul) * etendue / total);
        cumul += b.poids;
        const int fin = qRound(double(cumul) * etendue / total);
        const QRect r = verticales ? QRect(debut, 0, fin - debut, hauteur)
                                   : QRect(0, debut, largeur, fin - debut);
        p.fillRect(r, b.couleur);
    }
    // The pen is one pixel wide. The rectangle covers the outermost row and column of pixels,
    // drawn over the band colours.
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, largeur - 1, hauteur - 1);
    return img;
}

// Warm off-white canvas shared by most pictures; those with their own ground (flags, sky, court)
// fill it themselves.
QImage toile(int largeur, int hauteur)
{
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    img.fill(QColor(0xFA, 0xF8, 0xF0));
    return img;
}

// Dark ink shared by outlines, marks, hands and staff lines across the pictures.
const QColor encre(0x20, 0x28, 0x40);

// A clock face without figures: 60 minute marks, longer hour marks, a short
// thick hour hand and a long thin minute hand.
QImage horloge(int cote, int heures, int minutes)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(cote / 2.0, cote / 2.0);
    // At 0.46 of the side, the face and its rim pen of 0.06 r stay inside the square.
    const double r = cote * 0.46;
    p.setPen(QPen(encre, r * 0.06));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 60; ++i) {
        const double a = qDegreesToRadians(i * 6.0);
        const bool heure = i % 5 == 0;
        const bool quart = i % 15 == 0;
        // Every fifteenth mark is also a fifth, so quarter marks get the hour-mark pen and only
        // reach further in, to 0.74 r. All marks end at 0.93 r.
        const double debut = r * (quart ? 0.74 : heure ? 0.80 : 0.88);
        p.setPen(QPen(encre, r * (heure ? 0.05 : 0.015), Qt::SolidLine, Qt::FlatCap));
        // (sin a, −cos a) is the unit vector at a clockwise from twelve o'clock, since screen y
        // grows downwards.
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * debut,
                   c + QPointF(std::sin(a), -std::cos(a)) * r * 0.93);
    }
    // Each hand starts 0.12 r behind the centre, leaving a short tail on the far side.
    auto aiguille = [&](double degres, double longueur, double epaisseur) {
        const double a = qDegreesToRadians(degres);
        p.setPen(QPen(encre, epaisseur, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c - QPointF(std::sin(a), -std::cos(a)) * r * 0.12,
                   c + QPointF(std::sin(a), -std::cos(a)) * longueur);
    };
    // The hour hand moves on with the minutes. For 9:30 it sits at (9 + 0.5) × 30 = 285 degrees,
    // half-way between nine and ten, while the minute hand points to 180.
    aiguille((heures % 12 + minutes / 60.0) * 30.0, r * 0.50, r * 0.09);
    aiguille(minutes * 6.0, r * 0.80, r * 0.045);
    // The red hub is drawn after both hands, over the point where they cross.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x30, 0x30));
    p.drawEllipse(c, r * 0.06, r * 0.06);
    return img;
}

QPolygonF polygoneRegulier(QPointF centre, double rayon, int cotes, double departDegres)
{
    QPolygonF poly;
    for (int i = 0; i < cotes; ++i) {
        // In screen coordinates angle 0 points right and angles grow clockwise.
        const double a = qDegreesToRadians(departDegres + i * 360.0 / cotes);
        poly << centre + QPointF(std::cos(a), std::sin(a)) * rayon;
    }
    return poly;
}

QImage hexagone(int cote)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(encre, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    // Starting at 0 degrees puts a vertex at the left and at the right, so the hexagon has flat
    // top and bottom edges.
    p.drawPolygon(polygoneRegulier(QPointF(cote / 2.0, cote / 2.0), cote * 0.44, 6, 0));
    return img;
}

// A cube in oblique view; the three hidden edges are dashed.
QImage cube(int cote)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double a = cote * 0.55;               // edge of the front face
    const QPointF d(cote * 0.25, -cote * 0.20); // depth
    const QPointF o(cote * 0.10, cote * 0.32);  // front face, top left
    // The cube fits the square: x runs from 0.10 to 0.10 + 0.55 + 0.25 = 0.90 of the side, and y
    // from 0.32 − 0.20 = 0.12 to 0.87.
    const QPointF f[4] = {o, o + QPointF(a, 0), o + QPointF(a, a), o + QPointF(0, a)};
    QPointF b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = f[i] + d;

    // Faces are filled without outline: front, then top (f0, b0, b1, f1), then right (f1, b1, b2,
    // f2). The edges are stroked afterwards so no fill hides them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9C, 0xC8, 0xE8));
    p.drawPolygon(QPolygonF({f[0], f[1], f[2], f[3]}));
    p.setBrush(QColor(0xC6, 0xE0, 0xF4));
    p.drawPolygon(QPolygonF({f[0], b[0], b[1], f[1]}));
    p.setBrush(QColor(0x76, 0xA8, 0xD0));
    p.drawPolygon(QPolygonF({f[1], b[1], b[2], f[2]}));

    QPen cache(encre, 1.6, Qt::DashLine);
    p.setPen(cache);
    // b[3], the back bottom-left corner, is the only vertex hidden by the faces; the three edges
    // meeting there are dashed.
    p.drawLine(b[3], b[0]);
    p.drawLine(b[3], b[2]);
    p.drawLine(b[3], f[3]);
    // Nine visible edges: the four of the front face, two of the back face and the three depth
    // edges from f0, f1 and f2.
    p.setPen(QPen(encre, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 4; ++i)
        p.drawLine(f[i], f[(i + 1) % 4]);
    p.drawLine(b[0], b[1]);
    p.drawLine(b[1], b[2]);
    p.drawLine(f[0], b[0]);
    p.drawLine(f[1], b[1]);
    p.drawLine(f[2], b[2]);
    return img;
}

// An obtuse angle of 130 degrees, marked by an arc.
QImage angleObtus(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF s(largeur * 0.55, hauteur * 0.82);
    const double l = largeur * 0.42;
    const double ouverture = 130.0;
    const QPointF bras1 = s + QPointF(l, 0);
    const double a = qDegreesToRadians(ouverture);
    // −sin flips y so the arm turns counterclockwise on screen, as drawArc does. drawArc counts
    // from three o'clock in sixteenths of a degree. For 86 x 65 this arm ends near (24, 26).
    const QPointF bras2 = s + QPointF(std::cos(a), -std::sin(a)) * l;
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5));
    const double rArc = largeur * 0.12;
    p.drawArc(QRectF(s.x() - rArc, s.y() - rArc, 2 * rArc, 2 * rArc), 0, int(ouverture * 16));
    p.setPen(QPen(encre, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(s, bras1);
    p.drawLine(s, bras2);
    return img;
}

// A disc cut into eight equal parts, three of them coloured.
QImage fraction(int cote)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disque(cote * 0.06, cote * 0.06, cote * 0.88, cote * 0.88);
    p.setPen(QPen(encre, 1.5));
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i < 3 ? QColor(0x3A, 0x8F, 0x5C) : QColor(Qt::white));
        // A negative span runs clockwise, so slice i covers 90 − 45i down to 45 − 45i degrees. The
        // three coloured slices run clockwise from twelve o'clock, 3/8 of the disc.
        p.drawPie(disque, 90 * 16 - i * 45 * 16, -45 * 16);
    }
    return img;
}

// A right triangle with unequal legs and its right-angle mark.
QImage triangleRectangle(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF droit(largeur * 0.18, hauteur * 0.86);
    const QPointF haut(largeur * 0.18, hauteur * 0.12);
    // The right angle sits at `droit`. The vertical leg is 0.74 of the height and the horizontal
    // one 0.68 of the width.
    const QPointF cote(largeur * 0.86, hauteur * 0.86);
    p.setPen(QPen(encre, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xE8, 0xD5, 0xF2));
    p.drawPolygon(QPolygonF({droit, haut, cote}));
    // The right-angle mark is a square of side 0.13 of the height, drawn as two segments from one
    // leg to the other.
    const double m = hauteur * 0.13;
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({droit + QPointF(0, -m), droit + QPointF(m, -m), droit + QPointF(m, 0)}));
    return img;
}

bool enregistrer(const QString &dossier, const QString &nom, const QImage &img)
{
    const QString chemin = QDir(dossier).filePath(nom);
    // QImageWriter picks the format from the name's suffix. Quality is set only for .jpg names;
    // .bmp names are written without it.
    QImageWriter w(chemin);
    if (nom.endsWith(QStringLiteral(".jpg")))
        w.setQuality(95);
    // The failure is reported with its path and returned; the caller decides whether to go on.
    if (!w.write(img)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(chemin), qPrintable(w.errorString()));
        return false;
    }
    return true;
}

// A flag with a cross reaching its edges, placed by the proportions of its
// bands: `x` and `y` give the widths before, of and after the cross.
QImage drapeauCroix(int largeur, int hauteur, QColor fond, QColor croix, std::array<double, 3> x,
                    std::array<double, 3> y, QColor lisere = QColor(), double bord = 0)
{
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    img.fill(fond);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One proportion unit in pixels. For drapse, 240 / (5 + 2 + 9) = 15 across and 150 / (4 + 2 +
    // 4) = 15 down, so the upright spans 75 to 105 and the bar 60 to 90.
    const double ux = largeur / (x[0] + x[1] + x[2]);
    const double uy = hauteur / (y[0] + y[1] + y[2]);
    // An optional border colour is painted first as a cross widened by `bord` units on each side,
    // then covered by the cross itself. The default, invalid QColor skips it.
    if (lisere.isValid()) {
        p.fillRect(QRectF((x[0] - bord) * ux, 0, (x[1] + 2 * bord) * ux, hauteur), lisere);
        p.fillRect(QRectF(0, (y[0] - bord) * uy, largeur, (y[1] + 2 * bord) * uy), lisere);
    }
    p.fillRect(QRectF(x[0] * ux, 0, x[1] * ux, hauteur), croix);
    p.fillRect(QRectF(0, y[0] * uy, largeur, y[1] * uy), croix);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, largeur - 1, hauteur - 1);
    return img;
}

QImage drapeauJapon(int largeur, int hauteur)
{
    // A single white band gives the grey edge of drapeau on a white field.
    QImage img = drapeau(largeur, hauteur, false, {{Qt::white}});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#BC002D"));
    // The disc's diameter is 0.6 of the height, centred.
    const double r = hauteur * 0.3;
    p.drawEllipse(QPointF(largeur / 2.0, hauteur / 2.0), r, r);
    return img;
}

QImage drapeauSuisse(int cote)
{
    QImage img(cote, cote, QImage::Format_RGB32);
    img.fill(QColor("#DA291C"));
    QPainter p(&img);
    const double u = cote / 32.0; // arms 6 wide, 20 long, on a field of 32
    // The arms are centred: 13 = (32 − 6) / 2 and 6 = (32 − 20) / 2.
    p.fillRect(QRectF(13 * u, 6 * u, 6 * u, 20 * u), Qt::white);
    p.fillRect(QRectF(6 * u, 13 * u, 20 * u, 6 * u), Qt::white);
    return img;
}

// Nine blue and white stripes, a blue canton with a white cross.
QImage drapeauGrece(int largeur, int hauteur)
{
    const QColor bleu("#0D5EAF");
    std::vector<Bande> bandes;
    // Odd stripes are white, so the nine stripes start and end with blue.
    for (int i = 0; i < 9; ++i)
        bandes.push_back({i % 2 ? QColor(Qt::white) : bleu});
    QImage img = drapeau(largeur, hauteur, false, bandes);
    QPainter p(&img);
    // b is one stripe's height. For 243 x 162, b = 18 and the canton is 90 x 90, five stripes
    // square. Cross arms b wide at 2b sit in its middle.
    const double b = hauteur / 9.0;
    p.fillRect(QRectF(0, 0, 5 * b, 5 * b), bleu);
    p.fillRect(QRectF(2 * b, 0, b, 5 * b), Qt::white);
    p.fillRect(QRectF(0, 2 * b, 5 * b, b), Qt::white);
    return img;
}

// A regular polygon, flat at the bottom.
QImage polygone(int cote, int sommets, QColor couleur)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(encre, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(couleur);
    // Starting at 90 + 180/sommets puts two vertices symmetric about straight down (90 degrees on
    // screen), so the bottom edge is level. For a pentagon the vertices fall at 126, 198, 270, 342
    // and 54 degrees.
    p.drawPolygon(polygoneRegulier(QPointF(cote / 2.0, cote / 2.0), cote * 0.44, sommets,
                                   90.0 + 180.0 / sommets));
    return img;
}

// Saturn: a banded ball behind and before its ring.
QImage saturne(int largeur, int hauteur)
{
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    img.fill(QColor(0x10, 0x14, 0x2A));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(largeur / 2.0, hauteur / 2.0);
    const double r = hauteur * 0.30;
    p.translate(c);
    // Everything after this is drawn about the planet's centre, tilted 14 degrees counterclockwise
    // on screen.
    p.rotate(-14);
    const QRectF anneau(-r * 2.1, -r * 0.55, r * 4.2, r * 1.1);
    const QRectF anneauInterieur(-r * 1.45, -r * 0.32, r * 2.9, r * 0.64);
    QPainterPath bague;
    bague.addEllipse(anneau);
    // QPainterPath fills with the odd-even rule by default, so the inner ellipse becomes the
    // ring's hole.
    bague.addEllipse(anneauInterieur);
    const QColor couleurAnneau(0xD8, 0xC8, 0x9A);
    // Back half of the ring, the ball, then the front half.
    p.save();
    // This clip keeps the half of the ring above the tilted axis (y < 0). It is painted before the
    // ball, which then covers its middle; restore drops the clip before the ball is drawn.
    p.setClipRect(QRectF(-r * 3, -r * 3, r * 6, r * 3));
    p.fillPath(bague, couleurAnneau);
    p.restore();
    QRadialGradient g(QPointF(-r * 0.3, -r * 0.4), r * 1.3);
    g.setColorAt(0, QColor(0xF3, 0xDE, 0xA8));
    g.setColorAt(1, QColor(0xB8, 0x8E, 0x4E));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(QColor(0xA0, 0x78, 0x40, 120), r * 0.08));
    // Each band is a chord at height y·r. sqrt(1 − y²)·r is where that chord meets the disc's
    // edge.
    for (double y : {-0.45, -0.1, 0.3})
        p.drawLine(QPointF(-r * std::sqrt(1 - y * y), y * r),
                   QPointF(r * std::sqrt(1 - y * y), y * r));
    // The lower half of the ring, painted over the ball, passes in front of it.
    p.setClipRect(QRectF(-r * 3, 0, r * 6, r * 3));
    p.fillPath(bague, couleurAnneau);
    return img;
}

// The Moon at first quarter, as seen from the northern hemisphere: the
// right half lit.
QImage premierQuartier(int cote)
{
    QImage img(cote, cote, QImage::Format_RGB32);
    img.fill(QColor(0x10, 0x14, 0x2A));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(cote / 2.0, cote / 2.0);
    const double r = cote * 0.40;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x3E, 0x52));
    // The dark disc shows the unlit half; the lit half is painted over it.
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0xF2, 0xEE, 0xD8));
    // Starts at −90 degrees (six o'clock) and sweeps 180 counterclockwise through three o'clock to
    // twelve: the right half.
    p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -90 * 16, 180 * 16);
    return img;
}

// A rainbow with its green band left out: a white gap between yellow and
// blue.
QImage arcEnCiel(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bandes[] = {"#E52421", "#F39200", "#FFE500", QColor(Qt::white),
                             "#1D71B8", "#29235C", "#8E3A96"};
    const QPointF c(largeur / 2.0, hauteur * 0.95);
    const double e = hauteur * 0.085;
    // The outer band's outer edge is at 0.85 h + e/2 = 0.8925 h from a centre at 0.95 h, so it
    // stays below the top. For 250 x 140 its 249.9-pixel span fits the width.
    double r = hauteur * 0.85;
    for (const QColor &b : bandes) {
        p.setPen(QPen(b, e, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
        // The pen is centred on the arc, so each band straddles its radius by e/2. Stepping r down
        // by the pen width makes neighbouring bands touch exactly.
        r -= e;
    }
    return img;
}

// A pyramid on a square base; hidden edges dashed.
QImage pyramide(int cote)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a, b and c are the visible base corners, d the hidden back corner and s the apex.
    const QPointF a(cote * 0.12, cote * 0.80), b(cote * 0.62, cote * 0.88),
        c(cote * 0.88, cote * 0.70), d(cote * 0.38, cote * 0.62), s(cote * 0.50, cote * 0.10);
    // Only the two front faces, a-b-s and b-c-s, are filled.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xD0, 0x8A));
    p.drawPolygon(QPolygonF({a, b, s}));
    p.setBrush(QColor(0xD9, 0xA8, 0x5A));
    p.drawPolygon(QPolygonF({b, c, s}));
    p.setPen(QPen(encre, 1.6, Qt::DashLine));
    p.drawLine(a, d);
    p.drawLine(d, c);
    p.drawLine(d, s);
    p.setPen(QPen(encre, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QLineF &l : {QLineF(a, b), QLineF(b, c), QLineF(a, s), QLineF(b, s), QLineF(c, s)})
        p.drawLine(l);
    return img;
}

// Leaves, drawn as outlines with their veins.
QImage feuille(int cote, const QPainterPath &contour, const std::vector<QLineF> &nervures,
               QColor couleur)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaf outlines and veins are given on a 100 x 100 field and scaled to the picture's side.
    p.scale(cote / 100.0, cote / 100.0);
    p.setPen(QPen(couleur.darker(160), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(couleur);
    p.drawPath(contour);
    p.setPen(QPen(couleur.darker(150), 0.9, Qt::SolidLine, Qt::RoundCap));
    // Veins are clipped to the outline, so rays that overrun the edge stop at it. The clip is set
    // after the outline is drawn, so the outline itself is not cut.
    p.setClipPath(contour);
    for (const QLineF &l : nervures)
        p.drawLine(l);
    return img;
}

// The stalk of a leaf, from `depart` down to the bottom of the field.
void tige(QImage &img, QPointF depart, QColor couleur)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The same 100 x 100 field as feuille, scaled by the image's own width and height. The stalk
    // always ends at y = 97.
    p.scale(img.width() / 100.0, img.height() / 100.0);
    p.setPen(QPen(couleur.darker(160), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(depart, QPointF(depart.x(), 97));
}

// A ginkgo leaf: a fan with a notch in the middle of its edge.
QImage feuilleGinkgo(int cote)
{
    QPainterPath c;
    const QPointF base(50, 78);
    c.moveTo(base);
    c.cubicTo(QPointF(30, 60), QPointF(6, 40), QPointF(8, 22));
    c.quadTo(QPointF(28, 10), QPointF(46, 18));
    // The notch: the edge dips from the left lobe to (50, 32) and climbs back to the right lobe.
    c.lineTo(QPointF(50, 32));
    c.lineTo(QPointF(54, 18));
    c.quadTo(QPointF(72, 10), QPointF(92, 22));
    c.cubicTo(QPointF(94, 40), QPointF(70, 60), base);
    c.closeSubpath();
    std::vector<QLineF> n;
    for (int i = 0; i <= 8; ++i) {
        // Nine veins fan from the base at −160 to −20 degrees in 17.5-degree steps (−160 + 8 ×
        // 17.5 = −20); negative angles point upward on screen. At 48 units they overrun the
        // outline, which clips them.
        const double a = qDegreesToRadians(-160 + i * 17.5);
        n.push_back(QLineF(base, base + QPointF(std::cos(a), std::sin(a)) * 48));
    }
    QImage img = feuille(cote, c, n, QColor(0xE8, 0xC2, 0x2C));
    // The stalk is drawn after the leaf so it lies over the outline at the base.
    tige(img, QPointF(50, 78), QColor(0xE8, 0xC2, 0x2C));
    return img;
}

// An oak leaf: rounded lobes along both sides.
QImage feuilleChene(int cote)
{
    QPainterPath c;
    const double y0 = 10, y1 = 84;
    const int lobes = 4;
    c.moveTo(50, y0);
    for (int i = 0; i < lobes; ++i) { // right side, top to bottom
        const double ya = y0 + (y1 - y0) * (i + 0.1) / lobes;
        const double yb = y0 + (y1 - y0) * (i + 1.0) / lobes;
        // Lobe reach peaks mid-leaf: 20 + 10 sin(π/8) ≈ 23.8 for i = 0 and 3, and 20 + 10
        // sin(3π/8) ≈ 29.2 for i = 1 and 2. Control points at 1.6 times that pull each curve out
        // into a lobe.
        const double large = 20 + 10 * std::sin(M_PI * (i + 0.5) / lobes);
        // Each right lobe comes back to x = 58 at its lower end, leaving a sinus before the next
        // lobe.
        c.cubicTo(QPointF(50 + large * 1.6, ya), QPointF(50 + large * 1.6, yb), QPointF(58, yb));
    }
    // The base point at y1 + 4 on the midline, then across to 42 to start the left side.
    c.lineTo(50, y1 + 4);
    c.lineTo(42, y1);
    for (int i = lobes - 1; i >= 0; --i) { // left side, bottom to top
        const double ya = y0 + (y1 - y0) * (i + 1.0) / lobes;
        const double yb = y0 + (y1 - y0) * (i + 0.1) / lobes;
        const double large = 20 + 10 * std::sin(M_PI * (i + 0.5) / lobes);
        // Left lobes mirror the right ones about x = 50. Each ends at x = 42 on the lobe boundary
        // y0 + i·step, and the topmost returns to the tip (50, y0).
        c.cubicTo(QPointF(50 - large * 1.6, ya), QPointF(50 - large * 1.6, yb),
                  i == 0 ? QPointF(50, y0) : QPointF(42, yb - (y1 - y0) * 0.1 / lobes));
    }
    c.closeSubpath();
    // The midrib runs from 14 to 97. Below the outline it is clipped away, and tige draws the
    // stalk there.
    std::vector<QLineF> n = {QLineF(50, y0 + 4, 50, 97)};
    const QColor vert(0x5C, 0x8A, 0x2E);
    for (int i = 0; i < lobes; ++i) {
        const double y = y0 + (y1 - y0) * (i + 0.55) / lobes;
        // Each pair of side veins leaves the midrib 6 units lower and climbs outwards into the
        // left and right lobes.
        n.push_back(QLineF(50, y + 6, 78, y));
        n.push_back(QLineF(50, y + 6, 22, y));
    }
    QImage img = feuille(cote, c, n, vert);
    tige(img, QPointF(50, y1 + 2), vert);
    return img;
}

// A snowflake: six branches with side twigs.
QImage flocon(int cote)
{
    QImage img(cote, cote, QImage::Format_RGB32);
    img.fill(QColor(0x1E, 0x4E, 0x8C));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, cote * 0.03, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(cote / 2.0, cote / 2.0);
    const double r = cote * 0.42;
    for (int i = 0; i < 6; ++i) {
        // The first branch points straight up (−90 degrees); the others follow every 60 degrees.
        const double a = qDegreesToRadians(i * 60.0 - 90.0);
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c, c + d * r);
        // Twigs branch at 45% and 72% along each branch, one on each side at 45 degrees and 0.24 r
        // long.
        for (double k : {0.45, 0.72}) {
            const QPointF o = c + d * (r * k);
            for (double s : {-1.0, 1.0}) {
                const double b = a + s * qDegreesToRadians(45.0);
                p.drawLine(o, o + QPointF(std::cos(b), std::sin(b)) * (r * 0.24));
            }
        }
    }
    return img;
}

// The cut end of a trunk with `cernes` growth rings, dark lines between
// light wood.
QImage cernes(int cote, int nombre)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(cote * 0.5, cote * 0.5);
    const double r = cote * 0.46;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6B, 0x42, 0x26)); // bark
    p.drawEllipse(c, r, r * 0.97);
    p.setBrush(QColor(0xF0, 0xCE, 0x94));
    const double bois = r * 0.93;
    // The bark shows as a rim 7% of the radius wide around the wood. Both ellipses are flattened
    // to 0.97 of their width.
    p.drawEllipse(c, bois, bois * 0.97);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x9A, 0x62, 0x30), cote * 0.012));
    for (int i = 1; i <= nombre; ++i) {
        // Ring radii divide the wood radius by nombre + 0.3, so the outermost ring (i = nombre)
        // stays inside the wood edge. For 8 rings it sits at 8 / 8.3 ≈ 0.96 of the wood radius.
        const double ri = bois * i / (nombre + 0.3);
        // Inner rings shift right by up to 1% of the side, by (nombre − i)/nombre of it, while the
        // outermost is centred: the pith lies off-centre.
        p.drawEllipse(c + QPointF(cote * 0.01 * (nombre - i) / nombre, 0), ri, ri * 0.96);
    }
    return img;
}

// An empty staff of five lines across the middle of the picture, an
// eighth of its height apart.
QImage portee(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = hauteur / 8.0;
    // Lines are e apart with the middle one at half height. For 150 pixels, e = 18.75 and the
    // lines run from 37.5 to 112.5.
    const double haut = hauteur / 2.0 - 2 * e;
    p.setPen(QPen(encre, 1.4));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(largeur * 0.08, haut + i * e), QPointF(largeur * 0.92, haut + i * e));
    return img;
}

// A note on a staff: `plein` for a filled head, `hampe` for a stem,
// `crochet` for a flag.
QImage noteSurPortee(int largeur, int hauteur, bool plein, bool hampe, bool crochet)
{
    QImage img = portee(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = hauteur / 8.0; // space between lines
    const double haut = hauteur / 2.0 - 2 * e;
    // haut + 2.5 e lies half-way between the third and fourth lines from the top.
    const QPointF tete(largeur * 0.5, haut + 2.5 * e); // in the third space
    p.save();
    p.translate(tete);
    // The head is tilted 22 degrees counterclockwise. restore undoes the tilt before the stem,
    // which must stay upright.
    p.rotate(-22);
    // A filled head gets a thin outline. An open head uses a pen of 0.22 e, so it shows as a ring.
    p.setPen(QPen(encre, plein ? 1.0 : e * 0.22));
    p.setBrush(plein ? QBrush(encre) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(0, 0), e * 0.62, e * 0.42);
    p.restore();
    if (hampe) {
        // The stem starts at the head's right side and rises 3.3 e.
        const QPointF pied = tete + QPointF(e * 0.56, -e * 0.1);
        const QPointF sommet = pied - QPointF(0, 3.3 * e);
        p.setPen(QPen(encre, e * 0.12, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(pied, sommet);
        if (crochet) {
            QPainterPath f;
            f.moveTo(sommet);
            // The flag is a closed shape, filled with ink. It runs out and down from the stem top
            // to 2.6 e below it, then back to the stem at 1.1 e.
            f.cubicTo(sommet + QPointF(e * 0.2, e * 0.9), sommet + QPointF(e * 1.3, e * 1.2),
                      sommet + QPointF(e * 0.8, e * 2.6));
            f.cubicTo(sommet + QPointF(e * 1.0, e * 1.6), sommet + QPointF(e * 0.3, e * 1.3),
                      sommet + QPointF(0, e * 1.1));
            p.setPen(Qt::NoPen);
            p.setBrush(encre);
            p.drawPath(f);
        }
    }
    return img;
}

// A flat sign on a staff.
QImage bemol(int largeur, int hauteur)
{
    QImage img = portee(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = hauteur / 8.0;
    const double haut = hauteur / 2.0 - 2 * e;
    const double x = largeur * 0.45;
    // bas is the fourth line (haut + 3e); the belly of the flat sits in the space above it.
    const double bas = haut + 3 * e;
    p.setPen(QPen(encre, e * 0.16, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x, bas - 3.3 * e), QPointF(x, bas + 0.1 * e));
    QPainterPath ventre;
    ventre.moveTo(x, bas - 0.9 * e);
    // The belly runs from 0.9 e above the line, bulges right and closes at the stem's foot. It is
    // stroked, not filled.
    ventre.cubicTo(QPointF(x + 1.3 * e, bas - 1.9 * e), QPointF(x + 1.5 * e, bas - 0.6 * e),
                   QPointF(x, bas + 0.1 * e));
    p.setPen(QPen(encre, e * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ventre);
    return img;
}

// Two octaves of a piano keyboard from C, with the white key numbered
// `toucheMarquee` from the left (from 0) marked red.
QImage clavier(int largeur, int hauteur, int toucheMarquee)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int blanches = 14;
    const double marge = 6;
    // The 14 white keys share the width less a 6-pixel margin on each side.
    const double l = (largeur - 2 * marge) / blanches;
    const double h = hauteur - 2 * marge;
    for (int i = 0; i < blanches; ++i) {
        const QRectF r(marge + i * l, marge, l, h);
        p.setPen(QPen(encre, 1.2));
        // clavdo marks 7 (the C of the second octave) and clavfa marks 3 (F). Any value outside 0
        // to 13 leaves every key white.
        p.setBrush(i == toucheMarquee ? QColor(0xE0, 0x30, 0x30) : QColor(Qt::white));
        p.drawRect(r);
    }
    // Black keys after C, D, F, G and A of each octave.
    for (int i = 0; i < blanches - 1; ++i) {
        const int n = i % 7;
        // n counts white keys from C within each octave: 2 is E and 6 is B, the two with no black
        // key after them. The loop stops before the last white key, so no black key hangs past the
        // keyboard.
        if (n == 2 || n == 6)
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(encre);
        // Each black key is centred on the boundary between white keys i and i + 1, 0.6 of a key
        // wide and 0.6 of the height. They are drawn after the whites so they lie over them.
        p.drawRect(QRectF(marge + (i + 1) * l - l * 0.3, marge, l * 0.6, h * 0.6));
    }
    return img;
}

// A target of archery: ten rings, gold, red, blue, black and white.
QImage cible(int cote)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleurs[] = {Qt::white, Qt::black, QColor("#1E90FF"), QColor("#E03030"),
                               QColor("#FFD700")};
    const QPointF c(cote / 2.0, cote / 2.0);
    const double r = cote * 0.47;
    for (int i = 0; i < 10; ++i) {
        // Rings pair up by colour through i / 2: 0–1 white, 2–3 black, 4–5 blue, 6–7 red, 8–9
        // gold.
        const QColor &couleur = couleurs[i / 2];
        // The two black rings get a white outline so the line between them shows; every other ring
        // is outlined in black.
        p.setPen(QPen(i / 2 == 1 ? QColor(Qt::white) : QColor(Qt::black), 0.8));
        p.setBrush(couleur);
        // Rings go from largest to smallest, radius r(10 − i)/10, each covering the middle of the
        // one before.
        const double ri = r * (10 - i) / 10.0;
        p.drawEllipse(c, ri, ri);
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
    p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    return img;
}

// A tennis court seen from above: doubles and singles lines, service boxes,
// the net across.
QImage courtTennis(int largeur, int hauteur)
{
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    img.fill(QColor(0x3E, 0x8E, 0x5A));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // 23.77 m long (across the picture) by 10.97 m wide.
    const double m = 8;
    // Pixels per metre along and across are set separately, so the court fills the picture less
    // the 8-pixel margin. The scale is uneven unless the picture's sides match the court's.
    const double sx = (largeur - 2 * m) / 23.77, sy = (hauteur - 2 * m) / 10.97;
    auto pt = [&](double x, double y) { return QPointF(m + x * sx, m + y * sy); };
    p.fillRect(QRectF(pt(0, 0), pt(23.77, 10.97)), QColor(0x2F, 0x6F, 0xB0));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(pt(0, 0), pt(23.77, 10.97)));
    // The singles sidelines lie 1.37 m in from each doubles sideline (10.97 − 1.37 = 9.6).
    p.drawLine(pt(0, 1.37), pt(23.77, 1.37));
    p.drawLine(pt(0, 9.6), pt(23.77, 9.6));
    // Service lines at 5.485 m and 18.285 m lie 6.4 m either side of the net at 11.885 m. The
    // centre service line runs between them at half the width, 5.485 m.
    p.drawLine(pt(5.485, 1.37), pt(5.485, 9.6));
    p.drawLine(pt(18.285, 1.37), pt(18.285, 9.6));
    p.drawLine(pt(5.485, 5.485), pt(18.285, 5.485));
    p.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 3));
    // The net reaches 0.5 m past both sidelines. A pale 3-pixel line is overlaid by a dotted black
    // one for the mesh.
    p.drawLine(pt(11.885, -0.5), pt(11.885, 11.47));
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(pt(11.885, -0.5), pt(11.885, 11.47));
    return img;
}

// A film clapperboard.
QImage clap(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The slate fills the lower part, leaving room above it for the raised bar.
    const QRectF ardoise(largeur * 0.12, hauteur * 0.38, largeur * 0.76, hauteur * 0.54);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawRect(ardoise);
    p.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1.5));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(ardoise.left() + 6, ardoise.top() + ardoise.height() * i / 3),
                   QPointF(ardoise.right() - 6, ardoise.top() + ardoise.height() * i / 3));
    // Two lines cut the slate into thirds, and this upright divides the lower two-thirds.
    p.drawLine(QPointF(ardoise.center().x(), ardoise.top() + ardoise.height() / 3),
               QPointF(ardoise.center().x(), ardoise.bottom() - 6));
    // The striped bar, lifted on its hinge at the left.
    auto barre = [&](const QPointF &origine, double angle) {
        // The bar is drawn in local coordinates with the hinge at the origin: it is the slate's
        // width long and rises h above the origin. save and restore keep each call's translation
        // and rotation from reaching the next.
        p.save();
        p.translate(origine);
        p.rotate(angle);
        const double l = ardoise.width(), h = hauteur * 0.11;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawRect(QRectF(0, -h, l, h));
        p.setBrush(Qt::white);
        for (int i = 0; i < 6; ++i) {
            // Six white stripes, each half a sixth wide, drawn as parallelograms leaning right by
            // 0.3 h.
            QPolygonF bande({QPointF(i * l / 6 + h * 0.3, -h),
                             QPointF(i * l / 6 + l / 12 + h * 0.3, -h),
                             QPointF(i * l / 6 + l / 12, 0), QPointF(i * l / 6, 0)});
            p.drawPolygon(bande);
        }
        p.restore();
    };
    barre(ardoise.topLeft(), 0);
    // The first bar lies closed on the slate's top. This one is 0.12 of the height higher, rotated
    // 16 degrees counterclockwise so its free end lifts.
    barre(ardoise.topLeft() - QPointF(0, hauteur * 0.12), -16);
    return img;
}

// The cross of Lorraine: two bars, the upper one shorter.
QImage croixLorraine(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    const QColor rouge(0xC8, 0x10, 0x2E);
    // One thickness, 0.09 of the width, serves the upright and both bars.
    const double e = largeur * 0.09;
    const double x = largeur / 2.0;
    p.fillRect(QRectF(x - e / 2, hauteur * 0.08, e, hauteur * 0.84), rouge);
    p.fillRect(QRectF(x - largeur * 0.22, hauteur * 0.24, largeur * 0.44, e), rouge);
    p.fillRect(QRectF(x - largeur * 0.34, hauteur * 0.44, largeur * 0.68, e), rouge);
    return img;
}

// Two blobs of paint, yellow and blue, a plus and an equals sign, and an
// empty dashed blob for the mixture.
QImage melangeCouleurs(int largeur, int hauteur)
{
    QImage img = toile(largeur, hauteur);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = hauteur * 0.22;
    const double y = hauteur / 2.0;
    auto tache = [&](double x, QColor c) {
        QPainterPath t;
        // Thirteen points, the last repeating the first at 2π to close the outline. The radius
        // wobbles by sin 3a and cos 5a, at most 13% either way.
        for (int i = 0; i <= 12; ++i) {
            const double a = i * 2 * M_PI / 12;
            const double ri = r * (1.0 + 0.08 * std::sin(3 * a) + 0.05 * std::cos(5 * a));
            const QPointF pt(x + ri * std::cos(a), y + ri * std::sin(a));
            if (i == 0)
                t.moveTo(pt);
            else
                t.lineTo(pt);
        }
        p.setPen(QPen(c.darker(130), 1.5));
        p.setBrush(c);
        p.drawPath(t);
    };
    tache(largeur * 0.14, QColor("#FFD500"));
    tache(largeur * 0.47, QColor("#1E5BC6"));
    p.setPen(Qt::NoPen);
    p.setBrush(encre);
    const double s = hauteur * 0.05;
    // The plus is centred at 0.305 of the width, between the blobs; its bars are 6s by s.
    p.drawRect(QRectF(largeur * 0.305 - 3 * s, y - s / 2, 6 * s, s));
    p.drawRect(QRectF(largeur * 0.305 - s / 2, y - 3 * s, s, 6 * s));
    // The equals bars lie 0.6 s to 1.6 s above and below mid-height, leaving a 1.2 s gap.
    p.drawRect(QRectF(largeur * 0.67 - 3 * s, y - 1.6 * s, 6 * s, s));
    p.drawRect(QRectF(largeur * 0.67 - 3 * s, y + 0.6 * s, 6 * s, s));
    p.setPen(QPen(encre, 2, Qt::DashLine));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(largeur * 0.87, y), r * 0.95, r * 0.95);
    return img;
}

// A road running to the horizon between rows of trees: every line meets at
// one point, marked red.
QImage perspective(int largeur, int hauteur)
{
    // No fill is needed: the sky and ground rectangles cover the whole picture.
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = hauteur * 0.42;
    const QPointF fuite(largeur * 0.5, horizon);
    p.fillRect(QRectF(0, 0, largeur, horizon), QColor(0xBF, 0xE0, 0xF5));
    p.fillRect(QRectF(0, horizon, largeur, hauteur - horizon), QColor(0x8C, 0xC0, 0x6A));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x88));
    p.drawPolygon(
        QPolygonF({QPointF(largeur * 0.30, hauteur), QPointF(largeur * 0.70, hauteur), fuite}));
    // Trees along both sides, smaller towards the horizon.
    for (int i = 0; i < 6; ++i) {
        const double k = std::pow(0.62, i); // 1 near, smaller far
        for (double cote : {-1.0, 1.0}) {
            // A foot 0.42 w·k from the centre and (hauteur − horizon)·k below the horizon lies,
            // for any k, on the line from (centre ± 0.42 w, bottom) to the vanishing point. k =
            // 0.62^i runs from 1 at the bottom to about 0.09 for the sixth pair.
            const QPointF pied(fuite.x() + cote * largeur * 0.42 * k,
                               horizon + (hauteur - horizon) * k);
            // Tree height scales with k: a trunk 0.4 h tall and a crown centred 0.62 h above the
            // foot.
            const double h = hauteur * 0.55 * k;
            p.setBrush(QColor(0x6B, 0x42, 0x26));
            p.drawRect(QRectF(pied.x() - h * 0.04, pied.y() - h * 0.4, h * 0.08, h * 0.4));
            p.setBrush(QColor(0x2E, 0x7D, 0x32));
            p.drawEllipse(QPointF(pied.x(), pied.y() - h * 0.62), h * 0.2, h * 0.26);
        }
    }
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.2, Qt::DashLine));
    // Red dashed guides trace the two rows of tree feet to the vanishing point.
    for (double cote : {-1.0, 1.0})
        p.drawLine(QPointF(fuite.x() + cote * largeur * 0.42, hauteur), fuite);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x20, 0x20));
    p.drawEllipse(fuite, 4, 4);
    return img;
}

} // namespace

bool ecrireImages(const QString &dossier)
{
    // Shared by the lambdas below that capture by reference.
    const QColor blanc(Qt::white), noir(Qt::black);
    struct Image {
        const char *nom;
        // Called only inside the final loop, so each picture is drawn, saved and dropped in turn.
        std::function<QImage()> dessin;
    };
    // Official band colours; sizes follow each flag's proportions.
    const std::vector<Image> images = {
        // Size 2 (x2): 120 x 80.
        {"drapit.jpg",
         [&] {
             // Size 2: 120 x 80 doubled is 240 x 160, inside the 260 x 195 box.
             return drapeau(120, 80, true, {{"#009246"}, {blanc}, {"#CE2B37"}});
         }},
        {"drapat.jpg",
         [&] {
             return drapeau(120, 80, false, {{"#C8102E"}, {blanc}, {"#C8102E"}});
         }},
        {"draphu.jpg",
         [&] {
             return drapeau(130, 65, false, {{"#CE2939"}, {blanc}, {"#477050"}});
         }},
        {"fraction.jpg", [] { return fraction(96); }},
        // Size 1 (x1.5): at most 173 x 130.
        {"drapbe.jpg",
         [&] {
             // Size 1: 1.5 × 173 ≈ 260 and 1.5 × 130 = 195, so 150 x 130 fits.
             return drapeau(150, 130, true, {{noir}, {"#FDDA24"}, {"#EF3340"}});
         }},
        {"drapru.jpg",
         [&] {
             return drapeau(168, 112, false, {{blanc}, {"#0039A6"}, {"#D52B1E"}});
         }},
        {"hexagone.bmp", [] { return hexagone(130); }},
        {"horl1.jpg", [] { return horloge(128, 3, 0); }},
        // Own size: at most 260 x 195.
        {"drapde.jpg",
         [&] {
             return drapeau(250, 150, false, {{noir}, {"#DD0000"}, {"#FFCE00"}});
         }},
        {"drapnl.jpg",
         [&] {
             return drapeau(240, 160, false, {{"#AE1C28"}, {blanc}, {"#21468B"}});
         }},
        {"drapco.jpg",
         [&] {
             // Weight 2 gives the yellow band the top half, 80 of the 160 rows.
             return drapeau(240, 160, false, {{"#FCD116", 2}, {"#003893"}, {"#CE1126"}});
         }},
        {"cube.jpg", [] { return cube(190); }},
        {"horl2.jpg", [] { return horloge(190, 9, 30); }},
        // Size 3 (x3): at most 86 x 65.
        {"drapie.jpg",
         [&] {
             // Size 3: 86 x 65 tripled is 258 x 195.
             return drapeau(86, 43, true, {{"#169B62"}, {blanc}, {"#FF883E"}});
         }},
        {"draplt.jpg",
         [&] {
             return drapeau(85, 51, false, {{"#FDB913"}, {"#006A44"}, {"#C1272D"}});
         }},
        {"angle.jpg", [] { return angleObtus(86, 65); }},
        {"triangle.bmp", [] { return triangleRectangle(86, 65); }},
        // Own size, the flags at 240 pixels wide or thereabouts.
        {"drapjp.jpg", [] { return drapeauJapon(240, 160); }},
        {"drapch.jpg", [] { return drapeauSuisse(170); }},
        {"drapse.jpg",
         [] {
             // No border colour is passed, so drapeauCroix paints only the cross.
             return drapeauCroix(240, 150, "#006AA7", "#FECC02", {5, 2, 9}, {4, 2, 4});
         }},
        {"drapdk.jpg",
         [] {
             return drapeauCroix(240, 182, "#C8102E", Qt::white, {12, 4, 21}, {12, 4, 12});
         }},
        {"drapfi.jpg",
         [] {
             return drapeauCroix(252, 154, Qt::white, "#002F6C", {5, 3, 10}, {4, 3, 4});
         }},
        {"drapgr.jpg", [] { return drapeauGrece(243, 162); }},
        {"drapua.jpg",
         [&] {
             return drapeau(240, 160, false, {{"#0057B7"}, {"#FFD700"}});
         }},
        {"drappl.jpg",
         [&] {
             return drapeau(240, 150, false, {{blanc}, {"#DC143C"}});
         }},
        {"drapee.jpg",
         [&] {
             return drapeau(242, 154, false, {{"#0072CE"}, {noir}, {blanc}});
         }},
        {"drapng.jpg",
         [&] {
             return drapeau(240, 120, true, {{"#008751"}, {blanc}, {"#008751"}});
         }},
        {"drapbg.jpg",
         [&] {
             return drapeau(240, 144, false, {{blanc}, {"#00966E"}, {"#D62612"}});
         }},
        {"pentagon.jpg", [] { return polygone(128, 5, QColor(0x7F, 0xC8, 0xA9)); }},
        {"octogone.jpg", [] { return polygone(128, 8, QColor(0xD9, 0x4A, 0x4A)); }},
        {"horl3.jpg", [] { return horloge(190, 6, 15); }},
        {"saturne.jpg", [] { return saturne(250, 170); }},
        {"lune.jpg", [] { return premierQuartier(180); }},
        {"arcciel.jpg", [] { return arcEnCiel(250, 140); }},
        {"pyramide.jpg", [] { return pyramide(190); }},
        {"ginkgo.jpg", [] { return feuilleGinkgo(190); }},
        {"chene.jpg", [] { return feuilleChene(190); }},
        {"flocon.jpg", [] { return flocon(190); }},
        {"cernes.jpg", [] { return cernes(190, 8); }},
        {"blanche.jpg", [] { return noteSurPortee(200, 150, false, true, false); }},
        {"croche.jpg", [] { return noteSurPortee(200, 150, true, true, true); }},
        {"ronde.jpg", [] { return noteSurPortee(200, 150, false, false, false); }},
        {"bemol.jpg", [] { return bemol(200, 150); }},
        {"clavdo.jpg", [] { return clavier(250, 110, 7); }},
        {"clavfa.jpg", [] { return clavier(250, 110, 3); }},
        {"cible.jpg", [] { return cible(190); }},
        {"tennis.jpg", [] { return courtTennis(250, 130); }},
        {"clap.jpg", [] { return clap(220, 180); }},
        {"lorraine.jpg", [] { return croixLorraine(150, 190); }},
        {"melange.jpg", [] { return melangeCouleurs(250, 120); }},
        {"fuite.jpg", [] { return perspective(250, 180); }},
    };
    bool ok = true;
    for (const Image &i : images)
        ok = enregistrer(dossier, QString::fromLatin1(i.nom), i.dessin()) && ok;
    return ok;
}

} // namespace medias
