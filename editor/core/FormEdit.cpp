#include "FormEdit.h"

FormEdit::FormEdit(Platform &plateforme, QString dossierProgramme, QWidget *parent)
    : QWidget(parent), plateforme_(plateforme), dossier_(std::move(dossierProgramme))
{
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(QStringLiteral("Editeur de QCM - MalvEdit"));
}
