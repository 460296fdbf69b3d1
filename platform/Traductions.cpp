// SPDX-License-Identifier: GPL-3.0-or-later
#include "Traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator *chargerTraductionsQt(QCoreApplication &app)
{
    auto *traducteur = new QTranslator(&app);
    // The programs speak French whatever the user's locale.
    if (!traducteur->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducteur)) {
        delete traducteur;
        return nullptr;
    }
    return traducteur;
}
