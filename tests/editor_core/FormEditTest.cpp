// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's main window driven as a user does: cards, navigation, new and
// deleted cards, theme names, the file chooser and quitting.
#include "FormEdit.h"
#include "APropos.h"
#include "Fakes.h"
#include "FichierFiches.h"
#include "TestSupport.h"
#include "Themes.h"
#include "form_fichier.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

// BASE.MVQ is the question file the editor opens in a program directory; the first test shows it
// being created empty there.
const QString kBase = QStringLiteral("BASE.MVQ");
// The title of the initials reminder that the editor shows once it is on screen.
const QString kRappel = QStringLiteral("Saisie des initiales de l'auteur des questions");
// The background colours of the answer boxes: yellow for the good answer, green for the others.
const QColor kJaune(255, 255, 192), kVert(192, 255, 192);

// As questionsOfThemes: record n tagged "Qn", answer 1 + (n - 1) % 3 good.
std::vector<FicheQuestion> deThemes(const std::vector<int> &themes)
{
    std::vector<FicheQuestion> out;
    for (size_t n = 0; n < themes.size(); ++n)
        out.push_back(makeQuestion(themes[n], 1 + int(n) % 3, QStringLiteral("Q%1").arg(n + 1)));
    return out;
}

// The editor as a user finds it: on screen, what waited for its first
// paint done, its lock taken.
void enAttente(FormEdit &f)
{
    // The window must be exposed first, because the reminder and the other work deferred to the
    // first paint only start then.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.session().attendreVerrou();
    // Processing events lets whatever the lock and the first paint posted run before the test
    // looks at the window.
    QCoreApplication::processEvents();
}

// Owns the fake platform, a temporary program directory and the editor window; fins counts the
// editor's calls of surFin.
struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;
    int fins = 0;

    FormEdit &ouvrir()
    {
        // The window is built on the fake platform and on the temporary directory as its program
        // directory.
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        enAttente(*fenetre);
        // The handler is set only after opening, so fins counts only the quits a test makes.
        fenetre->surFin = [this] { ++fins; };
        // Dialogs shown during opening, such as the reminder, are cleared so each test sees only
        // the ones it causes.
        plateforme.dialogs.clear();
        return *fenetre;
    }
    FormEdit &ouvrir(const std::vector<int> &themes,
                     const QStringList &noms = {QStringLiteral("Un"), QStringLiteral("Deux"),
                                                QStringLiteral("Trois")})
    {
        // The questions and the theme names are written before the window opens. With the default
        // names, themes 0 to 2 exist.
        dossier.writeQuestions(kBase, deThemes(themes));
        dossier.writeThemes(kBase, noms);
        return ouvrir();
    }
    std::vector<FicheQuestion> fiches(const QString &nom = kBase) const
    {
        FichierFiches f;
        f.open(dossier.file(nom));
        std::vector<FicheQuestion> out;
        // Cards are read back from disk through a fresh handle, numbered from 1 to the count of
        // whole records.
        for (qint64 n = 1; n <= f.count(); ++n)
            out.push_back(f.read(n));
        return out;
    }
    QStringList questions(const QString &nom = kBase) const
    {
        QStringList out;
        for (const FicheQuestion &r : fiches(nom))
            out << r.Question;
        return out;
    }
    // A radio button or a check box takes clicks on its mark and caption only.
    void clic(QAbstractButton *b)
    {
        const bool marque = qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b);
        // A radio button or check box is clicked 6 pixels from its left edge at half its height,
        // where its mark is. Any other button is clicked at its centre.
        QTest::mouseClick(b, Qt::LeftButton, {},
                          marque ? QPoint(6, b->height() / 2) : b->rect().center());
    }
    // The editor's button named `nom` (element i of a control array), clicked.
    void clic(const QString &nom) { clic(control<QAbstractButton>(*fenetre, nom)); }
    // Control arrays are looked up by name and element index, as "Theme" with i gives Theme(i).
    void clic(const QString &nom, int i) { clic(control<QAbstractButton>(*fenetre, nom, i)); }
    QStringList textes() const { return plateforme.dialogs.texts(); }
};

TEST(FormEdit, StartUpWithoutAFileCreatesItEmptyAndShowsNoCard)
{
    Editeur e;
    // The window is built by hand, not by ouvrir, so the dialogs shown before it is on screen can
    // be checked.
    e.fenetre = std::make_unique<FormEdit>(e.plateforme.platform(), e.dossier.path());
    FormEdit &f = *e.fenetre;
    // The reminder of the initials waits for the window to be on screen.
    EXPECT_TRUE(e.plateforme.dialogs.shown.empty());
    enAttente(f);

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Editeur de QCM - MalvEdit"));
    EXPECT_TRUE(e.dossier.exists(kBase));
    // A missing question file is created with no record at all.
    EXPECT_EQ(e.dossier.read(kBase).size(), 0);
    EXPECT_TRUE(e.dossier.exists(QStringLiteral("BASE.prm")));
    // Exactly one dialog: the reminder, and nothing about the missing file.
    ASSERT_EQ(e.plateforme.dialogs.shown.size(), 1u);
    EXPECT_EQ(e.plateforme.dialogs.last().title, kRappel);
    EXPECT_TRUE(e.plateforme.dialogs.last().text.startsWith(
        QStringLiteral("Pensez à saisir, une bonne fois pour toutes, vos initiales")));

    EXPECT_EQ(control<QLabel>(f, "LabelFichier")->text(),
              QStringLiteral("Malvido - Editeur de questions   -- > Fichier ouvert : BASE.MVQ"));
    EXPECT_EQ(control<QGroupBox>(f, "Frame3")->title(), QStringLiteral("Fiche de question"));
    EXPECT_EQ(control<QLabel>(f, "LabelTotal")->text(), QStringLiteral("0"));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(control<QLabel>(f, "LabelTheme", k)->text(), QStringLiteral("0"));
    EXPECT_TRUE(control<ZoneTexte>(f, "TextQuestion")->isHidden());
    EXPECT_TRUE(control<ZoneTexte>(f, "TextExplic")->isHidden());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(control<ZoneTexte>(f, "TextReponse", i)->isHidden());
        EXPECT_TRUE(control<QRadioButton>(f, "OptionBonneReponse", i)->isHidden());
    }
    // With no card, navigation and deletion are all disabled.
    for (const char *nom : {"Premier", "Précédent", "Suivant", "Dernier", "Supprimer"})
        EXPECT_FALSE(control<QPushButton>(f, nom)->isEnabled()) << nom;
    // The names a user's tools see: "<" is "Précédent", the nine theme
    // buttons are Theme(0) to Theme(8).
    EXPECT_EQ(control<QPushButton>(f, "Précédent")->text(), QStringLiteral("<"));
    EXPECT_NE(f.findChild<QRadioButton *>(QStringLiteral("Theme(8)")), nullptr);
    EXPECT_EQ(f.findChild<QRadioButton *>(QStringLiteral("Theme(9)")), nullptr);

    // Leaving for another file needs no good answer when there is no card.
    e.clic("Fichier");
    // With no card there is nothing to store, so the chooser opens and the empty file stays empty.
    EXPECT_NE(f.choixFichier(), nullptr);
    EXPECT_EQ(e.dossier.read(kBase).size(), 0);
}

