// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile sources: a clear report, no crash, nothing written outside the
// media folder, and nothing at all before the import is applied.
#include "Fichiers.h"
#include "Import.h"
#include "MediasImport.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

using echange::Format;

// Every file under `dossier`, with its size.
QStringList inventaire(const QString &dossier)
{
    QStringList l;
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Folders count with size 0, so an empty folder created where it shouldn't be still shows
        // up in the list.
        l << QDir(dossier).relativeFilePath(it.filePath()) + u' ' +
                 QString::number(it.fileInfo().isDir() ? 0 : it.fileInfo().size());
    }
    // Sorting makes two listings comparable whatever order the walk returns entries in.
    l.sort();
    return l;
}

echange::Preparation preparer(Format f, const QByteArray &octets, const QString &media = {})
{
    echange::OptionsImport o;
    o.deuxReponses = true;
    // Two-answer cards are on, and there are no themes, cards or source folder. The media folder
    // is whatever the caller gives, empty by default.
    return echange::preparer(echange::lire(f, octets), {}, {}, {}, media, QStringLiteral("x"), o);
}

// One broken source: its format and bytes, the number of cards it must still give, and a piece of
// text the report must hold.
struct Cas {
    const char *nom;
    Format format;
    QByteArray octets;
    int cartes;
    const char *attendu; // in the report
};

TEST(FichiersHostiles, RapportClairSansPlantage)
{
    const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAACgAAAAeCAIAAADRv8uKAAAA"
                                                  "LklEQVR4nO3NsREAAAgCMfZfWs8NKC3CfU0ySVW38uwCg8F"
                                                  "gMBgMBoPBYPBfeAG/kLSurlMXHwAAAABJRU5ErkJggg==");
    // One well-formed multichoice question. The "XML tronqué" case puts it once whole, then only
    // its first 60 bytes, so one card comes in and the report says the XML stops.
    const QByteArray question =
        "<question type=\"multichoice\"><questiontext format=\"html\"><text>Q</text></questiontext>"
        "<answer fraction=\"100\"><text>a</text></answer><answer "
        "fraction=\"0\"><text>b</text></answer>"
        "<answer fraction=\"0\"><text>c</text></answer></question>";
    // "entités en rafale": each entity repeats the one before it ten times, starting from 20
    // characters. &e; alone would be 10⁴ × 20 = 200,000 characters, and the text uses it ten
    // times. "binaire" passes its length, 7, so the NUL bytes stay in.
    const std::vector<Cas> cas = {
        {"XML tronqué", Format::Moodle,
         "<?xml version=\"1.0\"?><quiz>" + question + question.left(60), 1, "XML interrompu"},
        {"XML sans quiz", Format::Moodle, "<html><body>rien</body></html>", 0,
         "pas d'élément <quiz>"},
        {"XML vide", Format::Moodle, "", 0, "XML illisible"},
        {"accolades déséquilibrées", Format::Gift, "A {=a ~b ~c\n\nB }\n\nC {=a ~b {~c}}\n\n{{{{",
         0, "accolade « { » sans accolade « } »"},
        {"UTF-8 invalide", Format::Gift, "Caf\xe9 \xff\xfe ? {=a ~b ~c}", 1,
         "le fichier n'est pas en UTF-8 : il est lu en Windows-1252"},
        {"UTF-8 invalide en CSV", Format::Csv,
         "question;answer1;answer2;answer3;good\n\xe9t\xe9;\xc3;b;c;1\n", 1,
         "le fichier n'est pas en UTF-8"},
        {"base64 illisible", Format::Moodle,
         "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>"
         "&lt;img src=\"@@PLUGINFILE@@/a.png\"&gt;</text><file name=\"a.png\" encoding=\"base64\">"
         "!!!!garbage$$$</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
         "<answer fraction=\"0\"><text>b</text></answer><answer "
         "fraction=\"0\"><text>c</text></answer>"
         "</question></quiz>",
         1, "pièce jointe illisible (base64 invalide)"},
        {"base64 qui n'est pas une image", Format::Moodle,
         "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>"
         "&lt;img src=\"@@PLUGINFILE@@/a.png\"&gt;</text><file name=\"a.png\" "
         "encoding=\"base64\">" +
             QByteArray("not a picture at all").toBase64() +
             "</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
             "<answer fraction=\"0\"><text>b</text></answer><answer "
             "fraction=\"0\"><text>c</text></answer>"
             "</question></quiz>",
         1, "ni image, ni son"},
        {"pièce jointe absente", Format::Moodle,
         "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>"
         "&lt;img src=\"@@PLUGINFILE@@/absent.png\"&gt;</text></questiontext>"
         "<answer fraction=\"100\"><text>a</text></answer><answer "
         "fraction=\"0\"><text>b</text></answer>"
         "</question></quiz>",
         1, "absente de la question"},
        {"entités en rafale", Format::Moodle,
         "<!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
         "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><quiz><question type=\"multichoice\">"
         "<questiontext><text>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</text></questiontext></question></"
         "quiz>",
         0, "XML"},
        {"CSV sans en-tête", Format::Csv, "a;b;c\n1;2;3\n", 0, "ligne d'en-tête attendue"},
        {"CSV guillemet jamais fermé", Format::Csv,
         "question;answer1;answer2;answer3;good\n\"Q;a;b;c;1\nR;a;b;c;1\n", 0, "guillemet ouvert"},
        {"Aiken sans réponses", Format::Aiken, "A. B.\nANSWER: A\nANSWER: Z\n", 0, "ANSWER"},
        {"binaire", Format::Gift, QByteArray("\0\x01\x02{\0}\0", 7), 0, "ligne 1"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TempProgramDir d;
        // The media path BASE is only named, never created. Preparing must leave the temporary
        // folder as it found it.
        const auto p = preparer(c.format, c.octets, d.file(QStringLiteral("BASE")));
        EXPECT_EQ(int(p.cartes.size()), c.cartes) << p.rapport().join(u'\n').toStdString();
        EXPECT_TRUE(p.rapport().join(u'\n').contains(QString::fromUtf8(c.attendu)))
            << p.rapport().join(u'\n').toStdString();
        // An empty inventory means preparing wrote nothing at all, not even a media folder.
        EXPECT_TRUE(inventaire(d.path()).isEmpty());
    }
}

