// SPDX-License-Identifier: GPL-3.0-or-later
// Export then import gives back every card byte for byte, for the formats
// that can carry a whole card (GIFT, Moodle XML, CSV); a field holds one
// line, so line breaks and control characters come back as single spaces.
#include "Cp1252.h"
#include "Export.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "Import.h"
#include "TestSupport.h"
#include "Texte.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

// Texts shown as text when a comparison fails.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

using echange::Format;

// Encodes a solid-colour image in the given format and returns the file's bytes; the test later
// compares these bytes exactly, so media must travel through export and import as files, not be
// decoded and re-encoded.
QByteArray image(const char *format, QSize taille, QColor couleur)
{
    QImage img(taille, QImage::Format_RGB32);
    img.fill(couleur);
    QByteArray o;
    QBuffer b(&o);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return o;
}

QByteArray sonWav()
{
    // The size is passed explicitly because the literals contain NUL bytes, and the const char*
    // constructor without a size would stop at the first one.
    QByteArray o("RIFF\x2c\x00\x00\x00WAVEfmt ", 16);
    o += QByteArray("\x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08"
                    "\x00"
                    "data\x08\x00\x00\x00",
                    28);
    // Eight bytes of payload complete the fixed header, giving 52 bytes in all.
    o += QByteArray(8, '\x80');
    return o;
}

// Every character Windows-1252 writes (0x20..0xFF; not the control code
// 0x7F nor the five undefined codes), spread over fields no wider than
// their box.
QString tousLesCaracteres(int debut, int fin)
{
    // The end bound is exclusive. For example, (0x21, 0x80) keeps 0x21..0x7E, which is 94
    // characters, because 0x7F is skipped.
    QByteArray b;
    for (int c = debut; c < fin; ++c)
        if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            b += char(c);
    return cp1252::decode(b);
}

// Six cards that stress the formats: the whole character set, every escape character, empty
// fields, and one image or sound each for JPEG, WAV and BMP.
std::vector<FicheQuestion> cartesDifficiles()
{
    std::vector<FicheQuestion> v;
    // Only the theme and the correct answer are set here; every other field keeps FicheQuestion's
    // defaults unless a card overrides it.
    auto carte = [](int theme, int bonne) {
        FicheQuestion r;
        r.NumTheme = std::uint8_t(theme);
        r.setBonneReponse(bonne);
        return r;
    };
    FicheQuestion a = carte(5, 2);
    // 0x21..0xE6 is 198 codes, minus the six skipped ones, so 192 characters, framed by '!' to
    // 194. Answer one then takes the remaining 0xE7..0xFF, which is 25 characters.
    a.Question = u'!' + tousLesCaracteres(0x21, 0x21 + 198) + u'!';
    a.Reponses = {tousLesCaracteres(0x21 + 198, 0x100), QStringLiteral("x"), QStringLiteral("y")};
    a.Explication = tousLesCaracteres(0x20 + 1, 0x80);
    a.Auteur = QStringLiteral("é&<\"");
    a.Marque = 1;
    v.push_back(a);

    // Every escape of GIFT, HTML and CSV, and what looks like syntax.
    FicheQuestion b = carte(2, 3);
    b.Question = QStringLiteral("[html]::titre:: a~b=c#d{e}f\\g ## #### -> <b>&amp; \"q\" ; , "
                                "\\n fin\\");
    b.Reponses = {QStringLiteral("%50% moitié"), QStringLiteral("//pas un commentaire"),
                  QStringLiteral("$CATEGORY: non")};
    // The NUL is appended as a QChar so that it is one character of the string, between the \x01
    // and "nul".
    b.Explication = QStringLiteral("ligne 1\nligne 2\r\n\tdécalée  deux espaces\x01") + QChar(0) +
                    QStringLiteral("nul");
    b.Auteur = QStringLiteral("A B");
    v.push_back(b);

    // Empty fields: no explanation, no initials, an empty third answer.
    FicheQuestion c = carte(2, 1);
    c.Question = QStringLiteral("Vide ?");
    // A null QString stands for the empty third answer, which must come back empty rather than be
    // dropped.
    c.Reponses = {QStringLiteral("oui"), QStringLiteral("non"), QString()};
    v.push_back(c);

    FicheQuestion d = carte(0, 1);
    d.Question = QStringLiteral("Image");
    d.Reponses = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    d.FichierMedia = QStringLiteral("drapeau.jpg");
    d.TypeMedia = 12;
    v.push_back(d);

    FicheQuestion e = carte(0, 3);
    e.Question = QStringLiteral("Son");
    e.Reponses = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The upper-case name checks that the media file name keeps its case through the round trip.
    e.FichierMedia = QStringLiteral("CRI.WAV");
    e.TypeMedia = 2;
    e.Marque = 1;
    v.push_back(e);

    FicheQuestion f = carte(8, 1);
    f.Question = QStringLiteral("Image BMP");
    f.Reponses = {QStringLiteral("r"), QStringLiteral("s"), QStringLiteral("t")};
    f.FichierMedia = QStringLiteral("carre.bmp");
    f.TypeMedia = 13;
    v.push_back(f);
    return v;
}

