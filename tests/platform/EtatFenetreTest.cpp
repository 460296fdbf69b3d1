// SPDX-License-Identifier: GPL-3.0-or-later
// A program started maximised by the launcher learns it from its
// environment, whatever program it is.
#include "QtPlatform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// QtLauncher passes the requested window state to the started program through
// MALVIDO_ETAT_FENETRE. Here a shell reports the value it received, which requestedWindowState
// must then decode.
TEST(EtatFenetre, LeProgrammeLanceTrouveLEtatDemande)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QtLauncher lanceur;
    const QString sortie = tmp.filePath(QStringLiteral("etat"));
    QString erreur;
    // The value is written to a .tmp file and then moved, so the file only appears once complete
    // and the wait never reads half a value.
    ASSERT_TRUE(lanceur.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf %s \"$MALVIDO_ETAT_FENETRE\" > %1.tmp && "
                                              "mv %1.tmp %1")
                                   .arg(sortie)},
        WindowState::Maximized, &erreur))
        << erreur.toStdString();
    // Waits up to 10 seconds for the started program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(sortie); }, 10000));
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray valeur = f.readAll();

    // What the started program reads back.
    const QByteArray avant = qgetenv("MALVIDO_ETAT_FENETRE");
    qputenv("MALVIDO_ETAT_FENETRE", valeur);
    EXPECT_EQ(requestedWindowState(), WindowState::Maximized);
    qputenv("MALVIDO_ETAT_FENETRE", windowStateEnvironmentValue(WindowState::Normal).toUtf8());
    EXPECT_EQ(requestedWindowState(), WindowState::Normal);
    qunsetenv("MALVIDO_ETAT_FENETRE");
    EXPECT_EQ(requestedWindowState(), WindowState::Normal);
    // Only a non-empty earlier value is put back. Otherwise the variable stays unset.
    if (!avant.isEmpty())
        qputenv("MALVIDO_ETAT_FENETRE", avant);
}