// One line of 100 MB in every text format: read in linear time, refused
// (or cut) with a reason that does not quote the whole line.
TEST(FichiersHostiles, CentMegaOctetsSurUneLigne)
{
    // 100 MiB of 'x', placed by each case as the question text: bare in GIFT and Aiken, inside
    // quotes in CSV, inside <text> in Moodle XML.
    QByteArray ligne(100 * 1024 * 1024, 'x');
    const struct {
        Format format;
        QByteArray avant, apres;
    } cas[] = {
        {Format::Gift, "", " {=a ~b ~c}"},
        {Format::Aiken, "", "\nA. a\nB. b\nC. c\nANSWER: A\n"},
        {Format::Csv, "question;answer1;answer2;answer3;good\n\"", "\";a;b;c;1\n"},
        {Format::Moodle,
         "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>",
         "</text></questiontext><answer fraction=\"100\"><text>a</text></answer><answer "
         "fraction=\"0\"><text>b</text></answer><answer fraction=\"0\"><text>c</text></answer>"
         "</question></quiz>"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(echange::nomFormat(c.format).toStdString());
        const auto p = preparer(c.format, c.avant + ligne + c.apres);
        const QString rapport = p.rapport().join(u'\n');
        EXPECT_TRUE(p.cartes.empty());
        // The report stays under 2000 characters, so it can't be quoting the line in full.
        EXPECT_LT(rapport.size(), 2000);
        EXPECT_TRUE(rapport.contains(QStringLiteral("trop long")) ||
                    rapport.contains(QStringLiteral("64 Mo")))
            << rapport.toStdString();
    }
}

TEST(FichiersHostiles, NomsDeFichiersJointsPiegés)
{
    TempProgramDir d;
    const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAACgAAAAeCAIAAADRv8uKAAAA"
                                                  "LklEQVR4nO3NsREAAAgCMfZfWs8NKC3CfU0ySVW38uwCg8F"
                                                  "gMBgMBoPBYPBfeAG/kLSurlMXHwAAAABJRU5ErkJggg==");
    QByteArray xml = "<quiz>";
    // Parent steps, an absolute path, a bare "..", and backslashes as separators. Each one is used
    // both as the <img> link and as the attached file's name and path.
    const QString noms[] = {"../../../evil.png", "/etc/passwd", "a/b/../../c.png", "..",
                            "x\\..\\y.png"};
    for (const QString &nom : noms) {
        // The part up to and including the last '/'. For example, "a/b/../../c.png" gives
        // "a/b/../../". ".." and the backslash name have no '/', so they give an empty folder.
        const QString dossier = nom.contains(u'/') ? nom.section(u'/', 0, -2) + u'/' : QString();
        xml +=
            "<question type=\"multichoice\"><questiontext format=\"html\"><text>&lt;img src=\""
            "@@PLUGINFILE@@/" +
            nom.toUtf8().toPercentEncoding("/") + "\"&gt;</text><file name=\"" +
            nom.section(u'/', -1).toUtf8() + "\" path=\"/" + dossier.toUtf8() +
            "\" encoding=\"base64\">" + png.toBase64() +
            "</file></questiontext><answer fraction=\"100\"><text>a</text></answer><answer "
            "fraction=\"0\"><text>b</text></answer><answer fraction=\"0\"><text>c</text></answer>"
            "</question>";
    }
    xml += "</quiz>";
    const QString media = d.file(QStringLiteral("sous/BASE"));
    QDir().mkpath(d.file(QStringLiteral("sous")));
    // All five questions carry the same PNG. Each must come in despite its name.
    const auto p = preparer(Format::Moodle, xml, media);
    ASSERT_EQ(p.cartes.size(), 5u) << p.rapport().join(u'\n').toStdString();
    // appliquer writes the question file, the .prm file, and the media under sous/BASE.
    const auto a = echange::appliquer(p, d.file(QStringLiteral("sous/BASE.MVQ")),
                                      d.file(QStringLiteral("sous/BASE.prm")), media);
    ASSERT_TRUE(a.ok) << a.erreur.toStdString();
    // Bare 8.3 names, written in the media folder and nowhere else.
    QStringList attendus = {"sous 0", "sous/BASE 0", "sous/BASE.MVQ 4015", "sous/BASE.prm 339"};
    for (const auto &c : p.cartes) {
        const QString nom = c.carte.FichierMedia;
        // Each stored name is bare and at most 12 characters: eight, a dot and three.
        EXPECT_TRUE(fichiers::estNomSimple(nom)) << nom.toStdString();
        EXPECT_LE(nom.size(), 12);
        // Every attachment holds the same bytes, so each media file's size is that of the first
        // one.
        attendus << QStringLiteral("sous/BASE/%1 %2").arg(nom).arg(p.medias[0].octets.size());
    }
    attendus.sort();
    // The inventory must hold exactly these entries. Anything written outside sous/BASE, or any
    // extra file, breaks the equality.
    EXPECT_EQ(inventaire(d.path()), attendus);
}

