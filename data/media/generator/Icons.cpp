// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' icons: each is drawn once as a list of shapes on a 256-unit
// square, then painted into PNG files of 256, 128 and 48 pixels and written
// out as SVG, so that the bitmaps and the scalable icon match.
#include "Media.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <vector>

namespace
{

// Describes a fill in a form that brush() can paint and svg() can write out as the same gradient;
// kind says which of the other fields apply.
struct Paint {
    enum Kind { None, Solid, Linear, Radial } kind = None;
    QColor colour;
    QPointF a, b; // linear: from a to b; radial: centre a
    double radius = 0;
    QGradientStops stops;
};

// One layer of a Drawing; the layers are painted, and written to SVG, in vector order, so later
// shapes cover earlier ones.
struct Shape {
    QPainterPath path;
    Paint fill;
    // A width of 0 means no stroke at all, whatever the colour.
    QColor stroke = Qt::transparent;
    double width = 0;
};

using Drawing = std::vector<Shape>;

// The brace lists follow Paint's field order: kind, colour, a, b, radius, stops.
Paint solid(QColor c)
{
    return {Paint::Solid, c, {}, {}, 0, {}};
}
Paint linear(QPointF a, QPointF b, QColor from, QColor to)
{
    return {Paint::Linear, {}, a, b, 0, {{0.0, from}, {1.0, to}}};
}
Paint radial(QPointF c, double r, QColor inner, QColor outer)
{
    return {Paint::Radial, {}, c, {}, r, {{0.0, inner}, {1.0, outer}}};
}

// Gradients use the same coordinates as the paths, so they scale along with the painter in
// writePng.
QBrush brush(const Paint &p)
{
    switch (p.kind) {
    case Paint::Solid: return p.colour;
    case Paint::Linear: {
        QLinearGradient g(p.a, p.b);
        g.setStops(p.stops);
        return g;
    }
    case Paint::Radial: {
        QRadialGradient g(p.a, p.radius);
        g.setStops(p.stops);
        return g;
    }
    case Paint::None: break;
    }
    return Qt::NoBrush;
}

void render(const Drawing &drawing, QPainter &p)
{
    for (const Shape &s : drawing) {
        p.setBrush(brush(s.fill));
        // Round caps and joins here match the stroke-linecap and stroke-linejoin that svg()
        // writes, so the PNGs and the SVG agree.
        p.setPen(s.width > 0 ? QPen(s.stroke, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                             : QPen(Qt::NoPen));
        p.drawPath(s.path);
    }
}

// Rounds to two decimals; with 8 significant digits, values up to 256 never switch to exponent
// form, and whole numbers print without a decimal point, e.g. 128.
QString num(double v)
{
    return QString::number(std::round(v * 100) / 100, 'g', 8);
}
QString colour(QColor c)
{
    return c.name(QColor::HexRgb);
}

// Covers only move, line and cubic elements. QPainterPath stores ellipses, rounded rectangles and
// arcs as cubics, so these come out as C commands too.
QString pathData(const QPainterPath &path)
{
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            parts << QStringLiteral("M") + num(e.x) + QStringLiteral(",") + num(e.y);
        } else if (e.isLineTo()) {
            parts << QStringLiteral("L") + num(e.x) + QStringLiteral(",") + num(e.y);
        } else if (e.isCurveTo()) {
            // A curve element holds the first control point; the two data elements after it hold
            // the second control point and the end point, so the loop skips past them.
            const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            parts << QStringLiteral("C") + num(e.x) + QStringLiteral(",") + num(e.y) +
                         QStringLiteral(" ") + num(c2.x) + QStringLiteral(",") + num(c2.y) +
                         QStringLiteral(" ") + num(end.x) + QStringLiteral(",") + num(end.y);
            i += 2;
        }
    }
    return parts.join(u' ');
}

// Each shape becomes one path element; each gradient fill gets a numbered id g1, g2 and so on in
// the defs, and the path refers to it through url(#id).
QByteArray svg(const Drawing &drawing, const QString &title)
{
    QString defs, body;
    int gradients = 0;
    for (const Shape &s : drawing) {
        QString fill = QStringLiteral("none");
        if (s.fill.kind == Paint::Solid) {
            fill = colour(s.fill.colour);
        } else if (s.fill.kind != Paint::None) {
            // userSpaceOnUse puts gradient coordinates in the same 256-unit space as the paths, as
            // the QGradient brushes use when painted.
            const QString id = QStringLiteral("g%1").arg(++gradients);
            QString stops;
            for (const auto &[at, c] : s.fill.stops)
                stops += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>")
                             .arg(num(at), colour(c));
            if (s.fill.kind == Paint::Linear)
                defs +=
                    QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                                   "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">%6</linearGradient>\n")
                        .arg(id, num(s.fill.a.x()), num(s.fill.a.y()), num(s.fill.b.x()),
                             num(s.fill.b.y()), stops);
            else
                defs +=
                    QStringLiteral("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                                   "cx=\"%2\" cy=\"%3\" r=\"%4\">%5</radialGradient>\n")
                        .arg(id, num(s.fill.a.x()), num(s.fill.a.y()), num(s.fill.radius), stops);
            fill = QStringLiteral("url(#%1)").arg(id);
        }
        QString stroke;
        // Stroke attributes are written only for shapes that render() strokes, i.e. those with a
        // width above 0.
        if (s.width > 0)
            stroke = QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" "
                                    "stroke-linejoin=\"round\"")
                         .arg(colour(s.stroke), num(s.width));
        // Carries each path's fill rule over, so shapes drawn with the odd-even rule fill the same
        // way in the SVG.
        const QString rule = s.path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                                  : QStringLiteral("nonzero");
        body += QStringLiteral("<path d=\"%1\" fill=\"%2\" fill-rule=\"%3\"%4/>\n")
                    .arg(pathData(s.path), fill, rule, stroke);
    }
    // The size and viewBox fix the 256-unit square every drawing is built on.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                       "viewBox=\"0 0 256 256\">\n<title>%1</title>\n<defs>\n%2</defs>\n%3</svg>\n")
            .arg(title, defs, body);
    return text.toUtf8();
}

