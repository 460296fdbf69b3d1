// SPDX-License-Identifier: GPL-3.0-or-later
#include "Echanges.h"

#include "Export.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "Import.h"

#include <QFileInfo>

#include <cstdio>

namespace mvqsource
{
namespace
{

// Prints one UTF-8 line per call. Reports go to stdout and errors to stderr.
void dire(std::FILE *flux, const QString &ligne)
{
    std::fprintf(flux, "%s\n", ligne.toUtf8().constData());
}

// The folder and the bare name are kept apart because fichiers:: derives the theme file path and
// the media folder path from both.
struct Fichier {
    QString dossier;
    QString nom;
    QString chemin;
};

Fichier fichierQuestions(const QString &chemin)
{
    const QFileInfo info(chemin);
    return {info.absolutePath(), info.fileName(), info.absoluteFilePath()};
}

// A theme file that cannot be read is decoded from an empty byte array instead of failing, so
// import and export go on without theme names.
TableThemes lireThemes(const Fichier &f)
{
    bool ok = false;
    const QByteArray octets = lireTout(fichiers::cheminThemes(f.dossier, f.nom), &ok);
    return TableThemes::decode(ok ? octets : QByteArray());
}

// Reads "--format F" into `format`; false (after a message) when F is unknown.
bool optionFormat(const QString &valeur, echange::Format &format)
{
    // On an unknown name, format is left unchanged and the accepted names are printed.
    if (echange::formatDepuisNom(valeur, format))
        return true;
    dire(stderr, QStringLiteral("format inconnu « %1 » : gift, aiken, moodle ou csv").arg(valeur));
    return false;
}

} // namespace

int importer(const QStringList &args)
{
    // The question file comes first, then the source. Fewer than two arguments returns 2 without a
    // message.
    if (args.size() < 2)
        return 2;
    const Fichier f = fichierQuestions(args[0]);
    const QString source = args[1];
    echange::OptionsImport options;
    bool formatDonne = false;
    echange::Format format = echange::Format::Gift;
    // Options are read in order, and a later one overrides an earlier one: "--cut --skip" leaves
    // couper false. An option that takes a value matches only when a value follows. Otherwise it
    // falls to the final else, and the command returns 2 silently.
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--cut")
            options.couper = true;
        else if (a == u"--skip")
            options.couper = false;
        else if (a == u"--two-answers")
            options.deuxReponses = true;
        else if (a == u"--duplicates")
            options.doublons = true;
        else if (a == u"--wrong-answers" && i + 1 < args.size()) {
            const QString r = args[++i];
            // Only first and random are accepted. Any other value is a misuse and returns 2 after
            // the hint.
            if (r == u"first")
                options.fausses = echange::ChoixFausses::Premieres;
            else if (r == u"random")
                options.fausses = echange::ChoixFausses::Hasard;
            else {
                dire(stderr, QStringLiteral("--wrong-answers : first (les deux premières) ou "
                                            "random (au hasard)"));
                return 2;
            }
        } else if (a == u"--seed" && i + 1 < args.size()) {
            bool ok = false;
            options.graine = args[++i].toUInt(&ok);
            if (!ok) {
                dire(stderr, QStringLiteral("--seed : un entier positif"));
                return 2;
            }
        } else if (a == u"--format" && i + 1 < args.size()) {
            if (!optionFormat(args[++i], format))
                return 2;
            formatDonne = true;
        } else if (a == u"--theme" && i + 1 < args.size()) {
            bool ok = false;
            const int n = args[++i].toInt(&ok);
            // The theme is given 1-based on the command line and stored 0-based, so "--theme 3"
            // stores themeSansPlace 2. The upper bound is TableThemes::NbThemes.
            if (!ok || n < 1 || n > TableThemes::NbThemes) {
                dire(stderr, QStringLiteral("--theme : un numéro de thème de 1 à 9"));
                return 2;
            }
            options.themeSansPlace = n - 1;
        } else if (a == u"--author" && i + 1 < args.size()) {
            options.auteur = args[++i];
        } else {
            return 2;
        }
    }
    QByteArray octets;
    QString erreur;
    if (!echange::lireSource(source, octets, erreur)) {
        dire(stderr, erreur);
        return 1;
    }
    // Without --format, the format is guessed from the bytes and the source name. The chosen
    // format is always echoed on stdout.
    if (!formatDonne)
        format = echange::deviner(octets, source);
    dire(stdout, QStringLiteral("Format : %1").arg(echange::nomFormat(format)));
    const echange::Lecture lecture = echange::lire(format, octets);
    // The raw source is released once parsed, because only the Lecture is used after this point.
    octets.clear();
    bool ok = false;
    // A question file that does not exist yet is read as holding no cards. One that exists but
    // cannot be read stops the import with exit code 1.
    const QByteArray cartes = QFileInfo::exists(f.chemin) ? lireTout(f.chemin, &ok) : QByteArray();
    if (QFileInfo::exists(f.chemin) && !ok) {
        dire(stderr, QStringLiteral("le fichier %1 ne peut pas être lu").arg(f.chemin));
        return 1;
    }
    const QString dossierMedia = fichiers::dossierMedia(f.dossier, f.nom);
    // The fingerprints of the cards already in the file are passed to preparer through the
    // options, together with the per-theme counts from compterThemes.
    options.presentes = echange::empreintes(cartes);
    const echange::Preparation p = echange::preparer(
        lecture, lireThemes(f), echange::compterThemes(cartes), QFileInfo(source).absolutePath(),
        dossierMedia, QFileInfo(source).baseName(), options);
    for (const QString &l : p.rapport())
        dire(stdout, l);
    // What this command's own options would change.
    if (p.deuxReponses > 0 && !options.deuxReponses)
        dire(stdout, QStringLiteral("--two-answers reprend les questions vrai/faux et à deux "
                                    "réponses en cartes à deux réponses."));
    if (p.presentes > 0 && !options.doublons)
        dire(stdout, QStringLiteral("--duplicates reprend aussi les questions déjà présentes."));
    if (p.sansPlace > 0 && options.themeSansPlace < 0)
        dire(stdout, QStringLiteral("--theme N met les questions sans place dans le thème N."));
    if (p.tropLongues > 0 && !options.couper)
        dire(stdout, QStringLiteral("--cut coupe les textes trop longs à la fin d'un mot."));
    // If nothing is left to add, the command fails with exit code 1. The report and the option
    // hints have already been printed by then.
    if (p.cartes.empty()) {
        dire(stderr, QStringLiteral("aucune question importée"));
        return 1;
    }
    // appliquer is the step that receives the destination paths: the question file, the theme file
    // and the media folder.
    const echange::Application a =
        echange::appliquer(p, f.chemin, fichiers::cheminThemes(f.dossier, f.nom), dossierMedia);
    if (!a.ok) {
        dire(stderr, a.erreur);
        return 1;
    }
    dire(stdout,
         QStringLiteral("%1 question(s) ajoutée(s) à %2").arg(p.cartes.size()).arg(f.chemin));
    return 0;
}

