// SPDX-License-Identifier: GPL-3.0-or-later
// The tools' operations without windows: searches, transfers, listings,
// text export and media names.
#include "ExportTexte.h"
#include "Fakes.h"
#include "FichierFiches.h"
#include "Listing.h"
#include "Medias.h"
#include "Recherche.h"
#include "TestSupport.h"
#include "Transfert.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Builds five cards with themes 0, 0, 1, 1 and 2. The numbers in marquees are card numbers counted
// from 1.
std::vector<FicheQuestion> cinqCartes(std::initializer_list<int> marquees = {})
{
    auto cartes = questionsOfThemes({0, 0, 1, 1, 2});
    for (int n : marquees)
        cartes[n - 1].Marque = 1;
    return cartes;
}

// Reads every record of a file back; FichierFiches numbers its records from 1 to count()
// inclusive.
std::vector<FicheQuestion> lire(const TempProgramDir &dir, const QString &nom)
{
    FichierFiches f;
    f.open(dir.file(nom));
    std::vector<FicheQuestion> out;
    for (qint64 n = 1; n <= f.count(); ++n)
        out.push_back(f.read(n));
    return out;
}

// Concatenates the encoded records, giving the same bytes a question file would hold.
QByteArray encoder(const std::vector<FicheQuestion> &cartes)
{
    QByteArray b;
    for (const auto &c : cartes)
        b += c.encode();
    return b;
}

} // namespace

TEST(Recherche, ScanGoesForwardThenWrapsRoundToTheCurrentCard)
{
    struct Cas {
        const char *quoi;
        std::vector<int> marquees;
        int courante;
        std::optional<int> attendue;
    };
    // Scanning from card 3 with only card 2 marked tries 4 and 5, then wraps to 1 and 2, so it
    // answers 2. Scanning from card 1 never wraps, so card 1 itself is never tested.
    const Cas cas[] = {
        {"wraps to an earlier mark", {2}, 3, 2},
        {"next mark ahead", {2, 5}, 3, 5},
        {"the current card is tested last", {3}, 3, 3},
        {"no wrap from card 1", {1}, 1, std::nullopt},
        {"nothing marked", {}, 4, std::nullopt},
        {"from the last card", {4}, 5, 4},
    };
    for (const Cas &c : cas) {
        TempProgramDir dir;
        auto cartes = cinqCartes();
        for (int n : c.marquees)
            cartes[n - 1].Marque = 1;
        dir.writeQuestions("Q.MVQ", cartes);
        // The arguments are the file, the current card, the number of cards and the test to apply
        // to each card.
        EXPECT_EQ(recherche::suivante(dir.file("Q.MVQ"), c.courante, 5, recherche::marquee()),
                  c.attendue)
            << c.quoi;
    }
}

TEST(Recherche, TextIsSoughtInTheQuestionOnlyWhateverTheCase)
{
    TempProgramDir dir;
    auto cartes = cinqCartes();
    cartes[2].Question = QStringLiteral("Où vit l'éléphant d'Afrique ?");
    cartes[3].Reponses[1] = QStringLiteral("un éléphant"); // answers are not searched
    cartes[4].Question = QStringLiteral("  Le CHAT dort  ");
    dir.writeQuestions("Q.MVQ", cartes);
    const QString f = dir.file("Q.MVQ");
    using recherche::texteDansQuestion;
    // The match ignores case, accented capitals included: "ÉLÉPHANT" finds "éléphant" on card 3.
    EXPECT_EQ(recherche::suivante(f, 1, 5, texteDansQuestion(QStringLiteral("ÉLÉPHANT"))), 3);
    // Starting from the card that matches, the scan still comes back to it last and returns 3.
    EXPECT_EQ(recherche::suivante(f, 3, 5, texteDansQuestion(QStringLiteral("éléphant"))), 3);
    EXPECT_EQ(recherche::suivante(f, 1, 5, texteDansQuestion(QStringLiteral("le chat"))), 5);
    // The box is not trimmed: its spaces must match too.
    EXPECT_EQ(recherche::suivante(f, 1, 5, texteDansQuestion(QStringLiteral(" chat "))), 5);
    // The question holds "dort" followed by spaces, yet "dort " finds nothing, so the question's
    // trailing spaces do not count in the match.
    EXPECT_EQ(recherche::suivante(f, 1, 5, texteDansQuestion(QStringLiteral("dort "))),
              std::nullopt);
    // An empty search text matches the first card tested, here card 3 after card 2.
    EXPECT_EQ(recherche::suivante(f, 2, 5, texteDansQuestion(QString())), 3);
    EXPECT_EQ(recherche::suivante(f, 1, 5, texteDansQuestion(QStringLiteral("éléphant€"))),
              std::nullopt);
    EXPECT_EQ(recherche::suivante(f, 1, 5, texteDansQuestion(QStringLiteral("ℵ"))), std::nullopt);
}

