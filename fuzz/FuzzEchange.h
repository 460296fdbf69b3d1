// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the interchange fuzz targets: a source read from arbitrary
// bytes never fails hard, every card it gives is storable as it is, and
// the cards exported again in GIFT, Moodle XML and CSV read back to the very
// same records.
#pragma once

#include "Export.h"
#include "Import.h"

#include <cstdlib>

inline void verifierAllerRetour(const echange::Preparation &p, echange::Format f)
{
    // Media need files beside the export: the cards go out without them.
    std::vector<echange::CarteExport> liste;
    for (const auto &c : p.cartes) {
        FicheQuestion r = c.carte;
        r.FichierMedia.clear();
        r.TypeMedia = 0;
        liste.push_back({r, p.themes.nom(r.NumTheme), {}, {}});
    }
    QByteArray texte;
    switch (f) {
    case echange::Format::Gift: texte = echange::ecrireGift(liste, QStringLiteral("F.MVQ")); break;
    case echange::Format::Moodle:
        texte = echange::ecrireMoodle(liste, QStringLiteral("F.MVQ"));
        break;
    case echange::Format::Csv: texte = echange::ecrireCsv(liste); break;
    case echange::Format::Aiken: return;
    }
    const auto relu = echange::preparer(
        echange::lire(f, texte), {}, {}, QStringLiteral("/nonexistent-malvido-fuzz"),
        QStringLiteral("/nonexistent-malvido-fuzz/M"), QStringLiteral("x"), {});
    if (relu.cartes.size() != p.cartes.size())
        std::abort();
    for (size_t i = 0; i < p.cartes.size(); ++i)
        if (relu.cartes[i].carte.encode() != liste[i].carte.encode())
            std::abort();
}

inline int essayer(echange::Format f, const uint8_t *data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)echange::deviner(octets, QStringLiteral("x.txt"));
    const echange::Lecture l = echange::lire(f, octets);
    for (bool couper : {false, true}) {
        echange::OptionsImport o;
        o.couper = couper;
        o.deuxReponses = couper;
        o.themeSansPlace = couper ? 0 : -1;
        const auto p = echange::preparer(l, {}, {}, QStringLiteral("/nonexistent-malvido-fuzz"),
                                         QStringLiteral("/nonexistent-malvido-fuzz/M"),
                                         QStringLiteral("x"), o);
        for (const auto &c : p.cartes) {
            const FicheQuestion &r = c.carte;
            if (FicheQuestion::decode(r.encode()) != r)
                std::abort();
            if (r.NumTheme >= TableThemes::NbThemes || r.bonneReponse() < 1)
                std::abort();
            if (!p.themes.existe(r.NumTheme))
                std::abort();
        }
        if (p.cartes.size() > l.questions.size())
            std::abort();
        (void)p.rapport();
        for (const auto g : {echange::Format::Gift, echange::Format::Moodle, echange::Format::Csv})
            verifierAllerRetour(p, g);
    }
    return 0;
}
