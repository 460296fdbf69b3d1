// SPDX-License-Identifier: GPL-3.0-or-later
// MalvidoJeu: the quiz game.
//
// MalvidoJeu --historique [FICHIER] prints the history of the games (only
// those played with FICHIER when it is given) and ends, without a window.
// MalvidoJeu --essai-telephones PORT plays one game driven by phones only,
// for the end-to-end test of the phones (EssaiTelephones.h).
#include "APropos.h"
#include "AppliJeu.h"
#include "ConfigJeu.h"
#include "ContexteJeu.h"
#include "EssaiTelephones.h"
#include "Export.h"
#include "Fichiers.h"
#include "Moniteur.h"
#include "PremierAffichage.h"
#include "QtPlatform.h"
#include "ReglesOptions.h"
#include "ServeurTelephones.h"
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
    const int portEssai = essai::portDemande(argc, argv);
    essai::BoitesEcrites boitesEcrites;
    const Platform &p = plateforme.platform();
    Platform plateformeEssai{boitesEcrites, p.sounds, p.launcher,
                             p.printer,     p.chance, p.makeTimers};
    ContexteJeu contexte(portEssai > 0 ? plateformeEssai : plateforme.platform(), dossier);
    telephones::ServeurTelephones serveur(contexte.entrees);
    contexte.telephones = &serveur;
    std::unique_ptr<essai::EssaiTelephones> essaiTelephones;
    AppliJeu jeu(contexte);
    jeu.brancherManettes(manettes::moniteurUdev());
    if (portEssai > 0)
        essaiTelephones = std::make_unique<essai::EssaiTelephones>(contexte, jeu, portEssai);
    else
        ReglesOptions::appliquerTelephones(contexte, configJeu::telephones(dossier));
    jeu.afficherMenu();
    return app.exec();
}
