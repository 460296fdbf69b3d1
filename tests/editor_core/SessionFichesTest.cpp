// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's card session without a window: a view that records what it
// is asked to show and hands back what the test "typed".
#include "SessionFiches.h"
#include "Fakes.h"
#include "FichierFiches.h"
#include "TestSupport.h"
#include "Themes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

const QString kBase = QStringLiteral("BASE.MVQ");

// Shows a card by copying it into what is "typed", as the window's boxes
// hold what they show until the user types.
class VueTest : public VueFiches
{
  public:
    explicit VueTest(const EtatEditeur &etat) : etat_(etat) {}

    Saisie saisie;
    int fichesMontrees = 0;
    int commencees = 0;
    bool carte = false;
    bool imageLisible = true;
    std::vector<bool> medias; // `choisi` of each montrerMedia
    QStringList themes;

    void Lit() override
    {
        ++fichesMontrees;
        const FicheQuestion &r = etat_.tampon;
        saisie.Question = r.Question;
        saisie.Reponses = r.Reponses;
        saisie.Explication = r.Explication;
        saisie.Auteur = r.Auteur;
        saisie.marquee = r.Marque != 0;
        saisie.bonne = r.bonneReponse() - 1;
        saisie.theme = r.NumTheme <= 8 ? r.NumTheme : -1;
    }
    Saisie Ecrit() const override { return saisie; }
    void montrerComptes() override {}
    void montrerCarte(bool oui) override { carte = oui; }
    bool montrerMedia(bool choisi) override
    {
        medias.push_back(choisi);
        return !genreMedia::estImage(etat_.TypeMediaCourant) || imageLisible;
    }
    void montrerThemes() override
    {
        themes.clear();
        for (int k = 0; k < 9; ++k)
            themes << etat_.themes.nom(k);
    }
    void montrerFichier() override {}
    void commencerSaisie() override { ++commencees; }
    std::array<QString, 9> themesSaisis() const override { return boites; }
    void ecrireThemeSaisi(int k, const QString &nom) override { boites[k] = nom; }
    void ouvrirThemeSaisi(int k, bool oui) override { ouvertes[k] = oui; }

    std::array<QString, 9> boites;                 // the theme entry boxes
    std::array<std::optional<bool>, 9> ouvertes{}; // each box opened or closed

  private:
    const EtatEditeur &etat_;
};

struct Session {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    EtatEditeur etat;
    VueTest vue{etat};
    std::unique_ptr<SessionFiches> s;

    explicit Session(const std::vector<FicheQuestion> &cartes,
                     const QStringList &themes = {QStringLiteral("Un"), QStringLiteral("Deux"),
                                                  QStringLiteral("Trois")})
    {
        dossier.writeQuestions(kBase, cartes);
        dossier.writeThemes(kBase, themes);
    }
    SessionFiches &ouvrir()
    {
        s = std::make_unique<SessionFiches>(plateforme.platform(), dossier.path(), etat, vue);
        s->ouvrir();
        s->attendreVerrou(); // as a user finds it: the lock taken
        plateforme.dialogs.clear();
        return *s;
    }
    QByteArray octets() const { return dossier.read(kBase); }
    FicheQuestion fiche(int n) const
    {
        FichierFiches f;
        f.open(dossier.file(kBase));
        return f.read(n);
    }
    QStringList messages() const { return plateforme.dialogs.texts(); }
};

std::vector<FicheQuestion> cartes(std::initializer_list<int> themes)
{
    std::vector<FicheQuestion> out;
    int n = 0;
    for (int t : themes) {
        ++n;
        out.push_back(makeQuestion(t, 1 + (n - 1) % 3, QStringLiteral("Q%1").arg(n)));
    }
    return out;
}

} // namespace

