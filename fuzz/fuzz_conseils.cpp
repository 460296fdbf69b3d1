// SPDX-License-Identifier: GPL-3.0-or-later
// The tips file from arbitrary bytes: a file that loads shows a tip, the
// tips shown are single lines no longer than the box takes, and stepping
// runs through the lines in file order, the first one after the last.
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
        if (t.contains(u'\n') || t.contains(u'\r') || t.size() > Conseils::LongueurMax)
            std::abort();
    }
    // The first line follows the last; from anywhere, the lines follow in order.
    c.premier(0.999999999);
    if (c.courant() != c.nombre() || (c.suivant(), c.courant()) != 1)
        std::abort();
    c.premier(r);
    const int depart = c.courant();
    for (int i = 1; i <= 16; ++i) {
        const QString t = c.suivant();
        if (t.contains(u'\n') || t.contains(u'\r') || t.size() > Conseils::LongueurMax)
            std::abort();
        if (c.courant() != (depart - 1 + i) % c.nombre() + 1)
            std::abort();
    }
    return 0;
}
