// SPDX-License-Identifier: GPL-3.0-or-later
// The tool windows driven through the editor's main window, as a user does.
#include "Fakes.h"
#include "FichierFiches.h"
#include "FormEdit.h"
#include "FormMultimedia.h"
#include "Form_choixtransfert.h"
#include "Form_export.h"
#include "Navigateur.h"
#include "Outils.h"
#include "TestSupport.h"
#include "form_fichier.h"
#include "form_rech.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace
{

// Main question file written by every fixture. The tests also compare it verbatim with labels,
// messages and the printed heading, so changing it changes those expected texts.
const QString kBase = QStringLiteral("BASE.MVQ");

// Test fixture holding a fake platform, a temporary program directory and the editor window. The
// members are declared in this order so the window is built after, and destroyed before, the fake
// platform and the directory it uses.
struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    // Stays null until ouvrir runs. outils() and every caller dereference it, so ouvrir must come
    // first.
    std::unique_ptr<FormEdit> fenetre;

    // Writes the question file and three themes before building the window, so both files exist
    // when the window is created on that directory. Call it once per fixture: a second call would
    // rewrite the files and replace the window.
    FormEdit &ouvrir(std::vector<FicheQuestion> cartes)
    {
        dossier.writeQuestions(kBase, cartes);
        dossier.writeThemes(
            kBase, {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
        // The window gets the fake platform rather than the real one, so dialogs, printing and
        // sounds are recorded in plateforme instead of shown.
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        brancherOutils(*fenetre);
        // As a user finds it: on screen, what waited for its first paint
        // done (the figures of the games), its lock taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->session().attendreVerrou();
        QCoreApplication::processEvents();
        // Dialogs raised while opening are dropped. messages() then holds only what the test's own
        // clicks produced, which lets checks such as messages().isEmpty() mean "no dialog at all".
        plateforme.dialogs.clear();
        return *fenetre;
    }
    // Looks the tools object up by object name and dereferences it without a check, so it relies
    // on the window having a child named "Outils".
    Outils &outils() { return *fenetre->findChild<Outils *>(QStringLiteral("Outils")); }
    // Reads a file back from disk, so tests check what was actually stored, not what the window
    // shows. Records are numbered from 1 up to count(), so element 0 is card 1: fiches(kBase)[2]
    // is card 3.
    std::vector<FicheQuestion> fiches(const QString &nom) const
    {
        FichierFiches f;
        f.open(dossier.file(nom));
        std::vector<FicheQuestion> out;
        for (qint64 n = 1; n <= f.count(); ++n)
            out.push_back(f.read(n));
        return out;
    }
    QStringList messages() const { return plateforme.dialogs.texts(); }
};

// Builds nb cards labelled Q1..Qnb. The tests rely on card Qn yielding question "Question Qn ?",
// answers "Réponse k Qn" and explanation "Explication Qn". marquees holds 1-based card numbers,
// each of which must lie in 1..nb because it indexes out[n - 1]. For example, cartes(5, {2, 4})
// marks out[1] and out[3].
std::vector<FicheQuestion> cartes(int nb, std::initializer_list<int> marquees = {})
{
    std::vector<FicheQuestion> out;
    for (int n = 1; n <= nb; ++n)
        out.push_back(makeQuestion(n % 3, 1 + n % 3, QStringLiteral("Q%1").arg(n)));
    for (int n : marquees)
        out[n - 1].Marque = 1;
    return out;
}

// Sends a synthetic FocusIn straight to the widget instead of calling setFocus, so it works even
// when the window is not active. The search window reacts to it: focusing text field 1 checks
// search choice 1.
void focus(QWidget *w)
{
    QFocusEvent e(QEvent::FocusIn);
    QApplication::sendEvent(w, &e);
}

// Five cards, card 2 marked, card 4 about the Mona Lisa; the editor shows
// card `carte` and the search window is opened by its button.
struct FenetreRecherche {
    // e and fiches are declared before f, so both are built before f is bound to e.ouvrir(fiches).
    // Reordering these members would open the editor with an empty or unbuilt card list.
    Editeur e;
    std::vector<FicheQuestion> fiches = joconde();
    FormEdit &f;
    form_rech *r = nullptr;

    // out[3] is card 4. Card 2 keeps its mark from cartes, so the next-mark search from card 3 has
    // to wrap round to find it.
    static std::vector<FicheQuestion> joconde()
    {
        auto out = cartes(5, {2});
        out[3].Question = QStringLiteral("Qui a peint la Joconde ?");
        return out;
    }
    explicit FenetreRecherche(int carte) : f(e.ouvrir(fiches))
    {
        // The number is set first and lire called after it. That order is what leaves card `carte`
        // displayed when the test starts.
        f.etat.FicheCourante = carte;
        f.session().lire();
    }
    // Opens the window the way a user does, through the editor's button. It throws instead of
    // returning a null reference, so a missing window fails the test at once.
    form_rech &ouvrir()
    {
        control<QPushButton>(f, "BoutFind")->click();
        r = e.outils().recherche();
        if (!r)
            throw std::runtime_error("no search window");
        return *r;
    }
    void chercher() { control<QPushButton>(*r, "boutOK")->click(); }
    // Index 0 is the card-number field and index 1 the search-text field, as the number and text
    // tests use them.
    QLineEdit *texte(int i) { return control<QLineEdit>(*r, "textrech", i); }
};

} // namespace

// The explanation of card 3 is edited but not saved. Opening the search must write it to disk
// (fiches(kBase)[2] is card 3), keep the editor usable, and start on search choice 0, the search
// by number.
TEST(Recherche, OpeningStoresTheCardAndLeavesTheEditorEnabled)
{
    FenetreRecherche s(3);
    control<ZoneTexte>(s.f, "TextExplic")->setText(QStringLiteral("Changée avant la recherche"));
    form_rech &r = s.ouvrir();
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(s.f.isEnabled());
    EXPECT_EQ(s.e.fiches(kBase)[2].Explication, QStringLiteral("Changée avant la recherche"));
    EXPECT_TRUE(control<QRadioButton>(r, "optrech", 0)->isChecked());
}

// Search choice 2 is the next mark. From card 3, cards 4 and 5 are unmarked, so the search wraps
// to card 2, the only marked card. While the search window stays open after a search, the editor
// is disabled.
TEST(Recherche, NextMarkWrapsRoundAndStoresTheCardTypedMeanwhile)
{
    FenetreRecherche s(3);
    form_rech &r = s.ouvrir();
    // Typed while the search window is open, before its first search.
    control<ZoneTexte>(s.f, "TextQuestion")
        ->setText(QStringLiteral("Modifiée pendant la recherche"));
    // The next mark lies before the current card: the search wraps round.
    control<QRadioButton>(r, "optrech", 2)->click();
    // The card-number field is checked as well as FicheCourante, so the display must have followed
    // the jump.
    s.chercher();
    EXPECT_EQ(s.e.fiches(kBase)[2].Question, QStringLiteral("Modifiée pendant la recherche"));
    EXPECT_EQ(s.f.etat.FicheCourante, 2);
    EXPECT_EQ(control<QLineEdit>(s.f, "TextAffNumero")->text(), "2");
    EXPECT_FALSE(s.f.isEnabled());
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(s.e.messages().isEmpty());
}

// The search starts from card 2. "JOCONDE" in upper case still finds card 4's "Joconde", so the
// match ignores case.
TEST(Recherche, TextIsLookedForInTheQuestionsOnlyWhateverTheCase)
{
    FenetreRecherche s(2);
    form_rech &r = s.ouvrir();
    focus(s.texte(1));
    EXPECT_TRUE(control<QRadioButton>(r, "optrech", 1)->isChecked());
    s.texte(1)->setText(QStringLiteral("JOCONDE"));
    s.chercher();
    EXPECT_EQ(s.f.etat.FicheCourante, 4);
    EXPECT_EQ(control<ZoneTexte>(s.f, "TextQuestion")->text(), s.fiches[3].Question);
    EXPECT_TRUE(s.e.messages().isEmpty());

    // This text exists in card 1's first answer but in no question. The result is the exclamation
    // message, and card 4 stays current.
    s.texte(1)->setText(QStringLiteral("Réponse 1 Q1")); // only in an answer
    s.chercher();
    EXPECT_EQ(s.e.plateforme.dialogs.last().text, QStringLiteral("Pas d'occurrence trouvée!"));
    EXPECT_EQ(s.e.plateforme.dialogs.last().icon, Icon::Exclamation);
    EXPECT_EQ(s.f.etat.FicheCourante, 4);
}

// Each case uses a fresh fixture starting on card 4 with five cards. "2.5" lands on card 2. " 0",
// "abc" and "6" (beyond the fifth card) leave card 4 shown. The error message quotes the typed
// text as it was, leading space included.
TEST(Recherche, ByNumberGoesToThatCardOrSaysItDoesNotExist)
{
    const struct {
        const char *tape;
        int carte; // the card shown after the search
        bool existe;
    } cas[] = {
        {"2.5", 2, true}, {"5", 5, true}, {" 0", 4, false}, {"abc", 4, false}, {"6", 4, false}};
    // SCOPED_TRACE labels any failure with the typed text, because the cases share the same
    // assertions.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.tape);
        FenetreRecherche s(4);
        s.ouvrir();
        focus(s.texte(0));
        s.texte(0)->setText(QString::fromLatin1(c.tape));
        s.chercher();
        EXPECT_EQ(s.f.etat.FicheCourante, c.carte);
        EXPECT_EQ(s.e.messages(), c.existe
                                      ? QStringList{}
                                      : QStringList{QStringLiteral("La fiche numéro ") + c.tape +
                                                    QStringLiteral(" n'existe pas!")});
    }
}

