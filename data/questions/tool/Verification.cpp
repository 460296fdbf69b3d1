// SPDX-License-Identifier: GPL-3.0-or-later
#include "Verification.h"

#include "DurableFile.h"
#include "DureeSon.h"
#include "Fichiers.h"
#include "GenreMedia.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <random>

namespace mvqsource
{
namespace
{

constexpr QChar Insecable(0x00A0);

QString ou(const ThemeSource &t, size_t i)
{
    return QStringLiteral("%1:%2").arg(t.fichier).arg(t.lignes[i]);
}

// ---------------------------------------------------------------------------
// Words

// Lower case, no accents, ligatures spelt out, anything but letters and
// digits turned into single spaces.
QString plier(const QString &texte)
{
    QString t = texte.toCaseFolded();
    t.replace(QStringLiteral("œ"), QStringLiteral("oe")).replace(QStringLiteral("æ"), "ae");
    QString out;
    out.reserve(t.size());
    for (const QChar c : t.normalized(QString::NormalizationForm_KD)) {
        if (c.isMark())
            continue;
        out += c.isLetterOrNumber() ? c : QChar(u' ');
    }
    return out.simplified();
}

// Lower case, only letters (accents kept) and digits: "Hôpital" and
// "Hopital" differ, "Oui !" and "oui" do not.
QString sansPonctuation(const QString &texte)
{
    QString out;
    for (const QChar c : texte.toCaseFolded())
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

QStringList mots(const QString &texte)
{
    return plier(texte).split(u' ', Qt::SkipEmptyParts);
}

// Words that say nothing of a question's subject.
const QSet<QString> &motsVides()
{
    static const QSet<QString> vides = [] {
        QSet<QString> s;
        for (const QString &m :
             QStringLiteral(
                 "le la les un une des du de au aux et ou en dans sur sous par pour avec sans "
                 "ce cet cette ces se sa son ses leur leurs qui que quoi quel quelle quels "
                 "quelles lequel laquelle lesquels lesquelles comment combien pourquoi est sont "
                 "ont il elle ils elles on ne pas plus moins tres bien aussi nom celui celle "
                 "ceux celles appelle appelait appellent nomme fait faire font peut peuvent "
                 "etait etaient fut furent avoir etre entre vers chez tout toute tous toutes "
                 "autre autres meme memes donc alors dont ainsi parce comme avant apres depuis "
                 "encore deja souvent toujours jamais premier premiere second seconde deux trois "
                 "quatre cinq annee annees siecle fois grand grande grands grandes petit petite "
                 "celebre celebres actuel actuelle parmi mot mots dire veut signifie ici voici "
                 "cela ceci quelques plusieurs chaque beaucoup vient viennent venu pays ville "
                 "villes france francais francaise monde animal animaux")
                 .split(u' '))
            s.insert(m);
        return s;
    }();
    return vides;
}

// The words that carry a text's subject, cut to their first six letters so
// that "composer" and "compositeur", "sourd" and "sourde" meet.
QSet<QString> racines(const QString &texte)
{
    QSet<QString> r;
    for (const QString &m : mots(texte))
        if (m.size() >= 4 && !motsVides().contains(m) && !m.front().isDigit())
            r.insert(m.left(6));
    return r;
}

double jaccard(const QSet<QString> &a, const QSet<QString> &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    const qsizetype communs = QSet<QString>(a).intersect(b).size();
    return double(communs) / double(a.size() + b.size() - communs);
}

// A good answer as it would appear inside another text: its words without
// the article or preposition in front ("L’éphémère" -> "ephemere").
QStringList motsReponse(const QString &reponse)
{
    static const QSet<QString> tetes = {"le", "la", "les", "l",   "un", "une", "des",    "du",
                                        "de", "d",  "au",  "aux", "a",  "en",  "environ"};
    QStringList m = mots(reponse);
    while (m.size() > 1 && tetes.contains(m.front()))
        m.removeFirst();
    return m;
}

// Answers too common to give anything away when met elsewhere: short ones,
// small numbers, yes and no, number words.
bool reponseBanale(const QStringList &m)
{
    static const QSet<QString> banales = {
        "oui",    "non",   "vrai",  "faux",  "un",    "une",  "deux",  "trois",
        "quatre", "cinq",  "six",   "sept",  "huit",  "neuf", "dix",   "onze",
        "douze",  "vingt", "cent",  "mille", "rien",  "tout", "aucun", "jaune",
        "rouge",  "vert",  "verte", "bleu",  "blanc", "noir", "noire", "blanche"};
    const QString j = m.join(u' ');
    if (j.size() < 3)
        return true;
    if (m.size() == 1 && banales.contains(j))
        return true;
    if (std::all_of(m.begin(), m.end(),
                    [](const QString &w) { return w.size() < 2 || motsVides().contains(w); }))
        return true;
    bool chiffres = true;
    for (const QChar c : j)
        chiffres = chiffres && (c.isDigit() || c == u' ');
    return chiffres && j.size() < 3;
}

qsizetype chercherMots(const QStringList &texte, const QStringList &cherche)
{
    if (cherche.isEmpty())
        return -1;
    for (qsizetype i = 0; i + cherche.size() <= texte.size(); ++i) {
        bool egal = true;
        for (qsizetype k = 0; k < cherche.size() && egal; ++k)
            egal = texte[i + k] == cherche[k];
        if (egal)
            return i;
    }
    return -1;
}

// Like `chercherMots`, the last word also met in the plural: "les Oscars"
// names "L’Oscar". Returns where, or -1.
qsizetype nommeReponse(const QStringList &texte, const QStringList &cherche)
{
    const qsizetype i = chercherMots(texte, cherche);
    if (i >= 0 || cherche.isEmpty() || cherche.last().front().isDigit())
        return i;
    QStringList pluriel = cherche;
    for (const QChar fin : {u's', u'x'}) {
        pluriel.last() = cherche.last() + fin;
        if (const qsizetype j = chercherMots(texte, pluriel); j >= 0)
            return j;
    }
    return -1;
}

// A word of a text as the mention check sees it: folded like `mots`, with
// what surrounds it in the text.
struct Mot {
    QString plie;
    bool majuscule = false; // written with a capital
    bool debut = false;     // heads a sentence
    bool lieAvant = false;  // joined by a hyphen to the word before
    int titre = 0;          // the number of words of the « » it stands in, or 0
};

// The words of `texte` (a question, an explanation), in the order `mots`
// gives them.
std::vector<Mot> motsSitues(const QString &texte)
{
    std::vector<Mot> m;
    QString t = texte;
    t.replace(QStringLiteral("œ"), QStringLiteral("oe")).replace(QStringLiteral("æ"), "ae");
    t.replace(QStringLiteral("Œ"), QStringLiteral("Oe")).replace(QStringLiteral("Æ"), "Ae");
    t = t.normalized(QString::NormalizationForm_KD);
    QString mot;
    bool debut = true, lie = false, prochainLie = false;
    int guillemet = -1; // index of the first word inside the open « », or -1
    auto finir = [&] {
        if (mot.isEmpty())
            return;
        Mot x;
        x.plie = mot.toCaseFolded();
        x.majuscule = mot.front().isUpper();
        x.debut = debut;
        x.lieAvant = lie;
        x.titre = guillemet >= 0 ? -1 : 0;
        m.push_back(x);
        mot.clear();
        debut = false;
    };
    for (const QChar c : t) {
        if (c.isMark())
            continue;
        if (c.isLetterOrNumber()) {
            if (mot.isEmpty()) {
                lie = prochainLie;
                prochainLie = false;
            }
            mot += c;
            continue;
        }
        finir();
        prochainLie = c == u'-';
        if (c == u'.' || c == u'?' || c == u'!' || c == u'…' || c == u':' || c == u';')
            debut = true;
        if (c == u'«')
            guillemet = int(m.size());
        if (c == u'»' && guillemet >= 0) {
            for (size_t k = size_t(guillemet); k < m.size(); ++k)
                m[k].titre = int(m.size()) - guillemet;
            guillemet = -1;
        }
    }
    finir();
    for (Mot &x : m)
        x.titre = std::max(x.titre, 0);
    return m;
}

// Whether a good answer of `n` words met at `i` in a text is named there as
// itself, capital and all: "l’Oscar du meilleur film" names "L’Oscar", while
// "le temps", "Venus de Liverpool" (a sentence's head), "Oscar Niemeyer",
// "Aulnay-sous-Bois" or « Les Temps modernes » (part of a longer name or
// title) do not.
bool nommeSeul(const std::vector<Mot> &m, qsizetype i, qsizetype n)
{
    if (i < 0 || i + n > qsizetype(m.size()))
        return false;
    const Mot &premier = m[size_t(i)];
    if (!premier.majuscule || premier.debut || premier.lieAvant)
        return false;
    if (premier.titre > n)
        return false;
    auto nom = [&](qsizetype k) {
        return k >= 0 && k < qsizetype(m.size()) && m[size_t(k)].majuscule && !m[size_t(k)].debut;
    };
    const qsizetype apres = i + n;
    if (nom(i - 1) || nom(apres))
        return false;
    return apres >= qsizetype(m.size()) || !m[size_t(apres)].lieAvant;
}

// ---------------------------------------------------------------------------
// Typography

// The first place where `a` and `b` differ, with a few characters around.
QString extrait(const QString &a, const QString &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype debut = std::max<qsizetype>(0, i - 15);
    QString e = a.mid(debut, 30);
    e.replace(Insecable, QStringLiteral("⍽"));
    return e;
}

struct Regle {
    QRegularExpression motif;
    QString par;
};

const std::vector<Regle> &reglesTypo()
{
    const QString n(Insecable);
    static const std::vector<Regle> regles = {
        // No-break space before the high punctuation marks, not doubled.
        {QRegularExpression(QStringLiteral("[ \u00A0]+([?!;:])")), n + QStringLiteral("\\1")},
        // Inside French quotation marks.
        {QRegularExpression(QStringLiteral("«[ \u00A0]*")), QStringLiteral("«") + n},
        {QRegularExpression(QStringLiteral("[ \u00A0]*»")), n + QStringLiteral("»")},
        // Groups of three digits: 1 000, 300 000.
        {QRegularExpression(QStringLiteral("(\\d) (?=\\d{3}(?!\\d))")), QStringLiteral("\\1") + n},
        // A number and its unit or %.
        {QRegularExpression(
             QStringLiteral("(\\d) (%|°C|°|km/h|km²|m²|km|cm|mm|kg|Hz|kHz|ms|min|m|g|"
                            "h|s|€)(?![\\p{L}\\p{N}])")),
         QStringLiteral("\\1") + n + QStringLiteral("\\2")},
        // 9 h 30.
        {QRegularExpression(QStringLiteral("(\\d\u00A0h) (\\d\\d)(?!\\d)")),
         QStringLiteral("\\1") + n + QStringLiteral("\\2")},
        // 3 × 4.
        {QRegularExpression(QStringLiteral("(\\d) × (?=\\d)")), QStringLiteral("\\1") + n + "× "},
        // 52 av. J.-C.
        {QRegularExpression(QStringLiteral("(\\d) (av|apr)\\. J\\.-C\\.")),
         QStringLiteral("\\1") + n + QStringLiteral("\\2.") + n + QStringLiteral("J.-C.")},
    };
    return regles;
}

// ---------------------------------------------------------------------------
// Findings about one question

void verifierTypographie(const ThemeSource &t, size_t i, Constats &c)
{
    const FicheQuestion &r = t.questions[i];
    const std::pair<QString, QString> champs[] = {{QStringLiteral("question"), r.Question},
                                                  {QStringLiteral("réponse 1"), r.Reponses[0]},
                                                  {QStringLiteral("réponse 2"), r.Reponses[1]},
                                                  {QStringLiteral("réponse 3"), r.Reponses[2]},
                                                  {QStringLiteral("explication"), r.Explication}};
    for (const auto &[quoi, texte] : champs) {
        const QString juste = typographier(texte);
        if (juste != texte)
            c.erreurs << QStringLiteral("%1: %2 : typographie à revoir dans « %3 » (espace "
                                        "insécable, ’ ou … ; « mvqsource typo » corrige)")
                             .arg(ou(t, i), quoi, extrait(texte, juste));
    }
    static const QRegularExpression pointApres(
        QStringLiteral("[?!][\u00A0 ]?»?\\.$|[?!]\\.(\\s|$)"));
    for (const auto &[quoi, texte] : champs)
        if (pointApres.match(texte).hasMatch())
            c.avertissements
                << QStringLiteral("%1: %2 : point après « ? » ou « ! »").arg(ou(t, i), quoi);
    static const QRegularExpression finQuestion(QStringLiteral("[?:»…]$"));
    if (!finQuestion.match(r.Question).hasMatch())
        c.avertissements << QStringLiteral("%1: la question ne finit pas par « ? »").arg(ou(t, i));
    static const QRegularExpression finExplication(QStringLiteral("[.!?»…)]$"));
    if (!finExplication.match(r.Explication).hasMatch())
        c.avertissements
            << QStringLiteral("%1: l’explication ne finit pas par un point").arg(ou(t, i));
}

void verifierReponses(const ThemeSource &t, size_t i, Constats &c)
{
    const FicheQuestion &r = t.questions[i];
    const int bonne = r.bonneReponse();
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (sansPonctuation(r.Reponses[a]) == sansPonctuation(r.Reponses[b]))
                c.erreurs << QStringLiteral("%1: les réponses %2 et %3 ne diffèrent que par la "
                                            "casse, les espaces ou la ponctuation")
                                 .arg(ou(t, i))
                                 .arg(a + 1)
                                 .arg(b + 1);
    if (bonne < 1)
        return;
    // A distractor that takes up the question's own words while the good
    // answer does not points at itself, or away from the good one.
    const QSet<QString> question = racines(r.Question);
    const QSet<QString> duBon = racines(r.Reponses[size_t(bonne - 1)]);
    for (int a = 0; a < 3; ++a) {
        if (a == bonne - 1)
            continue;
        QSet<QString> communs = racines(r.Reponses[size_t(a)]);
        communs.intersect(question).subtract(duBon);
        if (!communs.isEmpty()) {
            QStringList l = communs.values();
            l.sort();
            c.avertissements << QStringLiteral("%1: la réponse %2 « %3 » reprend un mot de la "
                                               "question (%4) et pas la bonne réponse")
                                    .arg(ou(t, i))
                                    .arg(a + 1)
                                    .arg(r.Reponses[size_t(a)], l.join(QStringLiteral(", ")));
        }
    }
}

// ---------------------------------------------------------------------------
// Findings across questions

struct Fiche {
    const ThemeSource *theme;
    size_t indice;
    const FicheQuestion *r;
    QString question;        // folded
    QSet<QString> sujet;     // the question's roots
    QStringList bonne;       // the good answer's words, as met in a text
    bool bonneNom = true;    // the good answer may be a name (not "Le lion")
    QStringList texte;       // question and explanation, folded words
    std::vector<Mot> situes; // the question's words, then the explanation's
    QSet<QString> contexte;  // roots of the question, answers and explanation
    QString lieu;
};

std::vector<Fiche> fiches(const std::vector<ThemeSource> &themes)
{
    std::vector<Fiche> f;
    for (const ThemeSource &t : themes)
        for (size_t i = 0; i < t.questions.size(); ++i) {
            const FicheQuestion &r = t.questions[i];
            Fiche x{&t, i,  &r, plier(r.Question), racines(r.Question), {}, true,
                    {}, {}, {}, ou(t, i)};
            if (r.bonneReponse() > 0) {
                const QString &reponse = r.Reponses[size_t(r.bonneReponse() - 1)];
                x.bonne = motsReponse(reponse);
                // After an article, a name keeps its capital: "L’Oscar",
                // "La Russie", not "Le lion" nor "Du tchèque". Without one,
                // the answer's own capital says nothing.
                const std::vector<Mot> m = motsSitues(reponse);
                const size_t tete = size_t(mots(reponse).size() - x.bonne.size());
                x.bonneNom = tete == 0 || tete >= m.size() || m[tete].majuscule;
            }
            x.texte = mots(r.Question + u' ' + r.Explication);
            x.situes = motsSitues(r.Question);
            const std::vector<Mot> e = motsSitues(r.Explication);
            x.situes.insert(x.situes.end(), e.begin(), e.end());
            if (x.situes.size() != size_t(x.texte.size()))
                x.situes.clear(); // a letter folded into two: no place to go by
            x.contexte = racines(r.Question + u' ' + r.Reponses[0] + u' ' + r.Reponses[1] + u' ' +
                                 r.Reponses[2] + u' ' + r.Explication);
            f.push_back(std::move(x));
        }
    return f;
}

void verifierDoublons(const std::vector<Fiche> &f, Constats &c)
{
    for (size_t a = 0; a < f.size(); ++a)
        for (size_t b = a + 1; b < f.size(); ++b) {
            const Fiche &x = f[a], &y = f[b];
            const bool memeMedia =
                x.r->FichierMedia.compare(y.r->FichierMedia, Qt::CaseInsensitive) == 0;
            if (x.question == y.question) {
                if (memeMedia)
                    c.erreurs << QStringLiteral("%1: même question qu’en %2, à la casse, aux "
                                                "accents ou à la ponctuation près")
                                     .arg(y.lieu, x.lieu);
                continue;
            }
            if (!memeMedia && !x.r->FichierMedia.isEmpty() && !y.r->FichierMedia.isEmpty())
                continue;
            const double j = jaccard(x.sujet, y.sujet);
            const bool memeReponse = !x.bonne.isEmpty() && x.bonne == y.bonne;
            if ((memeReponse && j >= 0.5) || j >= 0.8)
                c.avertissements << QStringLiteral("%1: question proche de celle de %2%3")
                                        .arg(y.lieu, x.lieu,
                                             memeReponse ? QStringLiteral(", même bonne réponse")
                                                         : QString());
        }
}

// One question's text naming another's good answer gives that answer away
// when both come up in one game, if the text speaks of the same thing: it
// shares with the other question a word of its subject that few questions
// use, or three words. Fewer common words are a warning, and so is a mere
// mention ("la reine Victoria" for the queen of the hive): a player who
// meets both questions may still put them together, the author judges.
constexpr int MentionsAuPlus = 8;

void verifierIndices(const std::vector<Fiche> &f, Constats &c)
{
    QHash<QString, int> frequence;
    for (const Fiche &x : f)
        for (const QString &r : x.contexte)
            ++frequence[r];
    const int rare = std::max(5, int(f.size() / 120));
    // Which texts hold each word, so that each good answer is looked for
    // only where its last word is.
    QHash<QString, std::vector<const Fiche *>> textesDuMot;
    for (const Fiche &x : f) {
        QSet<QString> vus;
        for (const QString &m : x.texte)
            if (!vus.contains(m)) {
                vus.insert(m);
                textesDuMot[m].push_back(&x);
            }
    }
    for (const Fiche &y : f) {
        if (y.bonne.isEmpty() || reponseBanale(y.bonne))
            continue;
        QSet<QString> sujet = y.sujet;
        sujet.subtract(racines(y.bonne.join(u' ')));
        struct Trouve {
            const Fiche *x;
            bool mention;
        };
        std::vector<Trouve> trouves;
        QSet<const Fiche *> candidats;
        for (const QString &fin : {QString(), QStringLiteral("s"), QStringLiteral("x")})
            for (const Fiche *x : textesDuMot.value(y.bonne.last() + fin))
                candidats.insert(x);
        for (const Fiche &x : f) {
            if (&x == &y || !candidats.contains(&x))
                continue;
            const qsizetype i = nommeReponse(x.texte, y.bonne);
            if (i >= 0)
                trouves.push_back({&x, y.bonneNom && y.r->FichierMedia.isEmpty() &&
                                           nommeSeul(x.situes, i, y.bonne.size())});
        }
        // A name met in many texts (a continent, a great country) says
        // nothing in passing, nor does a name met in passing tell which
        // flag or sound a question shows.
        const bool nomRare = std::count_if(trouves.begin(), trouves.end(), [](const Trouve &t) {
                                 return t.mention;
                             }) <= MentionsAuPlus;
        for (const auto &[xp, mention] : trouves) {
            const Fiche &x = *xp;
            QSet<QString> communs = x.contexte;
            communs.intersect(sujet);
            const QString reponse = y.r->Reponses[size_t(y.r->bonneReponse() - 1)];
            if (communs.isEmpty() || chercherMots(x.texte, y.bonne) < 0) {
                // A mere mention of a name: a player who meets both in one
                // game may still put the two together.
                if (nomRare && mention)
                    c.avertissements
                        << QStringLiteral("%1: le texte mentionne « %2 », la bonne réponse de %3")
                               .arg(x.lieu, reponse, y.lieu);
                continue;
            }
            QStringList l = communs.values();
            l.sort();
            const bool parlant =
                communs.size() >= 3 || std::any_of(l.begin(), l.end(), [&](const QString &m) {
                    return frequence.value(m) <= rare;
                });
            (parlant ? c.erreurs : c.avertissements)
                << QStringLiteral("%1: le texte nomme « %2 », la bonne réponse de %3 (mots "
                                  "communs : %4)")
                       .arg(x.lieu, reponse, y.lieu, l.join(QStringLiteral(", ")));
        }
    }
}

void verifierTheme(const ThemeSource &t, Constats &c)
{
    const int n = int(t.questions.size());
    if (n == 0)
        return;
    std::array<int, 3> positions{};
    int plusLongue = 0;
    int repetitions = 0;
    for (int i = 0; i < n; ++i) {
        const FicheQuestion &r = t.questions[size_t(i)];
        const int b = r.bonneReponse();
        if (b < 1)
            continue;
        ++positions[size_t(b - 1)];
        const qsizetype lg = r.Reponses[size_t(b - 1)].size();
        bool longue = true;
        for (int a = 0; a < 3; ++a)
            longue = longue && (a == b - 1 || r.Reponses[size_t(a)].size() < lg);
        plusLongue += longue;
        if (i >= 3 && t.questions[size_t(i - 3)].bonneReponse() == b)
            ++repetitions;
    }
    const QString nom = QStringLiteral("%1: thème %2").arg(t.fichier).arg(t.numero);
    if (plusLongue * 3 > n)
        c.avertissements << QStringLiteral("%1 : la bonne réponse est strictement la plus longue "
                                           "dans %2 questions sur %3 (plus d’un tiers)")
                                .arg(nom)
                                .arg(plusLongue)
                                .arg(n);
    const auto [mini, maxi] = std::minmax_element(positions.begin(), positions.end());
    if (*maxi - *mini > 2)
        c.avertissements << QStringLiteral("%1 : bonnes réponses en position 1, 2, 3 : %2/%3/%4 "
                                           "(« mvqsource melanger » les répartit)")
                                .arg(nom)
                                .arg(positions[0])
                                .arg(positions[1])
                                .arg(positions[2]);
    if (n > 12 && repetitions * 2 > n - 3)
        c.avertissements << QStringLiteral("%1 : la position de la bonne réponse se répète "
                                           "toutes les trois questions (%2 fois sur %3)")
                                .arg(nom)
                                .arg(repetitions)
                                .arg(n - 3);
}

// ---------------------------------------------------------------------------
// Shuffle

// A draw in [0, n) from the generator, without the modulo bias.
std::uint64_t tirer(std::mt19937_64 &g, std::uint64_t n)
{
    const std::uint64_t limite =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t v;
    do
        v = g();
    while (v >= limite);
    return v % n;
}

// The answers of a question in a canonical order: the good one, then the
// distractors by their text.
struct Reponses {
    QString bonne;
    std::array<QString, 2> autres;
};

bool tient(const QString &r, int position)
{
    return position != 3 || r.size() <= LgReponse3;
}

// Whether the good answer can stand at `position` with the distractors in
// the two other places.
bool possible(const Reponses &q, int position)
{
    if (!tient(q.bonne, position))
        return false;
    if (position == 3)
        return true;
    return tient(q.autres[0], 3) || tient(q.autres[1], 3);
}

void melangerTheme(ThemeSource &t, std::uint64_t graine)
{
    const size_t n = t.questions.size();
    std::vector<Reponses> reponses(n);
    for (size_t i = 0; i < n; ++i) {
        const FicheQuestion &r = t.questions[i];
        const int b = r.bonneReponse();
        if (b < 1)
            return; // the reader refuses such a question; nothing to draw
        Reponses &q = reponses[i];
        q.bonne = r.Reponses[size_t(b - 1)];
        int k = 0;
        for (int a = 0; a < 3; ++a)
            if (a != b - 1)
                q.autres[size_t(k++)] = r.Reponses[size_t(a)];
        if (q.autres[1] < q.autres[0])
            std::swap(q.autres[0], q.autres[1]);
    }

    std::mt19937_64 g(graine * 1'000'003u + std::uint64_t(t.numero));
    // As many of each position as the count allows; the remainder goes to
    // positions drawn too.
    std::array<int, 3> ordre{1, 2, 3};
    for (int i = 2; i > 0; --i)
        std::swap(ordre[size_t(i)], ordre[tirer(g, std::uint64_t(i + 1))]);
    std::vector<int> cibles;
    for (size_t i = 0; i < n; ++i)
        cibles.push_back(ordre[i % 3]);
    for (size_t i = n; i > 1; --i)
        std::swap(cibles[i - 1], cibles[tirer(g, i)]);
    // A long answer cannot go third: trade places with a later question.
    for (size_t i = 0; i < n; ++i) {
        if (possible(reponses[i], cibles[i]))
            continue;
        for (size_t k = 1; k < n; ++k) {
            const size_t j = (i + k) % n;
            if (possible(reponses[i], cibles[j]) && possible(reponses[j], cibles[i])) {
                std::swap(cibles[i], cibles[j]);
                break;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Reponses &q = reponses[i];
        FicheQuestion &r = t.questions[i];
        std::array<QString, 2> autres = q.autres;
        if (tirer(g, 2) == 1)
            std::swap(autres[0], autres[1]);
        int cible = cibles[i];
        if (!possible(q, cible))
            cible = possible(q, 1) ? 1 : 2; // no trade found: keep the base readable
        std::array<int, 2> places{};
        int k = 0;
        for (int p = 1; p <= 3; ++p)
            if (p != cible)
                places[size_t(k++)] = p;
        if (!tient(autres[1], places[1]))
            std::swap(autres[0], autres[1]);
        r.Reponses[size_t(cible - 1)] = q.bonne;
        r.Reponses[size_t(places[0] - 1)] = autres[0];
        r.Reponses[size_t(places[1] - 1)] = autres[1];
        r.setBonneReponse(cible);
    }
}

} // namespace

QString typographier(const QString &texte)
{
    QString t = texte;
    t.replace(QStringLiteral("..."), QStringLiteral("…"));
    t.replace(u'\'', QChar(0x2019));
    for (const Regle &r : reglesTypo())
        t.replace(r.motif, r.par);
    return t;
}

int typographierThemes(std::vector<ThemeSource> &themes)
{
    int changes = 0;
    auto corriger = [&](QString &s) {
        const QString juste = typographier(s);
        changes += juste != s;
        s = juste;
    };
    for (ThemeSource &t : themes)
        for (FicheQuestion &r : t.questions) {
            corriger(r.Question);
            for (QString &a : r.Reponses)
                corriger(a);
            corriger(r.Explication);
        }
    return changes;
}

QByteArray typographierLignes(const QByteArray &utf8)
{
    QStringList lignes = QString::fromUtf8(utf8).split(u'\n');
    for (QString &l : lignes)
        if (!l.trimmed().isEmpty() && !l.startsWith(u'#'))
            l = typographier(l);
    return lignes.join(u'\n').toUtf8();
}

Constats verifier(const std::vector<ThemeSource> &themes)
{
    Constats c;
    for (const ThemeSource &t : themes) {
        for (size_t i = 0; i < t.questions.size(); ++i) {
            verifierTypographie(t, i, c);
            verifierReponses(t, i, c);
        }
        verifierTheme(t, c);
    }
    const std::vector<Fiche> f = fiches(themes);
    verifierDoublons(f, c);
    verifierIndices(f, c);
    return c;
}

Constats verifierFichier(const QString &chemin)
{
    Constats c;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        c.erreurs << QStringLiteral("%1: %2").arg(chemin, f.errorString());
        return c;
    }
    const QByteArray octets = f.readAll();
    const QString nom = QFileInfo(chemin).fileName();
    constexpr qsizetype T = FicheQuestion::Taille;
    if (octets.size() % T != 0)
        c.erreurs << QStringLiteral("%1: %2 octets en trop après la dernière fiche entière")
                         .arg(nom)
                         .arg(octets.size() % T);
    std::vector<ThemeSource> themes(TableThemes::NbThemes);
    for (int k = 0; k < TableThemes::NbThemes; ++k) {
        themes[size_t(k)].numero = k;
        themes[size_t(k)].fichier = nom;
    }
    auto controle = [](const QString &t) {
        return std::any_of(t.begin(), t.end(), [](QChar x) {
            return x.unicode() < 0x20 || (x.unicode() >= 0x7F && x.unicode() <= 0x9F);
        });
    };
    for (qsizetype n = 1; n * T <= octets.size(); ++n) {
        const FicheQuestion r =
            FicheQuestion::decode(QByteArrayView(octets).sliced((n - 1) * T, T));
        const QString lieu = QStringLiteral("%1:%2").arg(nom).arg(n);
        QStringList fautes;
        if (r.NumTheme >= TableThemes::NbThemes)
            fautes << QStringLiteral("thème %1 (1 à 9 attendu)").arg(r.NumTheme + 1);
        if (r.Question.trimmed().isEmpty())
            fautes << QStringLiteral("question vide");
        const int bonne = r.bonneReponse();
        if (bonne < 1)
            fautes << QStringLiteral("aucune bonne réponse");
        const bool deux = r.Reponses[2].trimmed().isEmpty() && bonne != 3;
        for (int a = 0; a < 3; ++a)
            if (r.Reponses[size_t(a)].trimmed().isEmpty() && !(a == 2 && deux))
                fautes << QStringLiteral("réponse %1 vide").arg(a + 1);
        if (r.Reponses[2].size() > LgReponse3)
            fautes << QStringLiteral("réponse 3 de %1 caractères (%2 au plus)")
                          .arg(r.Reponses[2].size())
                          .arg(LgReponse3);
        const std::pair<QString, QString> champs[] = {
            {QStringLiteral("question"), r.Question},
            {QStringLiteral("réponse 1"), r.Reponses[0]},
            {QStringLiteral("réponse 2"), r.Reponses[1]},
            {QStringLiteral("réponse 3"), r.Reponses[2]},
            {QStringLiteral("explication"), r.Explication}};
        for (const auto &[quoi, texte] : champs)
            if (controle(texte))
                fautes
                    << QStringLiteral("%1 : retour à la ligne ou caractère de contrôle").arg(quoi);
        for (const QString &x : fautes)
            c.erreurs << QStringLiteral("%1: %2").arg(lieu, x);
        if (fautes.isEmpty()) {
            ThemeSource &t = themes[r.NumTheme];
            t.questions.push_back(r);
            t.lignes.push_back(int(n));
        }
    }
    // The house rules of the delivered base: advice for a teacher's file.
    const Constats regles = verifier(themes);
    c.avertissements << regles.erreurs << regles.avertissements;
    // The clips of its sound questions, in its media folder.
    const QFileInfo fichier(chemin);
    c.avertissements << verifierClips(
        themes, fichiers::dossierMedia(fichier.absolutePath(), fichier.fileName()));
    return c;
}

QStringList verifierClips(const std::vector<ThemeSource> &themes, const QString &dossierMedias)
{
    QStringList avertissements;
    for (const ThemeSource &t : themes)
        for (size_t i = 0; i < t.questions.size(); ++i) {
            const FicheQuestion &r = t.questions[i];
            if (!genreMedia::estSon(r.TypeMedia) || r.FichierMedia.trimmed().isEmpty())
                continue;
            const QString chemin = fichiers::chercher(dossierMedias, r.FichierMedia.trimmed());
            const int ms = chemin.isEmpty() ? 0 : dureeWavMs(chemin);
            if (ms > TempsReponseLePlusCourtMs)
                avertissements << QStringLiteral(
                                      "%1: l'extrait « %2 » dure %3 s, plus que le temps pour "
                                      "répondre le plus court (%4 s) : difficile de répondre "
                                      "une fois qu'il est fini")
                                      .arg(ou(t, i), r.FichierMedia.trimmed(),
                                           QLocale(QLocale::French).toString(ms / 1000.0, 'f', 1))
                                      .arg(TempsReponseLePlusCourtMs / 1000);
        }
    return avertissements;
}

QStringList echantillon(const std::vector<ThemeSource> &themes, std::uint64_t graine, int nombre)
{
    std::vector<std::pair<const ThemeSource *, size_t>> toutes;
    for (const ThemeSource &t : themes)
        for (size_t i = 0; i < t.questions.size(); ++i)
            toutes.emplace_back(&t, i);
    std::mt19937_64 g(graine);
    QStringList lignes;
    const size_t n = std::min(toutes.size(), size_t(std::max(nombre, 0)));
    for (size_t k = 0; k < n; ++k) {
        std::swap(toutes[k], toutes[k + tirer(g, toutes.size() - k)]);
        const auto &[t, i] = toutes[k];
        const FicheQuestion &r = t->questions[i];
        const int b = r.bonneReponse();
        lignes << QStringLiteral("%1. [%2 %3] %4 → %5")
                      .arg(k + 1)
                      .arg(t->nom)
                      .arg(ou(*t, i).section(u'/', -1), r.Question,
                           b > 0 ? r.Reponses[size_t(b - 1)] : QStringLiteral("?"));
    }
    return lignes;
}

void melanger(std::vector<ThemeSource> &themes, std::uint64_t graine)
{
    for (ThemeSource &t : themes)
        melangerTheme(t, graine);
}

bool reecrireDossier(const QString &dossier,
                     const std::function<void(std::vector<ThemeSource> &)> &transformer,
                     QStringList &modifies, QStringList &erreurs)
{
    std::vector<ThemeSource> themes;
    if (!lireDossier(dossier, themes, erreurs))
        return false;
    transformer(themes);
    const int nbErreurs = erreurs.size();
    for (const ThemeSource &t : themes) {
        const QByteArray texte = ecrireTheme(t);
        QFile f(t.fichier);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == texte)
            continue;
        f.close();
        QString erreur;
        if (!durable::reecrire(t.fichier, texte, &erreur))
            erreurs << QStringLiteral("%1: %2").arg(t.fichier, erreur);
        else
            modifies << QFileInfo(t.fichier).fileName();
    }
    return erreurs.size() == nbErreurs;
}

} // namespace mvqsource
