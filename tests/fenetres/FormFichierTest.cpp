// SPDX-License-Identifier: GPL-3.0-or-later
// The question-file chooser, in the game and in the editor, and its folder
// browser.
#include "Fakes.h"
#include "Fichiers.h"
#include "TestSupport.h"
#include "form_fichier.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// Members are built in declaration order, so plateforme and dossier exist before fenetre's
// constructor reads plateforme.platform() and dossier.path(). Moving fenetre above them would hand
// it members that are not yet built.
struct Chooser {
    explicit Chooser(form_fichier::Programme p) : fenetre(plateforme.platform(), dossier.path(), p)
    {
        // The three callbacks only record into this struct: opened names, new names and the number
        // of closes. Each test reads these instead of looking inside the window.
        fenetre.surOuvrir = [this](const QString &nom) { ouverts << nom; };
        fenetre.surNouveau = [this](const QString &nom) { nouveaux << nom; };
        fenetre.surFermeture = [this] { ++fermetures; };
        // Shown at once, so that isVisible() can later tell whether the window closed itself.
        fenetre.show();
    }
    // The window's controls, found by their names.
    QListWidget *listeDossiers() const { return control<QListWidget>(fenetre, "Dir1"); }
    QListWidget *listeFichiers() const { return control<QListWidget>(fenetre, "File1"); }
    QLineEdit *saisie() const { return control<QLineEdit>(fenetre, "Text1"); }
    // Finds the push button by its object name and sends it a real left click, so the button's own
    // click handling runs as it does for a user.
    void cliquer(const char *bouton)
    {
        QTest::mouseClick(control<QPushButton>(fenetre, bouton), Qt::LeftButton);
    }
    // Returns the first item whose text matches exactly, or nullptr, so a test can ASSERT_NE
    // before clicking it.
    QListWidgetItem *fichier(const QString &nom) const
    {
        const auto trouves = listeFichiers()->findItems(nom, Qt::MatchExactly);
        return trouves.isEmpty() ? nullptr : trouves.first();
    }

    // The fake platform keeps every dialog the window shows in dialogs.shown, oldest first; the
    // tests read back its text, title and icon.
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    // Passed to the window as its program directory; the tests create their folders and files
    // inside it.
    TempProgramDir dossier;
    form_fichier fenetre;
    // Names handed to surOuvrir and surNouveau, in call order.
    QStringList ouverts, nouveaux;
    int fermetures = 0;
};

TEST(FormFichier, GameHasNoNewButtonAndRefusesAnEmptyOrUnsafeName)
{
    Chooser c(form_fichier::Programme::Jeu);
    // In the game there is no child named Command2, the button the editor test below clicks to
    // make a new file.
    EXPECT_EQ(c.fenetre.findChild<QPushButton *>(QStringLiteral("Command2")), nullptr);
    EXPECT_EQ(c.fenetre.windowTitle(), QStringLiteral("Ouverture d'un fichier"));

    // Nothing typed yet, so this click opens with an empty entry and must show exactly one dialog.
    c.cliquer("bout_open");
    ASSERT_EQ(c.plateforme.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.plateforme.dialogs.last().text,
              QStringLiteral("Vous devez sélectionnez un fichier"));
    EXPECT_EQ(c.plateforme.dialogs.last().title, QStringLiteral("Erreur"));
    EXPECT_EQ(c.plateforme.dialogs.last().icon, Icon::None);

    // Each name holds a parent step, a slash, a backslash or a tab. Each one is refused with the
    // message built for that very name, and last() is the dialog from this try.
    for (const char *brut : {"../BASE.MVQ", "Import/BASE.MVQ", "a\\b.mvq", "x\ty.mvq"}) {
        const QString nom = QString::fromLatin1(brut);
        c.saisie()->setText(nom);
        c.cliquer("bout_open");
        EXPECT_EQ(c.plateforme.dialogs.last().text, fichiers::messageNomRefuse(nom));
    }
    // No refused name reaches surOuvrir or closes the window.
    EXPECT_TRUE(c.ouverts.isEmpty());
    EXPECT_EQ(c.fermetures, 0);
    EXPECT_TRUE(c.fenetre.isVisible());
}

