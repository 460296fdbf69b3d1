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

    // Skipped by default: two answers, too long; --two-answers takes them.
    Sortie s = mvqsource({QStringLiteral("import"), base, gift});
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("Questions à ajouter : 5")))
        << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("ligne 57 : accolade « { » sans accolade « } »")));
    EXPECT_TRUE(s.texte.contains(QStringLiteral("5 question(s) ajoutée(s)")));
    EXPECT_EQ(d.read(QStringLiteral("CLASSE.MVQ")).size(), 5 * FicheQuestion::Taille);

    s = mvqsource({QStringLiteral("import"), base, gift, QStringLiteral("--two-answers"),
                   QStringLiteral("--format"), QStringLiteral("gift")});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(d.read(QStringLiteral("CLASSE.MVQ")).size(), 11 * FicheQuestion::Taille);

    // Nothing to import: the report, a non-zero exit, the file as it was.
    d.write(QStringLiteral("rien.gift"), "Vrai ? {T}\n");
    s = mvqsource({QStringLiteral("import"), base, d.file(QStringLiteral("rien.gift"))});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.texte.contains(QStringLiteral("ligne 1 : question vrai/faux : non reprise")));
    EXPECT_TRUE(s.texte.contains(QStringLiteral("aucune question importée")));
    EXPECT_EQ(d.read(QStringLiteral("CLASSE.MVQ")).size(), 11 * FicheQuestion::Taille);

    s = mvqsource({QStringLiteral("import"), base, d.file(QStringLiteral("absent.csv"))});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.texte.contains(QStringLiteral("n'existe pas")));
    s = mvqsource(
        {QStringLiteral("import"), base, gift, QStringLiteral("--format"), QStringLiteral("docx")});
    EXPECT_EQ(s.code, 2);

    s = mvqsource({QStringLiteral("export"), base, d.file(QStringLiteral("sortie.xml"))});
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
    EXPECT_TRUE(s.texte.contains(QStringLiteral("Questions exportées en Moodle XML : 11")));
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

} // namespace
