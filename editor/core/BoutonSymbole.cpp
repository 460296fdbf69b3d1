// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoutonSymbole.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

BoutonSymbole::BoutonSymbole(const QString &code, QWidget *parent) : QPushButton(code, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void BoutonSymbole::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws the frame, hover and pressed states with the caption cleared, so the code
    // letter never shows under the drawn symbol.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);

    p.setRenderHint(QPainter::Antialiasing);
    // The symbol is a centred square of 62% of the smaller side: at the 40×34 size hint, s is 34 ×
    // 0.62 ≈ 21 pixels.
    const qreal s = qMin(width(), height()) * 0.62;
    const QRectF r(QPointF(width() / 2.0 - s / 2, height() / 2.0 - s / 2), QSizeF(s, s));
    // Dark ink while enabled, grey once disabled, so a closed button also looks closed.
    const QColor encre = isEnabled() ? QColor(30, 45, 90) : QColor(150, 150, 150);
    // The pen thickens with the symbol, at s/14 and never below 1.2: for s ≈ 21 it is about 1.5.
    p.setPen(QPen(encre, qMax(1.2, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    if (text() == QStringLiteral("U")) {
        // Loudspeaker and two sound waves.
        QPainterPath hp;
        // The speaker body is one closed path, a box on the left and a cone widening to the middle
        // of the square, filled with the ink.
        hp.moveTo(r.left(), r.top() + s * 0.36);
        hp.lineTo(r.left() + s * 0.22, r.top() + s * 0.36);
        hp.lineTo(r.left() + s * 0.5, r.top() + s * 0.1);
        hp.lineTo(r.left() + s * 0.5, r.top() + s * 0.9);
        hp.lineTo(r.left() + s * 0.22, r.top() + s * 0.64);
        hp.lineTo(r.left(), r.top() + s * 0.64);
        hp.closeSubpath();
        p.setBrush(encre);
        p.drawPath(hp);
        p.setBrush(Qt::NoBrush);
        const QPointF c(r.left() + s * 0.5, r.center().y());
        // Two waves centred on the cone's front edge, of radius 0.22s and 0.4s, each a 90° arc
        // from -45°; Qt counts arc angles in sixteenths of a degree.
        for (qreal k : {0.22, 0.4})
            p.drawArc(QRectF(c.x() - s * k, c.y() - s * k, 2 * s * k, 2 * s * k), -45 * 16,
                      90 * 16);
    } else if (text() == QStringLiteral("µ")) {
        // A framed picture: a mountain under the sun.
        const QRectF cadre = r.adjusted(0, s * 0.12, 0, -s * 0.12);
        p.setBrush(QColor(235, 242, 255));
        p.drawRoundedRect(cadre, s * 0.06, s * 0.06);
        QPainterPath mont;
        mont.moveTo(cadre.left() + s * 0.08, cadre.bottom() - s * 0.08);
        mont.lineTo(cadre.left() + s * 0.38, cadre.top() + s * 0.3);
        mont.lineTo(cadre.left() + s * 0.58, cadre.top() + s * 0.5);
        mont.lineTo(cadre.left() + s * 0.72, cadre.top() + s * 0.38);
        mont.lineTo(cadre.right() - s * 0.08, cadre.bottom() - s * 0.08);
        mont.closeSubpath();
        p.setBrush(QColor(60, 140, 90));
        p.drawPath(mont);
        p.setBrush(QColor(240, 180, 40));
        // The sun sits in the frame's upper right corner, above the mountain.
        p.drawEllipse(QPointF(cadre.right() - s * 0.24, cadre.top() + s * 0.2), s * 0.08, s * 0.08);
    } else {
        // Any other code is drawn as plain centred text.
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}
