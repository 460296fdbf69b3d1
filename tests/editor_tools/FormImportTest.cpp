// SPDX-License-Identifier: GPL-3.0-or-later
// Questions in and out through the editor's windows: the import window
// (preview, choices, one durable append) and the interchange targets of
// the transfer window.
#include "FormImport.h"
#include "Fakes.h"
#include "FichierFiches.h"
#include "FormEdit.h"
#include "Form_export.h"
#include "Import.h"
#include "Outils.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Drives the question editor's import and transfer windows end to end through their named widgets
// and checks the files they write. Each test builds an `Editeur`: a temporary program folder
// holding BASE.MVQ and two themes, opened in a `FormEdit` that is on screen, holds its lock and
// has an empty dialog log. Import tests click BoutImport, hand a source file to `choisirFichier`,
// read the preview's summary and table, then click BoutImporter or BoutAnnuler and compare the
// card file's bytes with a snapshot. The export test runs four interchange formats through the
// transfer window and parses each written file back.
const QString kBase = QStringLiteral("BASE.MVQ");

// Per-test fixture; members are destroyed in reverse order, so the window goes before the folder
// and the fake platform it was built on.
struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;

    // Returns the editor shown on the given cards, with themes "Un" and "Deux" written beside
    // them; a second call replaces the earlier window.
    FormEdit &ouvrir(std::vector<FicheQuestion> cartes)
    {
        dossier.writeQuestions(kBase, cartes);
        dossier.writeThemes(kBase, {QStringLiteral("Un"), QStringLiteral("Deux")});
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        brancherOutils(*fenetre);
        // As a user finds it: on screen, what waited for its first paint
        // done (the figures of the games), its lock taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->session().attendreVerrou();
        QCoreApplication::processEvents();
        // Tests read `dialogs.texts().value(0)` after an action, so dialogs raised while opening
        // are dropped here to keep that first entry the action's own.
        plateforme.dialogs.clear();
        return *fenetre;
    }
    // Tests that call this rely on the editor holding a child named "Outils".
    Outils &outils() { return *fenetre->findChild<Outils *>(QStringLiteral("Outils")); }
};

// A GIFT file beside a PNG picture, in a folder of its own.
QString ecrireSource(const TempProgramDir &d)
{
    // The picture sits in its own folder under a name with a space, so the import has to find it
    // next to the GIFT file rather than in the program folder.
    QDir(d.path()).mkdir(QStringLiteral("cours"));
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    img.save(d.file(QStringLiteral("cours/Mont Blanc.png")), "PNG");
    // Three questions: one with HTML, an image and feedback under category Montagnes, a two-answer
    // one under "deux", and a true/false one; the first test expects only the first to pass by
    // default.
    d.write(QStringLiteral("cours/quiz.gift"),
            "$CATEGORY: $course$/top/Montagnes\n\n"
            "[html]Quel sommet voit-on ? <img src=\"Mont Blanc.png\"> {=Le mont Blanc ~Le Cervin "
            "~L'Everest ####Le plus haut sommet des Alpes.}\n\n"
            "$CATEGORY: $course$/top/deux\n\n"
            "Combien font 1 + 1 ? {~1 =2}\n\n"
            "Vrai ? {T}\n");
    return d.file(QStringLiteral("cours/quiz.gift"));
}