TEST(FormFichier, NamePickedInAnotherFolderIsHandedOverBare)
{
    Chooser c(form_fichier::Programme::Jeu);
    // Inside the program directory: a .MVQ file, a .txt file and a sub-folder, all in folder
    // ailleurs.
    QDir(c.dossier.path()).mkpath(QStringLiteral("ailleurs"));
    c.dossier.write(QStringLiteral("ailleurs/Quiz.MVQ"), {});
    c.dossier.write(QStringLiteral("ailleurs/notes.txt"), "x");
    QDir(c.dossier.path()).mkpath(QStringLiteral("ailleurs/sous"));

    // Browse down from the program directory with the folder list.
    c.fenetre.allerDossier(c.dossier.path());
    const auto dossiers =
        c.listeDossiers()->findItems(QStringLiteral("ailleurs"), Qt::MatchExactly);
    ASSERT_EQ(dossiers.size(), 1);
    // Emitting itemActivated does what a double click on the folder item does.
    emit c.listeDossiers()->itemActivated(dossiers.first());
    EXPECT_EQ(c.fenetre.dossierAffiche(), c.dossier.file(QStringLiteral("ailleurs")));
    EXPECT_FALSE(c.listeDossiers()->findItems(QStringLiteral("sous"), Qt::MatchExactly).isEmpty());

    // Of the two files only Quiz.MVQ is listed. notes.txt is left out, and the sub-folder sous
    // goes to the folder list, not the file list.
    EXPECT_EQ(c.listeFichiers()->count(), 1); // "*.mvq" whatever the case
    QListWidgetItem *quiz = c.fichier(QStringLiteral("Quiz.MVQ"));
    ASSERT_NE(quiz, nullptr);
    // Clicked at the centre of the item's rectangle in the viewport, where a user would click.
    QTest::mouseClick(c.listeFichiers()->viewport(), Qt::LeftButton, {},
                      c.listeFichiers()->visualItemRect(quiz).center());
    EXPECT_EQ(c.saisie()->text(), QStringLiteral("Quiz.MVQ"));

    c.cliquer("bout_open");
    // Handed over as the bare name, without the ailleurs folder that is shown.
    EXPECT_EQ(c.ouverts, QStringList{QStringLiteral("Quiz.MVQ")});
    EXPECT_EQ(c.fermetures, 1);
    EXPECT_FALSE(c.fenetre.isVisible());
    // A successful open shows no dialog at all.
    EXPECT_TRUE(c.plateforme.dialogs.shown.empty());
}

// The folder list is the path from the root down to the folder shown, then
// its sub-folders; any folder of it opens with a double click (activation).
TEST(FormFichier, FolderListIsThePathThenTheSubFolders)
{
    Chooser c(form_fichier::Programme::Jeu);
    QDir(c.dossier.path()).mkpath(QStringLiteral("b/c"));
    QDir(c.dossier.path()).mkpath(QStringLiteral("a"));
    c.dossier.write(QStringLiteral("b/UN.mvq"), {});
    c.fenetre.allerDossier(c.dossier.file(QStringLiteral("b")));

    // Expected list: "/" first, then each part of b's absolute path, then its sub-folder. If b
    // were /t/p/b, it would be "/", "t", "p", "b", "c".
    QStringList attendus{QStringLiteral("/")};
    for (const QString &part : c.dossier.file(QStringLiteral("b")).split(u'/', Qt::SkipEmptyParts))
        attendus << part;
    attendus << QStringLiteral("c");
    QStringList vus;
    for (int i = 0; i < c.listeDossiers()->count(); ++i)
        vus << c.listeDossiers()->item(i)->text();
    EXPECT_EQ(vus, attendus);
    // The row of b itself, which sits just before its one sub-folder c. With five entries that is
    // row 3.
    EXPECT_EQ(c.listeDossiers()->currentRow(),
              attendus.size() - 2); // the folder shown
    const auto *etiquette = control<QLabel>(c.fenetre, "etiqDossier");
    EXPECT_EQ(etiquette->text(), c.dossier.file(QStringLiteral("b")));
    EXPECT_EQ(c.listeFichiers()->count(), 1);

    // Up to the program directory, one step above in the path.
    emit c.listeDossiers()->itemActivated(c.listeDossiers()->item(attendus.size() - 3));
    EXPECT_EQ(c.fenetre.dossierAffiche(), c.dossier.path());
    EXPECT_EQ(etiquette->text(), c.dossier.path());
    EXPECT_FALSE(c.listeDossiers()->findItems(QStringLiteral("a"), Qt::MatchExactly).isEmpty());
    // The only .mvq file is in b, so none is listed for the program directory.
    EXPECT_EQ(c.listeFichiers()->count(), 0);

    // A folder that is not there shows the current folder.
    c.fenetre.allerDossier(c.dossier.path());
    // The folder is first set to the program directory, so the check shows that a missing folder
    // falls back to the process working directory (cleaned), not to the folder shown before.
    c.fenetre.allerDossier(c.dossier.file(QStringLiteral("absent")));
    EXPECT_EQ(c.fenetre.dossierAffiche(), QDir::cleanPath(QDir::currentPath()));
    EXPECT_TRUE(c.plateforme.dialogs.shown.empty());
}

