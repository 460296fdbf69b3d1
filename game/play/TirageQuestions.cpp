// SPDX-License-Identifier: GPL-3.0-or-later
#include "TirageQuestions.h"

#include "Blocs.h"
#include "Chance.h"
#include "Empreinte.h"
#include "Numbers.h"
#include "RaisonErreur.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace
{

// The indices 0..n-1 not drawn yet, in order: the c-th of them is found
// and taken out in a few steps (a Fenwick tree of 0/1 counts), where
// taking it out of a list moved every index after it.
class Restants
{
  public:
    // Built in linear time: each slot i starts at 1 and passes its total up to its parent i + (i &
    // -i). For n = 4 this gives slots 1..4 = 1, 2, 1, 4, and each slot counts the indices in its
    // range.
    explicit Restants(int n) : arbre_(std::size_t(n) + 1, 0), taille_(n)
    {
        for (int i = 1; i <= n; ++i) {
            arbre_[std::size_t(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= n)
                arbre_[std::size_t(parent)] += arbre_[std::size_t(i)];
        }
        // pas_ becomes the largest power of two not above n, and 1 when n is 0 or 1. prendre
        // starts its descent from it.
        for (pas_ = 1; pas_ * 2 <= n; pas_ *= 2) {
        }
    }
    int taille() const { return taille_; }
    // Takes out and returns the c-th remaining index (from 0).
    int prendre(int c)
    {
        // Binary descent: pos grows to the longest prefix whose count is at most c, and the answer
        // is the next slot, pos in 0-based terms. For n = 4 with nothing taken and c = 2, step 4
        // fails, step 2 gives pos 2 and c 0, step 1 fails, so index 2 is returned. Requires 0 <= c
        // < taille().
        int pos = 0;
        for (int pas = pas_; pas > 0; pas /= 2)
            if (pos + pas < int(arbre_.size()) && arbre_[std::size_t(pos + pas)] <= c) {
                pos += pas;
                c -= arbre_[std::size_t(pos)];
            }
        // Takes one from every slot covering index pos, so later descents no longer count it.
        for (int i = pos + 1; i < int(arbre_.size()); i += i & -i)
            arbre_[std::size_t(i)] -= 1;
        --taille_;
        return pos;
    }

  private:
    std::vector<int> arbre_;
    int taille_;
    int pas_ = 0;
};

} // namespace

std::vector<int> tirerIndex(int total, int nombre, Chance &chance)
{
    // A negative total gives an empty set and no draws. The loop also stops once every index is
    // taken, so no more than total indexes come back.
    Restants restants(std::max(total, 0));
    std::vector<int> tires;
    tires.reserve(static_cast<size_t>(std::max(std::min(nombre, total), 0)));
    for (int i = 0; i < nombre && restants.taille() > 0; ++i) {
        chance.reseed();
        const auto r = static_cast<long long>(restants.taille());
        // The integer part of remaining times uniform. For 10 remaining and 0.37 this gives 3, the
        // fourth index still left in file order.
        auto c = static_cast<long long>(double(r) * chance.uniform());
        c = std::clamp(c, 0LL, r - 1); // a uniform() of exactly 1 would overrun
        tires.push_back(restants.prendre(int(c)));
    }
    return tires;
}

std::vector<int> tirerIndexPreferes(const std::vector<std::int64_t> &derniere, int nombre,
                                    Chance &chance)
{
    const int total = int(derniere.size());
    nombre = std::clamp(nombre, 0, total);
    // The stable sort puts never-asked records (0) first and the oldest next, and keeps file order
    // among equal values, so each group of equals is a contiguous run.
    std::vector<int> ordre(size_t(total), 0);
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](int a, int b) { return derniere[size_t(a)] < derniere[size_t(b)]; });
    std::vector<int> choisis;
    choisis.reserve(size_t(nombre));
    size_t debut = 0;
    bool unSeulGroupe = false;
    // Ends because nombre is clamped to total. Each pass either takes a whole run that fits or
    // draws the missing count from the first run that does not fit, which fills the game.
    while (int(choisis.size()) < nombre) {
        size_t fin = debut;
        while (fin < ordre.size() && derniere[size_t(ordre[fin])] == derniere[size_t(ordre[debut])])
            ++fin;
        const int taille = int(fin - debut);
        const int manque = nombre - int(choisis.size());
        if (taille <= manque) {
            choisis.insert(choisis.end(), ordre.begin() + qsizetype(debut),
                           ordre.begin() + qsizetype(fin));
        } else {
            // True only when the very first run was too big. Then every pick came from tirerIndex
            // in drawn order, so the final shuffle is skipped.
            unSeulGroupe = choisis.empty();
            for (int k : tirerIndex(taille, manque, chance))
                choisis.push_back(ordre[debut + size_t(k)]);
        }
        debut = fin;
    }
    if (unSeulGroupe)
        return choisis;
    std::vector<int> melange;
    melange.reserve(choisis.size());
    // A full draw of every position is a random permutation. For example, with derniere {0, 5, 0,
    // 3} and 3 wanted, runs {0, 2} and {3} are taken whole, then asked in random order.
    for (int k : tirerIndex(int(choisis.size()), int(choisis.size()), chance))
        melange.push_back(choisis[size_t(k)]);
    return melange;
}

