// SPDX-License-Identifier: GPL-3.0-or-later
// options.prm: the 180-byte record, its loading and durable saving.
#include "Reglages.h"
#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Reglages, FieldsSitAtTheirOffsets)
{
    FicheReglages s;
    s.ThemesPerso[8] = -1;
    s.Ambiance = {-1, 0};
    s.ModeDelai = 1;
    s.NomScore[0] = QStringLiteral("ANAÏS");
    s.NomScore[5] = QStringLiteral("ZOÉ");
    s.PourcentScore = {100, 80, 60, 57, 3, 0};
    s.MotDePasse = QStringLiteral("secret");
    s.SansBonus = -1;
    s.MessageMenu = QStringLiteral("École Jules-Ferry");
    s.DelaiRep = 300;
    s.FichierDefaut = QStringLiteral("BASE.MVQ");
    s.SansConseil = 1;
    const QByteArray b = s.encode();
    ASSERT_EQ(b.size(), 180);
    EXPECT_EQ(b.mid(16, 2), QByteArray::fromHex("FFFF"));
    EXPECT_EQ(b.mid(18, 4), QByteArray::fromHex("FFFF0000"));
    EXPECT_EQ(b[22], 1);
    EXPECT_EQ(b.mid(23, 10), QByteArray("ANA\xCFS     "));
    EXPECT_EQ(b.mid(73, 10), QByteArray("ZO\xC9       "));
    EXPECT_EQ(b.mid(83, 6), QByteArray::fromHex("64503C390300"));
    EXPECT_EQ(b.mid(89, 8), QByteArray("secret  "));
    EXPECT_EQ(b.mid(97, 2), QByteArray::fromHex("FFFF"));
    EXPECT_EQ(b.mid(99, 3), QByteArray("\xC9"
                                       "co"));
    EXPECT_EQ(b.mid(165, 2), QByteArray::fromHex("2C01"));
    EXPECT_EQ(b.mid(167, 12), QByteArray("BASE.MVQ    "));
    EXPECT_EQ(b[179], 1);
    EXPECT_EQ(FicheReglages::decode(b), s);
}

TEST(Reglages, MissingOrShortFileReadsAsAllZeroRecord)
{
    TempProgramDir dir;
    Reglages reglages(dir.path());
    reglages.fiche.PourcentScore[0] = 99;
    ASSERT_TRUE(reglages.LoadSettings());
    EXPECT_EQ(reglages.fiche, FicheReglages{});
    EXPECT_TRUE(dir.exists("options.prm"));
    EXPECT_TRUE(reglages.fiche.NomScore[0].isEmpty());

    dir.write("options.prm", QByteArray::fromHex("FFFF")); // too short
    ASSERT_TRUE(reglages.LoadSettings());
    EXPECT_EQ(reglages.fiche.ThemesPerso[0], -1);
    EXPECT_EQ(reglages.fiche.ThemesPerso[1], 0);
}

TEST(Reglages, SaveWritesExactly180BytesAndResetDeletes)
{
    TempProgramDir dir;
    dir.write("options.prm", QByteArray(400, 'x')); // too long
    Reglages reglages(dir.path());
    ASSERT_TRUE(reglages.LoadSettings());
    reglages.fiche = {};
    reglages.fiche.MotDePasse = QStringLiteral("abc");
    ASSERT_TRUE(reglages.SaveSettings());
    EXPECT_EQ(QFileInfo(dir.file("options.prm")).size(), 180);
    EXPECT_EQ(dir.read("options.prm").mid(89, 8), QByteArray("abc     "));
    EXPECT_TRUE(reglages.ResetSettings());
    EXPECT_FALSE(dir.exists("options.prm"));
    EXPECT_EQ(reglages.fiche.MotDePasse, QStringLiteral("abc")); // memory kept
}
