// SPDX-License-Identifier: GPL-3.0-or-later
// The history database: what is stored comes back, a damaged or newer
// database is never lost, and a database that cannot be written is said
// once.
#include "Historique.h"
#include "Empreinte.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <sys/mount.h>

using namespace historique;

namespace
{

// The question's fingerprint is h, and one answer is given for each of up to two players. The
// third slot is always Absent.
QuestionPosee posee(std::int64_t h, const QString &theme, Reponse a, Reponse b = Reponse::Absent)
{
    QuestionPosee q;
    q.empreinte = h;
    q.theme = theme;
    q.reponses = {a, b, Reponse::Absent};
    return q;
}

// Every game gets the same start time, mode, theme list and delay. nbQuestions is the number of
// questions given, and by default one player, ALICE, plays. The player fields are, in order, name,
// percentage, bet points and rank, as read back below.
Partie partie(const QString &fichier, std::vector<QuestionPosee> questions,
              std::vector<JoueurPartie> joueurs = {{"ALICE", 50, 0, 1}})
{
    Partie p;
    // A fixed start, so the value read back can be compared exactly.
    p.debut = QDateTime(QDate(2026, 12, 1), QTime(20, 30));
    p.fichier = fichier;
    p.mode = QStringLiteral("normal");
    p.nbQuestions = int(questions.size());
    p.themes = QStringLiteral("TOUS LES THEMES");
    p.delai = 60;
    p.questions = std::move(questions);
    p.joueurs = std::move(joueurs);
    return p;
}

// Runs `sql` on the database through a connection of its own.
void executer(const QString &chemin, const QStringList &sql)
{
    // A named connection of its own, so the default connection and the ones opened by Historique
    // are not disturbed.
    const QString nom = QStringLiteral("test-direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(chemin);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : sql)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }
    // Called only after the block has destroyed the QSqlDatabase and QSqlQuery, because Qt's
    // removeDatabase expects no object still using the connection.
    QSqlDatabase::removeDatabase(nom);
}

} // namespace

// The blanks around a field (spaces or zero bytes, skipped eight at a time)
// never count, and every character of the text does, wherever the text
// starts and ends against the eight-byte steps.
TEST(Empreinte, TrimsTheBlanksAroundEachFieldOnly)
{
    const FicheQuestion a = makeQuestion(2, 1, QStringLiteral("A"));
    // Start offset and width of two fields: the question, and the third answer.
    const int champs[][2] = {
        {FicheQuestion::OffQuestion, FicheQuestion::LgQuestion},
        {FicheQuestion::OffReponses + 2 * FicheQuestion::LgReponse, FicheQuestion::LgReponse}};
    // Blank runs and text lengths fall before, on and after multiples of eight, so the text can
    // start and end anywhere against the eight-byte steps.
    for (const auto &[debut, largeur] : champs)
        for (int avant : {0, 1, 7, 8, 9, 17})
            for (int longueur : {1, 2, 7, 8, 9, 16, 17, 60, 100}) {
                // Skips any pair that would not fit in the field; the 100-character text does not
                // fit a 60-wide answer field, for example.
                if (avant + longueur > largeur)
                    continue;
                SCOPED_TRACE(testing::Message() << "field at " << debut << ", " << avant
                                                << " blanks, " << longueur << " characters");
                // "x y x y..." : a blank inside the text is part of it.
                QByteArray texte(longueur, 'x');
                // Spaces go at odd positions but never at the last one. Length 5 gives "x x x",
                // length 8 gives "x x x xx", so the text never ends with a blank.
                for (int i = 1; i + 1 < longueur; i += 2)
                    texte[i] = ' ';
                // Builds a's encoded record, then fills the whole field: every third byte gets
                // remplissage and the others a space. The first avant bytes alternate space and
                // zero byte, then the text is laid at offset avant.
                auto enregistrement = [&](const QByteArray &t, char remplissage) {
                    QByteArray r = a.encode();
                    for (int i = 0; i < largeur; ++i)
                        r[debut + i] = (i % 3 == 0) ? remplissage : ' ';
                    for (int i = 0; i < avant; ++i)
                        r[debut + i] = (i % 2) ? '\0' : ' ';
                    r.replace(debut + avant, t.size(), t);
                    return r;
                };
                const auto h = empreinte(enregistrement(texte, ' '));
                // Padded with spaces only, or with a mix of zero bytes and spaces, the text gives
                // the same fingerprint.
                EXPECT_EQ(empreinte(enregistrement(texte, '\0')), h);
                FicheQuestion q = a;
                (debut == FicheQuestion::OffQuestion ? q.Question : q.Reponses[2]) =
                    QString::fromLatin1(texte);
                // The string holds no leading blanks, so the avant blanks in the record must not
                // count either.
                EXPECT_EQ(empreinte(q), h) << "the same text stored as the editor stores it";
                QByteArray premier = texte, dernier = texte;
                premier[0] = 'y';
                dernier[longueur - 1] = 'y';
                // One changed character at either end changes the fingerprint, so the first and
                // last characters are always inside what is hashed.
                EXPECT_NE(empreinte(enregistrement(premier, ' ')), h);
                EXPECT_NE(empreinte(enregistrement(dernier, '\0')), h);
            }
}

TEST(Empreinte, FollowsTheQuestionAndAnswersOnly)
{
    const FicheQuestion a = makeQuestion(2, 1, QStringLiteral("A"));
    FicheQuestion b = a;
    b.Explication = QStringLiteral("Une autre explication");
    b.NumTheme = 5;
    b.Marque = 1;
    b.setBonneReponse(3);
    b.Auteur = QStringLiteral("XY");
    // Explanation, theme number, mark, right answer and author are all changed, yet the
    // fingerprint stays the same.
    EXPECT_EQ(empreinte(a), empreinte(b)) << "only the texts asked identify a question";
    QByteArray brut = a.encode();
    brut[FicheQuestion::LgQuestion - 1] = '\0'; // padding of zero bytes instead of spaces
    EXPECT_EQ(empreinte(brut), empreinte(a));

    struct Cas {
        const char *quoi;
        std::function<void(FicheQuestion &)> changer;
    };
    // Swapping answers and moving text from one field to the next both count as changes, so field
    // order and field boundaries are part of the fingerprint, not just the joined text.
    const Cas cas[] = {
        {"question", [](FicheQuestion &q) { q.Question += QStringLiteral("?"); }},
        {"answer 2", [](FicheQuestion &q) { q.Reponses[1] = QStringLiteral("Autre"); }},
        {"answers swapped", [](FicheQuestion &q) { std::swap(q.Reponses[0], q.Reponses[2]); }},
        {"text moved between fields",
         [](FicheQuestion &q) {
             q.Reponses[0] += q.Reponses[1];
             q.Reponses[1].clear();
         }},
    };
    for (const Cas &c : cas) {
        FicheQuestion q = a;
        c.changer(q);
        EXPECT_NE(empreinte(q), empreinte(a)) << c.quoi;
    }
}

TEST(Historique, StoresAGameAndAnswersEveryQuestion)
{
    TempProgramDir dir;
    {
        // The block closes the writer before a second, read-only Historique opens the same folder.
        Historique h(dir.path());
        Partie p1 = partie(QStringLiteral("base.mvq"),
                           {posee(11, "Histoire", Reponse::Juste, Reponse::Fausse),
                            posee(22, "Sciences", Reponse::Fausse, Reponse::Bloquee),
                            posee(33, "Histoire", Reponse::Juste, Reponse::Juste)},
                           {{"alice", 66, 2, 1}, {"BRUNO", 33, -1, 2}});
        p1.mode = QStringLiteral("pari");
        ASSERT_TRUE(h.enregistrer(p1));
        // enregistrer gives the game its id; the next game's id is larger.
        EXPECT_GT(p1.id, 0);
        Partie p2 = partie(QStringLiteral("BASE.MVQ"), {posee(22, "Sciences", Reponse::Juste)},
                           {{"ALICE", 100, 0, 1}});
        p2.abandon = true;
        ASSERT_TRUE(h.enregistrer(p2));
        EXPECT_GT(p2.id, p1.id);
        EXPECT_TRUE(h.prendreMessage().isEmpty());
    }
    // A new connection reads what the first one wrote.
    Historique h(dir.path(), Historique::Acces::Lecture);
    const auto parties = h.dernieresParties(10);
    // Newest first: parties[0] is the abandoned p2.
    ASSERT_EQ(parties.size(), 2u);
    EXPECT_TRUE(parties[0].abandon);
    const Partie &p = parties[1];
    // p1 was stored as base.mvq and is read back as BASE.MVQ.
    EXPECT_EQ(p.fichier, QStringLiteral("BASE.MVQ"));
    EXPECT_EQ(p.mode, QStringLiteral("pari"));
    EXPECT_EQ(p.debut, QDateTime(QDate(2026, 12, 1), QTime(20, 30)));
    // posees is the number of questions asked: three.
    EXPECT_EQ(p.posees, 3);
    EXPECT_EQ(p.delai, 60);
    ASSERT_EQ(p.joueurs.size(), 2u);
    EXPECT_EQ(p.joueurs[0].nom, QStringLiteral("ALICE"));
    EXPECT_EQ(p.joueurs[0].pointsPari, 2);
    EXPECT_EQ(p.joueurs[1].pourcentage, 33);
    EXPECT_EQ(p.joueurs[1].rang, 2);

    // The same file whatever the case of its name; the most recent game wins.
    const auto poses = h.dernieresPoses(QStringLiteral("Base.Mvq"));
    EXPECT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses.at(11), parties[1].id);
    EXPECT_EQ(poses.at(22), parties[0].id);
    EXPECT_TRUE(h.dernieresPoses(QStringLiteral("AUTRE.MVQ")).empty());