// Returns the lowercased letter after a single '&', or an empty string; "&&" is removed first
// since it stands for a literal ampersand, so "Importer des &questions..." gives "q" and "A && B"
// gives "".
QString mnemonique(const QString &texte)
{
    // Static so the pattern is compiled once across calls.
    static const QRegularExpression re(QStringLiteral("&([^&])"));
    const auto m = re.match(QString(texte).replace(QStringLiteral("&&"), QString()));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Checks that the preview writes nothing and that one click appends all accepted cards at once.
TEST(FormImport, ApercuPuisAjoutEnUneFois)
{
    Editeur e;
    FormEdit &ed = e.ouvrir(
        {makeQuestion(0, 1, QStringLiteral("a")), makeQuestion(1, 2, QStringLiteral("b"))});
    // `control` finds a widget of the given type by object name; typing here leaves the change
    // pending until the import window opens.
    auto *textQuestion = control<ZoneTexte>(ed, "TextQuestion");
    // What is typed on the card shown is stored before the import window opens.
    textQuestion->setText(QStringLiteral("Question retouchée"));
    control<QPushButton>(ed, "BoutImport")->click();
    FormImport *f = e.outils().importation();
    ASSERT_NE(f, nullptr);
    auto *textRapport = control<QPlainTextEdit>(*f, "TextRapport");
    auto *labelResume = control<QLabel>(*f, "LabelResume");
    EXPECT_TRUE(f->isVisible());
    // The import window must be a window-modal top level over the editor, with the editor's native
    // window as its transient parent.
    EXPECT_EQ(f->parentWidget(), &ed);
    EXPECT_TRUE(f->isWindow());
    EXPECT_EQ(f->windowModality(), Qt::WindowModal);
    ASSERT_NE(f->windowHandle(), nullptr);
    EXPECT_EQ(f->windowHandle()->transientParent(), ed.windowHandle());
    // Reads the card file directly to prove the pending edit reached disk before the import window
    // appeared.
    FichierFiches fichier;
    ASSERT_TRUE(fichier.open(e.dossier.file(kBase)));
    EXPECT_EQ(fichier.read(1).Question, QStringLiteral("Question retouchée"));
    fichier.close();
    // Snapshot used later to prove the preview left the file alone and the import only appended.
    const QByteArray avant = e.dossier.read(kBase);

    f->choisirFichier(ecrireSource(e.dossier));
    // The test never sets the combo, so the window picked GIFT from the chosen file itself.
    EXPECT_EQ(control<QComboBox>(*f, "ComboFormat")->currentText(), QStringLiteral("GIFT"));
    // "deux" matches the theme "Deux"; "Montagnes" takes the first free slot.
    EXPECT_EQ(labelResume->text(),
              QStringLiteral("1 question(s) à ajouter au fichier BASE.MVQ, 2 non reprise(s)."));
    EXPECT_TRUE(
        textRapport->toPlainText().contains(QStringLiteral("ligne 7 : deux réponses seulement")))
        << textRapport->toPlainText().toStdString();
    EXPECT_TRUE(
        textRapport->toPlainText().contains(QStringLiteral("ligne 9 : question vrai/faux")));
    EXPECT_EQ(control<QCheckBox>(*f, "CheckNouveauxThemes")->text(),
              QStringLiteral("Créer les &nouveaux thèmes : 3 « Montagnes »"));
    // Accepting two-answer questions lifts the count from 1 to 3: the "1 + 1" card and the
    // true/false one join.
    control<QCheckBox>(*f, "CheckDeuxReponses")->click();
    // The true/false question comes in as a two-answer card "Vrai", "Faux".
    EXPECT_EQ(labelResume->text(),
              QStringLiteral("3 question(s) à ajouter au fichier BASE.MVQ, 0 non reprise(s)."));
    // The preview writes nothing: no card, no theme, no media folder.
    EXPECT_EQ(e.dossier.read(kBase), avant);
    // No "BASE" folder means the picture was not copied yet.
    EXPECT_FALSE(e.dossier.exists(QStringLiteral("BASE")));

    control<QPushButton>(*f, "BoutImporter")->click();
    EXPECT_EQ(e.plateforme.dialogs.texts().value(0),
              QStringLiteral("3 question(s) ajoutée(s) au fichier BASE.MVQ."));
    const QByteArray apres = e.dossier.read(kBase);
    // Two old cards plus three new ones, each `FicheQuestion::Taille` bytes; the old bytes must
    // stay as the file's prefix.
    ASSERT_EQ(apres.size(), 5 * FicheQuestion::Taille);
    EXPECT_TRUE(apres.startsWith(avant));
    // The first new card lies at offset 2 × Taille, right after the two existing ones.
    const FicheQuestion mont = FicheQuestion::decode(apres.mid(2 * FicheQuestion::Taille));
    EXPECT_EQ(mont.Question, QStringLiteral("Quel sommet voit-on ?"));
    EXPECT_EQ(mont.NumTheme, 2);
    EXPECT_EQ(mont.FichierMedia, QStringLiteral("MontBlan.jpg"));
    EXPECT_EQ(mont.TypeMedia, 13);
    // The stored picture is a readable image under the name recorded in the card.
    EXPECT_FALSE(QImage(e.dossier.file(QStringLiteral("BASE/MontBlan.jpg"))).isNull());
    EXPECT_EQ(FicheQuestion::decode(apres.mid(3 * FicheQuestion::Taille)).NumTheme, 1);
    // The true/false question is stored as a two-answer card whose second answer is "Faux".
    EXPECT_EQ(FicheQuestion::decode(apres.mid(4 * FicheQuestion::Taille)).Reponses[1],
              QStringLiteral("Faux"));
    // The editor shows the first new card, the new theme and the new counts.
    EXPECT_EQ(ed.etat.NbFiches, 5);
    EXPECT_EQ(ed.etat.FicheCourante, 3);
    EXPECT_EQ(textQuestion->toPlainText(), QStringLiteral("Quel sommet voit-on ?"));
    EXPECT_EQ(control<QLabel>(ed, "LabelTotal")->text(), QStringLiteral("5"));
    EXPECT_EQ(ed.etat.themes.nom(2), QStringLiteral("Montagnes"));
    EXPECT_EQ(control<QLabel>(ed, "LabelFileMedia")->text(), QStringLiteral("MontBlan.jpg"));
    EXPECT_FALSE(f->isVisible());
}

// The preview shows every card as it will be stored and takes the
// teacher's retouches: a text, the wrong answers kept, the theme, the
// initials; cards already in the file are skipped unless asked.
TEST(FormImport, ApercuRetouchable)
{
    Editeur e;
    // Same question and answers as the second GIFT question, so that one is reported as already
    // present.
    FicheQuestion deja = makeQuestion(0, 1, QStringLiteral("x"));
    deja.Question = QStringLiteral("Déjà là ?");
    deja.Reponses = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    e.ouvrir({deja});
    control<QPushButton>(*e.fenetre, "BoutImport")->click();
    FormImport *f = e.outils().importation();
    ASSERT_NE(f, nullptr);
    // A four-answer question, a duplicate, and one whose right answer is 130 characters long,
    // which the preview rejects as too long.
    e.dossier.write(QStringLiteral("cours.gift"),
                    "Plus grosse planète ? {~Mars =Jupiter ~Terre ~Vénus}\n\n"
                    "Déjà là ? {=a ~b ~c}\n\n"
                    "Réponse longue ? {=" +
                        QByteArray(130, 'r') + " ~b ~c}\n");
    f->choisirFichier(e.dossier.file(QStringLiteral("cours.gift")));
    auto *table = control<QTableWidget>(*f, "TableApercu");
    auto *resume = control<QLabel>(*f, "LabelResume");
    EXPECT_EQ(resume->text(),
              QStringLiteral("1 question(s) à ajouter au fichier BASE.MVQ, 2 non reprise(s)."));
    // Every card, added or not, in the file's order.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Plus grosse planète ?"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Mars"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("Jupiter"));
    // The right answer is shown in bold so the teacher can tell it from the wrong ones.
    EXPECT_TRUE(table->item(0, 3)->font().bold());
    EXPECT_FALSE(table->item(0, 2)->font().bold());
    EXPECT_TRUE(
        table->item(1, 7)->text().startsWith(QStringLiteral("Non reprise : déjà présente")));
    EXPECT_TRUE(table->item(2, 7)->text().contains(QStringLiteral("bonne réponse trop longue")));

    // The wrong answers of the four-answer question, chosen for it alone.
    table->selectRow(0);
    // Index 1 of the combos named ComboGardee: for row 0 it offers the three wrong answers.
    auto *gardee1 = control<QComboBox>(*f, "ComboGardee", 1);
    ASSERT_TRUE(gardee1->isEnabled());
    EXPECT_EQ(gardee1->count(), 3);
    gardee1->setCurrentIndex(gardee1->findData(3));
    // `setCurrentIndex` does not emit `activated`, which Qt sends only on user choice, so the test
    // emits it to reach the window's handler.
    emit gardee1->activated(gardee1->currentIndex());
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("Vénus"));
    // The right answer shortened in the preview: the card comes in.
    table->item(2, 2)->setText(QStringLiteral("Une réponse courte"));
    QCoreApplication::processEvents();
    EXPECT_EQ(resume->text(),
              QStringLiteral("2 question(s) à ajouter au fichier BASE.MVQ, 1 non reprise(s)."));
    // The retouched cell is painted in this colour.
    EXPECT_EQ(table->item(2, 2)->background().color(), QColor(0xff, 0xec, 0x8b));
    // A theme typed for one card, the initials for all.
    table->item(0, 5)->setText(QStringLiteral("Astronomie"));
    QCoreApplication::processEvents();
    auto *auteur = control<QLineEdit>(*f, "TextAuteur");
    auteur->setText(QStringLiteral("PR"));
    // `setText` does not emit `editingFinished`, so the test emits it to have the initials applied
    // to every card.
    emit auteur->editingFinished();
    // Ticking CheckDoublons admits the duplicate card, bringing the count to 3.
    control<QCheckBox>(*f, "CheckDoublons")->click();
    EXPECT_EQ(resume->text(),
              QStringLiteral("3 question(s) à ajouter au fichier BASE.MVQ, 0 non reprise(s)."));
    control<QPushButton>(*f, "BoutImporter")->click();
    const QByteArray apres = e.dossier.read(kBase);
    // One existing card plus three imported.
    ASSERT_EQ(apres.size(), 4 * FicheQuestion::Taille);
    // Record 1 is the planet question, carrying the chosen wrong answer, the typed initials and a
    // theme named "Astronomie".
    const FicheQuestion planete = FicheQuestion::decode(apres.mid(FicheQuestion::Taille));
    EXPECT_EQ(planete.Reponses[2], QStringLiteral("Vénus"));
    EXPECT_EQ(planete.Auteur, QStringLiteral("PR"));
    EXPECT_EQ(e.fenetre->etat.themes.nom(planete.NumTheme), QStringLiteral("Astronomie"));
    // The long-answer card is stored with the shortened right answer in slot 0.
    EXPECT_EQ(FicheQuestion::decode(apres.mid(3 * FicheQuestion::Taille)).Reponses[0],
              QStringLiteral("Une réponse courte"));
}