TEST(FormEdit, OpeningCountsPerThemeAndShowsCardOne)
{
    Editeur e;
    QByteArray contenu;
    // The records are written raw, so the count comes from the file itself and not from a helper
    // of the editor.
    for (const FicheQuestion &r : questionsOfThemes({0, 0, 2}))
        contenu += r.encode();
    e.dossier.write(kBase, contenu);
    e.dossier.writeThemes(kBase, {QStringLiteral("Arts & lettres"), QStringLiteral("Sport"),
                                  QStringLiteral("Cinéma")});
    FormEdit &f = e.ouvrir();

    EXPECT_EQ(control<QLabel>(f, "LabelTheme", 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(f, "LabelTheme", 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLabel>(f, "LabelTheme", 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLabel>(f, "LabelTotal")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<QLineEdit>(f, "TextNbFiche")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<QLineEdit>(f, "TextAffNumero")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Question Q1 ?"));
    // The author is shown as read from the record, trailing spaces included; another test shows a
    // click dropping them.
    EXPECT_EQ(control<QLineEdit>(f, "TextAuteur")->text(), QStringLiteral("TST  "));
    EXPECT_TRUE(control<QRadioButton>(f, "Theme", 0)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(f, "Theme", 0)->font().bold());
    EXPECT_FALSE(control<QRadioButton>(f, "Theme", 1)->font().bold());
    // A single "&" in a button's text marks a shortcut in Qt, so the theme name shows with the
    // ampersand doubled.
    EXPECT_EQ(control<QRadioButton>(f, "Theme", 0)->text(), QStringLiteral("Arts && lettres"));
    EXPECT_FALSE(control<QRadioButton>(f, "Theme", 2)->isHidden());
    // Only three names are stored, so the fourth theme button is hidden.
    EXPECT_TRUE(control<QRadioButton>(f, "Theme", 3)->isHidden());
    EXPECT_TRUE(control<QLabel>(f, "LabelEndommagees")->isHidden());

    // Card 2 has its second answer good.
    e.clic("Suivant");
    // Card 2 (index 1) has good answer 1 + 1 % 3 = 2, which is button 1 counted from 0.
    EXPECT_TRUE(control<QRadioButton>(f, "OptionBonneReponse", 1)->isChecked());
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 1)->fond(), kJaune);
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 0)->fond(), kVert);
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 2)->fond(), kVert);
}

TEST(FormEdit, DamagedRecordsAreCountedApartAndKeptWhenStored)
{
    Editeur e;
    std::vector<FicheQuestion> recs = questionsOfThemes({14, 0, 12});
    e.dossier.writeQuestions(kBase, recs);
    // Seven bytes appended after the three records make a trailing partial record.
    QByteArray contenu = e.dossier.read(kBase) + QByteArray("partiel");
    e.dossier.write(kBase, contenu);
    e.dossier.writeThemes(kBase, {QStringLiteral("A")});
    FormEdit &f = e.ouvrir();

    // Themes 14 and 12 are outside 0 to 8: the total of 3 counts them, theme 0 counts only card 2,
    // and the damaged label shows 2. The partial tail counts in neither.
    EXPECT_EQ(control<QLabel>(f, "LabelTotal")->text(), QStringLiteral("3"));
    EXPECT_EQ(control<QLabel>(f, "LabelTheme", 0)->text(), QStringLiteral("1"));
    EXPECT_FALSE(control<QLabel>(f, "LabelEndommagees")->isHidden());
    EXPECT_TRUE(control<QLabel>(f, "LabelEndommagees")->text().endsWith(QStringLiteral(": 2")));
    for (int k = 0; k < 9; ++k)
        EXPECT_FALSE(control<QRadioButton>(f, "Theme", k)->isChecked());

    e.clic("Suivant"); // stores card 1 with its theme as read
    // Storing with no theme checked keeps the out-of-range theme and does not reset it.
    EXPECT_EQ(e.fiches()[0].NumTheme, 14);
    EXPECT_TRUE(e.dossier.read(kBase).endsWith("partiel"));
}

FicheQuestion carteMedia(const QString &nom, std::int16_t type)
{
    // A card with theme 0, answer 1 good, the tag "M", and the attachment name and type given.
    FicheQuestion r = makeQuestion(0, 1, QStringLiteral("M"));
    r.FichierMedia = nom;
    r.TypeMedia = type;
    return r;
}

