// SPDX-License-Identifier: GPL-3.0-or-later
// mvqsource: turns the readable source of a question base into its
// question file and theme file, and a question file back into source.
#include "CommandeExamen.h"
#include "DurableFile.h"
#include "Echanges.h"
#include "SourceFormat.h"
#include "Verification.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// Writes each line as UTF-8 followed by a newline; the same helper prints results to stdout and
// findings to stderr.
void ecrire(std::FILE *flux, const QStringList &lignes)
{
    for (const QString &l : lignes)
        std::fprintf(flux, "%s\n", l.toUtf8().constData());
}

// Prints the command summary to stderr and returns 2, which callers pass on as the exit status,
// apart from 1 for a command that ran and failed.
int usage()
{
    ecrire(
        stderr,
        {QStringLiteral("usage :"),
         QStringLiteral("  mvqsource build <dossier source> <dossier de sortie> <BASE>"),
         QStringLiteral("      écrit <BASE>.MVQ et <BASE>.prm"),
         QStringLiteral("  mvqsource dump <fichier.mvq> <fichier de thèmes> <dossier>"),
         QStringLiteral("      écrit un fichier source par thème"),
         QStringLiteral("  mvqsource stats <dossier source>"),
         QStringLiteral("      compte les questions et les bonnes réponses par thème"),
         QStringLiteral(
             "  mvqsource check <dossier source | fichier.mvq> [--medias <dossier des sons>]"),
         QStringLiteral("      vérifie la base ; échoue sur une erreur, liste les avertissements"),
         QStringLiteral("  mvqsource typo <dossier source>"),
         QStringLiteral("      met les espaces insécables, ’ et … dans les textes"),
         QStringLiteral("  mvqsource melanger <dossier source> [--graine N]"),
         QStringLiteral("      tire la place des bonnes réponses, équilibrée par thème"),
         QStringLiteral("  mvqsource import <fichier.mvq> <source> [--format F] [--cut|--skip]"),
         QStringLiteral(
             "                   [--two-answers] [--theme N] [--author XX] [--duplicates]"),
         QStringLiteral("                   [--wrong-answers first|random] [--seed N]"),
         QStringLiteral("      ajoute les questions d'un fichier GIFT, Aiken, Moodle XML ou CSV"),
         QStringLiteral("  mvqsource export <fichier.mvq> <sortie> [--format F] [--marked]"),
         QStringLiteral("      écrit les questions en GIFT, Aiken, Moodle XML ou CSV"),
         QStringLiteral("  mvqsource examen <fichier.mvq> <sortie.pdf> --versions N --graine S"),
         QStringLiteral("                   [--themes 1,3] [--nombre N] [--marquees] [--sections]"),
         QStringLiteral("                   [--grille] [--corrige-separe] [--letter] [--points N]"),
         QStringLiteral("                   [--questions-dans-l-ordre] [--reponses-dans-l-ordre]"),
         QStringLiteral("                   [--ecole T] [--classe T] [--date T] [--titre T]"),
         QStringLiteral("      imprime un examen en PDF (versions mélangées, corrigé)")});
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // An exam is drawn with fonts: a GUI application, on no screen unless
    // one is asked for.
    if (argc > 1 && std::strcmp(argv[1], "examen") == 0) {
        // Offscreen is set only when no platform is already chosen, so a platform given in the
        // environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The GUI application must exist before `examen` draws with fonts; `examen` gets only the
        // arguments after the command name.
        QGuiApplication app(argc, argv);
        const int r = mvqsource::examen(app.arguments().mid(2));
        // A 2 from `examen` means bad arguments: the summary is printed and 2 returned; any other
        // code is passed through as is.
        return r == 2 ? usage() : r;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();

    const QString commande = args.front();
    // `import` and `export` print their own output and use the same convention as `examen`, where
    // 2 means usage.
    if (commande == u"import" || commande == u"export") {
        const int r = commande == u"import" ? mvqsource::importer(args.mid(1))
                                            : mvqsource::exporter(args.mid(1));
        return r == 2 ? usage() : r;
    }
    QStringList erreurs;
    QStringList avertissements;
    bool ok = false;
    // Each branch needs an exact argument count (command included), so a wrong count falls through
    // to the final `usage()`.
    if (commande == u"build" && args.size() == 4) {
        ok = mvqsource::construire(args[1], args[2], args[3], erreurs);
    } else if (commande == u"dump" && args.size() == 4) {
        ok = mvqsource::extraire(args[1], args[2], args[3], erreurs, avertissements);
    } else if (commande == u"stats" && args.size() == 2) {
        std::vector<mvqsource::ThemeSource> themes;
        ok = mvqsource::lireDossier(args[1], themes, erreurs);
        if (ok)
            ecrire(stdout, mvqsource::statistiques(themes));
    } else if (commande == u"check" && args.size() == 2 && QFileInfo(args[1]).isFile()) {
        const mvqsource::Constats c = mvqsource::verifierFichier(args[1]);
        erreurs << c.erreurs;
        avertissements << c.avertissements;
        // Only errors fail the check; warnings are printed but still exit 0.
        ok = c.erreurs.isEmpty();
        std::fprintf(stderr, "mvqsource check : %lld erreur(s), %lld avertissement(s)\n",
                     static_cast<long long>(c.erreurs.size()),
                     static_cast<long long>(c.avertissements.size()));
    } else if (commande == u"check" &&
               (args.size() == 2 || (args.size() == 4 && args[2] == u"--medias"))) {
        std::vector<mvqsource::ThemeSource> themes;
        ok = mvqsource::lireDossier(args[1], themes, erreurs);
        if (ok) {
            mvqsource::Constats c = mvqsource::verifier(themes);
            // Clip lengths are checked only with `--medias`, and what they find is added as
            // warnings, never errors.
            if (args.size() == 4)
                c.avertissements << mvqsource::verifierClips(themes, args[3]);
            erreurs << c.erreurs;
            avertissements << c.avertissements;
            ok = c.erreurs.isEmpty();
            std::fprintf(stderr, "mvqsource check : %lld erreur(s), %lld avertissement(s)\n",
                         static_cast<long long>(c.erreurs.size()),
                         static_cast<long long>(c.avertissements.size()));
        }
    } else if (commande == u"typo" && args.size() == 2 && QFileInfo(args[1]).isFile()) {
        QFile f(args[1]);
        if (!f.open(QIODevice::ReadOnly)) {
            erreurs << QStringLiteral("%1: %2").arg(args[1], f.errorString());
        } else {
            const QByteArray avant = f.readAll();
            const QByteArray apres = mvqsource::typographierLignes(avant);
            QString erreur;
            // Short-circuit: an unchanged file is not rewritten and counts as success; only a
            // failed rewrite sets an error.
            ok = apres == avant || durable::reecrire(args[1], apres, &erreur);
            if (!ok)
                erreurs << QStringLiteral("%1: %2").arg(args[1], erreur);
            else if (apres != avant)
                ecrire(stdout, {QFileInfo(args[1]).fileName()});
        }
    } else if (commande == u"typo" && args.size() == 2) {
        QStringList modifies;
        ok = mvqsource::reecrireDossier(
            args[1], [](auto &themes) { mvqsource::typographierThemes(themes); }, modifies,
            erreurs);
        ecrire(stdout, modifies);
    } else if (commande == u"echantillon" && args.size() >= 2 && args.size() % 2 == 0) {
        std::uint64_t graine = mvqsource::GraineLivree;
        int nombre = 40;
        // Walks the flag/value pairs; an unknown flag or a value that is not a number prints the
        // usage, and a repeated flag keeps its last value.
        for (int i = 2; i + 1 < args.size(); i += 2) {
            bool chiffre = false;
            const qulonglong v = args[i + 1].toULongLong(&chiffre);
            if (!chiffre || (args[i] != u"--graine" && args[i] != u"--nombre"))
                return usage();
            if (args[i] == u"--graine")
                graine = v;
            else
                nombre = int(std::min<qulonglong>(v, 100000));
        }
        std::vector<mvqsource::ThemeSource> themes;
        ok = mvqsource::lireDossier(args[1], themes, erreurs);
        if (ok)
            ecrire(stdout, mvqsource::echantillon(themes, graine, nombre));
    } else if (commande == u"melanger" && (args.size() == 2 || args.size() == 4)) {
        // Without `--graine` the seed is `GraineLivree`, so a plain run reproduces the delivered
        // base's positions.
        std::uint64_t graine = mvqsource::GraineLivree;
        if (args.size() == 4) {
            bool nombre = false;
            graine = args[3].toULongLong(&nombre);
            // Both the flag name and a numeric value are required; either failing prints the
            // usage.
            if (args[2] != u"--graine" || !nombre)
                return usage();
        }
        QStringList modifies;
        ok = mvqsource::reecrireDossier(
            args[1], [graine](auto &themes) { mvqsource::melanger(themes, graine); }, modifies,
            erreurs);
        // Lists the theme files whose text the shuffle changed; unchanged files are not rewritten.
        ecrire(stdout, modifies);
    } else {
        return usage();
    }
    // Warnings are printed before errors, both on stderr after any stdout output, so the errors
    // come last.
    ecrire(stderr, avertissements);
    ecrire(stderr, erreurs);
    // The summary with the error count is printed only on failure.
    if (!ok)
        std::fprintf(stderr, "mvqsource %s : %lld erreur(s)\n", commande.toUtf8().constData(),
                     static_cast<long long>(erreurs.size()));
    // The exit status is 0 on success and 1 on failure; usage paths returned 2 earlier.
    return ok ? 0 : 1;
}
