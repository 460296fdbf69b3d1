// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds and printing are modules the programs load the first time they are
// needed: found where the build puts them, a missing or damaged module says
// why, and the seams stay usable without them.
#include "Modules.h"
#include "Fakes.h"
#include "QtPlatform.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

const QString Construits = QStringLiteral(MALVIDO_PROGRAM_DIR);

} // namespace

TEST(Modules, ChaqueModuleDonneSonPointDEntree)
{
    struct Cas {
        const char *module;
        const char *entree;
    };
    for (const Cas c : {Cas{"malvido_sons", "malvido_creer_sons"},
                        Cas{"malvido_impression", "malvido_creer_imprimante"}}) {
        const QString module = QString::fromLatin1(c.module);
        QString erreur;
        EXPECT_NE(modules::fonction(module, c.entree, &erreur, {Construits}), nullptr)
            << c.module << " : " << erreur.toStdString();
        EXPECT_EQ(modules::fonction(module, "malvido_rien", &erreur, {Construits}), nullptr)
            << c.module;
        EXPECT_FALSE(erreur.isEmpty()) << c.module;
    }
}

TEST(Modules, UnModuleAbsentOuAbimeDitPourquoi)
{
    QTemporaryDir vide, abime;
    ASSERT_TRUE(vide.isValid() && abime.isValid());
    QFile faux(abime.filePath(QStringLiteral("libmalvido_sons.so")));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("pas une bibliothèque");
    faux.close();
    const QString sons = QStringLiteral("malvido_sons");

    QString erreur;
    EXPECT_EQ(modules::fonction(sons, "malvido_creer_sons", &erreur, {vide.path()}), nullptr);
    EXPECT_TRUE(erreur.contains(QStringLiteral("introuvable"))) << erreur.toStdString();
    EXPECT_TRUE(erreur.contains(vide.path())) << erreur.toStdString();

    erreur.clear();
    EXPECT_EQ(modules::fonction(sons, "malvido_creer_sons", &erreur, {abime.path()}), nullptr);
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(erreur.contains(QStringLiteral("introuvable"))) << erreur.toStdString();

    // A damaged copy met first does not hide a good one further on.
    EXPECT_NE(modules::fonction(sons, "malvido_creer_sons", &erreur, {abime.path(), Construits}),
              nullptr);
}

TEST(Modules, SansSonModuleLImpressionDitPourquoiEtNImprimeRien)
{
    QTemporaryDir vide;
    FakeDialogs dialogs;
    ImprimanteAuBesoin imprimante(dialogs, QString(), {vide.path()});
    QString erreur;
    EXPECT_FALSE(imprimante.begin(&erreur));
    EXPECT_TRUE(erreur.startsWith(
        QStringLiteral("l'impression n'est pas disponible sur cet ordinateur (le module "
                       "malvido_impression est introuvable")))
        << erreur.toStdString();
    imprimante.setFontSize(12);
    imprimante.print(QStringLiteral("texte"));
    imprimante.endLine();
    EXPECT_FALSE(imprimante.end(&erreur));
    EXPECT_EQ(imprimante.lineWidth(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(Modules, LImpressionChargeSonModuleAuDebutDUnTravail)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "an installed printer would print for real";
    FakeDialogs dialogs;
    dialogs.queueAnswer(Answer::No);
    ImprimanteAuBesoin imprimante(dialogs, QString(), {Construits});
    QString erreur = QStringLiteral("pas encore");
    EXPECT_FALSE(imprimante.begin(&erreur));
    // The printing of the module asked, and the user chose not to print.
    EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(
        dialogs.last().text.startsWith(QStringLiteral("Aucune imprimante n'est installée")));
}

TEST(Modules, SansSonModuleLesSonsSeTaisent)
{
    QTemporaryDir vide;
    SonsAuBesoin sons({vide.path()});
    sons.play(QStringLiteral("ding.wav"));
    sons.playAndWait(QStringLiteral("ding.wav"));
    sons.playMedia(QStringLiteral("question.mp3"));
    sons.stop();
    // Nothing to hear, nothing to report: no message about the music device.
    EXPECT_TRUE(sons.openMusic(QStringLiteral("twinp.mid")));
    sons.playMusic();
    sons.stopMusic();
}
