// SPDX-License-Identifier: GPL-3.0-or-later
// malvido_guide_clavier: draws the picture of the keyboard for the user
// guide, a French AZERTY keyboard with the keys of each player.
//
//   malvido_guide_clavier <picture.png>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// A key of width w moves x on by w + G, so n unit keys in a row span n × 48 − 4 pixels.
constexpr double U = 44; // one key
constexpr double G = 4;  // between keys
// The title is drawn at y 38, above Y0.
constexpr double X0 = 20, Y0 = 60;

// The players' colours, as in the game window.
const QColor Joueur[3] = {QColor("#ff6b4a"), QColor("#3cc85a"), QColor("#4aa8ff")};

// Picks how dessiner draws a key: Reponse and Speciale take the colour of Touche::joueur, the
// others fixed colours.
enum class Genre { Neutre, Reponse, Speciale, Espace, Verrou };

struct Touche {
    QRectF r;
    QString haut; // shifted character, or the whole caption
    QString bas;  // unshifted character (empty: one caption)
    Genre genre = Genre::Neutre;
    // Index into Joueur, 0 to 2.
    int joueur = 0;
};

// Neutral keys get a 1.5 px border, the other kinds 3 px, and Speciale keys are white with a
// dashed border. A key with no bas shows one centred, wrapped caption; otherwise the shifted sign
// sits top-left in 13 px and the unshifted one bottom-left in 17 px.
void dessiner(QPainter &p, const Touche &t)
{
    QColor fond("#f4f1ea"), bord("#8a8170"), texte("#2a2a2a");
    bool gras = false;
    Qt::PenStyle trait = Qt::SolidLine;
    switch (t.genre) {
    case Genre::Reponse:
        fond = Joueur[t.joueur];
        bord = fond.darker(170);
        texte = Qt::white;
        gras = true;
        break;
    case Genre::Speciale:
        fond = Qt::white;
        bord = texte = Joueur[t.joueur].darker(115);
        gras = true;
        trait = Qt::DashLine;
        break;
    case Genre::Espace:
        fond = QColor("#ffd84a");
        bord = QColor("#8a6a00");
        gras = true;
        break;
    case Genre::Verrou:
        fond = QColor("#fff3b0");
        bord = QColor("#c08a00");
        gras = true;
        break;
    case Genre::Neutre: break;
    }
    QPen stylo(bord, t.genre == Genre::Neutre ? 1.5 : 3, trait);
    p.setPen(stylo);
    p.setBrush(fond);
    p.drawRoundedRect(t.r, 6, 6);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(gras);
    p.setPen(texte);
    if (t.bas.isEmpty()) {
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(t.r, Qt::AlignCenter | Qt::TextWordWrap, t.haut);
        return;
    }
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(t.r.adjusted(7, 3, -3, -3), Qt::AlignLeft | Qt::AlignTop, t.haut);
    f.setPixelSize(17);
    p.setFont(f);
    p.drawText(t.r.adjusted(7, 3, -3, -5), Qt::AlignLeft | Qt::AlignBottom, t.bas);
}

