// SPDX-License-Identifier: GPL-3.0-or-later
// The question base delivered in the program directory: BASE.MVQ, its theme
// names BASE.prm and the pictures and sounds of its questions in BASE/.
#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "SelectionQuestions.h"
#include "Themes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

const QString kProgramme = QStringLiteral(QUESTION_BASE_PROGRAM_DIR);

// records[i] is decoded from bruts[i]; taille is the size of the whole file and stays 0 when the
// file cannot be opened.
struct Base {
    std::vector<FicheQuestion> records;
    std::vector<QByteArray> bruts;
    qint64 taille = 0;
};

// Cuts the file into whole records of FicheQuestion::Taille bytes and drops any incomplete tail. A
// test checks that tail separately through taille.
Base lireBase()
{
    Base b;
    const QString chemin = fichiers::cheminQuestions(kProgramme, QStringLiteral("BASE.MVQ"));
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return b;
    const QByteArray tout = f.readAll();
    b.taille = tout.size();
    for (qsizetype o = 0; o + FicheQuestion::Taille <= tout.size(); o += FicheQuestion::Taille) {
        b.bruts.push_back(tout.mid(o, FicheQuestion::Taille));
        b.records.push_back(FicheQuestion::decode(b.bruts.back()));
    }
    return b;
}

// The record number counts from 1 and the question is cut to 50 characters, to keep failure
// messages short.
QString nomDe(const FicheQuestion &r, size_t n)
{
    return QStringLiteral("record %1 « %2 »").arg(n + 1).arg(r.Question.left(50));
}

// A 16-bit PCM mono WAV file with some sound in it; `secondes` gets its
// length.
bool estWavPcm16Mono(const QString &chemin, double &secondes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    // Reads little-endian integers at a byte offset in the file, as WAV stores them.
    auto u16 = [&](int o) { return quint16(uchar(b[o]) | uchar(b[o + 1]) << 8); };
    auto u32 = [&](int o) { return quint32(u16(o)) | quint32(u16(o + 2)) << 16; };
    // 44 bytes is the size of the smallest header holding RIFF, WAVE, fmt and data.
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return false;
    bool fmtOk = false;
    // Chunks start after the 12-byte RIFF header. Each one has an id, a 32-bit length and its
    // data.
    for (int o = 12; o + 8 <= b.size();) {
        const QByteArray id = b.mid(o, 4);
        const quint32 lg = u32(o + 4);
        if (id == "fmt ") {
            // Within the chunk, the format tag 1 (PCM) is at +8, the channel count at +10 and the
            // bits per sample at +22.
            fmtOk = lg >= 16 && u16(o + 8) == 1 && u16(o + 10) == 1 && u16(o + 22) == 16;
            // secondes first holds the length of one sample, 1 divided by the sample rate.
            secondes = fmtOk && u32(o + 12) > 0 ? 1.0 / u32(o + 12) : 0.0;
        }
        if (id == "data") {
            // A 16-bit mono sample takes 2 bytes, so lg / 2 samples. For example, 44100 bytes at
            // 22050 Hz give 22050 × (1/22050) = 1 s.
            secondes *= lg / 2.0;
            // A data chunk before any fmt chunk, or one that runs past the end of the file, fails.
            return fmtOk && lg > 0 && o + 8 + qint64(lg) <= b.size();
        }
        // Chunks of odd length are followed by a pad byte.
        o += 8 + int(lg) + int(lg & 1);
    }
    return false;
}

} // namespace

TEST(QuestionBase, NineThemesAreNamed)
{
    const TableThemes table =
        themes::lire(fichiers::cheminThemes(kProgramme, QStringLiteral("BASE.MVQ")));
    const QStringList attendus = {QStringLiteral("Géographie"),
                                  QStringLiteral("Histoire"),
                                  QStringLiteral("Sciences"),
                                  QStringLiteral("Nature et animaux"),
                                  QStringLiteral("Arts et littérature"),
                                  QStringLiteral("Musique"),
                                  QStringLiteral("Sport"),
                                  QStringLiteral("Cinéma et télévision"),
                                  QStringLiteral("Langue française")};
    // Names are compared by position, so a swap of two themes fails as well.
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        EXPECT_EQ(table.nom(k), attendus[k]) << "theme " << k;
}

