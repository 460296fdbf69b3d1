// SPDX-License-Identifier: GPL-3.0-or-later
// mvqsource check, typo and melanger: what the check finds in a base, the
// typography it puts right, and the draw of the good answers' positions.
#include "Verification.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace
{

const QString kSources = QStringLiteral(QUESTION_BASE_SOURCES);
// The no-break space U+00A0, which the typography puts before ? ! ; : and inside « ».
const QChar nb(0x00A0);

std::string texte(const QStringList &l)
{
    return l.join(u'\n').toStdString();
}

// A question written with its good answer apart from the two others. An empty media name means no
// picture.
struct Q {
    QString question;
    QString bonne;
    QString autre1, autre2;
    QString explication = QStringLiteral("Une explication.");
    QString media = {};
};

// position counts from 1. The answer that stood at position moves to the third slot. For example,
// position 2 gives {autre1, bonne, autre2}, position 3 gives {autre1, autre2, bonne} and position
// 1 gives {bonne, autre2, autre1}.
FicheQuestion fiche(const Q &q, int position = 1)
{
    FicheQuestion r;
    r.Question = q.question;
    std::array<QString, 3> rep{q.autre1, q.autre2, {}};
    rep[2] = rep[size_t(position - 1)];
    rep[size_t(position - 1)] = q.bonne;
    r.Reponses = rep;
    r.setBonneReponse(position);
    r.Explication = q.explication;
    r.Auteur = QStringLiteral("MV");
    if (!q.media.isEmpty()) {
        // Code 12 is one of the picture kinds, 10 to 13.
        r.TypeMedia = 12;
        r.FichierMedia = q.media;
    }
    return r;
}

// A theme whose good answers go round the three positions.
mvqsource::ThemeSource theme(int numero, const std::vector<Q> &questions)
{
    mvqsource::ThemeSource t;
    t.numero = numero;
    t.nom = QStringLiteral("Thème %1").arg(numero);
    t.fichier = QStringLiteral("%1-theme.txt").arg(numero);
    for (size_t i = 0; i < questions.size(); ++i) {
        // The good answers cycle through positions 1, 2, 3, 1 and so on, so the six clean
        // questions put two in each position.
        t.questions.push_back(fiche(questions[i], int(i % 3) + 1));
        t.lignes.push_back(int(3 + 8 * i));
    }
    return t;
}

// Questions on unrelated subjects, written as the base wants them.
std::vector<Q> questionsPropres()
{
    return {
        {"Quel fleuve traverse Le Caire" + QString(nb) + "?", "Le Nil", "L’Euphrate", "Le Niger",
         "Il se jette dans la Méditerranée par un delta."},
        {"Combien de pattes a une araignée" + QString(nb) + "?", "Huit", "Six", "Douze",
         "Les araignées sont des arachnides."},
        {"Quel compositeur a écrit «" + QString(nb) + "Carmen" + nb + "»" + nb + "?",
         "Georges Bizet", "Claude Debussy", "Maurice Ravel", "L’opéra fut créé en 1875."},
        {"Quel gaz les plantes rejettent-elles à la lumière" + QString(nb) + "?", "L’oxygène",
         "L’hydrogène", "Le néon", "C’est la photosynthèse."},
        {"Quelle est la capitale du Japon" + QString(nb) + "?", "Tokyo", "Kyoto", "Osaka",
         "Elle s’appelait autrefois Edo."},
        {"Quel sport se joue avec un volant" + QString(nb) + "?", "Le badminton", "Le squash",
         "Le tennis de table", "Le volant est fait de plumes d’oie."},
    };
}

// Looks for a substring, so the expected text can be just a fragment of a longer message.
bool contient(const QStringList &l, const QString &morceau)
{
    return std::any_of(l.begin(), l.end(), [&](const QString &s) { return s.contains(morceau); });
}

} // namespace

