// SPDX-License-Identifier: GPL-3.0-or-later
#include "Transfert.h"

#include "DurableFile.h"
#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "LittleEndian.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace transfert
{
namespace
{

constexpr qint64 T = FicheQuestion::Taille;

std::int16_t marque(QByteArrayView cartes, qint64 n)
{
    return le::readI16(cartes.data() + (n - 1) * T + FicheQuestion::OffMarque);
}

} // namespace

std::vector<qint64> selection(QByteArrayView cartes, Choix choix)
{
    const qint64 total = cartes.size() / T;
    std::vector<qint64> choisies;
    if (choix == Choix::Toutes) {
        choisies.reserve(static_cast<size_t>(total));
        for (qint64 i = 1; i <= total; ++i)
            choisies.push_back(i);
        return choisies;
    }
    if (choix == Choix::Marquees) {
        for (qint64 i = 1; i <= total; ++i)
            if (marque(cartes, i) != 0)
                choisies.push_back(i);
        return choisies;
    }
    bool dedans = false;
    for (qint64 i = 1; i <= total; ++i) {
        const bool marquee = marque(cartes, i) == 1;
        if (marquee && !dedans) {
            dedans = true;
        } else if (marquee && dedans) {
            dedans = false;
            choisies.push_back(i);
        }
        if (dedans)
            choisies.push_back(i);
    }
    return choisies;
}

Resultat transferer(const QString &source, const QString &destination, Choix choix)
{
    Resultat r;
    // The source is mapped, not copied; the cards go out through one
    // buffer, where their mark is cleared.
    VueFichier vue;
    if (!vue.ouvrir(source)) {
        r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu").arg(source);
        return r;
    }
    const QByteArrayView src = vue.enregistrements();
    const std::vector<qint64> choisies = selection(src, choix);
    const bool existe = QFile::exists(destination);
    // A destination that ends with part of a card is damaged: nothing is
    // added to it rather than a blank card made up.
    if (existe && QFileInfo(destination).size() % T != 0) {
        r.erreur = QStringLiteral("le fichier est endommagé (sa taille, %1 octets, n'est pas un "
                                  "nombre entier de fiches)")
                       .arg(QFileInfo(destination).size());
        return r;
    }
    if (existe && choisies.empty()) {
        r.ok = true;
        return r;
    }

    constexpr qint64 ParLot = (1 << 20) / T;
    QByteArray tampon(ParLot * T, Qt::Uninitialized);
    const auto ecrire = [&](QIODevice &out) {
        if (existe) {
            QFile ancien(destination);
            if (!ancien.open(QIODevice::ReadOnly))
                return false;
            qint64 copie = 0;
            for (;;) {
                const qint64 lu = ancien.read(tampon.data(), tampon.size());
                if (lu < 0)
                    return false;
                if (lu == 0)
                    break;
                if (out.write(tampon.constData(), lu) != lu)
                    return false;
                copie += lu;
            }
            if (copie != ancien.size() || copie % T != 0)
                return false;
        }
        // The chosen cards, a buffer at a time; the copies lose their mark.
        qint64 dansTampon = 0;
        for (const qint64 n : choisies) {
            char *carte = tampon.data() + dansTampon;
            std::memcpy(carte, src.data() + (n - 1) * T, size_t(T));
            le::writeI16(carte + FicheQuestion::OffMarque, 0);
            dansTampon += T;
            if (dansTampon == tampon.size()) {
                if (out.write(tampon.constData(), dansTampon) != dansTampon)
                    return false;
                dansTampon = 0;
            }
        }
        return dansTampon == 0 || out.write(tampon.constData(), dansTampon) == dansTampon;
    };
    if (!durable::reecrire(destination, ecrire, &r.erreur)) {
        if (r.erreur.isEmpty())
            r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu").arg(destination);
        return r;
    }
    r.ok = true;
    r.nombre = static_cast<qint64>(choisies.size());
    return r;
}

} // namespace transfert
