// SPDX-License-Identifier: GPL-3.0-or-later
// Record files, names and paths, durable rewrites, the number rules.
#include "FichierFiches.h"
#include "DurableFile.h"
#include "Fichiers.h"
#include "Numbers.h"
#include "TestSupport.h"
#include "Themes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(FichierFiches, OpenCreatesMissingFileAndAppendsAtCountPlusOne)
{
    TempProgramDir dir;
    FichierFiches f;
    ASSERT_TRUE(f.open(dir.file("NEUF.MVQ")));
    EXPECT_TRUE(dir.exists("NEUF.MVQ"));
    EXPECT_EQ(f.count(), 0);
    EXPECT_FALSE(f.write(2, makeQuestion(0))); // beyond count + 1
    ASSERT_TRUE(f.write(1, makeQuestion(0, 1, "a")));
    EXPECT_EQ(f.size(), 803);
    ASSERT_TRUE(f.write(2, makeQuestion(5, 3, "b")));
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(f.readRaw(2), makeQuestion(5, 3, "b").encode());
    EXPECT_EQ(f.read(1).Question, QStringLiteral("Question a ?"));
    ASSERT_TRUE(f.write(1, makeQuestion(1, 2, "c"))); // overwrite in place
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(f.read(1).NumTheme, 1);
}

TEST(FichierFiches, PartialTrailingRecordIsNotCounted)
{
    TempProgramDir dir;
    QByteArray bytes = makeQuestion(2).encode() + makeQuestion(3).encode() + QByteArray(100, 'x');
    dir.write("Q.MVQ", bytes);
    FichierFiches f;
    ASSERT_TRUE(f.open(dir.file("Q.MVQ")));
    EXPECT_EQ(f.count(), 2);
    EXPECT_NEAR(f.totalReel(), 1706.0 / 803, 1e-12);
    std::vector<int> themes;
    ASSERT_TRUE(f.forEach([&](qint64, QByteArrayView rec) {
        themes.push_back(numThemeBrut(rec));
        return true;
    }));
    EXPECT_EQ(themes, (std::vector<int>{2, 3}));
}

TEST(FichierFiches, ReadOnlyFileOpensForReading)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    TempProgramDir dir;
    dir.writeQuestions("RO.MVQ", {makeQuestion(1)});
    QFile::setPermissions(dir.file("RO.MVQ"), QFile::ReadOwner);
    FichierFiches f;
    ASSERT_TRUE(f.open(dir.file("RO.MVQ")));
    EXPECT_EQ(f.count(), 1);
    EXPECT_FALSE(f.write(2, makeQuestion(1)));
}

TEST(Names, BaseNameCompanionsAndCaseInsensitiveLookup)
{
    TempProgramDir dir;
    EXPECT_EQ(fichiers::nomBase(" BASE.MVQ "), QStringLiteral("BASE"));
    EXPECT_EQ(fichiers::nomFichierThemes("BASE.MVQ"), QStringLiteral("BASE.prm"));
    dir.write("base.mvq", "");
    dir.write("base.prm", "");
    EXPECT_EQ(fichiers::cheminQuestions(dir.path(), "BASE.MVQ"), dir.file("base.mvq"));
    EXPECT_EQ(fichiers::cheminThemes(dir.path(), "BASE.MVQ"), dir.file("base.prm"));
    EXPECT_EQ(fichiers::cheminQuestions(dir.path(), "AUTRE.MVQ"), dir.file("AUTRE.MVQ"));
    EXPECT_EQ(fichiers::cheminMedia(dir.path(), "BASE.MVQ", "../x.jpg"), QString());
}

TEST(Names, BareFileNames)
{
    for (const char *ok : {"QUIZ", "quiz.mvq", "photo 1.jpg", "Élève.mvq"})
        EXPECT_TRUE(fichiers::estNomSimple(QString::fromUtf8(ok))) << ok;
    for (const char *bad : {"", "..", "a/b", "a\\b", "../x", "x..y", "c:", "a\tb"})
        EXPECT_FALSE(fichiers::estNomSimple(QString::fromUtf8(bad))) << bad;
}