TEST(Typographie, PutsNoBreakSpacesApostrophesAndEllipses)
{
    const QString n(nb);
    const std::pair<QString, QString> cas[] = {
        {"Quel pays ?", "Quel pays" + n + "?"},
        {"Attention ! Non ; oui : peut-être",
         "Attention" + n + "! Non" + n + "; oui" + n + ": peut-être"},
        {"Quoi  ?", "Quoi" + n + "?"},
        {"« Le Cid »", "«" + n + "Le Cid" + n + "»"},
        {"«Le Cid»", "«" + n + "Le Cid" + n + "»"},
        {"1 000 km et 300 000 000 m",
         "1" + n + "000" + n + "km et 300" + n + "000" + n + "000" + n + "m"},
        {"37,5 % à 100 °C", "37,5" + n + "% à 100" + n + "°C"},
        {"à 9 h 30 en 52 av. J.-C.", "à 9" + n + "h" + n + "30 en 52" + n + "av." + n + "J.-C."},
        {"2 × 3", "2" + n + "× 3"},
        {"l'eau d'ici", "l’eau d’ici"},
        {"Demain, dès l’aube...", "Demain, dès l’aube…"},
        // Left alone: no space to change, or not a number and its unit.
        {"de 1789 à 1815, à 11 heures, 3 minutes", "de 1789 à 1815, à 11 heures, 3 minutes"},
        {"Yahoo! et 9:30", "Yahoo! et 9:30"},
        {"E = mc² en 1905", "E = mc² en 1905"},
    };
    // Each output must also stay unchanged when typographier runs on it again, so repeated runs
    // add nothing.
    for (const auto &[avant, apres] : cas) {
        EXPECT_EQ(mvqsource::typographier(avant), apres) << avant.toStdString();
        EXPECT_EQ(mvqsource::typographier(apres), apres) << "not stable: " << apres.toStdString();
    }
}

TEST(Verification, ACleanBaseHasNoFinding)
{
    // Six questions with nothing to report, used as the background of the cases that follow.
    const mvqsource::Constats c = mvqsource::verifier({theme(0, questionsPropres())});
    EXPECT_TRUE(c.erreurs.isEmpty()) << texte(c.erreurs);
    EXPECT_TRUE(c.avertissements.isEmpty()) << texte(c.avertissements);
}

// Each case adds questions after the six clean ones. erreur says whether the message is expected
// among the errors or the warnings.
TEST(Verification, FindsErrorsAndWarnings)
{
    struct Cas {
        const char *quoi;
        std::vector<Q> ajout; // added to the clean questions
        QString message;
        bool erreur;
    } cas[] = {
        {"ordinary space before ?",
         {{"Qui a peint «" + QString(nb) + "La Joconde" + nb + "» ?", "Léonard de Vinci", "Raphaël",
           "Titien", "Au Louvre."}},
         "typographie",
         true},
        {"straight apostrophe",
         {{"Qui a peint «" + QString(nb) + "L'Angélus" + nb + "»" + nb + "?", "Millet", "Corot",
           "Courbet", "Au musée d’Orsay."}},
         "typographie",
         true},
        {"same question but for case and punctuation",
         {{"quel fleuve traverse le Caire" + QString(nb) + "!", "Le Nil", "Le Congo", "Le Tage",
           "Encore le Nil."}},
         "même question",
         true},
        {"explanation naming another good answer on the same subject",
         {{"Quel pharaon repose dans la pyramide de Khéops" + QString(nb) + "?", "Khéops", "Ramsès",
           "Toutânkhamon", "Élevée vers 2560 av. J.-C., elle borde Le Caire."},
          {"Quelle ville ancienne était au bord du fleuve de l’Égypte" + QString(nb) + "?",
           "Thèbes", "Ur", "Babylone", "Elle était sur le Nil, le fleuve qui traverse Le Caire."}},
         "la bonne réponse de 0-theme.txt:3",
         true},
        {"two answers that differ only by case",
         {{"Quelle ville est la capitale du Pérou" + QString(nb) + "?", "Lima", "LIMA", "Cuzco",
           "Elle fut fondée par Pizarro."}},
         "ne diffèrent que par la casse",
         true},
        {"distractor repeating the question's word",
         {{"Quel désert couvre le nord de l’Afrique" + QString(nb) + "?", "Le Sahara",
           "Le désert de Gobi", "Le Kalahari", "Il couvre plus de 9 millions de km²."}},
         "reprend un mot de la question (desert)",
         false},
        {"near duplicate with the same good answer",
         {{"Quel fleuve traverse la ville du Caire" + QString(nb) + "?", "Le Nil", "Le Jourdain",
           "L’Oronte", "Il coule du sud au nord."}},
         "question proche de celle de 0-theme.txt:3, même bonne réponse",
         false},
    };
    for (const Cas &c : cas) {
        std::vector<Q> qs = questionsPropres();
        qs.insert(qs.end(), c.ajout.begin(), c.ajout.end());
        const mvqsource::Constats r = mvqsource::verifier({theme(0, qs)});
        // A warning case must also raise no error, or a fault would hide behind the warning it
        // expects.
        const QStringList &ou = c.erreur ? r.erreurs : r.avertissements;
        EXPECT_TRUE(contient(ou, c.message))
            << c.quoi << ": expected " << c.message.toStdString() << "\nerrors:\n"
            << texte(r.erreurs) << "\nwarnings:\n"
            << texte(r.avertissements);
        if (!c.erreur) {
            EXPECT_TRUE(r.erreurs.isEmpty()) << c.quoi << ": " << texte(r.erreurs);
        }
    }
}

