// SPDX-License-Identifier: GPL-3.0-or-later
// How long a WAV file plays, read from its header: what a sound waited for
// holds the thread for, and how long a sound question's clip keeps the
// answer time waiting. 0 for anything that is not a readable WAV file.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

inline int dureeWavMs(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(4096);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    auto u32 = [&](int at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    quint32 byteRate = 0;
    qint64 dataSize = -1;
    for (int at = 12; at + 8 <= head.size();) {
        const QByteArray id = head.mid(at, 4);
        const quint32 size = u32(at + 4);
        if (id == "fmt " && at + 16 <= head.size())
            byteRate = u32(at + 16);
        if (id == "data") {
            dataSize = qMin<qint64>(size, f.size() - at - 8);
            break;
        }
        at += 8 + size + (size & 1);
    }
    if (byteRate == 0 || dataSize < 0)
        return 0;
    return static_cast<int>(dataSize * 1000 / byteRate);
}