    const auto bilan = h.bilanQuestions();
    EXPECT_EQ(bilan.at(22).posee, 2);
    // Question 22 got Fausse and Bloquee in p1 and Juste in p2: three answers, one right. Absent
    // slots are not counted.
    EXPECT_EQ(bilan.at(22).reponses, 3); // wrong, locked out, right
    EXPECT_EQ(bilan.at(22).justes, 1);
    EXPECT_EQ(bilan.at(33).justes, 2);

    // The abandoned game is not a point of the player's line.
    const auto points = h.progression(QStringLiteral("alice"));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].pourcentage, 66);
    // Counted from ALICE's answers, the first slot. Histoire is q11 Juste and q33 Juste. Sciences
    // is q22 Fausse in p1 and Juste in the abandoned p2, so abandoned games still count here,
    // unlike in the line above.
    const auto themes = h.themesJoueur(QStringLiteral("ALICE"));
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].theme, QStringLiteral("Histoire")); // 2 of 2
    EXPECT_EQ(themes[1].theme, QStringLiteral("Sciences")); // 1 of 2
    EXPECT_EQ(themes[1].reponses, 2);
    // Names come back in upper case; ALICE played the latest game, so she comes first.
    EXPECT_EQ(h.joueurs(), (QStringList{"ALICE", "BRUNO"}));
    EXPECT_EQ(h.nombreParties(), 2);
    // The file filter ignores case, like dernieresPoses.
    EXPECT_EQ(h.nombreParties(QStringLiteral("base.mvq")), 2);
}

