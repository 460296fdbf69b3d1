#include "Transfert.h"

#include "DurableFile.h"
#include "LittleEndian.h"
#include "QuestionRecord.h"
#include "RecordFile.h"

#include <QFile>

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
    const QByteArray src = lireTout(source, &lu);
    if (!lu) {
        r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu").arg(source);
        return r;
    }
    const QByteArrayView cartes = QByteArrayView(src).first(src.size() / T * T);
    const std::vector<qint64> choisies = selection(cartes, choix);

    QByteArray contenu;
    const bool existe = QFile::exists(destination);
    if (existe) {
        contenu = lireTout(destination, &lu);
        if (!lu) {
            r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu").arg(destination);
            return r;
        }
        if (choisies.empty()) {
            r.ok = true;
            return r;
        }
        if (contenu.size() % T != 0)
            contenu.append(T - contenu.size() % T, '\0');
    }
    const qsizetype debut = contenu.size();
    contenu.resize(debut + qsizetype(choisies.size()) * T);
    char *out = contenu.data() + debut;
    for (const qint64 n : choisies) {
        memcpy(out, cartes.data() + (n - 1) * T, T);
        le::writeI16(out + QuestionRecord::OffMarque, 0);
        out += T;
    }
    QString erreur;
    if (!durable::reecrire(destination, contenu, &erreur)) {
        r.erreur = erreur;
        return r;
    }
    r.ok = true;
    r.nombre = static_cast<qint64>(choisies.size());
    return r;
}

} // namespace transfert
