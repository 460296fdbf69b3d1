// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichierFiches.h"

#include "RaisonErreur.h"

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>

bool FichierFiches::open(const QString &chemin)
{
    file_.close();
    file_.setFileName(chemin);
    bool ok = !lectureSeule_ && file_.open(QIODevice::ReadWrite);
    if (!ok && QFile::exists(chemin))
        ok = file_.open(QIODevice::ReadOnly);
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
    return quint64(st.st_dev) == device_ && quint64(st.st_ino) == inode_;
}

QByteArray FichierFiches::readRaw(qint64 n)
{
    if (n < 1 || !file_.seek((n - 1) * taille_))
        return {};
    return file_.read(taille_);
}

bool FichierFiches::writeRaw(qint64 n, QByteArrayView bytes)
{
    if (n < 1 || n > count() + 1 || !file_.isWritable())
        return false;
    QByteArray rec = bytes.first(qMin<qsizetype>(bytes.size(), taille_)).toByteArray();
    if (rec.size() < taille_)
        rec.append(taille_ - rec.size(), '\0');
    if (!file_.seek((n - 1) * taille_))
        return false;
    return file_.write(rec) == taille_ && file_.flush();
}

// Where the file cannot be mapped: through one buffer, reused from block
// to block.
bool FichierFiches::forEachLu(const std::function<bool(qint64, QByteArrayView)> &visit)
{
    const qint64 total = count();
    if (!file_.seek(0))
        return false;
    const qint64 parBloc = qMax<qint64>(1, (256 * 1024) / taille_);
    QByteArray bloc(qMin(parBloc, total) * taille_, Qt::Uninitialized);
    qint64 n = 0;
    while (n < total) {
        const qint64 lot = qMin(parBloc, total - n);
        if (file_.read(bloc.data(), lot * taille_) != lot * taille_)
            return false;
        for (qint64 i = 0; i < lot; ++i)
            if (!visit(++n, QByteArrayView(bloc).sliced(i * taille_, taille_)))
                return true;
    }
    return true;
}

QByteArray lireTout(const QString &chemin, bool *ok)
{
    QFile f(chemin);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray{};
}

bool VueFichier::ouvrir(const QString &chemin, QString *erreur)
{
    f_.close();
    copie_.clear();
    vue_ = {};
    f_.setFileName(chemin);
    if (!f_.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = erreurs::raisonFichier(f_, errno);
        return false;
    }
    const qint64 taille = f_.size();
    if (taille == 0)
        return true;
    if (const uchar *p = f_.map(0, taille)) {
        vue_ = QByteArrayView(reinterpret_cast<const char *>(p), taille);
        return true;
    }
    copie_ = f_.readAll();
    if (copie_.size() != taille) {
        if (erreur)
            *erreur = erreurs::raisonFichier(f_);
        return false;
    }
    vue_ = copie_;
    return true;
}

void VueFichier::chargerPages() const
{
#ifdef MADV_POPULATE_READ
    if (copie_.isEmpty() && !vue_.isEmpty())
        (void)::madvise(const_cast<char *>(vue_.data()), std::size_t(vue_.size()),
                        MADV_POPULATE_READ);
#endif
}