namespace
{

QString nomDe(const QString &chemin)
{
    return QFileInfo(chemin).fileName();
}

// Opens the game's file and checks that it holds `nombre` records.
bool ouvrir(QFile &f, int nombre, Tirage &t, qint64 &total)
{
    const QString chemin = f.fileName();
    // A missing file and an unreadable one get different messages.
    if (!QFileInfo::exists(chemin)) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) est introuvable.")
                       .arg(nomDe(chemin));
        return false;
    }
    // A directory fails isFile. errno is read right after the failed open, for the reason given.
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) ne peut pas être "
                                  "lu : %2.")
                       .arg(nomDe(chemin), erreurs::raisonFichier(f, errno));
        return false;
    }
    // Whole records only: the integer division drops a trailing partial record.
    total = f.size() / FicheQuestion::Taille;
    // Zero or negative requests are refused here, so no caller draws an empty game.
    if (nombre < 1 || total < nombre) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) contient%2 "
                                  "question(s) alors que la partie en demande%3.")
                       .arg(nomDe(chemin), nombreMessage(total), nombreMessage(nombre));
        return false;
    }
    return true;
}

// errno is taken at the time of the call, so this must come right after the failing read.
QString erreurLecture(const QFile &f)
{
    return QStringLiteral("Le fichier des questions de la partie (%1) ne peut pas être lu : %2.")
        .arg(nomDe(f.fileName()), erreurs::raisonFichier(f, errno));
}

// Reads the records drawn, in the order drawn.
bool lireTires(QFile &f, const std::vector<int> &tires, Tirage &t)
{
    t.questions.reserve(tires.size());
    t.empreintes.reserve(tires.size());
    // One buffer for every record. octets views it, and it is decoded and hashed before the next
    // read overwrites it.
    char lu[FicheQuestion::Taille];
    for (int index : tires) {
        // One record read where it lies, with nothing read ahead around it.
        const QByteArrayView octets(lu, FicheQuestion::Taille);
        // Each record is read at its own offset, index times the record size. On a short read, the
        // partial results are dropped so the caller never sees half a draw, and ok stays false.
        if (blocs::lire(f.handle(), qint64(index) * FicheQuestion::Taille, lu,
                        FicheQuestion::Taille) != FicheQuestion::Taille) {
            t.questions.clear();
            t.empreintes.clear();
            t.erreur = erreurLecture(f);
            return false;
        }
        t.questions.push_back(FicheQuestion::decode(octets));
        t.empreintes.push_back(historique::empreinte(octets));
    }
    t.ok = true;
    return true;
}

} // namespace

Tirage tirerQuestions(const QString &chemin, int nombre, Chance &chance)
{
    Tirage t;
    QFile f(chemin);
    qint64 total = 0;
    if (!ouvrir(f, nombre, t, total))
        return t;
    // The record count is capped at 2^30 so it fits an int.
    lireTires(f, tirerIndex(static_cast<int>(std::min<qint64>(total, 1 << 30)), nombre, chance), t);
    return t;
}

Tirage tirerQuestionsPreferees(const QString &chemin, int nombre, Chance &chance,
                               const std::unordered_map<std::int64_t, std::int64_t> &dernieresPoses,
                               const std::vector<std::int64_t> *empreintes)
{
    // With no history at all, every record is equally eligible, so the plain draw is used.
    if (dernieresPoses.empty())
        return tirerQuestions(chemin, nombre, chance);
    Tirage t;
    QFile f(chemin);
    qint64 total = 0;
    if (!ouvrir(f, nombre, t, total))
        return t;
    // Caps the table at 2^24 entries of 8 bytes, 128 MiB. Records past the cap are never drawn
    // here.
    total = std::min<qint64>(total, 1 << 24);
    // 0 marks a record whose hash is not in the history.
    std::vector<std::int64_t> derniere(size_t(total), 0);
    auto noter = [&](qint64 i, std::int64_t h) {
        const auto it = dernieresPoses.find(h);
        if (it != dernieresPoses.end())
            derniere[size_t(i)] = it->second;
    };
    // The given hashes are used only when their count matches the capped record count.
    if (empreintes && qint64(empreintes->size()) == total) {
        for (qint64 i = 0; i < total; ++i)
            noter(i, (*empreintes)[size_t(i)]);
    } else {
        // Every record's hash, read in blocks.
        if (!blocs::parcourir(f.handle(), FicheQuestion::Taille, 1, total,
                              [&](qint64 n, QByteArrayView r) {
                                  // The record number n is taken from the start value 1 passed
                                  // above, hence n - 1. Returning true keeps the scan going.
                                  noter(n - 1, historique::empreinte(r));
                                  return true;
                              })) {
            t.erreur = erreurLecture(f);
            return t;
        }
    }
    lireTires(f, tirerIndexPreferes(derniere, nombre, chance), t);
    return t;
}
