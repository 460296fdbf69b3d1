// SPDX-License-Identifier: GPL-3.0-or-later
// The baselines of the file figures: the least the system can do for the
// same bytes. One read is read() into a buffer allocated once; a plain copy
// is that loop writing a new file; a durable copy adds fdatasync, the
// rename and the fsync of the folder. The self-check figure makes sure
// these stay as fast as a bare read() loop.
#include "Bench.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace plancher
{
namespace
{

constexpr size_t TailleTampon = 1 << 20;

// Allocated and touched by the bench before any timed part (see
// preparerTampon, called by the runner).
char *tampon = nullptr;

[[noreturn]] void echec(const char *quoi, const QString &chemin)
{
    std::fprintf(stderr, "bench baseline: %s %s: %s\n", quoi, qPrintable(chemin),
                 std::strerror(errno));
    std::exit(3);
}

int ouvrir(const QString &chemin, int drapeaux)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), drapeaux | O_CLOEXEC, 0644);
    if (fd < 0)
        echec("open", chemin);
    return fd;
}

void ecrireTout(int fd, const char *p, ssize_t n, const QString &chemin)
{
    while (n > 0) {
        const ssize_t e = ::write(fd, p, size_t(n));
        if (e < 0 && errno == EINTR)
            continue;
        if (e <= 0)
            echec("write", chemin);
        p += e;
        n -= e;
    }
}

void copieFd(int de, int vers, const QString &cible)
{
    for (;;) {
        const ssize_t n = ::read(de, tampon, TailleTampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            echec("read", cible);
        if (n == 0)
            return;
        ecrireTout(vers, tampon, n, cible);
    }
}

} // namespace

void preparerTampon()
{
    if (tampon)
        return;
    tampon = static_cast<char *>(std::malloc(TailleTampon));
    std::memset(tampon, 1, TailleTampon);
}

void lecture(const QString &chemin)
{
    const int fd = ouvrir(chemin, O_RDONLY);
    for (;;) {
        const ssize_t n = ::read(fd, tampon, TailleTampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            echec("read", chemin);
        if (n == 0)
            break;
    }
    ::close(fd);
}

void copie(const QString &source, const QString &cible)
{
    const int de = ouvrir(source, O_RDONLY);
    const int vers = ouvrir(cible, O_WRONLY | O_CREAT | O_TRUNC);
    copieFd(de, vers, cible);
    ::close(de);
    if (::close(vers) != 0)
        echec("close", cible);
}

void copieDurable(const QString &source, const QString &cible)
{
    const QString scratch = cible + QStringLiteral(".plancher");
    const int de = ouvrir(source, O_RDONLY);
    const int vers = ouvrir(scratch, O_WRONLY | O_CREAT | O_TRUNC);
    copieFd(de, vers, scratch);
    ::close(de);
    if (::fdatasync(vers) != 0)
        echec("fdatasync", scratch);
    if (::close(vers) != 0)
        echec("close", scratch);
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(cible).constData()) != 0)
        echec("rename", cible);
    const int dossier = ouvrir(QFileInfo(cible).absolutePath(), O_RDONLY | O_DIRECTORY);
    ::fsync(dossier);
    ::close(dossier);
}

} // namespace plancher

void benchFixtureCopy(const QString &source, const QString &target)
{
    plancher::preparerTampon();
    QFile::remove(target);
    plancher::copie(source, target);
    benchCacheState(target);
}

namespace
{

// ---- the self-check: the baseline read against a bare read() loop, each
// the first read of a fresh process on the same file in the bench's cache
// state, as every baseline is timed

QString fichierControle()
{
    return benchQuestionFile(32767);
}

// The bare loop, written here on purpose rather than shared with the
// baseline it checks; its buffer allocated and touched untimed, as the
// baseline's.
double boucleRead()
{
    static char *tampon = [] {
        auto *p = static_cast<char *>(std::malloc(1 << 20));
        std::memset(p, 2, 1 << 20);
        return p;
    }();
    const QByteArray nom = QFile::encodeName(fichierControle());
    return chrono([&] {
        const int fd = ::open(nom.constData(), O_RDONLY);
        while (::read(fd, tampon, 1 << 20) > 0) {
        }
        ::close(fd);
    });
}

BenchRegistrar controle{{
    QStringLiteral("SelfCheckBaselineRead"),
    QStringLiteral("a bare read() loop, the first read of a fresh process on the same file"),
    2.0,
    [] { fichierControle(); },
    boucleRead,
    [] { return chrono([] { plancher::lecture(fichierControle()); }); },
    {},
}};

} // namespace