QPainterPath circle(QPointF c, double r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// The first point starts the path and each later one adds a line; an empty list gives an empty
// path.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : points) {
        first ? p.moveTo(pt) : p.lineTo(pt);
        first = false;
    }
    if (closed)
        p.closeSubpath();
    return p;
}

// A question mark drawn as a stroke: hook, stem and dot, centred on x = cx.
void questionMark(Drawing &d, double cx, double top, double size, QColor ink, QColor outline)
{
    // r is the hook's radius and w its stroke width, both in proportion to size. For the game icon
    // (size 102, top 78): r = 26.52 and w = 20.4.
    const double r = size * 0.26, w = size * 0.2;
    QPainterPath hook;
    // The arc's box starts half a stroke below top, so the stroke's outer edge touches top
    // exactly.
    const QRectF arc(cx - r, top + w / 2, 2 * r, 2 * r);
    hook.arcMoveTo(arc, 180);
    // Starting at the left (180 degrees), the -225 sweep passes over the top and ends at the lower
    // right, at 315 degrees.
    hook.arcTo(arc, 180, -225);
    const QPointF end = hook.currentPosition();
    // Game icon example: the stem starts at 78 + 10.2 + 53.04 + 12.24 = 153.48 and stops 8.16
    // lower; the dot is centred at 167.76 with a radius of about 12.65.
    const double stemTop = top + w / 2 + 2 * r + size * 0.12;
    hook.quadTo(QPointF(cx, end.y() + size * 0.04), QPointF(cx, stemTop));
    hook.lineTo(cx, stemTop + size * 0.08);
    const QPointF dot(cx, top + size - w * 0.6);
    // When outline is valid, a wider stroke and a bigger dot are added first, in the outline
    // colour, so they show as a border around the ink.
    if (outline.isValid()) {
        d.push_back({hook, {}, outline, w + size * 0.09});
        d.push_back({circle(dot, w * 0.62 + size * 0.045), solid(outline)});
    }
    // The empty Paint means the hook is stroked only, not filled.
    d.push_back({hook, {}, ink, w});
    d.push_back({circle(dot, w * 0.62), solid(ink)});
}

// The game: a rose window with a big question mark at its heart.
Drawing gameIcon()
{
    Drawing d;
    const QPointF c(128, 128);
    const QColor lead(40, 36, 46);
    // A dark disc under everything; it shows through the gaps between the panes as lead.
    d.push_back({circle(c, 120), solid(lead)});
    const QColor panes[] = {{40, 90, 200},  {200, 40, 60},  {30, 150, 90}, {240, 170, 30},
                            {120, 60, 180}, {20, 150, 170}, {220, 90, 40}, {60, 120, 220}};
    const double inner = 66, outer = 110;
    for (int k = 0; k < 8; ++k) {
        // Pane k spans 45 degrees starting at k * 45 + 22.5, in Qt's counterclockwise angles.
        const double a0 = k * 45.0 + 22.5, a1 = a0 + 45.0;
        QPainterPath wedge;
        wedge.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0);
        wedge.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0, 45.0);
        // The outer arc runs forward and the inner arc back, so each wedge closes as a ring
        // segment.
        wedge.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), a1, -45.0);
        wedge.closeSubpath();
        // The sine is negated because y grows downward while Qt's arc angles turn counterclockwise
        // on screen. For k = 0 the middle angle is 45 degrees, at radius 88, so the glow sits near
        // (190.2, 65.8), up and to the right.
        const double mid = (a0 + 22.5) * M_PI / 180.0, rm = (inner + outer) / 2;
        const QPointF glow = c + QPointF(rm * std::cos(mid), -rm * std::sin(mid));
        d.push_back({wedge, radial(glow, 40, panes[k].lighter(150), panes[k]), lead, 7});
    }
    // Painted after the panes, the pale centre disc, with its 8-unit lead stroke, covers the
    // panes' inner edges.
    d.push_back({circle(c, inner),
                 radial(c - QPointF(16, 20), 80, QColor(255, 252, 236), QColor(226, 214, 180)),
                 lead, 8});
    // A question mark of size 102 starting at y = 78 runs down to y = 180, almost centred in the
    // disc's 62 to 194.
    questionMark(d, 128, 78, 102, QColor(30, 60, 150), QColor());
    return d;
}

