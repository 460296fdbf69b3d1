// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own French texts (standard dialogs, message box buttons, the texts
// of Qt's errors), loaded once at start-up by every program.
#pragma once

class QCoreApplication;
class QTranslator;

// Installs Qt's French catalogue from Qt's translations folder into `app`
// (the translator is a child of `app`). Returns it, or nullptr when the
// catalogue is not installed (the programs then run with Qt's English).
QTranslator *chargerTraductionsQt(QCoreApplication &app);
