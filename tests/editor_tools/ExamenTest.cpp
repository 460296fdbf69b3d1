// SPDX-License-Identifier: GPL-3.0-or-later
// Paper exams: the choice of questions, the versions and their key, the
// typography and the cut into pages, without drawing; then the PDF read
// back as text (pdftotext), from the rules, from the window and from the
// command line.
#include "Examen.h"
#include "Empreinte.h"
#include "ExamenPdf.h"
#include "Fakes.h"
#include "FormEdit.h"
#include "FormExamen.h"
#include "Form_export.h"
#include "Outils.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <map>
#include <numeric>
#include <set>

namespace
{

// Question n of theme `theme`: "Question n ?", answers "Réponse a de n",
// "Réponse b de n", "Réponse c de n", the good one `1 + n % 3`.
FicheQuestion carte(int n, int theme = 0, const QString &suite = {})
{
    // Card n of the given theme, with `suite` appended to its question. The good answer is 1 + n %
    // 3, so its letter is 'a' + n % 3: card 8 gives 1 + 2 = 3, "Réponse c de 8". The PDF tests
    // check printed keys against this letter.
    FicheQuestion f;
    f.Question = QStringLiteral("Question %1 ?").arg(n) + suite;
    const char lettres[3] = {'a', 'b', 'c'};
    for (int k = 0; k < 3; ++k)
        f.Reponses[k] =
            QStringLiteral("Réponse %1 de %2").arg(QChar::fromLatin1(lettres[k])).arg(n);
    f.setBonneReponse(1 + n % 3);
    f.NumTheme = std::uint8_t(theme);
    f.Auteur = QStringLiteral("TST");
    return f;
}

// Concatenates each card's encoded record in vector order, so index i becomes card i + 1 of the
// file bytes that examen::choisir reads.
QByteArray encoder(const std::vector<FicheQuestion> &fiches)
{
    QByteArray b;
    for (const FicheQuestion &f : fiches)
        b += f.encode();
    return b;
}

// Theme i gets noms[i]. Indexes past the list keep whatever a default TableThemes holds.
TableThemes themesDe(const QStringList &noms)
{
    TableThemes t;
    for (int i = 0; i < noms.size(); ++i)
        t.setNom(i, noms[i]);
    return t;
}

// The selected cards' numbers in selection order. Comparing these lists checks both which cards
// are kept and their order.
std::vector<int> numeros(const examen::Selection &s)
{
    std::vector<int> v;
    for (const auto &q : s.questions)
        v.push_back(int(q.numero));
    return v;
}

} // namespace

