// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigJeu.h"

#include "Fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace configJeu
{

namespace
{

QString chemin(const QString &dossier)
{
    return fichiers::chercher(dossier, QString::fromLatin1(NomFichier));
}

// Only a regular file is read: anything else stands for "no file".
bool lisible(const QString &fichier)
{
    const QFileInfo info(fichier);
    return info.exists() && QFileInfo(info.canonicalFilePath()).isFile();
}

QString valeur(const QString &dossier, const char *cle, const QString &parDefaut)
{
    const QString fichier = chemin(dossier);
    if (!lisible(fichier))
        return parDefaut;
    QSettings ini(fichier, QSettings::IniFormat);
    return ini.value(QString::fromLatin1(cle), parDefaut).toString();
}

} // namespace

QString motDePasseMaitre(const QString &dossierProgramme)
{
    return valeur(dossierProgramme, CleMotDePasseMaitre,
                  QString::fromLatin1(MotDePasseMaitreParDefaut))
        .trimmed();
}

QString adresseSite(const QString &dossierProgramme)
{
    return valeur(dossierProgramme, CleAdresseSite, {}).trimmed();
}

bool lireInterrupteur(const QString &dossierProgramme, const char *cle, bool parDefaut)
{
    const QString v = valeur(dossierProgramme, cle, parDefaut ? QStringLiteral("1") : QString())
                          .trimmed()
                          .toLower();
    return v == u"1" || v == u"true";
}

bool ecrireInterrupteur(const QString &dossierProgramme, const char *cle, bool valeur,
                        QString *erreur)
{
    const QString fichier = chemin(dossierProgramme);
    const QFileInfo info(fichier);
    if (info.exists() && !QFileInfo(info.canonicalFilePath()).isFile()) {
        if (erreur)
            *erreur = QStringLiteral("%1 n'est pas un fichier ordinaire").arg(info.fileName());
        return false;
    }
    QSettings ini(fichier, QSettings::IniFormat);
    ini.setValue(QString::fromLatin1(cle), valeur ? 1 : 0);
    ini.sync();
    switch (ini.status()) {
    case QSettings::NoError: return true;
    case QSettings::AccessError:
        if (erreur)
            *erreur = QStringLiteral("le fichier %1 ne peut pas être écrit dans le dossier %2")
                          .arg(info.fileName(), QDir::toNativeSeparators(dossierProgramme));
        return false;
    case QSettings::FormatError:
        if (erreur)
            *erreur = QStringLiteral("le fichier %1 est illisible").arg(info.fileName());
        return false;
    }
    return false;
}

} // namespace configJeu