// Cancelling hides the window without searching. Clicking BoutFind again shows the same form_rech
// instance, so r is still valid, with both texts kept. Choice 0 is checked because field 0 was
// focused last.
TEST(Recherche, ShownAgainTheWindowKeepsItsChoices)
{
    FenetreRecherche s(1);
    form_rech &r = s.ouvrir();
    focus(s.texte(1));
    s.texte(1)->setText(QStringLiteral("Réponse 1 Q1"));
    focus(s.texte(0));
    s.texte(0)->setText(QStringLiteral("3"));
    control<QPushButton>(r, "boutcancel")->click();
    EXPECT_FALSE(r.isVisible());
    EXPECT_TRUE(s.f.isEnabled());
    EXPECT_EQ(s.f.etat.FicheCourante, 1) << "cancelled: no search";

    control<QPushButton>(s.f, "BoutFind")->click();
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(control<QRadioButton>(r, "optrech", 0)->isChecked());
    EXPECT_EQ(s.texte(0)->text(), QStringLiteral("3"));
    EXPECT_EQ(s.texte(1)->text(), QStringLiteral("Réponse 1 Q1"));
}

namespace
{

// Three cards in the main file, two in the import file, the first marked.
FormEdit &ouvrirAvecImportation(Editeur &e)
{
    // The import file sits in an Import subfolder under the same file name as the main file. Card
    // 1 of the import file is marked.
    FormEdit &f = e.ouvrir(cartes(3));
    QDir(e.dossier.path()).mkdir("Import");
    e.dossier.writeQuestions("Import/BASE.MVQ", cartes(2, {1}));
    return f;
}

} // namespace

