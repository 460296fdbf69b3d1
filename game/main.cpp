// SPDX-License-Identifier: GPL-3.0-or-later
// MalvidoJeu: the quiz game.
//
// MalvidoJeu --historique [FICHIER] prints the history of the games (only
// those played with FICHIER when it is given) and ends, without a window.
#include "APropos.h"
#include "AppliJeu.h"
#include "ContexteJeu.h"
#include "Export.h"
#include "Fichiers.h"
#include "Moniteur.h"
#include "PremierAffichage.h"
#include "QtPlatform.h"
#include "Traductions.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace
{

int historiqueEnTexte(int argc, char *argv[], int position)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MalvidoJeu"));
    const QString fichier =
        position + 1 < argc ? QString::fromLocal8Bit(argv[position + 1]) : QString();
    QTextStream sortie(stdout), erreurs(stderr);
    const int code =
        historique::listerHistorique(fichiers::dossierProgramme(), fichier, sortie, erreurs);
    sortie.flush();
    erreurs.flush();
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    if (apropos::demandeVersion(argc, argv)) {
        std::fputs(apropos::texteVersion(QStringLiteral("MalvidoJeu")).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--historique") == 0)
            return historiqueEnTexte(argc, argv, i);
    // The FFmpeg media backend crashes on machines without an audio device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    chargerTraductionsQt(app);
    QApplication::setApplicationName(QStringLiteral("MalvidoJeu"));
    QApplication::setApplicationDisplayName(QStringLiteral("MalvidoJeu"));

    const QString dossier = fichiers::dossierProgramme();
    QDir::setCurrent(dossier);
    quitterAuPremierAffichage(QStringLiteral("FormMAIN"));

    QtPlatform plateforme(QStringLiteral("MalvidoJeu"), dossier);
    ContexteJeu contexte(plateforme.platform(), dossier);
    AppliJeu jeu(contexte);
    jeu.brancherManettes(manettes::moniteurUdev());
    jeu.afficherMenu();
    return app.exec();
}
