// SPDX-License-Identifier: GPL-3.0-or-later
#include "Examen.h"

#include "Empreinte.h"
#include "FicheQuestion.h"
#include "Fichiers.h"
#include "GenreMedia.h"
#include "LittleEndian.h"

#include <algorithm>
#include <map>
#include <set>

namespace examen
{
namespace
{

// The cards lie back to back, T bytes each; a trailing part shorter than T is ignored by the
// division in choisir.
constexpr qint64 T = FicheQuestion::Taille;

// The draws: SplitMix64, written here so that a seed gives the same exam
// with any library.
class Hasard
{
  public:
    explicit Hasard(std::uint64_t graine) : etat_(graine) {}
    std::uint64_t suivant()
    {
        std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), without the bias of a plain modulo.
    int sous(int n)
    {
        const std::uint64_t borne = std::uint64_t(n);
        const std::uint64_t limite = ~std::uint64_t(0) - (~std::uint64_t(0) % borne);
        std::uint64_t x;
        do
            x = suivant();
        while (x >= limite);
        return int(x % borne);
    }
    // Fisher–Yates from the end: place i swaps with a place drawn in [0, i], so every order is
    // equally likely for a given seed.
    template <typename V> void melanger(V &v)
    {
        for (int i = int(v.size()) - 1; i > 0; --i)
            std::swap(v[i], v[sous(i + 1)]);
    }

