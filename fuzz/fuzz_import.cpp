// SPDX-License-Identifier: GPL-3.0-or-later
// Import of arbitrary bytes as the window does it: the format guessed from
// the content, the text decoded line by line when it is mostly UTF-8, and
// a text cut at a word to any width.
#include "FuzzEchange.h"
#include "Texte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString texte = echange::texte::decoder(octets);
    // Each line read one way or the other: as many lines as the bytes hold.
    if (texte.count(u'\n') != octets.count('\n'))
        std::abort();
    const QString ligne = echange::texte::uneLigne(texte.left(400));
    for (int largeur = 1; largeur < 60; largeur += 7) {
        const QString coupe = echange::texte::couperMot(ligne, largeur);
        if (coupe.size() > qMax(largeur, 1) && ligne.size() > largeur)
            std::abort();
        if (ligne.size() <= largeur && coupe != ligne)
            std::abort();
    }
    return essayer(echange::deviner(octets, QStringLiteral("x.txt")), data, size);
}
