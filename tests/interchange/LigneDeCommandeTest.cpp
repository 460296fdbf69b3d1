// SPDX-License-Identifier: GPL-3.0-or-later
// mvqsource import and export: the same report as the editor, a non-zero
// exit when nothing could be imported.
#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace
{

struct Sortie {
    int code;
    QString texte;
};

Sortie mvqsource(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(MVQSOURCE), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(LigneDeCommande, ImportPuisExport)
{
    TempProgramDir d;
    const QString base = d.file(QStringLiteral("CLASSE.MVQ"));
    const QString gift = QStringLiteral(INTERCHANGE_DATA "/classe.gift");

    // Skipped by default: two answers (the report names the option that
    // takes them); --two-answers takes them.
    Sortie s = mvqsource({QStringLiteral("import"), base, gift});
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("Questions à ajouter : 6")))
        << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("ligne 57 : accolade « { » sans accolade « } »")));
    EXPECT_TRUE(s.texte.contains(QStringLiteral("--two-answers reprend les questions vrai/faux")));
    EXPECT_FALSE(s.texte.contains(QStringLiteral("cochez"), Qt::CaseInsensitive));
    EXPECT_TRUE(s.texte.contains(QStringLiteral("6 question(s) ajoutée(s)")));
    EXPECT_EQ(d.read(QStringLiteral("CLASSE.MVQ")).size(), 6 * FicheQuestion::Taille);

    // The same file again: only what was left out comes in, the rest is
    // already there.
    s = mvqsource({QStringLiteral("import"), base, gift, QStringLiteral("--two-answers"),
                   QStringLiteral("--format"), QStringLiteral("gift")});
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.texte.contains(QStringLiteral("ligne 6 : déjà présente")))
        << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("--duplicates reprend aussi")));
    EXPECT_EQ(d.read(QStringLiteral("CLASSE.MVQ")).size(), 8 * FicheQuestion::Taille);

    // Nothing to import: the report, a non-zero exit, the file as it was.
    d.write(QStringLiteral("rien.gift"), "Vrai ? {T}\n");
    s = mvqsource({QStringLiteral("import"), base, d.file(QStringLiteral("rien.gift"))});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.texte.contains(QStringLiteral("ligne 1 : question vrai/faux : les cartes à deux "
                                                "réponses ne sont pas acceptées")))
        << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("aucune question importée")));
    EXPECT_EQ(d.read(QStringLiteral("CLASSE.MVQ")).size(), 8 * FicheQuestion::Taille);

    // The imported file passes the check of a question file.
    s = mvqsource({QStringLiteral("check"), base});
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("mvqsource check : 0 erreur(s)")));

    s = mvqsource({QStringLiteral("import"), base, d.file(QStringLiteral("absent.csv"))});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.texte.contains(QStringLiteral("n'existe pas")));
    s = mvqsource(
        {QStringLiteral("import"), base, gift, QStringLiteral("--format"), QStringLiteral("docx")});
    EXPECT_EQ(s.code, 2);

    s = mvqsource({QStringLiteral("export"), base, d.file(QStringLiteral("sortie.xml"))});
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("Questions exportées en Moodle XML : 8")));
    s = mvqsource({QStringLiteral("export"), base, d.file(QStringLiteral("sortie.txt")),
                   QStringLiteral("--marked")});
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.texte.contains(QStringLiteral("Questions exportées en Aiken : 0")));

    // The export imports back into a new file, card for card.
    s = mvqsource({QStringLiteral("import"), d.file(QStringLiteral("COPIE.MVQ")),
                   d.file(QStringLiteral("sortie.xml"))});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(d.read(QStringLiteral("COPIE.MVQ")), d.read(QStringLiteral("CLASSE.MVQ")));
}

TEST(LigneDeCommande, CheckDUnFichierDeQuestions)
{
    TempProgramDir d;
    FicheQuestion deux = makeQuestion(0, 1, QStringLiteral("d"));
    deux.Reponses[2].clear();
    FicheQuestion vide = makeQuestion(0, 1, QStringLiteral("v"));
    vide.Reponses[1].clear();
    FicheQuestion ligne = makeQuestion(1, 2, QStringLiteral("l"));
    ligne.Question = QStringLiteral("Deux\nlignes ?");
    d.writeQuestions(QStringLiteral("PROF.MVQ"),
                     {makeQuestion(0, 2, QStringLiteral("a")), deux, vide, ligne});
    const Sortie s = mvqsource({QStringLiteral("check"), d.file(QStringLiteral("PROF.MVQ"))});
    EXPECT_EQ(s.code, 1);
    // A two-answer card is sound; an empty second answer or a line break is not.
    EXPECT_FALSE(s.texte.contains(QStringLiteral("PROF.MVQ:2: réponse 3 vide")))
        << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("PROF.MVQ:3: réponse 2 vide")));
    EXPECT_TRUE(s.texte.contains(
        QStringLiteral("PROF.MVQ:4: question : retour à la ligne ou caractère de contrôle")));
    EXPECT_TRUE(s.texte.contains(QStringLiteral("mvqsource check : 2 erreur(s)")));
}

} // namespace
