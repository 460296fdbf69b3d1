// SPDX-License-Identifier: GPL-3.0-or-later
// Faults seen when teachers imported their own files, each with a file of
// a few lines: what comes in is what a person reads, nothing is lost or
// damaged without a word.
#include "Export.h"
#include "Import.h"
#include "TestSupport.h"
#include "Texte.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

using echange::Format;

// Reads the bytes in the given format, then prepares them against no existing themes or cards. The
// source folder and media path don't exist, and the bank is named "cours". The options default to
// empty, so each test turns on only what it checks.
echange::Preparation importer(Format f, const QByteArray &octets, echange::OptionsImport o = {})
{
    return echange::preparer(echange::lire(f, octets), {}, {}, QStringLiteral("/nonexistent"),
                             QStringLiteral("/nonexistent/M"), QStringLiteral("cours"), o);
}

// Joins the report lines with newlines, so a test can search them with contains and print them
// whole when an expectation fails.
QString rapport(const echange::Preparation &p)
{
    return p.rapport().join(u'\n');
}

// Builds the three slots to compare with a card's Reponses. An empty third slot stands for a
// two-answer card.
std::array<QString, 3> reponses(const QString &a, const QString &b, const QString &c)
{
    return {a, b, c};
}

// In GIFT, "~=du" inside the braces is read as the right answer "du", not as a wrong answer that
// starts with "=".
TEST(DefautsVus, GiftTildeEgalEstUneBonneReponse)
{
    // The braces sit in the middle of the sentence, so this is a gap question. Its two answers
    // only fit a two-answer card, hence deuxReponses.
    const QByteArray gift = "::Q1::Voulez-vous {~=du~des} riz ?\n";
    echange::OptionsImport o;
    o.deuxReponses = true;
    const auto p = importer(Format::Gift, gift, o);
    ASSERT_EQ(p.cartes.size(), 1u) << rapport(p).toStdString();
    // The braces become a run of five underscores, and the text on both sides is kept as written.
    EXPECT_EQ(p.cartes[0].carte.Question, QStringLiteral("Voulez-vous _____ riz ?"));
    EXPECT_EQ(p.cartes[0].carte.Reponses,
              reponses(QStringLiteral("du"), QStringLiteral("des"), {}));
    EXPECT_EQ(p.cartes[0].carte.bonneReponse(), 1);
    // Without two-answer cards: refused with its reason, no empty answer.
    const auto sans = importer(Format::Gift, gift);
    EXPECT_TRUE(sans.cartes.empty());
    // The reason names the source line, here "ligne 1", so the teacher can find the question in
    // the file.
    EXPECT_TRUE(rapport(sans).contains(QStringLiteral("ligne 1 : deux réponses seulement")));
}

// An answer line before any question is refused on its own instead of being glued to the next
// question. "A)Milan" without a space and "C) Naples" with one are both read as answers.
TEST(DefautsVus, AikenLigneEgareeRefuseeNonCollee)
{
    const QByteArray aiken = "A) Ligne égarée\n"
                             "Quelle est la capitale de l'Italie ?\n"
                             "A)Milan\nB)Rome\nC) Naples\nANSWER: B\n";
    const auto p = importer(Format::Aiken, aiken);
    ASSERT_EQ(p.cartes.size(), 1u) << rapport(p).toStdString();
    EXPECT_EQ(p.cartes[0].carte.Question, QStringLiteral("Quelle est la capitale de l'Italie ?"));
    EXPECT_EQ(p.cartes[0].carte.Reponses,
              reponses(QStringLiteral("Milan"), QStringLiteral("Rome"), QStringLiteral("Naples")));
    // Exactly one refusal, for the stray first line, so the real question is unaffected by it.
    ASSERT_EQ(p.refus.size(), 1u);
    EXPECT_EQ(p.refus[0].lieu, QStringLiteral("ligne 1"));
    EXPECT_TRUE(p.refus[0].raison.contains(QStringLiteral("hors d'une question")));
}

