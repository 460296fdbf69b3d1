// The editor's whole-file operations, without widgets: counting, storing,
// deleting and grouping by theme, and what a failure or a crash on the way
// leaves on disk.
#include "Fiches.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int T = QuestionRecord::Taille;

QByteArray enregistrements(std::initializer_list<int> themes)
{
    QByteArray out;
    for (const QuestionRecord &r : questionsOfThemes(themes))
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
    for (qint64 i = 0; i + T <= contenu.size(); i += T)
        out << QuestionRecord::decode(QByteArrayView(contenu).sliced(i, T))
                   .Question.section(u' ', 1, 1);
    return out;
}

TEST(Fiches, CountsPerThemeWithDamagedRecordsApart)
{
    TempProgramDir d;
    QByteArray contenu = enregistrements({0, 0, 2, 8, 9, 200});
    contenu += QByteArray(100, 'x'); // a trailing partial record
    d.write(QStringLiteral("F.MVQ"), contenu);
    RecordFile f;
    ASSERT_TRUE(f.open(d.file(QStringLiteral("F.MVQ"))));
    const fiches::Comptage c = fiches::compter(f);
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
    RecordFile f;
    ASSERT_TRUE(f.open(d.file(QStringLiteral("F.MVQ"))));
    ASSERT_TRUE(fiches::ecrireFiche(f, 3, makeQuestion(4, 2, QStringLiteral("N"))));
    ASSERT_TRUE(fiches::ecrireFiche(f, 1, makeQuestion(5, 1, QStringLiteral("M"))));
    const QByteArray apres = d.read(QStringLiteral("F.MVQ"));
    EXPECT_EQ(etiquettes(apres), liste("M Q2 N"));
    EXPECT_TRUE(apres.endsWith(fin));
    EXPECT_EQ(f.count(), 3); // the handle is usable again
}

// A device that takes `reste` bytes and then fails, as a full disk does.
struct PanneApres {
    qint64 reste;
    bool operator()(QIODevice &d, QByteArrayView octets)
    {
        const qint64 n = qMin<qint64>(reste, octets.size());
        if (n > 0 && d.write(octets.data(), n) != n)
            return false;
        reste -= n;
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
        const qint64 total = avant.size() - (std::string_view(nom) == "suppression" ? T : 0);
        for (qint64 k = 0; k < total; k += (k < 2 * T ? 97 : 401)) {
            QString erreur;
            EXPECT_FALSE(operation(chemin, &erreur, PanneApres{k})) << nom << " " << k;
            ASSERT_EQ(d.read(QStringLiteral("BASE.MVQ")), avant) << nom << " after " << k;
        }
        // Nothing but the question file is left behind.
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("BASE.MVQ")});
        EXPECT_TRUE(operation(chemin, nullptr, {}));
        EXPECT_NE(d.read(QStringLiteral("BASE.MVQ")), avant);
    }
}

// The child's writer: writes in pieces and, after each piece, tells the
// parent and waits for its go-ahead, so that the parent can kill it with
// exactly k pieces written.
struct EcritureSurveillee {
    int signal, accord;
    bool operator()(QIODevice &d, QByteArrayView octets) const
    {
        for (qint64 i = 0; i < octets.size(); i += 64 * 1024) {
            const QByteArrayView piece =
                octets.sliced(i, qMin<qint64>(64 * 1024, octets.size() - i));
            char c = 'x';
            if (d.write(piece.data(), piece.size()) != piece.size() ||
                ::write(signal, &c, 1) != 1 || ::read(accord, &c, 1) != 1)
                return false;
        }
        return true;
    }
};

// The operation runs in a child process that is killed part way, at many
// points; the file must be the old one or the new one, whole, every time.
TEST(Fiches, AProcessKilledAnywhereLeavesTheOldFileOrTheNewOne)
{
    QByteArray avant;
    for (int i = 0; i < 1500; ++i)
        avant += makeQuestion((i * 7) % 9, 1, QString::number(i)).encode();
    avant += QByteArray("fin", 3);
    const QString nomFichier = QStringLiteral("BASE.MVQ");

    std::mt19937 hasard(20261213);
    for (const auto &[nom, operation] : operations()) {
        TempProgramDir d;
        const QString chemin = d.file(nomFichier);
        d.write(nomFichier, avant);
        QElapsedTimer montre;
        montre.start();
        ASSERT_TRUE(operation(chemin, nullptr, {}));
        const qint64 duree = qMax<qint64>(montre.nsecsElapsed() / 1000, 2000);
        const QByteArray apres = d.read(nomFichier);
        ASSERT_NE(apres, avant);
        const int pieces = int(apres.size() / (64 * 1024)) + 1;

        // Killed while writing, after k pieces: the old file, untouched.
        for (int k = 0; k < pieces; k += 3) {
            d.write(nomFichier, avant);
            int versParent[2], versEnfant[2];
            ASSERT_EQ(pipe(versParent), 0);
            ASSERT_EQ(pipe(versEnfant), 0);
            const pid_t enfant = fork();
            ASSERT_GE(enfant, 0);
            if (enfant == 0) {
                operation(chemin, nullptr, EcritureSurveillee{versParent[1], versEnfant[0]});
                _exit(0);
            }
            char c;
            for (int i = 0; i <= k; ++i) {
                ASSERT_EQ(::read(versParent[0], &c, 1), 1);
                if (i < k)
                    ASSERT_EQ(::write(versEnfant[1], "g", 1), 1);
            }
            kill(enfant, SIGKILL);
            waitpid(enfant, nullptr, 0);
            for (int f : {versParent[0], versParent[1], versEnfant[0], versEnfant[1]})
                ::close(f);
            ASSERT_EQ(d.read(nomFichier), avant) << nom << " killed after piece " << k;
        }

        // Killed at a random moment, flushing and renaming included.
        for (int essai = 0; essai < 16; ++essai) {
            d.write(nomFichier, avant);
            const pid_t enfant = fork();
            ASSERT_GE(enfant, 0);
            if (enfant == 0) {
                operation(chemin, nullptr, {});
                _exit(0);
            }
            std::uniform_int_distribution<qint64> delai(0, duree * 3 / 2);
            usleep(static_cast<useconds_t>(delai(hasard)));
            kill(enfant, SIGKILL);
            waitpid(enfant, nullptr, 0);
            const QByteArray lu = d.read(nomFichier);
            ASSERT_TRUE(lu == avant || lu == apres) << nom << " essai " << essai;
        }
    }
}

} // namespace
