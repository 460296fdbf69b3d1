// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of a card's attachment read from its stored code, as the game,
// the editor and the tools read them.
#include "GenreMedia.h"
#include "FicheQuestion.h"

#include <gtest/gtest.h>

#include <optional>

TEST(GenreMedia, EveryStoredCodeReadsAsOneKind)
{
    struct Cas {
        int code;
        bool son, video, image;
        std::optional<int> taille;
    };
    const Cas cas[] = {
        {-1, false, false, false, std::nullopt},
        {0, false, false, false, std::nullopt},
        {1, true, false, false, std::nullopt},
        {2, true, false, false, std::nullopt},
        {3, true, false, false, std::nullopt},
        {4, false, true, false, std::nullopt},
        {5, false, false, false, std::nullopt},
        {9, false, false, false, std::nullopt},
        {10, false, false, true, 0},
        {11, false, false, true, 1},
        {12, false, false, true, 2},
        {13, false, false, true, 3},
        // A picture code beyond the sizes is still a picture, of no size.
        {14, false, false, true, std::nullopt},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(genreMedia::estSon(c.code), c.son) << c.code;
        EXPECT_EQ(genreMedia::estVideo(c.code), c.video) << c.code;
        EXPECT_EQ(genreMedia::estImage(c.code), c.image) << c.code;
        EXPECT_EQ(genreMedia::estMedia(c.code), c.son || c.video || c.image) << c.code;
        EXPECT_EQ(genreMedia::taille(c.code), c.taille) << c.code;
        FicheQuestion r;
        r.TypeMedia = static_cast<std::int16_t>(c.code);
        EXPECT_EQ(r.estImage(), c.image) << c.code;
    }
    for (int t = 0; t <= genreMedia::TailleMax; ++t)
        EXPECT_EQ(genreMedia::taille(genreMedia::codeImage(t)), t);
}