TEST(DefautsVus, TableurEnFrancaisQuatreReponsesOctetsEgares)
{
    // UTF-8 but for one line saved in Windows-1252; four answers, the right one D.
    QByteArray csv = "Thème;Question;Réponse A;Réponse B;Réponse C;Réponse D;Bonne réponse\n"
                     "Théâtre;Où est né Molière ?;À Lyon;À Rouen;À Marseille;À Paris;D\n";
    csv +=
        QStringLiteral("Théâtre;Qui a écrit « Le Cid » ?;Racine;Corneille;Molière;;B\n").toLatin1();
    const auto p = importer(Format::Csv, csv);
    ASSERT_EQ(p.cartes.size(), 2u) << rapport(p).toStdString();
    const FicheQuestion &moliere = p.cartes[0].carte;
    EXPECT_EQ(moliere.Question, QStringLiteral("Où est né Molière ?"));
    // The first two wrong answers kept, the right one in its place among them.
    EXPECT_EQ(moliere.Reponses, reponses(QStringLiteral("À Lyon"), QStringLiteral("À Rouen"),
                                         QStringLiteral("À Paris")));
    // The answers A, B and D land in slots 1, 2 and 3, so the right answer D has index 3 (counted
    // from 1). "À Marseille" is left out and named in that card's notes.
    EXPECT_EQ(moliere.bonneReponse(), 3);
    EXPECT_EQ(p.cartes[0].notes,
              QStringList{QStringLiteral("4 réponses : non reprise(s) « À Marseille »")});
    EXPECT_EQ(p.cartes[1].carte.Question, QStringLiteral("Qui a écrit « Le Cid » ?"));
    // The Thème column makes the first theme, index 0, named "Théâtre".
    EXPECT_EQ(p.themes.nom(0), QStringLiteral("Théâtre"));
    EXPECT_TRUE(rapport(p).contains(QStringLiteral("lue(s) en Windows-1252 : ligne(s) 3")))
        << rapport(p).toStdString();
    // An answer letter past the answers given says how many there are.
    const auto e = importer(Format::Csv, "Question;Réponse A;Réponse B;Bonne réponse\nQ ?;a;b;C\n");
    EXPECT_TRUE(rapport(e).contains(
        QStringLiteral("bonne réponse « C » : une lettre (A, B), un numéro (1 à 2)")))
        << rapport(e).toStdString();
}

// Each case is one source whose question or first answer holds markup, line breaks, escapes or
// control characters. The card must get the plain one-line text a person would read.
TEST(DefautsVus, TexteSurUneLigneSansBaliseNiMarqueur)
{
    // One case: a name for the trace, the format, the source bytes, and the expected question and
    // first answer in UTF-8.
    struct Cas {
        const char *nom;
        Format format;
        QByteArray octets;
        const char *question;
        const char *reponse1;
    };
    // Expected results by case. The <br> tags and the CDATA <p> become single spaces. A GIFT "\n"
    // escape becomes a space. [moodle] and [html] markers are dropped. "&amp;" is decoded even
    // without [html]. [plain] keeps "<b>" as text. Markdown "**" is removed. Backslash escapes
    // lose their backslash. Tab, \x01, doubled spaces and CRLF inside quotes collapse into one
    // space.
    const Cas cas[] = {
        {"<br></p> de la plateforme", Format::Moodle,
         "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[<p>"
         "Quel est le plus grand<br>continent ?<br></p>]]></text></questiontext>"
         "<answer fraction=\"100\"><text><![CDATA[<p>L'Asie<br></p>]]></text></answer>"
         "<answer fraction=\"0\"><text>L'Afrique</text></answer>"
         "<answer fraction=\"0\"><text>L'Europe</text></answer></question></quiz>",
         "Quel est le plus grand continent ?", "L'Asie"},
        {"\\n de GIFT", Format::Gift, "Deux\\nlignes ? {=a ~b ~c}\n", "Deux lignes ?", "a"},
        {"marqueur de réponse", Format::Gift, "Capitale ? {~[moodle]Milan =[html]<b>Rome</b> ~c}\n",
         "Capitale ?", "Milan"},
        {"HTML sans [html]", Format::Gift, "Qui chante <i>Bounce</i> ? {=a&amp;b ~b ~c}\n",
         "Qui chante Bounce ?", "a&b"},
        {"[plain] garde le texte", Format::Gift, "[plain]Que vaut 2 <b> 1 ? {=vrai ~b ~c}\n",
         "Que vaut 2 <b> 1 ?", "vrai"},
        {"[markdown]", Format::Gift, "[markdown]Le mot **gras** ? {=a ~b ~c}\n", "Le mot gras ?",
         "a"},
        {"échappements", Format::Gift, "Vrai \\= faux \\: \\{x\\} \\# \\~ ? {=a\\=b ~b ~c}\n",
         "Vrai = faux : {x} # ~ ?", "a=b"},
        {"contrôle et blancs", Format::Csv,
         "question;answer1;answer2;answer3;good\n\"Deux\tlignes\x01  ici\r\n ?\";a;b;c;1\n",
         "Deux lignes ici ?", "a"},
    };
    // Cards keep the source's answer order. In the "marqueur de réponse" case, the first slot is
    // the wrong answer "Milan" and the right answer "Rome" comes second.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto p = importer(c.format, c.octets);
        ASSERT_EQ(p.cartes.size(), 1u) << rapport(p).toStdString();
        EXPECT_EQ(p.cartes[0].carte.Question, QString::fromUtf8(c.question));
        EXPECT_EQ(p.cartes[0].carte.Reponses[0], QString::fromUtf8(c.reponse1));
    }
}