// Browsing a file written elsewhere changes none of its bytes: a mark of
// -1, a third answer of 60 characters, a no-break space and a carriage
// return all stay, and the file is not even written.
TEST(SessionFiches, ACardTheUserDidNotChangeIsNeverRewritten)
{
    std::vector<FicheQuestion> c = cartes({0, 1, 2});
    c[0].Marque = -1;
    c[1].Reponses[2] = QString(60, u'x');
    c[2].Question = QStringLiteral("Vraiment\u00A0? oui\rnon");
    Session t(c);
    SessionFiches &s = t.ouvrir();
    const QByteArray avant = t.octets();
    const QDateTime ecrit = QFileInfo(t.dossier.file(kBase)).lastModified();

    s.suivant();
    s.suivant();
    s.precedent();
    s.premier();
    s.dernier();
    EXPECT_EQ(t.etat.FicheCourante, 3);
    EXPECT_EQ(t.octets(), avant);
    EXPECT_EQ(QFileInfo(t.dossier.file(kBase)).lastModified(), ecrit);
    EXPECT_TRUE(t.messages().isEmpty());

    // One keystroke on a card: that card is written, and only its bytes.
    t.vue.saisie.Explication = QStringLiteral("Revue");
    s.precedent();
    const QByteArray apres = t.octets();
    ASSERT_EQ(apres.size(), avant.size());
    EXPECT_EQ(apres.left(2 * FicheQuestion::Taille), avant.left(2 * FicheQuestion::Taille));
    EXPECT_EQ(t.fiche(3).Explication, QStringLiteral("Revue"));
    EXPECT_EQ(t.fiche(3).Question, c[2].Question);
    // A ticked mark keeps the value stored; a new tick is 1, an untick 0.
    s.premier();
    t.vue.saisie.marquee = true;
    s.suivant();
    EXPECT_EQ(t.fiche(1).Marque, -1);
    t.vue.saisie.marquee = true;
    s.precedent();
    EXPECT_EQ(t.fiche(2).Marque, 1);
    t.vue.saisie.marquee = false;
    s.suivant();
    EXPECT_EQ(t.fiche(1).Marque, 0);
}

TEST(SessionFiches, ACardIsLeftOnlyWithAGoodAnswerAndMovesBeepAtEitherEnd)
{
    Session t(cartes({0, 0, 1}));
    SessionFiches &s = t.ouvrir();
    t.vue.saisie.bonne = -1;
    t.vue.saisie.Question = QStringLiteral("Tapée");
    for (auto aller : {&SessionFiches::suivant, &SessionFiches::dernier}) {
        (s.*aller)();
        EXPECT_EQ(t.etat.FicheCourante, 1);
    }
    EXPECT_EQ(t.messages(), QStringList(2, SessionFiches::messageBonneReponse()));
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Question Q1 ?"));
    EXPECT_FALSE(s.peutQuitter());

    t.vue.saisie.bonne = 2;
    s.suivant();
    EXPECT_EQ(t.etat.FicheCourante, 2);
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Tapée"));
    EXPECT_EQ(t.fiche(1).bonneReponse(), 3);

    // At either end a beep, and the card stays.
    struct Cas {
        int depuis;
        void (SessionFiches::*aller)();
    };
    const Cas bouts[] = {{1, &SessionFiches::premier},
                         {1, &SessionFiches::precedent},
                         {3, &SessionFiches::suivant},
                         {3, &SessionFiches::dernier}};
    int beeps = t.plateforme.chance.beeps;
    for (const Cas &c : bouts) {
        t.etat.FicheCourante = c.depuis;
        s.lire();
        (s.*c.aller)();
        EXPECT_EQ(t.etat.FicheCourante, c.depuis);
        EXPECT_EQ(t.plateforme.chance.beeps, ++beeps);
    }
}

TEST(SessionFiches, ANewCardIsStoredOnlyWhenLeftAndDroppedByDeletion)
{
    Session t(cartes({0, 1}));
    SessionFiches &s = t.ouvrir();
    s.dernier();
    t.vue.saisie.Auteur = QStringLiteral("ABC");
    t.vue.saisie.marquee = true;
    s.nouveau();
    EXPECT_EQ(t.etat.NbFiches, 3);
    EXPECT_EQ(t.etat.FicheCourante, 3);
    EXPECT_EQ(t.vue.commencees, 1);
    // The new card keeps the initials, the theme and the mark box.
    EXPECT_EQ(t.vue.saisie.Auteur, QStringLiteral("ABC"));
    EXPECT_EQ(t.vue.saisie.theme, 1);
    EXPECT_TRUE(t.vue.saisie.marquee);
    EXPECT_EQ(t.vue.saisie.bonne, -1);
    EXPECT_TRUE(t.vue.saisie.Question.isEmpty());
    EXPECT_EQ(t.octets().size(), 2 * FicheQuestion::Taille);

    // Not stored yet: deleting it rewrites nothing.
    const QByteArray avant = t.octets();
    s.supprimer();
    EXPECT_EQ(t.etat.NbFiches, 2);
    EXPECT_EQ(t.etat.FicheCourante, 2);
    EXPECT_EQ(t.octets(), avant);

    s.nouveau();
    t.vue.saisie.Question = QStringLiteral("Nouvelle");
    t.vue.saisie.bonne = 0;
    s.precedent();
    ASSERT_EQ(t.octets().size(), 3 * FicheQuestion::Taille);
    EXPECT_EQ(t.fiche(3).Question, QStringLiteral("Nouvelle"));
    EXPECT_EQ(t.fiche(3).Auteur, QStringLiteral("ABC"));
    EXPECT_EQ(t.fiche(3).Marque, 1);

    // Deleting a stored card renumbers the others.
    s.premier();
    s.supprimer();
    EXPECT_EQ(t.etat.NbFiches, 2);
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Question Q2 ?"));
    EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Question Q2 ?"));
}

