// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up measurement for the benchmark: when MALVIDO_QUIT_WHEN_SHOWN is
// set, once the window whose objectName is `nomFenetre` is first painted,
// writes "premier-affichage NS" (the monotonic clock, in ns) on the
// standard output and ends the program at once. Does nothing otherwise.
#pragma once

#include <QString>

void quitterAuPremierAffichage(const QString &nomFenetre);