// The cards as an import stores them: each text on one line.
std::vector<FicheQuestion> surUneLigne(std::vector<FicheQuestion> v)
{
    // The vector is taken by value, so the caller's fixture stays as written. Only Question, the
    // answers and Explication are flattened; Auteur and media names are left as they are.
    for (FicheQuestion &r : v) {
        r.Question = echange::texte::uneLigne(r.Question);
        for (QString &x : r.Reponses)
            x = echange::texte::uneLigne(x);
        r.Explication = echange::texte::uneLigne(r.Explication);
    }
    return v;
}

class AllerRetour : public ::testing::TestWithParam<Format>
{
};

TEST_P(AllerRetour, RendChaqueCarteOctetPourOctet)
{
    TempProgramDir depart;
    const std::vector<FicheQuestion> cartes = cartesDifficiles();
    for (const FicheQuestion &r : cartes)
        ASSERT_EQ(FicheQuestion::decode(r.encode()), r) << "fixture not storable as is";
    depart.writeQuestions(QStringLiteral("BASE.MVQ"), cartes);
    TableThemes themes;
    themes.setNom(0, QStringLiteral("Drapeaux"));
    themes.setNom(2, QStringLiteral("Arts & lettres/peinture"));
    themes.setNom(5, QStringLiteral("Éléments « chimiques »"));
    themes.setNom(8, QStringLiteral("Divers"));
    depart.write(QStringLiteral("BASE.prm"), themes.encode());
    QDir(depart.path()).mkdir(QStringLiteral("BASE"));
    const QByteArray jpg = image("JPEG", {100, 60}, Qt::blue);
    const QByteArray bmp = image("BMP", {20, 20}, Qt::red);
    depart.write(QStringLiteral("BASE/drapeau.jpg"), jpg);
    depart.write(QStringLiteral("BASE/CRI.WAV"), sonWav());
    depart.write(QStringLiteral("BASE/carre.bmp"), bmp);

    const QByteArray octets = depart.read(QStringLiteral("BASE.MVQ"));
    std::vector<qint64> toutes;
    // Cards are selected by 1-based number, here 1 through 6, which means every card.
    for (qint64 n = 1; n <= qint64(cartes.size()); ++n)
        toutes.push_back(n);
    TempProgramDir echange;
    const QString sortie = echange.file(echange::nomExport(GetParam(), QStringLiteral("BASE.MVQ")));
    const auto e =
        echange::exporter(GetParam(), octets, themes, toutes, depart.file(QStringLiteral("BASE")),
                          sortie, QStringLiteral("BASE.MVQ"));
    ASSERT_TRUE(e.ok) << e.erreur.toStdString();
    EXPECT_EQ(e.nombre, int(cartes.size()));

    TempProgramDir arrivee;
    QByteArray source;
    QString erreur;
    ASSERT_TRUE(echange::lireSource(sortie, source, erreur));
    // The format guessed from the content and file name must match the one that wrote it.
    EXPECT_EQ(echange::deviner(source, sortie), GetParam());
    const echange::Lecture lecture = echange::lire(GetParam(), source);
    const QString media = arrivee.file(QStringLiteral("NEUF"));
    // The import goes into an empty theme table, with the export's folder as the place to look for
    // media and NEUF as the folder to put them in.
    const auto p = echange::preparer(lecture, TableThemes{}, {}, echange.path(), media,
                                     QStringLiteral("neuf"), echange::OptionsImport{});
    // No card may be refused and none may carry a note; otherwise the report is printed to show
    // why.
    ASSERT_TRUE(p.refus.empty()) << p.rapport().join(u'\n').toStdString();
    ASSERT_EQ(p.cartes.size(), cartes.size()) << p.rapport().join(u'\n').toStdString();
    for (const auto &c : p.cartes)
        EXPECT_TRUE(c.notes.isEmpty()) << c.notes.join(u'\n').toStdString();
    const auto a = echange::appliquer(p, arrivee.file(QStringLiteral("NEUF.MVQ")),
                                      arrivee.file(QStringLiteral("NEUF.prm")), media);
    ASSERT_TRUE(a.ok) << a.erreur.toStdString();

    const std::vector<FicheQuestion> attendues = surUneLigne(cartes);
    // Only the fixture's line breaks and control characters differ.
    EXPECT_EQ(attendues[0], cartes[0]);
    // Card b's explanation shows the flattening: "\n", "\r\n", "\t", two spaces, \x01 and NUL each
    // collapse, so "...espaces\x01\0nul" ends as "espaces nul".
    EXPECT_NE(attendues[1].Explication, cartes[1].Explication);
    EXPECT_EQ(attendues[1].Explication, QStringLiteral("ligne 1 ligne 2 décalée deux espaces nul"));
    // The expected cards are written with the same writer, so the two question files can be
    // compared byte for byte.
    depart.writeQuestions(QStringLiteral("ATTENDU.MVQ"), attendues);
    EXPECT_EQ(arrivee.read(QStringLiteral("NEUF.MVQ")), depart.read(QStringLiteral("ATTENDU.MVQ")));
    // After the whole-file check, the fields are compared one by one, with the card index, to show
    // which field of which card differs.
    for (size_t i = 0; i < cartes.size(); ++i) {
        const FicheQuestion &r = p.cartes[i].carte;
        const FicheQuestion &o = attendues[i];
        EXPECT_EQ(r.Question, o.Question) << i;
        EXPECT_EQ(r.Reponses, o.Reponses) << i;
        EXPECT_EQ(r.Explication, o.Explication) << i;
        EXPECT_EQ(r.Auteur, o.Auteur) << i;
        EXPECT_EQ(r.FichierMedia, o.FichierMedia) << i;
        EXPECT_EQ(r.TypeMedia, o.TypeMedia) << i;
        EXPECT_EQ(r.Marque, o.Marque) << i;
        EXPECT_EQ(r.NumTheme, o.NumTheme) << i;
        EXPECT_EQ(r.BonneReponse, o.BonneReponse) << i;
    }
    // Theme names with "&", "/", "«" and accents must come back for every slot, including the
    // unnamed ones.
    const TableThemes relus = TableThemes::decode(arrivee.read(QStringLiteral("NEUF.prm")));
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        EXPECT_EQ(relus.nom(k), themes.nom(k)) << k;
    EXPECT_EQ(arrivee.read(QStringLiteral("NEUF/drapeau.jpg")), jpg);
    EXPECT_EQ(arrivee.read(QStringLiteral("NEUF/CRI.WAV")), sonWav());
    EXPECT_EQ(arrivee.read(QStringLiteral("NEUF/carre.bmp")), bmp);
}

