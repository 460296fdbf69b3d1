// SPDX-License-Identifier: GPL-3.0-or-later
#include "Listing.h"

#include "Cp1252.h"
#include "FicheQuestion.h"
#include "LittleEndian.h"

namespace listing
{
namespace
{

constexpr qint64 T = FicheQuestion::Taille;
constexpr double TaillePolice = 7;

// A text field as stored, padding included (a never-written byte as a space).
QString champ(QByteArrayView record, int offset, int largeur)
{
    QString s = cp1252::decode(record.sliced(offset, largeur));
    s.replace(QChar(0), u' ');
    return s;
}

// A number as a printed line shows it: a space for its sign before, a
// space after.
QString nombre(qint64 n)
{
    return (n < 0 ? QString::number(n) : u' ' + QString::number(n)) + u' ';
}

} // namespace

QString texteEnTete(const QString &fichierActif)
{
    return QStringLiteral("EDITION MALVIDO - LE FICHIER ") + fichierActif +
           QStringLiteral(" CONTIENT :");
}

QString texteEnTeteRapide()
{
    return QStringLiteral("EDITION MALVIDO - LE FICHIER CONTIENT :");
}

QString ligneEnTete(const QString &texte, qint64 nbFiches)
{
    return texte + nombre(nbFiches) + QStringLiteral("QUESTIONS");
}

QStringList lignesFiche(qint64 numero, QByteArrayView record, Forme forme, bool ligneVide,
                        const Mesure &mesure)
{
    QStringList lignes;
    lignes << nombre(numero) + u')' +
                  champ(record, FicheQuestion::OffQuestion, FicheQuestion::LgQuestion);
    if (forme == Forme::Legere)
        return lignes;
    QString reponses;
    // Padding at the end of a line is not printed: it takes no room.
    const auto tient = [&](const QString &ligne) {
        if (mesure.ligne <= 0 || !mesure.largeur)
            return true;
        QString t = ligne;
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return mesure.largeur(t) <= mesure.ligne;
    };
    for (int k = 0; k < 3; ++k) {
        const int off = FicheQuestion::OffReponses + k * FicheQuestion::LgReponse;
        const QString rep = champ(record, off, FicheQuestion::LgReponse);
        if (cp1252::trimmed(rep).isEmpty())
            continue;
        const bool bonne =
            le::readI16(record.data() + FicheQuestion::OffBonneReponse + 2 * k) == -1;
        const QString tete =
            QString(12, u' ') + nombre(k) + (bonne ? QStringLiteral("Rép=>") : QStringLiteral("-"));
        // Even alone on its line an answer must not break: in the rare case
        // of a text too wide for the page, it is cut to what the line holds.
        int garde = 70;
        while (garde > 1 && !tient(tete + rep.left(garde)))
            --garde;
        const QString bloc = tete + rep.left(garde);
        if (!reponses.isEmpty() && !tient(reponses + bloc)) {
            lignes << reponses;
            reponses.clear();
        }
        reponses += bloc;
    }
    lignes << reponses;
    lignes << champ(record, FicheQuestion::OffExplication, FicheQuestion::LgExplication);
    if (ligneVide)
        lignes << QString();
    return lignes;
}

Resultat imprimer(Printer &imprimante, QByteArrayView cartes, const QString &texteEnTete,
                  Forme forme, const std::vector<qint64> &choisies, bool ligneVide)
{
    Resultat r;
    const qint64 total = cartes.size() / T;
    if (!imprimante.begin(&r.erreur))
        return r;
    imprimante.print(ligneEnTete(texteEnTete, total));
    imprimante.endLine();
    imprimante.endLine();
    imprimante.setFontSize(TaillePolice);
    qint64 imprimees = 0;
    for (const qint64 n : choisies) {
        if (n < 1 || n > total)
            continue;
        const Mesure mesure{[&](const QString &t) { return imprimante.textWidth(t); },
                            imprimante.lineWidth()};
        for (const QString &ligne :
             lignesFiche(n, cartes.sliced((n - 1) * T, T), forme, ligneVide, mesure)) {
            if (!ligne.isEmpty())
                imprimante.print(ligne);
            imprimante.endLine();
        }
        ++imprimees;
    }
    if (!imprimante.end(&r.erreur)) {
        if (r.erreur.isEmpty())
            r.erreur = QStringLiteral("l'impression n'a pas pu se terminer");
        return r;
    }
    r.ok = true;
    r.imprimees = imprimees;
    return r;
}

} // namespace listing
