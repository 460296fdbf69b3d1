// SPDX-License-Identifier: GPL-3.0-or-later
// MalvidoEdit: the question editor.
#include "APropos.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "Outils.h"
#include "PremierAffichage.h"
#include "QtPlatform.h"
#include "Traductions.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (apropos::demandeVersion(argc, argv)) {
        std::fputs(apropos::texteVersion(QStringLiteral("MalvidoEdit")).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    chargerTraductionsQt(app);
    QApplication::setApplicationName(QStringLiteral("MalvidoEdit"));
    QApplication::setApplicationDisplayName(QStringLiteral("MalvidoEdit"));

    const QString dossier = fichiers::dossierProgramme();
    QDir::setCurrent(dossier);
    quitterAuPremierAffichage(QStringLiteral("FormEdit"));

    QtPlatform plateforme(QStringLiteral("MalvidoEdit"), dossier);
    FormEdit fenetre(plateforme.platform(), dossier);
    // The tool windows behind the tool buttons (search, transfer, media...).
    brancherOutils(fenetre);
    // Quitting ends the editor at once, whatever tool window is still open.
    fenetre.surFin = [] { QCoreApplication::quit(); };
    // Started from the game's menu: maximised, as the menu asks.
    if (requestedWindowState() == WindowState::Maximized)
        fenetre.showMaximized();
    else
        fenetre.show();
    return app.exec();
}