TEST(Historique, ForgettingAFileLeavesTheOthers)
{
    TempProgramDir dir;
    Historique h(dir.path());
    // Question 7 was asked with both files (a card transferred).
    Partie a = partie(QStringLiteral("A.MVQ"),
                      {posee(7, "T", Reponse::Juste), posee(8, "T", Reponse::Fausse)});
    Partie b = partie(QStringLiteral("B.MVQ"), {posee(7, "T", Reponse::Fausse)});
    ASSERT_TRUE(h.enregistrer(a));
    ASSERT_TRUE(h.enregistrer(b));
    // Forgotten under a lower-case name; both of A.MVQ's games go.
    ASSERT_TRUE(h.oublier(QStringLiteral("a.mvq")));
    EXPECT_TRUE(h.dernieresPoses(QStringLiteral("A.MVQ")).empty());
    EXPECT_EQ(h.dernieresPoses(QStringLiteral("B.MVQ")).size(), 1u);
    const auto parties = h.dernieresParties(10);
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].fichier, QStringLiteral("B.MVQ"));
    // Only B's game is left in the totals: question 8 is gone, and question 7 keeps only B's one
    // wrong answer.
    const auto bilan = h.bilanQuestions();
    EXPECT_EQ(bilan.count(8), 0u);
    ASSERT_EQ(bilan.count(7), 1u);
    EXPECT_EQ(bilan.at(7).posee, 1);
    EXPECT_EQ(bilan.at(7).justes, 0);
    EXPECT_EQ(bilan.at(7).reponses, 1);
}

