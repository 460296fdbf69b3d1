// SPDX-License-Identifier: GPL-3.0-or-later
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace modules
{

// The relative folder is added only when the build defines it. cleanPath folds its ".." so the
// folder quoted in an error message reads plainly.
QStringList dossiers()
{
    const QDir programmes(QCoreApplication::applicationDirPath());
    QStringList d{programmes.path()};
#ifdef MALVIDO_MODULES_RELATIF
    d << QDir::cleanPath(programmes.filePath(QStringLiteral(MALVIDO_MODULES_RELATIF)));
#endif
    return d;
}

// The first folder whose libNAME.so exists, loads and has the symbol wins. A folder without the
// file adds no reason, so "introuvable" is reported only when no folder had the file. Otherwise
// the load or lookup errors are joined with " ; ".
QFunctionPointer fonction(const QString &nom, const char *symbole, QString *erreur,
                          const QStringList &ou)
{
    QStringList raisons;
    for (const QString &dossier : ou) {
        const QString chemin = QDir(dossier).filePath(QStringLiteral("lib%1.so").arg(nom));
        if (!QFileInfo(chemin).isFile())
            continue;
        // Never unloaded: what it made lives until the end of the program.
        QLibrary module(chemin);
        if (!module.load()) {
            raisons << module.errorString();
            continue;
        }
        if (QFunctionPointer f = module.resolve(symbole))
            return f;
        // A module without the symbol is not the end: the next folder may hold one that has it.
        raisons << module.errorString();
    }
    if (erreur)
        *erreur = raisons.isEmpty()
                      ? QStringLiteral("le module %1 est introuvable dans %2")
                            .arg(nom, QDir::toNativeSeparators(ou.join(QStringLiteral(", "))))
                      : raisons.join(QStringLiteral(" ; "));
    return nullptr;
}

} // namespace modules
