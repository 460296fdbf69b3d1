// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-file operations read the file mapped in memory and write
// through one reused buffer. Whatever they write must be, byte for byte,
// what a plain record-by-record pass gives: on files with damaged themes,
// marks of every kind, a trailing partial record, and sizes that cross the
// buffers' edges.
#include "FicheQuestion.h"
#include "Fiches.h"
#include "FichierFiches.h"
#include "LittleEndian.h"
#include "Recherche.h"
#include "SelectionQuestions.h"
#include "TestSupport.h"
#include "Transfert.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <vector>

namespace
{

constexpr qint64 T = FicheQuestion::Taille;

// `nombre` records whose theme byte runs through 0..8 and damaged values,
// with marks 0, 1, -1 and 2 and a few question texts, then `reste` bytes of
// a partial record.
QByteArray fichier(int nombre, int reste)
{
    static const std::array<std::uint8_t, 13> themes{0, 3, 9, 8, 1, 200, 4, 4, 2, 255, 7, 5, 6};
    static const std::array<std::int16_t, 5> marques{0, 1, 0, -1, 2};
    const char *questions[] = {"Où est l'ÉLÉPHANT rose ?", "  Le chat", "Été indien",
                               "Capitale de la France ?", "rose"};
    QByteArray tout;
    for (int i = 0; i < nombre; ++i) {
        FicheQuestion r = makeQuestion(0, 1 + i % 3, QString::number(i));
        r.Question = QString::fromUtf8(questions[i % 5]) + QStringLiteral(" n°%1").arg(i % 7);
        if (i % 11 == 4)
            r.Question = QString::fromUtf8(questions[i % 5]); // ends on the text itself
        r.NumTheme = themes[size_t(i) % themes.size()];
        r.Marque = marques[size_t(i) % marques.size()];
        QByteArray octets = r.encode();
        if (i % 6 == 5) // padded with zero bytes rather than spaces
            for (int k = FicheQuestion::LgQuestion - 1;
                 k >= 0 && octets[FicheQuestion::OffQuestion + k] == ' '; --k)
                octets[FicheQuestion::OffQuestion + k] = '\0';
        tout += octets;
    }
    for (int k = 0; k < reste; ++k)
        tout += char('a' + k % 26);
    return tout;
}

// The same records grouped by theme, as a sort leaves them: a theme's
// records then make runs longer than the buffers.
QByteArray groupes(const QByteArray &tout)
{
    const qint64 n = tout.size() / T;
    QByteArray trie;
    for (int th = 0; th < 256; ++th)
        for (qint64 i = 0; i < n; ++i)
            if (static_cast<uchar>(tout[i * T + 781]) == th)
                trie += tout.mid(i * T, T);
    return trie + tout.mid(n * T);
}

struct Taille {
    int nombre;
    int reste;
};
// Empty, one record, a partial record alone, and files larger than the
// buffers (1305 records to a MiB, 326 to a 256 KiB block).
const Taille Tailles[] = {{0, 0}, {1, 0}, {0, 500}, {40, 100}, {2800, 0}, {2800, 802}};

QByteArray record(const QByteArray &tout, qint64 n)
{
    return tout.mid((n - 1) * T, T);
}

int theme(const QByteArray &tout, qint64 n)
{
    return static_cast<uchar>(tout[(n - 1) * T + 781]);
}

} // namespace

TEST(MemesOctets, SelectionDeLancement)
{
    for (const Taille &t : Tailles)
        for (const bool trie : {false, true}) {
            SCOPED_TRACE(testing::Message() << t.nombre << " records + " << t.reste
                                            << (trie ? ", grouped by theme" : ""));
            TempProgramDir dir;
            const QByteArray tout =
                trie ? groupes(fichier(t.nombre, t.reste)) : fichier(t.nombre, t.reste);
            dir.write("BASE.MVQ", tout);
            const qint64 n = tout.size() / T;

            ChoixThemes tous;
            ChoixThemes perso;
            perso.genre = ChoixThemes::Genre::Perso;
            perso.perso = {true, false, true, true, true, true, false, true, true};
            ChoixThemes un;
            un.genre = ChoixThemes::Genre::Theme;
            un.theme = 4;
            ChoixThemes endommage = un; // a theme number no menu offers
            endommage.theme = 200;
            for (const ChoixThemes &c : {tous, perso, un, endommage}) {
                QByteArray attendu;
                for (int th = 0; th < 256; ++th) {
                    const bool pris = c.genre == ChoixThemes::Genre::Perso
                                          ? th < 9 && c.perso[size_t(th)]
                                      : c.genre == ChoixThemes::Genre::Theme ? th == c.theme
                                                                             : th == 0;
                    for (qint64 i = 1; i <= n && pris; ++i)
                        if (c.genre == ChoixThemes::Genre::Tous || theme(tout, i) == th)
                            attendu += record(tout, i);
                }
                const ResultatSelection r =
                    selectionnerQuestions(dir.file("BASE.MVQ"), dir.file("BASE.TMP"), c);
                ASSERT_TRUE(r.ok) << r.erreur.toStdString();
                EXPECT_EQ(r.nombre, attendu.size() / T);
                EXPECT_EQ(dir.read("BASE.TMP"), attendu);
                EXPECT_EQ(dir.read("BASE.MVQ"), tout);
            }
        }
}

