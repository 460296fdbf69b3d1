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

// Two windows of the game share options.prm: a rewrite starts from the file
// as it is now, keeps what the other window stored meanwhile (the best
// scores merged, the highest kept) and changes only what this window
// changed itself.
TEST(Reglages, RewriteKeepsWhatAnotherWindowStoredMeanwhile)
{
    TempProgramDir dir;
    {
        Reglages debut(dir.path());
        ASSERT_TRUE(debut.LoadSettings());
        debut.fiche.NomScore[0] = QStringLiteral("PAUL");
        debut.fiche.PourcentScore[0] = 70;
        debut.fiche.MessageMenu = QStringLiteral("Bonjour");
        ASSERT_TRUE(debut.SaveSettings());
    }
    Reglages premiere(dir.path()), seconde(dir.path());
    ASSERT_TRUE(premiere.LoadSettings());
    ASSERT_TRUE(seconde.LoadSettings());

    // The second window: Léa enters the best scores, a password is set.
    seconde.fiche.NomScore[1] = seconde.fiche.NomScore[0];
    seconde.fiche.PourcentScore[1] = seconde.fiche.PourcentScore[0];
    seconde.fiche.NomScore[0] = QStringLiteral("LÉA");
    seconde.fiche.PourcentScore[0] = 90;
    seconde.fiche.MotDePasse = QStringLiteral("chut");
    ASSERT_TRUE(seconde.SaveSettings());

    // The first window leaves its options with its old copy, one setting changed.
    premiere.fiche.Ambiance[1] = -1;
    ASSERT_TRUE(premiere.SaveSettings());

    Reglages relu(dir.path());
    ASSERT_TRUE(relu.LoadSettings());
    EXPECT_EQ(relu.fiche.NomScore[0], QStringLiteral("LÉA"));
    EXPECT_EQ(relu.fiche.PourcentScore[0], 90);
    EXPECT_EQ(relu.fiche.NomScore[1], QStringLiteral("PAUL"));
    EXPECT_EQ(relu.fiche.PourcentScore[1], 70);
    EXPECT_EQ(relu.fiche.PourcentScore[2], 0);
    EXPECT_TRUE(relu.fiche.NomScore[2].isEmpty());
    EXPECT_EQ(relu.fiche.MotDePasse, QStringLiteral("chut")); // the other window's
    EXPECT_EQ(relu.fiche.Ambiance[1], -1);                    // this window's own change
    EXPECT_EQ(relu.fiche.MessageMenu, QStringLiteral("Bonjour"));
    // The memory of the first window now holds the merged record.
    EXPECT_EQ(premiere.fiche, relu.fiche);

    // The table is never longer than six: the highest six are kept.
    for (int k = 0; k < 6; ++k) {
        seconde.fiche.NomScore[k] = QStringLiteral("J%1").arg(k);
        seconde.fiche.PourcentScore[k] = std::uint8_t(60 - k);
    }
    ASSERT_TRUE(seconde.SaveSettings());
    ASSERT_TRUE(relu.LoadSettings());
    const std::array<int, 6> attendus{90, 70, 60, 59, 58, 57};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(relu.fiche.PourcentScore[k], attendus[k]) << k;
}
