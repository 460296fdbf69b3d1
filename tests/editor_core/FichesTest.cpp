// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's whole-file operations, without widgets: counting, storing,
// deleting and grouping by theme, and what a failing write on the way
// leaves on disk. A crash at each step of these rewrites is the crash test's
// (tests/robustness/CoupureTest.cpp).
#include "Fiches.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// T is the byte size of one question record: a content is read as whole records of T bytes, and
// whatever is left after the last whole record is a partial record.
constexpr int T = FicheQuestion::Taille;

QByteArray enregistrements(std::initializer_list<int> themes)
{
    QByteArray out;
    // Records come in the order of `themes`, and record n is tagged "Qn", so the tags give the
    // order back after a rewrite.
    for (const FicheQuestion &r : questionsOfThemes(themes))
        out += r.encode();
    return out;
}

QStringList liste(const char *mots)
{
    return QString::fromUtf8(mots).split(u' ', Qt::SkipEmptyParts);
}

// Tags ("Q3") of the whole records of a content, in order.
QStringList etiquettes(const QByteArray &contenu)
{
    QStringList out;
    // The loop stops once fewer than T bytes remain, so a trailing partial record yields no tag: a
    // content of three records and five bytes gives three tags.
    for (qint64 i = 0; i + T <= contenu.size(); i += T)
        out << FicheQuestion::decode(QByteArrayView(contenu).sliced(i, T))
                   .Question.section(u' ', 1, 1);
    return out;
}