// The card is left as by the other buttons: a good answer first, then
// stored as typed.
TEST(FichierImportation, SwitchingLeavesTheCardAsTheOtherButtonsDo)
{
    // With card 1 set up through setBonneReponse(0), the first switch is refused with
    // messageBonneReponse and the editor stays on the main file. Once the first good-answer option
    // is clicked, the same button switches, and the typed question is found stored in card 1 on
    // disk.
    Editeur e;
    auto principal = cartes(3);
    principal[0].setBonneReponse(0);
    FormEdit &f = e.ouvrir(principal);
    QDir(e.dossier.path()).mkdir("Import");
    e.dossier.writeQuestions("Import/BASE.MVQ", cartes(2, {1}));
    control<ZoneTexte>(f, "TextQuestion")
        ->setText(QStringLiteral("Tapée avant de changer de fichier"));
    control<QPushButton>(f, "boutOpen")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text, SessionFiches::messageBonneReponse());
    EXPECT_FALSE(f.etat.ModeImport);

    control<QRadioButton>(f, "OptionBonneReponse", 0)->click();
    control<QPushButton>(f, "boutOpen")->click();
    EXPECT_TRUE(f.etat.ModeImport);
    EXPECT_EQ(e.fiches(kBase)[0].Question, QStringLiteral("Tapée avant de changer de fichier"));
}

// NbFiches follows the open file: 2 in the import file, 3 back in the main file. Returning lands
// on card 1, and "Gardée" is shown again, which means it was stored before the switch and read
// back after.
TEST(FichierImportation, SwitchingThereAndBackSaysWhichFileIsOpen)
{
    Editeur e;
    FormEdit &f = ouvrirAvecImportation(e);
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Gardée"));
    control<QPushButton>(f, "boutOpen")->click();
    EXPECT_TRUE(f.etat.ModeImport);
    EXPECT_EQ(control<QLabel>(f, "LabelFichier")->text(), QStringLiteral("Fichier d'importation"));
    EXPECT_EQ(control<QPushButton>(f, "boutOpen")->text(),
              QStringLiteral("Ouvrir le fichier principal"));
    EXPECT_EQ(f.etat.NbFiches, 2);

    control<QPushButton>(f, "boutOpen")->click();
    EXPECT_FALSE(f.etat.ModeImport);
    EXPECT_EQ(control<QLabel>(f, "LabelFichier")->text(), QStringLiteral("Fichier principal"));
    EXPECT_EQ(control<QPushButton>(f, "boutOpen")->text(),
              QStringLiteral("Ouvrir le fichier d'importation"));
    EXPECT_EQ(f.etat.NbFiches, 3);
    EXPECT_EQ(f.etat.FicheCourante, 1);
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Gardée"));
}

TEST(FichierImportation, MergeIsRefusedWhileTheImportFileIsOpen)
{
    Editeur e;
    FormEdit &f = ouvrirAvecImportation(e);
    // The switch to the import file must have happened, hence ASSERT: otherwise the refusal
    // checked below could not occur.
    control<QPushButton>(f, "boutOpen")->click();
    ASSERT_TRUE(f.etat.ModeImport);
    // The merge is refused, and no transfer window is created: transfert() stays null.
    control<QPushButton>(f, "BoutFusion")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Le fichier ouvert actuellement est le fichier d'importation; vous "
                             "devez revenir au fichier PRINCIPAL pour pouvoir quitter le "
                             "programme."));
    EXPECT_EQ(e.outils().transfert(), nullptr);
}

// From the main file the merge opens the transfer window and leaves the
// editor enabled.
TEST(FichierImportation, MergeFromTheMainFileOpensTheTransferWindow)
{
    Editeur e;
    FormEdit &f = ouvrirAvecImportation(e);
    control<QPushButton>(f, "BoutFusion")->click();
    ASSERT_TRUE(e.outils().transfert());
    EXPECT_TRUE(e.outils().transfert()->isVisible());
    EXPECT_TRUE(f.isEnabled());
}

namespace
{

// Five cards, 2 and 4 marked, and a destination DEST.MVQ of three cards;
// the transfer window opened from the editor.
struct FenetreTransfert {
    // e is declared before f, so the editor exists before f is bound to it.
    Editeur e;
    FormEdit &f;
    Form_export *x = nullptr;

    // Marks on cards 2 and 4 give three cards from mark to mark. DEST.MVQ is written after the
    // editor opens but before the transfer window does, so the window can list it.
    FenetreTransfert() : f(e.ouvrir(cartes(5, {2, 4})))
    {
        e.dossier.writeQuestions("DEST.MVQ", cartes(3));
        control<QPushButton>(f, "Command1")->click();
        x = e.outils().transfert();
        if (!x)
            throw std::runtime_error("no transfer window");
    }
    Form_choixtransfert &choisir()
    {
        // Command3 opens the destination chooser. The chooser is reached only through x->choix(),
        // which is null when no chooser is open.
        control<QPushButton>(*x, "Command3")->click();
        if (!x->choix())
            throw std::runtime_error("no destination chooser");
        return *x->choix();
    }
    // A file of the chooser's list clicked.
    void cliquer(Form_choixtransfert &c, const QString &nom)
    {
        // setCurrentItem alone does not emit itemClicked, so the signal is emitted by hand as a
        // mouse click would. Because the ASSERT sits in a void helper, a failure returns from
        // cliquer only, not from the calling test.
        auto *liste = control<QListWidget>(c, "File1");
        const auto items = liste->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << nom.toStdString();
        liste->setCurrentItem(items[0]);
        emit liste->itemClicked(items[0]);
    }
};

} // namespace