TEST(QuestionBase, EveryRecordIsAPlayableQuestion)
{
    const Base base = lireBase();
    ASSERT_GT(base.taille, 0) << "no BASE.MVQ in " << kProgramme.toStdString();
    // A non-zero remainder means a truncated last record, which lireBase drops silently.
    EXPECT_EQ(base.taille % FicheQuestion::Taille, 0);

    std::array<int, 9> parTheme{};
    for (size_t n = 0; n < base.records.size(); ++n) {
        const FicheQuestion &r = base.records[n];
        const std::string nom = nomDe(r, n).toStdString();
        int bonnes = 0;
        // A flag of -1 marks the good answer and 0 the others. Any other value fails, and exactly
        // one -1 is required.
        for (std::int16_t flag : r.BonneReponse) {
            EXPECT_TRUE(flag == 0 || flag == -1) << nom;
            bonnes += flag == -1;
        }
        EXPECT_EQ(bonnes, 1) << nom;
        // ASSERT, because NumTheme indexes parTheme on the next line.
        ASSERT_LE(r.NumTheme, 8) << nom;
        ++parTheme[r.NumTheme];
        EXPECT_FALSE(r.Question.isEmpty()) << nom;
        EXPECT_FALSE(r.Explication.isEmpty()) << nom;
        EXPECT_FALSE(r.Auteur.isEmpty()) << nom;
        for (const QString &rep : r.Reponses)
            EXPECT_FALSE(rep.isEmpty()) << nom;
        EXPECT_LE(r.Reponses[2].size(), 50) << nom << ": the editor's third answer box";
        EXPECT_NE(r.Reponses[0], r.Reponses[1]) << nom;
        EXPECT_NE(r.Reponses[1], r.Reponses[2]) << nom;
        EXPECT_NE(r.Reponses[0], r.Reponses[2]) << nom;
        EXPECT_TRUE(r.Marque == 0 || r.Marque == 1) << nom;
        // The record is what its fields say: no field begins with a space or
        // holds zero bytes that every reader would drop.
        EXPECT_EQ(r.encode(), base.bruts[n]) << nom;
    }

    int total = 0;
    for (int k = 0; k < 9; ++k) {
        // 120 per theme over 9 themes gives the 1080 required in total.
        EXPECT_GE(parTheme[k], 120) << "theme " << k;
        total += parTheme[k];
    }
    EXPECT_GE(total, 1080);
}

// What the menu does when a game is launched on one theme: the questions of
// that theme copied into the working file must be enough for "Méga Défi".
TEST(QuestionBase, AHundredQuestionGameStartsOnEveryTheme)
{
    const QString source = fichiers::cheminQuestions(kProgramme, QStringLiteral("BASE.MVQ"));
    // Each theme writes its BASE.TMP into a folder of its own, so no selection reads another's
    // file.
    for (int k = 0; k < 9; ++k) {
        QTemporaryDir dir;
        ChoixThemes choix;
        choix.genre = ChoixThemes::Genre::Theme;
        choix.theme = k;
        // nombre is the count of questions copied for the chosen theme.
        const ResultatSelection sel =
            selectionnerQuestions(source, dir.filePath(QStringLiteral("BASE.TMP")), choix);
        ASSERT_TRUE(sel.ok) << sel.erreur.toStdString();
        EXPECT_GE(sel.nombre, 100) << "theme " << k;
    }
}

TEST(QuestionBase, GoodAnswersAreSpreadOverTheThreePositions)
{
    const Base base = lireBase();
    std::array<std::array<int, 3>, 9> positions{};
    std::array<int, 9> parTheme{};
    for (const FicheQuestion &r : base.records)
        if (r.NumTheme <= 8 && r.bonneReponse() > 0) {
            // bonneReponse() counts from 1; records without a good answer are skipped above.
            ++positions[r.NumTheme][r.bonneReponse() - 1];
            ++parTheme[r.NumTheme];
        }
    // Each position must hold at least a quarter of a theme's good answers. With 120 questions,
    // that is at least 30 in each position.
    for (int k = 0; k < 9; ++k)
        for (int p = 0; p < 3; ++p)
            EXPECT_GE(positions[k][p] * 4, parTheme[k])
                << "theme " << k << ": answer " << p + 1 << " is good too rarely";
}