// Four cards: a 20x10 picture at size 2 (named in capitals, in lower case
// on disk), a sound, a picture that is not there, and no attachment.
FormEdit &ouvrirAvecMedias(Editeur &e)
{
    // The media folder is the file's base name without its extension: BASE for BASE.MVQ.
    QDir(e.dossier.path()).mkdir(QStringLiteral("BASE"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The picture is saved in lower case while card 1 names it in capitals, so finding it relies
    // on a case-blind lookup.
    image.save(e.dossier.file(QStringLiteral("BASE/photo.bmp")));
    e.dossier.writeQuestions(kBase,
                             {carteMedia(QStringLiteral("PHOTO.BMP"), 12),
                              carteMedia(QStringLiteral("son.wav"), 2),
                              carteMedia(QStringLiteral("absent.jpg"), 10), makeQuestion(0)});
    e.dossier.writeThemes(kBase, {QStringLiteral("A")});
    return e.ouvrir();
}

TEST(FormEdit, CardPictureIsShownAtItsSizeWhateverItsCaseOnDisk)
{
    Editeur e;
    FormEdit &f = ouvrirAvecMedias(e);
    // Picture type 12 checks size button 2. The next test shows button 3 giving type 13 and button
    // 0 type 10.
    EXPECT_TRUE(control<QRadioButton>(f, "OptionImage", 2)->isChecked());
    EXPECT_FALSE(control<QGroupBox>(f, "Frame4")->isHidden());
    EXPECT_EQ(f.etat.TypeMediaCourant, 12);
    // The 20x10 picture at size 2 is shown at 40x20.
    EXPECT_EQ(control<QLabel>(f, "ImageMedia")->size(), QSize(40, 20));
    EXPECT_EQ(control<BoutonSymbole>(f, "Command3")->text(), QStringLiteral("µ"));
    EXPECT_EQ(control<QLabel>(f, "LabelFileMedia")->text(), QStringLiteral("PHOTO.BMP"));
    // No message: the capitalised name was still found.
    EXPECT_TRUE(e.textes().isEmpty());
}

// The size buttons work from the picture's own size; "Origine" beeps; the
// size chosen is stored with the card.
TEST(FormEdit, PictureSizeButtonsStartFromItsOwnSize)
{
    Editeur e;
    FormEdit &f = ouvrirAvecMedias(e);
    e.clic("OptionImage", 3);
    // Size button 3 gives 60x30, three times the picture's own 20x10.
    EXPECT_EQ(control<QLabel>(f, "ImageMedia")->size(), QSize(60, 30));
    EXPECT_EQ(f.etat.TypeMediaCourant, 13);
    e.clic("OptionImage", 0);
    // Button 0 brings the picture back to its own 20x10, and it beeps once.
    EXPECT_EQ(control<QLabel>(f, "ImageMedia")->size(), QSize(20, 10));
    EXPECT_EQ(e.plateforme.chance.beeps, 1);
    e.clic("Suivant");
    // The size chosen is stored as the type: button 0 gives 10.
    EXPECT_EQ(e.fiches()[0].TypeMedia, 10);
}

// From the picture's card to the sound's: the play button, no picture.
TEST(FormEdit, CardSoundShowsThePlayButtonAndNoPicture)
{
    Editeur e;
    FormEdit &f = ouvrirAvecMedias(e);
    e.clic("Suivant");
    // The play button shows "U" for a sound, where a picture shows "µ".
    EXPECT_EQ(control<BoutonSymbole>(f, "Command3")->text(), QStringLiteral("U"));
    EXPECT_FALSE(control<BoutonSymbole>(f, "Command3")->isHidden());
    EXPECT_TRUE(control<QGroupBox>(f, "Frame4")->isHidden());
    EXPECT_TRUE(control<QLabel>(f, "ImageMedia")->pixmap().isNull());
    EXPECT_TRUE(e.textes().isEmpty());
}

TEST(FormEdit, CardPictureMissingIsSaidAndTheCardShown)
{
    Editeur e;
    FormEdit &f = ouvrirAvecMedias(e);
    e.clic("Suivant");
    e.clic("Suivant");
    // The missing picture is reported once, with its name after a backslash, and the card is still
    // shown.
    EXPECT_EQ(e.textes(), QStringList{QStringLiteral(
                              "Impossible de trouver le fichier : \\absent.jpg Le fichier a été "
                              "déplacé ou effacé")});
    EXPECT_EQ(e.plateforme.dialogs.last().title, QStringLiteral("MalvidoEdit"));
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Question M ?"));
    EXPECT_EQ(f.etat.FicheCourante, 3);
}

TEST(FormEdit, CardWithoutAttachmentHidesTheMediaControls)
{
    Editeur e;
    FormEdit &f = ouvrirAvecMedias(e);
    for (int i = 0; i < 3; ++i)
        e.clic("Suivant");
    // Three steps lead to card 4, the one made with no attachment.
    ASSERT_EQ(f.etat.FicheCourante, 4);
    EXPECT_TRUE(control<BoutonSymbole>(f, "Command3")->isHidden());
    EXPECT_TRUE(control<QLabel>(f, "LabelMedia")->isHidden());
    EXPECT_TRUE(control<QGroupBox>(f, "Frame4")->isHidden());
}

// Three cards; card 2 has no good answer (as the search button may store a
// card).
void troisCartesDontUneSansBonneReponse(Editeur &e)
{
    std::vector<FicheQuestion> recs = deThemes({0, 1, 2});
    // A good answer of 0 leaves card 2 with none ticked.
    recs[1].setBonneReponse(0);
    e.dossier.writeQuestions(kBase, recs);
    e.dossier.writeThemes(kBase,
                          {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
}

TEST(FormEdit, LeavingACardStoresWhatIsTyped)
{
    Editeur e;
    troisCartesDontUneSansBonneReponse(e);
    FormEdit &f = e.ouvrir();
    // The leading spaces typed before the question are not stored, as the check below shows.
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("  Nouvelle question ?"));
    control<QCheckBox>(f, "CheckMarquage")->setChecked(true);
    e.clic("Theme", 2);
    e.clic("Suivant");

    const QByteArray octets = e.dossier.read(kBase);
    // Raw bytes of the stored file are checked at fixed offsets, so a change in the record layout
    // shows up here.
    EXPECT_EQ(octets.mid(782, 2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(octets[781], 2);
    EXPECT_EQ(e.fiches()[0].Question, QStringLiteral("Nouvelle question ?"));
    // Storing succeeded, so the editor moved on to card 2.
    EXPECT_EQ(control<QLineEdit>(f, "TextAffNumero")->text(), QStringLiteral("2"));
}

// No good answer: whichever button leaves the card, the message, the typing
// kept, nothing stored.
TEST(FormEdit, LeavingACardWithoutAGoodAnswerIsRefused)
{
    Editeur e;
    troisCartesDontUneSansBonneReponse(e);
    FormEdit &f = e.ouvrir();
    // The move to card 2 is allowed because card 1 has a good answer. Card 2 then has none.
    e.clic("Suivant");
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Pas encore prête"));
    ASSERT_FALSE(f.session().bonneReponseChoisie());
    const QByteArray avant = e.dossier.read(kBase);
    for (const char *nom : {"Suivant", "Précédent", "Dernier", "Premier", "Fichier"})
        e.clic(nom);
    EXPECT_EQ(e.textes(), QStringList(5, SessionFiches::messageBonneReponse()));
    EXPECT_EQ(e.plateforme.dialogs.last().icon, Icon::None);
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Pas encore prête"));
    EXPECT_EQ(f.etat.FicheCourante, 2);
    EXPECT_EQ(e.dossier.read(kBase), avant);
    // The Fichier button was refused too, so no chooser was opened.
    EXPECT_EQ(f.choixFichier(), nullptr);
}

TEST(FormEdit, MovingBeyondEitherEndOnlyBeeps)
{
    Editeur e;
    std::vector<FicheQuestion> recs = questionsOfThemes({0, 0, 1});
    for (FicheQuestion &r : recs)
        r.setBonneReponse(0); // no good answer: a store would be refused
    e.dossier.writeQuestions(kBase, recs);
    e.dossier.writeThemes(kBase, {QStringLiteral("A"), QStringLiteral("B")});
    FormEdit &f = e.ouvrir();
    const QByteArray avant = e.dossier.read(kBase);

    e.clic("Précédent");
    e.clic("Premier");
    // Setting the card number and reading it jumps to card 3 without storing anything.
    f.etat.FicheCourante = 3;
    f.session().lire();
    e.clic("Suivant");
    e.clic("Dernier");
    // Précédent and Premier beep at card 1, Suivant and Dernier at card 3: four beeps, and the
    // file is unchanged.
    EXPECT_EQ(e.plateforme.chance.beeps, 4);
    EXPECT_TRUE(e.textes().isEmpty());
    EXPECT_EQ(e.dossier.read(kBase), avant);
}

TEST(FormEdit, FirstCardButtonWalksBackByTheme)
{
    struct Cas {
        std::vector<int> themes;
        int depart, arrivee;
    };
    // In 0,0,0,1,1,2,2,2, card 7 (theme 2) goes to card 4, the first of theme 1. Card 4 goes to
    // card 1, and so does card 2. In 0,0,2,2, card 3 stays put, theme 1 having no card.
    for (const Cas &c : {Cas{{0, 0, 0, 1, 1, 2, 2, 2}, 7, 4}, Cas{{0, 0, 0, 1, 1, 2, 2, 2}, 4, 1},
                         Cas{{0, 0, 0, 1, 1, 2, 2, 2}, 2, 1}, Cas{{0, 0, 2, 2}, 3, 3}}) {
        Editeur e;
        FormEdit &f = e.ouvrir(c.themes);
        f.etat.FicheCourante = c.depart;
        f.session().lire();
        control<ZoneTexte>(f, "TextExplic")->setText(QStringLiteral("revue"));
        e.clic("Premier");
        EXPECT_EQ(f.etat.FicheCourante, c.arrivee) << c.depart;
        EXPECT_EQ(control<QLineEdit>(f, "TextAffNumero")->text(), QString::number(c.arrivee));
        // The card left is stored before the move, with the explanation typed on it.
        EXPECT_EQ(e.fiches()[c.depart - 1].Explication, QStringLiteral("revue"));
    }
}

TEST(FormEdit, NewCardNeedsAThemeFirst)
{
    Editeur e;
    FormEdit &f = e.ouvrir();
    e.clic("Nouveau");
    // No theme file is written here, so a new card is refused, and the card count stays 0.
    EXPECT_EQ(e.textes(), QStringList{QStringLiteral(
                              "Veuillez d'abord créer un thème au minimum pour les questions...")});
    EXPECT_EQ(control<QLineEdit>(f, "TextNbFiche")->text(), QStringLiteral("0"));
}

// A file opened after an empty one shows its card and its themes laid out
// at once: what the window holds when the opening returns is what the
// event loop leaves.
TEST(FormEdit, CardOfAFileOpenedAfterAnEmptyOneIsLaidOutAtOnce)
{
    Editeur e;
    FormEdit &f = e.ouvrir();
    // The window is shown and events processed so that the empty file's layout is complete before
    // the switch.
    f.show();
    QApplication::processEvents();
    const QString autre = QStringLiteral("AUTRE.MVQ");
    e.dossier.writeQuestions(autre, deThemes({0, 1, 2}));
    e.dossier.writeThemes(autre,
                          {QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
    std::vector<QWidget *> carte{control<ZoneTexte>(f, "TextQuestion"),
                                 control<ZoneTexte>(f, "TextExplic")};
    for (int i = 0; i < 3; ++i) {
        carte.push_back(control<ZoneTexte>(f, "TextReponse", i));
        carte.push_back(control<QRadioButton>(f, "OptionBonneReponse", i));
        // The themes the file names, and their counts, come with it.
        carte.push_back(control<QRadioButton>(f, "Theme", i));
        carte.push_back(control<QLabel>(f, "LabelTheme", i));
    }

    // Setting FichierActif and calling Initialisation opens the other file directly, without the
    // chooser.
    f.etat.FichierActif = autre;
    f.Initialisation();
    std::vector<QRect> places;
    for (QWidget *w : carte) {
        // The positions are taken right after Initialisation returns, before any event is
        // processed.
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        places.push_back(w->geometry());
    }
    QApplication::processEvents();
    for (size_t k = 0; k < carte.size(); ++k) {
        // After the event loop runs, each widget keeps the place it had when the opening returned,
        // and none has zero width.
        EXPECT_EQ(carte[k]->geometry(), places[k]) << carte[k]->objectName().toStdString();
        EXPECT_GT(carte[k]->width(), 0) << carte[k]->objectName().toStdString();
    }

    // Back to the empty file: the card goes again.
    f.etat.FichierActif = kBase;
    f.Initialisation();
    for (QWidget *w : carte)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST(FormEdit, NewCardInAnEmptyFileIsStoredByTheNextNew)
{
    Editeur e;
    // Only a theme file is written, so a new card is allowed while the question file stays empty.
    e.dossier.writeThemes(kBase, {QStringLiteral("A")});
    FormEdit &f = e.ouvrir();
    e.clic("Nouveau");
    EXPECT_EQ(control<QLineEdit>(f, "TextAffNumero")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLineEdit>(f, "TextNbFiche")->text(), QStringLiteral("1"));
    EXPECT_FALSE(control<ZoneTexte>(f, "TextQuestion")->isHidden());
    EXPECT_TRUE(control<QPushButton>(f, "Supprimer")->isEnabled());
    // The new card exists only on screen: nothing is written until it is stored.
    EXPECT_EQ(e.dossier.read(kBase).size(), 0);
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Première"));
    e.clic("OptionBonneReponse", 2);
    e.clic("Nouveau"); // stores card 1
    ASSERT_EQ(e.fiches().size(), 1u);
    EXPECT_EQ(e.fiches()[0].Question, QStringLiteral("Première"));
    // Button 2 counted from 0 is answer 3.
    EXPECT_EQ(e.fiches()[0].bonneReponse(), 3);
}

// A new card after card 2 of five: card 2 is stored, the new card comes
// last, blank, with the author and the theme of the card left.
TEST(FormEdit, NewCardGoesLastWithTheAuthorAndThemeOfTheCardLeft)
{
    Editeur e;
    // Card 2 has theme 1, which the new card should take over.
    FormEdit &f = e.ouvrir({0, 1, 0, 0, 2});
    e.clic("Suivant");
    control<QLineEdit>(f, "TextAuteur")->setText(QStringLiteral("ABC"));
    e.clic("Nouveau");
    EXPECT_EQ(e.fiches()[1].Auteur, QStringLiteral("ABC"));
    // Card 2 was stored with the new author, and the file still has five cards: the new card is
    // not written yet.
    EXPECT_EQ(e.fiches().size(), 5u);
    EXPECT_EQ(control<QLineEdit>(f, "TextAffNumero")->text(), QStringLiteral("6"));
    EXPECT_EQ(control<QLineEdit>(f, "TextNbFiche")->text(), QStringLiteral("6"));
    EXPECT_TRUE(control<ZoneTexte>(f, "TextQuestion")->text().isEmpty());
    EXPECT_TRUE(control<ZoneTexte>(f, "TextReponse", 1)->text().isEmpty());
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 1)->fond(), kVert);
    EXPECT_FALSE(f.session().bonneReponseChoisie());
    EXPECT_EQ(control<QLineEdit>(f, "TextAuteur")->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(control<QRadioButton>(f, "Theme", 1)->isChecked());
    // The new card starts with no attachment.
    EXPECT_EQ(f.etat.TypeMediaCourant, 0);
}

TEST(FormEdit, NewCardLeftWithoutAGoodAnswerIsNotStored)
{
    Editeur e;
    e.ouvrir({0, 1, 0, 0, 2});
    e.clic("Nouveau");
    ASSERT_EQ(control<QLineEdit>(*e.fenetre, "TextAffNumero")->text(), QStringLiteral("6"));
    // The new blank card has no good answer, so this second Nouveau is refused.
    e.clic("Nouveau"); // no good answer on the new card
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("vous devez cocher une bonne réponse à votre question pour "
                             "valider la saisie ; de plus, n'oubliez pas de changer le Thème "
                             "de la question si nécessaire..."));
    EXPECT_EQ(e.fiches().size(), 5u);
    // The new card is neither written nor dropped: the count stays at 6.
    EXPECT_EQ(control<QLineEdit>(*e.fenetre, "TextNbFiche")->text(), QStringLiteral("6"));
}

TEST(FormEdit, DeletionRenumbersTheCards)
{
    struct Cas {
        std::vector<int> themes;
        int carte;
        QStringList reste;
        int montree;
    };
    const QString q1 = QStringLiteral("Question Q1 ?"), q2 = QStringLiteral("Question Q2 ?"),
                  q3 = QStringLiteral("Question Q3 ?");
    for (const Cas &c :
         {Cas{{0, 1, 2}, 2, {q1, q3}, 2}, Cas{{0, 1, 2}, 3, {q1, q2}, 2}, Cas{{0}, 1, {q1}, 1}}) {
        Editeur e;
        FormEdit &f = e.ouvrir(c.themes);
        f.etat.FicheCourante = c.carte;
        f.session().lire();
        e.clic("Supprimer");
        EXPECT_EQ(e.questions(), c.reste) << c.carte;
        EXPECT_EQ(f.etat.FicheCourante, c.montree);
        EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), c.reste[c.montree - 1]);
        EXPECT_EQ(control<QLineEdit>(f, "TextNbFiche")->text(), QString::number(c.reste.size()));
        EXPECT_EQ(e.plateforme.chance.beeps, c.themes.size() == 1 ? 1 : 0);
        EXPECT_TRUE(e.textes().isEmpty());
        // No scratch file is left behind by the rewrite.
        EXPECT_FALSE(e.dossier.exists(QStringLiteral("BASE.TMP")));
    }
}

TEST(FormEdit, DeletionInTheImportFolderLeavesTheMainFileAlone)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    const QByteArray principal = e.dossier.read(kBase);
    QDir(e.dossier.path()).mkdir(QStringLiteral("Import"));
    e.dossier.writeQuestions(QStringLiteral("Import/BASE.MVQ"), questionsOfThemes({2, 2, 2}));
    // Import mode switches the editor to Import/BASE.MVQ once Initialisation runs.
    f.etat.ModeImport = true;
    f.Initialisation();
    f.etat.FicheCourante = 2;
    f.session().lire();
    e.clic("Supprimer");
    EXPECT_EQ(e.questions(QStringLiteral("Import/BASE.MVQ")),
              (QStringList{QStringLiteral("Question Q1 ?"), QStringLiteral("Question Q3 ?")}));
    // Deleting in the import file leaves the main file as it was.
    EXPECT_EQ(e.dossier.read(kBase), principal);
    // Nothing but the file and the editor's lock on it while it is open.
    EXPECT_EQ(QDir(e.dossier.file(QStringLiteral("Import"))).entryList(QDir::Files),
              (QStringList{kBase, kBase + QStringLiteral(".lock")}));
}

// Theme names are edited in the boxes ThemeEdit(0..8) opened by Command4,
// stored by Command5 (OK) and dropped by Command6 (Annuler); the names
// stay contiguous.
const QStringList kABC{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

void viderBoite(QLineEdit *boite)
{
    // The box is emptied with a key press rather than setText, so the editor reacts as it does to
    // typing.
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Backspace);
}

TEST(FormEdit, ThemeBoxLeftEmptyBetweenTwoNamesIsStoredAsStars)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0}, kABC);
    e.clic("Command4");
    // While the names are edited, the theme boxes' frame replaces Frame1.
    EXPECT_FALSE(control<QGroupBox>(f, "FrameThemes")->isHidden());
    EXPECT_TRUE(control<QGroupBox>(f, "Frame1")->isHidden());
    // The warning comes when the names are stored, not while the box is
    // being retyped.
    viderBoite(control<QLineEdit>(f, "ThemeEdit", 1));
    EXPECT_TRUE(e.textes().isEmpty());
    // Emptying a box between two names does not close off the boxes after it.
    EXPECT_TRUE(control<QLineEdit>(f, "ThemeEdit", 2)->isEnabled());
    e.clic("Command5");
    EXPECT_EQ(e.textes(),
              QStringList{QStringLiteral("Ne laissez jamais un champ vide entre deux thèmes! ")});
    const TableThemes t = themes::lire(e.dossier.file(QStringLiteral("BASE.prm")));
    EXPECT_EQ((QStringList{t.nom(0), t.nom(1), t.nom(2), t.nom(3)}),
              (QStringList{"A", "***", "C", ""}));
    EXPECT_TRUE(control<QGroupBox>(f, "FrameThemes")->isHidden());
    EXPECT_FALSE(control<QGroupBox>(f, "Frame1")->isHidden());
    EXPECT_EQ(control<QRadioButton>(f, "Theme", 1)->text(), QStringLiteral("***"));
}