TEST(Verification, AMereMentionOfANameIsAWarningOnly)
{
    std::vector<Q> qs = questionsPropres();
    // "Tokyo" in a text about something else: the player may still put the
    // two together, the author judges.
    qs.push_back({"Quel animal est l’emblème de la Chine" + QString(nb) + "?", "Le panda",
                  "Le tigre", "La grue", "On en voit au zoo d’Ueno, à Tokyo."});
    // A common noun after its article is no name, whatever a text makes of
    // it: "le Lion d’or" of Venice says nothing of the savanna.
    qs.push_back({"Quel félin vit en troupes dans la savane" + QString(nb) + "?", "Le lion",
                  "Le guépard", "Le léopard", "Les lionnes chassent ensemble."});
    qs.push_back({"Dans quelle ville la Mostra a-t-elle lieu" + QString(nb) + "?", "Venise", "Rome",
                  "Turin", "Sa plus haute récompense est le Lion d’or."});
    // Spelling questions offer answers that differ by an accent.
    qs.push_back({"Comment écrit-on le nom de l’établissement où l’on soigne" + QString(nb) + "?",
                  "Hôpital", "Hopital", "Hôspital", "L’accent rappelle un « s » disparu."});
    // The explanation's « s » written with ordinary spaces would itself be a typography error.
    // Passing it through typographier keeps the test about the accented answers.
    qs.back().explication = mvqsource::typographier(qs.back().explication);
    const mvqsource::Constats c = mvqsource::verifier({theme(0, qs)});
    EXPECT_TRUE(c.erreurs.isEmpty()) << texte(c.erreurs);
    EXPECT_TRUE(contient(c.avertissements,
                         QStringLiteral("0-theme.txt:51: le texte mentionne « Tokyo », la bonne "
                                        "réponse de 0-theme.txt:35")))
        << texte(c.avertissements);
    // Exactly one warning, so the lion, Venice and Hôpital questions must raise none.
    EXPECT_EQ(c.avertissements.size(), 1) << texte(c.avertissements);
}

TEST(Verification, AMentionIsFoundWhateverTheCaseTheAccentsOrThePlural)
{
    // A good answer planted in another question's text, as the base had it:
    // "L’Oscar" given away by the Oscars a film won.
    const std::vector<Q> base = {
        {"Quelle est la récompense la plus célèbre du cinéma américain" + QString(nb) + "?",
         "L’Oscar", "Le César", "L’Ours d’or", "Elle est remise depuis 1929."},
        {"Quel réalisateur a tourné «" + QString(nb) + "Le Voyage de Chihiro" + nb + "»" + nb + "?",
         "Hayao Miyazaki", "Isao Takahata", "Satoshi Kon", "EXPLICATION"},
    };
    // Each case replaces the Miyazaki question's explanation. trouve says whether it must be
    // reported as mentioning L’Oscar.
    const struct {
        QString explication;
        bool trouve;
    } cas[] = {
        {"Le film a reçu l’Oscar du meilleur film d’animation.", true},
        {"Le film a reçu deux OSCARS.", true},
        {"Le film a reçu l’Ôscar du meilleur film d’animation.", true},
        // Not the name itself: a sentence's head, part of a longer name or
        // title, a hyphenated place, a common word.
        {"Oscar du meilleur film d’animation, il fut projeté partout.", false},
        {"Son ami Oscar Niemeyer l’admirait.", false},
        {"Il aimait «" + QString(nb) + "L’Oscar de la mode" + nb + "».", false},
        {"Il vécut à Saint-Oscar, près de Tokyo.", false},
        {"Le film a reçu les oscarisations de la critique.", false},
    };
    for (const auto &k : cas) {
        std::vector<Q> qs = questionsPropres();
        qs.insert(qs.end(), base.begin(), base.end());
        // qs.back() is the Miyazaki question, the last one inserted.
        qs.back().explication = k.explication;
        const mvqsource::Constats c = mvqsource::verifier({theme(0, qs)});
        EXPECT_EQ(contient(c.avertissements, QStringLiteral("mentionne « L’Oscar »")), k.trouve)
            << k.explication.toStdString() << "\n"
            << texte(c.avertissements);
        // A mention, found or not, must never be an error.
        EXPECT_TRUE(c.erreurs.isEmpty()) << k.explication.toStdString() << "\n" << texte(c.erreurs);
    }
}

