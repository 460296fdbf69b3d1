// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistiques.h"

#include "Empreinte.h"
#include "FichierFiches.h"
#include "Numbers.h"
#include "RaisonErreur.h"

#include <algorithm>
#include <cmath>

namespace statistiques
{

// The test holds `bilans` by reference, so the map must outlive every search that uses it. A card
// passes when its hash has no entry at all, or when its entry shows `posee` at zero or below.
recherche::Test jamaisPosee(const Bilans &bilans)
{
    return [&bilans](QByteArrayView record) {
        const auto it = bilans.find(historique::empreinte(record));
        return it == bilans.end() || it->second.posee <= 0;
    };
}

std::vector<int> plusDifficiles(const QString &chemin, const Bilans &bilans)
{
    struct Carte {
        int fiche;
        historique::BilanQuestion b;
    };
    std::vector<Carte> cartes;
    FichierFiches f;
    // A file that cannot be opened gives an empty ranking, the same result as a file none of whose
    // cards was ever asked.
    if (!f.open(chemin))
        return {};
    f.forEach([&](qint64 n, QByteArrayView record) {
        const auto it = bilans.find(historique::empreinte(record));
        // Only cards with at least one answer are ranked, so the comparison below never works from
        // a zero count.
        if (it != bilans.end() && it->second.reponses > 0)
            cartes.push_back({int(n), it->second});
        return true;
    });
    std::stable_sort(cartes.begin(), cartes.end(), [](const Carte &a, const Carte &b) {
        // a.justes / a.reponses < b.justes / b.reponses, in whole numbers.
        const long long ga = (long long)a.b.justes * b.b.reponses;
        // The shares are compared by cross-multiplying, with no division and in 64 bits against
        // overflow: 1 right of 4 against 1 of 2 gives 1×2=2 < 1×4=4, so the first card ranks
        // harder.
        const long long gb = (long long)b.b.justes * a.b.reponses;
        if (ga != gb)
            return ga < gb;
        // Equal shares, such as 1 of 2 and 2 of 4 (1×4 = 2×2), put the card with more answers
        // first; stable_sort keeps file order for ties that remain.
        return a.b.reponses > b.b.reponses;
    });
    std::vector<int> out;
    out.reserve(cartes.size());
    for (const Carte &c : cartes)
        out.push_back(c.fiche);
    return out;
}

int suivanteDans(const std::vector<int> &classement, int ficheCourante)
{
    if (classement.empty())
        return 0;
    const auto it = std::find(classement.begin(), classement.end(), ficheCourante);
    // With ranking {7, 3, 9}: card 3 gives 9, card 9 wraps to 7, and an unranked card 5 also gives
    // 7.
    if (it == classement.end() || it + 1 == classement.end())
        return classement.front();
    return *(it + 1);
}

int nombreAMarquerPropose(std::size_t nombreClasse)
{
    return int(std::min<std::size_t>(20, nombreClasse));
}

std::optional<std::vector<int>> aMarquer(const std::vector<int> &classement, const QString &nombre)
{
    // The count is capped at the ranking's size: typing 12 for 5 ranked cards returns all 5.
    const long long n = arrondi(valeurTexte(nombre));
    if (n < 1)
        return std::nullopt;
    return std::vector<int>(classement.begin(),
                            classement.begin() +
                                std::min<long long>(n, qsizetype(classement.size())));
}

} // namespace statistiques
