// SPDX-License-Identifier: GPL-3.0-or-later
#include "Blocs.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace blocs
{
namespace
{

// A huge page is 2 MiB on x86-64 and arm64: the buffer is one of them.
constexpr std::size_t Alignement = std::size_t(2) << 20;

char *allouer()
{
    void *p = nullptr;
    if (::posix_memalign(&p, Alignement, std::size_t(Taille)) != 0)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    (void)::madvise(p, std::size_t(Taille), MADV_HUGEPAGE);
#endif
    return static_cast<char *>(p);
}

// Touched once here, a byte a page, so that no walk pays the first touch
// of its pages (one fault in all where the system gives a huge page).
char *processus()
{
    static char *const p = [] {
        char *t = allouer();
        for (qsizetype i = 0; i < Taille; i += 4096)
            t[i] = 0;
        return t;
    }();
    return p;
}

std::atomic<bool> pris{false};

} // namespace

Tampon::Tampon()
{
    bool libre = false;
    propre_ = !pris.compare_exchange_strong(libre, true);
    p_ = propre_ ? allouer() : processus();
}

Tampon::~Tampon()
{
    if (propre_)
        std::free(p_);
    else
        pris.store(false);
}

void preparer()
{
    processus();
}

qint64 lire(int fd, qint64 position, char *dans, qint64 n)
{
    qint64 fait = 0;
    while (fait < n) {
        const ssize_t r = ::pread(fd, dans + fait, std::size_t(n - fait), off_t(position + fait));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        fait += r;
    }
    return fait;
}

bool Sortie::ajouter(QByteArrayView octets)
{
    const char *p = octets.data();
    qsizetype n = octets.size();
    while (ok_ && n > 0) {
        if (plein_ == 0 && n >= TailleEcriture) {
            // Whole pieces go out straight from where they are.
            const qsizetype direct = n - n % TailleEcriture;
            ok_ = ecrire_(QByteArrayView(p, direct));
            p += direct;
            n -= direct;
            continue;
        }
        const qsizetype morceau = qMin(n, TailleEcriture - plein_);
        std::memcpy(tampon_ + plein_, p, std::size_t(morceau));
        plein_ += morceau;
        p += morceau;
        n -= morceau;
        if (plein_ == TailleEcriture) {
            ok_ = ecrire_(QByteArrayView(tampon_, plein_));
            plein_ = 0;
        }
    }
    return ok_;
}

bool Sortie::vider()
{
    if (ok_ && plein_ > 0)
        ok_ = ecrire_(QByteArrayView(tampon_, plein_));
    plein_ = 0;
    return ok_;
}

qint64 regrouper(int fd, int taille, qint64 total, int nbGroupes,
                 const std::function<int(QByteArrayView)> &groupe,
                 const std::function<bool(qint64, QByteArrayView)> &ecrire,
                 const std::function<void(qint64, qint64, QByteArrayView)> &place)
{
    constexpr qint64 Page = 4096;
    if (nbGroupes < 1 || nbGroupes > 127)
        return -1;
    const Tampon t;
    // The group of every record, and where each group begins.
    std::vector<signed char> groupes(std::size_t(qMax<qint64>(total, 0)), -1);
    std::vector<qint64> debut(std::size_t(nbGroupes) + 1, 0);
    qint64 lus = 0;
    const bool ok = parcourir(t, fd, taille, 1, total, [&](qint64 n, QByteArrayView r) {
        const int g = groupe(r);
        if (g >= 0 && g < nbGroupes) {
            groupes[std::size_t(n - 1)] = static_cast<signed char>(g);
            ++debut[std::size_t(g) + 1];
        }
        lus = n;
        return true;
    });
    if (!ok || lus != total)
        return -1;
    for (int g = 0; g < nbGroupes; ++g)
        debut[std::size_t(g) + 1] += debut[std::size_t(g)];

    // Each group's part of the output buffer: the bytes from `position` in
    // the new file, `plein` of them, not written yet.
    const qsizetype part = (TailleSortie / nbGroupes) / Page * Page;
    if (part < Page + taille)
        return -1;
    struct Cours {
        char *tampon;
        qint64 position;
        qsizetype plein;
        qint64 rang;
    };
    std::vector<Cours> cours;
    for (int g = 0; g < nbGroupes; ++g)
        cours.push_back(
            {t.sortie() + g * part, debut[std::size_t(g)] * taille, 0, debut[std::size_t(g)]});
    // Writes up to the last page boundary the bytes gathered reach (all of
    // them at the end).
    const auto vider = [&](Cours &c, bool tout) {
        const qint64 bout = c.position + c.plein;
        const qint64 limite = tout ? bout : bout / Page * Page;
        if (limite <= c.position)
            return true;
        const qsizetype n = qsizetype(limite - c.position);
        if (!ecrire(c.position, QByteArrayView(c.tampon, n)))
            return false;
        std::memmove(c.tampon, c.tampon + n, std::size_t(c.plein - n));
        c.plein -= n;
        c.position += n;
        return true;
    };
    bool ecrit = true;
    const bool relu = parcourir(t, fd, taille, 1, total, [&](qint64 n, QByteArrayView r) {
        const int g = groupes[std::size_t(n - 1)];
        if (g < 0)
            return true;
        Cours &c = cours[std::size_t(g)];
        if (c.plein + taille > part && !vider(c, false)) {
            ecrit = false;
            return false;
        }
        std::memcpy(c.tampon + c.plein, r.data(), std::size_t(taille));
        c.plein += taille;
        if (place)
            place(n, c.rang, r);
        ++c.rang;
        return true;
    });
    if (!relu || !ecrit)
        return -1;
    for (int g = 0; g < nbGroupes; ++g) {
        Cours &c = cours[std::size_t(g)];
        // A file that changed between the two passes is not written half.
        if (c.rang != debut[std::size_t(g) + 1] || !vider(c, true))
            return -1;
    }
    return debut[std::size_t(nbGroupes)];
}

} // namespace blocs