  private:
    std::uint64_t etat_;
};

// Separate streams for the draw of the questions and for each version.
constexpr std::uint64_t FluxTirage = 0x5449524147450000ULL; // "TIRAGE"
// Each version's seed is the user's seed XORed with a constant of its own, so the draws of version
// v do not depend on how many versions are asked for, and they differ from the draw of the
// questions.
std::uint64_t fluxVersion(int v)
{
    return 0x56455253494F4E00ULL + std::uint64_t(v); // "VERSION" + v
}

QString nomTheme(const TableThemes &themes, int k)
{
    // A theme without a name is shown by its 1-based number: k = 2 gives "thème 3".
    const QString nom = themes.nom(k);
    return nom.isEmpty() ? QStringLiteral("thème %1").arg(k + 1) : nom;
}

QString pluriel(qint64 n, const QString &singulier, const QString &pluriel)
{
    // Only n above 1 takes the plural, so 0 and 1 both take the singular.
    return QString::number(n) + u' ' + (n > 1 ? pluriel : singulier);
}

// Whether a character that may come before a punctuation mark takes the
// no-break space ("mot ?", "» !"), not a digit or a slash ("10:30", "http://").
bool avantEspace(QChar c)
{
    return c.isLetter() || c == u'»' || c == u')' || c == u'\'' || c == u'"' || c == u'’' ||
           c == u'…' || c == u'.' || c == u'%' || c == u']';
}

} // namespace

// Walks the cards numbered from 1, keeps those of the chosen kind, sets aside sound or video cards
// and incomplete ones (counting each), draws nombreParTheme per theme for Choix::Tirage, then
// returns the kept questions in card order; on failure s.erreur is set, and the counts stay
// filled.
Selection choisir(QByteArrayView cartes, const TableThemes &themes, const Options &o,
                  const QString &dossierMedia)
{
    Selection s;
    const qint64 total = cartes.size() / T;
    const std::set<int> gardes(o.themes.begin(), o.themes.end());
    std::map<int, std::vector<Question>> parTheme;
    for (qint64 n = 1; n <= total; ++n) {
        const QByteArrayView e = cartes.sliced((n - 1) * T, T);
        const int theme = numThemeBrut(e);
        // Theme numbers at or above NbThemes are skipped without being counted in either tally.
        if (theme >= TableThemes::NbThemes)
            continue;
        switch (o.choix) {
        case Choix::Toutes: break;
        case Choix::Marquees:
            // A mark field of zero means the card is not marked.
            if (le::readI16(e.data() + FicheQuestion::OffMarque) == 0)
                continue;
            break;
        case Choix::Themes:
            if (!gardes.contains(theme))
                continue;
            break;
        case Choix::Tirage:
            // A draw with no themes listed draws from every theme.
            if (!gardes.empty() && !gardes.contains(theme))
                continue;
            break;
        }
        const FicheQuestion f = FicheQuestion::decode(e);
        // Sound and video are set aside before completeness is checked, so such a card is counted
        // once, as sound or video.
        if (genreMedia::estSon(f.TypeMedia) || genreMedia::estVideo(f.TypeMedia)) {
            ++s.sonsVideos;
            continue;
        }
        Question q;
        q.numero = n;
        q.theme = theme;
        q.texte = f.Question.trimmed();
        for (int k = 0; k < 3; ++k) {
            const QString r = f.Reponses[k].trimmed();
            if (!r.isEmpty())
                q.reponses << r;
        }
        // b is the 1-based good answer, 0 for none; the card is refused when fewer than two
        // answers are filled or the good one is blank.
        const int b = f.bonneReponse();
        if (q.texte.isEmpty() || q.reponses.size() < 2 || b == 0 ||
            f.Reponses[b - 1].trimmed().isEmpty()) {
            ++s.incompletes;
            continue;
        }
        // The good answer's place among the filled ones.
        q.bonne = 0;
        for (int k = 0; k < b - 1; ++k)
            if (!f.Reponses[k].trimmed().isEmpty())
                ++q.bonne;
        if (f.estImage() && !f.FichierMedia.trimmed().isEmpty()) {
            q.image = fichiers::chercher(dossierMedia, f.FichierMedia.trimmed());
            // A picture kind without a size gives tailleImage 0.
            q.tailleImage = genreMedia::taille(f.TypeMedia).value_or(0);
        }
        // The fingerprint is taken from the raw record bytes, not from the trimmed texts.
        q.empreinte = historique::empreinte(e);
        parTheme[theme].push_back(std::move(q));
    }

    if (o.choix == Choix::Tirage) {
        // Checked only after the scan, so sonsVideos and incompletes are already filled when this
        // error is returned.
        if (o.nombreParTheme < 1) {
            s.erreur = QStringLiteral("Le nombre de questions par thème doit être d'au moins 1.");
            return s;
        }
        Hasard h(o.graine ^ FluxTirage);
        // The listed themes in ascending order, or, when none are listed, every theme that kept a
        // question.
        std::vector<int> pris(gardes.begin(), gardes.end());
        if (pris.empty())
            for (const auto &[theme, liste] : parTheme)
                pris.push_back(theme);
        for (const int theme : pris) {
            // operator[] creates an empty list for a listed theme without usable questions, which
            // then fails the size check with 0 questions.
            auto &liste = parTheme[theme];
            if (int(liste.size()) < o.nombreParTheme) {
                s.erreur = QStringLiteral("Le thème « %1 » n'a que %2 pour le papier, %3 "
                                          "demandée%4 : choisissez un nombre plus petit.")
                               .arg(nomTheme(themes, theme),
                                    pluriel(qint64(liste.size()), QStringLiteral("question"),
                                            QStringLiteral("questions")))
                               .arg(o.nombreParTheme)
                               .arg(o.nombreParTheme > 1 ? QStringLiteral("s") : QString());
                return s;
            }
            // A partial shuffle: the first N places are the draw.
            for (int i = 0; i < o.nombreParTheme; ++i)
                std::swap(liste[i], liste[i + h.sous(int(liste.size()) - i)]);
            liste.resize(o.nombreParTheme);
            // The drawn questions go back into card order, so the draw picks which questions
            // appear, not their order.
            std::sort(liste.begin(), liste.end(),
                      [](const Question &a, const Question &b) { return a.numero < b.numero; });
        }
        for (auto it = parTheme.begin(); it != parTheme.end();)
            it = std::find(pris.begin(), pris.end(), it->first) == pris.end() ? parTheme.erase(it)
                                                                              : std::next(it);
    }
    for (auto &[theme, liste] : parTheme)
        for (Question &q : liste)
            s.questions.push_back(std::move(q));
    // The final list is in card number order across all themes; versions does any reordering.
    std::sort(s.questions.begin(), s.questions.end(),
              [](const Question &a, const Question &b) { return a.numero < b.numero; });
    // A grid larger than GrilleMax is refused even though questions were found.
    if (o.grille && int(s.questions.size()) > GrilleMax)
        s.erreur = QStringLiteral("La grille de réponses tient en première page jusqu'à %1 "
                                  "questions, et %2 sont choisies : enlevez la grille ou "
                                  "choisissez moins de questions.")
                       .arg(GrilleMax)
                       .arg(s.questions.size());
    // An empty choice only gets this message when no other error was set.
    if (s.questions.empty() && s.erreur.isEmpty())
        s.erreur = QStringLiteral(
            "Aucune question de ce choix ne peut être imprimée : il faut une question avec au "
            "moins deux réponses dont la bonne, sans son ni vidéo.");
    return s;
}

QString avis(const Selection &s)
{
    // One sentence per non-zero tally, joined by newlines; an empty string when nothing was set
    // aside.
    QStringList l;
    if (s.sonsVideos > 0)
        l << (s.sonsVideos > 1 ? QStringLiteral("%1 questions avec son ou vidéo sont laissées "
                                                "de côté (elles ne s'impriment pas).")
                               : QStringLiteral("%1 question avec son ou vidéo est laissée de "
                                                "côté (elle ne s'imprime pas)."))
                 .arg(s.sonsVideos);
    if (s.incompletes > 0)
        l << (s.incompletes > 1
                  ? QStringLiteral("%1 questions sans bonne réponse ou avec moins de deux "
                                   "réponses sont laissées de côté.")
                  : QStringLiteral("%1 question sans bonne réponse ou avec moins de deux "
                                   "réponses est laissée de côté."))
                 .arg(s.incompletes);
    return l.join(u'\n');
}

std::vector<Version> versions(const Selection &s, const Options &o)
{
    std::vector<Version> resultat;
    const int n = int(s.questions.size());
    // The groups shuffled inside: one per theme with sections, else one.
    std::vector<std::vector<int>> groupes;
    // With sections, each theme's questions stay together, in ascending theme order, and are
    // shuffled only inside their theme.
    if (o.sections) {
        std::map<int, std::vector<int>> parTheme;
        for (int i = 0; i < n; ++i)
            parTheme[s.questions[i].theme].push_back(i);
        for (auto &[theme, g] : parTheme)
            groupes.push_back(std::move(g));
    } else {
        groupes.emplace_back();
        for (int i = 0; i < n; ++i)
            groupes.back().push_back(i);
    }
    // How many orders exist, capped: a version repeats an earlier order only
    // when there are no other orders left.
    double ordresPossibles = 1;
    // The product of each group's factorial, which stops growing once it reaches a million: groups
    // of 3 and 2 questions give 3! × 2! = 12 orders.
    for (const auto &g : groupes)
        for (int k = 2; k <= int(g.size()) && ordresPossibles < 1e6; ++k)
            ordresPossibles *= k;
    std::set<std::vector<int>> vus;
    // The version count is kept within 1..VersionsMax whatever the options hold.
    const int nb = std::clamp(o.versions, 1, VersionsMax);
    for (int v = 0; v < nb; ++v) {
        Hasard h(o.graine ^ fluxVersion(v));
        std::vector<int> ordre;
        // Up to 100 tries for an order not used by an earlier version; the loop stops at once when
        // questions are not shuffled or every possible order has been seen, and after 100 tries
        // the last order is kept even if it repeats.
        for (int essai = 0; essai < 100; ++essai) {
            ordre.clear();
            // Each group is taken by value, so every try shuffles from the card order, with the
            // generator moved on.
            for (auto g : groupes) {
                if (o.melangerQuestions)
                    h.melanger(g);
                ordre.insert(ordre.end(), g.begin(), g.end());
            }
            if (!o.melangerQuestions || !vus.contains(ordre) ||
                double(vus.size()) >= ordresPossibles)
                break;
        }
        vus.insert(ordre);
        Version version;
        version.lettre = QChar(u'A' + v);
        for (const int i : ordre) {
            Place p;
            p.question = i;
            for (int k = 0; k < int(s.questions[i].reponses.size()); ++k)
                p.ordre.push_back(k);
            // Answers are drawn from the same generator after the question order, so a version's
            // answer order depends on the tries its question order took.
            if (o.melangerReponses)
                h.melanger(p.ordre);
            // The good answer's new place: order [2, 0, 1] with good answer 0 gives bonne 1.
            p.bonne = int(std::find(p.ordre.begin(), p.ordre.end(), s.questions[i].bonne) -
                          p.ordre.begin());
            version.places.push_back(std::move(p));
        }
        resultat.push_back(std::move(version));
    }
    return resultat;
}

std::vector<LigneCorrige> corrige(const Selection &s, const Version &v, const Options &o)
{
    std::vector<LigneCorrige> lignes;
    int numero = 0;
    // One line per place, numbered from 1 in the version's order, with a 1-based answer, the
    // question's identity and the same points for each.
    for (const Place &p : v.places)
        lignes.push_back(
            {++numero, p.bonne + 1, identite(s.questions[p.question].empreinte), o.points});
    return lignes;
}

QString identite(std::int64_t empreinte)
{
    // The upper 32 bits of the fingerprint as 8 upper-case hex digits, zero-padded:
    // 0x0000ABCD12345678 gives "0000ABCD".
    return QStringLiteral("%1")
        .arg(qulonglong(std::uint64_t(empreinte) >> 32), 8, 16, QChar(u'0'))
        .toUpper();
}

QString typographier(const QString &texte)
{
    QString r;
    r.reserve(texte.size() + 8);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c == u'?' || c == u'!' || c == u':' || c == u';') {
            const QChar suivant = i + 1 < texte.size() ? texte[i + 1] : QChar();
            // "http://", "C:\", "10:30": not punctuation of a sentence.
            const bool adresse =
                c == u':' && (suivant == u'/' || suivant == u'\\' ||
                              (suivant.isDigit() && !r.isEmpty() && r.back().isDigit()));
            if (!adresse && !r.isEmpty()) {
                if (r.back() == u' ' && r.size() >= 2 && !r[r.size() - 2].isSpace())
                    r.back() = QChar(0x00A0);
                else if (avantEspace(r.back()) || r.back().isDigit())
                    r += QChar(0x00A0);
            }
        }
        r += c;
    }
    return r;
}

