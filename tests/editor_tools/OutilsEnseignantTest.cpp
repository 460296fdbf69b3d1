// SPDX-License-Identifier: GPL-3.0-or-later
// The tool windows as a teacher meets them: they stay above the editor,
// one holds it at a time, they work on the card as typed, and their lists
// and messages say what really happens.
#include "Fakes.h"
#include "FichierFiches.h"
#include "FormEdit.h"
#include "FormImport.h"
#include "FormMultimedia.h"
#include "Form_choixtransfert.h"
#include "Form_export.h"
#include "Navigateur.h"
#include "Outils.h"
#include "TestSupport.h"
#include "form_fichier.h"
#include "form_rech.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

const QString kBase = QStringLiteral("BASE.MVQ");

struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;

    FormEdit &ouvrir(int nb)
    {
        std::vector<FicheQuestion> cartes;
        for (int n = 1; n <= nb; ++n)
            cartes.push_back(makeQuestion(0, 1 + n % 3, QStringLiteral("Q%1").arg(n)));
        dossier.writeQuestions(kBase, cartes);
        dossier.writeThemes(kBase, {QStringLiteral("Un")});
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        brancherOutils(*fenetre);
        // As a user finds it: on screen, what waited for its first paint
        // done (the figures of the games), its lock taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->session().attendreVerrou();
        QCoreApplication::processEvents();
        fenetre->show();
        plateforme.dialogs.clear();
        return *fenetre;
    }
    Outils &outils() { return *fenetre->findChild<Outils *>(QStringLiteral("Outils")); }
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

// What the window manager is told: a dialog (WM_TRANSIENT_FOR is only set
// for those) whose transient parent is its owner, and not a child widget.
void auDessusDe(QWidget *outil, QWidget *proprietaire)
{
    ASSERT_TRUE(outil);
    EXPECT_TRUE(outil->isWindow());
    EXPECT_EQ(outil->windowType(), Qt::Dialog) << qPrintable(outil->objectName());
    ASSERT_TRUE(outil->windowHandle());
    EXPECT_EQ(outil->windowHandle()->transientParent(), proprietaire->windowHandle())
        << qPrintable(outil->objectName());
    EXPECT_TRUE(outil->isVisible());
    // Enabled although its owner is not.
    EXPECT_TRUE(outil->isEnabled());
}

// A click in a list of files at row `rang`.
void cliquerLigne(QListWidget *liste, int rang)
{
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualItemRect(liste->item(rang)).center());
}

} // namespace

TEST(OutilsEnseignant, ChaqueFenetreDOutilResteAuDessusDeSonProprietaire)
{
    Editeur e;
    FormEdit &f = e.ouvrir(3);
    control<QPushButton>(f, "Fichier")->click();
    auDessusDe(f.choixFichier(), &f);
    control<QPushButton>(*f.choixFichier(), "Command1")->click();
    QApplication::processEvents();

    control<QPushButton>(f, "BoutFind")->click();
    auDessusDe(e.outils().recherche(), &f);
    control<QPushButton>(*e.outils().recherche(), "boutcancel")->click();

    control<QPushButton>(f, "BoutMultimedia")->click();
    auDessusDe(e.outils().multimedia(), &f);
    control<QPushButton>(*e.outils().multimedia(), "boutcancel")->click();
    QApplication::processEvents();

    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    auDessusDe(x, &f);
    control<QPushButton>(*x, "Command3")->click();
    auDessusDe(x->choix(), x);
    control<QPushButton>(*x->choix(), "Command1")->click();
    control<QPushButton>(*x, "Command2")->click();
    EXPECT_TRUE(f.isEnabled());
}