TEST(Verification, WarnsOfLongestGoodAnswersAndPositionPatterns)
{
    std::vector<Q> qs;
    // Each good answer, "Réponse longue numéro i", is longer than both others, and the round-robin
    // order from theme gives the repeating pattern 1, 2, 3.
    for (int i = 0; i < 15; ++i)
        qs.push_back({QStringLiteral("Question numéro %1 sur le sujet %2%3?")
                          .arg(i)
                          .arg(QChar(u'a' + i))
                          .arg(nb),
                      QStringLiteral("Réponse longue numéro %1").arg(i),
                      QStringLiteral("Court %1").arg(i), QStringLiteral("Bref %1").arg(i),
                      QStringLiteral("Explication %1.").arg(i)});
    mvqsource::ThemeSource t = theme(4, qs);
    {
        const mvqsource::Constats c = mvqsource::verifier({t});
        EXPECT_TRUE(contient(c.avertissements, QStringLiteral("strictement la plus longue dans 15 "
                                                              "questions sur 15")))
            << texte(c.avertissements);
        EXPECT_TRUE(contient(c.avertissements, QStringLiteral("toutes les trois questions")))
            << texte(c.avertissements);
    }
    // Moves every good answer to the first slot with two short others, so the count by position
    // becomes 15/0/0.
    for (FicheQuestion &r : t.questions) {
        r.Reponses = {r.Reponses[r.bonneReponse() - 1], QStringLiteral("x"), QStringLiteral("y")};
        r.setBonneReponse(1);
    }
    const mvqsource::Constats c = mvqsource::verifier({t});
    EXPECT_TRUE(contient(c.avertissements, QStringLiteral("15/0/0"))) << texte(c.avertissements);
}

TEST(Melanger, BalancesEachThemeKeepsEachQuestionAndIsReproducible)
{
    std::vector<Q> qs;
    // Twenty questions in theme 3 and six in theme 7, so the balance is checked for two sizes.
    for (int i = 0; i < 20; ++i)
        qs.push_back({QStringLiteral("Question %1%2?").arg(i).arg(nb),
                      // Every fifth good answer is too long to stand third.
                      i % 5 == 0 ? QString(60, QChar(u'a' + i)) : QStringLiteral("Bonne %1").arg(i),
                      QStringLiteral("Autre %1").arg(i), QStringLiteral("Encore %1").arg(i)});
    const std::vector<mvqsource::ThemeSource> avant = {theme(3, qs), theme(7, questionsPropres())};

    // avant is kept unchanged so each shuffled question can be compared with where it came from.
    std::vector<mvqsource::ThemeSource> a = avant;
    mvqsource::melanger(a, 11);
    for (size_t k = 0; k < a.size(); ++k) {
        std::array<int, 3> positions{};
        for (size_t i = 0; i < a[k].questions.size(); ++i) {
            const FicheQuestion &r = a[k].questions[i], &o = avant[k].questions[i];
            ++positions[size_t(r.bonneReponse() - 1)];
            // The good answer keeps its text, and the set of three answers is the same, wherever
            // they land.
            EXPECT_EQ(r.Reponses[size_t(r.bonneReponse() - 1)],
                      o.Reponses[size_t(o.bonneReponse() - 1)]);
            EXPECT_EQ(std::multiset<QString>(r.Reponses.begin(), r.Reponses.end()),
                      std::multiset<QString>(o.Reponses.begin(), o.Reponses.end()));
            EXPECT_LE(r.Reponses[2].size(), mvqsource::LgReponse3);
            EXPECT_EQ(r.Question, o.Question);
        }
        const auto [mini, maxi] = std::minmax_element(positions.begin(), positions.end());
        // Positions differ by at most one. For 20 questions that means 7/7/6, and for 6 questions
        // 2/2/2.
        EXPECT_LE(*maxi - *mini, 1) << "theme " << k;
    }

    // Again, or from other starting positions: the same result.
    std::vector<mvqsource::ThemeSource> b = a;
    // Shuffling again with the same seed must change nothing.
    mvqsource::melanger(b, 11);
    std::vector<mvqsource::ThemeSource> c = avant;
    for (FicheQuestion &r : c[0].questions) {
        const int bonne = r.bonneReponse();
        std::rotate(r.Reponses.begin(), r.Reponses.begin() + 1, r.Reponses.end());
        // Rotates each question's answers left by one and follows the good answer. For example,
        // {A, B, C} with the good one at 2 becomes {B, C, A} with it at 1, and a good answer at 1
        // moves to 3.
        r.setBonneReponse(bonne == 1 ? 3 : bonne - 1);
    }
    mvqsource::melanger(c, 11);
    std::vector<mvqsource::ThemeSource> d = avant;
    // Seed 12 must change at least one question, as the check after the loop requires.
    mvqsource::melanger(d, 12);
    bool autreGraine = false;
    for (size_t k = 0; k < a.size(); ++k)
        for (size_t i = 0; i < a[k].questions.size(); ++i) {
            EXPECT_EQ(b[k].questions[i], a[k].questions[i]);
            EXPECT_EQ(c[k].questions[i], a[k].questions[i]);
            autreGraine = autreGraine || !(d[k].questions[i] == a[k].questions[i]);
        }
    EXPECT_TRUE(autreGraine);
}