TEST(FormEdit, ThemeBoxOfTheLastNameEmptiedRemovesThatTheme)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0}, kABC);
    e.clic("Command4");
    viderBoite(control<QLineEdit>(f, "ThemeEdit", 2));
    EXPECT_TRUE(e.textes().isEmpty());
    // Boxes open only up to one past the last name. With box 2 emptied, box 3 closes.
    EXPECT_FALSE(control<QLineEdit>(f, "ThemeEdit", 3)->isEnabled());
    e.clic("Command5");
    EXPECT_FALSE(control<QRadioButton>(f, "Theme", 1)->isHidden());
    EXPECT_TRUE(control<QRadioButton>(f, "Theme", 2)->isHidden());
    // With the last name emptied, theme 2 no longer exists in the stored table.
    EXPECT_FALSE(themes::lire(e.dossier.file(QStringLiteral("BASE.prm"))).existe(2));
}

// A new file without themes: names typed one after the other, then OK; a
// new card can then be made.
TEST(FormEdit, ThemeBoxesOpenOneByOneInAFileWithoutThemes)
{
    Editeur e;
    FormEdit &f = e.ouvrir();
    e.clic("Nouveau");
    EXPECT_EQ(e.textes().size(), 1); // no theme yet
    e.clic("Command4");
    // With no name yet, only the first box is open. Each name typed opens the next one.
    EXPECT_TRUE(control<QLineEdit>(f, "ThemeEdit", 0)->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(f, "ThemeEdit", 1)->isEnabled());
    typeText(control<QLineEdit>(f, "ThemeEdit", 0), QStringLiteral("Géographie"));
    EXPECT_TRUE(control<QLineEdit>(f, "ThemeEdit", 1)->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(f, "ThemeEdit", 2)->isEnabled());
    e.clic("Command5");
    // The theme file is written at its fixed size, whatever the number of names.
    EXPECT_EQ(e.dossier.read(QStringLiteral("BASE.prm")).size(), TableThemes::Taille);
    EXPECT_EQ(control<QRadioButton>(f, "Theme", 0)->text(), QStringLiteral("Géographie"));
    e.clic("Nouveau");
    EXPECT_EQ(control<QLineEdit>(f, "TextNbFiche")->text(), QStringLiteral("1"));
}