// Gives each block the 0-based page it falls on: the first page holds premiere, later pages hold
// page. A block moves on when forced or when it does not fit, but never off an empty page, so a
// block taller than a page still takes one page. Heights [50, 60, 40] with premiere 100 and page
// 120 give [0, 1, 1].
std::vector<int> paginer(const std::vector<double> &hauteurs, double premiere, double page,
                         const std::vector<bool> &nouvellePage)
{
    std::vector<int> pages;
    int p = 0;
    double reste = premiere;
    bool vide = true;
    for (std::size_t i = 0; i < hauteurs.size(); ++i) {
        // Blocks beyond the end of nouvellePage are not forced.
        const bool force = i < nouvellePage.size() && nouvellePage[i];
        if (!vide && (force || hauteurs[i] > reste)) {
            ++p;
            reste = page;
            vide = true;
        }
        pages.push_back(p);
        reste -= hauteurs[i];
        vide = false;
    }
    return pages;
}

QString cheminCorrige(const QString &cheminPdf)
{
    // "Examen.PDF" gives "Examen-corrige.pdf"; a name without ".pdf" just gets the suffix.
    const QString base = cheminPdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                             ? cheminPdf.chopped(4)
                             : cheminPdf;
    return base + QStringLiteral("-corrige.pdf");
}