TEST(OutilsEnseignant, UneSeuleFenetreDOutilTientLEditeur)
{
    Editeur e;
    FormEdit &f = e.ouvrir(3);
    Outils &o = e.outils();
    control<QPushButton>(f, "BoutFind")->click();
    form_rech *r = o.recherche();
    ASSERT_TRUE(r);

    // Each other tool opened while the search window is open (before its
    // first search the editor is free to typing): the search gives way as
    // "Fin de recherche" does, and nothing typed on the card is lost.
    struct Cas {
        const char *nom;
        std::function<void()> ouvrir;
        std::function<QWidget *()> fenetre;
        std::function<void()> fermer;
    };
    const auto fermerTransfert = [&] { control<QPushButton>(*o.transfert(), "Command2")->click(); };
    const Cas cas[] = {
        {"médias", [&] { control<QPushButton>(f, "BoutMultimedia")->click(); },
         [&] { return (QWidget *)o.multimedia(); },
         [&] { control<QPushButton>(*o.multimedia(), "boutcancel")->click(); }},
        {"transfert", [&] { control<QPushButton>(f, "Command1")->click(); },
         [&] { return (QWidget *)o.transfert(); }, fermerTransfert},
        {"fusion", [&] { control<QPushButton>(f, "BoutFusion")->click(); },
         [&] { return (QWidget *)o.transfert(); }, fermerTransfert},
        {"importation", [&] { control<QPushButton>(f, "BoutImport")->click(); },
         [&] { return (QWidget *)o.importation(); },
         [&] { control<QPushButton>(*o.importation(), "BoutAnnuler")->click(); }},
        {"fichier", [&] { control<QPushButton>(f, "Fichier")->click(); },
         [&] { return (QWidget *)f.choixFichier(); },
         [&] { control<QPushButton>(*f.choixFichier(), "Command1")->click(); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        e.plateforme.dialogs.clear();
        control<QPushButton>(f, "BoutFind")->click();
        ASSERT_TRUE(r->isVisible());
        ASSERT_TRUE(f.isEnabled());
        const QString tapee = QStringLiteral("Tapée avant « %1 » ?").arg(QString::fromUtf8(c.nom));
        control<ZoneTexte>(f, "TextQuestion")->setText(tapee);
        c.ouvrir();
        QApplication::processEvents();
        const QPointer<QWidget> outil = c.fenetre();
        ASSERT_TRUE(outil);
        EXPECT_TRUE(outil->isVisible());
        EXPECT_FALSE(r->isVisible());
        EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), tapee);
        EXPECT_TRUE(e.messages().isEmpty()) << e.messages().join(u'\n').toStdString();

        // While it is open no second tool joins it: the editor waits
        // behind it, or, when it leaves the editor free, the others say so.
        if (f.isEnabled()) {
            for (QPushButton *b :
                 {control<QPushButton>(f, "BoutFind"), control<QPushButton>(f, "BoutMultimedia")}) {
                e.plateforme.dialogs.clear();
                b->click();
                ASSERT_EQ(e.messages().size(), 1) << b->objectName().toStdString();
                EXPECT_TRUE(e.messages()[0].contains(outil->windowTitle()));
            }
            EXPECT_FALSE(r->isVisible());
            EXPECT_TRUE(!o.multimedia() || !o.multimedia()->isVisible());
        } else {
            EXPECT_FALSE(control<QPushButton>(f, "BoutFind")->isEnabled());
        }
        c.fermer();
        QApplication::processEvents();
        EXPECT_TRUE(!outil || !outil->isVisible()); // closed, or unloaded
        EXPECT_TRUE(f.isEnabled());
    }

    // Once free, the search stores the card and moves; the editor then
    // waits behind it until Escape ends the search as "Fin de recherche".
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Tapée"));
    control<QPushButton>(f, "BoutFind")->click();
    control<QLineEdit>(*r, "textrech", 0)->setText(QStringLiteral("3"));
    control<QRadioButton>(*r, "optrech", 0)->click();
    control<QPushButton>(*r, "boutOK")->click();
    EXPECT_EQ(f.etat.FicheCourante, 3);
    EXPECT_EQ(e.fiches(kBase)[0].Question, QStringLiteral("Tapée"));
    EXPECT_FALSE(f.isEnabled());
    QTest::keyClick(control<QLineEdit>(*r, "textrech", 1), Qt::Key_Escape);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(f.isEnabled());
    // Before any search too.
    control<QPushButton>(f, "BoutFind")->click();
    ASSERT_TRUE(r->isVisible());
    QTest::keyClick(control<QPushButton>(*r, "boutOK"), Qt::Key_Escape);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(f.isEnabled());
}