// Toutes keeps 1, 2, 4, 5, 8 and 9. Card 3 carries a WAV sound and card 6 a video, so both drop
// out. Card 7 has no good answer. Card 8 stays with two answers left.
TEST(Examen, ChoisitLesQuestionsImprimables)
{
    std::vector<FicheQuestion> f;
    // (n - 1) / 3 gives cards 1–3 theme 0, cards 4–6 theme 1 and cards 7–9 theme 2.
    for (int n = 1; n <= 9; ++n)
        f.push_back(carte(n, (n - 1) / 3)); // themes 0, 0, 0, 1, 1, 1, 2, 2, 2
    f[1].Marque = 1;
    f[4].Marque = 1;
    f[2].TypeMedia = 2; // a WAV sound
    f[2].FichierMedia = QStringLiteral("SON.WAV");
    f[5].TypeMedia = 4; // a video
    f[5].FichierMedia = QStringLiteral("FILM.AVI");
    f[6].setBonneReponse(0);  // no good answer
    // Card 8's good answer is c, since 1 + 8 % 3 = 3. Clearing a leaves b and c, so the good one
    // moves to index 1 of the kept answers.
    f[7].Reponses[0].clear(); // two answers still make a question
    const QByteArray cartes = encoder(f);
    const TableThemes themes = themesDe({"Un", "Deux", "Trois"});

    struct Cas {
        examen::Choix choix;
        std::vector<int> themes;
        std::vector<int> attendus;
    };
    // Marquees keeps cards 2 and 5 (f[1] and f[4]). Themes {1, 2} takes cards 4–9 minus the video
    // card 6 and the answerless card 7.
    const Cas cas[] = {
        {examen::Choix::Toutes, {}, {1, 2, 4, 5, 8, 9}},
        {examen::Choix::Marquees, {}, {2, 5}},
        {examen::Choix::Themes, {1, 2}, {4, 5, 8, 9}},
    };
    for (const Cas &c : cas) {
        examen::Options o;
        o.choix = c.choix;
        o.themes = c.themes;
        const auto s = examen::choisir(cartes, themes, o, QString());
        EXPECT_TRUE(s.erreur.isEmpty()) << s.erreur.toStdString();
        EXPECT_EQ(numeros(s), c.attendus) << int(c.choix);
    }
    // Index 4 of this selection is card 8, as in the Toutes list, so default options keep the same
    // six. They count two sound or video cards and one incomplete card.
    examen::Options o;
    const auto s = examen::choisir(cartes, themes, o, QString());
    EXPECT_EQ(s.sonsVideos, 2);
    EXPECT_EQ(s.incompletes, 1);
    EXPECT_EQ(examen::avis(s),
              QStringLiteral("2 questions avec son ou vidéo sont laissées de côté (elles ne "
                             "s'impriment pas).\n1 question sans bonne réponse ou avec moins de "
                             "deux réponses est laissée de côté."));
    // The good answer keeps its place among the answers that are filled.
    const auto &q8 = s.questions[4];
    ASSERT_EQ(q8.numero, 8);
    EXPECT_EQ(q8.reponses.size(), 2);
    EXPECT_EQ(q8.reponses[q8.bonne], QStringLiteral("Réponse c de 8"));
    EXPECT_EQ(q8.bonne, 1);
    // The question carries the card's fingerprint from historique::empreinte. examen::identite
    // turns it into the eight characters printed in the key.
    EXPECT_EQ(q8.empreinte, historique::empreinte(f[7]));
    EXPECT_EQ(examen::identite(q8.empreinte).size(), 8);

    // The grid holds 180 questions on its first page.
    std::vector<FicheQuestion> beaucoup(181, carte(1));
    examen::Options grille;
    grille.grille = true;
    EXPECT_TRUE(examen::choisir(encoder(beaucoup), themes, grille, QString())
                    .erreur.startsWith(QStringLiteral("La grille de réponses tient en première "
                                                      "page jusqu'à 180 questions, et 181 sont")));
    beaucoup.pop_back();
    EXPECT_TRUE(examen::choisir(encoder(beaucoup), themes, grille, QString()).erreur.isEmpty());

    // Nothing for paper, and more drawn than there are.
    o.choix = examen::Choix::Themes;
    o.themes = {3};
    EXPECT_EQ(examen::choisir(cartes, themes, o, QString()).erreur,
              QStringLiteral("Aucune question de ce choix ne peut être imprimée : il faut une "
                             "question avec au moins deux réponses dont la bonne, sans son ni "
                             "vidéo."));
    // Theme 0 has cards 1, 2 and 3, but card 3 has a sound. Only 2 are printable against 3 drawn
    // per theme, and the message names the theme from the table ("Un").
    o.choix = examen::Choix::Tirage;
    o.themes = {0, 1};
    o.nombreParTheme = 3;
    EXPECT_EQ(examen::choisir(cartes, themes, o, QString()).erreur,
              QStringLiteral("Le thème « Un » n'a que 2 questions pour le papier, 3 demandées : "
                             "choisissez un nombre plus petit."));
}

// n % 4 spreads the 40 cards as 10 per theme, enough to draw 3 from each of themes 1 and 3 even
// with an empty theme table.
TEST(Examen, LeTirageParThemeSuitLaGraine)
{
    std::vector<FicheQuestion> f;
    for (int n = 1; n <= 40; ++n)
        f.push_back(carte(n, n % 4));
    const QByteArray cartes = encoder(f);
    examen::Options o;
    o.choix = examen::Choix::Tirage;
    o.nombreParTheme = 3;
    o.themes = {1, 3};
    o.graine = 77;
    const auto a = examen::choisir(cartes, TableThemes(), o, QString());
    ASSERT_TRUE(a.erreur.isEmpty());
    std::map<int, int> parTheme;
    for (const auto &q : a.questions)
        ++parTheme[q.theme];
    EXPECT_EQ(parTheme, (std::map<int, int>{{1, 3}, {3, 3}}));
    // The same seed must repeat the draw exactly. Across seeds 1 to 5, at least two draws must
    // differ.
    EXPECT_EQ(numeros(examen::choisir(cartes, TableThemes(), o, QString())), numeros(a));
    std::set<std::vector<int>> tirages;
    for (std::uint64_t g = 1; g <= 5; ++g) {
        o.graine = g;
        tirages.insert(numeros(examen::choisir(cartes, TableThemes(), o, QString())));
    }
    EXPECT_GT(tirages.size(), 1u);
}

