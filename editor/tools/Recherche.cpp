// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recherche.h"

#include "Blocs.h"
#include "Cp1252.h"
#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "LittleEndian.h"
#include "Numbers.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>

namespace recherche
{
namespace
{

// Lower case of every Windows-1252 byte, as the decoded character's lower
// case written back: lets the text test run on bytes, without decoding.
const std::array<char, 256> &minuscules()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QChar bas = cp1252::decodeChar(static_cast<unsigned char>(b)).toLower();
            const unsigned char code = cp1252::encodeChar(bas);
            t[b] = static_cast<char>(cp1252::decodeChar(code) == bas ? code : b);
        }
        return t;
    }();
    return table;
}

bool estRemplissage(char c)
{
    return c == ' ' || c == '\0';
}

// Tests the cards `de` to `a` (inclusive) of the open file `fd` in order,
// read in blocks; the first that passes.
std::optional<int> parcourir(int fd, qint64 de, qint64 a, const Test &test)
{
    std::optional<int> trouvee;
    blocs::parcourir(fd, FicheQuestion::Taille, de, a, [&](qint64 n, QByteArrayView carte) {
        if (!test(carte))
            return true;
        trouvee = static_cast<int>(n);
        return false;
    });
    return trouvee;
}

} // namespace

std::optional<int> ficheDuNumero(const QString &texte, int nbFiches)
{
    const double v = valeurTexte(texte.trimmed());
    if (v >= 1 && v <= nbFiches)
        return static_cast<int>(arrondi(v));
    return std::nullopt;
}

Test texteDansQuestion(const QString &texte)
{
    const QString bas = texte.toLower();
    const QByteArray aiguille = cp1252::encode(bas);
    // A character the file's code page cannot hold is never in a question.
    if (cp1252::decode(aiguille) != bas)
        return [](QByteArrayView) { return false; };
    if (aiguille.isEmpty())
        return [](QByteArrayView) { return true; };
    // Horspool's search on the lower-cased bytes, read in place: a byte of
    // the question is lowered when it is compared, nothing is copied.
    struct Motif {
        QByteArray aiguille;
        std::array<int, 256> saut;
    };
    auto motif = std::make_shared<Motif>();
    motif->aiguille = aiguille;
    const int m = int(aiguille.size());
    const auto &table = minuscules();
    motif->saut.fill(m);
    for (int i = 0; i + 1 < m; ++i)
        motif->saut[static_cast<unsigned char>(aiguille[i])] = m - 1 - i;
    return [motif, m, &table](QByteArrayView record) {
        const char *q = record.data() + FicheQuestion::OffQuestion;
        const char *a = motif->aiguille.constData();
        // The question without its padding: the trailing spaces or zero
        // bytes eight at a time, then the rest one by one.
        int debut = 0;
        int fin = FicheQuestion::LgQuestion;
        while (fin - 8 >= 0) {
            std::uint64_t mot;
            std::memcpy(&mot, q + fin - 8, 8);
            if (mot != 0x2020202020202020ULL && mot != 0)
                break;
            fin -= 8;
        }
        while (fin > 0 && estRemplissage(q[fin - 1]))
            --fin;
        while (debut < fin && estRemplissage(q[debut]))
            ++debut;
        auto bas = [&table](char c) { return table[static_cast<unsigned char>(c)]; };
        for (int j = debut; j + m <= fin;) {
            const char dernier = bas(q[j + m - 1]);
            if (dernier == a[m - 1]) {
                int k = m - 2;
                while (k >= 0 && bas(q[j + k]) == a[k])
                    --k;
                if (k < 0)
                    return true;
            }
            j += motif->saut[static_cast<unsigned char>(dernier)];
        }
        return false;
    };
}

Test marquee()
{
    return [](QByteArrayView record) {
        return le::readI16(record.data() + FicheQuestion::OffMarque) != 0;
    };
}

Test avecMedia()
{
    return [](QByteArrayView record) {
        const char *m = record.data() + FicheQuestion::OffFichierMedia;
        for (int i = 0; i < FicheQuestion::LgFichierMedia; ++i)
            if (!estRemplissage(m[i]))
                return true;
        return false;
    };
}

std::optional<int> suivante(const QString &chemin, int ficheCourante, int nbFiches,
                            const Test &test)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Cards that are counted but not yet on disk hold nothing to find.
    const qint64 dernier = qMin<qint64>(nbFiches, f.size() / FicheQuestion::Taille);
    if (auto trouvee = parcourir(f.handle(), qMax(1, ficheCourante + 1), dernier, test))
        return trouvee;
    if (ficheCourante > 1)
        return parcourir(f.handle(), 1, qMin<qint64>(ficheCourante, dernier), test);
    return std::nullopt;
}

} // namespace recherche
