// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu and the game window take turns.
#include "MenuFixture.h"

#include "GameApp.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

TEST_F(MenuTest, LaunchHandsOverToTheGameWindowAndBack)
{
    baseParDefaut();
    reglages([](SettingsRecord &) {});
    GameApp app(ctx);
    app.showMenu();
    QPointer<FormMAIN> m = qobject_cast<FormMAIN *>(app.currentWindow());
    ASSERT_NE(m, nullptr);
    QPointer<FormOPTIONS> options = m->optionsChargees();
    taper(m->TextNomJoueur[0], QStringLiteral("ana"));
    clic(m->OptNbQUESTION[3]);
    clic(m->CommandRUN);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The menu and its options window are gone; the game draws from BASE.TMP.
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(options, nullptr);
    ASSERT_NE(app.currentWindow(), nullptr);
    EXPECT_EQ(app.currentWindow()->objectName(), QStringLiteral("FormJEU"));

    // Back to the menu: the question file and the names survive.
    app.showMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m = qobject_cast<FormMAIN *>(app.currentWindow());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TextNomJoueur[0]->text(), QStringLiteral("ANA"));
    EXPECT_EQ(ctx.setup.FichierQuestions, QStringLiteral("BASE.MVQ"));
    EXPECT_TRUE(m->OptNbQUESTION[1]->isChecked());
    delete app.currentWindow();
}
