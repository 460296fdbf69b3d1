// mvqsource: turns the readable source of a question base into its
// question file and theme file, and a question file back into source.
#include "SourceFormat.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace
{

void ecrire(std::FILE *flux, const QStringList &lignes)
{
    for (const QString &l : lignes)
        std::fprintf(flux, "%s\n", l.toUtf8().constData());
}

int usage()
{
    ecrire(stderr, {QStringLiteral("usage :"),
                    QStringLiteral("  mvqsource build <dossier source> <dossier de sortie> <BASE>"),
                    QStringLiteral("      écrit <BASE>.MVQ et <BASE>.prm"),
                    QStringLiteral("  mvqsource dump <fichier.mvq> <fichier de thèmes> <dossier>"),
                    QStringLiteral("      écrit un fichier source par thème"),
                    QStringLiteral("  mvqsource stats <dossier source>"),
                    QStringLiteral("      compte les questions et les bonnes réponses par thème")});
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();

    const QString commande = args.front();
    QStringList erreurs;
    QStringList avertissements;
    bool ok = false;
    if (commande == u"build" && args.size() == 4) {
        ok = mvqsource::construire(args[1], args[2], args[3], erreurs);
    } else if (commande == u"dump" && args.size() == 4) {
        ok = mvqsource::extraire(args[1], args[2], args[3], erreurs, avertissements);
    } else if (commande == u"stats" && args.size() == 2) {
        std::vector<mvqsource::ThemeSource> themes;
        ok = mvqsource::lireDossier(args[1], themes, erreurs);
        if (ok)
            ecrire(stdout, mvqsource::statistiques(themes));
    } else {
        return usage();
    }
    ecrire(stderr, avertissements);
    ecrire(stderr, erreurs);
    if (!ok)
        std::fprintf(stderr, "mvqsource %s : %lld erreur(s)\n", commande.toUtf8().constData(),
                     static_cast<long long>(erreurs.size()));
    return ok ? 0 : 1;
}