// The search window is used from the keyboard: its number box has the
// keyboard when it opens, and Return searches from a box or an option.
TEST(OutilsEnseignant, LaRechercheSeTapeAuClavier)
{
    Editeur e;
    FormEdit &f = e.ouvrir(4);
    control<QPushButton>(f, "BoutFind")->click();
    form_rech *r = e.outils().recherche();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->focusWidget(), control<QLineEdit>(*r, "textrech", 0));
    QTest::keyClicks(r->focusWidget(), QStringLiteral("3"));
    QTest::keyClick(r->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.etat.FicheCourante, 3);
    // One Return, one search: every question holds "Q", the next is card 4.
    control<QRadioButton>(*r, "optrech", 1)->setChecked(true);
    QTest::keyClicks(control<QLineEdit>(*r, "textrech", 1), QStringLiteral("Q"));
    QTest::keyClick(control<QLineEdit>(*r, "textrech", 1), Qt::Key_Return);
    EXPECT_EQ(f.etat.FicheCourante, 4);
    // From an option with the focus: the next card with a media file.
    control<QRadioButton>(*r, "optrech", 3)->setFocus();
    control<QRadioButton>(*r, "optrech", 3)->setChecked(true);
    QTest::keyClick(control<QRadioButton>(*r, "optrech", 3), Qt::Key_Return);
    EXPECT_EQ(e.messages(), QStringList{QStringLiteral("Pas d'occurrence trouvée!")});
    // A button with the focus is the one Return presses.
    control<QPushButton>(*r, "boutcancel")->setFocus();
    QTest::keyClick(control<QPushButton>(*r, "boutcancel"), Qt::Key_Return);
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(f.isEnabled());
    // Opened again, the box of the text search has the keyboard, its text
    // selected for a new one.
    control<QRadioButton>(*r, "optrech", 1)->setChecked(true);
    control<QLineEdit>(*r, "textrech", 1)->setText(QStringLiteral("Q2"));
    control<QPushButton>(f, "BoutFind")->click();
    EXPECT_EQ(r->focusWidget(), control<QLineEdit>(*r, "textrech", 1));
    EXPECT_EQ(control<QLineEdit>(*r, "textrech", 1)->selectedText(), QStringLiteral("Q2"));
}

// Escape closes every tool window as its "Annuler" does, from wherever the
// keyboard is in it (a text box leaves that key to its window).
TEST(OutilsEnseignant, EchapFermeChaqueFenetreDOutil)
{
    Editeur e;
    FormEdit &f = e.ouvrir(3);
    Outils &o = e.outils();
    const auto echap = [](QWidget *fenetre) {
        auto *zone = fenetre->findChild<QLineEdit *>();
        QTest::keyClick(zone ? static_cast<QWidget *>(zone) : fenetre, Qt::Key_Escape);
        QApplication::processEvents();
    };
    struct Cas {
        const char *nom;
        std::function<QWidget *()> ouvrir;
        QWidget *proprietaire;
    };
    const Cas cas[] = {
        {"médias",
         [&]() -> QWidget * {
             control<QPushButton>(f, "BoutMultimedia")->click();
             return o.multimedia();
         },
         &f},
        {"transfert",
         [&]() -> QWidget * {
             control<QPushButton>(f, "Command1")->click();
             return o.transfert();
         },
         &f},
        {"importation",
         [&]() -> QWidget * {
             control<QPushButton>(f, "BoutImport")->click();
             return o.importation();
         },
         &f},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QPointer<QWidget> w = c.ouvrir();
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        echap(w);
        EXPECT_TRUE(!w || !w->isVisible());
        EXPECT_TRUE(c.proprietaire->isEnabled());
    }
    // The transfer's destination chooser: closed alone, the transfer
    // window waits again for its choice.
    control<QPushButton>(f, "Command1")->click();
    Form_export *t = o.transfert();
    control<QPushButton>(*t, "Command3")->click();
    const QPointer<QWidget> choix = t->choix();
    ASSERT_TRUE(choix);
    echap(choix);
    EXPECT_TRUE(!choix || !choix->isVisible());
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(t->isEnabled());
    echap(t);
    EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(f.isEnabled());
}

