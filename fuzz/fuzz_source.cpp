// SPDX-License-Identifier: GPL-3.0-or-later
// The readable question source from arbitrary bytes: reading never fails
// hard, and a text that reads without fault writes back to a text that
// reads to the very same theme and records, byte for byte once encoded.
#include "SourceFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contenu(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fichier = QStringLiteral("0-essai.txt");
    mvqsource::ThemeSource theme;
    QStringList erreurs;
    const bool ok = mvqsource::lireTheme(fichier, contenu, theme, erreurs);
    if (ok != erreurs.isEmpty())
        std::abort();
    if (theme.lignes.size() != theme.questions.size())
        std::abort();
    if (!ok)
        return 0;

    const QByteArray texte = mvqsource::ecrireTheme(theme);
    mvqsource::ThemeSource relu;
    QStringList erreursRelu;
    if (!mvqsource::lireTheme(fichier, texte, relu, erreursRelu))
        std::abort();
    if (relu.numero != theme.numero || relu.nom != theme.nom ||
        relu.questions.size() != theme.questions.size())
        std::abort();
    for (size_t i = 0; i < theme.questions.size(); ++i) {
        const FicheQuestion &q = theme.questions[i];
        if (!(relu.questions[i] == q))
            std::abort();
        // What the question file keeps is what the source said.
        if (!(FicheQuestion::decode(q.encode()) == q))
            std::abort();
        if (q.bonneReponse() < 1 || q.NumTheme != theme.numero)
            std::abort();
    }
    if (mvqsource::ecrireTheme(relu) != texte)
        std::abort();
    const std::vector<mvqsource::ThemeSource> themes{theme};
    if (mvqsource::encoderQuestions(themes).size() !=
        qsizetype(theme.questions.size()) * FicheQuestion::Taille)
        std::abort();
    if (mvqsource::tableThemes(themes).nom(theme.numero) != theme.nom)
        std::abort();
    return 0;
}
