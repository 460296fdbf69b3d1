// SPDX-License-Identifier: GPL-3.0-or-later
// Walking a whole file: whole records read with pread() in blocks of about
// 256 KiB into one buffer kept for the whole process (allocated and
// touched once, on a huge page where the system gives one).
//
// Why not a mapping: the first touch of each page of a fresh mapping costs
// several microseconds, and how many pages there are depends on the pieces
// the page cache happens to hold the file in (2 MiB after one large write,
// single pages after the system paged an idle file out and back in): a
// count through a mapping took from 4 to 20 ms for the same 26 MB. Reads
// into a buffer already in place cost the copy alone, in every cache state.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

namespace blocs
{

// The buffer: Taille bytes; the first TailleLecture hold the block read,
// the rest is free for what an operation writes out (TailleSortie).
inline constexpr qsizetype Taille = qsizetype(2) << 20;
inline constexpr qsizetype TailleLecture = qsizetype(256) << 10;
inline constexpr qsizetype TailleSortie = Taille - TailleLecture;

// Borrows the process's buffer for as long as it lives. A second borrower
// at the same time (another thread, or a walk inside a walk) gets a buffer
// of its own, freed when it ends.
class Tampon
{
  public:
    Tampon();
    ~Tampon();
    Tampon(const Tampon &) = delete;
    Tampon &operator=(const Tampon &) = delete;

    char *lecture() const { return p_; }
    char *sortie() const { return p_ + TailleLecture; }

  private:
    char *p_;
    bool propre_; // allocated for this borrow only
};

// Allocates and touches the process's buffer now, rather than on the first
// walk (a program that knows it will walk a file soon).
void preparer();

// pread() of `n` bytes at `position` (EINTR retried, short reads
// continued): the bytes read, fewer at the end of the file, -1 on error.
qint64 lire(int fd, qint64 position, char *dans, qint64 n);

// Records `premier` to `dernier` (numbered from 1, each `taille` bytes) of
// the open file `fd`, in order: `visiter(n, record)` for each, until it
// returns false. A file that ends sooner ends the walk there. False on a
// read error.
template <class Visite>
bool parcourir(const Tampon &t, int fd, int taille, qint64 premier, qint64 dernier,
               Visite &&visiter)
{
    if (premier < 1)
        premier = 1;
    if (dernier < premier)
        return true;
    const qint64 parBloc = qMax<qint64>(1, TailleLecture / taille);
    for (qint64 n = premier; n <= dernier;) {
        const qint64 lot = qMin(parBloc, dernier - n + 1);
        const qint64 lu = lire(fd, (n - 1) * taille, t.lecture(), lot * taille);
        if (lu < 0)
            return false;
        const qint64 entiers = lu / taille;
        for (qint64 i = 0; i < entiers; ++i)
            if (!visiter(n + i, QByteArrayView(t.lecture() + i * taille, taille)))
                return true;
        if (entiers < lot)
            return true;
        n += lot;
    }
    return true;
}

template <class Visite>
bool parcourir(int fd, int taille, qint64 premier, qint64 dernier, Visite &&visiter)
{
    const Tampon t;
    return parcourir(t, fd, taille, premier, dernier, visiter);
}

// The bytes [debut, fin) of `fd` in blocks: `recevoir(octets)` for each
// block, until it returns false (then false). False on a read error or a
// file that ends before `fin`.
template <class Recoit>
bool copier(const Tampon &t, int fd, qint64 debut, qint64 fin, Recoit &&recevoir)
{
    for (qint64 p = debut; p < fin;) {
        const qint64 n = qMin<qint64>(TailleLecture, fin - p);
        if (lire(fd, p, t.lecture(), n) != n || !recevoir(QByteArrayView(t.lecture(), n)))
            return false;
        p += n;
    }
    return true;
}

template <class Recoit> bool copier(int fd, qint64 debut, qint64 fin, Recoit &&recevoir)
{
    const Tampon t;
    return copier(t, fd, debut, fin, recevoir);
}

// What an operation writes out, gathered in the output part of a buffer
// and handed to `ecrire` in pieces of TailleEcriture: every write but the
// last ends on a page boundary of the new file (a write that ends inside a
// page leaves that page to be finished by the next one, and the system
// then takes a third longer to write the file), and the piece gathered
// stays in the processor's cache between the copy into it and the write.
class Sortie
{
  public:
    static constexpr qsizetype TailleEcriture = qsizetype(256) << 10;
    // `ecrire(octets)`: false on failure.
    Sortie(const Tampon &t, std::function<bool(QByteArrayView)> ecrire)
        : tampon_(t.sortie()), ecrire_(std::move(ecrire))
    {
    }
    bool ajouter(QByteArrayView octets);
    // Writes what is left; false when this or an earlier write failed.
    bool vider();

  private:
    char *tampon_;
    std::function<bool(QByteArrayView)> ecrire_;
    qsizetype plein_ = 0;
    bool ok_ = true;
};

// The records of the open file `fd` (`total` records of `taille` bytes)
// written grouped: `groupe(record)` gives each one's group, 0 to
// `nbGroupes` - 1, or -1 to leave it out; the groups follow each other in
// order, each in the order of the file. Read twice in blocks (the groups,
// then the records), each group gathered in a part of the buffer of its own
// and handed to `ecrire(position, octets)` at its place in the new file, a
// page-aligned piece at a time. `place(n, rang, record)` is told where each
// record went (its rank from 0 in the new file) when given. The number of
// records written, or -1 on failure.
qint64
regrouper(int fd, int taille, qint64 total, int nbGroupes,
          const std::function<int(QByteArrayView)> &groupe,
          const std::function<bool(qint64 position, QByteArrayView octets)> &ecrire,
          const std::function<void(qint64 n, qint64 rang, QByteArrayView record)> &place = {});

} // namespace blocs
