// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierFiches.h"

#include "RaisonErreur.h"

#include <cerrno>
#include <sys/stat.h>

bool FichierFiches::open(const QString &chemin)
{
    file_.close();
    file_.setFileName(chemin);
    // With lectureSeule_ set, the read-write attempt is skipped; the read-only fallback runs only
    // when the path exists, so a missing file that could not be created leaves open() false.
    bool ok = !lectureSeule_ && file_.open(QIODevice::ReadWrite);
    if (!ok && QFile::exists(chemin))
        ok = file_.open(QIODevice::ReadOnly);
    // The identity is reset before fstat, so a failed open or fstat leaves 0, 0 rather than the
    // identity of the previous file.
    device_ = inode_ = 0;
    struct stat st {
    };
    if (ok && ::fstat(file_.handle(), &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    return ok;
}

bool FichierFiches::toujoursEnPlace() const
{
    if (!file_.isOpen())
        return false;
    struct stat st {
    };
    if (::stat(QFile::encodeName(file_.fileName()).constData(), &st) != 0)
        return false;
    // Compares the path's current device and inode with those fstat gave at open; a rename that
    // put another file at the path makes them differ.
    return quint64(st.st_dev) == device_ && quint64(st.st_ino) == inode_;
}

QByteArray FichierFiches::readRaw(qint64 n)
{
    // Record n starts at (n - 1) × taille_; with 803-byte records, record 3 starts at byte 1606.
    if (n < 1 || !file_.seek((n - 1) * taille_))
        return {};
    return file_.read(taille_);
}

bool FichierFiches::writeRaw(qint64 n, QByteArrayView bytes)
{
    // n may be count() + 1, so a write can add one record right after the last whole one but never
    // leave a gap.
    if (n < 1 || n > count() + 1 || !file_.isWritable())
        return false;
    QByteArray rec = bytes.first(qMin<qsizetype>(bytes.size(), taille_)).toByteArray();
    if (rec.size() < taille_)
        rec.append(taille_ - rec.size(), '\0');
    if (!file_.seek((n - 1) * taille_))
        return false;
    return file_.write(rec) == taille_ && file_.flush();
}

QByteArray lireTout(const QString &chemin, bool *ok)
{
    QFile f(chemin);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray{};
}
