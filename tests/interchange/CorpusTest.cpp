// SPDX-License-Identifier: GPL-3.0-or-later
// Teachers' files as their tools and habits write them (learning platform
// exports with HTML, GIFT with markers and escapes, Aiken, French
// spreadsheets in three encodings, an online-quiz template): the questions
// that are multiple choice with one right answer, or true/false, come in,
// none damaged; and what we export, gift-pegjs reads.
#include "Cp1252.h"
#include "Export.h"
#include "Import.h"
#include "TestSupport.h"
#include "Texte.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

struct Fichier {
    const char *nom;
    int questions; // all the questions the file holds
    int visees;    // multiple choice with one right answer, or true/false
};

// Counted by hand, question by question.
constexpr Fichier kCorpus[] = {
    {"svt-4e.gift", 18, 14},          {"histoire-3e.aiken.txt", 10, 10},
    {"geographie-moodle.xml", 10, 7}, {"quiz-kahoot.csv", 10, 9},
    {"qcm-francais-6e.csv", 12, 12},  {"revisions-brevet.csv", 8, 8},
    {"citoyennete.csv", 10, 10},      {"physique-chimie-3e.gift", 11, 10},
    {"english-vocabulary.txt", 8, 8}, {"demo-bank-english.xml", 10, 6},
};

struct Import {
    echange::Lecture lecture;
    echange::Preparation p;
};

// The choices a teacher makes for a whole bank: two-answer cards, cuts,
// one theme for what gets no slot.
Import importer(const QString &nom)
{
    QByteArray octets;
    QString erreur;
    const QString chemin = QStringLiteral(INTERCHANGE_CORPUS "/") + nom;
    EXPECT_TRUE(echange::lireSource(chemin, octets, erreur)) << erreur.toStdString();
    Import i;
    i.lecture = echange::lire(echange::deviner(octets, chemin), octets);
    echange::OptionsImport o;
    o.deuxReponses = true;
    o.couper = true;
    o.themeSansPlace = 0;
    i.p = echange::preparer(i.lecture, {}, {}, QStringLiteral(INTERCHANGE_CORPUS),
                            QStringLiteral("/nonexistent-malvido/M"), QFileInfo(nom).baseName(), o);
    return i;
}

// What a field holds that a person would not read as text.
QString defaut(const QString &t)
{
    static const QRegularExpression balise(QStringLiteral("<\\s*/?\\s*[A-Za-z][^>]*>"));
    static const QRegularExpression entite(QStringLiteral("&(#\\d+|#x[0-9a-fA-F]+|[a-zA-Z]+);"));
    static const QRegularExpression marqueur(QStringLiteral("\\[(html|moodle|plain|markdown)\\]"));
    if (balise.match(t).hasMatch())
        return QStringLiteral("balise");
    if (entite.match(t).hasMatch())
        return QStringLiteral("entité");
    if (marqueur.match(t).hasMatch())
        return QStringLiteral("marqueur");
    for (const QChar c : t)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return QStringLiteral("caractère de contrôle");
    if (t != t.simplified() && t.contains(QStringLiteral("  ")))
        return QStringLiteral("espaces doubles");
    return {};
}

// A field shorter than its source is cut after a whole word and says so.
bool coupeAUnMot(const QString &champ, const QString &source)
{
    const QString s = echange::texte::uneLigne(echange::texte::versCp1252(source));
    if (champ == s)
        return true;
    if (!champ.endsWith(QChar(0x2026)))
        return false;
    const QString debut = champ.chopped(1);
    if (!s.startsWith(debut) || s.size() <= debut.size())
        return false;
    const QChar suivant = s[debut.size()];
    return !suivant.isLetterOrNumber();
}