TEST(Recherche, MediaCardsNeedANameThatIsNotBlank)
{
    TempProgramDir dir;
    auto cartes = cinqCartes();
    // A media name made only of spaces does not count, so card 2 is passed over.
    cartes[1].FichierMedia = QStringLiteral("   ");
    cartes[3].FichierMedia = QStringLiteral("photo.jpg");
    dir.writeQuestions("Q.MVQ", cartes);
    EXPECT_EQ(recherche::suivante(dir.file("Q.MVQ"), 1, 5, recherche::avecMedia()), 4);
    EXPECT_EQ(recherche::suivante(dir.file("Q.MVQ"), 4, 5, recherche::avecMedia()), 4);
    // A file that was never written, with a count of 0, yields no card.
    EXPECT_EQ(recherche::suivante(dir.file("VIDE.MVQ"), 1, 0, recherche::avecMedia()),
              std::nullopt);
}

TEST(Recherche, TypedNumbers)
{
    struct Cas {
        const char *texte;
        int nbFiches;
        std::optional<int> fiche;
    };
    // The table implies the range is checked before rounding: 5.4 is above 5 and refused, while
    // 2.5 gives 2 and 3.5 gives 4, halves going to the even number. Spaces inside the text are
    // dropped ("1 2" gives 12), and parsing stops at the first letter.
    const Cas cas[] = {
        {"2.5", 5, 2},  {"3.5", 5, 4},  {"  4  ", 5, 4}, {"1 2", 15, 12},
        {"2abc", 5, 2}, {"0", 5, {}},   {"abc", 5, {}},  {"", 5, {}},
        {"6", 5, {}},   {"5.4", 5, {}}, {"-1", 5, {}},   {"1", 0, {}},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(recherche::ficheDuNumero(QString::fromUtf8(c.texte), c.nbFiches), c.fiche)
            << c.texte;
}

TEST(Transfert, SelectionOfAllMarkedAndBetweenMarks)
{
    using transfert::Choix;
    struct Cas {
        int nb;
        std::vector<int> marquees;
        Choix choix;
        std::vector<qint64> attendues;
    };
    // With EntreMarques the marks pair up in order, and each pair bounds an inclusive range. With
    // marks 2, 4 and 5 on six cards, 2..4 is one range and the unpaired 5 runs to card 6. Marks 1,
    // 2, 5 and 6 give only those four cards.
    const Cas cas[] = {
        {5, {2, 4}, Choix::Toutes, {1, 2, 3, 4, 5}},
        {5, {2, 4}, Choix::Marquees, {2, 4}},
        {6, {2, 4}, Choix::EntreMarques, {2, 3, 4}},
        {6, {2, 4, 5}, Choix::EntreMarques, {2, 3, 4, 5, 6}},
        {6, {1, 2, 5, 6}, Choix::EntreMarques, {1, 2, 5, 6}},
        {6, {}, Choix::EntreMarques, {}},
    };
    for (const Cas &c : cas) {
        auto cartes = questionsOfThemes({0, 0, 0, 0, 0, 0});
        // The six cards are cut down to the case's count before marking.
        cartes.resize(c.nb);
        for (int n : c.marquees)
            cartes[n - 1].Marque = 1;
        EXPECT_EQ(transfert::selection(encoder(cartes), c.choix), c.attendues)
            << int(c.choix) << " on " << c.nb;
    }
}

TEST(Transfert, AppendsCopiesWithTheirMarkClearedAndLeavesTheSourceAlone)
{
    TempProgramDir dir;
    const auto source = cinqCartes({2, 4});
    const auto dest = questionsOfThemes({3, 3, 3});
    dir.writeQuestions("SRC.MVQ", source);
    dir.writeQuestions("DEST.MVQ", dest);
    const QByteArray avant = dir.read("SRC.MVQ");

    // Toutes copies all five source cards after the three already in DEST. The copies keep
    // everything but their mark, and the source file's bytes stay unchanged.
    auto r =
        transfert::transferer(dir.file("SRC.MVQ"), dir.file("DEST.MVQ"), transfert::Choix::Toutes);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(r.nombre, 5);
    auto apres = lire(dir, "DEST.MVQ");
    ASSERT_EQ(apres.size(), 8u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(apres[i], dest[i]);
    for (int i = 0; i < 5; ++i) {
        FicheQuestion attendue = source[i];
        attendue.Marque = 0;
        EXPECT_EQ(apres[3 + i], attendue) << i;
    }
    EXPECT_EQ(dir.read("SRC.MVQ"), avant);

    // A second transfer appends again.
    r = transfert::transferer(dir.file("SRC.MVQ"), dir.file("DEST.MVQ"),
                              transfert::Choix::Marquees);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nombre, 2);
    apres = lire(dir, "DEST.MVQ");
    ASSERT_EQ(apres.size(), 10u);
    EXPECT_EQ(apres[8].Question, source[1].Question);
    EXPECT_EQ(apres[9].Question, source[3].Question);
    EXPECT_EQ(apres[9].Marque, 0);
}

TEST(Transfert, MissingDestinationIsCreatedAndADamagedOneRefused)
{
    TempProgramDir dir;
    dir.writeQuestions("SRC.MVQ", cinqCartes({3}));
    // Only card 3 is marked and it has no partner, so the range runs to card 5: three cards in
    // all. Each record takes 803 bytes in the file, 2409 for three.
    auto r = transfert::transferer(dir.file("SRC.MVQ"), dir.file("neuf.mvq"),
                                   transfert::Choix::EntreMarques);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nombre, 3);
    EXPECT_EQ(dir.read("neuf.mvq").size(), 3 * 803);

    // Nothing chosen: a missing destination is still created, empty.
    dir.writeQuestions("SANS.MVQ", cinqCartes());
    r = transfert::transferer(dir.file("SANS.MVQ"), dir.file("VIDE2.MVQ"),
                              transfert::Choix::Marquees);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nombre, 0);
    EXPECT_TRUE(dir.exists("VIDE2.MVQ"));
    EXPECT_EQ(dir.read("VIDE2.MVQ").size(), 0);

    // A destination ending with part of a card: refused, left as it is,
    // rather than given an invented blank card.
    const QByteArray bout = makeQuestion(1).encode() + makeQuestion(2).encode().left(100);
    dir.write("PART.MVQ", bout);
    r = transfert::transferer(dir.file("SRC.MVQ"), dir.file("PART.MVQ"), transfert::Choix::Toutes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.nombre, 0);
    EXPECT_TRUE(r.erreur.contains(QStringLiteral("endommagé"))) << r.erreur.toStdString();
    EXPECT_EQ(dir.read("PART.MVQ"), bout);
}