// Without a good answer the tools do not open: the card could not be
// stored first.
TEST(OutilsEnseignant, SansBonneReponseLeTransfertNeSOuvrePas)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    QButtonGroup *groupe = control<QRadioButton>(f, "OptionBonneReponse", 0)->group();
    groupe->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        control<QRadioButton>(f, "OptionBonneReponse", i)->setChecked(false);
    groupe->setExclusive(true);
    control<QPushButton>(f, "Command1")->click();
    EXPECT_EQ(e.messages(), QStringList{SessionFiches::messageBonneReponse()});
    EXPECT_FALSE(e.outils().transfert());
    EXPECT_TRUE(f.isEnabled());
}

TEST(OutilsEnseignant, LeTransfertPartDeLaFicheTapee)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    e.dossier.writeQuestions(QStringLiteral("DEST.MVQ"), {});
    control<QRadioButton>(f, "OptionBonneReponse", 2)->click();
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Tapée avant le transfert"));
    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    ASSERT_TRUE(x);
    control<QLabel>(*x, "textedest")->setText(QStringLiteral("DEST.MVQ"));
    control<QPushButton>(*x, "bout_OK")->click();
    const auto dest = e.fiches(QStringLiteral("DEST.MVQ"));
    ASSERT_EQ(dest.size(), 2u);
    EXPECT_EQ(dest[0].Question, QStringLiteral("Tapée avant le transfert"));
    EXPECT_EQ(dest[0].bonneReponse(), 3);
}

// Quick printing, full listing.
TEST(OutilsEnseignant, LImpressionPartDeLaFicheTapee)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Tapée avant l'impression"));
    e.plateforme.dialogs.queueAnswer(Answer::No);
    control<QPushButton>(f, "BoutPrint")->click();
    EXPECT_TRUE(e.plateforme.printer.lines.join(u'\n').contains(
        QStringLiteral("Tapée avant l'impression")));
}

TEST(OutilsEnseignant, LesFlechesDeplacentAussiLeNomDuMedia)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    QDir(e.dossier.path()).mkdir(QStringLiteral("BASE"));
    for (const char *nom : {"a.jpg", "b.jpg", "c.jpg"})
        QImage(8, 8, QImage::Format_RGB32).save(e.dossier.file(QStringLiteral("BASE/") + nom));

    control<QPushButton>(f, "BoutMultimedia")->click();
    FormMultimedia *m = e.outils().multimedia();
    ASSERT_TRUE(m);
    auto *liste = control<QListWidget>(*m, "listefile");
    auto *nom = control<QLineEdit>(*m, "textfilename");
    liste->setFocus();
    cliquerLigne(liste, 0);
    EXPECT_EQ(nom->text(), QStringLiteral("a.jpg"));
    QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Down);
    EXPECT_EQ(nom->text(), QStringLiteral("c.jpg"));
    // A click on the file already current fills the box again.
    nom->clear();
    cliquerLigne(liste, 2);
    EXPECT_EQ(nom->text(), QStringLiteral("c.jpg"));
    control<QPushButton>(*m, "boutOK")->click();
    EXPECT_EQ(f.etat.MediaCourant, QStringLiteral("c.jpg"));
}

