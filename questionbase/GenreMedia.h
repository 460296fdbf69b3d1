// SPDX-License-Identifier: GPL-3.0-or-later
// The kind of a card's attachment, as stored in its TypeMedia field: no
// attachment, a sound (MIDI, WAV, MP3), a video (AVI) or a picture shown at
// one of four sizes. Every reader of the field asks these helpers; no other
// code compares TypeMedia with numbers.
#pragma once

#include <cstdint>
#include <optional>

enum class GenreMedia : std::int16_t {
    Aucun = 0,
    Midi = 1,
    Wav = 2,
    Mp3 = 3,
    Avi = 4,
    // A picture at its own size; Image + 1..3 at x1.5, x2, x3.
    Image = 10,
};

namespace genreMedia
{

// The stored code of a kind.
constexpr std::int16_t code(GenreMedia g)
{
    return static_cast<std::int16_t>(g);
}

// Picture sizes: 0 own size, 1 x1.5, 2 x2, 3 x3.
constexpr int TailleMax = 3;

constexpr bool estSon(int type)
{
    return type >= code(GenreMedia::Midi) && type <= code(GenreMedia::Mp3);
}
constexpr bool estVideo(int type)
{
    return type == code(GenreMedia::Avi);
}
// Any code from Image up is a picture (the game shows it); only Image to
// Image + TailleMax name a size.
constexpr bool estImage(int type)
{
    return type >= code(GenreMedia::Image);
}
constexpr bool estMedia(int type)
{
    return estSon(type) || estVideo(type) || estImage(type);
}
// The size of a picture code, or nothing (not a picture, or a picture code
// beyond the four sizes).
constexpr std::optional<int> taille(int type)
{
    if (type < code(GenreMedia::Image) || type > code(GenreMedia::Image) + TailleMax)
        return std::nullopt;
    return type - code(GenreMedia::Image);
}
// The code of a picture at size `t` (0..TailleMax).
constexpr std::int16_t codeImage(int t)
{
    return static_cast<std::int16_t>(code(GenreMedia::Image) + t);
}

} // namespace genreMedia
