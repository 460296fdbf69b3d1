// SPDX-License-Identifier: GPL-3.0-or-later
// Where the programs keep their files: a build folder in place, an installed
// copy in a folder of each user's own, filled from the delivered data.
#include "Fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fichiers;

namespace
{

QString chemin(const QTemporaryDir &racine, const QString &relatif)
{
    return QDir::cleanPath(racine.filePath(relatif));
}

void ecrire(const QString &fichier, const QByteArray &contenu)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fichier).path()));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fichier.toStdString();
    f.write(contenu);
}

QByteArray lire(const QString &fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// An installed copy: <prefix>/bin, <prefix>/libexec/malvido and the
// delivered data in <prefix>/share/malvido, and a user's XDG data folder.
class CopieInstallee : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(racine.isValid());
        ecrire(donnees() + "/BASE.MVQ", "questions livrees");
        ecrire(donnees() + "/BASE.prm", "themes livres");
        ecrire(donnees() + "/BASE/photo.jpg", "image");
        ecrire(donnees() + "/Import/BASE.MVQ", "import livre");
        ecrire(donnees() + "/conseils.txt", "conseils");
        ecrire(donnees() + "/" + nomTamponLivraison, "1.0.0\n");
        ASSERT_TRUE(QDir().mkpath(bin()));
        ASSERT_TRUE(QDir().mkpath(libexec()));
    }

    QString bin() const { return chemin(racine, "usr/bin"); }
    QString libexec() const { return chemin(racine, "usr/libexec/malvido"); }
    QString donnees() const { return chemin(racine, "usr/share/malvido"); }
    QString utilisateur() const { return chemin(racine, "home/.local/share/malvido"); }
    QString dansUtilisateur(const QString &nom) const { return utilisateur() + "/" + nom; }

    void livrer(const QByteArray &version) const
    {
        ecrire(donnees() + "/" + nomTamponLivraison, version);
    }

    QTemporaryDir racine;
};

} // namespace

TEST(ChoixDossierProgramme, BuildFolderIsUsedInPlace)
{
    QTemporaryDir racine;
    const QString prog = chemin(racine, "build/Malvido");
    ecrire(prog + "/BASE.MVQ", "q");
    const ChoixDossier choix =
        choisirDossierProgramme(prog, donneesInstallees(prog), chemin(racine, "home/malvido"));
    EXPECT_EQ(choix.dossier, prog);
    EXPECT_TRUE(choix.donnees.isEmpty());

    // A candidate that is the executable's own folder is no installed data.
    EXPECT_EQ(choisirDossierProgramme(prog, {prog}, chemin(racine, "home/malvido")).dossier, prog);
}

TEST_F(CopieInstallee, BothProgramsAndSideProgramsChooseTheUsersFolder)
{
    for (const QString &exe : {bin(), libexec()}) {
        const ChoixDossier choix =
            choisirDossierProgramme(exe, donneesInstallees(exe), utilisateur());
        EXPECT_EQ(choix.dossier, utilisateur()) << exe.toStdString();
        EXPECT_EQ(choix.donnees, donnees()) << exe.toStdString();
    }
    // No home to write in: the user still plays, from the delivered data.
    const ChoixDossier sansMaison = choisirDossierProgramme(bin(), donneesInstallees(bin()), {});
    EXPECT_EQ(sansMaison.dossier, donnees());
    EXPECT_TRUE(sansMaison.donnees.isEmpty());
    // Installed into the user's own prefix: the data are his folder already.
    const ChoixDossier chezLui =
        choisirDossierProgramme(bin(), donneesInstallees(bin()), donnees());
    EXPECT_EQ(chezLui.dossier, donnees());
    EXPECT_TRUE(chezLui.donnees.isEmpty());
}

TEST_F(CopieInstallee, FirstStartFillsTheUsersFolderWithWritableCopies)
{
    QFile::setPermissions(donnees() + "/BASE.MVQ", QFile::ReadOwner | QFile::ReadGroup);

    const Remplissage r = preparerDossierUtilisateur(donnees(), utilisateur());

    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    QStringList copies = r.copies;
    copies.sort();
    EXPECT_EQ(copies, QStringList({"BASE.MVQ", "BASE.prm", "BASE/photo.jpg", "Import/BASE.MVQ",
                                   "conseils.txt"}));
    EXPECT_EQ(lire(dansUtilisateur("BASE/photo.jpg")), "image");
    EXPECT_EQ(lire(dansUtilisateur("Import/BASE.MVQ")), "import livre");
    EXPECT_EQ(lire(dansUtilisateur(nomTamponLivraison)).trimmed(), "1.0.0");
    EXPECT_TRUE(QFile::permissions(dansUtilisateur("BASE.MVQ")) & QFile::WriteOwner)
        << "the user's copy must be writable";
}

