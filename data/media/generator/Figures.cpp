// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures: the main menu's animated owlet (six frames), its
// twinkling star and surprise picture, and the skirmish pictures of the game
// window (lightning, shield, padlock, two arrows).
#include "Gif.h"
#include "Media.h"
#include "Rng.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace
{

// Stroke colour shared by most outlines here; the star, lightning, shield, padlock and arrow pick
// their own darker edge colours instead.
const QColor kInk(46, 30, 22); // outlines

// Starts each picture that needs see-through corners: ARGB32 filled with transparent, so only
// painted pixels end up opaque when writeGif quantises with its alpha threshold of 128.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Round caps and joins keep thick outlines soft at path corners and line ends, e.g. the belly
// marks and the beak tip.
QPen inkPen(double width)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- The owlet -------------------------------------------------------------

// One frame of the owlet waving hello: `wave` in [0, 1] raises its right
// wing, `lean` tilts it (degrees), `bob` lifts it (pixels).
QImage owlet(double wave, double lean, double bob)
{
    QImage image = canvas(96, 96);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The four steps make (48, 90), the spot between the feet, the pivot for both the lean
    // rotation and the 0.92 shrink, then lift everything by bob pixels; with bob = 2 the feet rest
    // at y = 88 instead of 90.
    p.translate(48, 90 - bob);
    p.rotate(lean);
    p.scale(0.92, 0.92); // room for the raised wing
    p.translate(-48, -90);

    // Feet.
    p.setPen(inkPen(1.5));
    p.setBrush(QColor(242, 150, 40));
    // Each foot is a half-dome 12 pixels wide whose flat base lies on y = 90, the pivot line, so
    // the feet never slide sideways when the owlet leans.
    for (double fx : {39.0, 57.0}) {
        QPainterPath foot;
        foot.moveTo(fx - 6, 90);
        foot.cubicTo(fx - 6, 84, fx + 6, 84, fx + 6, 90);
        foot.closeSubpath();
        p.drawPath(foot);
    }

    // Left wing (at rest), behind the body.
    QLinearGradient wingShade(0, 50, 0, 85);
    wingShade.setColorAt(0, QColor(150, 92, 46));
    wingShade.setColorAt(1, QColor(110, 64, 30));
    p.setPen(inkPen(2.0));
    p.setBrush(wingShade);
    // save/restore scopes the wing's own translate and rotate, so the body drawn afterwards still
    // uses the frame-wide transform set above.
    p.save();
    p.translate(25, 56);
    p.rotate(12);
    p.drawEllipse(QPointF(0, 12), 9, 17);
    p.restore();

    // Right wing, waving: it turns about the shoulder.
    p.save();
    p.translate(71, 56);
    // The wing rests at -12 degrees, mirroring the left wing's +12, and swings up by 140 degrees
    // at full wave; wave = 0.75 gives -117 degrees.
    p.rotate(-12 - 140 * wave);
    p.drawEllipse(QPointF(0, 12), 9, 17);
    // The two feather strokes are drawn inside the same save/restore, so they turn with the waving
    // wing.
    p.setPen(QPen(QColor(90, 52, 24), 1.2));
    p.drawLine(QPointF(-3, 16), QPointF(-1, 24));
    p.drawLine(QPointF(3, 16), QPointF(1, 24));
    p.restore();

    // Body and head: one round shape with two ear tufts.
    QPainterPath body;
    body.addEllipse(QPointF(48, 58), 27, 31);
    QPainterPath tufts;
    tufts.moveTo(26, 40);
    tufts.lineTo(24, 20);
    tufts.lineTo(40, 31);
    tufts.closeSubpath();
    tufts.moveTo(70, 40);
    tufts.lineTo(72, 20);
    tufts.lineTo(56, 31);
    tufts.closeSubpath();
    QRadialGradient fur(QPointF(42, 44), 40);
    fur.setColorAt(0, QColor(214, 146, 78));
    fur.setColorAt(1, QColor(158, 96, 44));
    p.setPen(inkPen(2.0));
    p.setBrush(fur);
    // The body is drawn after both wings, so it hides their inner halves; uniting it with the
    // tufts gives one outline with no seam where a tuft meets the head.
    p.drawPath(body.united(tufts));

    // Belly with little feather marks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 230, 190));
    // Drawn without a pen over the body's fill, so the pale belly has no outline of its own.
    p.drawEllipse(QPointF(48, 70), 16, 17);
    p.setPen(QPen(QColor(176, 120, 66), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF &v :
         {QPointF(42, 64), QPointF(54, 64), QPointF(48, 71), QPointF(42, 78), QPointF(54, 78)}) {
        p.drawLine(v + QPointF(-2.5, -1.5), v);
        p.drawLine(v, v + QPointF(2.5, -1.5));
    }

    // Face disc, eyes looking towards the waving wing, beak and cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 214, 168));
    p.drawEllipse(QPointF(38, 46), 13, 12);
    p.drawEllipse(QPointF(58, 46), 13, 12);
    // Irises and pupils slide right by up to 1.5 pixels as the wing rises, while the white
    // eyeballs stay put; at wave = 0.35 the shift is 0.525 pixels.
    const double look = 1.5 * wave;
    for (double ex : {38.0, 58.0}) {
        p.setPen(inkPen(1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex, 46), 9.5, 9.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 160, 30));
        p.drawEllipse(QPointF(ex + look, 46.5), 6.5, 6.5);
        p.setBrush(QColor(20, 14, 10));
        p.drawEllipse(QPointF(ex + look, 46.5), 4.0, 4.0);
        p.setBrush(Qt::white);
        // The highlight sits up and to the left of the pupil centre and moves with the pupil.
        p.drawEllipse(QPointF(ex + look - 1.6, 44.6), 1.6, 1.6);
    }
    // Alpha 170 lets the body colour show through the cheeks, giving a blush rather than a solid
    // spot.
    p.setBrush(QColor(246, 128, 120, 170));
    p.drawEllipse(QPointF(30, 57), 4, 2.5);
    p.drawEllipse(QPointF(66, 57), 4, 2.5);
    QPainterPath beak;
    beak.moveTo(44, 54);
    beak.lineTo(52, 54);
    beak.lineTo(48, 61);
    beak.closeSubpath();
    // The beak comes last so it overlaps the inner edges of both face discs.
    p.setPen(inkPen(1.3));
    p.setBrush(QColor(250, 190, 40));
    p.drawPath(beak);
    return image;
}

// --- The star --------------------------------------------------------------

QPainterPath starPath(QPointF c, double outer, double inner, int points, double turn = -90)
{
    // Vertices alternate between the outer and inner radius, 180/points degrees apart, starting at
    // `turn`; with y pointing down, -90 puts the first point straight up. For points = 5 the
    // vertices fall every 36 degrees: -90, -54, -18, and so on.
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = (turn + 180.0 * i / points) * M_PI / 180.0;
        const double r = i % 2 == 0 ? outer : inner;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        // The first vertex opens the path and the rest are joined to it; closeSubpath then adds
        // the last edge back to that first point.
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QImage star()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(16, 16);
    // A four-pointed glint behind a golden five-pointed star.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 210));
    // A thin-waisted four-point star turned to -45 degrees, so its spikes point diagonally and
    // stick out between the gold star's arms; it reaches 15.5 pixels, almost the canvas edge.
    p.drawPath(starPath(c, 15.5, 2.2, 4, -45));
    QRadialGradient gold(c + QPointF(-2, -3), 13);
    gold.setColorAt(0, QColor(255, 255, 230));
    gold.setColorAt(0.35, QColor(255, 224, 80));
    gold.setColorAt(1, QColor(232, 150, 20));
    p.setPen(QPen(QColor(150, 80, 10), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    // The gold star sits one pixel lower than the glint, and the gradient's bright centre is
    // offset up and left for a lit look.
    p.drawPath(starPath(c + QPointF(0, 1), 13, 5.6, 5));
    return image;
}

// --- The surprise ------------------------------------------------------------

// A little green visitor bursting out of a gift box, among confetti.
QImage surprise()
{
    // Opaque RGB32 with no transparent fill, because this picture is saved as JPEG, which keeps no
    // alpha; the yellow fillRect below sets every pixel.
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF burst(100, 70);
    p.fillRect(image.rect(), QColor(255, 214, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 178, 60));
    // Sixteen slices of 22.5 degrees each; stepping i by two paints every other slice as a ray,
    // eight in all. The 220-pixel length from (100, 70) reaches past every corner of the 200x150
    // image.
    for (int i = 0; i < 16; i += 2) {
        QPainterPath ray;
        ray.moveTo(burst);
        for (int k : {i, i + 1}) {
            const double a = 2 * M_PI * k / 16;
            ray.lineTo(burst + QPointF(220 * std::cos(a), 220 * std::sin(a)));
        }
        ray.closeSubpath();
        p.drawPath(ray);
    }

    // Built from a constant seed rather than anything that changes between builds.
    Rng rng(404);
    const QColor confetti[] = {
        {230, 40, 80}, {40, 120, 230}, {40, 180, 90}, {150, 60, 200}, {250, 250, 250}};
    for (int i = 0; i < 40; ++i) {
        p.save();
        // Confetti centres stay within x 5 to 195 and y 5 to 110, leaving the bottom strip to the
        // box; all pieces are painted before the figure, so they sit behind it.
        p.translate(rng.range(5, 195), rng.range(5, 110));
        p.rotate(rng.range(0, 180));
        p.setBrush(confetti[rng.below(5)]);
        p.drawRect(QRectF(-3, -1.5, 6, 3));
        p.restore();
    }

    // skinDark is used only as the outer colour of the head's shading; the arms and body use plain
    // skin.
    const QColor skin(120, 210, 90), skinDark(70, 150, 50);
    p.setPen(inkPen(2.0));
    // Antennae.
    for (double side : {-1.0, 1.0}) {
        p.setBrush(Qt::NoBrush);
        QPainterPath stalk;
        // Each antenna mirrors its twin through `side`: it rises from x = 100 ± 10 at the head top
        // and ends in a pink ball near x = 100 ± 25.
        stalk.moveTo(100 + side * 10, 36);
        stalk.quadTo(100 + side * 16, 18, 100 + side * 24, 14);
        p.drawPath(stalk);
        p.setBrush(QColor(250, 90, 140));
        p.drawEllipse(QPointF(100 + side * 25, 13), 5, 5);
    }
    // Arms raised in joy.
    p.setBrush(skin);
    for (double side : {-1.0, 1.0}) {
        QPainterPath arm;
        // Each arm is a closed band between two curves, ending at a round hand centred at x = 100
        // ± 48; both arms use the same `side` mirroring as the antennae.
        arm.moveTo(100 + side * 20, 92);
        arm.quadTo(100 + side * 38, 84, 100 + side * 44, 62);
        arm.lineTo(100 + side * 52, 64);
        arm.quadTo(100 + side * 46, 94, 100 + side * 24, 102);
        arm.closeSubpath();
        p.drawPath(arm);
        p.drawEllipse(QPointF(100 + side * 48, 58), 7, 7);
    }
    // Body and head.
    p.drawRoundedRect(QRectF(78, 84, 44, 40), 14, 14);
    QRadialGradient headShade(QPointF(92, 48), 40);
    headShade.setColorAt(0, skin.lighter(115));
    headShade.setColorAt(1, skinDark);
    p.setBrush(headShade);
    p.drawEllipse(QPointF(100, 60), 30, 27);
    // Big black eyes with shine, open mouth of delight.
    for (double side : {-1.0, 1.0}) {
        p.save();
        // Each eye turns about its own centre, -18 degrees on the left and +18 on the right, so
        // the two tilt in opposite directions.
        p.translate(100 + side * 12, 56);
        p.rotate(side * -18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 30));
        p.drawEllipse(QPointF(0, 0), 8, 11);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(-2.5, -4), 2.6, 3.2);
        p.restore();
    }
    // Closing the quadratic curve with a straight top edge gives a filled half-moon mouth.
    QPainterPath mouth;
    mouth.moveTo(88, 72);
    mouth.quadTo(100, 86, 112, 72);
    mouth.closeSubpath();
    p.setPen(inkPen(1.6));
    p.setBrush(QColor(150, 30, 50));
    p.drawPath(mouth);

    // The gift box in front, its lid thrown up to the left.
    QLinearGradient boxShade(0, 104, 0, 150);
    boxShade.setColorAt(0, QColor(230, 50, 60));
    boxShade.setColorAt(1, QColor(160, 20, 40));
    p.setPen(inkPen(2.0));
    p.setBrush(boxShade);
    // Painted after the figure, the box hides the lower body from y = 106 down; its bottom edge at
    // y = 154 runs past the 150-pixel image.
    p.drawRect(QRectF(60, 106, 80, 48));
    p.setBrush(QColor(250, 200, 50));
    p.drawRect(QRectF(94, 106, 12, 48));
    p.save();
    // The lid is built around its own centre and then turned about the pivot (27, 103), up to the
    // left of the box.
    p.translate(27, 103);
    p.rotate(-32);
    p.setBrush(boxShade);
    p.drawRect(QRectF(-28, -8, 56, 16));
    p.setBrush(QColor(250, 200, 50));
    p.drawRect(QRectF(-6, -8, 12, 16));
    p.restore();
    return image;
}

// --- Skirmish pictures ------------------------------------------------------

QImage lightning()
{
    // A single closed zigzag; the gradient runs corner to corner from pale at the top to deep
    // orange at the bottom.
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bolt;
    bolt.moveTo(20, 1.5);
    bolt.lineTo(6.5, 17.5);
    bolt.lineTo(14.5, 17.5);
    bolt.lineTo(10, 30.5);
    bolt.lineTo(26, 12.5);
    bolt.lineTo(18, 12.5);
    bolt.lineTo(24.5, 1.5);
    bolt.closeSubpath();
    QLinearGradient yellow(8, 2, 24, 30);
    yellow.setColorAt(0, QColor(255, 250, 170));
    yellow.setColorAt(0.5, QColor(255, 220, 40));
    yellow.setColorAt(1, QColor(245, 150, 10));
    // Miter joins keep the bolt's corners sharp, unlike the round joins used elsewhere.
    p.setPen(QPen(QColor(110, 60, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(yellow);
    p.drawPath(bolt);
    return image;
}

QImage shield()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // A flat top edge, straight sides down to y = 14, then two mirrored curves that meet at the
    // point (16, 30.5).
    outline.moveTo(4, 4);
    outline.lineTo(28, 4);
    outline.lineTo(28, 14);
    outline.cubicTo(28, 22, 22, 27, 16, 30.5);
    outline.cubicTo(10, 27, 4, 22, 4, 14);
    outline.closeSubpath();
    QLinearGradient steel(4, 4, 28, 30);
    steel.setColorAt(0, QColor(236, 240, 246));
    steel.setColorAt(1, QColor(128, 138, 156));
    p.setPen(QPen(QColor(30, 34, 48), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(steel);
    p.drawPath(outline);
    // The blue field inside the steel rim, with a golden cross.
    const QPainterPath field =
        QTransform().translate(16, 16).scale(0.74, 0.74).translate(-16, -16).map(outline);
    QLinearGradient blue(6, 6, 26, 28);
    blue.setColorAt(0, QColor(60, 120, 220));
    blue.setColorAt(1, QColor(20, 50, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // The blue field is the outline shrunk to 74% about the centre (16, 16): a point p goes to 16
    // + 0.74 * (p - 16), so the corner (4, 4) becomes about (7.1, 7.1). This leaves a steel rim of
    // even proportion all round.
    p.drawPath(field);
    p.setBrush(QColor(250, 204, 60));
    // The two bars overlap at the crossing. simplified() merges them into one outline, so the
    // even-odd fill does not leave a hole where they meet. Intersecting with the field trims the
    // cross to the blue area.
    p.drawPath(field.intersected([] {
        QPainterPath cross;
        cross.addRect(14, 4, 4, 26);
        cross.addRect(6, 11, 20, 4);
        return cross.simplified();
    }()));
    return image;
}

QImage padlock()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shackle: a thick steel loop drawn twice for its outline.
    QPainterPath loop;
    loop.moveTo(14, 24);
    loop.lineTo(14, 15);
    // In Qt, angle 180 is the left side, and a negative sweep passes over the top, so the arc
    // joins the left leg at x = 14 to the right leg at x = 34.
    loop.arcTo(QRectF(14, 5, 20, 20), 180, -180);
    loop.lineTo(34, 24);
    p.setBrush(Qt::NoBrush);
    // A wide dark stroke with a narrower light one on top leaves a dark edge 1.5 pixels wide on
    // each side of the shackle. Flat caps stop the legs at y = 24, inside the body that is painted
    // later from y = 21.
    p.setPen(QPen(QColor(40, 40, 48), 7.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(loop);
    p.setPen(QPen(QColor(190, 196, 206), 4.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(loop);
    // The body.
    QLinearGradient brass(8, 22, 40, 46);
    brass.setColorAt(0, QColor(255, 222, 110));
    brass.setColorAt(1, QColor(196, 128, 20));
    p.setPen(QPen(QColor(80, 48, 8), 1.8));
    p.setBrush(brass);
    p.drawRoundedRect(QRectF(7, 21, 34, 24), 4, 4);
    QPainterPath keyhole;
    keyhole.addEllipse(QPointF(24, 30), 3.6, 3.6);
    QPainterPath slot;
    slot.moveTo(22.2, 31);
    slot.lineTo(25.8, 31);
    slot.lineTo(26.6, 39);
    slot.lineTo(21.4, 39);
    slot.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 24, 8));
    // The round hole and the flared slot are united into one shape, so they fill as a single
    // keyhole.
    p.drawPath(keyhole.united(slot));
    return image;
}

// An upward arrow; the downward one is its mirror image.
QImage arrowUp()
{
    QImage image = canvas(32, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(16, 2);
    arrow.lineTo(30, 21);
    arrow.lineTo(21, 21);
    arrow.lineTo(21, 46);
    arrow.lineTo(11, 46);
    arrow.lineTo(11, 21);
    arrow.lineTo(2, 21);
    arrow.closeSubpath();
    // A horizontal gradient, light left and dark right, shades the arrow across its width;
    // mirroring vertically for the down arrow leaves that shading unchanged.
    QLinearGradient red(0, 0, 32, 0);
    red.setColorAt(0, QColor(255, 110, 90));
    red.setColorAt(0.5, QColor(228, 30, 36));
    red.setColorAt(1, QColor(150, 10, 20));
    p.setPen(QPen(QColor(70, 0, 8), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(red);
    p.drawPath(arrow);
    return image;
}

bool writeJpeg(const QString &dir, const QString &name, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes to memory at quality 92 first, so writeFile is only reached when the JPEG encoding
    // succeeded.
    return image.save(&buffer, "JPEG", 92) && writeFile(dir, name, bytes);
}

} // namespace

bool writeFigures(const QString &dir)
{
    // Six frames of a wave: up, then down again, the body following a little.
    const double waves[6] = {0.0, 0.35, 0.75, 1.0, 0.75, 0.35};
    // Frame n gets lean = -5 * wave degrees and bob = 2 * wave pixels; the peak frame 3 (wave 1)
    // leans -5 degrees and rises 2 pixels, while frame 0 is the rest pose.
    for (int n = 0; n < 6; ++n) {
        const QImage frame = owlet(waves[n], -5.0 * waves[n], 2.0 * waves[n]);
        // The frame number fills %1, giving six names that differ only in the digit 0 to 5; the
        // first failed write stops the loop.
        if (!writeGif(dir, QStringLiteral("bebe15%1.gif").arg(n), frame))
            return false;
    }
    // Drawn once: the down arrow is this image flipped vertically, so the two arrows always match.
    const QImage up = arrowUp();
    // The && chain writes the files in this order and stops at the first failure, so later files
    // are not written.
    return writeGif(dir, QStringLiteral("etoile.gif"), star()) &&
           writeJpeg(dir, QStringLiteral("surprise.jpg"), surprise()) &&
           writeGif(dir, QStringLiteral("eclair.gif"), lightning()) &&
           writeGif(dir, QStringLiteral("bouclier.gif"), shield()) &&
           writeGif(dir, QStringLiteral("cadenas.gif"), padlock()) &&
           writeGif(dir, QStringLiteral("fleche_haut.gif"), up) &&
           writeGif(dir, QStringLiteral("fleche_bas.gif"), up.mirrored(false, true));
}