TEST(Fiches, CountsPerThemeWithDamagedRecordsApart)
{
    TempProgramDir d;
    QByteArray contenu = enregistrements({0, 0, 2, 8, 9, 200});
    contenu += QByteArray(100, 'x'); // a trailing partial record
    d.write(QStringLiteral("F.MVQ"), contenu);
    FichierFiches f;
    ASSERT_TRUE(f.open(d.file(QStringLiteral("F.MVQ"))));
    const fiches::Comptage c = fiches::compter(f);
    // Only themes 0 to 8 have a counter: two records in 0, one in 2 and one in 8. Themes 9 and 200
    // are counted as damaged, the 100-byte tail as neither, and the total of 6 is all whole
    // records.
    EXPECT_EQ(c.parTheme, (std::array<int, 9>{2, 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(c.endommagees, 2);
    EXPECT_EQ(c.total, 6);
}

TEST(Fiches, SortIsStableByThemeAndKeepsEverything)
{
    QByteArray contenu = enregistrements({2, 0, 1, 12, 0, 2, 9});
    const QByteArray fin("partiel", 7);
    contenu += fin;
    const QByteArray trie = fiches::contenuTrieParTheme(contenu);
    // The records are grouped by theme in their own order within a theme (0: Q2 Q5, 1: Q3, 2: Q1
    // Q6), then Q4 (theme 12) and Q7 (theme 9) follow in file order, not in theme order.
    EXPECT_EQ(etiquettes(trie), liste("Q2 Q5 Q3 Q1 Q6 Q4 Q7"));
    EXPECT_EQ(trie.size(), contenu.size());
    EXPECT_TRUE(trie.endsWith(fin));
    EXPECT_EQ(fiches::contenuTrieParTheme(QByteArray()), QByteArray());
}

TEST(Fiches, DeletionClosesTheGapAndKeepsAPartialRecord)
{
    const QByteArray fin("reste", 5);
    const QByteArray contenu = enregistrements({0, 1, 2}) + fin;
    struct Cas {
        qint64 n;
        QStringList reste;
    };
    // Card numbers start at 1. Number 4, past the three records, and number 0 both leave every
    // record in place.
    for (const Cas &c : {Cas{1, liste("Q2 Q3")}, Cas{2, liste("Q1 Q3")}, Cas{3, liste("Q1 Q2")},
                         Cas{4, liste("Q1 Q2 Q3")}, Cas{0, liste("Q1 Q2 Q3")}}) {
        const QByteArray apres = fiches::contenuSansFiche(contenu, c.n);
        EXPECT_EQ(etiquettes(apres), c.reste) << c.n;
        EXPECT_TRUE(apres.endsWith(fin));
    }
}

TEST(Fiches, AppendingInFrontOfAPartialRecordKeepsItLast)
{
    TempProgramDir d;
    const QByteArray fin("abc", 3);
    d.write(QStringLiteral("F.MVQ"), enregistrements({0, 1}) + fin);
    FichierFiches f;
    ASSERT_TRUE(f.open(d.file(QStringLiteral("F.MVQ"))));
    // Number 3 is one past the two whole records, so N is appended; the expectations below show it
    // lands before the partial tail.
    ASSERT_TRUE(fiches::ecrireFiche(f, 3, makeQuestion(4, 2, QStringLiteral("N"))));
    // Number 1 replaces the first record, so M takes Q1's place.
    ASSERT_TRUE(fiches::ecrireFiche(f, 1, makeQuestion(5, 1, QStringLiteral("M"))));
    const QByteArray apres = d.read(QStringLiteral("F.MVQ"));
    EXPECT_EQ(etiquettes(apres), liste("M Q2 N"));
    EXPECT_TRUE(apres.endsWith(fin));
    // The three-byte tail is still not counted as a card.
    EXPECT_EQ(f.count(), 3); // the handle is usable again
}

// A device that takes `reste` bytes and then fails, as a full disk does.
struct PanneApres {
    qint64 reste;
    // The operations call this in place of the real device write, one chunk at a time, and the
    // budget runs down across all their calls.
    bool operator()(QIODevice &d, QByteArrayView octets)
    {
        // At most the remaining budget is written, so the chunk that crosses it is written in part
        // before the failure is reported.
        const qint64 n = qMin<qint64>(reste, octets.size());
        if (n > 0 && d.write(octets.data(), n) != n)
            return false;
        reste -= n;
        // With a budget of 0, the very first chunk fails with nothing written.
        return n == octets.size();
    }
};

using Operation = std::function<bool(const QString &, QString *, const fiches::Ecriture &)>;

std::vector<std::pair<const char *, Operation>> operations()
{
    return {
        {"tri", [](const QString &c, QString *e,
                   const fiches::Ecriture &w) { return fiches::trierParTheme(c, e, w); }},
        {"suppression", [](const QString &c, QString *e,
                           const fiches::Ecriture &w) { return fiches::supprimer(c, 2, e, w); }},
    };
}

TEST(Fiches, AWriteFailingAnywhereLeavesTheFileAsItWas)
{
    const QByteArray avant = enregistrements({2, 0, 1, 0, 2, 8, 1}) + QByteArray("tail");
    for (const auto &[nom, operation] : operations()) {
        TempProgramDir d;
        const QString chemin = d.file(QStringLiteral("BASE.MVQ"));
        d.write(QStringLiteral("BASE.MVQ"), avant);
        // The deletion writes one record fewer. Every budget below the size actually written must
        // make the operation fail; a budget equal to that size would let it succeed.
        const qint64 total = avant.size() - (std::string_view(nom) == "suppression" ? T : 0);
        // Steps of 97 bytes through the first two records cross many chunk boundaries early; steps
        // of 401 then cover the rest quickly.
        for (qint64 k = 0; k < total; k += (k < 2 * T ? 97 : 401)) {
            QString erreur;
            EXPECT_FALSE(operation(chemin, &erreur, PanneApres{k})) << nom << " " << k;
            // An ASSERT stops this operation at the first damaged file, since every later budget
            // would start from the wrong content.
            ASSERT_EQ(d.read(QStringLiteral("BASE.MVQ")), avant) << nom << " after " << k;
        }
        // Nothing but the question file is left behind.
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("BASE.MVQ")});
        // An empty Ecriture takes the ordinary write path, and a null error pointer is accepted.
        EXPECT_TRUE(operation(chemin, nullptr, {}));
        // Both operations change this content: the themes are out of order, and card 2 exists to
        // delete. So an unchanged file here would mean nothing was written.
        EXPECT_NE(d.read(QStringLiteral("BASE.MVQ")), avant);
    }
}

} // namespace