// A name typed for a new question file, in a program directory holding
// BASE.MVQ, a folder Anciens, a plain file PHOTOS and a FIFO; the chooser
// shows "Ailleurs.mvq" from another folder.
TEST(Names, NewQuestionFileNames)
{
    TempProgramDir dir;
    dir.write("BASE.MVQ", "");
    dir.write("PHOTOS", "x");
    QDir(dir.path()).mkdir("Anciens");
    QDir(dir.path()).mkdir("Dossier.mvq");
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.file("tube.mvq")).constData(), 0600), 0);
    const QStringList listes{QStringLiteral("Ailleurs.mvq")};

    const QString existe = QStringLiteral("Le fichier existe deja! Donnez un autre nom.");
    const QString long_ = QStringLiteral("le nom du fichier est trop long!");
    struct Cas {
        const char *tape;
        const char *fichier; // created; empty when refused or nothing typed
        QString refus;       // empty when accepted or nothing typed
    };
    const Cas cas[] = {
        {"QUIZ", "QUIZ.mvq", {}},
        {"  ABCDEFGH ", "ABCDEFGH.mvq", {}},
        {"quiz.mvq", "quiz.mvq", {}},         // ".mvq" added only when missing
        {"ABCDEFGH.MVQ", "ABCDEFGH.MVQ", {}}, // the 8 characters are the name's
        {"anciens", "anciens.mvq", {}},       // its media folder Anciens is there: kept
        {"Élève", "Élève.mvq", {}},
        {"", "", {}},
        {"   ", "", {}},
        {"ABCDEFGHI", "", long_},
        {"ABCDEFGHI.mvq", "", long_},
        {"base", "", existe}, // BASE.MVQ, whatever the case
        {"BASE.mvq", "", existe},
        {"ailleurs", "", existe}, // shown in the chooser's list
        {"tube", "", existe},     // not a regular file, but there
        {"Dossier", "",
         QStringLiteral("« Dossier.mvq » est un dossier, pas un fichier de questions.")},
        {"photos", "",
         QStringLiteral("« PHOTOS » existe déjà et n'est pas un dossier : les images et les sons "
                        "du fichier photos.mvq ne pourraient pas y être rangés.")},
        {"../x", "", fichiers::messageNomRefuse("../x")},
        {"a/b", "", fichiers::messageNomRefuse("a/b")},
        {".mvq", "", fichiers::messageNomRefuse(".mvq")}, // no name: a theme file ".prm"
        {"x.", "", fichiers::messageNomRefuse("x.")},     // "x..mvq"
    };
    for (const Cas &k : cas) {
        const QString tape = QString::fromUtf8(k.tape);
        const fichiers::NouveauNom n = fichiers::verifierNouveauNom(dir.path(), tape, listes);
        EXPECT_EQ(n.fichier, QString::fromUtf8(k.fichier)) << k.tape;
        EXPECT_EQ(n.refus, k.refus) << k.tape;
    }
    // Checking creates nothing.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
        5);
}

TEST(Themes, MissingFileIsCreatedEmptyAndStoresWholeRecord)
{
    TempProgramDir dir;
    const QString path = dir.file("QUIZ.prm");
    const TableThemes t = themes::lire(path);
    EXPECT_FALSE(t.existe(0));
    EXPECT_TRUE(dir.exists("QUIZ.prm"));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    TableThemes n = t;
    n.setNom(0, QStringLiteral("Histoire"));
    ASSERT_TRUE(themes::ecrire(path, n));
    EXPECT_EQ(QFileInfo(path).size(), 339);
    EXPECT_EQ(themes::lire(path).nom(0), QStringLiteral("Histoire"));
}