// The last uses of a file's questions stay in memory once read: each later
// reading gives what a fresh one would, whoever stored or forgot games.
TEST(Historique, TheLastUsesKeptInMemoryFollowTheDatabase)
{
    TempProgramDir dir;
    Historique h(dir.path());
    // A second writer on the same folder, so h's kept table must notice writes it did not make.
    Historique autre(dir.path()); // another game program on the same folder
    Partie g1 = partie(QStringLiteral("A.MVQ"),
                       {posee(7, "T", Reponse::Juste), posee(8, "T", Reponse::Fausse)});
    ASSERT_TRUE(h.enregistrer(g1));
    using Table = std::map<std::int64_t, std::int64_t>;
    // lu reads through h, whose result may be kept in memory. verite opens a fresh read-only
    // Historique each time.
    auto lu = [&] {
        const auto &m = h.dernieresPoses(QStringLiteral("a.mvq"));
        return Table(m.begin(), m.end());
    };
    auto verite = [&] {
        Historique lecteur(dir.path(), Historique::Acces::Lecture);
        const auto &m = lecteur.dernieresPoses(QStringLiteral("A.MVQ"));
        return Table(m.begin(), m.end());
    };
    EXPECT_EQ(lu(), (Table{{7, g1.id}, {8, g1.id}}));

    Partie g2 = partie(QStringLiteral("A.MVQ"),
                       {posee(8, "T", Reponse::Juste), posee(9, "T", Reponse::Juste)});
    Partie b = partie(QStringLiteral("B.MVQ"), {posee(7, "T", Reponse::Juste)});
    ASSERT_TRUE(autre.enregistrer(g2));
    ASSERT_TRUE(autre.enregistrer(b));
    // g2 moves 8 and adds 9, while b is for B.MVQ and leaves 7 with g1.
    EXPECT_EQ(lu(), (Table{{7, g1.id}, {8, g2.id}, {9, g2.id}}));

    Partie g3 = partie(QStringLiteral("A.MVQ"), {posee(7, "T", Reponse::Juste)});
    ASSERT_TRUE(h.enregistrer(g3));
    EXPECT_EQ(lu(), (Table{{7, g3.id}, {8, g2.id}, {9, g2.id}}));
    EXPECT_EQ(lu(), verite());

    // Forgotten by the other program, then a new game: only that one is left.
    ASSERT_TRUE(autre.oublier(QStringLiteral("A.MVQ")));
    Partie g4 = partie(QStringLiteral("A.MVQ"), {posee(9, "T", Reponse::Fausse)});
    ASSERT_TRUE(autre.enregistrer(g4));
    // After autre forgets the file, the entries h kept from g1, g2 and g3 are gone; only g4's
    // question 9 is left.
    EXPECT_EQ(lu(), (Table{{9, g4.id}}));
    ASSERT_TRUE(autre.oublier(QStringLiteral("A.MVQ")));
    EXPECT_EQ(lu(), Table{});
    EXPECT_EQ(lu(), verite());
}