TEST_F(CopieInstallee, LaterStartsLeaveTheUsersFilesAlone)
{
    ASSERT_TRUE(preparerDossierUtilisateur(donnees(), utilisateur()).ok);
    ecrire(dansUtilisateur("BASE.MVQ"), "questions de l'utilisateur");
    ecrire(dansUtilisateur("options.prm"), "reglages");
    ASSERT_TRUE(QFile::remove(dansUtilisateur("conseils.txt")));

    // Same delivery: nothing is copied, a deleted file stays deleted.
    Remplissage r = preparerDossierUtilisateur(donnees(), utilisateur());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.copies.isEmpty());
    EXPECT_FALSE(QFile::exists(dansUtilisateur("conseils.txt")));

    // An update brings what is missing and still replaces nothing.
    livrer("1.1.0\n");
    ecrire(donnees() + "/BASE.MVQ", "questions mises a jour");
    ecrire(donnees() + "/BASE/son.wav", "son");
    r = preparerDossierUtilisateur(donnees(), utilisateur());
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    QStringList copies = r.copies;
    copies.sort();
    EXPECT_EQ(copies, QStringList({"BASE/son.wav", "conseils.txt"}));
    EXPECT_EQ(lire(dansUtilisateur("BASE.MVQ")), "questions de l'utilisateur");
    EXPECT_EQ(lire(dansUtilisateur("options.prm")), "reglages");
    EXPECT_EQ(lire(dansUtilisateur(nomTamponLivraison)).trimmed(), "1.1.0");
}

TEST_F(CopieInstallee, NamesTheUserHasInAnotherCaseCountAsPresent)
{
    ecrire(dansUtilisateur("base.mvq"), "a moi");
    ecrire(dansUtilisateur("base/PHOTO.JPG"), "ma photo");

    const Remplissage r = preparerDossierUtilisateur(donnees(), utilisateur());

    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    const QStringList noms = QDir(utilisateur()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_FALSE(noms.contains("BASE.MVQ"));
    EXPECT_FALSE(noms.contains("BASE"));
    EXPECT_EQ(QDir(dansUtilisateur("base")).entryList(QDir::Files), QStringList{"PHOTO.JPG"});
    EXPECT_EQ(lire(dansUtilisateur("base.mvq")), "a moi");
    EXPECT_EQ(lire(dansUtilisateur("base/PHOTO.JPG")), "ma photo");
}

TEST_F(CopieInstallee, AFillThatFailsIsRetriedOnTheNextStart)
{
    // A file standing where the user's folder must be: nothing can be made.
    ecrire(utilisateur(), "pas un dossier");
    Remplissage r = preparerDossierUtilisateur(donnees(), utilisateur());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.erreur.isEmpty());

    ASSERT_TRUE(QFile::remove(utilisateur()));
    r = preparerDossierUtilisateur(donnees(), utilisateur());
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(lire(dansUtilisateur("conseils.txt")), "conseils");
}

TEST_F(CopieInstallee, CompanionProgramsAreFoundBesideOrInLibexec)
{
    ecrire(bin() + "/MalvidoEdit", "");
    ecrire(libexec() + "/Spirolo", "");
    EXPECT_EQ(cheminProgramme(bin(), "MalvidoEdit"), bin() + "/MalvidoEdit");
    EXPECT_EQ(cheminProgramme(bin(), "Spirolo"), libexec() + "/Spirolo");
    // A build folder keeps everything side by side; a missing program is
    // named where it should be, for the error message.
    const QString prog = chemin(racine, "build/Malvido");
    ecrire(prog + "/Vortexa", "");
    EXPECT_EQ(cheminProgramme(prog, "Vortexa"), prog + "/Vortexa");
    EXPECT_EQ(cheminProgramme(bin(), "Vortexa"), bin() + "/Vortexa");
}
