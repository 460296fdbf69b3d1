// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the game to the first paint of its menu, and of the editor to
// the first paint of its window, each a fresh process started from a copy
// of the full program directory (pictures, sounds, tips, the delivered
// base), against a minimal Qt Widgets program showing one window.
#include "Bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

QString dossierConstruit()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Malvido"));
}

// The runnable folder of the build, copied once for the run.
QString dossierProgramme()
{
    const QString cible = benchPath(QStringLiteral("programme"));
    if (QFile::exists(QDir(cible).filePath(QStringLiteral("MalvidoJeu"))))
        return cible;
    const QDir source(dossierConstruit());
    if (!source.exists(QStringLiteral("MalvidoJeu")) ||
        !source.exists(QStringLiteral("MalvidoEdit"))) {
        std::fprintf(stderr, "program directory not built: %s\n", qPrintable(source.path()));
        std::exit(2);
    }
    QDirIterator it(source.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString copie = QDir(cible).filePath(source.relativeFilePath(chemin));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(copie);
        } else {
            QDir().mkpath(QFileInfo(copie).path());
            QFile::copy(chemin, copie);
            QFile::setPermissions(copie, QFile::permissions(chemin));
        }
    }
    return cible;
}

long long horloge()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// From the start of the process to the first paint of its window, in ms.
double demarrer(const QString &programme)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALVIDO_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dossierProgramme());
    const long long debut = horloge();
    p.start(programme, {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start and stop cleanly\n%s\n", qPrintable(programme),
                     p.readAllStandardError().constData());
        std::exit(2);
    }
    for (const QByteArray &ligne : p.readAllStandardOutput().split('\n'))
        if (ligne.startsWith("premier-affichage "))
            return double(ligne.mid(18).trimmed().toLongLong() - debut) / 1e6;
    std::fprintf(stderr, "%s never painted its window\n", qPrintable(programme));
    std::exit(2);
}

double minimal()
{
    return demarrer(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("bench_minimal_window")));
}

// The menu's controls alone cost about 1.6 x the one-label window (their
// style sheet and fonts), the pictures and the look the rest: both programs
// are held to 2.5 x the minimal window.
constexpr double LimiteDemarrage = 2.5;

BenchFigure demarrage(const char *nom, const char *programme)
{
    const QString prog = QString::fromLatin1(programme);
    return {QString::fromLatin1(nom),
            QStringLiteral("start-up of a minimal Qt Widgets program to its first paint"),
            LimiteDemarrage,
            [] { dossierProgramme(); },
            minimal,
            [prog] { return demarrer(QDir(dossierProgramme()).filePath(prog)); },
            {}};
}

BenchRegistrar jeu{demarrage("StartupMalvidoJeu", "MalvidoJeu")};
BenchRegistrar editeur{demarrage("StartupMalvidoEdit", "MalvidoEdit")};

} // namespace
