// SPDX-License-Identifier: GPL-3.0-or-later
#include "Medias.h"

#include "Fichiers.h"

#include <QFile>

namespace medias
{
namespace
{

QString fin(const QString &nom)
{
    return nom.trimmed().right(3).toUpper();
}

} // namespace

std::optional<GenreMedia> genre(const QString &nom)
{
    const QString f = fin(nom);
    if (f == u"MID")
        return GenreMedia::Midi;
    if (f == u"WAV")
        return GenreMedia::Wav;
    if (f == u"MP3")
        return GenreMedia::Mp3;
    if (f == u"AVI")
        return GenreMedia::Avi;
    if (f == u"JPG" || f == u"BMP")
        return GenreMedia::Image;
    return std::nullopt;
}

bool estImage(const QString &nom)
{
    return genre(nom) == GenreMedia::Image;
}

std::optional<QString> refusNom(const QString &nom)
{
    const QString t = nom.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Vous devez sélectionnez un fichier à ouvrir ou ANNULER");
    if (t.size() > 12)
        return QStringLiteral("Le fichier ne peut comporter plus de 8 caractères");
    if (!fichiers::estNomSimple(t))
        return fichiers::messageNomRefuse(t);
    return std::nullopt;
}

bool estSonWave(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray tete = f.read(12);
    return tete.size() == 12 && tete.startsWith("RIFF") && tete.mid(8, 4) == "WAVE";
}

} // namespace medias