// The editor: a question card being written with a pencil.
Drawing editorIcon()
{
    Drawing d;
    const QColor ink(50, 50, 70);
    QPainterPath card;
    // The card, 164 by 216 units; every other shape of the editor icon is drawn on top of it.
    card.addRoundedRect(QRectF(36, 20, 164, 216), 16, 16);
    d.push_back({card, linear({36, 20}, {200, 236}, QColor(255, 255, 255), QColor(226, 232, 240)),
                 QColor(60, 64, 90), 6});
    // The question: a blue disc with its mark, and two lines of text.
    d.push_back(
        {circle({80, 66}, 26), radial({72, 58}, 34, QColor(90, 150, 240), QColor(30, 70, 170))});
    // A size-40 mark from y = 46 ends at y = 86, inside the disc of radius 26 around y = 66.
    questionMark(d, 80, 46, 40, Qt::white, QColor());
    d.push_back({polyline({{120, 56}, {176, 56}}, false), {}, QColor(120, 126, 150), 9});
    d.push_back({polyline({{120, 80}, {160, 80}}, false), {}, QColor(120, 126, 150), 9});
    // Three answers, the second one ticked as the good one.
    for (int i = 0; i < 3; ++i) {
        // The answers sit at y = 128, 168 and 208; only the middle one gets green fill and strokes
        // and a longer line.
        const double y = 128 + 40.0 * i;
        const bool good = i == 1;
        d.push_back({circle({70, y}, 11), solid(good ? QColor(60, 180, 90) : QColor(255, 255, 255)),
                     good ? QColor(30, 120, 60) : ink, 4});
        d.push_back({polyline({{94, y}, {good ? 170.0 : 150.0, y}}, false),
                     {},
                     good ? QColor(40, 140, 70) : QColor(150, 156, 176),
                     8});
    }
    // The pencil, laid across the corner.
    const QTransform at = QTransform().translate(128, 214).rotate(-45);
    // In local coordinates the pencil lies along +x with its point at the origin; the transform
    // puts the point at (128, 214) and turns the pencil -45 degrees, so it rises up and to the
    // right.
    const QPainterPath tip = at.map(polyline({{0, 0}, {30, -13}, {30, 13}}, true));
    const QPainterPath lead = at.map(polyline({{0, 0}, {11, -5}, {11, 5}}, true));
    QPainterPath body;
    body.addRect(30, -13, 84, 26);
    QPainterPath band;
    band.addRect(114, -13, 12, 26);
    QPainterPath rubber;
    rubber.addRoundedRect(QRectF(126, -13, 20, 26), 6, 6);
    const QColor outline(60, 40, 20);
    // Parts are pushed from the far end toward the point, so the lead is painted last, over the
    // wooden tip.
    d.push_back({at.map(rubber), solid(QColor(240, 130, 150)), outline, 4});
    d.push_back({at.map(band), solid(QColor(180, 186, 196)), outline, 4});
    // The gradient runs across the pencil's width, from local y = -13 to 13, through the same
    // transform, so the shading follows the pencil's tilt.
    d.push_back({at.map(body),
                 linear(at.map(QPointF(70, -13)), at.map(QPointF(70, 13)), QColor(255, 220, 70),
                        QColor(236, 160, 20)),
                 outline, 4});
    d.push_back({tip, solid(QColor(246, 214, 160)), outline, 4});
    d.push_back({lead, solid(QColor(50, 50, 60))});
    return d;
}

bool writePng(const QString &dir, const QString &name, const Drawing &drawing, int size)
{
    // Premultiplied ARGB with a transparent fill keeps the area outside the shapes see-through in
    // the PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 256-unit drawing to the target size; at 48 pixels the factor is 0.1875.
    p.scale(size / 256.0, size / 256.0);
    render(drawing, p);
    // Ends painting before the image is saved, so the saved bytes hold everything drawn.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") && writeFile(dir, name, bytes);
}

} // namespace

bool writeIcons(const QString &dir)
{
    // Each name is used for both the file names and the SVG title.
    const std::pair<QString, Drawing> icons[] = {
        {QStringLiteral("malvidojeu"), gameIcon()},
        {QStringLiteral("malvidoedit"), editorIcon()},
    };
    for (const auto &[name, drawing] : icons) {
        // Writes four files per icon, 256, 128 and 48 pixel PNGs and the SVG, stopping at the
        // first failure; later icons are then not written.
        if (!writePng(dir, name + QStringLiteral(".png"), drawing, 256) ||
            !writePng(dir, name + QStringLiteral("-128.png"), drawing, 128) ||
            !writePng(dir, name + QStringLiteral("-48.png"), drawing, 48) ||
            !writeFile(dir, name + QStringLiteral(".svg"), svg(drawing, name)))
            return false;
    }
    return true;
}