TEST(Historique, ThePlayersComeMostRecentFirst)
{
    TempProgramDir dir;
    Historique h(dir.path());
    const std::vector<std::vector<JoueurPartie>> jeux = {
        {{"BRUNO", 50, 0, 1}, {"ALICE", 40, 0, 2}}, {{"ZOE", 70, 0, 1}}, {{"alice", 60, 0, 1}}};
    for (const auto &joueurs : jeux) {
        Partie p = partie(QStringLiteral("A.MVQ"), {posee(7, "T", Reponse::Juste)}, joueurs);
        ASSERT_TRUE(h.enregistrer(p));
    }
    // Ordered by each player's latest game: ALICE played in the third, ZOE in the second, BRUNO
    // only in the first. ALICE appears once even though she also played in the first.
    EXPECT_EQ(h.joueurs(), (QStringList{"ALICE", "ZOE", "BRUNO"}));
    // The argument limits the list to the first two.
    EXPECT_EQ(h.joueurs(2), (QStringList{"ALICE", "ZOE"}));
}

// Names are compared without case nor accents: "LEA" and "LÉA" are one
// player, listed once under the most recent spelling, charted together.
TEST(Historique, APlayerIsOneWhateverTheAccents)
{
    // Blanks around the name, case and accents are dropped from the key.
    EXPECT_EQ(cleJoueur(QStringLiteral(" Léa ")), cleJoueur(QStringLiteral("LEA")));
    EXPECT_EQ(cleJoueur(QStringLiteral("ÉLOÏSE")), QStringLiteral("ELOISE"));
    EXPECT_NE(cleJoueur(QStringLiteral("LEA")), cleJoueur(QStringLiteral("LEO")));
    TempProgramDir dir;
    Historique h(dir.path());
    const std::vector<std::vector<JoueurPartie>> jeux = {
        {{"LEA", 50, 0, 1}}, {{"LEO", 10, 0, 1}}, {{"LÉA", 70, 0, 1}}};
    for (const auto &joueurs : jeux) {
        Partie p = partie(QStringLiteral("A.MVQ"), {posee(7, "T", Reponse::Juste)}, joueurs);
        ASSERT_TRUE(h.enregistrer(p));
    }
    // LÉA is the spelling from the latest of that player's games, so it replaces LEA. LEO, played
    // in between, is a separate player.
    EXPECT_EQ(h.joueurs(), (QStringList{"LÉA", "LEO"}));
    const auto points = h.progression(QStringLiteral("lea"));
    ASSERT_EQ(points.size(), 2u);
    // Both games of the same player, oldest first: 50, then 70.
    EXPECT_EQ(points[0].pourcentage, 50);
    EXPECT_EQ(points[1].pourcentage, 70);
    EXPECT_EQ(h.themesJoueur(QStringLiteral("Léa")).front().reponses, 2);
}

TEST(Historique, ADamagedDatabaseIsSetAsideAndANewOneStarts)
{
    struct Cas {
        const char *quoi;
        QByteArray octets;
    };
    QByteArray tronquee;
    {
        TempProgramDir d;
        {
            Historique h(d.path());
            Partie p = partie(QStringLiteral("X.MVQ"), {posee(1, "T", Reponse::Juste)});
            ASSERT_TRUE(h.enregistrer(p));
        }
        tronquee = d.read(QString::fromLatin1(NomFichier));
        // 3000 bytes from offset 100 are overwritten with one filler byte, inside a real database
        // written just above.
        tronquee.replace(100, 3000, QByteArray(3000, '\xA5')); // pages overwritten
    }
    const Cas cas[] = {
        {"not a database", QByteArray("Ceci n'est pas une base SQLite.\n").repeated(100)},
        {"pages overwritten", tronquee},
    };
    for (const Cas &c : cas) {
        TempProgramDir dir;
        // The damaged bytes are in place before Historique opens the folder.
        dir.write(QString::fromLatin1(NomFichier), c.octets);
        Historique h(dir.path());
        // Still available: the damaged file is moved aside and a new database is started.
        EXPECT_TRUE(h.disponible()) << c.quoi;
        const QString m = h.prendreMessage();
        EXPECT_TRUE(m.contains(QStringLiteral("endommagé"))) << c.quoi << m.toStdString();
        EXPECT_TRUE(m.contains(QFileInfo(h.copieEndommagee()).fileName())) << c.quoi;
        QFile aside(h.copieEndommagee());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << c.quoi;
        // The copy set aside holds the old bytes unchanged.
        EXPECT_EQ(aside.readAll(), c.octets) << c.quoi << ": the old file is kept as it was";
        Partie p = partie(QStringLiteral("X.MVQ"), {posee(1, "T", Reponse::Juste)});
        EXPECT_TRUE(h.enregistrer(p)) << c.quoi;
        // The new database holds only the game stored after the damage.
        EXPECT_EQ(h.nombreParties(), 1) << c.quoi;
    }
}