// Worked cuts for couperMot, all fitting within the width. "un deux trois" at width 12 backs off
// to "un deux…"; at width 13 it fits whole. "un deux, trois" at width 10 drops the comma: "un
// deux…". A single word with no space, at width 10, is cut inside it: nine letters plus "…".
TEST(DefautsVus, CouperAUnMotSansToucherLaBonneReponse)
{
    // The 160 copies of "mot " alone make 640 characters. The cut can only fall after one of them,
    // so the kept text ends in "mot" followed by the ellipsis.
    const QString question = QStringLiteral("Voir le chapitre du manuel, ") +
                             QString(160, u'x').replace(u'x', "mot ") +
                             QStringLiteral("disponible sur le site stmaths ?");
    // A second question, "Courte ?", has a right answer of 130 'r' characters. That answer is too
    // long for its field, and a right answer is never cut.
    const QByteArray gift = (question + QStringLiteral(" {=a ~b ~c}\n\nCourte ? {=") +
                             QString(130, u'r') + QStringLiteral(" ~b ~c}\n"))
                                .toUtf8();
    echange::OptionsImport o;
    o.couper = true;
    const auto p = importer(Format::Gift, gift, o);
    ASSERT_EQ(p.cartes.size(), 1u) << rapport(p).toStdString();
    const echange::CarteImportee &c = p.cartes[0];
    EXPECT_LE(c.carte.Question.size(), FicheQuestion::LgQuestion);
    EXPECT_TRUE(c.carte.Question.endsWith(QStringLiteral("mot…")))
        << c.carte.Question.toStdString();
    // change[CQuestion] records that the import altered the question text, so the preview can show
    // it.
    EXPECT_TRUE(c.change[echange::CQuestion]);
    // A right answer too long is never cut: refused, shown for retouching.
    ASSERT_EQ(p.refusees.size(), 1u);
    EXPECT_TRUE(p.refusees[0].raison.startsWith(QStringLiteral("bonne réponse trop longue")));
    // retouches is keyed by the question's index in the source: 1 is "Courte ?". The slot
    // RetoucheReponse + 0 replaces that question's first answer, its right answer. With the
    // retouch, it comes in as the second card, marked changed in CReponse1.
    o.retouches[1].textes[echange::RetoucheReponse + 0] = QStringLiteral("Une réponse courte");
    const auto retouchee = importer(Format::Gift, gift, o);
    ASSERT_EQ(retouchee.cartes.size(), 2u);
    EXPECT_EQ(retouchee.cartes[1].carte.Reponses[0], QStringLiteral("Une réponse courte"));
    EXPECT_TRUE(retouchee.cartes[1].change[echange::CReponse1]);
    // The cut always ends a word, whatever the text.
    for (const auto &[texte, largeur, attendu] :
         std::initializer_list<std::tuple<QString, int, QString>>{
             {QStringLiteral("un deux trois"), 12, QStringLiteral("un deux…")},
             {QStringLiteral("un deux trois"), 13, QStringLiteral("un deux trois")},
             {QStringLiteral("un deux, trois"), 10, QStringLiteral("un deux…")},
             {QStringLiteral("anticonstitutionnellement"), 10, QStringLiteral("anticonst…")}})
        EXPECT_EQ(echange::texte::couperMot(texte, largeur), attendu) << texte.toStdString();
}