TEST(OutilsEnseignant, LesFlechesDeplacentAussiLeNomDeLaDestination)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    e.dossier.writeQuestions(QStringLiteral("AUTRE.MVQ"), {});
    e.dossier.writeQuestions(QStringLiteral("ZOO.MVQ"), {});

    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    ASSERT_TRUE(x);
    control<QPushButton>(*x, "Command3")->click();
    Form_choixtransfert *c = x->choix();
    ASSERT_TRUE(c);
    auto *liste = control<QListWidget>(*c, "File1");
    cliquerLigne(liste, liste->row(liste->findItems("AUTRE.MVQ", Qt::MatchExactly).value(0)));
    EXPECT_EQ(control<QLineEdit>(*c, "Text1")->text(), QStringLiteral("AUTRE.MVQ"));
    QTest::keyClick(liste, Qt::Key_End);
    EXPECT_EQ(control<QLineEdit>(*c, "Text1")->text(), QStringLiteral("ZOO.MVQ"));
    control<QPushButton>(*c, "bout_open")->click();
    EXPECT_EQ(control<QLabel>(*x, "textedest")->text(), QStringLiteral("ZOO.MVQ"));
}

TEST(OutilsEnseignant, DestinationDUnAutreDossierOuEndommagee)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    QDir(e.dossier.path()).mkdir(QStringLiteral("ailleurs"));
    e.dossier.writeQuestions(QStringLiteral("ailleurs/LOIN.MVQ"), {});
    e.dossier.writeQuestions(QStringLiteral("quiz.mvq"), {});

    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    control<QPushButton>(*x, "Command3")->click();
    Form_choixtransfert *c = x->choix();
    c->navigateur()->setDossier(e.dossier.file(QStringLiteral("ailleurs")));
    control<QListWidget>(*c, "File1")->setCurrentRow(0);
    ASSERT_EQ(control<QLineEdit>(*c, "Text1")->text(), QStringLiteral("LOIN.MVQ"));
    control<QPushButton>(*c, "bout_open")->click();
    ASSERT_EQ(e.messages().size(), 1);
    EXPECT_TRUE(e.messages()[0].contains(QStringLiteral("dossier du programme")));
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(QFile::exists(e.dossier.file(QStringLiteral("LOIN.MVQ"))));
    control<QPushButton>(*c, "Command1")->click();

    // Typed in another case: the message names the file really written.
    e.plateforme.dialogs.clear();
    control<QLabel>(*x, "textedest")->setText(QStringLiteral("QUIZ.MVQ"));
    control<QPushButton>(*x, "bout_OK")->click();
    EXPECT_EQ(e.messages(), QStringList{QStringLiteral(
                                "Transfert de  2 questions effectué vers le fichier quiz.mvq")});

    // A damaged destination: refused, nothing written.
    QByteArray bout = makeQuestion(0).encode().left(300);
    e.dossier.write(QStringLiteral("ABIME.MVQ"), bout);
    e.plateforme.dialogs.clear();
    control<QLabel>(*x, "textedest")->setText(QStringLiteral("ABIME.MVQ"));
    control<QPushButton>(*x, "bout_OK")->click();
    ASSERT_EQ(e.messages().size(), 1);
    EXPECT_TRUE(e.messages()[0].contains(QStringLiteral("endommagé")))
        << qPrintable(e.messages()[0]);
    EXPECT_EQ(e.dossier.read(QStringLiteral("ABIME.MVQ")), bout);
}

TEST(OutilsEnseignant, UnFichierIlliblePasDExportNiDImpression)
{
    Editeur e;
    FormEdit &f = e.ouvrir(2);
    control<QPushButton>(f, "Command1")->click();
    Form_export *x = e.outils().transfert();
    // The file shown vanishes from under the editor.
    QFile::remove(e.dossier.file(kBase));
    for (int option : {3, 1}) {
        e.plateforme.dialogs.clear();
        control<QRadioButton>(*x, "OptionTransfert", option)->click();
        control<QPushButton>(*x, "bout_OK")->click();
        ASSERT_EQ(e.messages().size(), 1) << option;
        EXPECT_TRUE(
            e.messages()[0].startsWith(QStringLiteral("Le fichier BASE.MVQ ne peut pas être lu")))
            << qPrintable(e.messages()[0]);
        EXPECT_FALSE(e.messages()[0].contains(QStringLiteral("Export de")));
    }
    EXPECT_FALSE(QFile::exists(e.dossier.file(QStringLiteral("BASE.txt"))));
    EXPECT_EQ(e.plateforme.printer.jobs, 0);
}
