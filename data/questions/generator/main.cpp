// SPDX-License-Identifier: GPL-3.0-or-later
// mvqmedia <folder>: draws the pictures and synthesises the sounds of the
// delivered questions into the media folder of the question base.
#include "Medias.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage : mvqmedia <dossier des médias>\n");
        return 2;
    }
    const QString dossier = args[1];
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "%s: dossier impossible à créer\n", qPrintable(dossier));
        return 1;
    }
    const bool images = medias::ecrireImages(dossier);
    const bool sons = medias::ecrireSons(dossier);
    return images && sons ? 0 : 1;
}
