// SPDX-License-Identifier: GPL-3.0-or-later
// conseils.txt: the tips, kept as UTF-8 in the source tree and delivered as
// Windows-1252 lines ended by CR LF.
#include "Cp1252.h"
#include "Media.h"

#include <QFile>

#include <cstdio>

bool writeTips(const QString &source, const QString &dir)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "malvido_media: %s: %s\n", qPrintable(source),
                     qPrintable(in.errorString()));
        return false;
    }
    const QString text = QString::fromUtf8(in.readAll());
    QByteArray out;
    int lineNumber = 0;
    for (const QString &raw : text.split(u'\n')) {
        ++lineNumber;
        const QString line = raw.trimmed();
        // Blank lines and lines starting with '#' only organise the source.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        for (QChar c : line) {
            if (c.unicode() < 0x20 || (cp1252::encodeChar(c) == '?' && c != u'?')) {
                std::fprintf(stderr, "%s:%d: character U+%04X cannot be written in Windows-1252\n",
                             qPrintable(source), lineNumber, c.unicode());
                return false;
            }
        }
        out += cp1252::encode(line);
        out += "\r\n";
    }
    return writeFile(dir, QStringLiteral("conseils.txt"), out);
}
