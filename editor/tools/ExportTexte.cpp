// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportTexte.h"

#include "DurableFile.h"
#include "FicheQuestion.h"
#include "Fichiers.h"

namespace exportTexte
{

QString nomFichierTexte(const QString &fichierActif)
{
    return fichiers::nomBase(fichierActif) + QStringLiteral(".txt");
}

QString texteQcm(const QString &fichierActif, QByteArrayView cartes,
                 const std::vector<qint64> &choisies)
{
    constexpr qint64 T = FicheQuestion::Taille;
    // Integer division counts only whole records, so a trailing partial record is ignored: 250
    // bytes with a record size of 100 give total 2.
    const qint64 total = cartes.size() / T;
    std::vector<FicheQuestion> fiches;
    // Card n starts at byte (n - 1) * T. Numbers outside 1..total are skipped without notice, so
    // the text can hold fewer cards than `choisies`, and a repeated number prints that card twice.
    for (const qint64 n : choisies)
        if (n >= 1 && n <= total)
            fiches.push_back(FicheQuestion::decode(cartes.sliced((n - 1) * T, T)));

    QString t;
    const QString titre = QStringLiteral("Questionnaire à choix multiples - %1").arg(fichierActif);
    // The '=' underline is as long as the title in UTF-16 units, so it matches the title when both
    // are read as plain text.
    t += titre + u'\n' + QString(titre.size(), u'=') + u'\n';
    t += fiches.size() > 1 ? QStringLiteral("%1 questions\n\n").arg(fiches.size())
                           : QStringLiteral("%1 question\n\n").arg(fiches.size());
    for (size_t i = 0; i < fiches.size(); ++i) {
        const FicheQuestion &f = fiches[i];
        t += QStringLiteral("%1. %2\n").arg(i + 1).arg(f.Question);
        // An empty answer is skipped but the later ones keep their letter: with answer B empty,
        // the lines show A and C.
        for (int k = 0; k < 3; ++k)
            if (!f.Reponses[k].isEmpty())
                t += QStringLiteral("   %1. %2\n").arg(QChar(u'A' + k)).arg(f.Reponses[k]);
        t += u'\n';
    }
    // With no card kept, the text ends after the count "0 question" and has no key section.
    if (fiches.empty())
        return t;
    t += QStringLiteral("Corrigé\n-------\n\n");
    for (size_t i = 0; i < fiches.size(); ++i) {
        const FicheQuestion &f = fiches[i];
        const int bonne = f.bonneReponse();
        QString ligne = QStringLiteral("%1. ").arg(i + 1);
        // bonneReponse is 1-based here: 2 prints "B", and 0 or less prints the notice instead of a
        // letter.
        ligne += bonne > 0 ? QString(QChar(u'A' + bonne - 1))
                           : QStringLiteral("(aucune bonne réponse indiquée)");
        if (!f.Explication.isEmpty())
            ligne += QStringLiteral(" : ") + f.Explication;
        t += ligne + u'\n';
    }
    return t;
}

Resultat ecrire(const QString &chemin, const QString &texte, qint64 nombre)
{
    Resultat r;
    // On failure r keeps ok false and nombre 0, and r.erreur holds what reecrire reported.
    if (!durable::reecrire(chemin, texte.toUtf8(), &r.erreur))
        return r;
    r.ok = true;
    r.nombre = nombre;
    return r;
}

} // namespace exportTexte