// Spaces are removed from the format's name because gtest parameter names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, AllerRetour,
                         ::testing::Values(Format::Gift, Format::Moodle, Format::Csv),
                         [](const auto &info) {
                             return echange::nomFormat(info.param).remove(u' ').toStdString();
                         });

// A second import of the same export into the same file: the media
// already there (same bytes) are reused, the cards are appended again.
TEST(AllerRetour, ReimporterReutiliseLesMediasIdentiques)
{
    TempProgramDir d;
    QDir(d.path()).mkdir(QStringLiteral("BASE"));
    const QByteArray jpg = image("JPEG", {50, 40}, Qt::green);
    d.write(QStringLiteral("BASE/photo.jpg"), jpg);
    FicheQuestion r = makeQuestion(0, 2, QStringLiteral("p"));
    r.FichierMedia = QStringLiteral("photo.jpg");
    r.TypeMedia = 11;
    d.writeQuestions(QStringLiteral("BASE.MVQ"), {r});
    TableThemes themes;
    themes.setNom(0, QStringLiteral("Photos"));
    const auto e =
        echange::exporter(Format::Moodle, d.read(QStringLiteral("BASE.MVQ")), themes, {1},
                          d.file(QStringLiteral("BASE")), d.file(QStringLiteral("sortie.xml")),
                          QStringLiteral("BASE.MVQ"));
    ASSERT_TRUE(e.ok);
    // The Moodle reader is called directly, without guessing the format.
    const auto lecture = echange::lireMoodle(d.read(QStringLiteral("sortie.xml")));
    // The import target is the same BASE folder, which already holds photo.jpg with identical
    // bytes.
    const auto p = echange::preparer(lecture, themes, {1}, d.path(), d.file(QStringLiteral("BASE")),
                                     QStringLiteral("x"), {});
    ASSERT_EQ(p.cartes.size(), 1u);
    ASSERT_EQ(p.medias.size(), 1u);
    // The media is marked as already existing, and the card keeps the name photo.jpg, so it equals
    // the original card r; no new entries are reported.
    EXPECT_TRUE(p.medias[0].existe);
    EXPECT_EQ(p.cartes[0].carte, r);
    EXPECT_TRUE(p.nouveaux.empty());
}

} // namespace