TEST(Transfert, AFailureIsReportedNotCalledSuccess)
{
    TempProgramDir dir;
    dir.writeQuestions("SRC.MVQ", cinqCartes());
    // The destination's folder does not exist, so the transfer fails with a message and counts no
    // card.
    auto r = transfert::transferer(dir.file("SRC.MVQ"), dir.file("absent/DEST.MVQ"),
                                   transfert::Choix::Toutes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.erreur.isEmpty());
    EXPECT_EQ(r.nombre, 0);

    // A destination that is a folder cannot be read as a file of records.
    QDir(dir.path()).mkdir("DOSSIER.MVQ");
    r = transfert::transferer(dir.file("SRC.MVQ"), dir.file("DOSSIER.MVQ"),
                              transfert::Choix::Toutes);
    EXPECT_FALSE(r.ok);
}

TEST(Listing, LightAndFullLinesOfACardWithAnEmptyThirdAnswer)
{
    FicheQuestion c = makeQuestion(0, 2, "x");
    c.Question = QStringLiteral("Quelle est la capitale de la France ?");
    c.Reponses = {QStringLiteral("Lyon"), QStringLiteral("Paris"), QString()};
    c.Explication = QStringLiteral("Paris, depuis longtemps.");
    FicheQuestion d = makeQuestion(1, 1, "y");
    const QByteArray cartes = c.encode() + d.encode();
    const auto pad = [](const QString &s, int n) { return s.leftJustified(n, u' ', true); };

    FakePrinter legere;
    // The light form gives a header line, a blank line, and one line per card. That line holds " n
    // )" and the question, padded or cut to exactly 200 characters.
    auto r = listing::imprimer(legere, cartes, listing::texteEnTete("QUIZ.MVQ"),
                               listing::Forme::Legere, {1, 2}, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.imprimees, 2);
    EXPECT_EQ(legere.lines,
              (QStringList{"EDITION MALVIDO - LE FICHIER QUIZ.MVQ CONTIENT : 2 QUESTIONS", "",
                           " 1 )" + pad(c.Question, 200), " 2 )" + pad(d.Question, 200)}));
    // FakePrinter records one size per printed line: 10 for the header and its blank line, 7 for
    // the cards.
    EXPECT_EQ(legere.sizes, (std::vector<double>{10, 10, 7, 7}));
    // A single print job was opened and then closed.
    EXPECT_EQ(legere.jobs, 1);
    EXPECT_FALSE(legere.inJob);

    FakePrinter complete;
    r = listing::imprimer(complete, cartes, listing::texteEnTeteRapide(), listing::Forme::Complete,
                          {1}, true);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(complete.lines.size(), 6);
    EXPECT_EQ(complete.lines[0], "EDITION MALVIDO - LE FICHIER CONTIENT : 2 QUESTIONS");
    EXPECT_EQ(complete.lines[2], " 1 )" + pad(c.Question, 200));
    // Each answer block is 12 spaces, the number, the mark ("-" or "Rép=>" for the good one) and
    // the answer padded to 70 characters. The blocks are joined with nothing between them.
    EXPECT_EQ(complete.lines[3], QString(12, u' ') + " 0 -" + pad("Lyon", 70) + QString(12, u' ') +
                                     " 1 Rép=>" + pad("Paris", 70));
    EXPECT_EQ(complete.lines[4], pad(c.Explication, 200));
    EXPECT_EQ(complete.lines[5], "");

    // Without the empty line, and a card with no answer filled.
    FicheQuestion vide = makeQuestion(0);
    vide.Reponses = {};
    // A card with no answer filled still gets its answer line, empty. With false there is no
    // closing empty line.
    EXPECT_EQ(listing::lignesFiche(3, vide.encode(), listing::Forme::Complete, false),
              (QStringList{" 3 )" + pad(vide.Question, 200), "", pad(vide.Explication, 200)}));
}

