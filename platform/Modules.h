// SPDX-License-Identifier: GPL-3.0-or-later
// Parts of the programs kept out of their start-up: sounds (Qt Multimedia)
// and printing (Qt Print Support) are shared modules, libNAME.so, loaded
// the first time they are needed. Linked into the programs, those Qt
// libraries and the dozens they pull in (audio, codecs, network) would be
// loaded and relocated before the first window shows.
#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// A module's entry points (extern "C" factories).
#define MALVIDO_MODULE_EXPORT __attribute__((visibility("default")))

namespace modules
{

// Where modules are looked for, in order: the folder of the programs (a
// build, or a copy run in place), then lib/malvido beside the bin/ folder of
// an installed copy.
QStringList dossiers();

// The entry point `symbole` of the module `nom`, the module loaded the
// first time and kept for the rest of the program; nullptr when it cannot
// be loaded, with the reason in `erreur`.
QFunctionPointer fonction(const QString &nom, const char *symbole, QString *erreur = nullptr,
                          const QStringList &ou = dossiers());

} // namespace modules
