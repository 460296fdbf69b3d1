#include "Fiches.h"

#include "DurableFile.h"

#include <QFile>

#include <cstring>

namespace fiches
{
namespace
{

constexpr qint64 T = QuestionRecord::Taille;

bool ecrireTout(QIODevice &d, QByteArrayView octets)
{
    return d.write(octets.data(), octets.size()) == octets.size();
}

bool lire(const QString &chemin, QByteArray &contenu, QString *erreur)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = f.errorString();
        return false;
    }
    const qint64 taille = f.size();
    contenu = f.readAll();
    if (contenu.size() != taille) {
        if (erreur)
            *erreur = f.errorString();
        return false;
    }
    return true;
}

} // namespace

Comptage compter(RecordFile &fichier)
{
    Comptage c;
    fichier.forEach([&](qint64, QByteArrayView record) {
        const int t = numThemeBrut(record);
        if (t < 9)
            ++c.parTheme[t];
        else
            ++c.endommagees;
        ++c.total;
        return true;
    });
    return c;
}

int premierDuThemePrecedent(RecordFile &fichier, int courante, int theme)
{
    const int cherche = theme - 2; // negative for themes 0 and 1: never met
    if (cherche < 0)
        return 1;
    for (int r = courante; r >= 1; --r) {
        const QByteArray record = fichier.readRaw(r);
        if (record.size() > QuestionRecord::OffNumTheme && numThemeBrut(record) == cherche)
            return r + 1;
    }
    return 1;
}

bool ecrireFiche(RecordFile &fichier, int n, const QuestionRecord &r, QString *erreur)
{
    const qint64 compte = fichier.count();
    const qint64 reste = fichier.taille() - compte * T;
    if (n != compte + 1 || reste == 0) {
        if (fichier.write(n, r))
            return true;
        if (erreur)
            *erreur = fichier.isWritable() ? fichier.errorString()
                                           : QStringLiteral("le fichier est en lecture seule");
        return false;
    }
    // The partial record moves behind the new card, in one write.
    const QString chemin = fichier.chemin();
    const QByteArray fin = fichier.readRaw(compte + 1);
    fichier.close();
    QFile f(chemin);
    bool ok = f.open(QIODevice::ReadWrite) && f.seek(compte * T);
    if (ok) {
        const QByteArray octets = r.encode() + fin;
        ok = f.write(octets) == octets.size() && f.flush();
    }
    if (!ok && erreur)
        *erreur = f.errorString();
    f.close();
    fichier.open(chemin);
    return ok;
}

QByteArray contenuSansFiche(QByteArrayView contenu, qint64 n)
{
    const qint64 compte = contenu.size() / T;
    if (n < 1 || n > compte)
        return contenu.toByteArray();
    QByteArray out;
    out.reserve(contenu.size() - T);
    out.append(contenu.first((n - 1) * T));
    out.append(contenu.sliced(n * T));
    return out;
}

QByteArray contenuTrieParTheme(QByteArrayView contenu)
{
    const qint64 compte = contenu.size() / T;
    // Themes 0..8, then every damaged record in its file order.
    std::array<qint64, 11> debut{};
    for (qint64 r = 0; r < compte; ++r)
        ++debut[qMin(numThemeBrut(contenu.sliced(r * T, T)), 9) + 1];
    for (int g = 1; g < 11; ++g)
        debut[g] += debut[g - 1];
    QByteArray out(contenu.size(), Qt::Uninitialized);
    for (qint64 r = 0; r < compte; ++r) {
        const int g = qMin(numThemeBrut(contenu.sliced(r * T, T)), 9);
        std::memcpy(out.data() + debut[g]++ * T, contenu.data() + r * T, T);
    }
    const qint64 reste = contenu.size() - compte * T;
    std::memcpy(out.data() + compte * T, contenu.data() + compte * T, reste);
    return out;
}

bool supprimer(const QString &chemin, qint64 n, QString *erreur, const Ecriture &ecrire)
{
    QByteArray contenu;
    if (!lire(chemin, contenu, erreur))
        return false;
    const qint64 compte = contenu.size() / T;
    if (n < 1 || n > compte)
        return true;
    const Ecriture &e = ecrire ? ecrire : Ecriture(ecrireTout);
    const QByteArrayView tout(contenu);
    // The records before and after the one deleted, straight from the old content.
    return durable::reecrire(
        chemin,
        [&](QIODevice &d) { return e(d, tout.first((n - 1) * T)) && e(d, tout.sliced(n * T)); },
        erreur);
}

bool trierParTheme(const QString &chemin, QString *erreur, const Ecriture &ecrire)
{
    QByteArray contenu;
    if (!lire(chemin, contenu, erreur))
        return false;
    const QByteArray trie = contenuTrieParTheme(contenu);
    contenu.clear();
    const Ecriture &e = ecrire ? ecrire : Ecriture(ecrireTout);
    return durable::reecrire(
        chemin, [&](QIODevice &d) { return e(d, trie); }, erreur);
}

} // namespace fiches