TEST(FichiersHostiles, CheminsDeMediasRelatifsSeulement)
{
    TempProgramDir d;
    QDir(d.path()).mkdir(QStringLiteral("src"));
    d.write(QStringLiteral("src/ok.wav"), QByteArray("RIFF\0\0\0\0WAVEfmt ", 16));
    d.write(QStringLiteral("secret.wav"), QByteArray("RIFF\0\0\0\0WAVEfmt ", 16));
    // The media paths are resolved in src. ok.wav is inside it. "../secret.wav" climbs out of it.
    // The third card gives secret.wav by its absolute path. absent.wav doesn't exist.
    const QByteArray csv = "question;answer1;answer2;answer3;good;media\n"
                           "A;a;b;c;1;ok.wav\nB;a;b;c;1;../secret.wav\nC;a;b;c;1;" +
                           d.file(QStringLiteral("secret.wav")).toUtf8() +
                           "\nD;a;b;c;1;absent.wav\n";
    const auto p = echange::preparer(echange::lireCsv(csv), {}, {}, d.file(QStringLiteral("src")),
                                     d.file(QStringLiteral("M")), QStringLiteral("x"), {});
    ASSERT_EQ(p.cartes.size(), 4u);
    EXPECT_EQ(p.cartes[0].carte.FichierMedia, QStringLiteral("ok.wav"));
    // Cards 2 to 4 still come in, without media, each with exactly one note saying why.
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(p.cartes[size_t(i)].carte.FichierMedia.isEmpty());
        ASSERT_EQ(p.cartes[size_t(i)].notes.size(), 1);
    }
    EXPECT_TRUE(p.cartes[1].notes[0].contains(QStringLiteral("chemin refusé")));
    EXPECT_TRUE(p.cartes[2].notes[0].contains(QStringLiteral("chemin refusé")));
    EXPECT_TRUE(p.cartes[3].notes[0].contains(QStringLiteral("fichier introuvable")));
}

