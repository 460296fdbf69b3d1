// SPDX-License-Identifier: GPL-3.0-or-later
// Byte layouts of question records and theme tables, on hand-written bytes.
#include "Cp1252.h"
#include "FicheQuestion.h"
#include "TableThemes.h"

#include <gtest/gtest.h>

// Only the good answer, theme and mark are set, so bytes 775 to 783 show where each lands: answer
// 2 puts FFFF in the second of three two-byte flags at 775, theme 4 sits at 781 and mark 1 at 782.
TEST(FicheQuestion, FlagsThemeAndMarkSitAtTheirOffsets)
{
    FicheQuestion r;
    r.setBonneReponse(2);
    r.NumTheme = 4;
    r.Marque = 1;
    const QByteArray b = r.encode();
    ASSERT_EQ(b.size(), 803);
    EXPECT_EQ(b.mid(775, 9), QByteArray::fromHex("0000FFFF0000040100"));
}

// Code 12 is a picture of size 2. It is stored little-endian at 801 as 0C 00, and the media name
// fills 12 bytes at 789, padded with spaces.
TEST(FicheQuestion, PictureAtSizeTwoIsTypeMedia12)
{
    FicheQuestion r;
    r.FichierMedia = QStringLiteral("PHOTO.JPG");
    r.TypeMedia = 12;
    const QByteArray b = r.encode();
    EXPECT_EQ(b.mid(801, 2), QByteArray::fromHex("0C00"));
    EXPECT_EQ(b.mid(789, 12), QByteArray("PHOTO.JPG   "));
    EXPECT_TRUE(FicheQuestion::decode(b).estImage());
}

// The bytes follow the record's layout: question at 0, answers every 125 bytes from 200,
// explanation at 575, flags at 775, theme at 781, author at 784, media name at 789 and media type
// at 801.
TEST(FicheQuestion, DecodesHandWrittenBytesFieldByField)
{
    QByteArray b(803, ' ');
    b.replace(0, 9, "Capitale?");
    b.replace(200, 5, "Paris");
    b.replace(325, 4, "Lyon");
    b.replace(450, 4, "\xC9vry"); // "Évry" in Windows-1252
    b.replace(575, 5, "  Oui");
    // FFFF in the first flag makes answer 1 the good one.
    b.replace(775, 6, QByteArray::fromHex("FFFF00000000"));
    b[781] = 3;
    b.replace(782, 2, QByteArray::fromHex("0000"));
    b.replace(784, 5, "AB   ");
    b.replace(801, 2, QByteArray::fromHex("0200"));
    const FicheQuestion r = FicheQuestion::decode(b);
    EXPECT_EQ(r.Question, QStringLiteral("Capitale?"));
    EXPECT_EQ(r.Reponses[0], QStringLiteral("Paris"));
    EXPECT_EQ(r.Reponses[2], QStringLiteral("Évry"));
    EXPECT_EQ(r.Explication, QStringLiteral("Oui")); // trimmed at both ends
    EXPECT_EQ(r.bonneReponse(), 1);
    EXPECT_EQ(r.NumTheme, 3);
    EXPECT_EQ(r.Auteur, QStringLiteral("AB"));
    EXPECT_EQ(r.TypeMedia, 2);
    // The re-encoded record differs from the input only in the explanation, which is written
    // left-aligned after trimming, so its two leading spaces move to the end.
    EXPECT_EQ(r.encode(), b.replace(575, 5, "Oui  "));
}

// The question field is 200 bytes wide: longer text is cut, leading spaces are trimmed on read,
// and characters outside Windows-1252 become '?'.
TEST(FicheQuestion, TextIsCutAtItsWidthAndTrimmedOnRead)
{
    struct Case {
        QString question;
        QString expected;
    } cases[] = {
        {QString(200, u'x'), QString(200, u'x')},
        {QString(200, u'x') + u'y', QString(200, u'x')},
        {QStringLiteral("   Combien ?"), QStringLiteral("Combien ?")},
        {QStringLiteral("Ça coûte 5 €"), QStringLiteral("Ça coûte 5 €")},
        {QStringLiteral("Ω"), QStringLiteral("?")}, // not in Windows-1252
    };
    for (const auto &c : cases) {
        FicheQuestion r;
        r.Question = c.question;
        const QByteArray b = r.encode();
        EXPECT_EQ(b.size(), 803);
        EXPECT_EQ(FicheQuestion::decode(b).Question, c.expected) << c.question.toStdString();
    }
    FicheQuestion r;
    r.Question = QStringLiteral("€");
    // The euro sign is the single byte 0x80 in Windows-1252.
    EXPECT_EQ(static_cast<unsigned char>(r.encode()[0]), 0x80);
}

// Nine names of 27 bytes fill 0..242. The bytes from 243 to 338, including the tenth slot filled
// with 'Z', must come back unchanged after encoding.
TEST(TableThemes, NamesAt27ByteStepsAndSpareBytesKept)
{
    QByteArray b(339, '\0');
    for (int i = 297; i < 339; ++i)
        b[i] = static_cast<char>(i);
    b.replace(27 * 9, 27, QByteArray(27, 'Z')); // name 9: unused, kept
    TableThemes t = TableThemes::decode(b);
    EXPECT_EQ(t.nom(0), QString()); // zero bytes read as blank
    const QString long27 = QStringLiteral("Arts, lettres et spectacles");
    ASSERT_EQ(long27.size(), 27);
    t.setNom(0, QStringLiteral("Sport"));
    t.setNom(1, QStringLiteral("Cinéma"));
    t.setNom(2, long27 + QStringLiteral("XYZ"));
    const QByteArray out = t.encode();
    ASSERT_EQ(out.size(), 339);
    EXPECT_EQ(out.mid(0, 27), QByteArray("Sport") + QByteArray(22, ' '));
    EXPECT_EQ(out.mid(27, 6), QByteArray("Cin\xE9ma"));
    // The 30-character name is cut to its first 27.
    EXPECT_EQ(TableThemes::decode(out).nom(2), long27);
    EXPECT_EQ(out.mid(27 * 9), b.mid(27 * 9));
}

TEST(TableThemes, ShortBytesReadAsBlankNames)
{
    // Even 338 bytes, one short of a full table, reads as no theme existing.
    for (int size : {0, 1, 338}) {
        const TableThemes t = TableThemes::decode(QByteArray(size, 'A'));
        for (int k = 0; k < 9; ++k)
            EXPECT_FALSE(t.existe(k)) << size;
    }
}
