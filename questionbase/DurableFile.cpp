// SPDX-License-Identifier: GPL-3.0-or-later
#include "DurableFile.h"

#include "RaisonErreur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace durable
{
namespace
{

const QLatin1StringView kMarque(".malvido-");
const QLatin1StringView kFin(".tmp");

std::atomic<int> compteur{0};

// The rename is only durable once the folder entry itself reaches the disk.
void syncDossier(const QString &chemin)
{
    const QByteArray dossier = QFile::encodeName(QFileInfo(chemin).absolutePath());
    const int fd = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a rewrite of `chemin` really replaces: the end of a chain of
// symbolic links (a loop leaves the name as it is, and fails later).
QString cible(const QString &chemin)
{
    QFileInfo info(chemin);
    int profondeur = 128;
    while (--profondeur > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return profondeur > 0 ? info.absoluteFilePath() : QFileInfo(chemin).absoluteFilePath();
}

bool memeFichier(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One scratch file, created locked beside the file it will replace;
// removed again unless it was moved into place.
class Brouillon
{
  public:
    explicit Brouillon(const QString &fin) : fin_(fin) {}
    ~Brouillon()
    {
        if (fd_ >= 0) {
            if (!place_)
                ::unlink(chemin_.constData());
            ::close(fd_); // releases the lock
        }
    }
    Brouillon(const Brouillon &) = delete;
    Brouillon &operator=(const Brouillon &) = delete;

    // errno on failure.
    int ouvrir(mode_t mode, bool modeExact)
    {
        const QFileInfo fin(fin_);
        for (int essai = 0; essai < 100; ++essai) {
            const QString nom = nomBrouillon(fin.fileName(), ::getpid(), compteur.fetch_add(1));
            chemin_ = QFile::encodeName(fin.dir().filePath(nom));
            const int fd = ::open(chemin_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                  modeExact ? 0600 : mode);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return errno;
            }
            // A filesystem without locks still gets its rewrite; its
            // scratch files are then never taken for stale ones either.
            ::flock(fd, LOCK_EX);
            // Between the creation and the lock, a cleaner may have taken
            // the file for a stale one: then start again under a new name.
            struct stat ouvert {
            }, nomme{};
            if (::fstat(fd, &ouvert) != 0 || ::lstat(chemin_.constData(), &nomme) != 0 ||
                !memeFichier(ouvert, nomme)) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
            // As the replaced file had them, where the medium allows it.
            if (modeExact)
                (void)::fchmod(fd_, mode);
            return 0;
        }
        return EEXIST;
    }

    int fd() const { return fd_; }
    const QByteArray &chemin() const { return chemin_; }
    void place() { place_ = true; }

  private:
    QString fin_;
    QByteArray chemin_;
    int fd_ = -1;
    bool place_ = false;
};

// Moves the scratch file to `fin` without replacing anything there: 0, or
// errno (EEXIST when a file of that name is there).
int placerSansRemplacer(const QByteArray &brouillon, const QByteArray &fin)
{
    if (::renameat2(AT_FDCWD, brouillon.constData(), AT_FDCWD, fin.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A filesystem without that rename: a second name, then the first one
    // goes; without hard links either, a plain rename after a check.
    if (::link(brouillon.constData(), fin.constData()) == 0) {
        ::unlink(brouillon.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    struct stat s {
    };
    if (::lstat(fin.constData(), &s) == 0)
        return EEXIST;
    return ::rename(brouillon.constData(), fin.constData()) == 0 ? 0 : errno;
}

// Writes the new content through `ecrire` into the open file `fd` and
// flushes it; on failure, false and `texte` says why when it can.
bool remplir(int fd, const std::function<bool(QIODevice &)> &ecrire, QString &texte)
{
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        texte = f.errorString();
        return false;
    }
    // What is still buffered goes out here, and its failure (a full disk)
    // is caught before anything is moved into place.
    if (!ecrire(f)) {
        texte = f.error() != QFileDevice::NoError ? f.errorString() : QString();
        return false;
    }
    if (!f.flush() || f.error() != QFileDevice::NoError) {
        texte = f.errorString();
        return false;
    }
    return true;
}

// Gives the unnamed file `fd` the name `nom`: 0 or errno.
int nommer(int fd, const QByteArray &nom)
{
    if (::linkat(fd, "", AT_FDCWD, nom.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    // Without the right to link a descriptor itself, through its name in /proc.
    const QByteArray parProc = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, parProc.constData(), AT_FDCWD, nom.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

// An unnamed file in the folder of `fin` (O_TMPFILE): nothing of it stays
// if the program dies before it is given a name. -1 where the folder's file
// system does not make such files (errno EOPNOTSUPP, EISDIR or EINVAL) or
// where it could not be named afterwards (no /proc, no right to link a
// descriptor): the caller then writes a named scratch file. -2 on another
// error, errno set.
int ouvrirSansNom(const QString &fin, mode_t mode)
{
#ifdef O_TMPFILE
    const QByteArray dossier = QFile::encodeName(QFileInfo(fin).absolutePath());
    const int fd = ::open(dossier.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        if (::access("/proc/self/fd", X_OK) == 0)
            return fd;
        ::close(fd);
        return -1;
    }
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : -2;
#else
    (void)fin;
    (void)mode;
    return -1;
#endif
}

bool ecrireEtPlacer(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire,
                    bool remplacer, QString *erreur, bool *existait, bool synchroniser = true)
{
    const auto echec = [&](int numero, const QString &texte = {}) {
        if (erreur)
            *erreur = erreurs::raisonFichier(chemin, numero, texte);
        if (existait)
            *existait = numero == EEXIST;
        return false;
    };
    if (existait)
        *existait = false;
    const QString fin = cible(chemin);
    const QByteArray finLocal = QFile::encodeName(fin);

    // The replaced file's permissions go to the new one; a new file gets
    // the usual ones, less the user's mask.
    mode_t mode = 0666;
    bool modeExact = false;
    struct stat actuel {
    };
    if (::stat(finLocal.constData(), &actuel) == 0) {
        if (!remplacer)
            return echec(EEXIST);
        if (S_ISDIR(actuel.st_mode))
            return echec(EISDIR);
        if (::access(finLocal.constData(), W_OK) != 0)
            return echec(errno);
        mode = actuel.st_mode & 07777;
        modeExact = true;
    }

    const int sansNom = ouvrirSansNom(fin, modeExact ? 0600 : mode);
    if (sansNom == -2)
        return echec(errno);
    if (sansNom >= 0) {
        // Written and flushed without a name; named only once whole.
        struct Fermer {
            int fd;
            ~Fermer() { ::close(fd); }
        } fermer{sansNom};
        if (modeExact)
            (void)::fchmod(sansNom, mode);
        QString texte;
        if (!remplir(sansNom, ecrire, texte))
            return echec(0, texte);
        if (synchroniser && ::fdatasync(sansNom) != 0)
            return echec(errno);
        if (!remplacer) {
            // A new file gets its name at once, never over one that appeared.
            if (const int e = nommer(sansNom, finLocal))
                return echec(e);
        } else {
            // No call puts an unnamed file in place of another: it gets a
            // scratch name, held (flock) so that no cleaner takes it for a
            // stale one, and is renamed over the old file at once.
            ::flock(sansNom, LOCK_EX);
            const QFileInfo info(fin);
            QByteArray brouillon;
            int e = EEXIST;
            for (int essai = 0; essai < 100 && e == EEXIST; ++essai) {
                brouillon = QFile::encodeName(info.dir().filePath(
                    nomBrouillon(info.fileName(), ::getpid(), compteur.fetch_add(1))));
                e = nommer(sansNom, brouillon);
            }
            if (e)
                return echec(e);
            if (::rename(brouillon.constData(), finLocal.constData()) != 0) {
                const int r = errno;
                ::unlink(brouillon.constData());
                return echec(r);
            }
        }
        if (synchroniser)
            syncDossier(fin);
        return true;
    }

    // A file system without unnamed files: a named scratch file, locked.
    Brouillon b(fin);
    if (const int e = b.ouvrir(mode, modeExact))
        return echec(e);
    QString texte;
    if (!remplir(b.fd(), ecrire, texte))
        return echec(0, texte);
    if (synchroniser && ::fdatasync(b.fd()) != 0)
        return echec(errno);
    if (remplacer) {
        if (::rename(b.chemin().constData(), finLocal.constData()) != 0)
            return echec(errno);
    } else if (const int e = placerSansRemplacer(b.chemin(), finLocal)) {
        return echec(e);
    }
    b.place();
    if (synchroniser)
        syncDossier(fin);
    return true;
}

} // namespace

bool reecrire(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire,
              QString *erreur)
{
    return ecrireEtPlacer(chemin, ecrire, true, erreur, nullptr);
}

bool reecrire(const QString &chemin, QByteArrayView contenu, QString *erreur)
{
    return reecrire(
        chemin, [&](QIODevice &d) { return ecrireParBlocs(d, contenu); }, erreur);
}

bool ecrireParBlocs(QIODevice &d, QByteArrayView octets)
{
    for (qsizetype fait = 0; fait < octets.size();) {
        const qsizetype n = std::min(TailleBloc, octets.size() - fait);
        if (d.write(octets.data() + fait, n) != n)
            return false;
        fait += n;
    }
    return true;
}

bool creer(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire, QString *erreur,
           bool *existait, bool synchroniser)
{
    return ecrireEtPlacer(chemin, ecrire, false, erreur, existait, synchroniser);
}

void synchroniserSupport(const QString &dossier)
{
    const QByteArray local = QFile::encodeName(dossier);
    const int fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

QString nomBrouillon(const QString &nomFichier, qint64 pid, int numero)
{
    return u'.' + nomFichier + kMarque + QString::number(pid) + u'-' + QString::number(numero) +
           kFin;
}

namespace
{

// PID-N: two runs of digits.
bool estNumero(QStringView milieu)
{
    const qsizetype tiret = milieu.indexOf(u'-');
    if (tiret <= 0 || tiret == milieu.size() - 1)
        return false;
    for (qsizetype i = 0; i < milieu.size(); ++i)
        if (i != tiret && !milieu[i].isDigit())
            return false;
    return true;
}

// Removes the scratch file `nom` of `dossier` when it is a regular file of
// this user that no writer holds, and still the one of that name once held
// here.
bool enleverSiAbandonne(const QDir &dossier, const QString &nom)
{
    const QByteArray local = QFile::encodeName(dossier.filePath(nom));
    const int fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat ouvert {
    }, nomme{};
    const bool enleve = ::fstat(fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode) &&
                        ouvert.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                        ::lstat(local.constData(), &nomme) == 0 && memeFichier(ouvert, nomme) &&
                        ::unlink(local.constData()) == 0;
    ::close(fd);
    return enleve;
}

} // namespace

bool estBrouillonDe(const QString &nom, const QString &nomFichier)
{
    const QString debut = u'.' + nomFichier + kMarque;
    if (!nom.startsWith(debut) || !nom.endsWith(kFin))
        return false;
    return estNumero(QStringView(nom).mid(debut.size(), nom.size() - debut.size() - kFin.size()));
}

bool estBrouillon(const QString &nom)
{
    if (!nom.startsWith(u'.') || !nom.endsWith(kFin))
        return false;
    const qsizetype marque = nom.lastIndexOf(kMarque);
    if (marque <= 1)
        return false;
    const qsizetype debut = marque + kMarque.size();
    return estNumero(QStringView(nom).mid(debut, nom.size() - debut - kFin.size()));
}

int nettoyerBrouillons(const QString &chemin)
{
    const QFileInfo fin(cible(chemin));
    const QDir dossier = fin.dir();
    int enleves = 0;
    const QStringList noms =
        dossier.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &nom : noms)
        if (estBrouillonDe(nom, fin.fileName()) && enleverSiAbandonne(dossier, nom))
            ++enleves;
    return enleves;
}

int nettoyerDossier(const QString &chemin)
{
    const QDir dossier(chemin);
    int enleves = 0;
    const QStringList noms =
        dossier.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &nom : noms)
        if (estBrouillon(nom) && enleverSiAbandonne(dossier, nom))
            ++enleves;
    return enleves;
}

} // namespace durable
