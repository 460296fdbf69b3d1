// SPDX-License-Identifier: GPL-3.0-or-later
#include "DurableFile.h"

#include "RaisonErreur.h"

#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace durable
{
namespace
{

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

} // namespace

bool reecrire(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire,
              QString *erreur)
{
    QSaveFile f(chemin);
    // Keep the original's permissions and follow a symbolic link's target.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        if (erreur)
            *erreur = erreurs::raisonFichier(chemin, 0, f.errorString());
        return false;
    }
    // What is still buffered goes out here: QSaveFile::commit() would
    // rename the scratch file over the original even when that last write
    // fails (a full disk), leaving an empty or cut file in its place.
    if (!ecrire(f) || !f.flush() || f.error() != QFileDevice::NoError) {
        if (erreur)
            *erreur = erreurs::raisonFichier(chemin, 0, f.errorString());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (erreur)
            *erreur = erreurs::raisonFichier(chemin, 0, f.errorString());
        return false;
    }
    syncDossier(chemin);
    return true;
}

bool reecrire(const QString &chemin, QByteArrayView contenu, QString *erreur)
{
    return reecrire(
        chemin,
        [&](QIODevice &d) { return d.write(contenu.data(), contenu.size()) == contenu.size(); },
        erreur);
}

} // namespace durable
