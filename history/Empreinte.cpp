// SPDX-License-Identifier: GPL-3.0-or-later
#include "Empreinte.h"

#include "FicheQuestion.h"

#include <cstring>

namespace historique
{

namespace
{

// A fixed hash, written here so that it never changes with a library:
// 8 bytes at a time, multiply and rotate, then a final mix.
constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

std::uint64_t melange(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t ajouter(std::uint64_t h, const char *p, qsizetype n)
{
    h ^= std::uint64_t(n) * P2;
    while (n >= 8) {
        std::uint64_t k;
        std::memcpy(&k, p, 8);
        h = rotl(h ^ (k * P2), 31) * P1;
        p += 8;
        n -= 8;
    }
    std::uint64_t k = 0;
    for (qsizetype i = 0; i < n; ++i)
        k |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    h = rotl(h ^ (k * P2), 27) * P1;
    return h;
}

bool blanc(char c)
{
    return c == ' ' || c == '\0';
}

// Eight bytes, each a blank: a byte ORed with 0x20 gives 0x20 only for a
// space or a zero byte.
bool huitBlancs(const char *p)
{
    std::uint64_t k;
    std::memcpy(&k, p, 8);
    return (k | 0x2020202020202020ULL) == 0x2020202020202020ULL;
}

// One field, trimmed of the blanks (and zero bytes) around it. The padding
// of a field is most of it: it is skipped eight bytes at a time.
std::uint64_t champ(std::uint64_t h, QByteArrayView e, int debut, int largeur)
{
    qsizetype a = debut, b = std::min<qsizetype>(debut + largeur, e.size());
    while (b - a >= 8 && huitBlancs(e.data() + b - 8))
        b -= 8;
    while (b > a && blanc(e[b - 1]))
        --b;
    while (b - a >= 8 && huitBlancs(e.data() + a))
        a += 8;
    while (a < b && blanc(e[a]))
        ++a;
    return ajouter(h, e.data() + a, std::max<qsizetype>(b - a, 0));
}

} // namespace

std::int64_t empreinte(QByteArrayView e)
{
    std::uint64_t h = 0x4D616C7669646F31ULL; // "Malvido1"
    h = champ(h, e, FicheQuestion::OffQuestion, FicheQuestion::LgQuestion);
    for (int i = 0; i < 3; ++i)
        h = champ(h, e, FicheQuestion::OffReponses + i * FicheQuestion::LgReponse,
                  FicheQuestion::LgReponse);
    return static_cast<std::int64_t>(melange(h));
}

std::int64_t empreinte(const FicheQuestion &q)
{
    return empreinte(q.encode());
}

} // namespace historique
