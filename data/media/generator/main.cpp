// SPDX-License-Identifier: GPL-3.0-or-later
// malvido_media: makes the game's delivered sounds, music, pictures, icons
// and tips file in the program directory.
//
//   malvido_media <program directory> <tips source (UTF-8)>
//
// Everything is drawn or synthesised here from fixed seeds, so two runs
// write the same bytes.
#include "Media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

bool writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "malvido_media: %s: %s\n", qPrintable(file.fileName()),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: malvido_media <program directory> <tips source>\n");
        return 2;
    }
    const QString dir = args.at(1);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "malvido_media: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    const bool ok = writeTips(args.at(2), dir) && writeSounds(dir) && writeMusic(dir) &&
                    writeBackgrounds(dir) && writeFigures(dir) && writeIcons(dir);
    return ok ? 0 : 1;
}
