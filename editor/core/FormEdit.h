// The editor's main window.
#pragma once

#include "Platform.h"

#include <QWidget>

class FormEdit : public QWidget {
    Q_OBJECT
public:
    FormEdit(Platform &plateforme, QString dossierProgramme, QWidget *parent = nullptr);

private:
    Platform &plateforme_;
    QString dossier_;
};