TEST(FormEdit, ThemeBoxesCancelledKeepTheNames)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0}, kABC);
    const QByteArray avant = e.dossier.read(QStringLiteral("BASE.prm"));
    e.clic("Command4");
    typeText(control<QLineEdit>(f, "ThemeEdit", 0), QStringLiteral("xyz"));
    e.clic("Command6");
    EXPECT_EQ(e.dossier.read(QStringLiteral("BASE.prm")), avant);
    EXPECT_FALSE(control<QGroupBox>(f, "Frame1")->isHidden());
    EXPECT_EQ(control<QRadioButton>(f, "Theme", 0)->text(), QStringLiteral("A"));
    // Cancelling puts the stored names back in the boxes as well as on the theme buttons.
    EXPECT_EQ(control<QLineEdit>(f, "ThemeEdit", 0)->text(), QStringLiteral("A"));
}

TEST(FormEdit, QuittingGroupsTheFileByTheme)
{
    Editeur e;
    FormEdit &f = e.ouvrir({2, 0, 1, 0, 2});
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Modifiée"));
    e.clic("Quitter");
    // Card 1 is stored with its edit, then the file is sorted stably by theme: Q2 Q4 (theme 0), Q3
    // (theme 1), then the edited Q1 and Q5 (theme 2).
    EXPECT_EQ(e.questions(),
              (QStringList{QStringLiteral("Question Q2 ?"), QStringLiteral("Question Q4 ?"),
                           QStringLiteral("Question Q3 ?"), QStringLiteral("Modifiée"),
                           QStringLiteral("Question Q5 ?")}));
    EXPECT_EQ(e.fins, 1);
    EXPECT_FALSE(f.isVisible());
    // After quitting, only the question and theme files remain: the lock is gone.
    EXPECT_EQ(QDir(e.dossier.path()).entryList(QDir::Files),
              (QStringList{kBase, QStringLiteral("BASE.prm")}));
}

