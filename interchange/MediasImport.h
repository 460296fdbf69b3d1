// SPDX-License-Identifier: GPL-3.0-or-later
// Media brought in with imported questions: what kind a file's bytes are,
// pictures the game cannot show converted, and a bare 8.3 name unique in
// the question file's media folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace echange::medias
{

// Largest media file copied.
constexpr qint64 TailleMax = qint64(32) * 1024 * 1024;
// Room for a picture in the game window.
constexpr int LargeurJeu = 260, HauteurJeu = 195;

struct Media {
    QByteArray octets; // as they will be written
    QString extension; // "jpg", "bmp", "wav", "mid", "mp3", "avi"
    int type = 0;      // TypeMedia (a GenreMedia code)
    QString note;      // what was done to it ("image PNG convertie en JPEG")
    QString erreur;    // why it cannot be used
};

// Recognises the bytes; a picture other than JPEG or BMP is converted to
// JPEG, at most 260 x 195. `typeDonne` (a Malvido export's kind) is kept
// when it fits the bytes. A picture's size code is the largest of the
// game's sizes (x1, x1.5, x2, x3) at which it still fits 260 x 195.
Media reconnaitre(const QByteArray &octets, int typeDonne);

// A bare name of at most 8 letters, digits, '_' or '-', a dot and the
// extension, made from `nomSource` ("../Mes photos/Tour Eiffel.png" ->
// "TourEiff.jpg"); the extension's case is kept when the source's ending
// is the same extension.
QString nomCourt(const QString &nomSource, const QString &extension);

// The names taken in a media folder, with their bytes read on demand.
class Dossier
{
  public:
    explicit Dossier(QString chemin);
    // A name for `octets`: `souhait` when it is free (or already holds
    // these very bytes), otherwise "<base>_2.<ext>", ... `existe` says
    // the bytes are already there under that name.
    QString nomLibre(const QString &souhait, const QByteArray &octets, bool &existe);

  private:
    QString chemin_;
    QStringList presents_; // names on disk
    std::vector<std::pair<QString, QByteArray>> prevus_;
};

} // namespace echange::medias