TEST(FichiersHostiles, MilliersDeCategories)
{
    QByteArray gift;
    // Each of the 3000 questions opens its own category.
    for (int i = 0; i < 3000; ++i)
        gift += "$CATEGORY: $course$/top/Cat" + QByteArray::number(i) + "\n\nQ" +
                QByteArray::number(i) + " {=a ~b ~c}\n\n";
    const auto p = preparer(Format::Gift, gift);
    // With no existing themes, only nine new themes are made. The other 2991 questions have no
    // slot and are refused, counted in sansPlace.
    EXPECT_EQ(p.cartes.size(), 9u);
    EXPECT_EQ(p.nouveaux.size(), 9u);
    EXPECT_EQ(p.refus.size(), 2991u);
    EXPECT_EQ(p.sansPlace, 2991);
}

// Media the folder already holds under the wanted name, with other bytes:
// the new one takes another bare name; a file that appears between the
// preview and the import stops it before the question file is touched.
TEST(FichiersHostiles, NomsDeMediasUniques)
{
    TempProgramDir d;
    QDir().mkpath(d.file(QStringLiteral("BASE")));
    QDir().mkpath(d.file(QStringLiteral("src/sous")));
    // SON.wav is already there, with other bytes. son.wav is then refused that name, even though
    // the names differ only in case.
    d.write(QStringLiteral("BASE/SON.wav"), "RIFF\0\0\0\0WAVEautre");
    d.writeQuestions(QStringLiteral("BASE.MVQ"), {makeQuestion(0, 1, QStringLiteral("old"))});
    d.write(QStringLiteral("src/son.wav"), QByteArray("RIFF\0\0\0\0WAVEfmt ", 16));
    d.write(QStringLiteral("src/sous/son.wav"), QByteArray("RIFF\0\0\0\0WAVEdata", 16));
    const QByteArray csv = "question;answer1;answer2;answer3;good;media\n"
                           "A;a;b;c;1;son.wav\nB;a;b;c;1;sous/son.wav\nC;a;b;c;1;son.wav\n";
    const auto p = echange::preparer(echange::lireCsv(csv), {}, {1}, d.file(QStringLiteral("src")),
                                     d.file(QStringLiteral("BASE")), QStringLiteral("x"), {});
    ASSERT_EQ(p.cartes.size(), 3u);
    // A and C point to the same source file and share son_2.wav. B's different bytes take
    // son_3.wav. Two media files are left to write.
    EXPECT_EQ(p.cartes[0].carte.FichierMedia, QStringLiteral("son_2.wav"));
    EXPECT_EQ(p.cartes[1].carte.FichierMedia, QStringLiteral("son_3.wav"));
    EXPECT_EQ(p.cartes[2].carte.FichierMedia, QStringLiteral("son_2.wav"));
    EXPECT_EQ(p.medias.size(), 2u);

    const QByteArray avant = d.read(QStringLiteral("BASE.MVQ"));
    // A file appears under a name chosen in the preview, after the preview and before the import.
    d.write(QStringLiteral("BASE/son_3.wav"), "intrus");
    const auto a =
        echange::appliquer(p, d.file(QStringLiteral("BASE.MVQ")),
                           d.file(QStringLiteral("BASE.prm")), d.file(QStringLiteral("BASE")));
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.erreur.contains(QStringLiteral("apparu entre-temps")));
    // The import stops before touching the question file, and the intruder's bytes are left as
    // they were.
    EXPECT_EQ(d.read(QStringLiteral("BASE.MVQ")), avant);
    EXPECT_EQ(d.read(QStringLiteral("BASE/son_3.wav")), "intrus");
}

