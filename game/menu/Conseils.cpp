// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conseils.h"

#include "Cp1252.h"

#include <QFile>
#include <QFileInfo>

bool Conseils::charger(const QString &chemin)
{
    lignes_.clear();
    courant_ = 0;
    // Only a regular file, and only its first megabyte: a pipe or a device
    // in its place would hold the game up or fill the memory.
    if (!QFileInfo(chemin).isFile())
        return false;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString texte = cp1252::decode(f.read(TailleMax));
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(u'\r', u'\n');
    lignes_ = texte.split(u'\n');
    // A line break ends the last line; it does not open another one.
    if (!lignes_.isEmpty() && lignes_.back().isEmpty())
        lignes_.removeLast();
    for (QString &l : lignes_)
        if (l.size() > LongueurMax)
            l.truncate(LongueurMax);
    bool unConseil = false;
    for (const QString &l : lignes_)
        unConseil = unConseil || !l.trimmed().isEmpty();
    if (!unConseil)
        lignes_.clear();
    return unConseil;
}

QString Conseils::premier(double r)
{
    if (lignes_.isEmpty())
        return {};
    courant_ = qBound(1, int(nombre() * r) + 1, nombre());
    return lignes_[courant_ - 1];
}

QString Conseils::suivant()
{
    if (lignes_.isEmpty())
        return {};
    courant_ = courant_ >= nombre() ? 1 : courant_ + 1;
    return lignes_[courant_ - 1];
}
