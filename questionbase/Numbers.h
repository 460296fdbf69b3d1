// SPDX-License-Identifier: GPL-3.0-or-later
// The number rules shared by both programs.
#pragma once

#include <QString>
#include <QStringView>

// The number spelled by the leading characters of `text` (leading spaces
// skipped, a sign and a decimal point accepted, spaces between digits
// ignored as "1 2" reads 12), 0 when it does not begin with a number.
double valeurTexte(QStringView text);

// Nearest whole number, halves to even.
long long arrondi(double x);

// A number as placed into a message: a leading space stands for the sign
// of a positive number (12 gives " 12", -3 gives "-3").
QString nombreMessage(long long n);
