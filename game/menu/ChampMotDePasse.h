// SPDX-License-Identifier: GPL-3.0-or-later
// Password boxes of the menu and the options show "*" for each character
// (Qt's own styles draw a bullet, and a style sheet cannot change that on
// every style).
#pragma once

class QLineEdit;

void masquerParEtoiles(QLineEdit *champ);
