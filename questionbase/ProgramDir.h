// Names and places of files: the program directory, question files and
// their companions, and the checks on names typed by users.
#pragma once

#include <QString>

namespace fichiers {

// The folder of the running executable.
QString dossierProgramme();

// Looks `nom` up in `dossier` whatever its case on disk ("BASE.MVQ" finds
// "base.mvq"); a name not found comes back as given, to be created.
QString chercher(const QString &dossier, const QString &nom);

// "BASE.MVQ" -> "BASE": trimmed, less its last four characters.
QString nomBase(const QString &fichierQuestions);
// "BASE.MVQ" -> "BASE.prm".
QString nomFichierThemes(const QString &fichierQuestions);

// Full paths inside the program directory, found whatever their case.
QString cheminQuestions(const QString &dossierProg, const QString &fichierQuestions);
QString cheminImport(const QString &dossierProg, const QString &fichierQuestions);
QString cheminThemes(const QString &dossierProg, const QString &fichierQuestions);
QString dossierMedia(const QString &dossierProg, const QString &fichierQuestions);
QString cheminMedia(const QString &dossierProg, const QString &fichierQuestions,
                    const QString &fichierMedia);

// A bare file name: not empty, no folder separator, no "..", no control
// character. Anything a user types as a file name is checked with it.
bool estNomSimple(const QString &nom);
// The French message shown when a typed name is refused.
QString messageNomRefuse(const QString &nom);

} // namespace fichiers
