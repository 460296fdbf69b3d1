// The tips file from arbitrary bytes: a file that loads shows a tip, the
// tips shown are whole lines, and stepping runs through every line in file
// order back to the first one.
#include "Conseils.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conseils.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    Conseils c;
    const bool charge = c.charger(path);
    if (charge != (c.nombre() > 0))
        std::abort();
    if (!charge) {
        if (!c.premier(0.5).isEmpty() || !c.suivant().isEmpty())
            std::abort();
        return 0;
    }
    // The draw covers [0, 1): its two ends give the first and the last line.
    double r = 0;
    if (size >= sizeof(double))
        std::memcpy(&r, data, sizeof(double));
    if (!(r >= 0 && r < 1))
        r = 0.999999;
    for (double tirage : {0.0, r, 0.999999999}) {
        const QString t = c.premier(tirage);
        if (c.courant() < 1 || c.courant() > c.nombre())
            std::abort();
        if (t.contains(u'\n') || t.contains(u'\r'))
            std::abort();
    }
    const int depart = c.courant();
    const int tours = qMin(c.nombre(), 4096) + 1;
    for (int i = 1; i <= tours; ++i) {
        const QString t = c.suivant();
        if (t.contains(u'\n') || t.contains(u'\r'))
            std::abort();
        if (c.courant() != (depart - 1 + i) % c.nombre() + 1)
            std::abort();
    }
    return 0;
}