// ajoute returns the x where the next key of the row starts, so each row is laid out by chaining
// calls.
std::vector<Touche> clavier()
{
    std::vector<Touche> ts;
    auto ajoute = [&ts](double x, double y, double l, double h, QString haut, QString bas = {},
                        Genre g = Genre::Neutre, int j = 0) {
        ts.push_back({QRectF(x, y, l, h), std::move(haut), std::move(bas), g, j});
        return x + l + G;
    };
    // 20 + 15 × 48 − 4 = 736; the last key of each row is stretched to this edge so the rows end
    // flush.
    const double droite = X0 + 15 * (U + G) - G; // right edge of the main block

    // Top row: player 1's answers and special keys.
    struct Chiffre {
        const char *haut, *bas;
        Genre g;
    };
    const Chiffre chiffres[] = {
        {"", "²", Genre::Neutre},    {"1", "&", Genre::Reponse},  {"2", "é", Genre::Reponse},
        {"3", "\"", Genre::Reponse}, {"4", "'", Genre::Speciale}, {"5", "(", Genre::Speciale},
        {"6", "-", Genre::Speciale}, {"7", "è", Genre::Neutre},   {"8", "_", Genre::Neutre},
        {"9", "ç", Genre::Neutre},   {"0", "à", Genre::Neutre},   {"°", ")", Genre::Neutre},
        {"+", "=", Genre::Neutre}};
    // After the thirteen keys x is 20 + 13 × 48 = 644, leaving 92 px for the backspace key.
    double x = X0, y = Y0;
    for (const Chiffre &c : chiffres)
        x = ajoute(x, y, U, U, QString::fromUtf8(c.haut), QString::fromUtf8(c.bas), c.g, 0);
    ajoute(x, y, droite - x, U, QStringLiteral("⟵"));

    // Keys made here belong to Joueur[1]: I, O and P are answer keys, K, L and M special keys.
    auto lettres = [&](double x0, const char *suite) {
        double xx = x0;
        for (const char *c = suite; *c; ++c) {
            const QChar l = QChar::fromLatin1(*c);
            Genre g = Genre::Neutre;
            if (QStringLiteral("IOP").contains(l))
                g = Genre::Reponse;
            else if (QStringLiteral("KLM").contains(l))
                g = Genre::Speciale;
            xx = ajoute(xx, y, U, U, QString(l), {}, g, 1);
        }
        return xx;
    };
    y += U + G;
    x = ajoute(X0, y, 1.5 * U, U, QStringLiteral("Tab"));
    x = lettres(x, "AZERTYUIOP");
    x = ajoute(x, y, U, U, QStringLiteral("^"));
    x = ajoute(x, y, U, U, QStringLiteral("$"));
    // The end of the Tab row, 666 px; the Caps Lock row below ends at 677.
    const double entree = x;
    y += U + G;
    x = ajoute(X0, y, 1.75 * U, U, QStringLiteral("Verr Maj"), {}, Genre::Verrou);
    x = lettres(x, "QSDFGHJKLM");
    x = ajoute(x, y, U, U, QStringLiteral("ù"));
    x = ajoute(x, y, U, U, QStringLiteral("*"));
    // Enter spans two rows, right of both.
    const double gaucheEntree = std::max(entree, x);
    ajoute(gaucheEntree, y - U - G, droite - gaucheEntree, 2 * U + G, QStringLiteral("Entrée"));
    y += U + G;
    x = ajoute(X0, y, 1.25 * U, U, QStringLiteral("Maj"));
    for (const char *c : {"<", "W", "X", "C", "V", "B", "N", ",", ";", ":", "!"})
        x = ajoute(x, y, U, U, QString::fromUtf8(c));
    ajoute(x, y, droite - x, U, QStringLiteral("Maj"));
    y += U + G;
    x = ajoute(X0, y, 1.5 * U, U, QStringLiteral("Ctrl"));
    x = ajoute(x, y, 1.25 * U, U, QStringLiteral("Alt"));
    // 7U + 6G is the width of seven unit keys and their gaps, 332 px.
    x = ajoute(x, y, 7 * U + 6 * G, U, QStringLiteral("ESPACE : question suivante"), {},
               Genre::Espace);
    x = ajoute(x, y, 1.25 * U, U, QStringLiteral("AltGr"));
    ajoute(x, y, droite - x, U, QStringLiteral("Ctrl"));

    // The numeric keypad: player 3.
    const double kx = droite + 34, ky = Y0 + U + G;
    // col and lig count unit keys on the keypad grid; every keypad key belongs to Joueur[2].
    auto pave = [&](int col, int lig, QString t, Genre g = Genre::Neutre, double l = U,
                    double h = U) {
        ajoute(kx + col * (U + G), ky + lig * (U + G), l, h, t, {}, g, 2);
    };
    pave(0, 0, QStringLiteral("Verr Num"), Genre::Verrou);
    pave(1, 0, QStringLiteral("/"));
    pave(2, 0, QStringLiteral("*"));
    pave(3, 0, QStringLiteral("−"));
    pave(0, 1, QStringLiteral("7"));
    pave(1, 1, QStringLiteral("8"));
    pave(2, 1, QStringLiteral("9"));
    // Tall keys span two grid rows, like Enter below; 0 spans two columns.
    pave(3, 1, QStringLiteral("+"), Genre::Neutre, U, 2 * U + G);
    pave(0, 2, QStringLiteral("4"), Genre::Speciale);
    pave(1, 2, QStringLiteral("5"), Genre::Speciale);
    pave(2, 2, QStringLiteral("6"), Genre::Speciale);
    pave(0, 3, QStringLiteral("1"), Genre::Reponse);
    pave(1, 3, QStringLiteral("2"), Genre::Reponse);
    pave(2, 3, QStringLiteral("3"), Genre::Reponse);
    pave(3, 3, QStringLiteral("Entrée"), Genre::Neutre, U, 2 * U + G);
    pave(0, 4, QStringLiteral("0"), Genre::Neutre, 2 * U + G);
    pave(2, 4, QStringLiteral("."));
    return ts;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: malvido_guide_clavier <picture.png>\n");
        return 2;
    }
    const QString sortie = QString::fromLocal8Bit(argv[1]);
    const std::vector<Touche> touches = clavier();
    // Main block, the 34 px gap, four keypad columns and a 16 px margin: 20 + 720 + 34 + 192 + 16
    // = 982 px.
    const double largeur = X0 + 15 * (U + G) + 34 + 4 * (U + G) + 16;
    const double basClavier = Y0 + 5 * (U + G);
    // The keyboard ends at 60 + 5 × 48 = 300 px; the 165 px below hold the legend and the closing
    // line.
    QImage image(int(largeur), int(basClavier + 165), QImage::Format_ARGB32_Premultiplied);
    // Left transparent so only the rounded frame drawn next shows a background.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor("#c6a55a"), 2));
    p.setBrush(QColor("#fbf7ec"));
    p.drawRoundedRect(QRectF(1, 1, image.width() - 2, image.height() - 2), 14, 14);

    QFont titre(QStringLiteral("DejaVu Sans"));
    titre.setBold(true);
    titre.setPixelSize(21);
    p.setFont(titre);
    p.setPen(QColor("#1d3a78"));
    p.drawText(QPointF(X0, 38),
               QStringLiteral("Les touches de chaque joueur (clavier français AZERTY)"));
    for (const Touche &t : touches)
        dessiner(p, t);

    // The legend.
    struct Legende {
        QColor couleur;
        bool pointilles;
        const char *texte;
    };
    const Legende legendes[] = {
        {Joueur[0], false, "Joueur 1 : & é \" (les touches 1, 2, 3 du haut du clavier)"},
        {Joueur[1], false, "Joueur 2 : I, O, P"},
        {Joueur[2], false, "Joueur 3 : 1, 2, 3 du pavé numérique"},
        {QColor("#777777"), true,
         "En pointillés : les touches spéciales du mode ESCARMOUCHE (viser le joueur 1, 2 ou 3)"}};
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    // The legend starts 18 px under the keyboard, one row every 27 px, with the bold note after
    // the last row.
    double ly = basClavier + 18;
    for (const Legende &l : legendes) {
        p.setPen(QPen(l.pointilles ? l.couleur : l.couleur.darker(150), 2,
                      l.pointilles ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(l.pointilles ? QColor(Qt::white) : l.couleur);
        p.drawRoundedRect(QRectF(X0, ly, 30, 18), 4, 4);
        p.setFont(f);
        p.setPen(QColor("#1f2540"));
        p.drawText(QPointF(X0 + 42, ly + 14), QString::fromUtf8(l.texte));
        ly += 27;
    }
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor("#8a5a00"));
    p.drawText(QPointF(X0, ly + 14),
               QStringLiteral("Les touches comptent par leur place : Verr Maj et Verr Num n'y "
                              "changent rien."));
    p.end();

    // The output folder is created first; a failed save returns 1, a wrong argument count 2.
    QDir().mkpath(QFileInfo(sortie).absolutePath());
    if (!image.save(sortie, "PNG")) {
        std::fprintf(stderr, "malvido_guide_clavier: cannot write %s\n", qPrintable(sortie));
        return 1;
    }
    return 0;
}
