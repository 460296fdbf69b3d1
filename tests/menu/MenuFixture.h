// SPDX-License-Identifier: GPL-3.0-or-later
// A main menu on a temporary program directory with fake desktop seams.
#pragma once

#include "ContexteJeu.h"
#include "FormMAIN.h"
#include "FormOPTIONS.h"
#include "Reglages.h"
#include "TestSupport.h"
#include "fake/Fakes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class MenuTest : public ::testing::Test
{
  protected:
    MenuTest()
    {
        ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
        ctx.menu.quitter = [this] { ++fins; };
    }
    ~MenuTest() override
    {
        menu.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Nine named themes and a few questions of each, unless the test wrote
    // its own files first.
    void baseParDefaut()
    {
        if (!dir.exists("BASE.MVQ"))
            dir.writeQuestions("BASE.MVQ", questionsOfThemes({0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2}));
        if (!dir.exists("BASE.prm"))
            dir.writeThemes("BASE.MVQ",
                            {"Géographie", "Histoire", "Sciences", "Nature", "Arts & lettres",
                             "Musique", "Sport", "Cinéma", "Langue française"});
    }

    // Stores settings as the options screen would.
    void reglages(const std::function<void(FicheReglages &)> &changer)
    {
        Reglages s(dir.path());
        s.LoadSettings();
        s.fiche.SansConseil = 1; // no tips window unless a test wants it
        changer(s.fiche);
        ASSERT_TRUE(s.SaveSettings());
    }

    FormMAIN &ouvrir()
    {
        menu.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu = std::make_unique<FormMAIN>(ctx, [this] { ++lancements; });
        menu->show();
        // Painted once, as on screen (without running the event loop):
        // what waits for the first paint starts, and what the menu queued
        // for after it (the options window) is built.
        menu->grab();
        QCoreApplication::sendPostedEvents(menu.get(), QEvent::MetaCall);
        return *menu;
    }

    // A control of the menu, or of its options window, by its name.
    template <class T> T *c(const QString &nom) const { return control<T>(*menu, nom); }
    template <class T> T *o(const QString &nom) const
    {
        FormOPTIONS *options = menu->optionsChargees();
        if (!options)
            throw std::runtime_error("the options window is not loaded");
        return control<T>(*options, nom);
    }
    // Near the left edge: a check box reacts only on its box and caption.
    void clic(QAbstractButton *b) const
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
    void taper(QWidget *w, const QString &texte) const;
    VirtualTimers &horloge() const { return static_cast<VirtualTimers &>(menu->minuteries()); }
    QStringList messages() const { return fake.dialogs.texts(); }

    TempProgramDir dir;
    FakePlatform fake;
    ContexteJeu ctx{fake.platform(), dir.path()};
    int lancements = 0;
    int fins = 0;
    std::unique_ptr<FormMAIN> menu;
};

#include <QLineEdit>

inline void MenuTest::taper(QWidget *w, const QString &texte) const
{
    auto *e = qobject_cast<QLineEdit *>(w);
    ASSERT_NE(e, nullptr);
    e->clear();
    typeText(e, texte);
}
