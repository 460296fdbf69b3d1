// SPDX-License-Identifier: GPL-3.0-or-later
// Names and places of files: the program directory, question files and
// their companions, and the checks on names typed by users.
#pragma once

#include <QString>
#include <QStringList>

namespace fichiers
{

// The program directory of this run, where every file of both programs is
// read and written. A build folder, whose programs sit beside the data, is
// used in place. An installed copy (programs in <prefix>/bin, data in
// <prefix>/share/malvido) cannot write there, so each user gets a folder of
// his own, <XDG data folder>/malvido (~/.local/share/malvido), filled from
// the delivered data by preparerDossierUtilisateur. Both programs of one
// user therefore always share one program directory. Worked out once per run.
QString dossierProgramme();

// The folders that may hold the delivered data of an installed copy whose
// executable is in `dossierExecutable`: <prefix>/share/malvido seen from
// <prefix>/bin and from <prefix>/libexec/malvido.
QStringList donneesInstallees(const QString &dossierExecutable);

struct ChoixDossier {
    QString dossier; // the program directory
    QString donnees; // the delivered data to fill it from; empty when used as it is
};

// The choice dossierProgramme makes, from the executable's folder, the
// candidate data folders and the user's folder (empty when there is no
// home). The first existing candidate other than the executable's folder
// makes it an installed copy; without one, the executable's folder is used
// in place. An installed copy without a user folder, or installed into the
// user's folder itself, runs from its data.
ChoixDossier choisirDossierProgramme(const QString &dossierExecutable,
                                     const QStringList &donneesCandidates,
                                     const QString &dossierUtilisateur);

// The stamp file of the delivered data (its version). Kept in the user's
// folder too, it records which delivery last filled it.
inline constexpr const char *nomTamponLivraison = ".malvido-version";

struct Remplissage {
    bool ok = true;
    QStringList copies; // paths copied, relative to the user's folder
    QString erreur;     // why it failed, in French
};

// Fills the user's folder from the delivered data when the user's folder
// has not yet received this delivery (first start, or the first start after
// an update): every delivered file or folder missing from it is copied,
// whatever the case of the names already there. A file the user already has
// is never replaced, and between deliveries nothing is copied, so a file the
// user deleted stays deleted. The stamp is written last, once all is copied,
// so an interrupted fill resumes on the next start.
Remplissage preparerDossierUtilisateur(const QString &donnees, const QString &dossierUtilisateur);

// The path of a companion program (MalvidoEdit, Spirolo, Vortexa) of the
// running program: beside it (a build folder, or bin/ of an installed copy),
// or in <prefix>/libexec/malvido for the side programs of an installed copy.
QString cheminProgramme(const QString &nom);
QString cheminProgramme(const QString &dossierExecutable, const QString &nom);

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
// Removes the scratch copies that killed rewrites left in the program
// directory and in its Import folder (see durable::nettoyerDossier): the
// editor and the game do it once they are on screen. How many went.
int enleverBrouillons(const QString &dossierProg);
QString dossierMedia(const QString &dossierProg, const QString &fichierQuestions);
QString cheminMedia(const QString &dossierProg, const QString &fichierQuestions,
                    const QString &fichierMedia);

// A bare file name: not empty, no folder separator, no "..", no control
// character. Anything a user types as a file name is checked with it.
bool estNomSimple(const QString &nom);
// The French message shown when a typed name is refused.
QString messageNomRefuse(const QString &nom);

// What a name typed for a new question file gives.
struct NouveauNom {
    QString fichier; // the question file to create ("QUIZ.mvq"); empty when refused
    QString refus;   // why the name is refused, in French; empty when accepted
};
// Checks a name typed for a new question file of the program directory.
// The name is trimmed; nothing typed gives neither a file nor a refusal.
// The name without ".mvq" holds at most 8 characters and is a bare name;
// ".mvq" is added when missing (a question file always ends in it, or the
// game could not list it). Refused, so that nothing gets created: a name the
// program directory already holds, whatever its case, or that `dejaListes`
// holds (the files a chooser shows); a folder of that name; a companion
// (the media folder) of that name that is not a folder.
NouveauNom verifierNouveauNom(const QString &dossierProg, const QString &tape,
                              const QStringList &dejaListes = {});

} // namespace fichiers