TEST(FormFichier, CancelClosesTheWindowWithoutOpening)
{
    Chooser c(form_fichier::Programme::Jeu);
    c.saisie()->setText(QStringLiteral("BASE.MVQ"));
    // Command1 cancels even with a name typed: one close, nothing opened.
    c.cliquer("Command1");
    EXPECT_TRUE(c.ouverts.isEmpty());
    EXPECT_EQ(c.fermetures, 1);
}

TEST(FormFichier, AFailingOpenIsReportedAndClosesTheWindow)
{
    Chooser c(form_fichier::Programme::Editeur);
    // Replaced after construction: the test relies on the window calling the current surOuvrir at
    // click time. A throw there is caught, reported in one dialog, and the window still closes.
    c.fenetre.surOuvrir = [](const QString &) { throw std::runtime_error("lecture"); };
    c.saisie()->setText(QStringLiteral("BASE.MVQ"));
    c.cliquer("bout_open");
    ASSERT_EQ(c.plateforme.dialogs.shown.size(), 1u);
    EXPECT_EQ(c.plateforme.dialogs.last().text,
              QStringLiteral("Impossible de charger le fichier sélectionné!"));
    EXPECT_EQ(c.plateforme.dialogs.last().icon, Icon::Exclamation);
    EXPECT_EQ(c.fermetures, 1);
}

TEST(FormFichier, NewNamesAFileAndMakesItsMediaFolder)
{
    // tape std::nullopt stands for a cancelled input dialog. nouveau empty means no file is
    // expected.
    struct Cas {
        std::optional<QString> tape;
        QString message; // empty: accepted
        QString nouveau;
    };
    const QString long_ = QStringLiteral("le nom du fichier est trop long!");
    const QString existe = QStringLiteral("Le fichier existe deja! Donnez un autre nom.");
    const std::vector<Cas> cas = {
        {QStringLiteral("QUIZ"), {}, QStringLiteral("QUIZ.mvq")},
        {QStringLiteral("  ABCDEFGH "), {}, QStringLiteral("ABCDEFGH.mvq")},
        {QStringLiteral("ABCDEFGHI"), long_, {}},
        {QStringLiteral("base"), existe, {}}, // BASE.MVQ is there in upper case
        {QStringLiteral("../x"), fichiers::messageNomRefuse(QStringLiteral("../x")), {}},
        {QStringLiteral("   "), {}, {}},
        {std::nullopt, {}, {}},
    };
    for (const Cas &k : cas) {
        // A fresh chooser for each case, so dialogs, callbacks and folders start empty. BASE.MVQ
        // is written before the click.
        Chooser c(form_fichier::Programme::Editeur);
        c.dossier.write(QStringLiteral("BASE.MVQ"), {});
        // The answer the fake input dialog will return for the name prompt.
        c.plateforme.dialogs.queueInput(k.tape);
        c.cliquer("Command2");

        const QString tape = k.tape.value_or(QString());
        // Whatever the answer, the first dialog is the name prompt.
        ASSERT_TRUE(c.plateforme.dialogs.shown.front().isInput);
        EXPECT_EQ(c.plateforme.dialogs.shown.front().text,
                  QStringLiteral("Tapez le nom d'un fichier (8 caractères maxi.)"));
        if (!k.message.isEmpty()) {
            EXPECT_EQ(c.plateforme.dialogs.last().text, k.message) << tape.toStdString();
            EXPECT_EQ(c.plateforme.dialogs.last().icon, Icon::Critical);
            EXPECT_EQ(c.plateforme.dialogs.last().title, QStringLiteral("Erreur"));
        } else {
            // An accepted name, or a blank or cancelled one, shows only the prompt.
            EXPECT_EQ(c.plateforme.dialogs.shown.size(), 1u) << tape.toStdString();
        }
        if (k.nouveau.isEmpty()) {
            EXPECT_TRUE(c.nouveaux.isEmpty()) << tape.toStdString();
            EXPECT_EQ(c.fermetures, 0);
            // A refused, blank or cancelled name creates no folder in the program directory.
            EXPECT_EQ(QDir(c.dossier.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                      0);
        } else {
            EXPECT_EQ(c.nouveaux, QStringList{k.nouveau});
            // The folder takes the trimmed name, without extension. "  ABCDEFGH " gives the folder
            // ABCDEFGH and the new name ABCDEFGH.mvq.
            EXPECT_TRUE(QFileInfo(c.dossier.file(tape.trimmed())).isDir());
            EXPECT_EQ(c.fermetures, 1);
        }
    }
}

} // namespace