TEST(FormImport, AnnulerNEcritRien)
{
    Editeur e;
    FormEdit &ed = e.ouvrir({makeQuestion(0, 1, QStringLiteral("a"))});
    const QByteArray avant = e.dossier.read(kBase);
    // The themes live in BASE.prm; cancelling must leave it untouched too.
    const QByteArray themes = e.dossier.read(QStringLiteral("BASE.prm"));
    control<QPushButton>(ed, "BoutImport")->click();
    FormImport *f = e.outils().importation();
    ASSERT_NE(f, nullptr);
    auto *boutImporter = control<QPushButton>(*f, "BoutImporter");
    // Import stays disabled until a source with something to add is chosen.
    EXPECT_FALSE(boutImporter->isEnabled());
    f->choisirFichier(ecrireSource(e.dossier));
    EXPECT_TRUE(boutImporter->isEnabled());
    control<QPushButton>(*f, "BoutAnnuler")->click();
    EXPECT_EQ(e.dossier.read(kBase), avant);
    EXPECT_EQ(e.dossier.read(QStringLiteral("BASE.prm")), themes);
    EXPECT_FALSE(e.dossier.exists(QStringLiteral("BASE")));
    // Cancelling raises no message.
    EXPECT_TRUE(e.plateforme.dialogs.texts().isEmpty());
}