TEST(Historique, ANewerDatabaseIsLeftAloneAndSaidOnce)
{
    TempProgramDir dir;
    const QString chemin = dir.file(QString::fromLatin1(NomFichier));
    // A version table holding 99 and a table this code does not create.
    executer(chemin, {"CREATE TABLE version (numero INTEGER NOT NULL)",
                      "INSERT INTO version VALUES (99)", "CREATE TABLE avenir (x)"});
    const QByteArray avant = dir.read(QString::fromLatin1(NomFichier));
    Historique h(dir.path());
    Partie p = partie(QStringLiteral("X.MVQ"), {posee(1, "T", Reponse::Juste)});
    EXPECT_FALSE(h.enregistrer(p));
    // Reads also give nothing from that database.
    EXPECT_TRUE(h.dernieresPoses(QStringLiteral("X.MVQ")).empty());
    const QString m = h.prendreMessage();
    EXPECT_TRUE(m.contains(QStringLiteral("version plus récente"))) << m.toStdString();
    EXPECT_FALSE(h.enregistrer(p));
    EXPECT_TRUE(h.prendreMessage().isEmpty()) << "said once";
    // The newer file is left byte for byte as it was, and no copy is made beside it.
    EXPECT_EQ(dir.read(QString::fromLatin1(NomFichier)), avant);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(Historique, ALockedDatabaseFailsAtOnceAndIsSaidOnce)
{
    TempProgramDir dir;
    Historique h(dir.path(), Historique::Acces::Ecriture, 0);
    ASSERT_TRUE(h.disponible());
    const QString nom = QStringLiteral("autre-partie");
    {
        QSqlDatabase autre = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        autre.setDatabaseName(h.chemin());
        ASSERT_TRUE(autre.open());
        QSqlQuery q(autre);
        // Another connection holds an exclusive lock, so the write through h cannot go through.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        Partie p = partie(QStringLiteral("X.MVQ"), {posee(1, "T", Reponse::Juste)});
        EXPECT_FALSE(h.enregistrer(p));
        const QString m = h.prendreMessage();
        EXPECT_TRUE(m.contains(QStringLiteral("autre partie"))) << m.toStdString();
        EXPECT_FALSE(h.enregistrer(p));
        EXPECT_TRUE(h.prendreMessage().isEmpty());
        // Releasing the lock lets h write again without reopening.
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        // The lock gone, the next game is stored again.
        EXPECT_TRUE(h.enregistrer(p));
        EXPECT_EQ(h.nombreParties(), 1);
    }
    // After the block, so that no QSqlDatabase or QSqlQuery still uses the connection.
    QSqlDatabase::removeDatabase(nom);
}

TEST(Historique, ReadingNeverCreatesTheDatabase)
{
    TempProgramDir dir;
    Historique h(dir.path(), Historique::Acces::Lecture);
    // With read access on an empty folder: not available, empty results, no file created and no
    // message. A missing database is not an error.
    EXPECT_FALSE(h.disponible());
    EXPECT_TRUE(h.bilanQuestions().empty());
    EXPECT_FALSE(QFile::exists(h.chemin()));
    EXPECT_TRUE(h.prendreMessage().isEmpty());
}

// A small tmpfs, full or read-only: where the system lets the test mount one.
TEST(Historique, AFullDiskOrAReadOnlyFolderIsSaidOnceAndLosesNothing)
{
    QTemporaryDir tmp;
    const QByteArray point = QFile::encodeName(tmp.path());
    // A 256 KiB tmpfs over the temporary folder. Mounting needs privileges the test may not have,
    // so it skips then.
    if (::mount("tmpfs", point.constData(), "tmpfs", 0, "size=262144") != 0)
        GTEST_SKIP() << "no right to mount a tmpfs here";
    // Runs even when an ASSERT leaves the test early, so the mount never outlives the test.
    struct Demontage {
        QByteArray p;
        ~Demontage() { ::umount2(p.constData(), MNT_DETACH); }
    } demontage{point};
    {
        Historique h(tmp.path());
        Partie p = partie(QStringLiteral("X.MVQ"), {posee(1, "T", Reponse::Juste)});
        // The first game is stored while there is still room.
        ASSERT_TRUE(h.enregistrer(p));
        // Filled up: a long game no longer fits.
        QFile plein(QDir(tmp.path()).filePath(QStringLiteral("plein")));
        ASSERT_TRUE(plein.open(QIODevice::WriteOnly));
        const QByteArray bloc(4096, 'x');
        // Writes 4096-byte blocks until a write or flush fails, so the medium is left full.
        while (plein.write(bloc) == bloc.size() && plein.flush()) {
        }
        plein.close();
        std::vector<QuestionPosee> beaucoup;
        // 2000 questions, each with its own theme, so the game needs more room than is left.
        for (int i = 0; i < 2000; ++i)
            beaucoup.push_back(posee(1000 + i, QStringLiteral("Thème %1").arg(i), Reponse::Juste));
        Partie grande = partie(QStringLiteral("X.MVQ"), beaucoup);
        EXPECT_FALSE(h.enregistrer(grande));
        const QString m = h.prendreMessage();
        EXPECT_TRUE(m.contains(QStringLiteral("disque est plein"))) << m.toStdString();
        EXPECT_FALSE(h.enregistrer(grande));
        EXPECT_TRUE(h.prendreMessage().isEmpty());
        // The failed write left the earlier game whole.
        EXPECT_EQ(h.nombreParties(), 1) << "the old history is whole";
        // Frees the space before the medium is remounted read-only.
        QFile::remove(plein.fileName());
    }
    ASSERT_EQ(::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    {
        Historique h(tmp.path());
        // An existing database can still be read on a read-only medium.
        EXPECT_EQ(h.nombreParties(), 1) << "read on a read-only medium";
        Partie p = partie(QStringLiteral("X.MVQ"), {posee(1, "T", Reponse::Juste)});
        EXPECT_FALSE(h.enregistrer(p));
        const QString m = h.prendreMessage();
        EXPECT_TRUE(m.contains(QStringLiteral("accessible en écriture"))) << m.toStdString();
    }
    QDir(tmp.path()).remove(QStringLiteral("malvido.db")); // fails quietly: read-only
    ASSERT_EQ(::mount(nullptr, point.constData(), nullptr, MS_REMOUNT, nullptr), 0);
    // The database is removed while the medium is writable, then the medium goes back to
    // read-only, so the next block starts with no database at all.
    QFile::remove(QDir(tmp.path()).filePath(QStringLiteral("malvido.db")));
    ASSERT_EQ(::mount(nullptr, point.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    {
        // No database yet on a read-only medium: none can be created.
        Historique h(tmp.path());
        EXPECT_FALSE(h.disponible());
        // Unlike the read-only folder case above, this message comes up when no database is there
        // yet.
        EXPECT_TRUE(h.prendreMessage().contains(QStringLiteral("accessible en écriture")));
    }
}