TEST(SessionFiches, NoNewCardWithoutATheme)
{
    Session t({}, {});
    SessionFiches &s = t.ouvrir();
    EXPECT_FALSE(t.vue.carte);
    s.nouveau();
    EXPECT_EQ(t.etat.NbFiches, 0);
    EXPECT_EQ(t.messages(),
              QStringList{QStringLiteral(
                  "Veuillez d'abord créer un thème au minimum pour les questions...")});
    s.enregistrerThemes({QStringLiteral("Seul")});
    s.nouveau();
    EXPECT_EQ(t.etat.NbFiches, 1);
    EXPECT_TRUE(t.vue.carte);
}

TEST(SessionFiches, ThemeNamesKeepNoGap)
{
    using Noms = std::array<QString, 9>;
    struct Cas {
        Noms noms;
        int k;
        std::vector<int> trous;
    };
    const Cas cas[] = {
        {{"A", "B", "C"}, -1, {}},
        {{"A", "", "C"}, -1, {1}},
        {{"", "", "C"}, -1, {0, 1}},
        {{"", "", "C"}, 1, {1}},
        {{"A", "B", ""}, 2, {}},
        {{"A", " ", "", "", "", "", "", "", "I"}, -1, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(SessionFiches::trous(c.noms, c.k), c.trous) << c.k;

    Session t(cartes({0}));
    SessionFiches &s = t.ouvrir();
    s.enregistrerThemes({QStringLiteral("Arts & lettres"), QString(), QStringLiteral("SVT")});
    EXPECT_EQ(t.messages(), QStringList{SessionFiches::messageTrou()});
    const QStringList attendu{QStringLiteral("Arts & lettres"),
                              QStringLiteral("***"),
                              QStringLiteral("SVT"),
                              {},
                              {},
                              {},
                              {},
                              {},
                              {}};
    EXPECT_EQ(t.vue.themes, attendu);
    const TableThemes relue = themes::lire(t.dossier.file(QStringLiteral("BASE.prm")));
    EXPECT_EQ(relue.nom(1), QStringLiteral("***"));
}

// Typing a theme name opens the next box; emptying two boxes in a row
// closes the second; a box holding a name again never closes.
TEST(SessionFiches, ThemeBoxesOpenInTurn)
{
    using Noms = std::array<QString, 9>;
    struct Cas {
        Noms boites;
        int k;
        std::optional<bool> suivante; // what becomes of box k + 1
    };
    const Cas cas[] = {
        {{"A"}, 0, true},
        {{"A", "B", "C"}, 1, true},
        {{"", ""}, 0, false},
        {{"A", " ", "  "}, 1, false},
        {{"", "B"}, 0, std::nullopt}, // being retyped: the name after it stays reachable
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I"}, 8, std::nullopt}, // no box after the last
        {{"A"}, -1, std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.k);
        Session t(cartes({0}));
        SessionFiches &s = t.ouvrir();
        t.vue.boites = c.boites;
        t.vue.ouvertes.fill(std::nullopt);
        s.themeSaisi(c.k);
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(t.vue.ouvertes[j], j == c.k + 1 ? c.suivante : std::nullopt) << j;
    }
}

// A box left before a name gets "***" after one warning; the warning takes
// the focus from the boxes, which must not warn a second time meanwhile,
// nor while the names are being stored.
TEST(SessionFiches, AGapIsSaidOnceWhenABoxIsLeft)
{
    Session t(cartes({0}));
    SessionFiches &s = t.ouvrir();
    t.vue.boites = {QStringLiteral("A"), QString(), QStringLiteral("C")};
    EXPECT_TRUE(s.verifierTrous(0));
    EXPECT_TRUE(t.messages().isEmpty());

    int pendant = 0;
    t.plateforme.dialogs.whileOpen = [&](const FakeDialogs::Shown &) {
        ++pendant;
        EXPECT_TRUE(s.verifierTrous(-1)) << "the box losing the focus is not checked again";
    };
    EXPECT_FALSE(s.verifierTrous(1));
    EXPECT_EQ(t.messages(), QStringList{SessionFiches::messageTrou()});
    EXPECT_EQ(t.vue.boites[1], QStringLiteral("***"));
    EXPECT_EQ(t.vue.boites[2], QStringLiteral("C"));
    EXPECT_TRUE(s.verifierTrous(-1)) << "no gap once filled";

    t.plateforme.dialogs.clear();
    t.vue.boites = {QStringLiteral("A"), QString(), QStringLiteral("C")};
    s.enregistrerThemes(t.vue.boites);
    EXPECT_EQ(t.messages(), QStringList{SessionFiches::messageTrou()});
    EXPECT_EQ(pendant, 2);
    EXPECT_EQ(themes::lire(t.dossier.file(QStringLiteral("BASE.prm"))).nom(1),
              QStringLiteral("***"));
    // After the warning the boxes are checked again.
    t.plateforme.dialogs.whileOpen = nullptr;
    t.vue.boites = {QString(), QStringLiteral("B")};
    EXPECT_FALSE(s.verifierTrous(0));
}

// Switching to the import file leaves the card as any other move does: not
// without a good answer, and what was typed is stored in the file it was
// typed in.
TEST(SessionFiches, SwitchingToTheImportFileStoresTheCardFirst)
{
    Session t(cartes({0, 1}));
    ASSERT_TRUE(QDir(t.dossier.path()).mkpath(QStringLiteral("Import")));
    t.dossier.writeQuestions(QStringLiteral("Import/BASE.MVQ"), cartes({2}));
    SessionFiches &s = t.ouvrir();
    t.vue.saisie.bonne = -1;
    t.vue.saisie.Question = QStringLiteral("Tapée");
    EXPECT_FALSE(s.basculerImport());
    EXPECT_FALSE(t.etat.ModeImport);
    EXPECT_EQ(t.messages(), QStringList{SessionFiches::messageBonneReponse()});
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Question Q1 ?"));

    t.vue.saisie.bonne = 1;
    EXPECT_TRUE(s.basculerImport());
    EXPECT_TRUE(t.etat.ModeImport);
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Tapée"));
    EXPECT_EQ(t.etat.NbFiches, 1);
    EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Question Q1 ?")) << "the import file's card";
    EXPECT_EQ(t.etat.tampon.NumTheme, 2);
    EXPECT_FALSE(s.peutQuitter());

    EXPECT_TRUE(s.basculerImport());
    EXPECT_FALSE(t.etat.ModeImport);
    EXPECT_EQ(t.etat.NbFiches, 2);
    EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Tapée"));
}

// A tool sends the editor to a card: it is shown, within the file's cards,
// and nothing typed is stored on the way (the tool stored it first).
TEST(SessionFiches, AToolGoesToACard)
{
    const struct {
        int demandee, montree;
    } cas[] = {{2, 2}, {3, 3}, {0, 1}, {-4, 1}, {9, 3}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.demandee);
        Session t(cartes({0, 1, 2}));
        SessionFiches &s = t.ouvrir();
        const QByteArray avant = t.octets();
        t.vue.saisie.Question = QStringLiteral("Pas stockée");
        s.allerA(c.demandee);
        EXPECT_EQ(t.etat.FicheCourante, c.montree);
        EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Question Q%1 ?").arg(c.montree));
        EXPECT_EQ(t.octets(), avant);
    }
}

// A card of the file shows its initials as the record holds them, padded
// to five characters; a new card shows them as typed.
TEST(SessionFiches, InitialsAsStoredOrAsTyped)
{
    std::vector<FicheQuestion> c = cartes({0, 1});
    c[0].Auteur = QStringLiteral("AB");
    c[1].Auteur = QStringLiteral("VWXYZ");
    Session t(c);
    SessionFiches &s = t.ouvrir();
    EXPECT_EQ(s.initialesMontrees(), QStringLiteral("AB   "));
    s.suivant();
    EXPECT_EQ(s.initialesMontrees(), QStringLiteral("VWXYZ"));
    t.vue.saisie.Auteur = QStringLiteral("CD");
    s.nouveau();
    EXPECT_EQ(t.etat.FicheCourante, 3);
    EXPECT_EQ(s.initialesMontrees(), QStringLiteral("CD"));
}

// The attachment is the session's: chosen, sized by the user only, removed.
TEST(SessionFiches, AttachmentKindAndSize)
{
    std::vector<FicheQuestion> c = cartes({0, 0});
    c[1].FichierMedia = QStringLiteral("vieux.jpg");
    c[1].TypeMedia = 14; // a picture code beyond the four sizes
    Session t(c);
    SessionFiches &s = t.ouvrir();

    EXPECT_TRUE(s.attacher(QStringLiteral("photo.jpg"), GenreMedia::Image));
    EXPECT_EQ(t.vue.medias.back(), true);
    EXPECT_EQ(t.etat.TypeMediaCourant, 10);
    s.choisirTaille(2);
    EXPECT_EQ(t.etat.TypeMediaCourant, 12);
    EXPECT_EQ(t.plateforme.chance.beeps, 0);
    s.choisirTaille(0); // "Origine" beeps
    EXPECT_EQ(t.etat.TypeMediaCourant, 10);
    EXPECT_EQ(t.plateforme.chance.beeps, 1);
    s.choisirTaille(3);
    t.vue.imageLisible = false;
    EXPECT_FALSE(s.attacher(QStringLiteral("autre.bmp"), GenreMedia::Image));
    t.vue.imageLisible = true;
    EXPECT_TRUE(s.attacher(QStringLiteral("chant.mid"), GenreMedia::Midi));
    // The sizes are a picture's: a sound keeps its kind.
    s.choisirTaille(2);
    EXPECT_EQ(t.etat.TypeMediaCourant, 1);
    s.suivant();
    EXPECT_EQ(t.fiche(1).FichierMedia, QStringLiteral("chant.mid"));
    EXPECT_EQ(t.fiche(1).TypeMedia, 1);

    // A stored code without a size is kept as it is, even when sized.
    EXPECT_EQ(t.etat.TypeMediaCourant, 14);
    s.choisirTaille(1);
    EXPECT_EQ(t.etat.TypeMediaCourant, 14);
    s.detacher();
    EXPECT_EQ(t.etat.TypeMediaCourant, 0);
    EXPECT_TRUE(t.etat.MediaCourant.isEmpty());
    s.precedent();
    EXPECT_EQ(t.fiche(2).TypeMedia, 0);
    EXPECT_TRUE(t.fiche(2).FichierMedia.isEmpty());
}

TEST(SessionFiches, QuittingSortsByThemeExceptFromTheImportFile)
{
    Session t(cartes({2, 0, 1, 0}));
    SessionFiches &s = t.ouvrir();
    t.etat.ModeImport = true;
    EXPECT_FALSE(s.peutQuitter());
    EXPECT_TRUE(t.messages()[0].contains(QStringLiteral("fichier d'importation")));
    t.etat.ModeImport = false;
    t.vue.saisie.Question = QStringLiteral("Tapée");
    ASSERT_TRUE(s.peutQuitter());
    s.finir();
    EXPECT_TRUE(s.fini());
    QStringList questions;
    for (int n = 1; n <= 4; ++n)
        questions << t.fiche(n).Question;
    EXPECT_EQ(questions, (QStringList{"Question Q2 ?", "Question Q4 ?", "Question Q3 ?", "Tapée"}));
    EXPECT_TRUE(s.peutQuitter());
}

// The file is shown before its lock is held (the lock is synced to disk on
// another thread); a store right after the opening waits for the lock,
// and a file replaced before the lock was held is said so, not written.
TEST(SessionFiches, AStoreRightAfterTheOpeningWaitsForTheLock)
{
    for (const bool remplace : {false, true}) {
        Session t(cartes({0, 0}));
        t.s = std::make_unique<SessionFiches>(t.plateforme.platform(), t.dossier.path(), t.etat,
                                              t.vue);
        t.s->ouvrir();
        EXPECT_EQ(t.etat.NbFiches, 2);
        EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Question Q1 ?"));
        if (remplace) {
            std::vector<FicheQuestion> autre = cartes({1});
            autre[0].Question = QStringLiteral("Remplaçante");
            t.dossier.writeQuestions(QStringLiteral("AUTRE.MVQ"), autre);
            ASSERT_TRUE(QFile::remove(t.dossier.file(kBase)));
            ASSERT_TRUE(
                QFile::rename(t.dossier.file(QStringLiteral("AUTRE.MVQ")), t.dossier.file(kBase)));
        }
        t.plateforme.dialogs.clear();
        t.vue.saisie.Question = QStringLiteral("Tout de suite");
        t.s->suivant();
        EXPECT_TRUE(t.dossier.exists(kBase + QStringLiteral(".lock")));
        EXPECT_FALSE(t.etat.fichier.lectureSeule());
        if (remplace) {
            ASSERT_EQ(t.messages().size(), 1);
            EXPECT_TRUE(t.messages()[0].contains(QStringLiteral("a été remplacé")));
            EXPECT_EQ(t.etat.FicheCourante, 1);
            EXPECT_EQ(t.etat.NbFiches, 1);
            EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Remplaçante"));
            EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Remplaçante"));
        } else {
            EXPECT_TRUE(t.messages().isEmpty());
            EXPECT_EQ(t.etat.FicheCourante, 2);
            EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Tout de suite"));
        }
    }
}

// A second session on the same file reads it only; a file replaced under a
// session is never written through the old handle.
TEST(SessionFiches, LockAndFileInPlace)
{
    Session t(cartes({0, 0}));
    SessionFiches &s = t.ouvrir();
    EtatEditeur etat2;
    VueTest vue2{etat2};
    SessionFiches s2(t.plateforme.platform(), t.dossier.path(), etat2, vue2);
    t.plateforme.dialogs.clear();
    s2.ouvrir();
    EXPECT_EQ(t.plateforme.dialogs.shown.front().title, QStringLiteral("Fichier déjà ouvert"));
    const QByteArray avant = t.octets();
    vue2.saisie.Question = QStringLiteral("Par le second");
    t.plateforme.dialogs.clear();
    s2.suivant();
    EXPECT_EQ(etat2.FicheCourante, 1);
    EXPECT_TRUE(t.messages()[0].contains(QStringLiteral("lecture seule")));
    EXPECT_EQ(t.octets(), avant);

    // Replaced by a rename: nothing written, the file opened again.
    std::vector<FicheQuestion> remplacement = cartes({1});
    remplacement[0].Question = QStringLiteral("Remplaçante");
    t.dossier.writeQuestions(QStringLiteral("AUTRE.MVQ"), remplacement);
    ASSERT_TRUE(QFile::remove(t.dossier.file(kBase)));
    ASSERT_TRUE(QFile::rename(t.dossier.file(QStringLiteral("AUTRE.MVQ")), t.dossier.file(kBase)));
    t.vue.saisie.Question = QStringLiteral("Perdue ?");
    t.plateforme.dialogs.clear();
    EXPECT_FALSE(s.ecrire());
    EXPECT_TRUE(t.messages()[0].contains(QStringLiteral("a été remplacé")));
    EXPECT_EQ(t.octets().size(), FicheQuestion::Taille);
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Remplaçante"));
    EXPECT_EQ(t.etat.NbFiches, 1);
    EXPECT_EQ(t.vue.saisie.Question, QStringLiteral("Remplaçante"));
}

// A read-only session leaves its cards as read without asking for a good
// answer, adds nothing, and writes only once it has taken the lock of an
// editor that let the file go: a lock is looked at, never taken, to know.
TEST(SessionFiches, ReadOnlyUntilTheHolderLetsGo)
{
    std::vector<FicheQuestion> fichier = cartes({0, 0, 1});
    fichier[0].setBonneReponse(0);
    Session t(fichier);
    SessionFiches &s = t.ouvrir();
    EtatEditeur etat2;
    VueTest vue2{etat2};
    SessionFiches s2(t.plateforme.platform(), t.dossier.path(), etat2, vue2);
    s2.ouvrir();
    t.plateforme.dialogs.clear();
    ASSERT_TRUE(s2.lectureSeule());
    EXPECT_FALSE(s.lectureSeule());
    EXPECT_FALSE(s.verrouLibere());
    EXPECT_FALSE(s2.verrouLibere());

    const QByteArray avant = t.octets();
    s2.suivant();
    EXPECT_EQ(etat2.FicheCourante, 2);
    s2.precedent();
    EXPECT_EQ(etat2.FicheCourante, 1);
    EXPECT_TRUE(s2.peutQuitter());
    s2.nouveau();
    EXPECT_EQ(etat2.NbFiches, 3);
    s2.enregistrerThemes({QStringLiteral("Autre")});
    EXPECT_EQ(etat2.themes.nom(0), QStringLiteral("Un"));
    EXPECT_EQ(t.messages().size(), 2);
    for (const QString &m : t.messages())
        EXPECT_TRUE(m.contains(QStringLiteral("lecture seule"))) << qPrintable(m);
    EXPECT_EQ(t.octets(), avant);
    EXPECT_EQ(themes::lire(t.dossier.file(QStringLiteral("BASE.prm"))).nom(0),
              QStringLiteral("Un"));

    // The lock as the other editor leaves it.
    const QString verrou = t.dossier.file(kBase + QStringLiteral(".lock"));
    const QByteArray hote = QSysInfo::machineHostName().toUtf8();
    const QByteArray vivant = QByteArray::number(QCoreApplication::applicationPid());
    s.finir();
    EXPECT_TRUE(s2.verrouLibere()) << "removed";
    struct Cas {
        const char *quoi;
        QByteArray contenu;
        bool libre;
    };
    const Cas cas[] = {
        {"left by an editor that ended", "2147483000\nMalvidoEdit\n" + hote + "\n", true},
        {"of a process that runs", vivant + "\nMalvidoEdit\n" + hote + "\n", false},
        {"of another machine", "2147483000\nMalvidoEdit\nailleurs.example\n", false},
        {"being written", QByteArray(), false},
    };
    for (const Cas &c : cas) {
        t.dossier.write(kBase + QStringLiteral(".lock"), c.contenu);
        EXPECT_EQ(s2.verrouLibere(), c.libre) << c.quoi;
        EXPECT_EQ(t.dossier.read(kBase + QStringLiteral(".lock")), c.contenu) << c.quoi;
    }
    ASSERT_TRUE(QFile::remove(verrou));

    // Taken again by a third editor before the second asks: it stays a reader.
    EtatEditeur etat3;
    VueTest vue3{etat3};
    auto s3 =
        std::make_unique<SessionFiches>(t.plateforme.platform(), t.dossier.path(), etat3, vue3);
    s3->ouvrir();
    s3->attendreVerrou(); // its lock taken, as a user finds it
    ASSERT_FALSE(s3->lectureSeule());
    t.plateforme.dialogs.clear();
    EXPECT_FALSE(s2.passerEnEcriture());
    EXPECT_TRUE(s2.lectureSeule());
    ASSERT_EQ(t.messages().size(), 1);
    EXPECT_TRUE(t.messages()[0].contains(QStringLiteral("lecture seule")));

    // Let go: the file as it is now, on the card shown, and written.
    vue3.saisie.Question = QStringLiteral("Par le troisième");
    vue3.saisie.bonne = 0;
    s3->suivant();
    s3->finir();
    s3.reset();
    s2.suivant();
    t.plateforme.dialogs.clear();
    EXPECT_TRUE(s2.passerEnEcriture());
    EXPECT_FALSE(s2.lectureSeule());
    EXPECT_TRUE(t.messages().isEmpty()) << qPrintable(t.messages().join("\n"));
    EXPECT_EQ(etat2.FicheCourante, 2);
    EXPECT_EQ(etat2.NbFiches, 3);
    EXPECT_EQ(t.fiche(1).Question, QStringLiteral("Par le troisième"));
    vue2.saisie.Question = QStringLiteral("Par le second");
    s2.precedent();
    EXPECT_TRUE(t.messages().isEmpty()) << qPrintable(t.messages().join("\n"));
    EXPECT_EQ(t.fiche(2).Question, QStringLiteral("Par le second"));
}
