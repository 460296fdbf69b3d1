// SPDX-License-Identifier: GPL-3.0-or-later
// A failed file operation is explained in French by its cause.
#include "RaisonErreur.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

TEST(RaisonErreur, ChaqueCauseCourante)
{
    const struct {
        int numero;
        const char *attendu;
    } cas[] = {
        {ENOSPC, "plus de place sur le disque"},
        {EROFS, "lecture seule"},
        {EACCES, "permission refusée"},
        {EISDIR, "dossier"},
        {ENOENT, "n'existe pas"},
        {EFBIG, "taille maximale"},
        {EDQUOT, "quota"},
    };
    for (const auto &c : cas) {
        EXPECT_TRUE(erreurs::raisonSysteme(c.numero).contains(QString::fromUtf8(c.attendu)))
            << c.numero << " " << erreurs::raisonSysteme(c.numero).toStdString();
        // Also when only the system's (English) text is known.
        EXPECT_TRUE(erreurs::raisonFichier(QString(), 0,
                                           QStringLiteral("Erreur : ") +
                                               QString::fromLocal8Bit(std::strerror(c.numero)))
                        .contains(QString::fromUtf8(c.attendu)))
            << c.numero;
    }
    EXPECT_TRUE(erreurs::raisonSysteme(0).isEmpty());
    EXPECT_TRUE(erreurs::raisonSysteme(EHWPOISON).contains(QString::number(EHWPOISON)));
    // Qt's own wording of a full disk.
    EXPECT_TRUE(erreurs::raisonFichier(QString(), 0, QStringLiteral("No space left on device"))
                    .contains(QStringLiteral("plus de place")));
    EXPECT_FALSE(erreurs::raisonFichier(QString(), 0, QStringLiteral("Unknown error")).isEmpty());
}

TEST(RaisonErreur, CeQueLeCheminDesigne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dossier = tmp.filePath(QStringLiteral("Import"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    // A folder where a file was expected, whatever error text came with it.
    EXPECT_EQ(erreurs::raisonFichier(dossier, 0, QStringLiteral("Unknown error")),
              QStringLiteral("c'est un dossier, pas un fichier"));
    const QString tube = tmp.filePath(QStringLiteral("TUBE.MVQ"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    EXPECT_EQ(erreurs::raisonFichier(tube), QStringLiteral("ce n'est pas un fichier ordinaire"));

    // A device's own error text, and the number when the caller has it.
    QFile absent(tmp.filePath(QStringLiteral("rien/BASE.MVQ")));
    ASSERT_FALSE(absent.open(QIODevice::ReadOnly));
    EXPECT_TRUE(erreurs::raisonFichier(absent).contains(QStringLiteral("n'existe pas")))
        << erreurs::raisonFichier(absent).toStdString();
    EXPECT_TRUE(erreurs::raisonFichier(tmp.filePath(QStringLiteral("x")), ENOSPC)
                    .contains(QStringLiteral("plus de place")));
}

// A reason worded here keeps its words when it is explained again.
TEST(RaisonErreur, UneRaisonDejaDonneeResteTelleQuelle)
{
    for (int numero : {ENOSPC, EROFS, EACCES, EFBIG})
        EXPECT_EQ(erreurs::raisonFichier(QStringLiteral("/nulle/part"), 0,
                                         erreurs::raisonSysteme(numero)),
                  erreurs::raisonSysteme(numero));
}