int exporter(const QStringList &args)
{
    if (args.size() < 2)
        return 2;
    const Fichier f = fichierQuestions(args[0]);
    const QString sortie = args[1];
    bool marquees = false;
    // The format is first guessed from the output name alone, and a .txt name is switched to
    // Aiken. Options are read after this, so --format still overrides both.
    echange::Format format = echange::deviner({}, sortie);
    if (sortie.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        format = echange::Format::Aiken;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == u"--marked")
            marquees = true;
        else if (args[i] == u"--format" && i + 1 < args.size()) {
            if (!optionFormat(args[++i], format))
                return 2;
        } else
            return 2;
    }
    bool ok = false;
    const QByteArray cartes = lireTout(f.chemin, &ok);
    if (!ok) {
        dire(stderr, QStringLiteral("le fichier %1 ne peut pas être lu").arg(f.chemin));
        return 1;
    }
    std::vector<qint64> numeros;
    // Cards are numbered by 1-based position of fixed-size records, and integer division ignores a
    // trailing partial record. With --marked, only records whose Marque is non-zero are kept. For
    // example, in a 3-record file where only the second is marked, numeros holds just 2.
    for (qint64 n = 1; n <= cartes.size() / FicheQuestion::Taille; ++n) {
        const FicheQuestion r = FicheQuestion::decode(
            QByteArrayView(cartes).sliced((n - 1) * FicheQuestion::Taille, FicheQuestion::Taille));
        if (!marquees || r.Marque != 0)
            numeros.push_back(n);
    }
    const echange::Exportation e =
        echange::exporter(format, cartes, lireThemes(f), numeros,
                          fichiers::dossierMedia(f.dossier, f.nom), sortie, f.nom);
    // The export report is printed even when the export failed, ahead of the error.
    for (const QString &l : e.rapport)
        dire(stdout, l);
    if (!e.ok) {
        dire(stderr, e.erreur);
        return 1;
    }
    return 0;
}

} // namespace mvqsource
