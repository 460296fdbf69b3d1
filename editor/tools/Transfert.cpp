// SPDX-License-Identifier: GPL-3.0-or-later
#include "Transfert.h"

#include "Blocs.h"
#include "DurableFile.h"
#include "FicheQuestion.h"
#include "LittleEndian.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace transfert
{
namespace
{

constexpr qint64 T = FicheQuestion::Taille;

// Whether each card in turn is chosen, card after card in file order.
class Choisir
{
  public:
    explicit Choisir(Choix choix) : choix_(choix) {}

    bool operator()(QByteArrayView carte)
    {
        const std::int16_t marque = le::readI16(carte.data() + FicheQuestion::OffMarque);
        switch (choix_) {
        case Choix::Toutes: return true;
        case Choix::Marquees: return marque != 0;
        case Choix::EntreMarques: break;
        }
        // A card marked 1 opens a range, the next one closes it: both in.
        if (marque == 1) {
            dedans_ = !dedans_;
            return true;
        }
        return dedans_;
    }

  private:
    Choix choix_;
    bool dedans_ = false;
};

} // namespace

std::vector<qint64> selection(QByteArrayView cartes, Choix choix)
{
    const qint64 total = cartes.size() / T;
    std::vector<qint64> choisies;
    Choisir choisir(choix);
    for (qint64 i = 1; i <= total; ++i)
        if (choisir(cartes.sliced((i - 1) * T, T)))
            choisies.push_back(i);
    return choisies;
}

Resultat transferer(const QString &source, const QString &destination, Choix choix)
{
    Resultat r;
    // Both files are read in blocks through the process's buffer; the
    // cards chosen go out through its output part, where their mark is
    // cleared.
    QFile src(source);
    if (!src.open(QIODevice::ReadOnly)) {
        r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu").arg(source);
        return r;
    }
    const qint64 total = src.size() / T;
    const bool existe = QFile::exists(destination);
    // A destination that ends with part of a card is damaged: nothing is
    // added to it rather than a blank card made up.
    if (existe && QFileInfo(destination).size() % T != 0) {
        r.erreur = QStringLiteral("le fichier est endommagé (sa taille, %1 octets, n'est pas un "
                                  "nombre entier de fiches)")
                       .arg(QFileInfo(destination).size());
        return r;
    }

    qint64 nombre = 0;
    QString illisible; // the file that could not be read, if one
    const auto ecrire = [&](QIODevice &out) {
        const blocs::Tampon t;
        blocs::Sortie sortie(t, [&](QByteArrayView o) { return durable::ecrireParBlocs(out, o); });
        if (existe) {
            // The old cards first, as they are.
            QFile ancien(destination);
            bool ecrit = true;
            const bool copie =
                ancien.open(QIODevice::ReadOnly) && ancien.size() % T == 0 &&
                blocs::copier(t, ancien.handle(), 0, ancien.size(),
                              [&](QByteArrayView o) { return ecrit = sortie.ajouter(o); });
            if (!copie) {
                if (ecrit)
                    illisible = destination;
                return false;
            }
        }
        Choisir choisir(choix);
        bool ecrit = true;
        const bool parcouru =
            blocs::parcourir(t, src.handle(), int(T), 1, total, [&](qint64, QByteArrayView c) {
                if (!choisir(c))
                    return true;
                char copie[T];
                std::memcpy(copie, c.data(), size_t(T));
                le::writeI16(copie + FicheQuestion::OffMarque, 0);
                ++nombre;
                ecrit = sortie.ajouter(QByteArrayView(copie, T));
                return ecrit;
            });
        if (!parcouru)
            illisible = source;
        // An existing destination that gets no card is left as it is.
        return parcouru && ecrit && (nombre > 0 || !existe) && sortie.vider();
    };
    if (!durable::reecrire(destination, ecrire, &r.erreur)) {
        if (illisible.isEmpty() && nombre == 0 && existe) {
            r.erreur.clear();
            r.ok = true;
            return r;
        }
        if (!illisible.isEmpty() || r.erreur.isEmpty())
            r.erreur = QStringLiteral("le fichier %1 ne peut pas être lu")
                           .arg(illisible.isEmpty() ? destination : illisible);
        return r;
    }
    r.ok = true;
    r.nombre = nombre;
    return r;
}

} // namespace transfert