TEST(FormEdit, QuittingWithoutAGoodAnswerStaysUntilOneIsTicked)
{
    Editeur e;
    std::vector<FicheQuestion> recs = deThemes({1, 0});
    recs[0].setBonneReponse(0);
    e.dossier.writeQuestions(kBase, recs);
    e.dossier.writeThemes(kBase, {QStringLiteral("Un"), QStringLiteral("Deux")});
    FormEdit &f = e.ouvrir();
    f.show();
    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Gardée"));
    // The frame and the button alike: the message, and the editor stays
    // with the card as typed.
    f.close();
    e.clic("Quitter");
    EXPECT_EQ(e.textes(), (QStringList{SessionFiches::messageBonneReponse(),
                                       SessionFiches::messageBonneReponse()}));
    // Neither attempt ended the editor, and the file is untouched.
    EXPECT_EQ(e.fins, 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Gardée"));
    EXPECT_EQ(e.questions(),
              (QStringList{QStringLiteral("Question Q1 ?"), QStringLiteral("Question Q2 ?")}));
    // Once a good answer is ticked, quitting stores the card and sorts.
    e.clic("OptionBonneReponse", 1);
    f.close();
    EXPECT_EQ(e.fins, 1);
    // The cards were tagged Q1 (theme 1) and Q2 (theme 0). After the store and the sort, Q2 comes
    // first and the edited card last.
    EXPECT_EQ(e.questions(),
              (QStringList{QStringLiteral("Question Q2 ?"), QStringLiteral("Gardée")}));
    EXPECT_EQ(e.fiches()[1].bonneReponse(), 2);
}

TEST(FormEdit, QuittingIsRefusedWhileTheImportFileIsOpen)
{
    const QString refus = QStringLiteral(
        "Le fichier ouvert actuellement est le fichier d'importation; vous devez revenir au "
        "fichier PRINCIPAL pour pouvoir quitter le programme.");
    Editeur e;
    e.ouvrir({2, 0});
    const QByteArray principal = e.dossier.read(kBase);
    QDir(e.dossier.path()).mkdir(QStringLiteral("Import"));
    e.dossier.writeQuestions(QStringLiteral("Import/BASE.MVQ"), questionsOfThemes({2, 0}));
    const QByteArray import = e.dossier.read(QStringLiteral("Import/BASE.MVQ"));
    FormEdit &f = *e.fenetre;
    f.etat.ModeImport = true;
    f.Initialisation();
    // The dialogs from opening the import file are cleared, so only the refusals are counted.
    e.plateforme.dialogs.clear();

    control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Changée"));
    e.clic("Quitter");
    EXPECT_EQ(e.textes(), QStringList{refus});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Changée"));
    EXPECT_EQ(e.fins, 0);

    f.close(); // the frame: the same message, and the editor stays as it is
    EXPECT_EQ(e.textes(), (QStringList{refus, refus}));
    EXPECT_EQ(e.fins, 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(control<ZoneTexte>(f, "TextQuestion")->text(), QStringLiteral("Changée"));
    // No store happened on the refusals: the import file and the main file are both unchanged.
    EXPECT_EQ(e.dossier.read(QStringLiteral("Import/BASE.MVQ")), import);
    EXPECT_EQ(e.dossier.read(kBase), principal);
}

// The file chooser of the editor, reached through its controls' names.
struct Choix {
    Editeur &e;
    FormEdit &f;
    // Presses Fichier and returns the chooser. It throws when none opened, so a test fails instead
    // of using a null pointer.
    form_fichier &ouvrir()
    {
        e.clic(control<QPushButton>(f, QStringLiteral("Fichier")));
        form_fichier *c = f.choixFichier();
        if (!c)
            throw std::runtime_error("no file chooser");
        return *c;
    }
    // Expects the chooser to be open: it is looked up through choixFichier without a check.
    void clic(const QString &nom) { e.clic(control<QPushButton>(*f.choixFichier(), nom)); }
    // Reads a label of the editor, not of the chooser.
    QString texte(const char *nom) const
    {
        return control<QLabel>(f, QString::fromLatin1(nom))->text();
    }
};

TEST(FormEdit, FileChooserCancelledKeepsTheCardAndItsAttachment)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    Choix choix{e, f};
    e.clic(control<QPushButton>(f, QStringLiteral("Suivant")));
    // The attachment is set in the editor's state directly, as if one had been chosen for card 2.
    f.etat.MediaCourant = QStringLiteral("cri.wav");
    f.etat.TypeMediaCourant = 2;

    choix.ouvrir();
    // While the chooser is open, the editor is disabled.
    EXPECT_FALSE(f.isEnabled());
    choix.clic(QStringLiteral("Command1"));
    EXPECT_TRUE(f.isEnabled());
    // Moving back stores card 2, which shows the attachment set before the chooser was cancelled.
    e.clic(control<QPushButton>(f, QStringLiteral("Précédent")));
    EXPECT_EQ(e.fiches()[1].TypeMedia, 2);
    EXPECT_EQ(e.fiches()[1].FichierMedia, QStringLiteral("cri.wav"));
}

TEST(FormEdit, FileChooserWithoutANameStaysOpen)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    Choix choix{e, f};
    choix.ouvrir();
    choix.clic(QStringLiteral("bout_open"));
    // Opening with an empty name is refused with a message. The chooser stays open and the editor
    // stays disabled.
    EXPECT_EQ(e.plateforme.dialogs.last().text,
              QStringLiteral("Vous devez sélectionnez un fichier"));
    EXPECT_FALSE(f.isEnabled());
    EXPECT_NE(f.choixFichier(), nullptr);
}

