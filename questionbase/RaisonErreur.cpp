// SPDX-License-Identifier: GPL-3.0-or-later
#include "RaisonErreur.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace erreurs
{
namespace
{

// Pairs a system error number with the French reason shown for it. kCauses is searched by number
// in raisonSysteme and by wording in numeroDuTexte and raisonFichier.
struct Cause {
    int numero;
    const char *raison;
};

// The causes a user can act on, first; the others keep the system's number.
constexpr Cause kCauses[] = {
    {ENOSPC, "il n'y a plus de place sur le disque"},
    {EDQUOT, "le quota d'espace disque est dépassé"},
    {EFBIG, "le fichier a atteint la taille maximale permise"},
    {EROFS, "le support est en lecture seule"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {EISDIR, "c'est un dossier, pas un fichier"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {ENOENT, "le fichier ou son dossier n'existe pas"},
    {EEXIST, "un fichier de ce nom existe déjà"},
    {ENAMETOOLONG, "le nom est trop long"},
    {ELOOP, "trop de liens symboliques à suivre"},
    {EMFILE, "trop de fichiers sont ouverts"},
    {ENFILE, "trop de fichiers sont ouverts sur le système"},
    {EIO, "erreur de lecture ou d'écriture sur le support"},
    {ENXIO, "le périphérique n'est pas disponible"},
    {ENODEV, "le périphérique n'est pas disponible"},
    {EBUSY, "le fichier est occupé"},
    {ETXTBSY, "le fichier est occupé"},
    {EXDEV, "le fichier est sur un autre support"},
    {EINVAL, "opération impossible sur ce fichier"},
    {ESPIPE, "ce n'est pas un fichier ordinaire"},
};

// The error number whose system text (as Qt or the C library words it)
// `texte` holds, or 0.
int numeroDuTexte(const QString &texte)
{
    // An empty text names no cause, and the 0 lets raisonFichier go on to examine the path and the
    // medium.
    if (texte.isEmpty())
        return 0;
    // Qt's own wording for a few numbers.
    static const struct {
        const char *texte;
        int numero;
    } qt[] = {{"Permission denied", EACCES},
              {"No space left on device", ENOSPC},
              {"No such file or directory", ENOENT},
              {"Too many open files", EMFILE},
              {"Is a directory", EISDIR},
              {"Read-only file system", EROFS},
              {"File too large", EFBIG}};
    // Qt's English phrases are tried first, as case-insensitive substrings, so "Cannot open file:
    // Permission denied" still gives EACCES.
    for (const auto &c : qt)
        if (texte.contains(QLatin1String(c.texte), Qt::CaseInsensitive))
            return c.numero;
    // Next comes the C library's own text for each listed number, decoded from the locale's
    // encoding. An empty strerror result is skipped, because an empty string is contained in every
    // text and would match anything.
    for (const Cause &c : kCauses) {
        const QString systeme = QString::fromLocal8Bit(std::strerror(c.numero));
        if (!systeme.isEmpty() && texte.contains(systeme, Qt::CaseInsensitive))
            return c.numero;
    }
    return 0;
}

// What the path and its medium say when no error number is known.
int numeroDuSupport(const QString &chemin)
{
    // For a path that does not exist, the search starts at its parent folder.
    const QFileInfo info(chemin);
    QString dossier = info.exists() ? chemin : info.absolutePath();
    // Climbs until it reaches a folder that exists, because statvfs needs a real path; the root
    // stops the climb. Example: with only "/mnt/usb" present, "/mnt/usb/a/b.mvq" climbs from
    // "/mnt/usb/a" to "/mnt/usb".
    while (!dossier.isEmpty() && !QFileInfo::exists(dossier) && dossier != QDir::rootPath())
        dossier = QFileInfo(dossier).absolutePath();
    struct statvfs vfs {
    };
    // If statvfs fails, the permission checks below still run.
    if (::statvfs(QFile::encodeName(dossier).constData(), &vfs) == 0) {
        if (vfs.f_flag & ST_RDONLY)
            return EROFS;
        // No free block left for unprivileged users counts as a full disk. This is how a short
        // write that set no error number gets explained.
        if (vfs.f_bavail == 0)
            return ENOSPC;
    }
    // An existing file that cannot be written is a refused permission.
    if (info.exists() && !info.isWritable())
        return EACCES;
    // A missing file whose folder cannot be written could not be created, which is also a refused
    // permission.
    if (!info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        return EACCES;
    return 0;
}

} // namespace

QString raisonSysteme(int numero)
{
    // 0 means no error, so the reason is empty.
    if (numero == 0)
        return {};
    for (const Cause &c : kCauses)
        if (c.numero == numero)
            return QString::fromUtf8(c.raison);
    // A number not in the table keeps its value in the message, for example "erreur du système n°
    // 42" for 42.
    return QStringLiteral("erreur du système n° %1").arg(numero);
}

// Checks run from the most precise to the least: the kind of file on disk, a reason already worded
// here, the given number, a number read from the text, and finally the medium. If all of these
// fail, the result is "cause inconnue".
QString raisonFichier(const QString &chemin, int numero, const QString &texte)
{
    // A folder or a special file (pipe, device) where a file was expected.
    struct stat st {
    };
    // stat follows symbolic links, so a link to a folder counts as a folder. A path that stat
    // cannot read skips this step.
    if (!chemin.isEmpty() && ::stat(QFile::encodeName(chemin).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return raisonSysteme(EISDIR);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("ce n'est pas un fichier ordinaire");
    }
    // A reason already worded here passes through unchanged.
    for (const Cause &c : kCauses)
        if (texte == QString::fromUtf8(c.raison))
            return texte;
    if (texte == QLatin1String("ce n'est pas un fichier ordinaire"))
        return texte;
    // A number passed in wins over whatever the text says.
    if (numero == 0)
        numero = numeroDuTexte(texte);
    if (numero == 0 && !chemin.isEmpty())
        numero = numeroDuSupport(chemin);
    if (numero != 0)
        return raisonSysteme(numero);
    return QStringLiteral("cause inconnue");
}

// Uses the device's errorString as the text, so a QFile that failed with Qt's "Permission denied"
// gives "permission refusée".
QString raisonFichier(const QFileDevice &f, int numero)
{
    return raisonFichier(f.fileName(), numero, f.errorString());
}

QString raisonLectureSeule(const QString &chemin)
{
    // Only the medium and the permissions are examined. When neither explains the failure, a
    // generic read-only wording is returned.
    const int numero = numeroDuSupport(chemin);
    return numero != 0 ? raisonSysteme(numero)
                       : QStringLiteral("le fichier ne peut être ouvert qu'en lecture");
}

} // namespace erreurs
