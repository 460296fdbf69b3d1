// SPDX-License-Identifier: GPL-3.0-or-later
#include "EtiquetteOmbree.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// Reads only the alpha channel: in the premultiplied format it measures how much the pixel is
// covered, whatever its colour.
int alpha(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

TEST(EtiquetteOmbree, LeFlouEtaleUnPointAutourDeLuiSansDeborder)
{
    // The lone opaque point sits in the middle of a 21×21 image, ten pixels from each edge, so the
    // blur can reach three pixels away without being clipped, and the zero checks four pixels away
    // test the spread itself, not the border.
    QImage image(21, 21, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(10, 10, qRgba(0, 0, 0, 255));
    EtiquetteOmbree::flouter(image, 1);

    EXPECT_GT(alpha(image, 10, 10), 0);
    EXPECT_LT(alpha(image, 10, 10), 255);
    // Three passes of radius 1 reach three pixels away, no further.
    EXPECT_GT(alpha(image, 13, 10), 0);
    EXPECT_GT(alpha(image, 10, 7), 0);
    EXPECT_EQ(alpha(image, 14, 10), 0);
    EXPECT_EQ(alpha(image, 10, 6), 0);
    // Equal alpha at the same distance left and right, and above and below, shows the blur spreads
    // evenly in both directions.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_EQ(alpha(image, 10 - d, 10), alpha(image, 10 + d, 10)) << d;
        EXPECT_EQ(alpha(image, 10, 10 - d), alpha(image, 10, 10 + d)) << d;
    }
    // The colour stays black: only the alpha spreads.
    EXPECT_EQ(qRed(image.pixel(11, 10)), 0);
}

TEST(EtiquetteOmbree, LeTexteJetteSonOmbreEnBasADroite)
{
    QWidget fond;
    fond.setAttribute(Qt::WA_DontShowOnScreen);
    fond.setStyleSheet(QStringLiteral("QWidget { background: white; }"
                                      "QLabel { background: transparent; color: red;"
                                      " font: bold 40px 'DejaVu Sans'; }"));
    fond.resize(200, 100);
    auto *etiquette = new EtiquetteOmbree(QStringLiteral("HH"), &fond);
    etiquette->setAlignment(Qt::AlignCenter);
    etiquette->setGeometry(0, 0, 200, 100);
    fond.show();
    const QImage image = fond.grab().toImage();

    // The text's own pixels are red; the shadow's are grey.
    QRect texte;
    // The bounding box of the text takes only pixels whose red beats green by more than 60: white
    // background and grey shadow have red close to green and stay out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > qGreen(c) + 60)
                texte |= QRect(x, y, 1, 1);
        }
    ASSERT_TRUE(texte.isValid());
    // Sums the darkness (255 minus green) down one column, over the rows the text spans; on white,
    // darkness can only come from text edges or shadow.
    auto ombreColonne = [&](int x) {
        int somme = 0;
        for (int y = texte.top(); y <= texte.bottom(); ++y)
            somme += 255 - qGreen(image.pixel(x, y));
        return somme;
    };
    auto ombreLigne = [&](int y) {
        int somme = 0;
        for (int x = texte.left(); x <= texte.right(); ++x)
            somme += 255 - qGreen(image.pixel(x, y));
        return somme;
    };
    // Two pixels beyond the right edge must hold more than twice the darkness found two pixels
    // before the left edge, and likewise below against above: the shadow falls down and to the
    // right.
    EXPECT_GT(ombreColonne(texte.right() + 2), 2 * ombreColonne(texte.left() - 2));
    EXPECT_GT(ombreLigne(texte.bottom() + 2), 2 * ombreLigne(texte.top() - 2));
    EXPECT_GT(ombreLigne(texte.bottom() + 2), 0);
    // Far from the text, the background is untouched.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}
