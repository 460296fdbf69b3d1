// SPDX-License-Identifier: GPL-3.0-or-later
// Paper exams: 26 versions of 100 questions with pictures written as one
// PDF against one version of the same exam. Pictures are read and text
// measured once for all versions, so 26 versions must cost little more
// than 26 times the drawing of one.
#include "Bench.h"

#include "ExamenPdf.h"
#include "FicheQuestion.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int NbQuestions = 100;
constexpr int NbImages = 20;

QString dossierImages()
{
    return benchPath(QStringLiteral("EXAMEN"));
}

// 100 questions, each with one of 20 pictures at one of the four sizes.
void preparer()
{
    QDir().mkpath(dossierImages());
    for (int i = 0; i < NbImages; ++i) {
        const QString chemin = dossierImages() + QStringLiteral("/IMG%1.JPG").arg(i);
        if (QFile::exists(chemin))
            continue;
        QImage img(160 + 8 * i, 120, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(18 * i, 160, 220));
        QPainter p(&img);
        p.setBrush(Qt::darkBlue);
        p.drawEllipse(QRectF(20, 20, 80 + 4 * i, 80));
        p.end();
        img.save(chemin, "JPG", 85);
    }
}

QByteArray cartes()
{
    QByteArray b;
    for (int n = 1; n <= NbQuestions; ++n) {
        FicheQuestion f;
        f.Question = QStringLiteral("Question %1 : quelle est la bonne réponse parmi les trois "
                                    "propositions ci-dessous ?")
                         .arg(n);
        for (int k = 0; k < 3; ++k)
            f.Reponses[k] = QStringLiteral("Proposition %1 de la question %2").arg(k + 1).arg(n);
        f.setBonneReponse(1 + n % 3);
        f.NumTheme = std::uint8_t(n % 9);
        f.FichierMedia = QStringLiteral("IMG%1.JPG").arg(n % NbImages);
        f.TypeMedia = std::int16_t(10 + n % 4);
        b += f.encode();
    }
    return b;
}

double examen(int versions)
{
    const QByteArray c = cartes();
    examen::Options o;
    o.versions = versions;
    o.graine = 7;
    o.grille = true;
    examen::ResultatPdf r;
    const double ms = chrono([&] {
        examen::Document d(examen::choisir(c, TableThemes(), o, dossierImages()), o, TableThemes());
        r = examen::ecrirePdf(d, benchPath(QStringLiteral("examen%1.pdf").arg(versions)));
    });
    if (!r.ok || !r.imagesManquantes.isEmpty()) {
        std::fprintf(stderr, "ExamTwentySixVersions failed: %s\n", qPrintable(r.erreur));
        std::exit(2);
    }
    return ms;
}

BenchRegistrar vingtSixVersions{{
    QStringLiteral("ExamTwentySixVersions"),
    QStringLiteral("one version of the same 100-question exam with pictures"),
    26 * 1.3,
    [] { preparer(); },
    [] { return examen(1); },
    [] { return examen(26); },
    {},
}};

} // namespace