TEST(FormImport, FichierIllisibleOuVide)
{
    Editeur e;
    FormEdit &ed = e.ouvrir({makeQuestion(0, 1, QStringLiteral("a"))});
    control<QPushButton>(ed, "BoutImport")->click();
    FormImport *f = e.outils().importation();
    ASSERT_NE(f, nullptr);
    auto *boutImporter = control<QPushButton>(*f, "BoutImporter");
    auto *labelResume = control<QLabel>(*f, "LabelResume");
    // A folder is given instead of a file; the summary must explain why nothing can be imported.
    f->choisirFichier(e.dossier.path());
    EXPECT_TRUE(labelResume->text().startsWith(QStringLiteral("Rien à importer : ")));
    EXPECT_FALSE(boutImporter->isEnabled());
    // A valid Moodle XML quiz with no question: the format is recognised but there is still
    // nothing to add.
    e.dossier.write(QStringLiteral("vide.xml"), "<quiz></quiz>");
    f->choisirFichier(e.dossier.file(QStringLiteral("vide.xml")));
    EXPECT_EQ(control<QComboBox>(*f, "ComboFormat")->currentText(), QStringLiteral("Moodle XML"));
    EXPECT_EQ(labelResume->text(),
              QStringLiteral("Rien à importer : aucune question dans ce fichier Moodle XML."));
    EXPECT_FALSE(boutImporter->isEnabled());
}