// While the transfer window is open the editor is disabled, and the window names the active file.
// OK with no destination is refused.
TEST(Transfert, DestinationIsNeitherTheActiveFileNorAPath)
{
    FenetreTransfert t;
    Editeur &e = t.e;
    EXPECT_FALSE(t.f.isEnabled());
    EXPECT_EQ(control<QLabel>(*t.x, "textefichieractif")->text(), kBase);
    control<QPushButton>(*t.x, "bout_OK")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Vous devez choisir un fichier de destination!"));

    // While the chooser is open the transfer window is disabled.
    Form_choixtransfert &c = t.choisir();
    EXPECT_FALSE(t.x->isEnabled());
    t.cliquer(c, kBase);
    EXPECT_EQ(control<QLineEdit>(c, "Text1")->text(), kBase);
    control<QPushButton>(c, "bout_open")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Vous ne pouvez choisir le fichier actif!"));
    // The name differs from kBase only in letter case. The same refusal shows that the active-file
    // check ignores case.
    control<QLineEdit>(c, "Text1")->setText(QStringLiteral("base.mvq")); // the same file on disk
    control<QPushButton>(c, "bout_open")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Vous ne pouvez choisir le fichier actif!"));
    // A relative path is refused with a message asking for a plain name. The chooser stays open
    // and no destination is set.
    control<QLineEdit>(c, "Text1")->setText(QStringLiteral("../DEST.MVQ"));
    control<QPushButton>(c, "bout_open")->click();
    EXPECT_TRUE(e.plateforme.dialogs.last().text.contains(QStringLiteral("simple nom")));
    EXPECT_TRUE(t.x->choix());
    EXPECT_EQ(control<QLabel>(*t.x, "textedest")->text(), QString());
}

// The cards between marks, then all of them, appended to DEST.MVQ with their
// marks cleared; the source keeps its marks; the destination is kept for
// the next opening of the window.
TEST(Transfert, ChosenCardsAreAppendedUnmarkedAndTheDestinationKept)
{
    // After the list pick and bout_open, the chooser closes once events are processed. The
    // transfer window is enabled again and names DEST.MVQ.
    FenetreTransfert t;
    Editeur &e = t.e;
    Form_export *x = t.x;
    Form_choixtransfert &c = t.choisir();
    t.cliquer(c, QStringLiteral("DEST.MVQ"));
    control<QPushButton>(c, "bout_open")->click();
    QApplication::processEvents();
    EXPECT_FALSE(x->choix());
    EXPECT_TRUE(x->isEnabled());
    EXPECT_EQ(control<QLabel>(*x, "textedest")->text(), QStringLiteral("DEST.MVQ"));

    e.plateforme.dialogs.clear();
    // Choice 2 sends the cards from mark 2 to mark 4, three cards. Choice 0 then sends all five.
    // With the three cards already in DEST.MVQ that makes 3 + 3 + 5 = 11: dest[3] is the first
    // appended card, Q2; dest[5] is Q4; dest[6], Q1, starts the second batch.
    control<QRadioButton>(*x, "choixopt", 2)->click();
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.messages(), QStringList{QStringLiteral(
                                "Transfert de  3 questions effectué vers le fichier DEST.MVQ")});
    control<QRadioButton>(*x, "choixopt", 0)->click();
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Transfert de  5 questions effectué vers le fichier DEST.MVQ"));
    const auto dest = e.fiches(QStringLiteral("DEST.MVQ"));
    ASSERT_EQ(dest.size(), 11u);
    EXPECT_EQ(dest[3].Question, QStringLiteral("Question Q2 ?"));
    EXPECT_EQ(dest[5].Question, QStringLiteral("Question Q4 ?"));
    EXPECT_EQ(dest[6].Question, QStringLiteral("Question Q1 ?"));
    for (const auto &r : dest)
        EXPECT_EQ(r.Marque, 0);
    // Card 2 of the source is still marked, while every copied card was unmarked.
    EXPECT_EQ(e.fiches(kBase)[1].Marque, 1);
    EXPECT_TRUE(x->isVisible());
    EXPECT_FALSE(t.f.isEnabled());

    // Command2 closes the window and re-enables the editor. Reopening through Command1 shows
    // DEST.MVQ again, so the destination survives the closing.
    control<QPushButton>(*x, "Command2")->click();
    EXPECT_FALSE(x->isVisible());
    EXPECT_TRUE(t.f.isEnabled());
    control<QPushButton>(t.f, "Command1")->click();
    EXPECT_EQ(control<QLabel>(*e.outils().transfert(), "textedest")->text(),
              QStringLiteral("DEST.MVQ"));
}

