// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program under ptrace and kills it at a chosen file-changing system
// call of the operation it marks (see coupure/Marqueurs.h): a crash at that
// very step of the write. A write may also be torn: only its first bytes
// reach the file before the kill.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace coupure
{

// Whether this machine lets a test trace its child (x86-64 Linux).
bool disponible(QString *pourquoi = nullptr);

struct Point {
    // 1..n: killed on entering the n-th step; n + 1: killed at the end mark,
    // just after the last step; 0: never.
    int etape = 0;
    long octets = -1; // >= 0: that write lets this many bytes through, then the kill
};

struct Execution {
    bool termine = false; // the program ran to its end
    int code = -1;        // its exit code
    bool tue = false;     // killed at the point asked
    // Every step met between the marks: the system call number, and the
    // byte count of the writes (-1 for the other calls).
    std::vector<long> appels;
    std::vector<long> tailles;
    QString erreur;
};

Execution executer(const QString &programme, const QStringList &arguments, Point point = {});

// Name of a system call counted as a step, for messages.
QString nomAppel(long numero);

} // namespace coupure
