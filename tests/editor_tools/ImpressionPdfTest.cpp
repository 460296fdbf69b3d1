// SPDX-License-Identifier: GPL-3.0-or-later
// A listing printed for real, into a PDF file, and read back as text.
#include "Fakes.h"
#include "Listing.h"
#include "QtImpression.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(ImpressionPdf, AFullListingReadsBackFromThePdf)
{
    // The test needs the pdftotext tool on the search path to turn the PDF back into text, and it
    // is skipped rather than failed where that tool is missing.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TempProgramDir dir;
    QByteArray cartes;
    const int nb = 60;
    for (int i = 1; i <= nb; ++i) {
        // The second argument of makeQuestion cycles through 1..3 and is where the listing puts
        // its "Rép=>" mark, counted from 0; card 60 gets 1 + 60 % 3 = 1, which is printed as
        // answer 0.
        FicheQuestion r = makeQuestion(0, 1 + i % 3, QString::number(i));
        if (i == 2)
            r.Question = QStringLiteral("Quel écrivain a vécu à Guernesey ") +
                         QString(160, u'x').replace(QRegularExpression("x{10}"), "mot long ");
        cartes += r.encode();
    }
    FakeDialogs dialogs;
    QtPrinter imprimante(dialogs, QString());
    imprimante.setPdfOutput(dir.file("liste.pdf"));
    // Only cards 1, 2 and 60 are printed, so card 3 must be absent. The final true adds an empty
    // line after each card.
    const auto r = listing::imprimer(imprimante, cartes, listing::texteEnTete("QUIZ.MVQ"),
                                     listing::Forme::Complete, {1, 2, nb}, true);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    // Printing to a PDF file must run without asking the user anything.
    EXPECT_TRUE(dialogs.shown.empty());

    QProcess p;
    // The "-" output name makes pdftotext write its text to standard output, which is read below.
    p.start(pdftotext, {dir.file("liste.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext breaks and spaces the text as the page lays it out, so every run of whitespace is
    // collapsed to one space before matching.
    const QString simple = QString(texte).replace(QRegularExpression("\\s+"), " ");
    EXPECT_TRUE(simple.contains("EDITION MALVIDO - LE FICHIER QUIZ.MVQ CONTIENT : 60 QUESTIONS"))
        << texte.toStdString();
    EXPECT_TRUE(simple.contains("1 )Question 1 ?"));
    EXPECT_TRUE(simple.contains("60 )Question 60 ?"));
    EXPECT_FALSE(simple.contains("Question 3 ?"));
    // A question longer than the page is wide goes on below, whole.
    EXPECT_TRUE(simple.contains("Quel écrivain a vécu à Guernesey mot long mot long"));
    // Sixteen occurrences, the same as went in, shows that the wrapped question lost no word and
    // repeated none.
    EXPECT_EQ(simple.count("mot long"), 16);
    // Card 60's good answer is answer 0, so its mark sits between the answer number and the text.
    EXPECT_TRUE(simple.contains("0 Rép=>Réponse 1 60")) << texte.toStdString();
    EXPECT_TRUE(simple.contains("Explication 60"));
}

TEST(ImpressionPdf, ManyCardsFillSeveralPages)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TempProgramDir dir;
    QByteArray cartes;
    std::vector<qint64> toutes;
    for (int i = 1; i <= 150; ++i) {
        cartes += makeQuestion(0, 1, QString::number(i)).encode();
        toutes.push_back(i);
    }
    FakeDialogs dialogs;
    QtPrinter imprimante(dialogs, QString());
    imprimante.setPdfOutput(dir.file("long.pdf"));
    // Printed without the empty line after each card, 150 cards must still spill over several
    // pages.
    ASSERT_TRUE(listing::imprimer(imprimante, cartes, listing::texteEnTeteRapide(),
                                  listing::Forme::Complete, toutes, false)
                    .ok);
    QProcess p;
    p.start(pdftotext, {dir.file("long.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so at least three of them means at least three
    // pages.
    EXPECT_GE(texte.count(u'\f'), 3);
    EXPECT_TRUE(texte.contains("150 )Question 150 ?"));
    EXPECT_TRUE(texte.contains("Explication 150"));
}

// Answers of 70 characters: each answer block stays whole on its line, its
// number and mark beside the start of its text.
TEST(ImpressionPdf, AucuneReponseNEstCoupee)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TempProgramDir dir;
    // With 3 as the good answer, only answer 2 carries "Rép=>"; the other two carry "-".
    FicheQuestion r = makeQuestion(0, 3, QStringLiteral("longue"));
    const char *debuts[3] = {"Alpha", "Bravo", "Charlie"};
    for (int k = 0; k < 3; ++k)
        r.Reponses[k] =
            QString::fromLatin1(debuts[k]) + QString(70 - int(qstrlen(debuts[k])), u'm');
    FakeDialogs dialogs;
    QtPrinter imprimante(dialogs, QString());
    imprimante.setPdfOutput(dir.file("reponses.pdf"));
    ASSERT_TRUE(listing::imprimer(imprimante, r.encode(), listing::texteEnTeteRapide(),
                                  listing::Forme::Complete, {1}, false)
                    .ok);
    QProcess p;
    p.start(pdftotext, {dir.file("reponses.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // The text is split into lines and not collapsed, so a block broken across two lines fails to
    // match.
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (int k = 0; k < 3; ++k) {
        // This builds, for example, "0 -Alpha" or "2 Rép=>Charlie": the number, the mark and the
        // start of the text, which must appear together on one line.
        const QString marque = QStringLiteral("%1 %2%3")
                                   .arg(k)
                                   .arg(k == 2 ? QStringLiteral("Rép=>") : QStringLiteral("-"))
                                   .arg(QString::fromLatin1(debuts[k]));
        bool trouve = false;
        for (const QString &l : lignes)
            trouve = trouve || l.contains(marque);
        EXPECT_TRUE(trouve) << marque.toStdString() << " not on one line:\n"
                            << lignes.join(u'\n').toStdString();
    }
}
