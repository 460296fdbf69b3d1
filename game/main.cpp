// MalvidoJeu: the quiz game.
#include "APropos.h"
#include "GameApp.h"
#include "GameContext.h"
#include "PremierAffichage.h"
#include "ProgramDir.h"
#include "QtPlatform.h"
#include "Traductions.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (apropos::demandeVersion(argc, argv)) {
        std::fputs(apropos::texteVersion(QStringLiteral("MalvidoJeu")).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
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
    GameContext contexte(plateforme.platform(), dossier);
    GameApp jeu(contexte);
    jeu.showMenu();
    return app.exec();
}