TEST(DurableFile, AbandonedRewriteLeavesOriginal)
{
    TempProgramDir dir;
    dir.write("F.MVQ", "ancien");
    EXPECT_FALSE(durable::reecrire(dir.file("F.MVQ"), [](QIODevice &d) {
        d.write("moitié");
        return false;
    }));
    EXPECT_EQ(dir.read("F.MVQ"), QByteArray("ancien"));
    ASSERT_TRUE(durable::reecrire(dir.file("F.MVQ"), QByteArrayView("nouveau")));
    EXPECT_EQ(dir.read("F.MVQ"), QByteArray("nouveau"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"F.MVQ"});
}

// The new content has no name while it is written: a cleaner running
// meanwhile (another editor or game starting) finds nothing to remove, and
// the rewrite ends as if nobody had looked. A scratch file of ours is known
// by its name.
TEST(DurableFile, NewContentHasNoNameWhileWrittenAndScratchNamesAreOurs)
{
    TempProgramDir dir;
    dir.write("F.MVQ", "ancien");
    QFile::setPermissions(dir.file("F.MVQ"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(dir.file("F.MVQ"), dir.file("LIEN.MVQ")));
    QStringList vus;
    int enlevesPendant = -1;
    const bool ok = durable::reecrire(dir.file("LIEN.MVQ"), [&](QIODevice &d) {
        d.write("nou");
        vus = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        enlevesPendant =
            durable::nettoyerBrouillons(dir.file("F.MVQ")) + durable::nettoyerDossier(dir.path());
        d.write("veau");
        return true;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(enlevesPendant, 0);
    EXPECT_EQ(vus, (QStringList{"F.MVQ", "LIEN.MVQ"}));
    // The link's target is rewritten, beside it, keeping its permissions.
    EXPECT_TRUE(QFileInfo(dir.file("LIEN.MVQ")).isSymLink());
    EXPECT_EQ(dir.read("F.MVQ"), QByteArray("nouveau"));
    EXPECT_EQ(QFile::permissions(dir.file("F.MVQ")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"F.MVQ", "LIEN.MVQ"}));

    struct {
        const char *nom;
        bool nous;
    } noms[] = {{".F.MVQ.malvido-1-0.tmp", true},
                {".F.MVQ.malvido-123-45.tmp", true},
                {"F.MVQ.abc123", false},
                {".F.MVQ.malvido--0.tmp", false},
                {".F.MVQ.malvido-1-.tmp", false},
                {".F.MVQ.malvido-1-2-3.tmp", false},
                {".F.MVQ.malvido-1a-0.tmp", false},
                {".f.mvq.malvido-1-0.tmp", false},
                {".G.MVQ.malvido-1-0.tmp", false},
                {"F.MVQ.malvido-1-0.tmp", false}};
    for (const auto &n : noms)
        EXPECT_EQ(durable::estBrouillonDe(QString::fromLatin1(n.nom), QStringLiteral("F.MVQ")),
                  n.nous)
            << n.nom;
    // Of any file: the same shape around any name.
    for (const char *nom : {".F.MVQ.malvido-1-0.tmp", ".options.prm.malvido-9-3.tmp",
                            ".a.malvido-b.malvido-12-0.tmp"})
        EXPECT_TRUE(durable::estBrouillon(QString::fromLatin1(nom))) << nom;
    for (const char *nom : {"F.MVQ.malvido-1-0.tmp", "..malvido-1-0.tmp", ".F.MVQ.malvido-1-.tmp",
                            ".F.MVQ.malvido-1-0.tmp~", ".F.MVQ.tmp", ".malvido-1-0.tmp"})
        EXPECT_FALSE(durable::estBrouillon(QString::fromLatin1(nom))) << nom;
    EXPECT_EQ(durable::nomBrouillon(QStringLiteral("F.MVQ"), 42, 7),
              QStringLiteral(".F.MVQ.malvido-42-7.tmp"));
}

// A file that must not exist yet is never put over one that appeared.
TEST(DurableFile, CreationReplacesNothing)
{
    TempProgramDir dir;
    bool existait = true;
    ASSERT_TRUE(durable::creer(
        dir.file("N.MVQ"), [](QIODevice &d) { return d.write("neuf") == 4; }, nullptr, &existait));
    EXPECT_FALSE(existait);
    EXPECT_EQ(dir.read("N.MVQ"), QByteArray("neuf"));
    QString erreur;
    // Made by someone else while this one was written.
    EXPECT_FALSE(durable::creer(
        dir.file("M.MVQ"),
        [&](QIODevice &d) {
            dir.write("M.MVQ", "autre");
            return d.write("mien") == 4;
        },
        &erreur, &existait));
    EXPECT_TRUE(existait);
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_EQ(dir.read("M.MVQ"), QByteArray("autre"));
    EXPECT_FALSE(durable::creer(
        dir.file("N.MVQ"), [](QIODevice &d) { return d.write("x") == 1; }, nullptr, &existait));
    EXPECT_TRUE(existait);
    EXPECT_EQ(dir.read("N.MVQ"), QByteArray("neuf"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"M.MVQ", "N.MVQ"}));
}

// The start-up cleanup of the editor and the game: every scratch copy of
// ours that a killed writer left in the program directory and in Import/
// goes; one still held by its writer, a name of another shape, a folder, a
// pipe or a link of that name stay.
TEST(DurableFile, StartUpCleanupRemovesOnlyAbandonedScratchCopies)
{
    TempProgramDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Import")));
    const QStringList laisses{".BASE.MVQ.malvido-77-0.tmp", ".BASE.prm.malvido-77-1.tmp",
                              ".options.prm.malvido-8-2.tmp", "Import/.BASE.MVQ.malvido-5-0.tmp"};
    for (const QString &n : laisses)
        dir.write(n, QByteArray(4096, 'x'));
    const QStringList gardes{"BASE.MVQ", ".BASE.MVQ.malvido-1-0.tmp.bak", "Import/BASE.MVQ",
                             ".tenu.malvido-3-0.tmp"};
    for (const QString &n : gardes)
        dir.write(n, "garde");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".dossier.malvido-1-0.tmp")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file(".tube.malvido-1-0.tmp")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.file("BASE.MVQ"), dir.file(".lien.malvido-1-0.tmp")));
    // A writer still at work holds its copy.
    const int tenu =
        ::open(QFile::encodeName(dir.file(".tenu.malvido-3-0.tmp")).constData(), O_RDWR);
    ASSERT_GE(tenu, 0);
    ASSERT_EQ(::flock(tenu, LOCK_EX), 0);

    EXPECT_EQ(fichiers::enleverBrouillons(dir.path()), int(laisses.size()));
    for (const QString &n : laisses)
        EXPECT_FALSE(dir.exists(n)) << n.toStdString();
    for (const QString &n : gardes)
        EXPECT_EQ(dir.read(n), QByteArray("garde")) << n.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file(".dossier.malvido-1-0.tmp")).isDir());
    EXPECT_TRUE(QFileInfo::exists(dir.file(".tube.malvido-1-0.tmp")));
    EXPECT_TRUE(QFileInfo(dir.file(".lien.malvido-1-0.tmp")).isSymLink());
    ::close(tenu);
    EXPECT_EQ(fichiers::enleverBrouillons(dir.path()), 1); // once let go
}

TEST(Numbers, ValueOfTextRoundingAndMessageNumbers)
{
    struct {
        const char *text;
        double value;
    } vals[] = {{"12", 12}, {"  2.5", 2.5}, {"1 2", 12}, {"95abc", 95}, {"abc", 0},
                {"", 0},    {"-3", -3},     {".5", 0.5}, {"0", 0}};
    for (const auto &v : vals)
        EXPECT_DOUBLE_EQ(valeurTexte(QString::fromUtf8(v.text)), v.value) << v.text;
    EXPECT_EQ(arrondi(2.5), 2);
    EXPECT_EQ(arrondi(3.5), 4);
    EXPECT_EQ(arrondi(57.999), 58);
    EXPECT_EQ(arrondi(-0.5), 0);
    EXPECT_EQ(nombreMessage(12), QStringLiteral(" 12"));
    EXPECT_EQ(nombreMessage(-3), QStringLiteral("-3"));
}
