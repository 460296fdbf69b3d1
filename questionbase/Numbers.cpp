// SPDX-License-Identifier: GPL-3.0-or-later
#include "Numbers.h"

#include <cfenv>
#include <cmath>

double valeurTexte(QStringView text)
{
    // Spaces, tabs and line feeds are skipped everywhere, as the classic
    // BASIC reader does: "1 2" is 12.
    QString digits;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenSign = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else if ((c == u'-' || c == u'+') && !seenSign && !seenDigit && !seenPoint) {
            digits += c;
            seenSign = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

long long arrondi(double x)
{
    // nearbyint follows the current rounding mode; make it explicit.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(saved);
    return static_cast<long long>(r);
}

QString nombreMessage(long long n)
{
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}