// quiz.mvq exists in lower case, so typing "QUIZ" is refused as existing: the check ignores case
// and adds the extension.
TEST(Transfert, NewDestinationNames)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(2));
    e.dossier.writeQuestions("quiz.mvq", cartes(1));
    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    struct Cas {
        const char *tape;
        const char *message; // empty when accepted
    };
    // A non-empty message means the name must be refused with a critical dialog. An empty message
    // means no error: blank input leaves the chooser open, and "essai" is accepted.
    const Cas cas[] = {
        {"ABCDEFGHI", "le nom du fichier est trop long!"},
        {"QUIZ", "Le fichier existe deja! Donnez un autre nom."},
        {"a/b", "simple nom"},
        {"   ", ""},
        {"essai", ""},
    };
    for (const Cas &c : cas) {
        control<QPushButton>(*x, "Command3")->click();
        e.plateforme.dialogs.clear();
        // The name is queued before Command2 is clicked, because the chooser asks for it through
        // the fake input dialog while handling that click.
        e.plateforme.dialogs.queueInput(QString::fromLatin1(c.tape));
        control<QPushButton>(*x->choix(), "Command2")->click();
        QApplication::processEvents();
        if (*c.message) {
            // After the clear, two dialogs are recorded for a refused name, the last being the
            // critical error. The chooser stays open and is closed through its Command1 before the
            // next case.
            ASSERT_EQ(e.plateforme.dialogs.shown.size(), 2u) << c.tape;
            EXPECT_TRUE(e.plateforme.dialogs.last().text.contains(c.message)) << c.tape;
            EXPECT_EQ(e.plateforme.dialogs.last().icon, Icon::Critical);
            EXPECT_TRUE(x->choix()) << c.tape;
            control<QPushButton>(*x->choix(), "Command1")->click();
            QApplication::processEvents();
        } else if (QString::fromLatin1(c.tape).trimmed().isEmpty()) {
            EXPECT_TRUE(x->choix());
            control<QPushButton>(*x->choix(), "Command1")->click();
            QApplication::processEvents();
        }
        // Every case must end with the chooser closed and the transfer window enabled, so the next
        // iteration can open a fresh chooser.
        EXPECT_FALSE(x->choix()) << c.tape;
        EXPECT_TRUE(x->isEnabled());
    }
    // The accepted name gets the extension in lower case. OK then copies both editor cards into
    // the new file.
    EXPECT_EQ(control<QLabel>(*x, "textedest")->text(), QStringLiteral("essai.mvq"));
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.fiches(QStringLiteral("essai.mvq")).size(), 2u);
}

// Once the import file is open it is the source. kBase, typed straight into Text1, is accepted as
// a destination because it is not the active file. Choice 1 copies the two marked cards, 2 and 3.
// The main file grows from 3 to 5 cards, and principal[3], the first appended card, is the
// imported card 2, "Importée".
TEST(Transfert, WhileTheImportFileIsOpenItIsTheSourceAndTheMainFileADestination)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(3));
    QDir(e.dossier.path()).mkdir("Import");
    auto importees = cartes(4, {2, 3});
    importees[1].Question = QStringLiteral("Importée");
    e.dossier.writeQuestions("Import/BASE.MVQ", importees);
    control<QPushButton>(f, "boutOpen")->click();
    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    EXPECT_EQ(control<QLabel>(*x, "textefichieractif")->text(), QStringLiteral("Import/BASE.MVQ"));
    control<QPushButton>(*x, "Command3")->click();
    control<QLineEdit>(*x->choix(), "Text1")->setText(kBase);
    control<QPushButton>(*x->choix(), "bout_open")->click();
    QApplication::processEvents();
    control<QRadioButton>(*x, "choixopt", 1)->click();
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Transfert de  2 questions effectué vers le fichier BASE.MVQ"));
    const auto principal = e.fiches(kBase);
    ASSERT_EQ(principal.size(), 5u);
    EXPECT_EQ(principal[3].Question, QStringLiteral("Importée"));
}

namespace
{

// Three cards, card 2 marked and without a third answer.
std::vector<FicheQuestion> cartesAImprimer()
{
    // fiches[1] is card 2, the marked one. Its third answer is emptied, and the printout then has
    // no line part for it.
    auto fiches = cartes(3, {2});
    fiches[1].Reponses[2].clear();
    return fiches;
}

QString pad(const QString &s, int n)
{
    // The third argument truncates: the result is always exactly n characters. For example,
    // pad("Question Q2 ?", 200) is those 13 characters followed by 187 spaces.
    return s.leftJustified(n, u' ', true);
}

} // namespace

// The marked cards in full from the transfer window, which is unloaded
// after the print run.
TEST(Impression, FromTheTransferWindowTheChosenCardsInFull)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartesAImprimer());
    FakePrinter &p = e.plateforme.printer;

    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    // Transfer option 2 prints instead of copying, so the destination label and the chooser button
    // are disabled.
    control<QRadioButton>(*x, "OptionTransfert", 2)->click();
    EXPECT_FALSE(control<QLabel>(*x, "textedest")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*x, "Command3")->isEnabled());
    // Choice 1 prints only the marked cards, here card 2. The heading still counts all three cards
    // of the file.
    control<QRadioButton>(*x, "choixopt", 1)->click();
    control<QPushButton>(*x, "bout_OK")->click();
    // The answers of a card share one line: 12 spaces, the answer number, " -", then the answer
    // padded to 70, repeated for each answer. Only answers 0 and 1 appear, because the third was
    // emptied.
    EXPECT_EQ(p.lines, (QStringList{
                           "EDITION MALVIDO - LE FICHIER BASE.MVQ CONTIENT : 3 QUESTIONS",
                           "",
                           " 2 )" + pad("Question Q2 ?", 200),
                           QString(12, u' ') + " 0 -" + pad("Réponse 1 Q2", 70) +
                               QString(12, u' ') + " 1 -" + pad("Réponse 2 Q2", 70),
                           pad("Explication Q2", 200),
                           "",
                       }));
    EXPECT_EQ(e.messages(), QStringList{QStringLiteral(" 1 Fiche(s) envoyées à l'impression")});
    EXPECT_EQ(e.plateforme.dialogs.last().title, QStringLiteral("Impression des questions"));
    // One beep accompanies the end of the print run.
    EXPECT_EQ(e.plateforme.chance.beeps, 1);
    // The unloaded window is deleted through deferred deletion. Delivering those events now is
    // what lets transfert() report it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e.outils().transfert()); // unloaded
    EXPECT_TRUE(f.isEnabled());
}

