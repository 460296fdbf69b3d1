// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the games in the editor: each card's figures, the searches
// for the cards never asked and for the hardest, and marking the hardest.
#include "Statistiques.h"
#include "Empreinte.h"
#include "Fakes.h"
#include "FichierFiches.h"
#include "FormEdit.h"
#include "Historique.h"
#include "Outils.h"
#include "TestSupport.h"
#include "form_rech.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using historique::Reponse;

namespace
{

// Name of the questions file in the temporary program folder; every game in the history records it
// as its file, and the tests reopen it to check the stored bytes.
const QString kBase = QStringLiteral("BASE.MVQ");

// Builds six cards whose labels run S1 to S6 by position, so card n carries "S" followed by n;
// later checks look a card up by that text.
std::vector<FicheQuestion> cartes()
{
    std::vector<FicheQuestion> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(makeQuestion(i % 3, 1 + i % 3, QStringLiteral("S%1").arg(i + 1)));
    return v;
}

// Two players over two games. Right answers: card 1 3/4, card 2 0/2,
// card 3 1/2, card 5 1/4; cards 4 and 6 never asked.
void historiqueDe(const QString &dossier, const std::vector<FicheQuestion> &c)
{
    historique::Historique h(dossier);
    // Makes one asked question for card number carte, counted from 1, hence the index carte - 1;
    // the card is identified by its fingerprint, not its place, and the third answer slot is
    // Absent because each game has two players.
    auto q = [&](int carte, Reponse a, Reponse b) {
        return historique::QuestionPosee{historique::empreinte(c[size_t(carte - 1)]),
                                         QStringLiteral("Un"),
                                         {a, b, Reponse::Absent}};
    };
    // Only Juste counts as right, so Bloquee weighs like Fausse: card 5 gets F, B, J, F, which is
    // 1 right of 4, or 25 %.
    const Reponse J = Reponse::Juste, F = Reponse::Fausse, B = Reponse::Bloquee;
    // Card 1 appears in both games with J, J and J, F, which is 3 right of 4 answers, or 75 %;
    // card 2 appears once with F, F, which is 0 %.
    std::vector<std::vector<historique::QuestionPosee>> jeux = {
        {q(1, J, J), q(2, F, F), q(5, F, B)},
        {q(1, J, F), q(3, J, F), q(5, J, F)},
    };
    // Each inner list is stored as a separate game. ASSERT_TRUE in this void helper ends only the
    // helper, not the calling test.
    for (auto &questions : jeux) {
        historique::Partie p;
        p.debut = QDateTime::currentDateTime();
        p.fichier = kBase;
        p.mode = QStringLiteral("normal");
        p.questions = questions;
        p.joueurs = {{QStringLiteral("A"), 0, 0, 1}, {QStringLiteral("B"), 0, 0, 2}};
        ASSERT_TRUE(h.enregistrer(p));
    }
}

// Test fixture holding the fake platform, the temporary folder and the editor window. c is the
// card list written to disk, so a test may change it before preparer runs, as the marking test
// does with card 5.
struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;
    std::vector<FicheQuestion> c = cartes();