TEST(MemesOctets, TransfertVersUnFichierNeufOuExistant)
{
    for (const Taille &t : Tailles) {
        SCOPED_TRACE(testing::Message() << t.nombre << " records + " << t.reste);
        TempProgramDir dir;
        const QByteArray tout = fichier(t.nombre, t.reste);
        dir.write("SOURCE.MVQ", tout);
        const QByteArray cartes = tout.first(tout.size() / T * T);
        // An existing destination with damaged themes and marks of its own.
        const QByteArray ancien = fichier(3, 0);
        for (const transfert::Choix choix : {transfert::Choix::Toutes, transfert::Choix::Marquees,
                                             transfert::Choix::EntreMarques}) {
            for (const bool existe : {false, true}) {
                SCOPED_TRACE(testing::Message() << int(choix) << (existe ? " existing" : " new"));
                QFile::remove(dir.file("DEST.MVQ"));
                if (existe)
                    dir.write("DEST.MVQ", ancien);
                QByteArray attendu = existe ? ancien : QByteArray();
                const std::vector<qint64> choisies = transfert::selection(cartes, choix);
                for (const qint64 n : choisies) {
                    QByteArray r = record(tout, n);
                    le::writeI16(r.data() + FicheQuestion::OffMarque, 0);
                    attendu += r;
                }
                const transfert::Resultat r =
                    transfert::transferer(dir.file("SOURCE.MVQ"), dir.file("DEST.MVQ"), choix);
                ASSERT_TRUE(r.ok) << r.erreur.toStdString();
                EXPECT_EQ(r.nombre, qint64(choisies.size()));
                if (existe && choisies.empty())
                    EXPECT_EQ(dir.read("DEST.MVQ"), ancien);
                else
                    EXPECT_EQ(dir.read("DEST.MVQ"), attendu);
                EXPECT_EQ(dir.read("SOURCE.MVQ"), tout);
            }
        }
    }
}

TEST(MemesOctets, SuppressionEtTriSurDisqueCommeEnMemoire)
{
    for (const Taille &t : Tailles) {
        SCOPED_TRACE(testing::Message() << t.nombre << " records + " << t.reste);
        TempProgramDir dir;
        const QByteArray tout = fichier(t.nombre, t.reste);
        const qint64 n = tout.size() / T;
        for (const qint64 carte : {qint64(1), n / 2, n, n + 1}) {
            dir.write("BASE.MVQ", tout);
            ASSERT_TRUE(fiches::supprimer(dir.file("BASE.MVQ"), carte));
            EXPECT_EQ(dir.read("BASE.MVQ"), fiches::contenuSansFiche(tout, carte));
        }
        // The sort, against the plain rule: themes 0..8, then every damaged
        // record, each group in file order, then the partial record.
        QByteArray trie;
        for (int th = 0; th <= 9; ++th)
            for (qint64 i = 1; i <= n; ++i)
                if (qMin(theme(tout, i), 9) == th)
                    trie += record(tout, i);
        trie += tout.sliced(n * T);
        dir.write("BASE.MVQ", tout);
        ASSERT_TRUE(fiches::trierParTheme(dir.file("BASE.MVQ")));
        EXPECT_EQ(dir.read("BASE.MVQ"), trie);
        EXPECT_EQ(fiches::contenuTrieParTheme(tout), trie);
    }
}

TEST(MemesOctets, ComptesEtRecherche)
{
    for (const Taille &t : Tailles) {
        SCOPED_TRACE(testing::Message() << t.nombre << " records + " << t.reste);
        TempProgramDir dir;
        const QByteArray tout = fichier(t.nombre, t.reste);
        dir.write("BASE.MVQ", tout);
        const qint64 n = tout.size() / T;

        std::array<int, 9> parTheme{};
        int endommagees = 0;
        for (qint64 i = 1; i <= n; ++i)
            ++(theme(tout, i) <= 8 ? parTheme[size_t(theme(tout, i))] : endommagees);
        const ComptesQuestions menu = compterQuestions(dir.file("BASE.MVQ"));
        EXPECT_EQ(menu.parTheme, parTheme);
        EXPECT_EQ(menu.total, n);
        FichierFiches f;
        ASSERT_TRUE(f.open(dir.file("BASE.MVQ")));
        const fiches::Comptage editeur = fiches::compter(f);
        EXPECT_EQ(editeur.parTheme, parTheme);
        EXPECT_EQ(editeur.endommagees, endommagees);
        f.close();

        // Texts at the start, inside, at the very end of a question, with
        // a trailing space that only the padding would give, and never there.
        const char *textes[] = {"éléphant", "ÉLÉPHANT ROSE", "le chat", "rose ?", "rose",
                                "rose ",    " n°3",          "été",     "E",      "zèbre"};
        for (const char *texte : textes) {
            const QString cherche = QString::fromUtf8(texte);
            SCOPED_TRACE(texte);
            const recherche::Test test = recherche::texteDansQuestion(cherche);
            for (const int depuis : {0, 1, int(n / 2), int(n)}) {
                std::optional<int> attendu;
                auto essayer = [&](qint64 i) {
                    const QString q = FicheQuestion::decode(record(tout, i)).Question;
                    if (!attendu && q.toLower().contains(cherche.toLower()))
                        attendu = int(i);
                };
                for (qint64 i = qMax(1, depuis + 1); i <= n; ++i)
                    essayer(i);
                for (qint64 i = 1; depuis > 1 && i <= qMin<qint64>(depuis, n); ++i)
                    essayer(i);
                EXPECT_EQ(recherche::suivante(dir.file("BASE.MVQ"), depuis, int(n), test), attendu)
                    << "from " << depuis;
            }
        }
    }
}