TEST(Echantillon, DrawsDistinctQuestionsTheSameForTheSameSeed)
{
    const std::vector<mvqsource::ThemeSource> themes = {theme(1, questionsPropres()),
                                                        theme(6, questionsPropres())};
    // Draws 8 of the 12 questions in the two themes with seed 7.
    const QStringList a = mvqsource::echantillon(themes, 7, 8);
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(mvqsource::echantillon(themes, 7, 8), a);
    EXPECT_NE(mvqsource::echantillon(themes, 8, 8), a);
    QStringList lieux;
    // Keeps the text between the first space and the first ']', where each line names its
    // question. Duplicates are then removed.
    for (const QString &l : a)
        lieux << l.section(u']', 0, 0).section(u' ', 1);
    lieux.removeDuplicates();
    EXPECT_EQ(lieux.size(), 8) << texte(a);
    EXPECT_TRUE(a.front().contains(QStringLiteral(" → "))) << texte(a);
    // Asking for more questions than exist returns each of the 12 once.
    EXPECT_EQ(mvqsource::echantillon(themes, 7, 100).size(), 12); // all there are
}

TEST(Melanger, RewritesOnlyTheFilesThatChange)
{
    QTemporaryDir dir;
    // 1-un.txt already has the no-break space before "?", so typography leaves it as it is.
    // 2-deux.txt has an ordinary space before "?".
    const QByteArray propre =
        "theme 1: Un\n\nQ: Qui\u00A0?\nA+: Moi\nA: Toi\nA: Lui\nE: Oui.\nI: MV\n";
    const QByteArray sale =
        "theme 2: Deux\n\nQ: Quoi ?\nA+: Ceci\nA: Cela\nA: Rien\nE: Non.\nI: MV\n";
    for (const auto &[nom, octets] :
         {std::pair{"1-un.txt", propre}, std::pair{"2-deux.txt", sale}}) {
        QFile f(dir.filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QStringList modifies, erreurs;
    ASSERT_TRUE(mvqsource::reecrireDossier(
        dir.path(), [](auto &themes) { mvqsource::typographierThemes(themes); }, modifies, erreurs))
        << texte(erreurs);
    // Only the file whose bytes change is listed and rewritten.
    EXPECT_EQ(modifies, QStringList{QStringLiteral("2-deux.txt")});
    QFile f(dir.filePath(QStringLiteral("2-deux.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Q: Quoi\u00A0?\n"));
}

TEST(Typographie, TheDeliveredTipsAreInFrenchTypography)
{
    QFile f(QStringLiteral(QUESTION_BASE_SOURCES "/../../media/conseils.txt.in"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QByteArray tips = f.readAll();
    // The delivered tips file must already be in its typographic form; the message names the
    // command that writes it.
    EXPECT_EQ(QString::fromUtf8(mvqsource::typographierLignes(tips)), QString::fromUtf8(tips))
        << "run mvqsource typo data/media/conseils.txt.in";
    // Comments keep their plain apostrophes and spaces.
    EXPECT_EQ(mvqsource::typographierLignes("# l'outil : oui\nl'outil : oui\n"),
              QByteArray("# l'outil : oui\nl’outil\u00A0: oui\n"));
}

TEST(Verification, TheDeliveredBaseHasNoError)
{
    std::vector<mvqsource::ThemeSource> themes;
    QStringList erreurs;
    ASSERT_TRUE(mvqsource::lireDossier(kSources, themes, erreurs)) << texte(erreurs);
    const mvqsource::Constats c = mvqsource::verifier(themes);
    // Only errors are checked; the delivered base may still carry warnings.
    EXPECT_TRUE(c.erreurs.isEmpty()) << texte(c.erreurs);
}

// A sound question's clip longer than the shortest time to answer is
// listed, found whatever the case of its name; a shorter one, a missing
// one and a picture are not.
TEST(Verification, ClipsLongerThanTheShortestTimeToAnswerAreListed)
{
    QTemporaryDir dir;
    // A WAV file of `ms` milliseconds: 8 kHz, 8-bit mono, 8000 bytes a second.
    auto wav = [&dir](const QString &nom, int ms) {
        // 8 bytes per millisecond at 8000 one-byte samples a second. For example, 1500 ms gives
        // 12000 bytes.
        const quint32 donnees = quint32(8 * ms);
        QByteArray o("RIFF");
        auto u32 = [&o](quint32 v) {
            for (int i = 0; i < 4; ++i)
                o.append(char((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&o](quint16 v) {
            o.append(char(v & 0xFF));
            o.append(char(v >> 8));
        };
        // The RIFF length counts what follows its own 8 bytes: 36 bytes of header plus the data.
        u32(36 + donnees);
        o.append("WAVEfmt ");
        // A 16-byte PCM format: tag 1, one channel, 8000 Hz, 8000 bytes a second, 1-byte blocks
        // and 8 bits.
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(8000);
        u16(1);
        u16(8);
        o.append("data");
        u32(donnees);
        // 0x80 is silence in unsigned 8-bit PCM.
        o.append(QByteArray(int(donnees), char(0x80)));
        QFile f(dir.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(o);
    };
    wav(QStringLiteral("court.wav"), 1500);
    wav(QStringLiteral("long.wav"), 4200);
    Q longue{QStringLiteral("Quel instrument ?"), QStringLiteral("Le violon"),
             QStringLiteral("La flûte"), QStringLiteral("Le piano")};
    // The copies are taken before longue.question changes, so courte keeps "Quel instrument ?".
    Q courte = longue, absente = longue, image = longue;
    longue.question = QStringLiteral("Combien de notes ?");
    absente.question = QStringLiteral("Quel rythme ?");
    image.question = QStringLiteral("Quel drapeau ?");
    // The four questions use positions 1, 2, 3 and 1, at the lines set in t.lignes below.
    std::vector<FicheQuestion> fiches{fiche(longue), fiche(courte, 2), fiche(absente, 3),
                                      fiche(image)};
    fiches[0].TypeMedia = 2;
    fiches[0].FichierMedia = QStringLiteral("LONG.WAV");
    fiches[1].TypeMedia = 2;
    fiches[1].FichierMedia = QStringLiteral("court.wav");
    fiches[2].TypeMedia = 2;
    fiches[2].FichierMedia = QStringLiteral("absente.wav");
    // The picture refers to the long clip, and only a sound question's clip is measured.
    fiches[3].TypeMedia = 12;
    fiches[3].FichierMedia = QStringLiteral("long.wav");
    mvqsource::ThemeSource t;
    t.fichier = QStringLiteral("5-musique.txt");
    t.questions = fiches;
    t.lignes = {3, 11, 19, 27};
    const QStringList a = mvqsource::verifierClips({t}, dir.path());
    ASSERT_EQ(a.size(), 1) << texte(a);
    // 4200 ms is shown as "4,2 s"; the 1500 ms clip stays below the 3 s quoted, so it is not
    // listed.
    EXPECT_EQ(a[0], QStringLiteral("5-musique.txt:3: l'extrait « LONG.WAV » dure 4,2 s, plus que "
                                   "le temps pour répondre le plus court (3 s) : difficile de "
                                   "répondre une fois qu'il est fini"));
}
