#include "form_fichier.h"

form_fichier::form_fichier(Platform &plateforme, QString dossierProgramme, Programme programme,
                           QWidget *parent)
    : QWidget(parent), plateforme_(plateforme), dossier_(std::move(dossierProgramme)),
      programme_(programme)
{
    setObjectName(QStringLiteral("form_fichier"));
    setWindowTitle(QStringLiteral("Ouverture d'un fichier"));
}