// n % 3 sets the themes used by the section check at the end.
TEST(Examen, LesVersionsMelangentLesMemesQuestions)
{
    std::vector<FicheQuestion> f;
    for (int n = 1; n <= 12; ++n)
        f.push_back(carte(n, n % 3));
    const QByteArray cartes = encoder(f);
    examen::Options o;
    o.versions = 4;
    o.graine = 2024;
    const auto s = examen::choisir(cartes, TableThemes(), o, QString());
    const auto v = examen::versions(s, o);
    ASSERT_EQ(v.size(), 4u);
    std::set<std::vector<int>> ordres;
    for (const auto &version : v) {
        std::vector<int> ordre;
        // Each place gives the question as an index into s.questions, `ordre` as the printed order
        // of its answers, and `bonne` as the good answer's printed position. So ordre[bonne] must
        // point back at the question's own good answer.
        for (const auto &p : version.places) {
            ordre.push_back(p.question);
            const auto &q = s.questions[p.question];
            // The key's place names the good answer's text.
            EXPECT_EQ(q.reponses[p.ordre[p.bonne]], q.reponses[q.bonne]);
        }
        std::vector<int> trie = ordre;
        std::sort(trie.begin(), trie.end());
        EXPECT_EQ(trie, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        ordres.insert(ordre);
        const auto cle = examen::corrige(s, version, o);
        ASSERT_EQ(cle.size(), 12u);
        // The key is 1-based: a good answer printed first is written as 1.
        EXPECT_EQ(cle[3].reponse, version.places[3].bonne + 1);
        EXPECT_EQ(cle[3].identite,
                  examen::identite(s.questions[version.places[3].question].empreinte));
    }
    // Each of the four versions must order the twelve questions differently. Versions are lettered
    // from A.
    EXPECT_EQ(ordres.size(), 4u);
    EXPECT_EQ(v[0].lettre, u'A');
    EXPECT_EQ(v[3].lettre, u'D');

    // The same seed, the same versions; no shuffling, the file's order.
    const auto encore = examen::versions(s, o);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 12; ++j) {
            EXPECT_EQ(encore[i].places[j].question, v[i].places[j].question);
            EXPECT_EQ(encore[i].places[j].ordre, v[i].places[j].ordre);
        }
    // With both shuffles off, every version keeps the file's order and answers 0, 1, 2.
    o.melangerQuestions = false;
    o.melangerReponses = false;
    for (const auto &version : examen::versions(s, o))
        for (int j = 0; j < 12; ++j) {
            EXPECT_EQ(version.places[j].question, j);
            EXPECT_EQ(version.places[j].ordre, (std::vector<int>{0, 1, 2}));
        }

    // Sections: each theme together, in theme order.
    o.melangerQuestions = true;
    o.sections = true;
    for (const auto &version : examen::versions(s, o)) {
        std::vector<int> themes;
        for (const auto &p : version.places)
            themes.push_back(s.questions[p.question].theme);
        // With sections, themes must not decrease along a version. Questions are only shuffled
        // within their theme.
        EXPECT_TRUE(std::is_sorted(themes.begin(), themes.end()));
    }
}

