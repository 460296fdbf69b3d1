// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediasImport.h"

#include "GenreMedia.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace echange::medias
{
namespace
{

// The loop keeps the last factor index at which the scaled picture still fits 260 x 195, and the
// factors grow, so that index is the largest fitting scale. For example, 100 x 80 fits at x1, at
// x1.5 (150 x 120) and at x2 (200 x 160), but not at x3 (300 x 240), so the code is 2. A picture
// that does not fit even at x1 keeps code 0.
int codeTaille(QSize s)
{
    static constexpr double facteurs[] = {1.0, 1.5, 2.0, 3.0};
    int code = 0;
    for (int i = 0; i <= genreMedia::TailleMax; ++i)
        if (s.width() * facteurs[i] <= LargeurJeu && s.height() * facteurs[i] <= HauteurJeu)
            code = i;
    return genreMedia::codeImage(code);
}

// Accepts an ID3 tag at the start, or an MPEG audio frame sync: a 0xFF byte followed by a byte
// whose top three bits are set. The size check keeps o[1] in range for a one-byte array.
bool estMp3(const QByteArray &o)
{
    if (o.startsWith("ID3"))
        return true;
    return o.size() >= 2 && uchar(o[0]) == 0xFF && (uchar(o[1]) & 0xE0) == 0xE0;
}

} // namespace

// Checks run in a fixed order: empty, too large, RIFF WAVE, RIFF AVI, MIDI, any picture Qt can
// sniff, and MP3 last. Because MP3 is tested after pictures, bytes that an image plugin recognises
// are never taken as MP3. Every outcome returns a Media; failures set only `erreur`.
Media reconnaitre(const QByteArray &octets, int typeDonne)
{
    Media m;
    if (octets.isEmpty()) {
        m.erreur = QStringLiteral("fichier vide");
        return m;
    }
    // This is the 32 MiB limit from the header, not genreMedia::TailleMax.
    if (octets.size() > TailleMax) {
        m.erreur = QStringLiteral("fichier de plus de 32 Mo");
        return m;
    }
    // Sounds and videos are kept byte for byte and get a fixed type. The returned Media is a copy
    // of `m` with these fields set.
    auto son = [&](int type, const char *ext) {
        m.octets = octets;
        m.type = type;
        m.extension = QString::fromLatin1(ext);
        return m;
    };
    // A RIFF file names its form in bytes 8 to 11. On a shorter array, mid returns fewer than four
    // bytes, so the comparison simply fails.
    if (octets.startsWith("RIFF") && octets.mid(8, 4) == "WAVE")
        return son(genreMedia::code(GenreMedia::Wav), "wav");
    if (octets.startsWith("RIFF") && octets.mid(8, 4) == "AVI ")
        return son(genreMedia::code(GenreMedia::Avi), "avi");
    if (octets.startsWith("MThd"))
        return son(genreMedia::code(GenreMedia::Midi), "mid");

    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    // The reader has no file name, so format() sniffs the content itself. An empty format means no
    // image plugin recognised the bytes.
    QImageReader lecteur(&tampon);
    const QByteArray format = lecteur.format();
    if (!format.isEmpty()) {
        // Refuse pictures whose size alone would exhaust memory.
        const QSize taille = lecteur.size();
        // The width is widened to 64 bits because 50000 x 50000 would overflow an int. When the
        // header gives no valid size, the picture is decoded anyway.
        if (taille.isValid() && qint64(taille.width()) * taille.height() > 50'000'000) {
            m.erreur = QStringLiteral("image trop grande (%1 x %2)")
                           .arg(taille.width())
                           .arg(taille.height());
            return m;
        }
        QImage image = lecteur.read();
        if (image.isNull()) {
            m.erreur = QStringLiteral("image illisible (%1)").arg(lecteur.errorString());
            return m;
        }
        // JPEG and BMP are stored unchanged, even when they are larger than 260 x 195. Only the
        // size code below reflects their dimensions.
        if (format == "jpeg" || format == "jpg" || format == "bmp") {
            m.octets = octets;
            m.extension = format == "bmp" ? QStringLiteral("bmp") : QStringLiteral("jpg");
        } else {
            // The picture is scaled down, never up, keeping its ratio: 520 x 300 becomes 260 x
            // 150.
            if (image.width() > LargeurJeu || image.height() > HauteurJeu)
                image = image.scaled(LargeurJeu, HauteurJeu, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
            // JPEG has no transparency: what is transparent shows white.
            QImage opaque(image.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter(&opaque).drawImage(0, 0, image);
            // The buffer writes straight into m.octets, so a successful write leaves the JPEG
            // bytes in place.
            QBuffer sortie(&m.octets);
            sortie.open(QIODevice::WriteOnly);
            QImageWriter ecrivain(&sortie, "jpeg");
            ecrivain.setQuality(90);
            if (!ecrivain.write(opaque)) {
                m.erreur = QStringLiteral("conversion en JPEG impossible");
                return m;
            }
            m.extension = QStringLiteral("jpg");
            m.note = QStringLiteral("image %1 convertie en JPEG")
                         .arg(QString::fromLatin1(format).toUpper());
            // The size code below is then computed from the picture as it was actually stored.
            image = opaque;
        }
        // A given type is trusted only when genreMedia::taille reports a size for it. Otherwise
        // the code is derived from the stored picture's dimensions.
        m.type = genreMedia::taille(typeDonne) ? typeDonne : codeTaille(image.size());
        return m;
    }
    if (estMp3(octets))
        return son(genreMedia::code(GenreMedia::Mp3), "mp3");
    m.erreur = QStringLiteral("ni image, ni son WAV, MIDI ou MP3, ni vidéo AVI");
    return m;
}

// Backslashes are turned into '/' so that Windows paths also lose their folders. The name is split
// at its last dot only when that dot is not its first character, so ".profil" stays whole as the
// base.
QString nomCourt(const QString &nomSource, const QString &extension)
{
    QString nom = nomSource;
    nom.replace(u'\\', u'/');
    nom = nom.section(u'/', -1);
    const qsizetype point = nom.lastIndexOf(u'.');
    QString base = point > 0 ? nom.left(point) : nom;
    const QString fin = point > 0 ? nom.mid(point + 1) : QString();
    QString propre;
    // NFD splits "é" into "e" plus a combining accent, which the filter drops. For example,
    // "a\\Été 2.PNG" with extension "png" gives "Ete2.PNG", while with extension "jpg" it gives
    // "Ete2.jpg".
    for (const QChar c : base.normalized(QString::NormalizationForm_D)) {
        if (propre.size() == 8)
            break;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'_' || c == u'-')
            propre += c;
    }
    // A base with no kept character, such as one written only in a non-Latin script, falls back to
    // "media".
    if (propre.isEmpty())
        propre = QStringLiteral("media");
    const QString ext = fin.compare(extension, Qt::CaseInsensitive) == 0 ? fin : extension;
    return propre + u'.' + ext;
}

// The folder is listed once, at construction, including folders and hidden files. Names handed out
// later are tracked in prevus_, not by listing the folder again.
Dossier::Dossier(QString chemin) : chemin_(std::move(chemin))
{
    presents_ = QDir(chemin_).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                        QDir::Hidden | QDir::System);
}

// Candidates are tried in turn: the wish first, then a "_n" suffix with the base shortened so that
// it stays within 8 characters. For example, "TourEiff.jpg" becomes "TourEi_2.jpg", then
// "TourEi_3.jpg". Names are compared without case, both against names already given out and
// against names on disk.
QString Dossier::nomLibre(const QString &souhait, const QByteArray &octets, bool &existe)
{
    const qsizetype point = souhait.lastIndexOf(u'.');
    const QString base = souhait.left(point);
    const QString ext = souhait.mid(point);
    for (int n = 1; n < 100000; ++n) {
        QString nom = souhait;
        if (n > 1) {
            const QString suffixe = QStringLiteral("_%1").arg(n);
            nom = base.left(8 - suffixe.size()) + suffixe + ext;
        }
        bool pris = false;
        // A name already promised in this session is reused only for identical bytes. Otherwise it
        // is taken, and the next suffix is tried.
        for (const auto &[prevu, donnees] : prevus_) {
            if (prevu.compare(nom, Qt::CaseInsensitive) == 0) {
                if (donnees == octets) {
                    existe = true;
                    return prevu;
                }
                pris = true;
            }
        }
        if (pris)
            continue;
        for (const QString &present : presents_) {
            if (present.compare(nom, Qt::CaseInsensitive) != 0)
                continue;
            pris = true;
            const QFileInfo info(QDir(chemin_).filePath(present));
            // A file on disk is read only when its size matches. A folder, or a file with
            // different bytes, blocks the name.
            if (info.isFile() && info.size() == octets.size()) {
                QFile f(info.filePath());
                if (f.open(QIODevice::ReadOnly) && f.readAll() == octets) {
                    existe = true;
                    return present;
                }
            }
        }
        if (pris)
            continue;
        existe = false;
        // The name is recorded before any file is written, so the next call with other bytes
        // cannot receive it too.
        prevus_.emplace_back(nom, octets);
        return nom;
    }
    // Reached only when every suffix up to 99999 is taken. The caller receives an empty name.
    existe = false;
    return {};
}

} // namespace echange::medias
