// SPDX-License-Identifier: GPL-3.0-or-later
// The readable source of the question base: its conversion to the question
// and theme files and back, byte for byte, and the faults it reports.
#include "SourceFormat.h"

#include "Fichiers.h"
#include "LittleEndian.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>

namespace
{

// Both folders come from build definitions: kProgramme is the folder that holds the delivered
// BASE.MVQ and its theme file, and kSources is the folder of readable "<N>-*.txt" theme files.
const QString kProgramme = QStringLiteral(QUESTION_BASE_PROGRAM_DIR);
const QString kSources = QStringLiteral(QUESTION_BASE_SOURCES);

// Gives an empty array when the file cannot be opened, so a missing file never equals a non-empty
// one, and a size check can tell that a file is missing.
QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    // ASSERT_TRUE in a void helper returns only from ecrire; the calling test carries on, and its
    // later expectations are what fail.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The "<N>-*.txt" files of a folder by theme number.
std::map<int, QString> fichiersParTheme(const QString &dossier)
{
    std::map<int, QString> m;
    const QDir dir(dossier);
    // The key is the text before the first '-' read by toInt. A name without '-' gives left(-1),
    // which is the whole name, and that reads as theme 0. When two files share a number, only one
    // of them stays in the map.
    for (const QString &nom : dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
        m[nom.left(nom.indexOf(u'-')).toInt()] = dir.filePath(nom);
    return m;
}

// Joins messages one per line so a failing expectation prints every error it got.
std::string texte(const QStringList &l)
{
    return l.join(u'\n').toStdString();
}

const QByteArray kQuestionValide = "theme 2: Sciences\n"
                                   "\n"
                                   "Q: Combien de pattes a une araignée ?\n"
                                   "A: Six\n"
                                   "A+: Huit\n"
                                   "A: Dix\n"
                                   "E: Les araignées sont des arachnides.\n"
                                   "I: MV\n";

} // namespace

// The sources must already be in the exact form extraire writes, so building them and dumping the
// result gives each file back unchanged.
TEST(QuestionBaseSource, SourceToBinaryToSourceChangesNoByte)
{
    QTemporaryDir binaire, retour;
    QStringList erreurs, avertissements;
    // construire names its outputs after the base name, here BASE.MVQ and BASE.prm in the binaire
    // folder.
    ASSERT_TRUE(mvqsource::construire(kSources, binaire.path(), QStringLiteral("BASE"), erreurs))
        << texte(erreurs);
    ASSERT_TRUE(mvqsource::extraire(binaire.filePath(QStringLiteral("BASE.MVQ")),
                                    binaire.filePath(QStringLiteral("BASE.prm")), retour.path(),
                                    erreurs, avertissements))
        << texte(erreurs);
    EXPECT_TRUE(avertissements.isEmpty()) << texte(avertissements);

    const auto sources = fichiersParTheme(kSources);
    const auto relus = fichiersParTheme(retour.path());
    ASSERT_FALSE(sources.empty());
    // Equal sizes plus the per-theme count below mean both folders hold the same theme numbers.
    ASSERT_EQ(sources.size(), relus.size());
    for (const auto &[theme, chemin] : sources) {
        ASSERT_TRUE(relus.count(theme)) << "theme " << theme;
        // EXPECT rather than ASSERT, so every theme whose file differs is reported in one run.
        EXPECT_EQ(lire(chemin), lire(relus.at(theme)))
            << chemin.toStdString() << " is not in the form the tool writes";
    }
}

TEST(QuestionBaseSource, DeliveredBinaryToSourceToBinaryChangesNoByte)
{
    // Both paths are derived from the name of the questions file, so the theme file is found next
    // to BASE.MVQ.
    const QString mvq = fichiers::cheminQuestions(kProgramme, QStringLiteral("BASE.MVQ"));
    const QString prm = fichiers::cheminThemes(kProgramme, QStringLiteral("BASE.MVQ"));
    // Without this check, a missing base would read as two empty arrays on each side and the
    // comparisons at the end would pass.
    ASSERT_GT(lire(mvq).size(), 0) << mvq.toStdString();
    QTemporaryDir source, binaire;
    QStringList erreurs, avertissements;
    ASSERT_TRUE(mvqsource::extraire(mvq, prm, source.path(), erreurs, avertissements))
        << texte(erreurs);
    ASSERT_TRUE(
        mvqsource::construire(source.path(), binaire.path(), QStringLiteral("BASE"), erreurs))
        << texte(erreurs);
    EXPECT_EQ(lire(binaire.filePath(QStringLiteral("BASE.MVQ"))), lire(mvq));
    EXPECT_EQ(lire(binaire.filePath(QStringLiteral("BASE.prm"))), lire(prm));
}

// Marks, every media kind, a named theme without questions and a theme used
// without a name all come back as they were.
TEST(QuestionBaseSource, EveryRepresentableFieldSurvivesTheRoundTrip)
{
    std::vector<FicheQuestion> records;
    // Pairs each media code with a file name. Code 0 has no file, and the other codes use names of
    // different kinds and letter case.
    const std::pair<int, QString> medias[] = {{0, {}},
                                              {1, QStringLiteral("hymne.mid")},
                                              {2, QStringLiteral("morse.wav")},
                                              {3, QStringLiteral("CHANT.MP3")},
                                              {4, QStringLiteral("film.avi")},
                                              {13, QStringLiteral("photo.bmp")}};
    int i = 0;
    for (const auto &[type, nom] : medias) {
        // The first three records go to theme 0 and the last three to theme 5, so the records are
        // already grouped by theme and rebuilding keeps their order.
        FicheQuestion r = makeQuestion(i < 3 ? 0 : 5, i % 3 + 1, QString::number(i));
        // «, Œ, ‘, — and € are outside Latin-1 but are in Windows-1252, so the text must go
        // through the conversion both ways.
        r.Question = QStringLiteral("« Œuvre » n° %1 : ‘à’ — 50 € ?").arg(i);
        r.TypeMedia = std::int16_t(type);
        r.FichierMedia = nom;
        // Marque alternates between 0 and 1, so both values of the mark are covered.
        r.Marque = i % 2;
        records.push_back(r);
        ++i;
    }
    TempProgramDir prog;
    prog.writeQuestions(QStringLiteral("PERSO.MVQ"), records);
    // Index 0 is named and has questions, 3 is named and has none, and 5 has questions but no
    // name. That gives the three source files that the existing count expects.
    prog.writeThemes(QStringLiteral("PERSO.MVQ"),
                     {QStringLiteral("Géo & co"), {}, {}, QStringLiteral("Vide")});

    QTemporaryDir source, binaire;
    QStringList erreurs, avertissements;
    ASSERT_TRUE(mvqsource::extraire(prog.file(QStringLiteral("PERSO.MVQ")),
                                    prog.file(QStringLiteral("PERSO.prm")), source.path(), erreurs,
                                    avertissements))
        << texte(erreurs);
    EXPECT_TRUE(avertissements.isEmpty()) << texte(avertissements);
    EXPECT_EQ(fichiersParTheme(source.path()).size(), 3u); // themes 0, 3 and 5
    ASSERT_TRUE(
        mvqsource::construire(source.path(), binaire.path(), QStringLiteral("PERSO"), erreurs))
        << texte(erreurs);
    // Byte-for-byte equality with the hand-made files shows that nothing the source can hold is
    // lost or reordered.
    EXPECT_EQ(lire(binaire.filePath(QStringLiteral("PERSO.MVQ"))),
              prog.read(QStringLiteral("PERSO.MVQ")));
    EXPECT_EQ(lire(binaire.filePath(QStringLiteral("PERSO.prm"))),
              prog.read(QStringLiteral("PERSO.prm")));
}

TEST(QuestionBaseSource, BadQuestionsAreReportedAtTheirLine)
{
    struct Cas {
        QByteArray remplace, par; // applied to the valid question
        int ligne;
        QString message;
    } cas[] = {
        {"A: Six\n", "A+: Six\n", 3, QStringLiteral("une seule attendue, 2")},
        {"A+: Huit\n", "A: Huit\n", 3, QStringLiteral("une seule attendue, 0")},
        {"A: Dix\n", "", 3, QStringLiteral("3 réponses attendues, 2")},
        {"A: Dix\n", "A: Dix\nA: Douze\n", 7, QStringLiteral("plus de trois réponses")},
        {"A: Dix\n", "A: " + QByteArray(51, 'x') + "\n", 6,
         QStringLiteral("réponse 3 : 51 caractères pour 50 au plus")},
        {"A: Six\n", "A: " + QByteArray(126, 'x') + "\n", 4,
         QStringLiteral("réponse 1 : 126 caractères pour 125 au plus")},
        {"I: MV\n", "I: ABCDEF\n", 8, QStringLiteral("initiales : 6 caractères")},
        {"A: Dix\n", "A: Huit\n", 3, QStringLiteral("réponses 2 et 3 sont identiques")},
        {"Dix", "Dix Ω", 6, QStringLiteral("U+03a9) impossible en Windows-1252")},
        {"Dix", "Dix ", 6, QStringLiteral("espace au début ou à la fin")},
        {"I: MV\n", "", 3, QStringLiteral("il manque la ligne I:")},
        {"E: Les", "X: Les", 7, QStringLiteral("ligne inconnue")},
        {"I: MV\n", "I: MV\nE: Encore.\n", 9, QStringLiteral("hors de son ordre")},
        {"I: MV\n", "I: MV\nQ: Et ensuite ?\n", 9, QStringLiteral("il manque une ligne vide")},
        {"I: MV\n", "I: MV\nM: 14 son.wav\n", 9, QStringLiteral("code de média 14 inconnu")},
        {"I: MV\n", "I: MV\nM: 12 drapeaufr.jpg\n", 9, QStringLiteral("nom de média")},
        {"I: MV\n", "I: MV\nM: 2 son.jpg\n", 9, QStringLiteral("demande un fichier WAV")},
        {"I: MV\n", "I: MV\nK: 0\n", 9, QStringLiteral("K: 1")},
        {"theme 2:", "theme 9:", 1, QStringLiteral("thème 9 hors de 0 à 8")},
        {"theme 2: Sciences", "thème 2 : Sciences", 1, QStringLiteral("theme N: <nom>")},
        {"theme 2:", "theme 3:", 1, QStringLiteral("nommé pour le thème 2")},
        {"MV\n", "MV\r\n", 8, QStringLiteral("fin de ligne CR")},
        {"Six", "Si\xFF", 4, QStringLiteral("pas de l'UTF-8")},
    };
    for (const Cas &c : cas) {
        QByteArray contenu = kQuestionValide;
        // A fragment missing from the valid text would make indexOf return -1, and the case would
        // not test what it names.
        ASSERT_TRUE(contenu.contains(c.remplace)) << c.remplace.toStdString();
        // Only the first occurrence is replaced, unlike QByteArray::replace(before, after), which
        // would change every occurrence.
        contenu.replace(contenu.indexOf(c.remplace), c.remplace.size(), c.par);
        mvqsource::ThemeSource theme;
        QStringList erreurs;
        EXPECT_FALSE(
            mvqsource::lireTheme(QStringLiteral("2-sciences.txt"), contenu, theme, erreurs))
            << c.message.toStdString();
        // Errors are expected to start with "file:line: ". any_of is used because one bad input
        // may give several errors.
        const QString attendu = QStringLiteral("2-sciences.txt:%1: ").arg(c.ligne);
        EXPECT_TRUE(std::any_of(
            erreurs.begin(), erreurs.end(),
            [&](const QString &e) { return e.startsWith(attendu) && e.contains(c.message); }))
            << "expected " << attendu.toStdString() << "..." << c.message.toStdString()
            << ", got: " << texte(erreurs);
    }

    // Lines starting with '#' and extra blank lines at the end must be accepted. Then
    // bonneReponse() counts from 1 (A+ is the second answer), while Reponses is indexed from 0.
    mvqsource::ThemeSource theme;
    QStringList erreurs;
    ASSERT_TRUE(mvqsource::lireTheme(QStringLiteral("2-sciences.txt"),
                                     "# note\n" + kQuestionValide + "\n\n# fin\n", theme, erreurs))
        << texte(erreurs);
    ASSERT_EQ(theme.questions.size(), 1u);
    EXPECT_EQ(theme.questions[0].bonneReponse(), 2);
    EXPECT_EQ(theme.questions[0].Reponses[2], QStringLiteral("Dix"));
}

TEST(QuestionBaseSource, AFolderHoldsEachThemeAndEachQuestionOnce)
{
    // The same question under theme 3, so only the repeat across files can cause the refusal.
    QByteArray autreTheme = kQuestionValide;
    autreTheme.replace("theme 2: Sciences", "theme 3: Nature");
    struct Cas {
        std::vector<std::pair<QString, QByteArray>> fichiers;
        QString message;
    } cas[] = {
        {{{"2-sciences.txt", kQuestionValide}, {"2-physique.txt", kQuestionValide}},
         QStringLiteral("le thème 2 est déjà dans")},
        {{{"2-sciences.txt", kQuestionValide}, {"3-nature.txt", autreTheme}},
         QStringLiteral("question déjà posée en")},
        {{{"Sciences.txt", kQuestionValide}}, QStringLiteral("nom de fichier attendu")},
        {{}, QStringLiteral("aucun fichier de thème")},
    };
    for (const Cas &c : cas) {
        QTemporaryDir dir, sortie;
        // Each case gets fresh folders, so a file from one case cannot affect the next.
        for (const auto &[nom, contenu] : c.fichiers)
            ecrire(dir.filePath(nom), contenu);
        QStringList erreurs;
        EXPECT_FALSE(
            mvqsource::construire(dir.path(), sortie.path(), QStringLiteral("BASE"), erreurs));
        EXPECT_TRUE(erreurs.join(u'\n').contains(c.message))
            << c.message.toStdString() << ", got: " << texte(erreurs);
        // A refused build must leave no questions file behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(sortie.filePath(QStringLiteral("BASE.MVQ"))));
    }
}

// A valid first record is followed by a damaged second one. The damage is written at byte offsets
// inside the encoded record, and extraire must refuse the whole dump with the message listed.
TEST(QuestionBaseSource, DumpRefusesRecordsTheSourceCannotGiveBack)
{
    struct Cas {
        const char *quoi;
        std::function<void(QByteArray &)> abimer;
        QString message;
    } cas[] = {
        {"no good answer", [](QByteArray &b) { le::writeI16(b.data() + 777, 0); },
         QStringLiteral("une seule attendue, 0")},
        {"two good answers", [](QByteArray &b) { le::writeI16(b.data() + 775, -1); },
         QStringLiteral("une seule attendue, 2")},
        {"mark 5", [](QByteArray &b) { le::writeI16(b.data() + 782, 5); }, QStringLiteral("K: 1")},
        {"question after spaces", [](QByteArray &b) { b.replace(0, 4, "  Qu"); },
         QStringLiteral("octet pour octet")},
        {"theme 9", [](QByteArray &b) { b[781] = 9; }, QStringLiteral("thème 9 hors de 0 à 8")},
    };
    for (const Cas &c : cas) {
        QByteArray brut = makeQuestion(1, 2, QStringLiteral("x")).encode();
        // In the space case, the first four bytes become two spaces and "Qu". A source line could
        // not keep those leading spaces, so the record could not be rebuilt byte for byte.
        c.abimer(brut);
        TempProgramDir prog;
        prog.write(QStringLiteral("A.MVQ"),
                   makeQuestion(1, 1, QStringLiteral("y")).encode() + brut);
        // Names themes 0 and 1, which the two records use, so theme names are not what fails.
        prog.writeThemes(QStringLiteral("A.MVQ"), {QStringLiteral("Un"), QStringLiteral("Deux")});
        QTemporaryDir sortie;
        QStringList erreurs, avertissements;
        EXPECT_FALSE(mvqsource::extraire(prog.file(QStringLiteral("A.MVQ")),
                                         prog.file(QStringLiteral("A.prm")), sortie.path(), erreurs,
                                         avertissements))
            << c.quoi;
        EXPECT_TRUE(erreurs.join(u'\n').contains(c.message)) << c.quoi << ": " << texte(erreurs);
    }
}

TEST(QuestionBaseSource, DumpWarnsThatUngroupedRecordsWillBeGrouped)
{
    TempProgramDir prog;
    // The records of themes 1, 0 and 1 are interleaved, which the source cannot keep, since it
    // writes one file per theme.
    prog.writeQuestions(QStringLiteral("A.MVQ"), questionsOfThemes({1, 0, 1}));
    prog.writeThemes(QStringLiteral("A.MVQ"), {QStringLiteral("Un"), QStringLiteral("Deux")});
    QTemporaryDir source, binaire;
    QStringList erreurs, avertissements;
    ASSERT_TRUE(mvqsource::extraire(prog.file(QStringLiteral("A.MVQ")),
                                    prog.file(QStringLiteral("A.prm")), source.path(), erreurs,
                                    avertissements))
        << texte(erreurs);
    // Interleaving is only a warning: the dump still succeeds.
    EXPECT_TRUE(avertissements.join(u'\n').contains(QStringLiteral("non groupés par thème")));
    ASSERT_TRUE(mvqsource::construire(source.path(), binaire.path(), QStringLiteral("A"), erreurs));
    const QByteArray avant = prog.read(QStringLiteral("A.MVQ"));
    const QByteArray apres = lire(binaire.filePath(QStringLiteral("A.MVQ")));
    const int t = FicheQuestion::Taille;
    // The rebuilt file puts the theme-0 record first, then the theme-1 records in their old order.
    // With t bytes per record, that is bytes [t,2t), then [0,t), then [2t,3t) of the original.
    EXPECT_EQ(apres, avant.mid(t, t) + avant.mid(0, t) + avant.mid(2 * t, t));
}