// A space before ? ! : ; becomes, or is added as, a no-break space. An existing no-break space
// stays. 10:30 and the colon of a URL are untouched. "?!" takes one space before the pair, and a
// closing guillemet is followed by one too.
TEST(Examen, TypographieFrancaise)
{
    const QChar nb(0x00A0);
    const struct {
        QString avant, apres;
    } cas[] = {
        {"Qui est-ce?", QStringLiteral("Qui est-ce") + nb + "?"},
        {"Qui est-ce ?", QStringLiteral("Qui est-ce") + nb + "?"},
        {QStringLiteral("Déjà") + nb + "!", QStringLiteral("Déjà") + nb + "!"},
        {"Trois choses: le pain; le vin!",
         QStringLiteral("Trois choses") + nb + ": le pain" + nb + "; le vin" + nb + "!"},
        {"Il est 10:30 ?", QStringLiteral("Il est 10:30") + nb + "?"},
        {"Voir http://exemple.fr", "Voir http://exemple.fr"},
        {"Quoi?!", QStringLiteral("Quoi") + nb + "?!"},
        {"« Oui »?", QStringLiteral("« Oui »") + nb + "?"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(examen::typographier(c.avant), c.apres) << c.avant.toStdString();
}

// Each block goes on the page that still has room; `premiere` is the first page's height and
// `page` that of the others. For {40, 40, 40} on 100, 40 + 40 = 80 fits but 120 does not, so the
// third block starts page 1.
TEST(Examen, PaginationSansCouperDeBloc)
{
    const struct {
        std::vector<double> hauteurs;
        double premiere, page;
        std::vector<bool> forces;
        // The forced break at index 1 puts block 1 on a new page even though 10 + 10 fits.
        std::vector<int> pages;
    } cas[] = {
        {{30, 30, 30}, 100, 100, {}, {0, 0, 0}},
        {{40, 40, 40}, 100, 100, {}, {0, 0, 1}},
        {{40, 40, 40}, 50, 100, {}, {0, 1, 1}},
        // Taller than a page: a page of its own, the next block after it.
        {{20, 150, 20}, 100, 100, {}, {0, 1, 2}},
        {{150}, 100, 100, {}, {0}},
        {{10, 10, 10}, 100, 100, {false, true, false}, {0, 1, 1}},
    };
    for (const auto &c : cas)
        EXPECT_EQ(examen::paginer(c.hauteurs, c.premiere, c.page, c.forces), c.pages);
}

// --themes is 1-based and comes back sorted: "2,1" gives {0, 1}. With --nombre the choice becomes
// Tirage; --themes alone gives Themes.
TEST(Examen, ArgumentsDeLaLigneDeCommande)
{
    QString erreur;
    const auto o = examen::lireArguments(
        {"--versions", "3", "--graine", "42", "--themes", "2,1", "--nombre", "4", "--sections",
         "--grille", "--corrige-separe", "--letter", "--titre", "Contrôle", "--points", "2"},
        &erreur);
    ASSERT_TRUE(o) << erreur.toStdString();
    EXPECT_EQ(o->versions, 3);
    EXPECT_EQ(o->graine, 42u);
    EXPECT_EQ(o->themes, (std::vector<int>{0, 1}));
    EXPECT_EQ(o->choix, examen::Choix::Tirage);
    EXPECT_EQ(o->nombreParTheme, 4);
    EXPECT_TRUE(o->sections && o->grille && o->corrigeSepare && o->letter);
    EXPECT_EQ(o->titre, QStringLiteral("Contrôle"));
    EXPECT_EQ(o->points, 2);
    EXPECT_EQ(examen::lireArguments({"--themes", "3"}, &erreur)->choix, examen::Choix::Themes);
    EXPECT_EQ(examen::lireArguments({"--marquees"}, &erreur)->choix, examen::Choix::Marquees);
    // Each list must be refused with an error text. One of them combines --marquees with --themes.
    for (const QStringList &faux :
         {QStringList{"--versions", "27"}, QStringList{"--versions"}, QStringList{"--themes", "10"},
          QStringList{"--graine", "-1"}, QStringList{"--inconnue"},
          QStringList{"--marquees", "--themes", "1"}}) {
        erreur.clear();
        EXPECT_FALSE(examen::lireArguments(faux, &erreur)) << faux.join(' ').toStdString();
        EXPECT_FALSE(erreur.isEmpty());
    }
    // The key's path is the exam's with "-corrige" before the extension.
    EXPECT_EQ(examen::cheminCorrige("/tmp/examen.pdf"), QStringLiteral("/tmp/examen-corrige.pdf"));
}

// ---- the PDF read back

namespace
{

// Empty when pdftotext is not on the PATH, which makes each PDF test skip.
QString pdftotext()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// -layout keeps the printed columns, and "-" sends the text to standard output. Both no-break
// spaces (U+00A0 and the narrow U+202F) become plain spaces, so the regexes' " +" also matches the
// spaces typographier adds.
QString texteDe(const QString &pdf)
{
    QProcess p;
    p.start(pdftotext(), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0x00A0), u' ')
        .replace(QChar(0x202F), u' ');
}

// Collapses runs of spaces and tabs left by -layout, so a phrase can be searched whatever column
// padding it got.
QString simple(QString t)
{
    return t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// What the pages say: per version, the questions in printed order, the
// answers' letters in printed order for each question, its page; the key.
struct Lu {
    // Per version letter, the card numbers of the questions in the order they are printed.
    std::map<QChar, std::vector<int>> ordre;
    std::map<QChar, std::map<int, QString>> reponses;      // "bca"
    std::map<QChar, std::map<int, std::set<int>>> pages;   // pages where a question's lines are
    std::map<QChar, std::vector<std::pair<int, int>>> cle; // number, answer
};

// Pages are split on the form feed pdftotext writes between pages. Pages with neither a key
// heading nor a version header are skipped.
Lu lire(const QString &texte)
{
    Lu lu;
    const QStringList pages = texte.split(u'\f');
    static const QRegularExpression reCle(QStringLiteral("Corrigé — Version ([A-Z])"));
    static const QRegularExpression reVersion(QStringLiteral("— Version ([A-Z]) — page"));
    static const QRegularExpression reQuestion(QStringLiteral("^\\s*\\d+\\.\\s+Question (\\d+) "));
    static const QRegularExpression reReponse(QStringLiteral("([123]) +Réponse ([abc]) de (\\d+)"));
    static const QRegularExpression reLigneCle(
        QStringLiteral("(\\d+) +([123]) +([0-9A-F]{8}) +(\\d+)"));
    for (int numeroPage = 0; numeroPage < pages.size(); ++numeroPage) {
        const QString &page = pages[numeroPage];
        // Key pages are tested first and left with `continue`, so their lines are never read as
        // questions. Each key line gives the printed number, the answer's place, the
        // eight-character identity and a last number; only the first two are kept.
        if (const auto m = reCle.match(page); m.hasMatch()) {
            const QChar v = m.captured(1)[0];
            for (auto it = reLigneCle.globalMatch(page); it.hasNext();) {
                const auto l = it.next();
                lu.cle[v].push_back({l.captured(1).toInt(), l.captured(2).toInt()});
            }
            continue;
        }
        const auto m = reVersion.match(page);
        if (!m.hasMatch())
            continue;
        const QChar v = m.captured(1)[0];
        // A question line starts with its printed number and a dot, then "Question N", where N is
        // the card number. Several answers may share one line, hence globalMatch. Each answer
        // appends its letter, so a printed b, c, a reads "bca".
        for (const QString &ligne : page.split(u'\n')) {
            if (const auto q = reQuestion.match(ligne); q.hasMatch()) {
                lu.ordre[v].push_back(q.captured(1).toInt());
                // A page is recorded for the question line and for each answer line, so a block
                // split across pages shows two pages.
                lu.pages[v][q.captured(1).toInt()].insert(numeroPage);
            }
            for (auto it = reReponse.globalMatch(ligne); it.hasNext();) {
                const auto r = it.next();
                const int n = r.captured(3).toInt();
                lu.reponses[v][n] += r.captured(2);
                lu.pages[v][n].insert(numeroPage);
            }
        }
    }
    return lu;
}

// A picture of w x h pixels at `chemin`.
void image(const QString &chemin, int w, int h)
{
    // A uniform picture saved as JPG. A failed ASSERT here only returns from this helper.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(chemin, "JPG"));
}

} // namespace

// Numbers above 100 check that three-digit numbers keep their column. The long questions and
// pictures force many page breaks for the one-page-per-question check.
TEST(ExamenPdf, ChaqueVersionEtSonCorrige)
{
    if (pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TempProgramDir dir;
    QDir().mkpath(dir.file("BASE"));
    image(dir.file("BASE/CARRE.JPG"), 200, 200);
    // Past 100: the numbers of three digits keep their column.
    constexpr int N = 104;
    std::vector<FicheQuestion> f;
    for (int n = 1; n <= N; ++n) {
        // Long questions and pictures: many page breaks to fall between.
        FicheQuestion c = carte(n, n % 3,
                                n % 4 == 0 ? QStringLiteral(" Une question longue qui continue sur "
                                                            "plusieurs lignes pour voir si elle "
                                                            "reste entière avec ses réponses.")
                                           : QString());
        // Every fifth card carries a picture code from 10 to 13 pointing at the 200 × 200 picture
        // in BASE.
        if (n % 5 == 0) {
            c.TypeMedia = std::int16_t(10 + n % 4);
            c.FichierMedia = QStringLiteral("CARRE.JPG");
        }
        f.push_back(c);
    }
    // Card 7 points at a picture that does not exist. The PDF is still written, and the miss is
    // reported as "question 7 (ABSENT.JPG)" and printed as "image manquante".
    f[6].FichierMedia = QStringLiteral("ABSENT.JPG");
    f[6].TypeMedia = 11;
    examen::Options o;
    o.versions = 3;
    o.graine = 31;
    o.grille = true;
    o.ecole = QStringLiteral("Collège Jules-Ferry");
    o.classe = QStringLiteral("4e B");
    o.date = QStringLiteral("14/12/2026");
    o.titre = QStringLiteral("Contrôle: culture générale");
    const QByteArray cartes = encoder(f);
    const TableThemes themes = themesDe({"Un", "Deux", "Trois"});
    // The last argument is the folder where the pictures are looked up; the other tests pass an
    // empty one.
    auto s = examen::choisir(cartes, themes, o, dir.file("BASE"));
    ASSERT_TRUE(s.erreur.isEmpty());
    examen::Document d(s, o, themes);
    const auto r = examen::ecrirePdf(d, dir.file("examen.pdf"));
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(r.imagesManquantes, QStringList{QStringLiteral("question 7 (ABSENT.JPG)")});

    const QString texte = texteDe(dir.file("examen.pdf"));
    const Lu lu = lire(texte);
    ASSERT_EQ(lu.ordre.size(), 3u) << texte.toStdString();
    std::set<std::vector<int>> ordres;
    for (const auto &[v, ordre] : lu.ordre) {
        std::vector<int> trie = ordre;
        std::sort(trie.begin(), trie.end());
        std::vector<int> tous(N);
        std::iota(tous.begin(), tous.end(), 1);
        EXPECT_EQ(trie, tous) << "version " << v.toLatin1();
        ordres.insert(ordre);
        // The key says, for each number, the place of the good answer as printed.
        const auto &cle = lu.cle.at(v);
        ASSERT_EQ(cle.size(), std::size_t(N)) << "version " << v.toLatin1();
        for (const auto &[numero, reponse] : cle) {
            // Key number k is the k-th printed question, so ordre[k - 1] gives its card. That
            // card's good letter is 'a' + card % 3, and it must sit at the printed place the key
            // names.
            const int question = ordre[numero - 1];
            const QString lettres = lu.reponses.at(v).at(question);
            ASSERT_EQ(lettres.size(), 3) << question;
            const QChar bonne = QChar(u'a' + (question % 3));
            EXPECT_EQ(lettres[reponse - 1], bonne) << "version " << v.toLatin1() << " n°" << numero;
        }
        // No question's lines on two pages.
        for (const auto &[question, pages] : lu.pages.at(v))
            EXPECT_EQ(pages.size(), 1u) << "question " << question << " version " << v.toLatin1();
    }
    EXPECT_EQ(ordres.size(), 3u);
    EXPECT_GE(texte.count(u'\f'), 9);

    // Matched after simple(), so padding cannot split a phrase. The title "Contrôle: culture
    // générale" is expected as "Contrôle : culture générale" because typographier adds a space
    // that texteDe turned plain. "total : 104 points" means one point for each of the 104
    // questions here.
    const QString t = simple(texte);
    for (const char *attendu :
         {"École : Collège Jules-Ferry", "Date : 14/12/2026", "Classe : 4e B", "Version B",
          "Contrôle : culture générale", "Nom : ……", "Prénom : ……", "Classe : ……",
          "Grille de réponses", "image manquante",
          "Graine : 31 — 104 questions — total : 104 points",
          "Contrôle : culture générale — Corrigé — Version C"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu;

    // The same seed, the same text; another seed, another exam.
    examen::Document encore(s, o, themes);
    ASSERT_TRUE(examen::ecrirePdf(encore, dir.file("encore.pdf")).ok);
    EXPECT_EQ(texteDe(dir.file("encore.pdf")), texte);
    o.graine = 32;
    examen::Document autre(s, o, themes);
    ASSERT_TRUE(examen::ecrirePdf(autre, dir.file("autre.pdf")).ok);
    EXPECT_NE(texteDe(dir.file("autre.pdf")), texte);
}

TEST(ExamenPdf, CorrigeSepareEtEchecDEcriture)
{
    if (pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TempProgramDir dir;
    std::vector<FicheQuestion> f;
    for (int n = 1; n <= 5; ++n)
        f.push_back(carte(n));
    examen::Options o;
    o.corrigeSepare = true;
    o.versions = 2;
    o.sections = true;
    o.letter = true;
    const auto s = examen::choisir(encoder(f), themesDe({"Histoire"}), o, QString());
    examen::Document d(s, o, themesDe({"Histoire"}));
    const auto r = examen::ecrirePdf(d, dir.file("sujet.pdf"));
    ASSERT_TRUE(r.ok);
    // With corrigeSepare the key goes to the "-corrige" file beside the exam. The exam itself has
    // no "Corrigé", and the key file holds one key per version (2).
    EXPECT_EQ(r.corrige, dir.file("sujet-corrige.pdf"));
    const QString sujet = texteDe(dir.file("sujet.pdf"));
    EXPECT_FALSE(sujet.contains("Corrigé"));
    EXPECT_TRUE(sujet.contains("Histoire"));
    EXPECT_EQ(lire(texteDe(r.corrige)).cle.size(), 2u);

    // A folder that cannot take the file: said, nothing left behind.
    const QString ailleurs = dir.file("absent/sujet.pdf");
    // The missing folder makes the write fail with a message naming the file, and nothing is
    // created there.
    const auto e = examen::ecrirePdf(d, ailleurs);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.erreur.startsWith(QStringLiteral("Le fichier sujet.pdf n'a pas pu être écrit")))
        << e.erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ailleurs));
    // A full disk (a file may not grow past 4 000 bytes: EFBIG, as ENOSPC):
    // said, the old file whole, no scratch file left.
    const QByteArray ancien = dir.read("sujet.pdf");
    {
        rlimit avant{};
        ::getrlimit(RLIMIT_FSIZE, &avant);
        // Past RLIMIT_FSIZE a write raises SIGXFSZ, which would end the test process. Ignored, it
        // fails with EFBIG instead. Both the limit and the signal are restored before the checks.
        const auto signalAvant = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = avant;
        r.rlim_cur = 4000;
        ::setrlimit(RLIMIT_FSIZE, &r);
        const auto plein = examen::ecrirePdf(d, dir.file("sujet.pdf"));
        ::setrlimit(RLIMIT_FSIZE, &avant);
        std::signal(SIGXFSZ, signalAvant);
        EXPECT_FALSE(plein.ok);
        EXPECT_TRUE(
            plein.erreur.startsWith(QStringLiteral("Le fichier sujet.pdf n'a pas pu être écrit")))
            << plein.erreur.toStdString();
    }
    // The failed write left the previous sujet.pdf byte for byte and no ".tmp" file in the folder.
    EXPECT_EQ(dir.read("sujet.pdf"), ancien);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);

    // Cancelled from the progress bar: the old file stays whole.
    const QByteArray avant = dir.read("sujet.pdf");
    // The progress callback returns false once `fait` reaches 3, which cancels the write. The
    // result is marked annule and the old file stays.
    const auto c =
        examen::ecrirePdf(d, dir.file("sujet.pdf"), [](int fait, int) { return fait < 3; });
    EXPECT_TRUE(c.annule);
    EXPECT_EQ(dir.read("sujet.pdf"), avant);
}

// ---- the window and the command line

namespace
{

// The whole editor window on a fake platform, with the themes "Sciences" (0) and "Histoire" (1).
struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    TempProgramDir dossier;
    std::unique_ptr<FormEdit> fenetre;

    FormEdit &ouvrir(const std::vector<FicheQuestion> &cartes)
    {
        dossier.writeQuestions(QStringLiteral("BASE.MVQ"), cartes);
        dossier.writeThemes(QStringLiteral("BASE.MVQ"),
                            {QStringLiteral("Sciences"), QStringLiteral("Histoire")});
        fenetre = std::make_unique<FormEdit>(plateforme.platform(), dossier.path());
        brancherOutils(*fenetre);
        // As a user finds it: on screen, what waited for its first paint
        // done (the initials reminder), its lock taken.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        // processEvents runs what was queued for the first paint. The dialogs are then cleared, so
        // each test counts only its own messages.
        fenetre->session().attendreVerrou();
        QCoreApplication::processEvents();
        plateforme.dialogs.clear();
        return *fenetre;
    }
    // Opens the tools with Command1, then the exam window from the transfer window. The result may
    // be null, which the tests assert against.
    FormExamen *examen()
    {
        control<QPushButton>(*fenetre, "Command1")->click();
        Outils &o = *fenetre->findChild<Outils *>(QStringLiteral("Outils"));
        control<QPushButton>(*o.transfert(), "BoutExamen")->click();
        return o.transfert()->examen();
    }
};

// n % 2 puts even cards in Sciences and odd ones in Histoire. Card 4 carries an MP3, so 15 cards
// are printable, and Sciences has 8 - 1 = 7.
std::vector<FicheQuestion> base()
{
    std::vector<FicheQuestion> f;
    for (int n = 1; n <= 16; ++n)
        f.push_back(carte(n, n % 2));
    f[3].TypeMedia = 3; // an MP3 sound
    f[3].FichierMedia = QStringLiteral("SON.MP3");
    return f;
}

} // namespace

TEST(ExamenFenetre, LaFenetreEtLaLigneDeCommandeImprimentLeMemeTexte)
{
    if (pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    Editeur e;
    e.ouvrir(base());
    FormExamen *x = e.examen();
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->isVisible());
    EXPECT_EQ(control<QLabel>(*x, "LabelAvis")->text(),
              QStringLiteral("15 question(s) retenue(s) pour le papier.\n1 question avec son ou "
                             "vidéo est laissée de côté (elle ne s'imprime pas)."));
    control<QSpinBox>(*x, "SpinVersions")->setValue(3);
    control<QLineEdit>(*x, "TextGraine")->setText("4321");
    control<QCheckBox>(*x, "CheckSections")->setChecked(true);
    control<QCheckBox>(*x, "CheckGrille")->setChecked(true);
    // Choice 3 with 6 per theme draws 6 from each of the two themes, which the message reports as
    // 12 questions. The command line below asks for the same with --nombre 6 and --letter.
    control<QRadioButton>(*x, "OptionQuestions", 3)->click();
    control<QSpinBox>(*x, "SpinNombre")->setValue(6);
    control<QLineEdit>(*x, "TextEcole")->setText(QStringLiteral("École du Centre"));
    control<QLineEdit>(*x, "TextClasse")->setText(QStringLiteral("CM2"));
    control<QLineEdit>(*x, "TextDate")->setText(QStringLiteral("3 mars"));
    control<QLineEdit>(*x, "TextTitre")->setText(QStringLiteral("Révisions"));
    control<QRadioButton>(*x, "OptionPapier", 1)->click();
    EXPECT_EQ(control<QLabel>(*x, "LabelVersions")->text(), QStringLiteral("(versions A à C)"));

    e.plateforme.printer.pdfPath = e.dossier.file("fenetre.pdf");
    control<QPushButton>(*x, "BoutPdf")->click();
    EXPECT_EQ(e.plateforme.printer.pdfBoxes,
              QStringList{QStringLiteral("Enregistrer l'examen en PDF")});
    ASSERT_EQ(e.plateforme.dialogs.texts().size(), 1u)
        << e.plateforme.dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(
        e.plateforme.dialogs.texts()[0],
        QStringLiteral("L'examen (12 questions, 3 version(s)) est enregistré dans fenetre.pdf."));

    QProcess p;
    // Runs the program at MVQSOURCE with the "examen" command and the window's settings. It must
    // exit 0, report the left-out sound card on standard error, and print the same text as the
    // window.
    p.start(QStringLiteral(MVQSOURCE), {"examen",
                                        e.dossier.file("BASE.MVQ"),
                                        e.dossier.file("ligne.pdf"),
                                        "--versions",
                                        "3",
                                        "--graine",
                                        "4321",
                                        "--sections",
                                        "--grille",
                                        "--nombre",
                                        "6",
                                        "--letter",
                                        "--ecole",
                                        QStringLiteral("École du Centre"),
                                        "--classe",
                                        "CM2",
                                        "--date",
                                        "3 mars",
                                        "--titre",
                                        QStringLiteral("Révisions")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("1 question avec son ou vidéo est laissée de côté")));
    const QString fenetre = texteDe(e.dossier.file("fenetre.pdf"));
    EXPECT_TRUE(fenetre.contains(QStringLiteral("Sciences")));
    EXPECT_EQ(texteDe(e.dossier.file("ligne.pdf")), fenetre);

    // The preview draws the same pages.
    control<QPushButton>(*x, "BoutApercu")->click();
    EXPECT_EQ(e.plateforme.printer.previewTitles,
              QStringList{QStringLiteral("Aperçu de l'examen")});
    e.dossier.write("apercu.pdf", e.plateforme.printer.previewPdf);
    EXPECT_EQ(texteDe(e.dossier.file("apercu.pdf")), fenetre);
}

TEST(ExamenFenetre, MessagesClairs)
{
    Editeur e;
    e.ouvrir(base());
    FormExamen *x = e.examen();
    ASSERT_NE(x, nullptr);
    control<QRadioButton>(*x, "OptionQuestions", 3)->click();
    // 9 per theme is more than the 7 printable Sciences cards. The error shows on the first line
    // of LabelAvis, and the preview is refused with a message instead.
    control<QSpinBox>(*x, "SpinNombre")->setValue(9);
    EXPECT_EQ(control<QLabel>(*x, "LabelAvis")->text().section(u'\n', 0, 0),
              QStringLiteral("Le thème « Sciences » n'a que 7 questions pour le papier, 9 "
                             "demandées : choisissez un nombre plus petit."));
    control<QPushButton>(*x, "BoutApercu")->click();
    EXPECT_TRUE(e.plateforme.printer.previewTitles.isEmpty());
    ASSERT_EQ(e.plateforme.dialogs.texts().size(), 1u)
        << e.plateforme.dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(
        e.plateforme.dialogs.texts()[0].startsWith(QStringLiteral("Le thème « Sciences »")));

    // Nothing marked: nothing for paper.
    e.plateforme.dialogs.clear();
    // Choice 1 with no marked card in base() leaves nothing printable. One message is shown and no
    // PDF is written.
    control<QRadioButton>(*x, "OptionQuestions", 1)->click();
    e.plateforme.printer.pdfPath = e.dossier.file("rien.pdf");
    control<QPushButton>(*x, "BoutPdf")->click();
    ASSERT_EQ(e.plateforme.dialogs.texts().size(), 1u)
        << e.plateforme.dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(e.plateforme.dialogs.texts()[0].startsWith(
        QStringLiteral("Aucune question de ce choix ne peut être imprimée")));
    EXPECT_FALSE(e.dossier.exists("rien.pdf"));

    // Closing gives the printing window back.
    control<QPushButton>(*x, "BoutFermer")->click();
    Outils &o = *e.fenetre->findChild<Outils *>(QStringLiteral("Outils"));
    EXPECT_TRUE(o.transfert()->isEnabled());
}
