// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fiches.h"

#include "Blocs.h"
#include "DurableFile.h"
#include "RaisonErreur.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace fiches
{
namespace
{

// Size of one record in bytes; all offsets derive from it, record n (from 1) starting at byte (n -
// 1) * T.
constexpr qint64 T = FicheQuestion::Taille;

// The default Ecriture, used whenever a caller passes an empty one.
bool ecrireTout(QIODevice &d, QByteArrayView octets)
{
    return durable::ecrireParBlocs(d, octets);
}

} // namespace

Comptage compter(FichierFiches &fichier)
{
    Comptage c;
    // Each whole record is visited once; returning true keeps the walk going to the end.
    fichier.forEach([&](qint64, QByteArrayView record) {
        const int t = numThemeBrut(record);
        // Themes 0..8 are counted per theme; any higher value counts as damaged, and both count in
        // the total.
        if (t < 9)
            ++c.parTheme[t];
        else
            ++c.endommagees;
        ++c.total;
        return true;
    });
    return c;
}

int premierDuThemePrecedent(FichierFiches &fichier, int courante, int theme)
{
    const int cherche = theme - 2; // negative for themes 0 and 1: never met
    // Themes 0 and 1 have no theme two below them, so the walk would find nothing: card 1 at once.
    if (cherche < 0)
        return 1;
    // E.g. at card 40 of theme 3, with theme 1 last met going back at card 25, this returns 26.
    // Records too short to hold the theme are passed over.
    for (int r = courante; r >= 1; --r) {
        const QByteArray record = fichier.readRaw(r);
        if (record.size() > FicheQuestion::OffNumTheme && numThemeBrut(record) == cherche)
            return r + 1;
    }
    return 1;
}

namespace
{

// After a failed store (a full disk): what the write added is cut off
// again and the trailing partial record it began to cover is put back, so
// that the file is left as it was.
void remettre(const QString &chemin, qint64 taille, qint64 debut, const QByteArray &ancien)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite) || !f.resize(taille))
        return;
    // With no saved tail the repair is a plain truncation to the old size.
    if (!ancien.isEmpty() && f.seek(debut))
        f.write(ancien);
    f.flush();
}

} // namespace

bool ecrireFiche(FichierFiches &fichier, int n, const FicheQuestion &r, QString *erreur)
{
    const qint64 compte = fichier.count();
    const qint64 taille = fichier.size();
    // Bytes of a trailing partial record: a file of 3 whole records plus 20 bytes gives 20.
    const qint64 reste = taille - compte * T;
    const QString chemin = fichier.fileName();
    // Every store except an append in front of a partial record goes through the record file's own
    // write.
    if (n != compte + 1 || reste == 0) {
        if (fichier.write(n, r))
            return true;
        if (erreur)
            *erreur = fichier.isWritable()
                          ? erreurs::raisonFichier(chemin, 0, fichier.errorString())
                          : erreurs::raisonLectureSeule(chemin);
        // A failed append may have grown the file: it is closed, cut back to its former size, and
        // opened again.
        if (n == compte + 1 && fichier.isWritable()) {
            fichier.close();
            remettre(chemin, taille, 0, {});
            fichier.open(chemin);
        }
        return false;
    }
    // The partial record moves behind the new card, in one write.
    const QByteArray fin = fichier.readRaw(compte + 1);
    // The record file is closed so that the plain QFile can write, and it is opened again at the
    // end whether or not the write worked.
    fichier.close();
    QFile f(chemin);
    bool ok = f.open(QIODevice::ReadWrite) && f.seek(compte * T);
    if (ok) {
        // New card and old tail in one write, so the partial record now starts one record later.
        const QByteArray octets = r.encode() + fin;
        ok = f.write(octets) == octets.size() && f.flush();
    }
    if (!ok && erreur)
        *erreur = erreurs::raisonFichier(f);
    f.close();
    // On failure the file is cut back to its old size and the tail is written back at its old
    // offset.
    if (!ok)
        remettre(chemin, taille, compte * T, fin);
    fichier.open(chemin);
    return ok;
}

QByteArray contenuSansFiche(QByteArrayView contenu, qint64 n)
{
    const qint64 compte = contenu.size() / T;
    // A number outside 1..count leaves the content as it was; a trailing partial record survives
    // either way, since the second slice runs to the end.
    if (n < 1 || n > compte)
        return contenu.toByteArray();
    QByteArray out;
    out.reserve(contenu.size() - T);
    out.append(contenu.first((n - 1) * T));
    out.append(contenu.sliced(n * T));
    return out;
}

namespace
{

// Record numbers (from 0) in the order of the sort: themes 0..8, then every
// damaged record, each group in file order.
std::vector<qint64> ordreParTheme(QByteArrayView contenu)
{
    const qint64 compte = contenu.size() / T;
    // A counting sort: debut[g + 1] first counts group g (themes 0..8, then 9 for every damaged
    // record), and the prefix sums turn debut[g] into group g's first place. Counts 2, 0, 3 for
    // themes 0..2 give starts 0, 2, 2 and 5.
    std::array<qint64, 11> debut{};
    for (qint64 r = 0; r < compte; ++r)
        ++debut[qMin(numThemeBrut(contenu.sliced(r * T, T)), 9) + 1];
    for (int g = 1; g < 11; ++g)
        debut[g] += debut[g - 1];
    std::vector<qint64> ordre(compte);
    for (qint64 r = 0; r < compte; ++r)
        ordre[debut[qMin(numThemeBrut(contenu.sliced(r * T, T)), 9)]++] = r;
    return ordre;
}

// Writes the records in the sorted order through a small reusable buffer,
// then the trailing partial record.
bool ecrireTrie(QIODevice &d, QByteArrayView contenu, const Ecriture &ecrire)
{
    const std::vector<qint64> ordre = ordreParTheme(contenu);
    // Up to 1024 records are gathered before each call to the writer, so the buffer stays small
    // however long the file is.
    const qint64 parLot = 1024;
    QByteArray lot;
    lot.reserve(parLot * T);
    for (size_t i = 0; i < ordre.size(); ++i) {
        lot.append(contenu.sliced(ordre[i] * T, T));
        // The batch goes out when full or at the last record.
        if (lot.size() >= parLot * T || i + 1 == ordre.size()) {
            if (!ecrire(d, lot))
                return false;
            lot.resize(0);
        }
    }
    const qint64 entiers = qint64(ordre.size()) * T;
    // Any trailing partial record is written last.
    return entiers == contenu.size() || ecrire(d, contenu.sliced(entiers));
}

} // namespace