TEST(QuestionBase, MediaFilesArePresentAndOfTheirKind)
{
    const Base base = lireBase();
    // Lowercase 8.3 names: 1 to 8 letters, digits, '_' or '-', a dot, then 3 letters or digits.
    static const QRegularExpression nom83(QStringLiteral("^[a-z0-9_-]{1,8}\\.[a-z0-9]{3}$"));
    // Pictures are shown at 1, 1.5, 2 or 3 times their size (kinds 10..13)
    // in a box of 260 x 195 pixels.
    const double agrandissement[] = {1.0, 1.5, 2.0, 3.0};
    std::array<int, 4> images{};
    int sons = 0;
    std::array<int, 9> mediasParTheme{};
    std::array<int, 9> sonsParTheme{};
    for (size_t n = 0; n < base.records.size(); ++n) {
        const FicheQuestion &r = base.records[n];
        // A record without media must carry no file name either.
        if (r.TypeMedia == 0) {
            EXPECT_TRUE(r.FichierMedia.isEmpty()) << nomDe(r, n).toStdString();
            continue;
        }
        const std::string nom = (nomDe(r, n) + u' ' + r.FichierMedia).toStdString();
        // ASSERT, because NumTheme indexes mediasParTheme.
        ASSERT_LE(r.NumTheme, 8) << nom;
        ++mediasParTheme[r.NumTheme];
        EXPECT_TRUE(nom83.match(r.FichierMedia).hasMatch()) << nom;
        const QString chemin =
            fichiers::cheminMedia(kProgramme, QStringLiteral("BASE.MVQ"), r.FichierMedia);
        ASSERT_TRUE(QFile::exists(chemin)) << nom;
        if (r.TypeMedia >= 10 && r.TypeMedia <= 13) {
            QImageReader lecteur(chemin);
            const QByteArray format = lecteur.format();
            const QImage img = lecteur.read();
            ASSERT_FALSE(img.isNull()) << nom << ": " << lecteur.errorString().toStdString();
            EXPECT_TRUE(format == "jpeg" || format == "bmp") << nom << ": " << format.toStdString();
            // Kind 13 shows the picture at ×3, so it may be at most 86 × 65 pixels (260/3 and
            // 195/3).
            const double f = agrandissement[r.TypeMedia - 10];
            EXPECT_LE(img.width() * f, 260.0) << nom;
            EXPECT_LE(img.height() * f, 195.0) << nom;
            ++images[r.TypeMedia - 10];
        } else {
            // Any media code other than 0 and 10 to 13 must be 2.
            ASSERT_EQ(r.TypeMedia, 2) << nom << ": only WAV sounds are delivered";
            double secondes = 0;
            EXPECT_TRUE(estWavPcm16Mono(chemin, secondes)) << nom;
            // The sound starts with the answer time, 31 ticks of 60 ms at the
            // default delay: it must be over well before the answer closes.
            EXPECT_LE(secondes, 1.65) << nom;
            ++sons;
            ++sonsParTheme[r.NumTheme];
        }
    }
    // Each of the four picture kinds appears at least once.
    for (int code = 0; code < 4; ++code)
        EXPECT_GT(images[code], 0) << "no picture of kind " << 10 + code;
    EXPECT_GE(images[0] + images[1] + images[2] + images[3], 40);
    EXPECT_GE(sons, 15);
    // Media must appear in at least five of the nine themes.
    EXPECT_GE(
        std::count_if(mediasParTheme.begin(), mediasParTheme.end(), [](int k) { return k > 0; }),
        5);
    EXPECT_GT(sonsParTheme[3], 0) << "Nature et animaux";
    EXPECT_GT(sonsParTheme[5], 0) << "Musique";
}