TEST(FormEdit, FileChooserCreatesANewFileOnlyUnderAFreeShortName)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    Choix choix{e, f};
    choix.ouvrir();
    const std::pair<QString, QString> refus[] = {
        {QStringLiteral("ABCDEFGHI"), QStringLiteral("le nom du fichier est trop long!")},
        {QStringLiteral("base"), QStringLiteral("Le fichier existe deja! Donnez un autre nom.")},
    };
    for (const auto &[nom, message] : refus) {
        e.plateforme.dialogs.queueInput(nom);
        choix.clic(QStringLiteral("Command2"));
        EXPECT_EQ(e.plateforme.dialogs.last().text, message) << nom.toStdString();
        EXPECT_FALSE(f.isEnabled());
    }

    // QUIZ becomes QUIZ.mvq, with its theme file and its media folder.
    e.plateforme.dialogs.queueInput(QStringLiteral("QUIZ"));
    choix.clic(QStringLiteral("Command2"));
    EXPECT_TRUE(f.isEnabled());
    // The new name gets a media folder, an empty question file with a lower-case extension and a
    // theme file.
    EXPECT_TRUE(QFileInfo(e.dossier.file(QStringLiteral("QUIZ"))).isDir());
    EXPECT_EQ(e.dossier.read(QStringLiteral("QUIZ.mvq")).size(), 0);
    EXPECT_TRUE(e.dossier.exists(QStringLiteral("QUIZ.mvq")));
    EXPECT_TRUE(e.dossier.exists(QStringLiteral("QUIZ.prm")));
    EXPECT_EQ(f.etat.FichierActif, QStringLiteral("QUIZ.mvq"));
    EXPECT_EQ(choix.texte("LabelFichierActif"), QStringLiteral("QUIZ.mvq"));
    EXPECT_TRUE(choix.texte("LabelFichier").endsWith(QStringLiteral(": QUIZ.mvq")));
    EXPECT_EQ(choix.texte("LabelTotal"), QStringLiteral("0"));
    EXPECT_TRUE(control<QWidget>(f, QStringLiteral("TextQuestion"))->isHidden());
    EXPECT_TRUE(control<QRadioButton>(f, QStringLiteral("Theme(0)"))->isHidden());
    // The new, empty file brings the initials reminder up again, as the empty file did at
    // start-up.
    EXPECT_EQ(e.plateforme.dialogs.last().title, kRappel);
}

