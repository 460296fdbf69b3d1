// SPDX-License-Identifier: GPL-3.0-or-later
// Files written by hand as teachers and their tools write them: each
// imports with the expected cards and report.
#include "Export.h"
#include "Import.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace
{

// Joins the INTERCHANGE_DATA folder, a compile-time string, with a file name: "classe.gift"
// becomes INTERCHANGE_DATA "/classe.gift".
QString donnees(const QString &nom)
{
    return QStringLiteral(INTERCHANGE_DATA "/") + nom;
}

// Pairs the guessed format with the preparation so each test can unpack both with a structured
// binding.
struct Importation {
    echange::Format format;
    echange::Preparation p;
};

// Reads the file from the test data folder, guesses its format from both its bytes and its name,
// parses it, and prepares cards with no existing card counts. The data folder is passed as the
// source folder. The file's baseName is the fallback theme: Qt cuts the name at its first dot, so
// "examen.aiken.txt" yields "examen", the theme the Aiken test expects.
Importation importer(const QString &nom, echange::OptionsImport options = {},
                     const TableThemes &themes = {}, const QString &media = {})
{
    QByteArray octets;
    QString erreur;
    // EXPECT rather than ASSERT because gtest's ASSERT only works in functions returning void. On
    // a read failure the bytes stay empty, and the caller's count checks then fail.
    EXPECT_TRUE(echange::lireSource(donnees(nom), octets, erreur)) << erreur.toStdString();
    const echange::Format f = echange::deviner(octets, nom);
    return {f, echange::preparer(echange::lire(f, octets), themes, {},
                                 QStringLiteral(INTERCHANGE_DATA), media, QFileInfo(nom).baseName(),
                                 options)};
}

// Formats each refusal as "lieu : raison", in the order preparer stored them, so a whole expected
// report can be compared with one list.
QStringList raisons(const echange::Preparation &p)
{
    QStringList l;
    for (const auto &r : p.refus)
        l << r.lieu + QStringLiteral(" : ") + r.raison;
    return l;
}

TEST(FichiersReels, Gift)
{
    echange::OptionsImport o;
    // Without this option the true/false card would be refused as a two-answer card; here it
    // becomes card 3.
    o.deuxReponses = true;
    const auto [f, p] = importer(QStringLiteral("classe.gift"), o);
    EXPECT_EQ(f, echange::Format::Gift);
    // ASSERT stops the test before cards[0] to cards[7] are indexed when the count differs, and
    // prints the full report to explain why.
    ASSERT_EQ(p.cartes.size(), 8u) << p.rapport().join(u'\n').toStdString();
    const FicheQuestion &australie = p.cartes[0].carte;
    EXPECT_EQ(australie.Question, QStringLiteral("Quelle est la capitale de l'Australie ?"));
    EXPECT_EQ(australie.bonneReponse(), 1);
    EXPECT_EQ(australie.Explication,
              QStringLiteral("Oui : elle fut bâtie pour départager Sydney et Melbourne."));
    // Card-level notes record what was dropped without refusing the card; here it is the feedback
    // attached to the second answer.
    EXPECT_EQ(p.cartes[0].notes, QStringList{QStringLiteral("retour de la réponse 2 non repris")});
    EXPECT_EQ(p.cartes[1].carte.Question, QStringLiteral("Quel fleuve traverse Paris ?"));
    EXPECT_EQ(p.cartes[1].carte.Explication,
              QStringLiteral("La Seine traverse Paris d'est en ouest."));
    EXPECT_EQ(
        p.cartes[2].carte.Question,
        QStringLiteral("Combien font 2 + 2 = ? Réponse entre {accolades} et deux-points : voilà."));
    // True/false: a two-answer card "Vrai", "Faux".
    EXPECT_EQ(p.cartes[3].carte.Reponses,
              (std::array<QString, 3>{QStringLiteral("Vrai"), QStringLiteral("Faux"), QString()}));
    EXPECT_EQ(p.cartes[3].carte.bonneReponse(), 1);
    EXPECT_EQ(p.cartes[4].carte.Reponses[1], QStringLiteral("Fe"));
    EXPECT_EQ(p.cartes[4].carte.bonneReponse(), 2);
    EXPECT_EQ(p.cartes[5].carte.Question, QStringLiteral("La Lune est _____ de la Terre."));
    EXPECT_EQ(p.cartes[6].carte.Reponses[2], QString());
    // Four answers: the first two wrong ones are kept, the rest reported.
    EXPECT_EQ(p.cartes[7].carte.Reponses,
              (std::array<QString, 3>{QStringLiteral("Jupiter"), QStringLiteral("Saturne"),
                                      QStringLiteral("Terre")}));
    EXPECT_EQ(p.cartes[7].notes,
              QStringList{QStringLiteral("4 réponses : non reprise(s) « Mars »")});
    // One card was trimmed, which matches card 7 losing « Mars » from its four answers.
    EXPECT_EQ(p.reduites, 1);
    EXPECT_EQ(p.themes.nom(0), QStringLiteral("Géographie"));
    EXPECT_EQ(p.themes.nom(1), QStringLiteral("Sciences"));
    // Three cards in Géographie and five in Sciences account for all eight imported cards.
    EXPECT_EQ(p.parTheme[0], 3);
    EXPECT_EQ(p.parTheme[1], 5);
    EXPECT_EQ(raisons(p),
              (QStringList{"ligne 27 : question d'appariement : non reprise",
                           "ligne 33 : question numérique : non reprise",
                           "ligne 35 : question ouverte (réponse libre) : non reprise",
                           "ligne 37 : question à réponse courte : non reprise",
                           "ligne 47 : plusieurs réponses partiellement justes (50 %, 50 %) : une "
                           "seule bonne réponse est possible",
                           "ligne 57 : accolade « { » sans accolade « } »"}));
}

TEST(FichiersReels, Aiken)
{
    // No options are given, so two-answer questions are refused, as the first reason shows.
    const auto [f, p] = importer(QStringLiteral("examen.aiken.txt"));
    EXPECT_EQ(f, echange::Format::Aiken);
    ASSERT_EQ(p.cartes.size(), 4u);
    EXPECT_EQ(p.cartes[0].carte.Question, QStringLiteral("Quelle est la capitale de l’Italie ?"));
    EXPECT_EQ(p.cartes[0].carte.bonneReponse(), 2);
    EXPECT_EQ(p.cartes[1].carte.Reponses[1], QStringLiteral("6"));
    EXPECT_EQ(p.cartes[2].carte.Reponses[2], QStringLiteral("Orange"));
    EXPECT_EQ(p.cartes[3].carte.bonneReponse(), 1);
    // Without a category, the questions go to a theme named after the file.
    EXPECT_EQ(p.themes.nom(0), QStringLiteral("examen"));
    EXPECT_EQ(raisons(p),
              (QStringList{"ligne 13 : deux réponses seulement : les cartes à deux réponses ne "
                           "sont pas acceptées",
                           "ligne 25 : ANSWER « E » ne désigne aucune option",
                           "ligne 31 : pas de ligne ANSWER après les options"}));
}

TEST(FichiersReels, MoodleXmlAvecImageJointe)
{
    // The media base sits in a temporary folder; the final check shows preparation leaves that
    // path unwritten.
    TempProgramDir d;
    const QString media = d.file(QStringLiteral("BASE"));
    const auto [f, p] = importer(QStringLiteral("banque.moodle.xml"), {}, {}, media);
    EXPECT_EQ(f, echange::Format::Moodle);
    ASSERT_EQ(p.cartes.size(), 3u) << p.rapport().join(u'\n').toStdString();
    const FicheQuestion &drapeau = p.cartes[0].carte;
    EXPECT_EQ(drapeau.Question, QStringLiteral("À quel pays appartient ce drapeau\u00a0?"));
    EXPECT_EQ(drapeau.Reponses[1], QStringLiteral("La France"));
    EXPECT_EQ(drapeau.bonneReponse(), 2);
    EXPECT_EQ(drapeau.Explication,
              QStringLiteral("Bleu, blanc, rouge : c'est le drapeau français."));
    // The PNG becomes a JPEG under a bare 8.3 name; 40 x 30 fits three times.
    EXPECT_EQ(drapeau.FichierMedia, QStringLiteral("drapeaub.jpg"));
    EXPECT_EQ(drapeau.TypeMedia, 13);
    ASSERT_EQ(p.medias.size(), 1u);
    // The converted image is only held in memory in p.medias; decoding it as JPEG confirms the 40
    // x 30 size survived the conversion.
    const QImage img = QImage::fromData(p.medias[0].octets, "JPEG");
    EXPECT_EQ(img.size(), QSize(40, 30));
    EXPECT_EQ(p.cartes[0].notes,
              QStringList{QStringLiteral("média « drapeau bleu blanc rouge.png » : image PNG "
                                         "convertie en JPEG")});
    // The good answer's feedback stands for a missing general feedback.
    EXPECT_EQ(
        p.cartes[1].carte.Explication,
        QStringLiteral("Bruxelles est aussi le siège de nombreuses institutions européennes."));
    EXPECT_EQ(p.cartes[2].carte.Question,
              QStringLiteral("Quel est le symbole de l’euro ? « € » ou « $ » — ou ? autre…"));
    // Only « ≠ » is replaced; « € », « — » and « … » are kept as they are.
    EXPECT_EQ(p.cartes[2].notes, QStringList{QStringLiteral(
                                     "caractères remplacés : « ≠ » (U+2260) remplacé par « ? »")});
    EXPECT_EQ(p.themes.nom(0), QStringLiteral("Drapeaux et pays"));
    EXPECT_EQ(p.themes.nom(1), QStringLiteral("Divers"));
    // Moodle refusals name the position of the question element as well as its line, since one XML
    // line can hold several elements.
    EXPECT_EQ(
        raisons(p),
        (QStringList{"<question> n°5 (ligne 100) : question vrai/faux : les cartes à deux "
                     "réponses ne sont pas acceptées",
                     "<question> n°6 (ligne 116) : plusieurs réponses partiellement justes (50 %, "
                     "50 %) : une seule bonne réponse est possible",
                     "<question> n°7 (ligne 136) : question de type « réponse courte » : non "
                     "reprise"}));
    // Nothing is written before the import is applied.
    EXPECT_FALSE(QFileInfo::exists(media));
}

TEST(FichiersReels, CsvDeTableur)
{
    TableThemes themes;
    // Names differ from the CSV's in case and accents, so matching must ignore both for cards 0
    // and 2 to reuse slots 0 and 1.
    themes.setNom(0, QStringLiteral("GEOGRAPHIE"));
    themes.setNom(1, QStringLiteral("sciences"));
    TempProgramDir d;
    echange::OptionsImport o;
    o.deuxReponses = true;
    const auto [f, p] =
        importer(QStringLiteral("tableur.csv"), o, themes, d.file(QStringLiteral("B")));
    EXPECT_EQ(f, echange::Format::Csv);
    ASSERT_EQ(p.cartes.size(), 6u) << p.rapport().join(u'\n').toStdString();
    // Existing themes match without case or accents; the new one takes a free slot.
    EXPECT_EQ(p.cartes[0].carte.NumTheme, 0);
    EXPECT_EQ(p.cartes[2].carte.NumTheme, 1);
    EXPECT_EQ(p.cartes[4].carte.NumTheme, 2);
    EXPECT_EQ(p.themes.nom(2), QStringLiteral("Musique"));
    ASSERT_EQ(p.nouveaux.size(), 1u);
    EXPECT_EQ(p.cartes[0].carte.Auteur, QStringLiteral("JD"));
    EXPECT_EQ(p.cartes[1].carte.Question,
              QStringLiteral("Quel pays a pour capitale \"Lisbonne\" ?"));
    EXPECT_EQ(p.cartes[2].carte.Question,
              QStringLiteral("Quelle est la formule de l’eau ; qui bout à 100 °C ?"));
    EXPECT_EQ(p.cartes[3].carte.bonneReponse(), 2);
    // The media name keeps an eight-character stem, the 8.3 limit.
    EXPECT_EQ(p.cartes[4].carte.FichierMedia, QStringLiteral("trompett.wav"));
    EXPECT_EQ(p.cartes[4].carte.TypeMedia, 2);
    EXPECT_EQ(p.cartes[5].carte.Reponses[2], QString());
    // Row 10 is refused because « 7 » is neither a letter A to C, a number 1 to 3, nor the text of
    // one of its answers.
    EXPECT_EQ(raisons(p), QStringList{"ligne 10 : bonne réponse « 7 » : une lettre (A, B, C), un "
                                      "numéro (1 à 3) ou le texte d'une réponse attendu"});
}

TEST(Choix, TexteTropLongSauteOuCoupe)
{
    // 230 characters exceed the 200-character question limit; the question has no space, so it is
    // one word.
    QString longue(230, u'x');
    longue[0] = u'D';
    const QByteArray gift =
        QStringLiteral("%1 {=a ~b ~c}\n\nCourte {=a ~b ~c}\n").arg(longue).toUtf8();
    const auto lecture = echange::lireGift(gift);
    echange::OptionsImport o;
    // Empty theme table, card counts, source folder and media base; "t" is the fallback theme.
    auto saute = echange::preparer(lecture, {}, {}, {}, {}, QStringLiteral("t"), o);
    ASSERT_EQ(saute.cartes.size(), 1u);
    ASSERT_EQ(saute.refus.size(), 1u);
    EXPECT_EQ(saute.refus[0].raison,
              QStringLiteral("texte trop long (question : 230 caractères pour 200 au plus)"));
    o.couper = true;
    auto coupe = echange::preparer(lecture, {}, {}, {}, {}, QStringLiteral("t"), o);
    // With couper the long question is kept, cut, and noted, instead of refused.
    ASSERT_EQ(coupe.cartes.size(), 2u);
    // One word too long for the field: cut inside it, the only case.
    EXPECT_EQ(coupe.cartes[0].carte.Question, longue.left(199) + QChar(0x2026));
    EXPECT_EQ(coupe.coupees, 1);
    ASSERT_EQ(coupe.cartes[0].notes.size(), 1);
    EXPECT_TRUE(
        coupe.cartes[0].notes[0].startsWith(QStringLiteral("question coupée à 200 caractères")))
        << coupe.cartes[0].notes[0].toStdString();
}

TEST(Choix, ThemesPleinsOuNonConfirmes)
{
    TableThemes themes;
    // Slots 0 to 7 are named T0 to T7; the test expects slot 8 to be the one free slot.
    for (int k = 0; k < 8; ++k)
        themes.setNom(k, QStringLiteral("T%1").arg(k));
    const QByteArray gift =
        "$CATEGORY: Nouveau\n\nA {=a ~b ~c}\n\n$CATEGORY: Autre\n\nB {=a ~b ~c}\n\n"
        "$CATEGORY: t3\n\nC {=a ~b ~c}\n";
    const auto lecture = echange::lireGift(gift);
    echange::OptionsImport o;
    // One slot left: the first new name takes it, the second has none.
    auto p = echange::preparer(lecture, themes, {}, {}, {}, QStringLiteral("x"), o);
    ASSERT_EQ(p.cartes.size(), 2u);
    EXPECT_EQ(p.cartes[0].carte.NumTheme, 8);
    // « t3 » matches the existing « T3 » regardless of case, so card C needs no new slot.
    EXPECT_EQ(p.cartes[1].carte.NumTheme, 3);
    ASSERT_EQ(p.refus.size(), 1u);
    EXPECT_EQ(p.refus[0].raison, QStringLiteral("plus de thème libre pour « Autre »"));
    // The user picks a theme for the rest.
    o.themeSansPlace = 4;
    p = echange::preparer(lecture, themes, {}, {}, {}, QStringLiteral("x"), o);
    ASSERT_EQ(p.cartes.size(), 3u);
    // With themeSansPlace set, « Autre » goes to slot 4 with a note instead of being refused, so
    // all three cards are kept.
    EXPECT_EQ(p.cartes[1].carte.NumTheme, 4);
    EXPECT_EQ(p.cartes[1].notes,
              QStringList{QStringLiteral("thème « Autre » sans place : mise dans « T4 »")});
    // New names not confirmed: no new theme at all.
    o.nouveauxThemes = false;
    p = echange::preparer(lecture, themes, {}, {}, {}, QStringLiteral("x"), o);
    EXPECT_TRUE(p.nouveaux.empty());
    // The option set just before still holds themeSansPlace = 4, so « Nouveau » also lands in T4
    // instead of taking slot 8.
    EXPECT_EQ(p.cartes[0].carte.NumTheme, 4);
    // A slot with no name but holding cards is not free.
    std::array<int, TableThemes::NbThemes> comptes{};
    // Slot 8 has no name but two cards, so it counts as taken; with the options reset, both «
    // Nouveau » and « Autre » are refused and only C remains.
    comptes[8] = 2;
    o = {};
    p = echange::preparer(lecture, themes, comptes, {}, {}, QStringLiteral("x"), o);
    EXPECT_EQ(p.cartes.size(), 1u);
}

TEST(Choix, CaracteresTypographiques)
{
    const QByteArray gift = QStringLiteral("Prix\u202f? \u2018a\u2019 \u201cb\u201d \u2013 \u2014 "
                                           "\u2026 \u00a0x \u2212y \U0001F600 {=a ~b ~c}")
                                .toUtf8();
    // Only the narrow no-break space, the minus sign and the emoji are replaced; curly quotes,
    // dashes, ellipsis and the ordinary no-break space are kept.
    const auto p =
        echange::preparer(echange::lireGift(gift), {}, {}, {}, {}, QStringLiteral("x"), {});
    ASSERT_EQ(p.cartes.size(), 1u);
    EXPECT_EQ(p.cartes[0].carte.Question,
              QStringLiteral(
                  "Prix\u00a0? \u2018a\u2019 \u201cb\u201d \u2013 \u2014 \u2026 \u00a0x -y ?"));
    EXPECT_EQ(p.cartes[0].notes, QStringList{QStringLiteral(
                                     "caractères remplacés : « \u202f » (U+202F) remplacé par "
                                     "espace insécable, « \u2212 » (U+2212) remplacé par « - », "
                                     "« \U0001F600 » (U+1F600) remplacé par « ? »")});
    // remplacees counts cards, not characters: three replacements on one card give 1.
    EXPECT_EQ(p.remplacees, 1);
}

TEST(Export, AikenDitCeQuIlNePortePas)
{
    TempProgramDir d;
    // r carries an explanation, and Aiken has no field for one, so the report counts it as lost.
    FicheQuestion r = makeQuestion(0, 3, QStringLiteral("a"));
    r.Explication = QStringLiteral("Parce que.");
    FicheQuestion sans = makeQuestion(1, 1, QStringLiteral("b"));
    // A good answer of 0 means none; the exporter skips this card and names it « fiche 2 » in the
    // report.
    sans.setBonneReponse(0);
    d.writeQuestions(QStringLiteral("BASE.MVQ"), {r, sans});
    const auto e =
        echange::exporter(echange::Format::Aiken, d.read(QStringLiteral("BASE.MVQ")), {}, {1, 2},
                          d.file(QStringLiteral("BASE")), d.file(QStringLiteral("BASE.aiken.txt")),
                          QStringLiteral("BASE.MVQ"));
    ASSERT_TRUE(e.ok);
    // Only r is written: the second card is skipped, so the count is 1.
    EXPECT_EQ(e.nombre, 1);
    EXPECT_EQ(e.rapport,
              (QStringList{"Questions exportées en Aiken : 1",
                           "fiche 2 : aucune bonne réponse, non exportée",
                           "Aiken ne porte ni explication, ni thème, ni initiales, ni marque, ni "
                           "média : 1 explication(s) et 0 média(s) non exportés"}));
    // Reading the export back checks that the question text and the good answer survive the round
    // trip.
    const auto relu = echange::lireAiken(d.read(QStringLiteral("BASE.aiken.txt")));
    ASSERT_EQ(relu.questions.size(), 1u);
    EXPECT_EQ(relu.questions[0].question, r.Question);
    EXPECT_EQ(relu.questions[0].bonne, 2);
}

} // namespace
