// SPDX-License-Identifier: GPL-3.0-or-later
#include "Themes.h"

#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>

namespace themes
{

TableThemes lire(const QString &chemin)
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
    return TableThemes::decode(f.read(TableThemes::Taille));
}

bool ecrire(const QString &chemin, const TableThemes &table, QString *erreur)
{
    QByteArray contenu = table.encode();
    QFile ancien(chemin);
    if (ancien.open(QIODevice::ReadOnly) && ancien.size() > TableThemes::Taille) {
        ancien.seek(TableThemes::Taille);
        contenu += ancien.readAll();
    }
    ancien.close();
    return durable::reecrire(chemin, contenu, erreur);
}

} // namespace themes
