/*
 * Resolves files in the program directory, which is always the folder of the running executable.
 * Every path helper goes through chercher, which returns the on-disk spelling of a name whatever
 * its case, or the name as given when nothing matches, so it can be created. Question, import,
 * theme and media paths are built from the question file name, whose base (the name less its last
 * four characters) names the theme file and the media folder. Media names must pass estNomSimple
 * first, so a name with folder parts, ".." or control characters gives an empty path.
 */
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace fichiers {

// Uses the executable's folder directly, with no user folder and nothing to fill.
QString dossierProgramme() { return QCoreApplication::applicationDirPath(); }

QString chercher(const QString &dossier, const QString &nom)
{
    const QString direct = QDir(dossier).filePath(nom);
    if (nom.isEmpty() || QFileInfo::exists(direct))
        return direct;
    const QStringList entrees =
        QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entrees)
        if (e.compare(nom, Qt::CaseInsensitive) == 0)
            return QDir(dossier).filePath(e);
    return direct;
}

QString nomBase(const QString &fichierQuestions)
{
    const QString t = fichierQuestions.trimmed();
    return t.left(qMax<qsizetype>(0, t.size() - 4)).trimmed();
}

QString nomFichierThemes(const QString &fichierQuestions)
{
    return nomBase(fichierQuestions) + QStringLiteral(".prm");
}

QString cheminQuestions(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(dossierProg, fichierQuestions.trimmed());
}

QString cheminImport(const QString &dossierProg, const QString &fichierQuestions)
{
    // The Import folder is looked up whatever its case before the file inside it is looked up.
    return chercher(chercher(dossierProg, QStringLiteral("Import")), fichierQuestions.trimmed());
}

QString cheminThemes(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(dossierProg, nomFichierThemes(fichierQuestions));
}

QString dossierMedia(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(dossierProg, nomBase(fichierQuestions));
}

QString cheminMedia(const QString &dossierProg, const QString &fichierQuestions,
                    const QString &fichierMedia)
{
    const QString nom = fichierMedia.trimmed();
    // A refused name gives an empty path instead of a lookup.
    if (!estNomSimple(nom))
        return {};
    return chercher(dossierMedia(dossierProg, fichierQuestions), nom);
}

bool estNomSimple(const QString &nom)
{
    if (nom.isEmpty() || nom == u"." || nom == u".." || nom.contains(u".."))
        return false;
    for (const QChar c : nom)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QString messageNomRefuse(const QString &nom)
{
    return QStringLiteral("Le nom « %1 » n'est pas un simple nom de fichier : il ne doit "
                          "contenir ni dossier (/ ou \\), ni « .. », ni caractère de contrôle.")
        .arg(nom);
}

} // namespace fichiers