QByteArray contenuTrieParTheme(QByteArrayView contenu)
{
    QByteArray out;
    out.reserve(contenu.size());
    QBuffer tampon(&out);
    tampon.open(QIODevice::WriteOnly);
    // The sorted content is built in memory through the same writer used for files.
    ecrireTrie(tampon, contenu, ecrireTout);
    return out;
}

namespace
{

// The file a rewrite reads, for reading only.
bool ouvrirSource(QFile &source, QString *erreur)
{
    if (source.open(QIODevice::ReadOnly))
        return true;
    if (erreur)
        *erreur = erreurs::raisonFichier(source, errno);
    return false;
}

} // namespace

bool supprimer(const QString &chemin, qint64 n, QString *erreur, const Ecriture &ecrire)
{
    QFile source(chemin);
    if (!ouvrirSource(source, erreur))
        return false;
    const qint64 taille = source.size();
    const qint64 compte = taille / T;
    // Nothing to delete is a success that leaves the file untouched.
    if (n < 1 || n > compte)
        return true;
    // An empty Ecriture stands for the default writer.
    const Ecriture &e = ecrire ? ecrire : Ecriture(ecrireTout);
    // The bytes before and after the record deleted, read in blocks.
    return durable::reecrire(
        chemin,
        [&](QIODevice &d) {
            const blocs::Tampon t;
            blocs::Sortie sortie(t, [&](QByteArrayView o) { return e(d, o); });
            const auto recevoir = [&](QByteArrayView o) { return sortie.ajouter(o); };
            // The bytes before record n and those from record n + 1 to the end are copied through
            // the buffered output; vider() writes what is still buffered.
            return blocs::copier(t, source.handle(), 0, (n - 1) * T, recevoir) &&
                   blocs::copier(t, source.handle(), n * T, taille, recevoir) && sortie.vider();
        },
        erreur);
}

bool trierParTheme(const QString &chemin, QString *erreur, const Ecriture &ecrire)
{
    QFile source(chemin);
    if (!ouvrirSource(source, erreur))
        return false;
    const qint64 taille = source.size();
    const qint64 compte = taille / T;
    const Ecriture &e = ecrire ? ecrire : Ecriture(ecrireTout);
    return durable::reecrire(
        chemin,
        [&](QIODevice &d) {
            // Themes 0..8, then every damaged record; each group written
            // at its place in the new file as it fills.
            const qint64 ecrits = blocs::regrouper(
                source.handle(), int(T), compte, 10,
                [](QByteArrayView r) { return qMin(numThemeBrut(r), 9); },
                [&](qint64 position, QByteArrayView o) { return d.seek(position) && e(d, o); });
            if (ecrits != compte)
                return false;
            const qint64 reste = taille - compte * T;
            if (reste == 0)
                return true;
            // The trailing partial record stays last.
            char fin[T];
            return blocs::lire(source.handle(), compte * T, fin, reste) == reste &&
                   d.seek(compte * T) && e(d, QByteArrayView(fin, reste));
        },
        erreur);
}

namespace
{

// The mark as stored (16 bits, little-endian); 0 for a short record.
bool marque(const QByteArray &record)
{
    // A record too short to hold both bytes of the mark counts as unmarked.
    if (record.size() < FicheQuestion::OffMarque + 2)
        return false;
    return record[FicheQuestion::OffMarque] != 0 || record[FicheQuestion::OffMarque + 1] != 0;
}

} // namespace

std::vector<int> sansMarque(FichierFiches &fichier, const std::vector<int> &fiches)
{
    std::vector<int> out;
    for (int n : fiches)
        if (n >= 1 && n <= fichier.count() && std::find(out.begin(), out.end(), n) == out.end() &&
            !marque(fichier.readRaw(n)))
            out.push_back(n);
    return out;
}

int marquer(FichierFiches &fichier, const std::vector<int> &fiches, QString *erreur)
{
    int marquees = 0;
    for (int n : sansMarque(fichier, fiches)) {
        QByteArray record = fichier.readRaw(n);
        // A short read means the record could not be read whole; nothing more is written.
        if (record.size() != FicheQuestion::Taille) {
            if (erreur)
                *erreur = erreurs::raisonFichier(fichier.fileName(), 0, fichier.errorString());
            return -1;
        }
        // The mark is set to 1 as a 16-bit little-endian value; the rest of the record is written
        // back unchanged.
        record[FicheQuestion::OffMarque] = 1;
        record[FicheQuestion::OffMarque + 1] = 0;
        if (!fichier.writeRaw(n, record)) {
            if (erreur)
                *erreur = fichier.isWritable()
                              ? erreurs::raisonFichier(fichier.fileName(), 0, fichier.errorString())
                              : erreurs::raisonLectureSeule(fichier.fileName());
            return -1;
        }
        ++marquees;
    }
    // Cards marked before a failure stay marked; only the count is lost, as -1 is returned.
    return marquees;
}

} // namespace fiches
