#include "ConfigJeu.h"

#include "ProgramDir.h"

#include <QFileInfo>
#include <QSettings>

namespace configJeu
{

namespace
{

QString valeur(const QString &dossier, const char *cle, const char *parDefaut)
{
    const QString chemin = fichiers::chercher(dossier, QString::fromLatin1(NomFichier));
    if (!QFileInfo::exists(chemin))
        return QString::fromUtf8(parDefaut);
    QSettings ini(chemin, QSettings::IniFormat);
    return ini.value(QString::fromLatin1(cle), QString::fromUtf8(parDefaut)).toString();
}

} // namespace

QString motDePasseMaitre(const QString &dossierProgramme)
{
    return valeur(dossierProgramme, CleMotDePasseMaitre, MotDePasseMaitreParDefaut).trimmed();
}

QString adresseSite(const QString &dossierProgramme)
{
    const QString a = valeur(dossierProgramme, CleAdresseSite, AdresseSiteParDefaut).trimmed();
    return a.isEmpty() ? QString::fromUtf8(AdresseSiteParDefaut) : a;
}

} // namespace configJeu