TEST(Corpus, LesQuestionsDesEnseignantsEntrent)
{
    int visees = 0, entrees = 0, questions = 0;
    for (const Fichier &f : kCorpus) {
        SCOPED_TRACE(f.nom);
        const Import i = importer(QString::fromUtf8(f.nom));
        const echange::Preparation &p = i.p;
        EXPECT_TRUE(p.erreur.isEmpty()) << p.erreur.toStdString();
        // What came in never outnumbers the questions aimed at.
        EXPECT_LE(int(p.cartes.size()), f.visees) << p.rapport().join(u'\n').toStdString();
        std::printf("  %-26s %2zu / %2d visées (%d questions)\n", f.nom, p.cartes.size(), f.visees,
                    f.questions);
        visees += f.visees;
        entrees += int(p.cartes.size());
        questions += f.questions;
        for (const echange::CarteImportee &c : p.cartes) {
            const FicheQuestion &r = c.carte;
            const echange::QuestionLue &q = i.lecture.questions[size_t(c.source)];
            SCOPED_TRACE(c.lieu.toStdString() + " " + r.Question.toStdString());
            EXPECT_FALSE(r.Question.isEmpty());
            // No empty answer outside a two-answer card's third.
            EXPECT_FALSE(r.Reponses[0].isEmpty());
            EXPECT_FALSE(r.Reponses[1].isEmpty());
            EXPECT_TRUE(!r.Reponses[2].isEmpty() || (r.bonneReponse() != 3 && c.reponses[2] < 0));
            for (const QString &t :
                 {r.Question, r.Reponses[0], r.Reponses[1], r.Reponses[2], r.Explication})
                EXPECT_EQ(defaut(t), QString()) << t.toStdString();
            EXPECT_TRUE(coupeAUnMot(r.Question, q.question)) << r.Question.toStdString();
            for (int k = 0; k < 3; ++k) {
                if (c.reponses[size_t(k)] >= 0) {
                    EXPECT_TRUE(
                        coupeAUnMot(r.Reponses[size_t(k)], q.reponses[c.reponses[size_t(k)]]));
                }
            }
            // The right answer is the source's right answer, never cut.
            ASSERT_GE(r.bonneReponse(), 1);
            EXPECT_EQ(c.reponses[size_t(r.bonneReponse() - 1)], q.bonne);
            EXPECT_EQ(r.Reponses[size_t(r.bonneReponse() - 1)],
                      echange::texte::uneLigne(echange::texte::versCp1252(q.reponses[q.bonne])));
        }
    }
    std::printf("  questions visées entrées : %d / %d (%.1f %%), sur %d questions en tout\n",
                entrees, visees, 100.0 * entrees / visees, questions);
    EXPECT_GE(entrees * 10, visees * 9);
}

// The exports of the corpus' cards (two-answer cards included) and of
// cards with every character that needs escaping, read by gift-pegjs.
TEST(Corpus, GiftPegjsLitNosExports)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString lecteur = QStringLiteral(NODE_TESTS "/lire_gift.js");
    if (node.isEmpty() ||
        !QFileInfo::exists(QStringLiteral(NODE_TESTS "/node_modules/gift-pegjs/package.json")))
        GTEST_SKIP() << "node or tests/node/node_modules (npm ci) missing";
    std::vector<echange::CarteExport> cartes;
    int deux = 0;
    for (const Fichier &f : kCorpus) {
        const Import i = importer(QString::fromUtf8(f.nom));
        for (const auto &c : i.p.cartes) {
            deux += c.carte.Reponses[2].isEmpty();
            cartes.push_back({c.carte, i.p.themes.nom(c.carte.NumTheme), {}, {}});
        }
    }
    ASSERT_GT(deux, 5);
    FicheQuestion pieges = makeQuestion(1, 2, QStringLiteral("p"));
    pieges.Question = QStringLiteral("[html] a~b=c#d{e}f\\g :: -> <b>&amp; ?");
    pieges.Reponses = {QStringLiteral("%50% x"), QStringLiteral("[moodle]y"),
                       QStringLiteral("//z")};
    pieges.Explication = QStringLiteral("#### fin\\");
    cartes.push_back({pieges, QStringLiteral("Pièges / et // barres"), {}, {}});
    TempProgramDir d;
    d.write(QStringLiteral("corpus.gift"),
            echange::ecrireGift(cartes, QStringLiteral("A,B,C.MVQ")));
    QProcess p;
    p.start(node, {lecteur, d.file(QStringLiteral("corpus.gift"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("questions: %1").arg(cartes.size())))
        << sortie.toStdString();
    // And back: the same cards.
    echange::OptionsImport o;
    o.themeSansPlace = 0;
    const auto relu = echange::preparer(echange::lireGift(d.read(QStringLiteral("corpus.gift"))),
                                        {}, {}, {}, {}, QStringLiteral("x"), o);
    ASSERT_EQ(relu.cartes.size(), cartes.size()) << relu.rapport().join(u'\n').toStdString();
    for (size_t i = 0; i < cartes.size(); ++i)
        EXPECT_EQ(relu.cartes[i].carte.Reponses, cartes[i].carte.Reponses) << i;
}

} // namespace