TEST(FormImport, RaccourcisDistincts)
{
    Editeur e;
    FormEdit &ed = e.ouvrir({makeQuestion(0, 1, QStringLiteral("a"))});
    auto *boutImport = control<QPushButton>(ed, "BoutImport");
    EXPECT_EQ(boutImport->text(), QStringLiteral("Importer des &questions..."));
    // Collects the shortcut letters of the editor's other buttons to prove "q" is free for the
    // import button.
    QStringList editeur;
    for (QAbstractButton *b : ed.findChildren<QAbstractButton *>())
        if (b != boutImport && !mnemonique(b->text()).isEmpty())
            editeur << mnemonique(b->text());
    EXPECT_FALSE(editeur.contains(QStringLiteral("q")));
    boutImport->click();
    FormImport *f = e.outils().importation();
    ASSERT_NE(f, nullptr);
    QStringList vus;
    // Only buttons and labels with a buddy carry a working shortcut; any letter seen twice fails,
    // printing the text.
    for (QWidget *w : f->findChildren<QWidget *>()) {
        QString texte;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texte = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            texte = l->text();
        const QString m = mnemonique(texte);
        if (m.isEmpty())
            continue;
        EXPECT_FALSE(vus.contains(m)) << texte.toStdString();
        vus << m;
    }
    // At least eight distinct shortcuts must be found.
    EXPECT_GE(vus.size(), 8);
}

TEST(Form_export, VersLesFormatsDEchange)
{
    Editeur e;
    std::vector<FicheQuestion> cartes = {makeQuestion(0, 1, QStringLiteral("a")),
                                         makeQuestion(1, 2, QStringLiteral("b")),
                                         makeQuestion(1, 3, QStringLiteral("c"))};
    // Only the second card is marked; the CSV case pairs choice 1 with an expected count of 1.
    cartes[1].Marque = 1;
    // An explanation on the third card that the Aiken format cannot carry.
    cartes[2].Explication = QStringLiteral("Car.");
    FormEdit &ed = e.ouvrir(cartes);
    control<QPushButton>(ed, "Command1")->click();
    Form_export *x = e.outils().transfert();
    ASSERT_NE(x, nullptr);
    auto *comboEchange = control<QComboBox>(*x, "ComboEchange");
    // The interchange combo is enabled only once OptionEchange is selected.
    EXPECT_FALSE(comboEchange->isEnabled());
    control<QRadioButton>(*x, "OptionEchange")->click();
    EXPECT_TRUE(comboEchange->isEnabled());
    const struct {
        const char *format;
        const char *fichier;
        int choix;
        int nombre;
    } cas[] = {{"Moodle XML", "BASE.xml", 0, 3},
               {"CSV", "BASE.csv", 1, 1},
               {"GIFT", "BASE.gift", 0, 3},
               {"Aiken", "BASE.aiken.txt", 0, 3}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.format);
        // Cleared each round so `value(0)` is this export's message.
        e.plateforme.dialogs.clear();
        comboEchange->setCurrentText(QString::fromUtf8(c.format));
        control<QRadioButton>(*x, "choixopt", c.choix)->click();
        control<QPushButton>(*x, "bout_OK")->click();
        const QString message = e.plateforme.dialogs.texts().value(0);
        // The expected text keeps the double space after "de" as the window writes it.
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Export de  %1 questions effectué vers le fichier %2 (%3)")
                .arg(c.nombre)
                .arg(QString::fromUtf8(c.fichier), QString::fromUtf8(c.format))))
            << message.toStdString();
        // Reading the file back with `echange::lire` must give as many questions as the message
        // announced.
        QByteArray octets = e.dossier.read(QString::fromUtf8(c.fichier));
        echange::Format f{};
        ASSERT_TRUE(echange::formatDepuisNom(QString::fromUtf8(c.format), f));
        const auto lecture = echange::lire(f, octets);
        EXPECT_EQ(int(lecture.questions.size()), c.nombre);
        // Aiken's message must also say what that format drops.
        if (f == echange::Format::Aiken) {
            EXPECT_TRUE(message.contains(QStringLiteral("Aiken ne porte ni explication")));
        }
    }
}

} // namespace