// Quick printing from the editor: Annuler prints nothing, Oui the light
// listing, Non the full one.
TEST(Impression, QuickPrintingAsksLightOrFull)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartesAImprimer());
    FakePrinter &p = e.plateforme.printer;
    // With Cancel queued nothing is printed. The question asked has button 1 as default and a
    // critical icon.
    e.plateforme.dialogs.queueAnswer(Answer::Cancel);
    control<QPushButton>(f, "BoutPrint")->click();
    EXPECT_TRUE(p.lines.isEmpty());
    EXPECT_EQ(e.plateforme.dialogs.last().defaultButton, 1);
    EXPECT_EQ(e.plateforme.dialogs.last().icon, Icon::Critical);
    e.plateforme.dialogs.queueAnswer(Answer::Yes);
    control<QPushButton>(f, "BoutPrint")->click();
    EXPECT_EQ(p.lines,
              (QStringList{"EDITION MALVIDO - LE FICHIER CONTIENT : 3 QUESTIONS", "",
                           " 1 )" + pad("Question Q1 ?", 200), " 2 )" + pad("Question Q2 ?", 200),
                           " 3 )" + pad("Question Q3 ?", 200)}));
    p.lines.clear();
    e.plateforme.dialogs.queueAnswer(Answer::No);
    control<QPushButton>(f, "BoutPrint")->click();
    // The full listing is 2 heading lines plus three lines per card for three cards, 11 in all,
    // ending on card 3's explanation. The light listing above has one line per question and a
    // heading without the file name.
    ASSERT_EQ(p.lines.size(), 2 + 3 * 3);
    EXPECT_EQ(p.lines.last(), pad("Explication Q3", 200));
    // Only the three questions were recorded as dialogs, so quick printing shows no completion
    // message.
    EXPECT_EQ(e.plateforme.dialogs.shown.size(), 3u); // the questions only
}

// In the import file the light listing counts its five cards: 2 heading lines + 5 = 7 lines.
TEST(Impression, TheImportFileIsPrintedAndAFailureReported)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(3));
    QDir(e.dossier.path()).mkdir("Import");
    e.dossier.writeQuestions("Import/BASE.MVQ", cartes(5));
    control<QPushButton>(f, "boutOpen")->click();
    e.plateforme.dialogs.queueAnswer(Answer::Yes);
    control<QPushButton>(f, "BoutPrint")->click();
    const QStringList &l = e.plateforme.printer.lines;
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], "EDITION MALVIDO - LE FICHIER CONTIENT : 5 QUESTIONS");
    EXPECT_TRUE(l[6].startsWith(" 5 )Question Q5 ?"));

    // From here the fake printer fails. Transfer option 1 also prints, and the failure is reported
    // in a single message while the window stays open, unlike the successful run that unloads it.
    e.plateforme.printer.fails = true;
    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    control<QRadioButton>(*x, "OptionTransfert", 1)->click();
    e.plateforme.dialogs.clear();
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.messages(), QStringList{QStringLiteral(
                                "L'impression n'a pas pu se faire : Aucune imprimante n'est "
                                "installée.")});
    EXPECT_TRUE(x->isVisible());
}

TEST(ExportTexte, TheActiveFileAsAText)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(3));
    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    // Option 3 exports the active file as text. The output name takes the file's base name with a
    // .txt extension, and the window stays open afterwards.
    control<QRadioButton>(*x, "OptionTransfert", 3)->click();
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.messages(), QStringList{QStringLiteral(
                                "Export de  3 questions effectué vers le fichier BASE.txt")});
    // The file is read as UTF-8, so accented text in the heading and answers compares as written.
    const QString texte = QString::fromUtf8(e.dossier.read("BASE.txt"));
    EXPECT_TRUE(texte.startsWith("Questionnaire à choix multiples - BASE.MVQ\n"));
    EXPECT_TRUE(texte.contains("3. Question Q3 ?\n   A. Réponse 1 Q3\n"));
    EXPECT_TRUE(texte.contains("3. A : Explication Q3\n"));
    EXPECT_TRUE(x->isVisible());
}

namespace
{

// Two cards (the first may carry `photo.jpg`, 40x30, at size 2) and the
// media folder holding that picture and a name too long for a card.
struct FenetreMedias {
    // e is declared before f, so the editor is opened from deuxCartes before f is bound.
    Editeur e;
    FormEdit &f;
    FormMultimedia *m = nullptr;

    static std::vector<FicheQuestion> deuxCartes(bool avecImage)
    {
        auto out = cartes(2);
        if (avecImage) {
            out[0].FichierMedia = QStringLiteral("photo.jpg");
            // 12 is the value the size-2 test expects TypeMedia to hold for this picture.
            out[0].TypeMedia = 12;
        }
        return out;
    }
    explicit FenetreMedias(bool avecImage = false) : f(e.ouvrir(deuxCartes(avecImage)))
    {
        // The media folder takes the question file's base name. The picture is written as 40x30
        // and abcdefghi.jpg as an empty file whose name has a nine-character stem.
        QDir(e.dossier.path()).mkdir("BASE");
        QImage(40, 30, QImage::Format_RGB32).save(e.dossier.file("BASE/photo.jpg"));
        e.dossier.write("BASE/abcdefghi.jpg", {});
        // The picture appears only after the editor opened, so card 1 is read again for the editor
        // to show it.
        if (avecImage)
            f.session().lire(); // shows the picture now that it is there
    }
    FormMultimedia &ouvrir()
    {
        control<QPushButton>(f, "BoutMultimedia")->click();
        m = e.outils().multimedia();
        if (!m)
            throw std::runtime_error("no media window");
        return *m;
    }
    // A file of the list clicked.
    void choisir(const QString &nom)
    {
        // value(0) gives null when no item matches, which the ASSERT catches before it is
        // dereferenced.
        auto *liste = control<QListWidget>(*m, "listefile");
        auto *item = liste->findItems(nom, Qt::MatchExactly).value(0);
        ASSERT_TRUE(item) << nom.toStdString();
        liste->setCurrentItem(item);
        emit liste->itemClicked(item);
    }
};

} // namespace