// Reads the options in order; the first bad one stops parsing with its reason in *erreur when
// erreur is given. A repeated option keeps its last value, except --themes, whose numbers add up.
std::optional<Options> lireArguments(const QStringList &a, QString *erreur)
{
    Options o;
    const auto refus = [&](const QString &raison) -> std::optional<Options> {
        if (erreur)
            *erreur = raison;
        return std::nullopt;
    };
    const auto nombre = [](const QString &t, qlonglong min, qlonglong max, qlonglong *v) -> bool {
        bool ok = false;
        *v = t.toLongLong(&ok);
        return ok && *v >= min && *v <= max;
    };
    bool themes = false;
    bool tirage = false;
    bool marquees = false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString &opt = a[i];
        // Consumes the following argument as this option's value by moving i past it; nothing is
        // left when the option comes last.
        const auto valeur = [&]() -> std::optional<QString> {
            if (i + 1 >= a.size())
                return std::nullopt;
            return a[++i];
        };
        qlonglong v = 0;
        if (opt == u"--sections")
            o.sections = true;
        else if (opt == u"--grille")
            o.grille = true;
        else if (opt == u"--corrige-separe")
            o.corrigeSepare = true;
        else if (opt == u"--letter")
            o.letter = true;
        else if (opt == u"--marquees")
            marquees = true;
        else if (opt == u"--questions-dans-l-ordre")
            o.melangerQuestions = false;
        else if (opt == u"--reponses-dans-l-ordre")
            o.melangerReponses = false;
        else if (opt == u"--versions" || opt == u"--graine" || opt == u"--nombre" ||
                 opt == u"--points") {
            const auto t = valeur();
            if (!t)
                return refus(QStringLiteral("%1 demande un nombre").arg(opt));
            if (opt == u"--versions") {
                if (!nombre(*t, 1, VersionsMax, &v))
                    return refus(QStringLiteral("--versions : de 1 à %1").arg(VersionsMax));
                o.versions = int(v);
            } else if (opt == u"--graine") {
                bool ok = false;
                // Any unsigned 64-bit number is accepted as the seed, with no range of its own.
                o.graine = t->toULongLong(&ok);
                if (!ok)
                    return refus(QStringLiteral("--graine : un nombre entier positif"));
            } else if (opt == u"--nombre") {
                if (!nombre(*t, 1, 32767, &v))
                    return refus(QStringLiteral("--nombre : de 1 à 32767"));
                o.nombreParTheme = int(v);
                tirage = true;
            } else {
                if (!nombre(*t, 1, 100, &v))
                    return refus(QStringLiteral("--points : de 1 à 100"));
                o.points = int(v);
            }
        } else if (opt == u"--themes") {
            const auto t = valeur();
            if (!t)
                return refus(QStringLiteral("--themes demande des numéros de thème (1,3)"));
            // Themes are typed 1-based and kept 0-based, without duplicates and sorted: "3,1,3"
            // keeps {0, 2}.
            for (const QString &n : t->split(u',', Qt::SkipEmptyParts)) {
                if (!nombre(n.trimmed(), 1, TableThemes::NbThemes, &v))
                    return refus(QStringLiteral("--themes : des numéros de 1 à 9"));
                if (std::find(o.themes.begin(), o.themes.end(), int(v) - 1) == o.themes.end())
                    o.themes.push_back(int(v) - 1);
            }
            std::sort(o.themes.begin(), o.themes.end());
            themes = true;
        } else if (opt == u"--ecole" || opt == u"--classe" || opt == u"--date" ||
                   opt == u"--titre") {
            const auto t = valeur();
            if (!t)
                return refus(QStringLiteral("%1 demande un texte").arg(opt));
            (opt == u"--ecole"    ? o.ecole
             : opt == u"--classe" ? o.classe
             : opt == u"--date"   ? o.date
                                  : o.titre) = *t;
        } else {
            return refus(QStringLiteral("option inconnue : %1").arg(opt));
        }
    }
    // --nombre implies a draw, which may still be limited to the --themes listed; --marquees
    // cannot be combined with either.
    if (marquees && (themes || tirage))
        return refus(QStringLiteral("--marquees ne va pas avec --themes ni --nombre"));
    // The draw wins over themes, themes over marked cards; with none of these, every card is
    // taken.
    o.choix = tirage     ? Choix::Tirage
              : themes   ? Choix::Themes
              : marquees ? Choix::Marquees
                         : Choix::Toutes;
    return o;
}

} // namespace examen