TEST(DefautsVus, QuatreReponsesEtPlusLesFaussesChoisies)
{
    // Jupiter is right, and four answers are wrong. By default the first two wrong ones in source
    // order are kept, Mars and Terre, with Jupiter between them in its source place.
    const QByteArray gift = "Plus grosse planète ? {~Mars =Jupiter ~Terre ~Vénus ~Mercure}\n";
    auto p = importer(Format::Gift, gift);
    ASSERT_EQ(p.cartes.size(), 1u);
    EXPECT_EQ(p.cartes[0].carte.Reponses,
              reponses(QStringLiteral("Mars"), QStringLiteral("Jupiter"), QStringLiteral("Terre")));
    EXPECT_TRUE(rapport(p).contains(QStringLiteral("non reprise(s) « Vénus », « Mercure »")));
    // One question's wrong answers chosen in the preview.
    echange::OptionsImport o;
    // The indices count from 0 in the source: Mars 0, Jupiter 1, Terre 2, Vénus 3, Mercure 4.
    // Choosing 4 then 3 still yields source order: Jupiter, Vénus, Mercure.
    o.retouches[0].fausses[0] = 4;
    o.retouches[0].fausses[1] = 3;
    p = importer(Format::Gift, gift, o);
    EXPECT_EQ(
        p.cartes[0].carte.Reponses,
        reponses(QStringLiteral("Jupiter"), QStringLiteral("Vénus"), QStringLiteral("Mercure")));
    // "au hasard": two of the four, the same each time.
    o = {};
    o.fausses = echange::ChoixFausses::Hasard;
    const auto a = importer(Format::Gift, gift, o);
    const auto b = importer(Format::Gift, gift, o);
    // Two imports of the same source pick the same wrong answers, and the right answer is always
    // among the three.
    EXPECT_EQ(a.cartes[0].carte, b.cartes[0].carte);
    EXPECT_TRUE(a.cartes[0].carte.Reponses.end() != std::find(a.cartes[0].carte.Reponses.begin(),
                                                              a.cartes[0].carte.Reponses.end(),
                                                              QStringLiteral("Jupiter")));
    // Several right answers: refused, unless exactly one is fully right.
    const auto plusieurs = importer(Format::Gift, "A ? {=a =b ~c}\n\nB ? {=a ~%50%b ~c ~d}\n");
    ASSERT_EQ(plusieurs.cartes.size(), 1u);
    EXPECT_EQ(plusieurs.cartes[0].carte.Reponses,
              reponses(QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")));
    EXPECT_TRUE(rapport(plusieurs).contains(QStringLiteral("2 bonnes réponses : une seule est "
                                                           "possible")));
    EXPECT_TRUE(rapport(plusieurs).contains(
        QStringLiteral("réponse partiellement juste « b » (50 %) non reprise")));
}

// {T} gives "Vrai" then "Faux", with right answer 1. {FALSE#…#…} gives right answer 2, and its
// explanation is the text after the second "#".
TEST(DefautsVus, VraiFauxEnCartesADeuxReponses)
{
    const QByteArray gift = "La Terre est ronde. {T}\n\nLe Soleil tourne autour de la Terre. "
                            "{FALSE#Non.#Oui : l'inverse.}\n";
    // The Moodle answers come "false" then "true", and the card keeps that order: Faux, Vrai, with
    // right answer 2.
    const QByteArray xml =
        "<quiz><question type=\"truefalse\"><questiontext><text>Paris est en France.</text>"
        "</questiontext><answer fraction=\"0\"><text>false</text></answer>"
        "<answer fraction=\"100\"><text>true</text></answer></question></quiz>";
    echange::OptionsImport o;
    o.deuxReponses = true;
    const auto g = importer(Format::Gift, gift, o);
    ASSERT_EQ(g.cartes.size(), 2u) << rapport(g).toStdString();
    EXPECT_EQ(g.cartes[0].carte.Reponses,
              reponses(QStringLiteral("Vrai"), QStringLiteral("Faux"), {}));
    EXPECT_EQ(g.cartes[0].carte.bonneReponse(), 1);
    EXPECT_EQ(g.cartes[1].carte.bonneReponse(), 2);
    EXPECT_EQ(g.cartes[1].carte.Explication, QStringLiteral("Oui : l'inverse."));
    const auto m = importer(Format::Moodle, xml, o);
    ASSERT_EQ(m.cartes.size(), 1u) << rapport(m).toStdString();
    EXPECT_EQ(m.cartes[0].carte.Reponses,
              reponses(QStringLiteral("Faux"), QStringLiteral("Vrai"), {}));
    EXPECT_EQ(m.cartes[0].carte.bonneReponse(), 2);
}

TEST(DefautsVus, ExportGiftSansReponseVideEtFormatDeviné)
{
    // The third answer is cleared, making a two-answer card to export.
    FicheQuestion deux = makeQuestion(0, 2, QStringLiteral("d"));
    deux.Reponses[2].clear();
    // "<" and "&" in the question must go out and come back as text, not as markup.
    FicheQuestion balise = makeQuestion(0, 1, QStringLiteral("b"));
    balise.Question = QStringLiteral("Que vaut a<b & c ?");
    const QByteArray gift = echange::ecrireGift(
        {{deux, QStringLiteral("T"), {}, {}}, {balise, QStringLiteral("T"), {}, {}}},
        QStringLiteral("A,B,C,D.MVQ"));
    // A two-answer card must not leave a line holding a bare "~", which would be an empty wrong
    // answer.
    EXPECT_FALSE(gift.contains("\n~\n")) << gift.toStdString();
    // The first comment holds commas: still GIFT, by its name or its content.
    EXPECT_EQ(echange::deviner(gift, QStringLiteral("export.gift")), Format::Gift);
    EXPECT_EQ(echange::deviner(gift, QStringLiteral("export.txt")), Format::Gift);
    // The .gift name wins over content that looks like a CSV header. For a .txt file, the first
    // header line, even after a title, decides.
    EXPECT_EQ(echange::deviner("question;answer1;answer2;good\n", QStringLiteral("x.gift")),
              Format::Gift);
    EXPECT_EQ(echange::deviner("Titre\n\nQuestion,Réponse A,Réponse B,Bonne réponse\n",
                               QStringLiteral("x.txt")),
              Format::Csv);
    // Read back: the same cards, the text with its markup characters.
    const auto p = importer(Format::Gift, gift);
    // Read back with no options, both cards come in again. The two-answer card keeps its empty
    // third slot.
    ASSERT_EQ(p.cartes.size(), 2u) << rapport(p).toStdString();
    EXPECT_EQ(p.cartes[0].carte.Reponses, deux.Reponses);
    EXPECT_EQ(p.cartes[1].carte.Question, balise.Question);
}

TEST(DefautsVus, PetitsDefauts)
{
    // The old <image> of a question is taken; a web link is said to be one.
    const QByteArray xml =
        "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>"
        "&lt;p&gt;Quel drapeau ?&lt;/p&gt;&lt;img src=\"https://exemple.org/fr.png\"&gt;</text>"
        "</questiontext><image>fr.png</image><answer fraction=\"100\"><text>a</text></answer>"
        "<answer fraction=\"0\"><text>b</text></answer><answer fraction=\"0\"><text>c</text>"
        "</answer></question>"
        "<question type=\"multichoice\"><questiontext><text>Nordiques ?</text></questiontext>"
        "<answer fraction=\"33.333333333333336\"><text>Oslo</text></answer>"
        "<answer fraction=\"33.333333333333336\"><text>Stockholm</text></answer>"
        "<answer fraction=\"-100\"><text>Vienne</text></answer></question>"
        "<question type=\"multichoiceset\"><questiontext><text>X</text></questiontext></question>"
        "<question type=\"ddmatch\"><questiontext><text>Y</text></questiontext></question></quiz>";
    // The first question's HTML is entity-escaped and holds a web <img> and an old <image>. The
    // second question's fractions (33.33, 33.33, −100) give no fully right answer. The last two
    // questions are of unsupported types. Only the first becomes a card.
    const auto p = importer(Format::Moodle, xml);
    const QString r = rapport(p);
    ASSERT_EQ(p.cartes.size(), 1u) << r.toStdString();
    EXPECT_TRUE(
        r.contains(QStringLiteral("lien externe « https://exemple.org/fr.png » non repris")))
        << r.toStdString();
    // The source folder /nonexistent holds no fr.png, so the media file is reported not found.
    EXPECT_TRUE(r.contains(QStringLiteral("média « fr.png » non repris : fichier introuvable")));
    // Fractions are shown with two decimals and a decimal comma, never the raw "33.333…" of the
    // file.
    EXPECT_TRUE(r.contains(QStringLiteral("(33,33 %, 33,33 %)")));
    EXPECT_FALSE(r.contains(QStringLiteral("33.333")));
    EXPECT_TRUE(r.contains(QStringLiteral("« choix multiple tout ou rien »")));
    EXPECT_TRUE(r.contains(QStringLiteral("« ddmatch (inconnu) »")));

    // Twice the same file: the second time every card is already there.
    const QByteArray gift = "Q1 ? {=a ~b ~c}\n\nQ2 ? {=a ~b ~c}\n";
    echange::OptionsImport o;
    o.auteur = QStringLiteral("PR");
    const auto premiere = importer(Format::Gift, gift, o);
    ASSERT_EQ(premiere.cartes.size(), 2u);
    EXPECT_EQ(premiere.cartes[0].carte.Auteur, QStringLiteral("PR"));
    // empreinte is the fingerprint set that presentes is checked against. Filling presentes with
    // the first import's cards makes a second import see both as already there.
    for (const auto &c : premiere.cartes)
        o.presentes.insert(echange::empreinte(c.carte));
    const auto seconde = importer(Format::Gift, gift, o);
    EXPECT_TRUE(seconde.cartes.empty());
    EXPECT_EQ(seconde.presentes, 2);
    EXPECT_EQ(seconde.refus[0].raison, QStringLiteral("déjà présente"));
    // With doublons set, the same cards come in again despite their fingerprints.
    o.doublons = true;
    EXPECT_EQ(importer(Format::Gift, gift, o).cartes.size(), 2u);
    // Initials: those given, else the file's own, else none.
    const QByteArray csv = "question;answer1;answer2;answer3;good;author\nQ ?;a;b;c;1;JD\n";
    // With no auteur option, the CSV author column "JD" is used. With one given, "MV" overrides
    // it. A GIFT file with no author gives empty initials.
    EXPECT_EQ(importer(Format::Csv, csv).cartes[0].carte.Auteur, QStringLiteral("JD"));
    o = {};
    o.auteur = QStringLiteral("MV");
    EXPECT_EQ(importer(Format::Csv, csv, o).cartes[0].carte.Auteur, QStringLiteral("MV"));
    EXPECT_EQ(importer(Format::Gift, gift).cartes[0].carte.Auteur, QString());
}

} // namespace
