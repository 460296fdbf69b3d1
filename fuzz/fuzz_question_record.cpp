// SPDX-License-Identifier: GPL-3.0-or-later
// Question records and question files from arbitrary bytes: decoding never
// fails, re-encoding keeps the decoded values, a file of any length counts
// and scans its whole records.
#include "FicheQuestion.h"
#include "FichierFiches.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FicheQuestion r = FicheQuestion::decode(bytes);
    const QByteArray encoded = r.encode();
    if (encoded.size() != FicheQuestion::Taille || !(FicheQuestion::decode(encoded) == r))
        std::abort();

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("F.MVQ"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes.data(), bytes.size());
    }
    FichierFiches rf;
    if (!rf.open(path))
        return 0;
    qint64 seen = 0;
    rf.forEach([&](qint64 n, QByteArrayView rec) {
        seen = n;
        (void)numThemeBrut(rec);
        return true;
    });
    if (seen != rf.count() || rf.count() != qint64(size) / FicheQuestion::Taille)
        std::abort();
    for (qint64 n = 1; n <= rf.count(); ++n)
        (void)rf.read(n);
    return 0;
}
