// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThemeFile.h"

#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>

namespace themes
{

ThemeTable lire(const QString &chemin)
{
    QFile f(chemin);
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly))
            f.close();
        return {};
    }
    // A pipe in its place would never answer: only a regular file is read.
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    return ThemeTable::decode(f.read(ThemeTable::Taille));
}

bool ecrire(const QString &chemin, const ThemeTable &table, QString *erreur)
{
    QByteArray contenu = table.encode();
    QFile ancien(chemin);
    if (ancien.open(QIODevice::ReadOnly) && ancien.size() > ThemeTable::Taille) {
        ancien.seek(ThemeTable::Taille);
        contenu += ancien.readAll();
    }
    ancien.close();
    return durable::reecrire(chemin, contenu, erreur);
}

} // namespace themes
