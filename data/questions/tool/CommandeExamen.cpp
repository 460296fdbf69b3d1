// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandeExamen.h"

#include "ExamenPdf.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "RaisonErreur.h"
#include "Themes.h"

#include <QFileInfo>

#include <cstdio>

namespace mvqsource
{
namespace
{

// Each message goes to stderr on its own line, converted to UTF-8.
void dire(const QString &texte)
{
    std::fprintf(stderr, "%s\n", texte.toUtf8().constData());
}

} // namespace

int examen(const QStringList &arguments)
{
    // The question file and the output path are both required. Fewer arguments is a misuse,
    // returned as 2 with no message. Anything after those two is handed to examen::lireArguments
    // as options.
    if (arguments.size() < 2)
        return 2;
    const QString fichier = arguments[0];
    const QString sortie = arguments[1];
    QString erreur;
    // An empty result means the options were refused. erreur then holds the reason, and exit code
    // 2 marks a command-line misuse rather than a failure.
    const auto options = examen::lireArguments(arguments.mid(2), &erreur);
    if (!options) {
        dire(QStringLiteral("mvqsource examen : ") + erreur);
        return 2;
    }
    bool lu = false;
    const QByteArray cartes = lireTout(fichier, &lu);
    // Both checks must pass: the read must report success and the path must name a regular file.
    // The reason printed comes from erreurs::raisonFichier.
    if (!lu || !QFileInfo(fichier).isFile()) {
        dire(QStringLiteral("mvqsource examen : le fichier %1 ne peut pas être lu : %2.")
                 .arg(fichier, erreurs::raisonFichier(fichier)));
        return 1;
    }
    // The theme file and the media folder lie beside the question file.
    const QFileInfo info(fichier);
    const QString dossier = info.absolutePath();
    // Read only: a missing theme file is not made here.
    const QString cheminThemes = fichiers::cheminThemes(dossier, info.fileName());
    // Without a theme file an empty TableThemes is used, so the exam still goes ahead.
    const TableThemes themes =
        QFileInfo(cheminThemes).isFile() ? themes::lire(cheminThemes) : TableThemes();
    examen::Selection selection =
        examen::choisir(cartes, themes, *options, fichiers::dossierMedia(dossier, info.fileName()));
    if (!selection.erreur.isEmpty()) {
        dire(QStringLiteral("mvqsource examen : ") + selection.erreur);
        return 1;
    }
    // A non-empty notice about the selection is printed but does not stop the exam.
    const QString avis = examen::avis(selection);
    if (!avis.isEmpty())
        dire(avis);
    // The selection is moved into the Document, so from here on it is reached only through
    // document.selection().
    examen::Document document(std::move(selection), *options, themes);
    const examen::ResultatPdf r = examen::ecrirePdf(document, sortie);
    if (!r.ok) {
        dire(QStringLiteral("mvqsource examen : ") + r.erreur);
        return 1;
    }
    // Missing images do not fail the command. The PDF has already been written, and their names
    // are listed afterwards.
    if (!r.imagesManquantes.isEmpty())
        dire(QStringLiteral("Image manquante ou illisible, imprimée comme « image manquante » : ") +
             r.imagesManquantes.join(QStringLiteral(", ")));
    std::fprintf(stdout, "%s\n",
                 QStringLiteral("%1 : %2 questions, %3 version(s), graine %4")
                     .arg(QFileInfo(sortie).fileName())
                     .arg(document.selection().questions.size())
                     .arg(document.versionsTirees().size())
                     .arg(options->graine)
                     .toUtf8()
                     .constData());
    // When ecrirePdf reports a separate answer-key file, its name is printed on a line of its own
    // after the summary.
    if (!r.corrige.isEmpty())
        std::fprintf(stdout, "%s\n", QFileInfo(r.corrige).fileName().toUtf8().constData());
    return 0;
}

} // namespace mvqsource