// Scratch copies that killed rewrites left in the program directory and
// in Import/ go once the editor is on screen, whatever file they were for
// (those of the file it opens go as soon as its lock is held).
TEST(FormEdit, StaleScratchCopiesGoOnceTheEditorIsOnScreen)
{
    Editeur e;
    ASSERT_TRUE(QDir(e.dossier.path()).mkdir(QStringLiteral("Import")));
    // The names follow the scratch-copy pattern, for files other than the one opened and in
    // Import/.
    const QStringList copies{".AUTRE.prm.malvido-99999-0.tmp", ".AUTRE.MVQ.malvido-99999-1.tmp",
                             ".options.prm.malvido-99999-2.tmp",
                             "Import/.BASE.MVQ.malvido-99999-3.tmp"};
    for (const QString &c : copies)
        e.dossier.write(c, QByteArray(803, 'x'));
    e.fenetre = std::make_unique<FormEdit>(e.plateforme.platform(), e.dossier.path());
    for (const QString &c : copies)
        EXPECT_TRUE(e.dossier.exists(c)) << "before the first paint: " << c.toStdString();
    enAttente(*e.fenetre);
    // Once the editor is on screen, all four are removed.
    for (const QString &c : copies)
        EXPECT_FALSE(e.dossier.exists(c)) << c.toStdString();
}

TEST(FormEdit, FileChooserOpensAFileByItsNameInAnyCase)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    e.dossier.writeQuestions(QStringLiteral("AUTRE.MVQ"), deThemes({0}));
    Choix choix{e, f};
    form_fichier &c = choix.ouvrir();
    // The name typed in lower case opens AUTRE.MVQ, which has one card.
    control<QLineEdit>(c, QStringLiteral("Text1"))->setText(QStringLiteral("autre.mvq"));
    choix.clic(QStringLiteral("bout_open"));
    EXPECT_EQ(choix.texte("LabelTotal"), QStringLiteral("1"));

    choix.ouvrir();
    control<QLineEdit>(*f.choixFichier(), QStringLiteral("Text1"))
        ->setText(QStringLiteral("base.mvq"));
    choix.clic(QStringLiteral("bout_open"));
    EXPECT_EQ(choix.texte("LabelTotal"), QStringLiteral("2"));
    // Neither lower-case name was created: each opening found the existing file.
    EXPECT_FALSE(e.dossier.exists(QStringLiteral("base.mvq")));
    EXPECT_FALSE(e.dossier.exists(QStringLiteral("autre.mvq")));
}

TEST(FormEdit, HoverHelpFollowsTheMouse)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    QLabel *aide = control<QLabel>(f, "Aide");
    QEvent entree(QEvent::Enter);
    // An Enter event alone puts each button's help in the Aide label.
    QApplication::sendEvent(control<QPushButton>(f, "Quitter"), &entree);
    EXPECT_EQ(aide->text(),
              QStringLiteral("Allez! vous avez raison!...Vous avez bien mieux à faire....."));
    QApplication::sendEvent(control<QPushButton>(f, "BoutPrint"), &entree);
    EXPECT_EQ(aide->text(), QStringLiteral("D'après vous....A quoi sert ce bouton?..hé! hé!"));
    // Moving the mouse over the window itself, away from any button, clears the help.
    QTest::mouseMove(&f, QPoint(3, 3));
    EXPECT_TRUE(aide->text().isEmpty());
}

// The good answer's box turns yellow and the others green as soon as its
// button has the focus; a theme button in focus shows its name in bold.
TEST(FormEdit, FocusShowsTheGoodAnswerAndTheTheme)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    // Focus is given without a click, so only the focus handling can colour the boxes.
    control<QRadioButton>(f, "OptionBonneReponse", 2)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 2)->fond(), kJaune);
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 0)->fond(), kVert);
    control<QRadioButton>(f, "Theme", 1)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(control<QRadioButton>(f, "Theme", 1)->font().bold());
    EXPECT_FALSE(control<QRadioButton>(f, "Theme", 0)->font().bold());
}

TEST(FormEdit, AuthorBoxClickedDropsTheTrailingSpaces)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    QLineEdit *auteur = control<QLineEdit>(f, "TextAuteur");
    EXPECT_EQ(auteur->text(), QStringLiteral("TST  "));
    // A click in the author box trims the padding read from the record.
    QTest::mouseClick(auteur, Qt::LeftButton);
    EXPECT_EQ(auteur->text(), QStringLiteral("TST"));
    // The answer boxes take at most 50 characters.
    EXPECT_EQ(control<ZoneTexte>(f, "TextReponse", 2)->maxLength(), 50);
}

// The about box opens above the editor from its own button (Alt+P) and
// closes with OK; the card shown is left as it was.
TEST(FormEdit, AboutBoxAboveTheEditor)
{
    Editeur e;
    FormEdit &f = e.ouvrir({0, 1});
    auto *bouton = f.findChild<QPushButton *>(QStringLiteral("CommandAPropos"));
    ASSERT_NE(bouton, nullptr);
    // The "&" before "p" gives the button its Alt+P shortcut.
    EXPECT_EQ(bouton->text(), QStringLiteral("À &propos"));
    e.clic(bouton);
    auto *box = f.findChild<FormAPropos *>(QStringLiteral("FormAPropos"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The box is a child of the editor, so it opens above it.
    EXPECT_EQ(box->parentWidget(), &f);
    EXPECT_TRUE(
        control<QLabel>(*box, "LabelTitre")->text().contains(QStringLiteral("MalvidoEdit")));
    QPointer<FormAPropos> garde(box);
    e.clic(control<QPushButton>(*box, "CommandOK"));
    // Deferred deletions are run here, so a box closed by OK and deleted later is gone before the
    // guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garde.isNull());
    // The box is a widget of its own, not a dialog of the platform, so the fake records nothing.
    EXPECT_TRUE(e.plateforme.dialogs.shown.empty());
    EXPECT_EQ(e.questions().size(), 2);
}

} // namespace
