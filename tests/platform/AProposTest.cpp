// SPDX-License-Identifier: GPL-3.0-or-later
// The about box and the --version switch of both programs.
#include "APropos.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// demandeVersion is true when any argument is exactly "--version" or "-v", wherever it stands in
// the list. Near misses such as "--versions" or a bare "version" do not count.
TEST(APropos, VersionAskedOnlyByItsSwitch)
{
    struct Cas {
        std::vector<const char *> args;
        bool attendu;
    };
    const Cas cas[] = {{{"MalvidoJeu"}, false},
                       {{"MalvidoJeu", "--version"}, true},
                       {{"MalvidoEdit", "-v"}, true},
                       {{"MalvidoJeu", "--historique", "--version"}, true},
                       {{"MalvidoJeu", "--versions"}, false},
                       {{"MalvidoJeu", "version"}, false}};
    // The last argument names the failing case in the message.
    for (const Cas &c : cas)
        EXPECT_EQ(apropos::demandeVersion(int(c.args.size()), c.args.data()), c.attendu)
            << c.args.back();
}

// The box must show the version and program name in its title label, the licences and credits in
// its text, and fit within 1024 by 768 - 40 and the available screen width.
TEST(APropos, BoxShowsVersionLicencesAndCreditsAndFitsTheScreen)
{
    FormAPropos box(QStringLiteral("MalvidoEdit"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("À propos de Malvido"));
    const QString titre = control<QLabel>(box, "LabelTitre")->text();
    EXPECT_TRUE(titre.contains(apropos::version()));
    EXPECT_TRUE(titre.contains(QStringLiteral("MalvidoEdit")));
    const QString texte = control<QLabel>(box, "LabelTexte")->text();
    for (const char *attendu : {"GPL-3.0-or-later", "CC-BY-SA-4.0", "Crédits"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    EXPECT_FALSE(texte.contains(QStringLiteral("example")));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.frameGeometry().width(), 1024);
    EXPECT_LE(box.frameGeometry().height(), 768 - 40);
    EXPECT_LE(box.width(), ecran.width());

    // Clicking OK closes the box with an accepted result.
    QTest::mouseClick(control<QPushButton>(box, "CommandOK"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}