// The question file gets the old cards and all the new ones, or stays as
// it was; a trailing partial record is kept and padded to a whole one.
TEST(FichiersHostiles, AjoutEnUneEcriture)
{
    TempProgramDir d;
    const FicheQuestion vieille = makeQuestion(2, 1, QStringLiteral("v"));
    // One whole record followed by 7 stray bytes: a partial record at the end of the file.
    QByteArray avant = vieille.encode() + QByteArray("partiel");
    d.write(QStringLiteral("BASE.MVQ"), avant);
    const auto p =
        preparer(Format::Aiken, "Q1\nA. a\nB. b\nC. c\nANSWER: B\n\nQ2\nA. a\nB. b\nANSWER: A\n");
    ASSERT_EQ(p.cartes.size(), 2u);
    const auto a =
        echange::appliquer(p, d.file(QStringLiteral("BASE.MVQ")),
                           d.file(QStringLiteral("BASE.prm")), d.file(QStringLiteral("BASE")));
    ASSERT_TRUE(a.ok);
    const QByteArray apres = d.read(QStringLiteral("BASE.MVQ"));
    // Old record, padded partial record, then the two new cards: four whole records.
    ASSERT_EQ(apres.size(), 4 * FicheQuestion::Taille);
    // The old bytes are kept unchanged, and the padding only follows them.
    EXPECT_TRUE(apres.startsWith(avant));
    EXPECT_EQ(FicheQuestion::decode(apres.mid(2 * FicheQuestion::Taille, FicheQuestion::Taille)),
              p.cartes[0].carte);
    EXPECT_EQ(FicheQuestion::decode(apres.mid(3 * FicheQuestion::Taille)), p.cartes[1].carte);
    // No card has media, so no media folder is created.
    EXPECT_FALSE(QFileInfo::exists(d.file(QStringLiteral("BASE"))));

    // A folder that cannot take the new file: the old one stays.
    TempProgramDir lecture;
    lecture.write(QStringLiteral("BASE.MVQ"), avant);
    // Owner read and execute only, so no new file can be created in the folder.
    QFile::setPermissions(lecture.path(), QFile::ReadOwner | QFile::ExeOwner);
    const auto refuse = echange::appliquer(p, lecture.file(QStringLiteral("BASE.MVQ")),
                                           lecture.file(QStringLiteral("BASE.prm")),
                                           lecture.file(QStringLiteral("BASE")));
    // Write permission comes back right after the call, before any expectation.
    QFile::setPermissions(lecture.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores permission bits and could write anyway, so the refusal is only checked for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(refuse.ok);
        EXPECT_EQ(lecture.read(QStringLiteral("BASE.MVQ")), avant);
    }
}

} // namespace