    // Shortcut for preparer followed by ouvrirEditeur; tests that must act on the files before or
    // after the editor opens call the two steps separately.
    FormEdit &ouvrir(bool avecHistorique = true)
    {
        preparer(avecHistorique);
        return ouvrirEditeur();
    }
    void preparer(bool avecHistorique = true)
    {
        dossier.writeQuestions(kBase, c);
        dossier.writeThemes(
            kBase, {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
        if (avecHistorique)
            historiqueDe(dossier.path(), c);
    }
    FormEdit &ouvrirEditeur()
    {
        // Builds a new window over the temporary folder; a second call replaces the first window.
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        brancherOutils(*fenetre);
        // As a user finds it: on screen, what waited for its first paint
        // done (the figures of the games), its lock taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        fenetre->session().attendreVerrou();
        QCoreApplication::processEvents();
        // Dialogs raised while opening are dropped, so a test sees only the messages its own
        // actions cause.
        plateforme.dialogs.clear();
        return *fenetre;
    }
    // Sets the current card, then lire() reloads the session so the label shows that card's
    // figures; the label text is returned.
    QString statistiques(int fiche)
    {
        fenetre->etat.FicheCourante = fiche;
        fenetre->session().lire();
        return control<QLabel>(*fenetre, "LabelStatistiques")->text();
    }
    // Clicks the find button, then fetches the search form from the Outils child; the result can
    // be null, so callers assert on it.
    form_rech *recherche()
    {
        control<QPushButton>(*fenetre, "BoutFind")->click();
        return fenetre->findChild<Outils *>(QStringLiteral("Outils"))->recherche();
    }
};

} // namespace

TEST(StatistiquesEditeur, EachCardShowsTimesAskedAndRightAnswers)
{
    Editeur e;
    FormEdit &f = e.ouvrir();
    EXPECT_EQ(e.statistiques(1), QStringLiteral("Posée 2 fois · 75 % de bonnes réponses"));
    EXPECT_EQ(e.statistiques(2), QStringLiteral("Posée 1 fois · 0 % de bonnes réponses"));
    EXPECT_EQ(e.statistiques(5), QStringLiteral("Posée 2 fois · 25 % de bonnes réponses"));
    EXPECT_EQ(e.statistiques(4), QStringLiteral("Jamais posée"));
    EXPECT_FALSE(control<QLabel>(f, "LabelStatistiques")->isHidden());

    // The figures follow the card, not its place: after the sort on
    // quitting, card "S1" keeps its own.
    f.etat.FicheCourante = 1;
    f.session().lire();
    // Quitting sorts and stores the file. The file is then reopened and the figures are rebuilt
    // from a read-only history, which shows that they follow the card's content.
    f.Quitter_Click();
    FichierFiches fichier;
    ASSERT_TRUE(fichier.open(e.dossier.file(kBase)));
    const statistiques::Bilans bilans =
        historique::Historique(e.dossier.path(), historique::Historique::Acces::Lecture)
            .bilanQuestions();
    // Counts the cards whose text is card S1's, so the test also proves that exactly one such card
    // is left after the sort.
    int vues = 0;
    for (qint64 n = 1; n <= fichier.count(); ++n) {
        const FicheQuestion r = fichier.read(n);
        if (r.Question == QStringLiteral("Question S1 ?")) {
            EXPECT_EQ(statistiques::texte(bilans, r),
                      QStringLiteral("Posée 2 fois · 75 % de bonnes réponses"));
            ++vues;
        }
    }
    EXPECT_EQ(vues, 1);
}

TEST(StatistiquesEditeur, WithoutHistoryNothingIsShownAndTheSearchesAreOff)
{
    Editeur e;
    FormEdit &f = e.ouvrir(false);
    // Called only to refresh the label for card 1; its text is not used.
    e.statistiques(1);
    EXPECT_TRUE(control<QLabel>(f, "LabelStatistiques")->isHidden());
    form_rech *r = e.recherche();
    ASSERT_TRUE(r);
    // Options 4 and 5 are the never-asked and hardest searches; without a history both, and the
    // marking button, stay disabled.
    EXPECT_FALSE(control<QRadioButton>(*r, "optrech", 4)->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(*r, "optrech", 5)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(*r, "boutMarquer")->isEnabled());
    // Opening the editor without games must not create the history file.
    EXPECT_FALSE(e.dossier.exists(QString::fromLatin1(historique::NomFichier)));
}

TEST(StatistiquesEditeur, SearchesTheNeverAskedAndTheHardest)
{
    Editeur e;
    FormEdit &f = e.ouvrir();
    form_rech *r = e.recherche();
    ASSERT_TRUE(r);
    EXPECT_EQ(control<QRadioButton>(*r, "optrech", 4)->text(),
              QStringLiteral("Aller à la question jamais posée suivante"));
    control<QRadioButton>(*r, "optrech", 4)->click();
    std::vector<int> vues;
    // Three clicks over the two never-asked cards: 4, then 6, then back to 4.
    for (int i = 0; i < 3; ++i) {
        control<QPushButton>(*r, "boutOK")->click();
        vues.push_back(f.etat.FicheCourante);
    }
    EXPECT_EQ(vues, (std::vector<int>{4, 6, 4}));

    // Hardest first: card 2 (0 %), card 5 (25 %), card 3 (50 %), card 1 (75 %).
    control<QRadioButton>(*r, "optrech", 5)->click();
    vues.clear();
    // Five clicks over the four asked cards; the fifth wraps back to card 2.
    for (int i = 0; i < 5; ++i) {
        control<QPushButton>(*r, "boutOK")->click();
        vues.push_back(f.etat.FicheCourante);
    }
    EXPECT_EQ(vues, (std::vector<int>{2, 5, 3, 1, 2}));
    // No dialog of any kind is shown while stepping through the results.
    EXPECT_TRUE(e.plateforme.dialogs.texts().isEmpty());
}

TEST(StatistiquesEditeur, MarksTheHardestAtOnce)
{
    Editeur e;
    FormEdit &f = e.ouvrir();
    // Card 2 is shown first so that the check box can reveal the new mark it receives.
    f.etat.FicheCourante = 2;
    f.session().lire();
    form_rech *r = e.recherche();
    // The queued text answers the prompt for how many cards to mark; 2 picks cards 2 and 5, the
    // two hardest.
    e.plateforme.dialogs.queueInput(QStringLiteral("2"));
    control<QPushButton>(*r, "boutMarquer")->click();
    FichierFiches fichier;
    ASSERT_TRUE(fichier.open(e.dossier.file(kBase)));
    std::vector<int> marquees;
    for (qint64 n = 1; n <= fichier.count(); ++n)
        if (fichier.read(n).Marque == 1)
            marquees.push_back(int(n));
    EXPECT_EQ(marquees, (std::vector<int>{2, 5}));
    EXPECT_TRUE(control<QCheckBox>(f, "CheckMarquage")->isChecked())
        << "the card shown shows its new mark";
    EXPECT_EQ(e.plateforme.dialogs.last().icon, Icon::Information);
    EXPECT_TRUE(e.plateforme.dialogs.last().text.contains(QStringLiteral(" 2 questions")));
}

// Cancelled, or nothing sensible typed: nothing is marked, the file is
// left as it was.
TEST(StatistiquesEditeur, MarkingCancelledOrWithoutANumberMarksNothing)
{
    // A cancelled prompt, a word and zero, each tried in a fresh editor.
    const std::optional<QString> tapes[] = {std::nullopt, QStringLiteral("zéro"),
                                            QStringLiteral("0")};
    for (const std::optional<QString> &tape : tapes) {
        SCOPED_TRACE(tape.value_or(QStringLiteral("(annulé)")).toStdString());
        Editeur e;
        FormEdit &f = e.ouvrir();
        // The raw bytes are compared before and after to prove that nothing was written.
        const QByteArray avant = e.dossier.read(kBase);
        form_rech *r = e.recherche();
        e.plateforme.dialogs.queueInput(tape);
        control<QPushButton>(*r, "boutMarquer")->click();
        EXPECT_EQ(e.dossier.read(kBase), avant);
        EXPECT_FALSE(control<QCheckBox>(f, "CheckMarquage")->isChecked());
    }
}

TEST(StatistiquesEditeur, MarkingWritesOnlyTheCardsThatChange)
{
    Editeur e;
    // Card 5 is among the three chosen but already carries a mark, so it is neither rewritten nor
    // counted; only cards 2 and 3 give the two new marks.
    e.c[4].Marque = -1; // card 5, marked by another program
    FormEdit &f = e.ouvrir();
    const QByteArray avant = e.dossier.read(kBase);
    // The card shown is stored first: its new explanation is in the file.
    f.etat.FicheCourante = 2;
    f.session().lire();
    // This edit is not stored yet; marking stores the shown card before it writes the marks.
    control<ZoneTexte>(f, "TextExplic")->setText(QStringLiteral("Revue avant de marquer"));
    form_rech *r = e.recherche();
    e.plateforme.dialogs.queueInput(QStringLiteral("3")); // cards 2, 5 and 3
    control<QPushButton>(*r, "boutMarquer")->click();

    FichierFiches fichier;
    ASSERT_TRUE(fichier.open(e.dossier.file(kBase)));
    EXPECT_EQ(fichier.read(2).Explication, QStringLiteral("Revue avant de marquer"));
    const QByteArray apres = e.dossier.read(kBase);
    ASSERT_EQ(apres.size(), avant.size());
    for (int n = 1; n <= 6; ++n) {
        // Each card is a fixed record of FicheQuestion::Taille bytes at offset (n - 1) * Taille;
        // the expected record starts as the old bytes.
        QByteArray attendu = avant.mid((n - 1) * FicheQuestion::Taille, FicheQuestion::Taille);
        if (n == 2) {
            FicheQuestion r = FicheQuestion::decode(attendu);
            r.Explication = QStringLiteral("Revue avant de marquer");
            attendu = r.encode();
        }
        // Cards 2 and 3 change by their mark only; card 5 keeps its -1 and
        // every byte, as do the cards not chosen.
        if (n == 2 || n == 3) {
            // The two bytes at OffMarque are expected to become 1 then 0, and no other byte of the
            // record changes.
            attendu[FicheQuestion::OffMarque] = 1;
            attendu[FicheQuestion::OffMarque + 1] = 0;
        }
        EXPECT_EQ(apres.mid((n - 1) * FicheQuestion::Taille, FicheQuestion::Taille), attendu)
            << "card " << n;
    }
    EXPECT_EQ(fichier.read(5).Marque, -1);
    EXPECT_TRUE(control<QCheckBox>(f, "CheckMarquage")->isChecked())
        << "the card shown shows its new mark";
    EXPECT_EQ(e.plateforme.dialogs.last().icon, Icon::Information);
    EXPECT_TRUE(e.plateforme.dialogs.last().text.contains(QStringLiteral("(2 nouvelles marques)")))
        << e.plateforme.dialogs.last().text.toStdString();
}

// Marking is a store: the lock of another editor (the button closed) and a
// file replaced under the editor stop it, as they stop a card's store.
TEST(StatistiquesEditeur, MarkingGoesThroughTheChecksOfAStore)
{
    // One case per refusal: avant runs before the editor opens the file, apres once it is open,
    // and message is a word the refusal dialog must contain.
    struct Cas {
        const char *nom;
        std::function<void(Editeur &)> avant; // before the editor opens the file
        std::function<void(Editeur &)> apres; // once it is open
        const char *message;
    };
    // Declared outside the cases so the lock outlives the lambda that takes it; it is released at
    // the end of each loop turn.
    std::unique_ptr<QLockFile> verrou;
    const Cas cas[] = {
        {"file held by another editor",
         [&](Editeur &e) {
             // A lock file next to the base is held without waiting, so the editor finds the file
             // taken and opens it read-only.
             verrou = std::make_unique<QLockFile>(e.dossier.file(kBase) + QStringLiteral(".lock"));
             ASSERT_TRUE(verrou->tryLock(0));
         },
         [](Editeur &) {}, "lecture seule"},
        {"file replaced since it was opened", [](Editeur &) {},
         [](Editeur &e) {
             // The copy differs from the opened file by one explanation; remove then rename puts a
             // different file at the same path.
             std::vector<FicheQuestion> neuves = e.c;
             neuves[0].Explication = QStringLiteral("Nouvelle version");
             e.dossier.writeQuestions(QStringLiteral("neuf.tmp"), neuves);
             ASSERT_TRUE(QFile::remove(e.dossier.file(kBase)));
             ASSERT_TRUE(
                 QFile::rename(e.dossier.file(QStringLiteral("neuf.tmp")), e.dossier.file(kBase)));
         },
         "remplacé"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Editeur e;
        e.preparer();
        c.avant(e);
        FormEdit &f = e.ouvrirEditeur();
        c.apres(e);
        const QByteArray avant = e.dossier.read(kBase);
        form_rech *r = e.recherche();
        // Dialogs from the search form are dropped, so only messages from the marking attempt are
        // checked.
        e.plateforme.dialogs.clear();
        e.plateforme.dialogs.queueInput(QStringLiteral("2"));
        auto *marquer = control<QPushButton>(*r, "boutMarquer");
        // A read-only file's marking is closed at the button; the session
        // refuses it all the same when asked.
        EXPECT_EQ(marquer->isEnabled(), !f.session().lectureSeule());
        if (marquer->isEnabled())
            marquer->click();
        else
            EXPECT_EQ(f.session().marquer({1, 2}), -1);
        EXPECT_EQ(e.dossier.read(kBase), avant) << "nothing written";
        // At least one dialog must name the cause, and none may be an information box, which is
        // how success is reported.
        bool dit = false;
        for (const auto &b : e.plateforme.dialogs.shown) {
            dit = dit || b.text.contains(QString::fromUtf8(c.message));
            EXPECT_NE(b.icon, Icon::Information) << b.text.toStdString();
        }
        EXPECT_TRUE(dit);
        EXPECT_FALSE(control<QCheckBox>(f, "CheckMarquage")->isChecked());
        verrou.reset();
    }
}

// The count typed to mark the hardest cards: rounded as every number typed
// (halves to even), never more cards than were asked, nothing below 1.
TEST(StatistiquesEditeur, HowManyOfTheHardestAreMarked)
{
    // Card numbers ranked hardest first; the typed count takes that many from the front.
    const std::vector<int> classement{7, 2, 9};
    // 1.4 rounds to 1, 2.5 to 2 (to even), 2.6 to 3; 10 is capped at the three ranked cards; 0.5
    // rounds to 0 and, like negatives, words and empty text, marks nothing.
    const struct {
        const char *saisi;
        std::optional<std::vector<int>> marquees;
    } cas[] = {
        {"2", std::vector<int>{7, 2}},
        {" 1.4", std::vector<int>{7}},
        {"2.5", std::vector<int>{7, 2}},
        {"2.6", std::vector<int>{7, 2, 9}},
        {"10", classement},
        {"0", std::nullopt},
        {"0.5", std::nullopt},
        {"-3", std::nullopt},
        {"zéro", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cas)
        EXPECT_EQ(statistiques::aMarquer(classement, QString::fromUtf8(c.saisi)), c.marquees)
            << c.saisi;

    // The proposed count equals the number of ranked cards up to 20 and is capped at 20, so 57
    // ranked cards still propose 20.
    const std::pair<std::size_t, int> proposes[] = {{1, 1}, {19, 19}, {20, 20}, {57, 20}};
    for (const auto &[classees, propose] : proposes)
        EXPECT_EQ(statistiques::nombreAMarquerPropose(classees), propose) << classees;
}
