// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's standard windows speak French once the programs' start-up has
// loaded Qt's catalogue.
#include "Traductions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace
{

// Loads Qt's French catalogue into the application for the scope of a test, then removes and
// deletes it so later tests in the same process see English again. traducteur is null when no
// catalogue was found, and the destructor then does nothing.
struct Traduit {
    Traduit() : traducteur(chargerTraductionsQt(*qApp)) {}
    ~Traduit()
    {
        if (traducteur) {
            QCoreApplication::removeTranslator(traducteur);
            delete traducteur;
        }
    }
    QTranslator *traducteur;
};

} // namespace

TEST(Traductions, LesBoitesStandardParlentFrancais)
{
    {
        QMessageBox avant;
        avant.setStandardButtons(QMessageBox::Cancel);
        ASSERT_EQ(avant.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"))
            << "the test expects Qt's English before the catalogue is loaded";
    }
    Traduit t;
    ASSERT_NE(t.traducteur, nullptr) << "qtbase_fr.qm (qt6-translations-l10n) not found";

    QMessageBox boite;
    boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                             QMessageBox::Save);
    // '&' is removed because button texts carry a keyboard-shortcut marker.
    EXPECT_EQ(boite.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Oui"));
    EXPECT_EQ(boite.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Non"));
    EXPECT_EQ(boite.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuler"));
    EXPECT_EQ(boite.button(QMessageBox::Save)->text().remove(u'&'), QStringLiteral("Enregistrer"));

    // Qt's own file dialog (the PDF save box): its captions and buttons.
    QFileDialog dialogue(nullptr, QString(), QString(), QStringLiteral("PDF (*.pdf)"));
    // Qt's own dialog, not the system's, so its labels and buttons exist as child widgets to
    // inspect.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    QStringList legendes;
    for (const QLabel *l : dialogue.findChildren<QLabel *>())
        legendes << l->text().remove(u'&');
    // Either French wording of the folder caption is accepted.
    EXPECT_TRUE(legendes.contains(QStringLiteral("Voir dans :")) ||
                legendes.contains(QStringLiteral("Regarder dans :")))
        << legendes.join(u'|').toStdString();
    EXPECT_FALSE(legendes.contains(QStringLiteral("Look in:")));
    EXPECT_FALSE(legendes.contains(QStringLiteral("File name:")));
    const auto *boutons = dialogue.findChild<QDialogButtonBox *>();
    ASSERT_NE(boutons, nullptr);
    // No button of the save box may keep an English caption.
    for (const QAbstractButton *b : boutons->buttons()) {
        EXPECT_NE(b->text().remove(u'&'), QStringLiteral("Save"));
        EXPECT_NE(b->text().remove(u'&'), QStringLiteral("Cancel"));
    }
    // The type column of its file list, which Qt's catalogue leaves in
    // English.
    QFileIconProvider types;
    // The temporary folder must be named a folder and the root a drive, both in French.
    EXPECT_EQ(types.type(QFileInfo(QDir::tempPath())), QStringLiteral("Dossier"));
    EXPECT_EQ(types.type(QFileInfo(QStringLiteral("/"))), QStringLiteral("Lecteur"));
}
