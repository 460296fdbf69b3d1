// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExamenPdf.h"

#include "DurableFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace examen
{
namespace
{

// Lengths in points (1/72 inch), turned into device pixels when drawn.
constexpr double Marge = 42.5;    // 15 mm
// Kept free at the bottom of every page for the footer: it is taken off the usable height both
// when blocks are measured and when the question pages are cut.
constexpr double Pied = 20;       // room kept at the bottom for the page footer
// `mesurer` widens the column past this when the highest question number needs more room.
constexpr double ColonneMin = 26; // the question number's column, at least
// The side of a tick box, which is also the least height of an answer line, so a one-line answer
// never sits lower than its box.
constexpr double Case = 9;        // side of a tick box
// Answer texts start this far right of the number column; the box and the printed place number
// 1..3 fit inside this indent.
constexpr double RetraitReponse = 26;
constexpr double EcartReponses = 3;
constexpr double EcartQuestions = 11;
constexpr double EcartImage = 5;
// A picture takes at most this share of a page's height.
constexpr double ImageMax = 0.35;
// Height of one row on the key pages; the number of rows per column is derived from it in
// `dessiner`.
constexpr double HauteurLigneCle = 15;

const QString Police = QStringLiteral("DejaVu Sans");

// A font from the shared family at a size in points; the sans-serif style hint guides Qt's
// matching when that family is not installed.
QFont police(double points, bool gras = false, bool italique = false)
{
    QFont f(Police);
    f.setPointSizeF(points);
    f.setBold(gras);
    f.setItalic(italique);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// Used both to measure texts in `mesurer` and to draw them, so the measured heights match the
// drawn ones.
constexpr int Habillage = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

// Used by `mesurer` and by the PDF writer alike, so the page that is measured is the page that is
// printed.
QPageSize taillePage(const Options &o)
{
    return QPageSize(o.letter ? QPageSize::Letter : QPageSize::A4);
}

// What the layout needs measured once per device resolution: the fonts,
// the heights of the header, the grid and each question block.
struct Document::Mesures {
    // Device pixels per point; every length in this struct is in points and is multiplied by k
    // only when drawn.
    double k = 1; // device pixels per point
    QSizeF page;  // points
    QFont question = police(10.5, true);
    QFont reponse = police(10);
    QFont numero = police(10.5, true);
    QFont petit = police(8);
    QFont entete = police(10);
    QFont enteteGras = police(10, true);
    QFont titre = police(16, true);
    QFont section = police(11.5, true);
    QFont consigne = police(9, false, true);
    double largeur = 0;          // of the page's text, points
    double colonne = ColonneMin; // the question numbers' column
    double hauteurEntete = 0;
    double hauteurGrille = 0;
    // Each block's height already includes the trailing `EcartImage + EcartQuestions` gap that
    // `dessiner` adds after the last answer.
    std::vector<double> blocs;                  // per question, without a section title
    // Indexed by theme number; it is added to a block's height only when that block opens a
    // section.
    std::vector<double> sections;               // per theme 0..8: the title above a section
    std::vector<QSizeF> tailles;                // per question: its picture, points (empty: none)
    std::vector<double> hauteursQ;              // per question: its text
    // Indexed by the answer's index in `reponses`, not by its printed place, so it stays valid
    // whatever order a version uses.
    std::vector<std::vector<double>> hauteursR; // per question, per answer
    // Rows per grid group and number of groups, set only when the grid is asked for.
    int lignesGrille = 0, groupesGrille = 0;
};

// Texts are typographed once, here, so measuring and drawing both work on the same final strings.
Document::Document(Selection selection, Options options, const TableThemes &themes)
    : selection_(std::move(selection)), options_(std::move(options))
{
    // Fills `nomsThemes_` for every theme number, because `mesurer` reads a title height for each
    // of them; an unnamed theme is shown as "Thème N" with N counted from 1.
    for (int t = 0; t < TableThemes::NbThemes; ++t) {
        const QString nom = themes.nom(t);
        nomsThemes_ << typographier(nom.isEmpty() ? QStringLiteral("Thème %1").arg(t + 1) : nom);
    }
    for (Question &q : selection_.questions) {
        q.texte = typographier(q.texte);
        for (QString &r : q.reponses)
            r = typographier(r);
    }
    versions_ = versions(selection_, options_);
}

Document::~Document() = default;

// Each path is read at most once and kept, failures included; an empty path gives a null image
// without any read and is noted as missing.
const QImage &Document::image(const QString &chemin)
{
    auto it = images_.find(chemin);
    if (it == images_.end()) {
        QImageReader lecteur(chemin);
        QImage img = chemin.isEmpty() ? QImage() : lecteur.read();
        manquantes_.insert(chemin, img.isNull());
        it = images_.insert(chemin, img);
    }
    return *it;
}

// Reports only pictures whose read has already been tried, since untried paths default to not
// missing; a picture shared by several questions is listed once for each of them.
QStringList Document::imagesManquantes() const
{
    QStringList l;
    for (const Question &q : selection_.questions)
        if (!q.image.isEmpty() && manquantes_.value(q.image, false))
            l << QStringLiteral("question %1 (%2)")
                     .arg(q.numero)
                     .arg(QFileInfo(q.image).fileName());
    return l;
}

// Recomputes only when the device resolution changes: at 600 dpi k = 600/72 ≈ 8.33, so drawing the
// separate key on a second writer of the same resolution reuses the measures.
void Document::mesurer(QPagedPaintDevice &device)
{
    const double k = device.logicalDpiY() / 72.0;
    if (mesures_ && mesures_->k == k)
        return;
    mesures_ = std::make_unique<Mesures>();
    Mesures &m = *mesures_;
    m.k = k;
    m.page = taillePage(options_).size(QPageSize::Point);
    m.largeur = m.page.width() - 2 * Marge;
    // Measures in device pixels with the device's own metrics and converts back to points; the
    // 1e7-pixel box leaves the height unbounded.
    const auto hauteur = [&](const QFont &f, double largeur, const QString &texte) {
        const QFontMetricsF fm(f, &device);
        return fm.boundingRect(QRectF(0, 0, largeur * k, 1e7), Habillage, texte).height() / k;
    };
    const auto ligne = [&](const QFont &f) { return QFontMetricsF(f, &device).lineSpacing() / k; };

    // Header: school and date, class and version, title, the pupil's line,
    // the instruction.
    m.hauteurEntete = 2 * ligne(m.entete) + 8 + ligne(m.titre) + 10 + ligne(m.entete) + 10 +
                      ligne(m.consigne) + 12;
    // Grid layout: number of groups = clamp((n+9)/10, 1, 6), rows = ceil(n / groups); for n = 45
    // that gives 5 groups of 9 rows, for n = 180 it gives 6 groups of 30, and for n = 0 one group
    // with no rows. The height keeps one extra 14-point row for the header.
    const int n = int(selection_.questions.size());
    if (options_.grille) {
        m.groupesGrille = std::min(6, std::max(1, (n + 9) / 10));
        m.lignesGrille = (n + m.groupesGrille - 1) / m.groupesGrille;
        m.hauteurGrille = ligne(m.section) + 6 + (m.lignesGrille + 1) * 14 + 16;
    }
    // Wide enough for the largest number ("1217.").
    m.colonne = std::max(
        ColonneMin,
        QFontMetricsF(m.numero, &device).horizontalAdvance(QString::number(n) + u'.') / k + 7);
    // Usable height of a page: page height minus both margins and the footer room.
    const double hauteurPage = m.page.height() - 2 * Marge - Pied;
    const double colonneTexte = m.largeur - m.colonne;
    // A block is the question text, then the picture with its gap, then each answer preceded by
    // its gap, then the trailing gap.
    for (const Question &q : selection_.questions) {
        const double hq = hauteur(m.question, colonneTexte, q.texte);
        double h = hq;
        QSizeF t;
        if (!q.image.isEmpty()) {
            const QImage &img = image(q.image);
            static constexpr double facteurs[4] = {1, 1.5, 2, 3};
            const double f = facteurs[std::clamp(q.tailleImage, 0, 3)];
            // A pixel of the game's screen is 1/96 inch: 0.75 point.
            t = img.isNull() ? QSizeF(150, 60)
                             : QSizeF(img.width() * 0.75 * f, img.height() * 0.75 * f);
            const double maxL = colonneTexte, maxH = hauteurPage * ImageMax;
            const double r = std::min({1.0, maxL / t.width(), maxH / t.height()});
            t *= r;
            h += EcartImage + t.height();
        }
        std::vector<double> hr;
        for (const QString &r : q.reponses) {
            // Answers are measured in the column less the indent, matching the width they are
            // drawn in.
            const double x = std::max(Case, hauteur(m.reponse, colonneTexte - RetraitReponse, r));
            hr.push_back(x);
            h += EcartReponses + x;
        }
        m.hauteursQ.push_back(hq);
        m.hauteursR.push_back(std::move(hr));
        m.tailles.push_back(t);
        m.blocs.push_back(h + EcartImage + EcartQuestions);
    }
    // Each section title is measured across the full text width, with 8 points below it.
    for (int t = 0; t < TableThemes::NbThemes; ++t)
        m.sections.push_back(hauteur(m.section, m.largeur, nomsThemes_[t]) + 8);
}

// Draws the question pages, the key pages, or both, depending on `partie`. It returns false when
// the painter cannot begin or when the progress callback asks to stop. `pages_` counts the pages
// of this call only.
bool Document::dessiner(QPagedPaintDevice &device, Partie partie, const Avancement &avancer)
{
    pages_ = 0;
    mesurer(device);
    const Mesures &m = *mesures_;
    const double k = m.k;
    QPainter p;
    if (!p.begin(&device))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Converts a rectangle given in points to device pixels.
    const auto R = [k](double x, double y, double w, double h) {
        return QRectF(x * k, y * k, w * k, h * k);
    };
    const auto texte = [&](const QFont &f, double x, double y, double w, const QString &t,
                           int flags = Habillage) {
        p.setFont(f);
        // The 1e5/k-point height gives a box of 1e5 device pixels, so drawn text is never clipped
        // at the bottom.
        p.drawText(R(x, y, w, 1e5 / k), flags, t);
    };
    const auto ligne = [&](const QFont &f) { return QFontMetricsF(f, &device).lineSpacing() / k; };
    QPen trait(Qt::black);
    trait.setWidthF(0.6 * k);
    QPen pointille(Qt::black);
    pointille.setWidthF(0.5 * k);
    pointille.setStyle(Qt::DotLine);

    const int n = int(selection_.questions.size());
    // Sujet draws only questions and Corrige only keys; Tout draws keys too unless they go to a
    // separate file.
    const bool sujet = partie != Partie::Corrige;
    const bool cles =
        partie == Partie::Corrige || (partie == Partie::Tout && !options_.corrigeSepare);
    // Rows per key column, with 60 points kept for the title lines; on A4 (841.89 points tall)
    // that is int((841.89 − 85 − 20 − 60) / 15) = 45.
    const int lignesParPage = int((m.page.height() - 2 * Marge - Pied - 60) / HauteurLigneCle);
    // One progress step per question, per version, per part drawn.
    const int total = int(versions_.size()) * ((sujet ? n : 0) + (cles ? n : 0));
    int fait = 0;
    bool premierePage = true;
    // The first page exists once the painter has begun, so `newPage` is called only from the
    // second page on.
    const auto nouvellePage = [&] {
        if (!premierePage)
            device.newPage();
        premierePage = false;
        ++pages_;
    };
    const QString titre = typographier(
        options_.titre.trimmed().isEmpty() ? QStringLiteral("Examen") : options_.titre.trimmed());
    const auto pied = [&](const QString &quoi, int page, int pages) {
        texte(m.petit, Marge, m.page.height() - Marge - ligne(m.petit) + 4, m.largeur,
              QStringLiteral("%1 — page %2/%3").arg(quoi).arg(page).arg(pages),
              Qt::AlignHCenter | Qt::AlignTop);
    };
    // With no callback, drawing never stops early.
    const auto avance = [&] {
        ++fait;
        return !avancer || avancer(fait, total);
    };

    if (sujet) {
        for (const Version &v : versions_) {
            const QString version = QStringLiteral("Version %1").arg(v.lettre);
            // The blocks of this version: a section's first question carries
            // its title.
            std::vector<double> hauteurs;
            std::vector<bool> titres;
            int themePrecedent = -1;
            for (const Place &pl : v.places) {
                const Question &q = selection_.questions[pl.question];
                // A section title opens a block whenever the theme differs from the previous
                // place's, which matters only when sections are on.
                const bool titreSection = options_.sections && q.theme != themePrecedent;
                themePrecedent = q.theme;
                titres.push_back(titreSection);
                hauteurs.push_back(m.blocs[pl.question] + (titreSection ? m.sections[q.theme] : 0));
            }
            const double hauteurPage = m.page.height() - 2 * Marge - Pied;
            // The first page's room excludes the header and the grid, so every version's question
            // list starts below both.
            const std::vector<int> pages =
                paginer(hauteurs, hauteurPage - m.hauteurEntete - m.hauteurGrille, hauteurPage);
            const int nbPages = pages.empty() ? 1 : pages.back() + 1;

            nouvellePage();
            // Header.
            double y = Marge;
            p.setPen(Qt::black);
            const double l = ligne(m.entete);
            texte(m.entete, Marge, y, m.largeur,
                  typographier(QStringLiteral("École : ") + options_.ecole.trimmed()));
            texte(m.entete, Marge, y, m.largeur,
                  typographier(QStringLiteral("Date : ") + options_.date.trimmed()),
                  Qt::AlignRight | Qt::AlignTop);
            y += l;
            texte(m.entete, Marge, y, m.largeur,
                  typographier(QStringLiteral("Classe : ") + options_.classe.trimmed()));
            texte(m.enteteGras, Marge, y, m.largeur, version, Qt::AlignRight | Qt::AlignTop);
            y += l + 8;
            texte(m.titre, Marge, y, m.largeur, titre, Qt::AlignHCenter | Qt::AlignTop);
            y += ligne(m.titre) + 10;
            // The pupil's line: each "……" followed by dots to write on.
            {
                p.setFont(m.entete);
                const QFontMetricsF fm(m.entete, &device);
                const QString champs[3] = {QStringLiteral("Nom : ……"),
                                           QStringLiteral("Prénom : ……"),
                                           QStringLiteral("Classe : ……")};
                const double parts[3] = {0.40, 0.40, 0.20};
                double x = Marge;
                for (int i = 0; i < 3; ++i) {
                    const QString t =
                        typographier(champs[i]) + (i < 2 ? QStringLiteral("  ") : QString());
                    const double w = m.largeur * parts[i];
                    p.drawText(R(x, y, w, l), Qt::AlignLeft | Qt::AlignTop, t);
                    const double debut = x + fm.horizontalAdvance(typographier(champs[i])) / k + 2;
                    const double fin = x + w - 10;
                    p.setPen(pointille);
                    p.drawLine(QPointF(debut * k, (y + l * 0.8) * k),
                               QPointF(fin * k, (y + l * 0.8) * k));
                    p.setPen(Qt::black);
                    x += w;
                }
            }
            y += l + 10;
            texte(m.consigne, Marge, y, m.largeur,
                  typographier(QStringLiteral("Pour chaque question, cochez la case de la seule "
                                              "bonne réponse.")));
            y += ligne(m.consigne) + 4;
            p.setPen(trait);
            p.drawLine(QPointF(Marge * k, y * k), QPointF((Marge + m.largeur) * k, y * k));
            p.setPen(Qt::black);
            // Resets y to exactly the measured header height, so the blocks start where `paginer`
            // assumed they would, whatever the drawn steps added up to.
            y = Marge + m.hauteurEntete;

            if (options_.grille) {
                texte(m.section, Marge, y, m.largeur, QStringLiteral("Grille de réponses"));
                y += ligne(m.section) + 6;
                // Groups are at most 110 points wide, so a few groups do not spread across the
                // whole page.
                const double largeurGroupe = std::min(110.0, m.largeur / m.groupesGrille);
                p.setPen(trait);
                for (int g = 0; g < m.groupesGrille; ++g) {
                    const double x0 = Marge + g * largeurGroupe;
                    texte(m.petit, x0, y, 22, QStringLiteral("N°"), Qt::AlignRight | Qt::AlignTop);
                    for (int c = 0; c < 3; ++c)
                        texte(m.petit, x0 + 23.5 + c * 18, y, 14, QString::number(c + 1),
                              Qt::AlignHCenter | Qt::AlignTop);
                    for (int r = 0; r < m.lignesGrille; ++r) {
                        // Numbers run down each group before moving to the next: group g holds
                        // g·rows+1 to (g+1)·rows. A row gets as many boxes as the question at that
                        // place has answers.
                        const int numero = g * m.lignesGrille + r + 1;
                        if (numero > n)
                            break;
                        const double yl = y + (r + 1) * 14;
                        texte(m.petit, x0, yl, 22, QString::number(numero),
                              Qt::AlignRight | Qt::AlignTop);
                        p.setPen(trait);
                        for (int c = 0; c < int(selection_.questions[v.places[numero - 1].question]
                                                    .reponses.size());
                             ++c)
                            p.drawRect(R(x0 + 26 + c * 18, yl + 1, Case, Case));
                    }
                }
                p.setPen(Qt::black);
                y = Marge + m.hauteurEntete + m.hauteurGrille;
            }

            int page = 0;
            for (std::size_t i = 0; i < v.places.size(); ++i) {
                // When `paginer` moves a block to a new page, the finished page first gets its
                // footer.
                if (pages[i] != page) {
                    pied(titre + QStringLiteral(" — ") + version, page + 1, nbPages);
                    nouvellePage();
                    page = pages[i];
                    y = Marge;
                }
                const Place &pl = v.places[i];
                const Question &q = selection_.questions[pl.question];
                if (titres[i]) {
                    texte(m.section, Marge, y, m.largeur, nomsThemes_[q.theme]);
                    y += m.sections[q.theme];
                }
                // The printed number is the place in this version, not the record number.
                texte(m.numero, Marge, y, m.colonne, QStringLiteral("%1.").arg(i + 1));
                texte(m.question, Marge + m.colonne, y, m.largeur - m.colonne, q.texte);
                y += m.hauteursQ[pl.question];
                const QSizeF t = m.tailles[pl.question];
                if (!q.image.isEmpty()) {
                    y += EcartImage;
                    const QImage &img = image(q.image);
                    const QRectF cible = R(Marge + m.colonne, y, t.width(), t.height());
                    if (img.isNull()) {
                        p.setPen(trait);
                        p.drawRect(cible);
                        p.setFont(m.consigne);
                        p.drawText(cible, Qt::AlignCenter, QStringLiteral("image manquante"));
                        p.setPen(Qt::black);
                    } else {
                        p.drawImage(cible, img);
                    }
                    y += t.height();
                }
                // Answers are printed in `ordre`, numbered 1.. by place; heights are read through
                // the original answer index.
                for (int a = 0; a < int(pl.ordre.size()); ++a) {
                    y += EcartReponses;
                    const double x = Marge + m.colonne;
                    p.setPen(trait);
                    p.drawRect(R(x, y + 1.5, Case, Case));
                    p.setPen(Qt::black);
                    texte(m.reponse, x + Case + 4, y, RetraitReponse - Case - 4,
                          QString::number(a + 1));
                    texte(m.reponse, x + RetraitReponse, y, m.largeur - m.colonne - RetraitReponse,
                          q.reponses[pl.ordre[a]]);
                    y += m.hauteursR[pl.question][pl.ordre[a]];
                }
                // The same trailing gap that `mesurer` counted into each block.
                y += EcartImage + EcartQuestions;
                if (!avance()) {
                    p.end();
                    return false;
                }
            }
            // Footer of the version's last page; even a version with no questions gets one page.
            pied(titre + QStringLiteral(" — ") + version, page + 1, nbPages);
        }
    }

    if (cles) {
        for (const Version &v : versions_) {
            const std::vector<LigneCorrige> lignes = corrige(selection_, v, options_);
            const int parPage = 2 * lignesParPage;
            // With 45 rows per column, a page holds 90 lines, so 100 questions take 2 key pages.
            const int nbPages = std::max(1, (int(lignes.size()) + parPage - 1) / parPage);
            const QString quoi = QStringLiteral("Corrigé — Version %1").arg(v.lettre);
            int points = 0;
            for (const LigneCorrige &l : lignes)
                points += l.points;
            for (int page = 0; page < nbPages; ++page) {
                nouvellePage();
                double y = Marge;
                texte(m.titre, Marge, y, m.largeur, titre + QStringLiteral(" — ") + quoi);
                y += ligne(m.titre) + 4;
                texte(m.entete, Marge, y, m.largeur,
                      typographier(QStringLiteral("Graine : %1 — %2 questions — total : %3 points")
                                       .arg(options_.graine)
                                       .arg(lignes.size())
                                       .arg(points)));
                y += ligne(m.entete) + 14;
                const double largeurColonne = m.largeur / 2;
                const int surLaPage = std::min(parPage, int(lignes.size()) - page * parPage);
                // A second column header is drawn only when the page holds more lines than fit in
                // one column.
                for (int c = 0; c < (surLaPage > lignesParPage ? 2 : 1); ++c) {
                    const double x = Marge + c * largeurColonne;
                    texte(m.enteteGras, x, y, 40, QStringLiteral("N°"),
                          Qt::AlignRight | Qt::AlignTop);
                    texte(m.enteteGras, x + 50, y, 70, QStringLiteral("Réponse"));
                    texte(m.enteteGras, x + 120, y, 80, QStringLiteral("Identité"));
                    texte(m.enteteGras, x + 190, y, 50, QStringLiteral("Points"));
                }
                const double y0 = y + HauteurLigneCle + 2;
                for (int i = 0; i < parPage; ++i) {
                    const int idx = page * parPage + i;
                    if (idx >= int(lignes.size()))
                        break;
                    const LigneCorrige &l = lignes[idx];
                    // Line i of the page goes to column i / lignesParPage and row i %
                    // lignesParPage.
                    const double x = Marge + (i / lignesParPage) * largeurColonne;
                    const double yl = y0 + (i % lignesParPage) * HauteurLigneCle;
                    texte(m.entete, x, yl, 40, QString::number(l.numero),
                          Qt::AlignRight | Qt::AlignTop);
                    texte(m.enteteGras, x + 50, yl, 70, QString::number(l.reponse));
                    texte(m.entete, x + 120, yl, 80, l.identite);
                    texte(m.entete, x + 190, yl, 50, QString::number(l.points));
                    if (!avance()) {
                        p.end();
                        return false;
                    }
                }
                pied(titre + QStringLiteral(" — ") + quoi, page + 1, nbPages);
            }
        }
    }
    return p.end();
}

namespace
{

// One part of the document into PDF bytes, then onto the disk in one
// durable rewrite.
bool ecrireUnPdf(Document &d, Document::Partie partie, const QString &chemin,
                 const Avancement &avancer, ResultatPdf &r)
{
    // The whole PDF is built in memory first; on cancellation the function returns before writing,
    // so the file at `chemin` is not touched.
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so it is destroyed before the buffer's bytes are
        // read.
        QPdfWriter pdf(&tampon);
        // At 600 dpi, `mesurer` computes k = 600/72.
        pdf.setResolution(600);
        pdf.setPageSize(taillePage(d.options()));
        // No device margins: the layout places its own `Marge` on every side.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Malvido"));
        pdf.setTitle(d.options().titre.trimmed().isEmpty() ? QStringLiteral("Examen")
                                                           : d.options().titre.trimmed());
        // Any false from `dessiner` is reported as a cancellation.
        if (!d.dessiner(pdf, partie, avancer)) {
            r.annule = true;
            return false;
        }
    }
    QString erreur;
    if (!durable::reecrire(chemin, tampon.data(), &erreur)) {
        r.erreur = QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.")
                       .arg(QFileInfo(chemin).fileName(), erreur);
        return false;
    }
    return true;
}

} // namespace

// A selection error stops everything before any file is written. With a separate key, the key file
// is written after the subject, and only if the subject succeeded. Both writers share this
// Document, so the measures and loaded pictures are reused.
ResultatPdf ecrirePdf(Document &document, const QString &chemin, const Avancement &avancer)
{
    ResultatPdf r;
    if (!document.selection().erreur.isEmpty()) {
        r.erreur = document.selection().erreur;
        return r;
    }
    const bool separe = document.options().corrigeSepare;
    if (!ecrireUnPdf(document, separe ? Document::Partie::Sujet : Document::Partie::Tout, chemin,
                     avancer, r))
        return r;
    if (separe) {
        r.corrige = cheminCorrige(chemin);
        if (!ecrireUnPdf(document, Document::Partie::Corrige, r.corrige, avancer, r))
            return r;
    }
    // Gathered after drawing, when every picture of the selection has been tried.
    r.imagesManquantes = document.imagesManquantes();
    r.ok = true;
    return r;
}

} // namespace examen
