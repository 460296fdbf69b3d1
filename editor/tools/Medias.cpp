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

// Twelve is a name of eight characters, a dot and a three-letter ending, as in "ABCDEFGH.WAV";
// only the trimmed length counts.
bool tropLong(const QString &nom)
{
    return nom.trimmed().size() > 12;
}

QString messageTropLong()
{
    return QStringLiteral("Le fichier ne peut comporter plus de 8 caractères");
}

std::optional<QString> refusNom(const QString &nom)
{
    const QString t = nom.trimmed();
    // Checks run in order and stop at the first failure: empty, then too long, then the rule of
    // fichiers::estNomSimple.
    if (t.isEmpty())
        return QStringLiteral("Vous devez sélectionnez un fichier à ouvrir ou ANNULER");
    if (tropLong(t))
        return messageTropLong();
    if (!fichiers::estNomSimple(t))
        return fichiers::messageNomRefuse(t);
    return std::nullopt;
}

QString motif(Onglet onglet)
{
    switch (onglet) {
    case Onglet::Images: return QStringLiteral("*.jpg;*.bmp");
    case Onglet::Sons: return QStringLiteral("*.wav");
    case Onglet::Videos: break;
    }
    return QStringLiteral("*.avi");
}

bool convient(Onglet onglet, GenreMedia genre)
{
    switch (onglet) {
    case Onglet::Images: return genre == GenreMedia::Image;
    // The SONS tab accepts whatever kinds genreMedia::estSon takes from the kind's code.
    case Onglet::Sons: return genreMedia::estSon(genreMedia::code(genre));
    case Onglet::Videos: break;
    }
    return genre == GenreMedia::Avi;
}

std::optional<QString> refusGenre(const QString &nom, Onglet onglet)
{
    // A name with no known ending fails here too, and gets the message of the tab's expected kind.
    if (const std::optional<GenreMedia> g = genre(nom); g && convient(onglet, *g))
        return std::nullopt;
    const QString attendu = onglet == Onglet::Images ? QStringLiteral("une image (JPG ou BMP)")
                            : onglet == Onglet::Sons ? QStringLiteral("un son (WAV, MID ou MP3)")
                                                     : QStringLiteral("une vidéo (AVI)");
    return QStringLiteral("Le fichier %1 n'est pas %2.").arg(nom.trimmed(), attendu);
}

bool apercu(Onglet onglet, const QString &nom)
{
    return onglet == Onglet::Images && estImage(nom);
}

bool estSonWave(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first twelve bytes are read: "RIFF" at the start and "WAVE" at offset 8; a file
    // shorter than twelve bytes is refused.
    const QByteArray tete = f.read(12);
    return tete.size() == 12 && tete.startsWith("RIFF") && tete.mid(8, 4) == "WAVE";
}

} // namespace medias
