// SPDX-License-Identifier: GPL-3.0-or-later
#include "Export.h"

#include "DurableFile.h"
#include "Fichiers.h"
#include "MediasImport.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace echange
{

QString nomFormat(Format f)
{
    switch (f) {
    case Format::Gift: return QStringLiteral("GIFT");
    case Format::Aiken: return QStringLiteral("Aiken");
    case Format::Moodle: return QStringLiteral("Moodle XML");
    case Format::Csv: return QStringLiteral("CSV");
    }
    return {};
}

bool formatDepuisNom(const QString &nom, Format &f)
{
    // The name is trimmed and lower-cased, so " Moodle XML " and "GIFT" both match. On an unknown
    // name it returns false and leaves `f` as it was.
    const QString n = nom.trimmed().toLower();
    if (n == u"gift")
        f = Format::Gift;
    else if (n == u"aiken")
        f = Format::Aiken;
    else if (n == u"moodle" || n == u"xml" || n == u"moodlexml" || n == u"moodle xml")
        f = Format::Moodle;
    else if (n == u"csv")
        f = Format::Csv;
    else
        return false;
    return true;
}

Format deviner(QByteArrayView debut, const QString &nomFichier)
{
    const QString nom = nomFichier.toLower();
    if (nom.endsWith(QStringLiteral(".gift")))
        return Format::Gift;
    if (nom.endsWith(QStringLiteral(".csv")))
        return Format::Csv;
    if (nom.endsWith(QStringLiteral(".xml")))
        return Format::Moodle;
    if (nom.endsWith(QStringLiteral(".aiken")) || nom.endsWith(QStringLiteral(".aiken.txt")))
        return Format::Aiken;
    // Only the first 64 KiB are looked at. A 10-byte file gives a 10-byte head.
    const QByteArrayView tete = debut.first(qMin<qsizetype>(debut.size(), 64 * 1024));
    // Every UTF-8 byte order mark is removed and surrounding whitespace trimmed, so a marked or
    // blank-led XML file still starts with "<?xml".
    const QByteArray net = tete.toByteArray().replace("\xEF\xBB\xBF", "").trimmed();
    if (net.startsWith("<?xml") || net.startsWith("<quiz"))
        return Format::Moodle;
    // With the multiline option, ^ and $ match at each line, so one "ANSWER: B" line anywhere in
    // the head is enough. The trailing \s* also absorbs a "\r" from CRLF files.
    static const QRegularExpression reponse(QStringLiteral("^ANSWER\\s*:\\s*[A-Z]\\s*$"),
                                            QRegularExpression::MultilineOption);
    const QString texte = QString::fromUtf8(net);
    if (reponse.match(texte).hasMatch())
        return Format::Aiken;
    // A header row among the first lines (a template may have title rows
    // above it), with "question" and three separators or more.
    const QStringList lignes = texte.section(u'\n', 0, 9).split(u'\n');
    for (const QString &l : lignes) {
        const QString ligne = l.toLower();
        // A GIFT comment or a brace seen before any header stops the search, so such a file falls
        // through to GIFT.
        if (ligne.startsWith(QStringLiteral("//")) || ligne.contains(u'{'))
            break;
        // For example, "Question;A;B;C" has three semicolons and is taken as CSV, while
        // "Question,A" is not.
        if (ligne.contains(QStringLiteral("question")) &&
            (ligne.count(u';') >= 3 || ligne.count(u',') >= 3 || ligne.count(u'\t') >= 3))
            return Format::Csv;
    }
    return Format::Gift;
}

void lireExtra(Extras &x, QStringView cle, const QString &valeurCodee)
{
    const QString valeur = texte::decoderPourcent(valeurCodee);
    bool ok = false;
    // Only numbers inside each field's range are kept: theme 0 to 255, mark -32768 to 32767, media
    // 0 to 32767. Anything else leaves the field at Absent.
    const int n = valeur.toInt(&ok);
    if (cle == u"theme" && ok && n >= 0 && n <= 255)
        x.theme = n;
    else if (cle == u"mark" && ok && n >= -32768 && n <= 32767)
        x.marque = n;
    else if (cle == u"media" && ok && n >= 0 && n <= 32767)
        x.typeMedia = n;
    else if (cle == u"author") {
        x.auteur = valeur;
        // This is set even for an empty value, so an author given as empty is told apart from one
        // not given.
        x.auteurDonne = true;
    }
}

QString refusTropLong(qsizetype taille)
{
    return QStringLiteral("texte trop long (%1 caractères) : question non reprise").arg(taille);
}

QString pourcentage(double valeur)
{
    QString t = QString::number(valeur, 'f', 2);
    // Trailing zeros and then the dot are chopped, but only while a dot remains, so integer digits
    // are never lost. 33.333 gives "33.33" then "33,33"; 50 gives "50.00", then "50", with its own
    // zero kept.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t.replace(u'.', u',');
}

Lecture lire(Format f, QByteArrayView octets)
{
    switch (f) {
    case Format::Gift: return lireGift(octets);
    case Format::Aiken: return lireAiken(octets);
    case Format::Moodle: return lireMoodle(octets);
    case Format::Csv: return lireCsv(octets);
    }
    return {};
}

QString nomExport(Format f, const QString &fichierQuestions)
{
    const QString base = fichiers::nomBase(fichierQuestions);
    switch (f) {
    case Format::Gift: return base + QStringLiteral(".gift");
    case Format::Aiken: return base + QStringLiteral(".aiken.txt");
    case Format::Moodle: return base + QStringLiteral(".xml");
    case Format::Csv: return base + QStringLiteral(".csv");
    }
    return {};
}

Exportation exporter(Format f, QByteArrayView cartes, const TableThemes &themes,
                     const std::vector<qint64> &numeros, const QString &dossierMedia,
                     const QString &sortie, const QString &origine)
{
    Exportation e;
    const QFileInfo infoSortie(sortie);
    // baseName stops at the first dot, so "quiz.aiken.txt" gets the folder "quiz-medias".
    const QString nomDossier = infoSortie.baseName() + QStringLiteral("-medias");
    const QString dossierCopie = infoSortie.absoluteDir().filePath(nomDossier);
    // Only GIFT and CSV copy media beside the output. Moodle keeps the bytes in octetsMedia, and
    // Aiken never reads media at all.
    const bool copier = f == Format::Gift || f == Format::Csv;
    std::vector<CarteExport> liste;
    int sansExplication = 0;
    int sansMedia = 0;
    for (const qint64 n : numeros) {
        // Card n (1-based) starts at (n - 1) * Taille. Numbers below 1, or cards past the end of
        // the bytes, are skipped without a report line.
        const qint64 o = (n - 1) * FicheQuestion::Taille;
        if (n < 1 || o + FicheQuestion::Taille > cartes.size())
            continue;
        CarteExport c;
        c.carte = FicheQuestion::decode(cartes.sliced(o, FicheQuestion::Taille));
        const FicheQuestion &r = c.carte;
        // A theme index outside the table marks the card as damaged.
        if (r.NumTheme >= TableThemes::NbThemes) {
            e.rapport << QStringLiteral("fiche %1 : endommagée (thème %2), non exportée")
                             .arg(n)
                             .arg(r.NumTheme);
            continue;
        }
        // A zero from bonneReponse means no answer is marked right, which no format can write.
        if (r.bonneReponse() == 0) {
            e.rapport << QStringLiteral("fiche %1 : aucune bonne réponse, non exportée").arg(n);
            continue;
        }
        // The fallback shows the theme 1-based: index 3 becomes "Thème 4".
        c.theme = themes.existe(r.NumTheme) ? themes.nom(r.NumTheme)
                                            : QStringLiteral("Thème %1").arg(r.NumTheme + 1);
        // This counts cards that carry an explanation. It is reported only for Aiken, which drops
        // them.
        if (!r.Explication.isEmpty())
            ++sansExplication;
        if (!r.FichierMedia.isEmpty() && f != Format::Aiken) {
            // A media name that fichiers::estNomSimple rejects leaves the path empty, so it is
            // handled as missing.
            const QString chemin = fichiers::estNomSimple(r.FichierMedia)
                                       ? fichiers::chercher(dossierMedia, r.FichierMedia)
                                       : QString();
            const QFileInfo info(chemin);
            QFile fichier(chemin);
            // A missing, non-regular, too large or unopenable media is reported, and the card is
            // still exported without it. Its name is cleared and its type set to none.
            if (chemin.isEmpty() || !info.isFile() || info.size() > medias::TailleMax ||
                !fichier.open(QIODevice::ReadOnly)) {
                e.rapport << QStringLiteral("fiche %1 : média %2 introuvable ou illisible, "
                                            "non exporté")
                                 .arg(n)
                                 .arg(r.FichierMedia);
                c.carte.FichierMedia.clear();
                c.carte.TypeMedia = genreMedia::code(GenreMedia::Aucun);
            } else {
                c.octetsMedia = fichier.readAll();
                if (copier) {
                    QString erreur;
                    // A failed copy aborts the whole export before the output file is written.
                    if (!QDir().mkpath(dossierCopie) ||
                        !durable::reecrire(QDir(dossierCopie).filePath(r.FichierMedia),
                                           c.octetsMedia, &erreur)) {
                        e.erreur = QStringLiteral("le média %1 n'a pas pu être copié dans %2 %3")
                                       .arg(r.FichierMedia, dossierCopie, erreur);
                        return e;
                    }
                    // The link is relative to the written file's folder, such as
                    // "quiz-medias/photo.jpg".
                    c.lienMedia = nomDossier + u'/' + r.FichierMedia;
                }
            }
        } else if (!r.FichierMedia.isEmpty()) {
            ++sansMedia;
        }
        liste.push_back(std::move(c));
    }
    QByteArray contenu;
    switch (f) {
    case Format::Gift: contenu = ecrireGift(liste, origine); break;
    case Format::Aiken: contenu = ecrireAiken(liste); break;
    case Format::Moodle: contenu = ecrireMoodle(liste, origine); break;
    case Format::Csv: contenu = ecrireCsv(liste); break;
    }
    if (f == Format::Aiken) {
        e.rapport << QStringLiteral("Aiken ne porte ni explication, ni thème, ni initiales, ni "
                                    "marque, ni média : %1 explication(s) et %2 média(s) non "
                                    "exportés")
                         .arg(sansExplication)
                         .arg(sansMedia);
    }
    QString erreur;
    if (!durable::reecrire(sortie, contenu, &erreur)) {
        e.erreur = QStringLiteral("le fichier %1 n'a pas pu être écrit : %2").arg(sortie, erreur);
        return e;
    }
    e.ok = true;
    e.nombre = int(liste.size());
    // The summary line is put first, ahead of the per-card lines gathered above.
    e.rapport.prepend(
        QStringLiteral("Questions exportées en %1 : %2").arg(nomFormat(f)).arg(e.nombre));
    return e;
}

} // namespace echange