TEST(Listing, APrinterThatCannotStartPrintsNothing)
{
    FakePrinter p;
    p.fails = true;
    // When the printer cannot start, the result carries an error and no line is printed.
    const auto r = listing::imprimer(p, makeQuestion(0).encode(), listing::texteEnTeteRapide(),
                                     listing::Forme::Legere, {1}, false);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.erreur.isEmpty());
    EXPECT_TRUE(p.lines.isEmpty());
}

TEST(ExportTexte, QuestionsLetteredThenTheAnswerKey)
{
    FicheQuestion a = makeQuestion(0, 2, "a");
    a.Question = QStringLiteral("Combien font 2 + 2 ?");
    a.Reponses = {QStringLiteral("3"), QStringLiteral("4"), QString()};
    a.Explication = QStringLiteral("Deux et deux font quatre.");
    FicheQuestion b = makeQuestion(0, 0, "b");
    b.Question = QStringLiteral("Où est né Molière ?");
    b.Reponses = {QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Nantes")};
    b.Explication.clear();
    // The middle card is not selected, so cards 1 and 3 are renumbered 1 and 2. Only the answers
    // that are filled get letters.
    const QByteArray cartes = a.encode() + makeQuestion(0).encode() + b.encode();

    // The name is trimmed and its extension replaced by ".txt".
    EXPECT_EQ(exportTexte::nomFichierTexte(" QUIZ.MVQ "), "QUIZ.txt");
    const QString t = exportTexte::texteQcm("QUIZ.MVQ", cartes, {1, 3});
    // The title is underlined with as many '=' as it has characters. The key gives the good
    // answer's letter and the explanation. Card b, made with 0 as its good answer, gets the note
    // that none is indicated.
    EXPECT_EQ(t, QStringLiteral("Questionnaire à choix multiples - QUIZ.MVQ\n"
                                "==========================================\n"
                                "2 questions\n\n"
                                "1. Combien font 2 + 2 ?\n"
                                "   A. 3\n"
                                "   B. 4\n\n"
                                "2. Où est né Molière ?\n"
                                "   A. Paris\n"
                                "   B. Lyon\n"
                                "   C. Nantes\n\n"
                                "Corrigé\n-------\n\n"
                                "1. B : Deux et deux font quatre.\n"
                                "2. (aucune bonne réponse indiquée)\n"));

    TempProgramDir dir;
    // The file is written as UTF-8 and fails when its folder is missing.
    const auto r = exportTexte::ecrire(dir.file("QUIZ.txt"), t, 2);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(QString::fromUtf8(dir.read("QUIZ.txt")), t);
    EXPECT_FALSE(exportTexte::ecrire(dir.file("absent/QUIZ.txt"), t, 2).ok);
}

TEST(Medias, KindsFromNamesAndNameChecks)
{
    // The kind comes from the extension, whatever its case and with trailing spaces ignored. mp4,
    // png and a name without an extension have no kind.
    const std::pair<const char *, std::optional<GenreMedia>> genres[] = {
        {"musique.mp3", GenreMedia::Mp3}, {"CHANT.MID ", GenreMedia::Midi},
        {"bip.Wav", GenreMedia::Wav},     {"film.AVI", GenreMedia::Avi},
        {"photo.jpg", GenreMedia::Image}, {"PHOTO.BMP", GenreMedia::Image},
        {"film.mp4", std::nullopt},       {"photo.png", std::nullopt},
        {"sansfin", std::nullopt},
    };
    for (const auto &[nom, attendu] : genres)
        EXPECT_EQ(medias::genre(QString::fromLatin1(nom)), attendu) << nom;
    EXPECT_TRUE(medias::estImage("PHOTO.JPG"));
    EXPECT_FALSE(medias::estImage("photo.png"));

    // The name is trimmed before its base is measured; a base of nine characters is refused.
    EXPECT_EQ(medias::refusNom("abcdefghi.jpg"),
              QStringLiteral("Le fichier ne peut comporter plus de 8 caractères"));
    EXPECT_EQ(medias::refusNom("  abcdefgh.jpg "), std::nullopt); // 12 once trimmed
    EXPECT_EQ(medias::refusNom("  "),
              QStringLiteral("Vous devez sélectionnez un fichier à ouvrir ou ANNULER"));
    // Names holding "..", "/" or ":" are refused.
    for (const char *mauvais : {"../a.jpg", "a/b.jpg", "c:x.wav"})
        EXPECT_NE(medias::refusNom(mauvais), std::nullopt) << mauvais;
}

// Each tab of the media chooser attaches its own kind only: a card never
// names a sound with a picture's kind, nor the reverse.
TEST(Medias, EachTabAttachesItsOwnKind)
{
    using medias::Onglet;
    const struct {
        Onglet onglet;
        const char *nom;
        const char *refus; // nullptr: attached
    } cas[] = {
        {Onglet::Images, "photo.JPG", nullptr},
        {Onglet::Images, " vue.bmp ", nullptr},
        {Onglet::Images, "bip.wav", "Le fichier bip.wav n'est pas une image (JPG ou BMP)."},
        {Onglet::Images, " vue.png ", "Le fichier vue.png n'est pas une image (JPG ou BMP)."},
        {Onglet::Sons, "bip.wav", nullptr},
        {Onglet::Sons, "air.MID", nullptr},
        {Onglet::Sons, "air.mp3", nullptr},
        {Onglet::Sons, "photo.jpg", "Le fichier photo.jpg n'est pas un son (WAV, MID ou MP3)."},
        {Onglet::Sons, "film.avi", "Le fichier film.avi n'est pas un son (WAV, MID ou MP3)."},
        {Onglet::Videos, "film.AVI", nullptr},
        {Onglet::Videos, "air.mp3", "Le fichier air.mp3 n'est pas une vidéo (AVI)."},
        {Onglet::Videos, "sansfin", "Le fichier sansfin n'est pas une vidéo (AVI)."},
    };
    for (const auto &c : cas) {
        const QString nom = QString::fromLatin1(c.nom);
        SCOPED_TRACE(c.nom);
        const std::optional<QString> refus = medias::refusGenre(nom, c.onglet);
        if (!c.refus) {
            EXPECT_EQ(refus, std::nullopt);
            ASSERT_TRUE(medias::genre(nom));
            EXPECT_TRUE(medias::convient(c.onglet, *medias::genre(nom)));
        } else {
            EXPECT_EQ(refus, QString::fromUtf8(c.refus));
        }
        // Only a picture of the pictures' tab is previewed.
        EXPECT_EQ(medias::apercu(c.onglet, nom), c.onglet == Onglet::Images && !c.refus);
    }

    // Each tab lists the files of its kind.
    const std::pair<Onglet, const char *> motifs[] = {
        {Onglet::Images, "*.jpg;*.bmp"}, {Onglet::Sons, "*.wav"}, {Onglet::Videos, "*.avi"}};
    for (const auto &[onglet, motif] : motifs)
        EXPECT_EQ(medias::motif(onglet), QString::fromLatin1(motif));

    EXPECT_FALSE(medias::tropLong(" abcdefgh.jpg "));
    EXPECT_TRUE(medias::tropLong("abcdefghi.jpg"));
}

// Answers go side by side while they fit on the printed line; one that does
// not fit begins the next line, whole.
TEST(Listing, LesReponsesSeRangentALaLargeurDeLaLigne)
{
    FicheQuestion r = makeQuestion(0, 2, QStringLiteral("x"));
    for (int k = 0; k < 3; ++k)
        r.Reponses[k] = QString(70, QChar(u'a' + k));
    const QByteArray octets = r.encode();
    // Each character measures 1, so a line's width is its length. Block 0 is 12 + 4 + 70 = 86
    // wide, block 1 is 12 + 8 + 70 = 90, and block 2 is 86.
    const auto largeur = [](const QString &t) { return double(t.size()); };
    // A block: 12 spaces, " k ", the mark and 70 characters.
    const QStringList etroite =
        listing::lignesFiche(1, octets, listing::Forme::Complete, false, {largeur, 150});
    ASSERT_EQ(etroite.size(), 5);
    EXPECT_TRUE(etroite[1].contains(QStringLiteral(" 0 -") + QString(70, u'a')));
    EXPECT_TRUE(etroite[2].contains(QStringLiteral(" 1 Rép=>") + QString(70, u'b')));
    EXPECT_TRUE(etroite[3].contains(QStringLiteral(" 2 -") + QString(70, u'c')));
    // At a width of 300 all three blocks, 262 in all, fit on one line.
    const QStringList large =
        listing::lignesFiche(1, octets, listing::Forme::Complete, false, {largeur, 300});
    ASSERT_EQ(large.size(), 3);
    EXPECT_TRUE(large[1].endsWith(QStringLiteral(" 2 -") + QString(70, u'c')));

    // Through the printer, as it measures its line.
    FakePrinter imprimante;
    // At 200 characters, blocks 0 and 1 (176) share a line, and adding block 2 would make 262. So
    // the lines are two header lines, the question, two answer lines and the explanation.
    imprimante.charsPerLine = 200;
    ASSERT_TRUE(listing::imprimer(imprimante, octets, listing::texteEnTeteRapide(),
                                  listing::Forme::Complete, {1}, false)
                    .ok);
    ASSERT_EQ(imprimante.lines.size(), 2u + 4u);
    EXPECT_TRUE(imprimante.lines[3].contains(QString(70, u'a')));
    EXPECT_TRUE(imprimante.lines[3].contains(QString(70, u'b')));
    EXPECT_TRUE(imprimante.lines[4].contains(QStringLiteral(" 2 -") + QString(70, u'c')));
}
