#include "Medias.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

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
        const int debut = qRound(double(cumul) * etendue / total);
        cumul += b.poids;
        const int fin = qRound(double(cumul) * etendue / total);
        const QRect r = verticales ? QRect(debut, 0, fin - debut, hauteur)
                                   : QRect(0, debut, largeur, fin - debut);
        p.fillRect(r, b.couleur);
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, largeur - 1, hauteur - 1);
    return img;
}

QImage toile(int largeur, int hauteur)
{
    QImage img(largeur, hauteur, QImage::Format_RGB32);
    img.fill(QColor(0xFA, 0xF8, 0xF0));
    return img;
}

const QColor encre(0x20, 0x28, 0x40);

// A clock face without figures: 60 minute marks, longer hour marks, a short
// thick hour hand and a long thin minute hand.
QImage horloge(int cote, int heures, int minutes)
{
    QImage img = toile(cote, cote);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(cote / 2.0, cote / 2.0);
    const double r = cote * 0.46;
    p.setPen(QPen(encre, r * 0.06));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 60; ++i) {
        const double a = qDegreesToRadians(i * 6.0);
        const bool heure = i % 5 == 0;
        const bool quart = i % 15 == 0;
        const double debut = r * (quart ? 0.74 : heure ? 0.80 : 0.88);
        p.setPen(QPen(encre, r * (heure ? 0.05 : 0.015), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * debut,
                   c + QPointF(std::sin(a), -std::cos(a)) * r * 0.93);
    }
    auto aiguille = [&](double degres, double longueur, double epaisseur) {
        const double a = qDegreesToRadians(degres);
        p.setPen(QPen(encre, epaisseur, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c - QPointF(std::sin(a), -std::cos(a)) * r * 0.12,
                   c + QPointF(std::sin(a), -std::cos(a)) * longueur);
    };
    aiguille((heures % 12 + minutes / 60.0) * 30.0, r * 0.50, r * 0.09);
    aiguille(minutes * 6.0, r * 0.80, r * 0.045);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x30, 0x30));
    p.drawEllipse(c, r * 0.06, r * 0.06);
    return img;
}

QPolygonF polygoneRegulier(QPointF centre, double rayon, int cotes, double departDegres)
{
    QPolygonF poly;
    for (int i = 0; i < cotes; ++i) {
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
    const QPointF f[4] = {o, o + QPointF(a, 0), o + QPointF(a, a), o + QPointF(0, a)};
    QPointF b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = f[i] + d;

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9C, 0xC8, 0xE8));
    p.drawPolygon(QPolygonF({f[0], f[1], f[2], f[3]}));
    p.setBrush(QColor(0xC6, 0xE0, 0xF4));
    p.drawPolygon(QPolygonF({f[0], b[0], b[1], f[1]}));
    p.setBrush(QColor(0x76, 0xA8, 0xD0));
    p.drawPolygon(QPolygonF({f[1], b[1], b[2], f[2]}));

    QPen cache(encre, 1.6, Qt::DashLine);
    p.setPen(cache);
    p.drawLine(b[3], b[0]);
    p.drawLine(b[3], b[2]);
    p.drawLine(b[3], f[3]);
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
    const QPointF cote(largeur * 0.86, hauteur * 0.86);
    p.setPen(QPen(encre, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xE8, 0xD5, 0xF2));
    p.drawPolygon(QPolygonF({droit, haut, cote}));
    const double m = hauteur * 0.13;
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(
        QPolygonF({droit + QPointF(0, -m), droit + QPointF(m, -m), droit + QPointF(m, 0)}));
    return img;
}

bool enregistrer(const QString &dossier, const QString &nom, const QImage &img)
{
    const QString chemin = QDir(dossier).filePath(nom);
    QImageWriter w(chemin);
    if (nom.endsWith(QStringLiteral(".jpg")))
        w.setQuality(95);
    if (!w.write(img)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(chemin), qPrintable(w.errorString()));
        return false;
    }
    return true;
}

} // namespace

bool ecrireImages(const QString &dossier)
{
    const QColor blanc(Qt::white), noir(Qt::black);
    struct Image {
        const char *nom;
        std::function<QImage()> dessin;
    };
    // Official band colours; sizes follow each flag's proportions.
    const std::vector<Image> images = {
        // Size 2 (x2): 120 x 80.
        {"drapit.jpg",
         [&] {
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
             return drapeau(240, 160, false, {{"#FCD116", 2}, {"#003893"}, {"#CE1126"}});
         }},
        {"cube.jpg", [] { return cube(190); }},
        {"horl2.jpg", [] { return horloge(190, 9, 30); }},
        // Size 3 (x3): at most 86 x 65.
        {"drapie.jpg",
         [&] {
             return drapeau(86, 43, true, {{"#169B62"}, {blanc}, {"#FF883E"}});
         }},
        {"draplt.jpg",
         [&] {
             return drapeau(85, 51, false, {{"#FDB913"}, {"#006A44"}, {"#C1272D"}});
         }},
        {"angle.jpg", [] { return angleObtus(86, 65); }},
        {"triangle.bmp", [] { return triangleRectangle(86, 65); }},
    };
    bool ok = true;
    for (const Image &i : images)
        ok = enregistrer(dossier, QString::fromLatin1(i.nom), i.dessin()) && ok;
    return ok;
}

} // namespace medias
