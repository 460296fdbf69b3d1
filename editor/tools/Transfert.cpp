#include "Transfert.h"

#include "DurableFile.h"
#include "LittleEndian.h"
#include "QuestionRecord.h"
#include "RecordFile.h"

#include <QFile>
#include <QFileInfo>

namespace transfert
{
namespace
{

constexpr qint64 T = QuestionRecord::Taille;

std::int16_t marque(QByteArrayView cartes, qint64 n)
{
    return le::readI16(cartes.data() + (n - 1) * T + QuestionRecord::OffMarque);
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
    bool lu = false;
    QByteArray src = lireTout(source, &lu);
    if (!lu) {
        r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu").arg(source);
        return r;
    }
    src.truncate(src.size() / T * T);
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
    // The copies lose their mark: cleared here, in the memory copy only.
    char *cartes = src.data();
    for (const qint64 n : choisies)
        le::writeI16(cartes + (n - 1) * T + QuestionRecord::OffMarque, 0);

    const auto ecrire = [&](QIODevice &out) {
        if (existe) {
            QFile ancien(destination);
            if (!ancien.open(QIODevice::ReadOnly))
                return false;
            qint64 copie = 0;
            while (!ancien.atEnd()) {
                const QByteArray bloc = ancien.read(1 << 20);
                if (bloc.isEmpty() || out.write(bloc) != bloc.size())
                    return false;
                copie += bloc.size();
            }
            if (copie != ancien.size() || copie % T != 0)
                return false;
        }
        // Runs of consecutive cards go out in one write each.
        for (size_t i = 0; i < choisies.size();) {
            size_t j = i + 1;
            while (j < choisies.size() && choisies[j] == choisies[j - 1] + 1)
                ++j;
            const qint64 longueur = qint64(j - i) * T;
            if (out.write(cartes + (choisies[i] - 1) * T, longueur) != longueur)
                return false;
            i = j;
        }
        return true;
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