TEST(Multimedia, NameLongerThanEightCharactersIsRefused)
{
    FenetreMedias s;
    FormMultimedia &m = s.ouvrir();
    EXPECT_FALSE(s.f.isEnabled());
    // The list holds both files in name order, the too-long name included. The refusal comes only
    // on choosing it.
    EXPECT_EQ(m.navigateur()->nomsFichiers(), (QStringList{"abcdefghi.jpg", "photo.jpg"}));
    s.choisir(QStringLiteral("abcdefghi.jpg"));
    EXPECT_EQ(s.e.messages(),
              QStringList{QStringLiteral("Le fichier ne peut comporter plus de 8 caractères")});
    // OK after the refused choice raises a second message and attaches nothing: the media type
    // stays 0, and the window stays open.
    control<QPushButton>(m, "boutOK")->click();
    EXPECT_EQ(s.e.messages().size(), 2);
    EXPECT_EQ(s.f.etat.TypeMediaCourant, 0);
    EXPECT_TRUE(m.isVisible());
}

TEST(Multimedia, PictureChosenIsShownAtItsOwnSizeInFrontOfTheThemes)
{
    FenetreMedias s;
    FormMultimedia &m = s.ouvrir();
    s.choisir(QStringLiteral("photo.jpg"));
    EXPECT_FALSE(control<QLabel>(m, "Image2")->pixmap().isNull());
    // After OK the media window is gone once events are processed, and the editor is enabled
    // again.
    control<QPushButton>(m, "boutOK")->click();
    QApplication::processEvents();
    EXPECT_FALSE(s.e.outils().multimedia());
    EXPECT_TRUE(s.f.isEnabled());
    EXPECT_EQ(s.f.etat.MediaCourant, QStringLiteral("photo.jpg"));
    // At its own size the picture gets type 10 and first image option checked. The label is sized
    // to the picture's 40x30. The picture frame Frame4 shows while the themes frame Frame1 is
    // hidden.
    EXPECT_EQ(s.f.etat.TypeMediaCourant, 10);
    EXPECT_TRUE(control<QRadioButton>(s.f, "OptionImage", 0)->isChecked());
    EXPECT_FALSE(control<QGroupBox>(s.f, "Frame4")->isHidden());
    EXPECT_TRUE(control<QGroupBox>(s.f, "Frame1")->isHidden());
    EXPECT_EQ(control<BoutonSymbole>(s.f, "Command3")->text(), QStringLiteral("µ"));
    EXPECT_EQ(control<QLabel>(s.f, "LabelFileMedia")->text(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(control<QLabel>(s.f, "ImageMedia")->size(), QSize(40, 30));
}

// Size 2 chosen (twice: the size is not compounded), the themes and the
// picture brought to the front in turn; the card is stored with size 2.
TEST(Multimedia, PictureSizeIsStoredWithTheCard)
{
    FenetreMedias s;
    FormMultimedia &m = s.ouvrir();
    s.choisir(QStringLiteral("photo.jpg"));
    control<QPushButton>(m, "boutOK")->click();
    QApplication::processEvents();

    // Each pass expects 12 and 80x60, double the 40x30 picture. If the size compounded, the second
    // pass would show 160x120.
    for (int fois = 0; fois < 2; ++fois) {
        control<QRadioButton>(s.f, "OptionImage", 2)->click();
        EXPECT_EQ(s.f.etat.TypeMediaCourant, 12);
        EXPECT_EQ(control<QLabel>(s.f, "ImageMedia")->size(), QSize(80, 60));
    }
    // Command7 toggles between themes and picture, and its caption names the view it will bring
    // next.
    auto *devant = control<QPushButton>(s.f, "Command7");
    devant->click();
    EXPECT_FALSE(control<QGroupBox>(s.f, "Frame1")->isHidden());
    EXPECT_EQ(devant->text(), QStringLiteral("&Voir l'image"));
    devant->click();
    EXPECT_TRUE(control<QGroupBox>(s.f, "Frame1")->isHidden());
    EXPECT_EQ(devant->text(), QStringLiteral("&Voir les thèmes"));

    // Moving to the next card stores card 1, with the picture and its size type 12.
    control<QPushButton>(s.f, "Suivant")->click();
    EXPECT_EQ(s.e.fiches(kBase)[0].FichierMedia, QStringLiteral("photo.jpg"));
    EXPECT_EQ(s.e.fiches(kBase)[0].TypeMedia, 12);
}

TEST(Multimedia, NoFileRemovesTheAttachmentAndTheCardIsStoredWithout)
{
    FenetreMedias s(true);
    ASSERT_FALSE(control<QGroupBox>(s.f, "Frame4")->isHidden());
    FormMultimedia &m = s.ouvrir();
    // Command1 removes the attachment at once. The window stays open, yet the editor is enabled
    // and already shows the themes without the picture or its symbol button.
    control<QPushButton>(m, "Command1")->click();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(s.f.isEnabled());
    EXPECT_TRUE(control<QGroupBox>(s.f, "Frame4")->isHidden());
    EXPECT_TRUE(control<BoutonSymbole>(s.f, "Command3")->isHidden());
    EXPECT_FALSE(control<QGroupBox>(s.f, "Frame1")->isHidden());
    // Cancel does not restore the removed attachment: card 1 is stored with no file and type 0.
    control<QPushButton>(m, "boutcancel")->click();
    control<QPushButton>(s.f, "Suivant")->click();
    EXPECT_EQ(s.e.fiches(kBase)[0].FichierMedia, QString());
    EXPECT_EQ(s.e.fiches(kBase)[0].TypeMedia, 0);
}

namespace
{

// Two cards, a wave sound and an MP3 in the media folder; the media window
// opened on its sound tab.
struct FenetreSons {
    // e is declared before f, so the editor opens before f is bound.
    Editeur e;
    FormEdit &f;
    FormMultimedia *m = nullptr;

    FenetreSons() : f(e.ouvrir(cartes(2)))
    {
        QDir(e.dossier.path()).mkdir("BASE");
        // The length is given explicitly because the literal holds NUL bytes, which would
        // otherwise end it early. Twenty-four zero bytes are then appended, so the file is 40
        // bytes. The MP3 holds only three bytes.
        QByteArray wav("RIFF\x24\0\0\0WAVEfmt ", 16);
        wav += QByteArray(24, '\0');
        e.dossier.write("BASE/bip.wav", wav);
        e.dossier.write("BASE/musique.mp3", QByteArray("ID3", 3));
    }
    FormMultimedia &ouvrirSons()
    {
        control<QPushButton>(f, "BoutMultimedia")->click();
        m = e.outils().multimedia();
        if (!m)
            throw std::runtime_error("no media window");
        // Option 1 switches the media window to its sound tab, which lists only bip.wav.
        control<QRadioButton>(*m, "OptionMedia", 1)->click();
        return *m;
    }
    // Sets the name field directly, as typing would, without choosing from the list.
    void taper(const QString &nom) { control<QLineEdit>(*m, "textfilename")->setText(nom); }
    void ok() { control<QPushButton>(*m, "boutOK")->click(); }
};

} // namespace

// The sound tab lists the wave sounds; a sound typed by name is attached,
// and the card's button plays nothing that is not a wave sound.
TEST(Multimedia, SoundTypedByNameIsAttachedButOnlyAWavePlays)
{
    FenetreSons s;
    FormMultimedia &m = s.ouvrirSons();
    EXPECT_TRUE(control<QLineEdit>(m, "textfilename")->text().isEmpty());
    EXPECT_EQ(m.navigateur()->nomsFichiers(), QStringList{"bip.wav"});
    // A typed name need not be in the list. musique.mp3 is attached with type 3 and symbol "U",
    // yet the card's button plays nothing.
    s.taper(QStringLiteral("musique.mp3"));
    s.ok();
    EXPECT_EQ(s.f.etat.TypeMediaCourant, 3);
    EXPECT_EQ(s.f.etat.MediaCourant, QStringLiteral("musique.mp3"));
    EXPECT_EQ(control<BoutonSymbole>(s.f, "Command3")->text(), QStringLiteral("U"));
    control<BoutonSymbole>(s.f, "Command3")->click();
    EXPECT_TRUE(s.e.plateforme.sounds.played.empty());
}

// A typed name of another kind is refused rather than stored as a sound.
TEST(Multimedia, PictureNameTypedOnTheSoundTabIsRefused)
{
    FenetreSons s;
    s.ouvrirSons();
    // The typed name is refused with an "Erreur" dialog. Nothing is attached, and the window stays
    // open.
    s.taper(QStringLiteral("photo.jpg"));
    s.ok();
    EXPECT_EQ(s.e.plateforme.dialogs.last().title, QStringLiteral("Erreur"));
    EXPECT_EQ(s.f.etat.MediaCourant, QString());
    EXPECT_EQ(s.f.etat.TypeMediaCourant, 0);
    EXPECT_TRUE(s.m->isVisible());
}

// A wave chosen in the list is heard from the window, attached, then played
// by the card's button without waiting.
TEST(Multimedia, WaveChosenIsHeardThenPlayedByTheCardButton)
{
    FenetreSons s;
    FormMultimedia &m = s.ouvrirSons();
    auto *liste = control<QListWidget>(m, "listefile");
    auto *item = liste->findItems("bip.wav", Qt::MatchExactly).value(0);
    ASSERT_TRUE(item);
    liste->setCurrentItem(item);
    emit liste->itemClicked(item);
    // BoutSON plays the chosen file once from the window, before OK.
    control<QPushButton>(m, "BoutSON")->click();
    ASSERT_EQ(s.e.plateforme.sounds.names(), QStringList{"bip.wav"});
    s.ok();
    EXPECT_EQ(s.f.etat.TypeMediaCourant, 2);
    // With type 2 attached, the card's button plays bip.wav again, asynchronously, as the second
    // recorded sound.
    control<BoutonSymbole>(s.f, "Command3")->click();
    EXPECT_EQ(s.e.plateforme.sounds.names(), (QStringList{"bip.wav", "bip.wav"}));
    EXPECT_EQ(s.e.plateforme.sounds.played.back().mode, FakeSounds::Mode::Async);
}

TEST(AideSurvol, ToolButtonsExplainThemselves)
{
    Editeur e;
    FormEdit &f = e.ouvrir(cartes(1));
    const std::pair<QWidget *, QString> cas[] = {
        {control<QPushButton>(f, "BoutFind"),
         "permet d'effectuer une recherche de question par son numéro ou un texte "
         "contenu dans la question."},
        {control<QPushButton>(f, "Command1"),
         "Permet de transférer des questions du fichier ouvert vers un autre "
         "fichier existant de votre choix"},
        {control<QPushButton>(f, "BoutPrint"), "D'après vous....A quoi sert ce bouton?..hé! hé!"},
    };
    // Each button gets its own Enter event. The shared Aide label is overwritten every time, so
    // each check reads the text of the button just entered.
    for (const auto &[bouton, texte] : cas) {
        QEvent entree(QEvent::Enter);
        QApplication::sendEvent(bouton, &entree);
        EXPECT_EQ(control<QLabel>(f, "Aide")->text(), texte);
    }
}
