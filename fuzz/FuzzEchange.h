// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the interchange fuzz targets: a source read from arbitrary
// bytes never fails hard, every card it gives is storable as it is and
// sound (no empty answer but a two-answer card's third, each text on one
// line without control characters, within its box), a second import of the
// same cards finds them all already there, and the cards exported again in
// GIFT, Moodle XML and CSV read back to the very same records.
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

inline void verifierCarte(const FicheQuestion &r)
{
    if (r.Reponses[0].isEmpty() || r.Reponses[1].isEmpty() ||
        (r.Reponses[2].isEmpty() && r.bonneReponse() == 3))
        std::abort();
    const QString textes[] = {r.Question, r.Reponses[0], r.Reponses[1], r.Reponses[2],
                              r.Explication};
    for (const QString &t : textes) {
        if (t != t.trimmed() || t.contains(QStringLiteral("  ")))
            std::abort();
        for (const QChar c : t)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
                std::abort();
    }
    if (r.Question.size() > FicheQuestion::LgQuestion || r.Reponses[2].size() > 50 ||
        r.Explication.size() > FicheQuestion::LgExplication)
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
        o.fausses = couper ? echange::ChoixFausses::Hasard : echange::ChoixFausses::Premieres;
        o.graine = quint32(size);
        const auto p = echange::preparer(l, {}, {}, QStringLiteral("/nonexistent-malvido-fuzz"),
                                         QStringLiteral("/nonexistent-malvido-fuzz/M"),
                                         QStringLiteral("x"), o);
        for (const auto &c : p.cartes) {
            const FicheQuestion &r = c.carte;
            verifierCarte(r);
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
        // The same file again into the file that now holds its cards.
        for (const auto &c : p.cartes)
            o.presentes.insert(echange::empreinte(c.carte));
        const auto encore = echange::preparer(
            l, p.themes, {}, QStringLiteral("/nonexistent-malvido-fuzz"),
            QStringLiteral("/nonexistent-malvido-fuzz/M"), QStringLiteral("x"), o);
        if (!encore.cartes.empty())
            std::abort();
    }
    return 0;
}
