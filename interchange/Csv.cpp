// SPDX-License-Identifier: GPL-3.0-or-later
// CSV of spreadsheets: one card a row under a header row; fields split by
// libcsv (RFC 4180 quoting, separators and line breaks inside quotes).
#include "Cp1252.h"
#include "Echange.h"
#include "Export.h"
#include "Texte.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <csv.h>

#include <cstdlib>

namespace echange
{
namespace
{

// Largest field libcsv may hold: a bigger one is refused, not grown into.
constexpr size_t TailleMaxChamp = size_t(4) * TexteMax;

// Allocator hook for libcsv: a request above TailleMaxChamp returns null instead of growing, which
// libcsv reports as CSV_ENOMEM, and lireCsv turns that into its "champ de plus de 4 Mo" refusal.
void *reallouer(void *p, size_t taille)
{
    if (taille > TailleMaxChamp)
        return nullptr;
    return std::realloc(p, taille);
}

// Space hook for libcsv: returning 0 for every character keeps the leading and trailing spaces and
// tabs of each field, which also matters when the tab is the separator.
int jamaisBlanc(unsigned char)
{
    return 0;
}

// Roles of the recognised header columns, used as indexes into the position array of lireCsv;
// NbColonnes is that array's size.
enum Colonne {
    Theme,
    Question,
    Bonne,
    Explication,
    Auteur,
    Media,
    TypeMedia,
    Marque,
    Emplacement,
    NbColonnes
};

// The answers' columns: "answer1", "Réponse A", "Answer 1 - max 75
// characters", "Option B", "Choix 3", "Proposition D"... (0-based), or -1.
int colonneReponse(const QString &cle)
{
    static const QRegularExpression re(
        QStringLiteral("^(?:answer|reponse|option|choix|choice|proposition|propositionde"
                       "reponse)([a-j]|[1-9]|10)$"));
    // The key arrives from cleEntete: "Answer 1 - max 75 characters" becomes "answer1", giving 0,
    // and "Option B" becomes "optionb", giving 1.
    const auto m = re.match(cle);
    if (!m.hasMatch())
        return -1;
    const QString x = m.captured(1);
    // Digits are 1-based and letters start at a, so "10" and "j" both give 9.
    return x[0].isDigit() ? x.toInt() - 1 : x[0].unicode() - u'a';
}

// A header as its key: without case, accents, spaces, punctuation, nor
// what a template adds after a dash or in brackets ("Question - max 120
// characters", "Time limit (sec)", "Correct answer(s) - choose at least one").
QString cleEntete(const QString &entete)
{
    QString t = entete;
    // Each of the three dashes is tried in turn, and a cut happens only when the dash comes after
    // the first character.
    for (const QString &sep : {QStringLiteral(" - "), QStringLiteral(" – "), QStringLiteral(" — ")})
        if (const qsizetype i = t.indexOf(sep); i > 0)
            t.truncate(i);
    // Every bracketed part is removed, the shortest match each time: "Time limit (sec)" keeps
    // "Time limit ".
    t.remove(QRegularExpression(QStringLiteral("\\(.*?\\)")));
    QString cle = texte::cleNom(t);
    // After texte::cleNom, anything but letters and digits is dropped, so "Bonne réponse" ends as
    // "bonnereponse" and matches the table in colonne.
    cle.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return cle;
}

// Maps a header key to its Colonne, with several spellings sharing a role; an unknown key gives -1
// and its column is ignored.
int colonne(const QString &cle)
{
    static const QHash<QString, int> noms = {{"theme", Theme},
                                             {"themes", Theme},
                                             {"categorie", Theme},
                                             {"category", Theme},
                                             {"sujet", Theme},
                                             {"topic", Theme},
                                             {"question", Question},
                                             {"questions", Question},
                                             {"enonce", Question},
                                             {"intitule", Question},
                                             {"questiontext", Question},
                                             {"good", Bonne},
                                             {"bonne", Bonne},
                                             {"bonnereponse", Bonne},
                                             {"reponsecorrecte", Bonne},
                                             {"reponsejuste", Bonne},
                                             {"bonnesreponses", Bonne},
                                             {"correctanswer", Bonne},
                                             {"correctanswers", Bonne},
                                             {"correct", Bonne},
                                             {"solution", Bonne},
                                             {"explanation", Explication},
                                             {"explication", Explication},
                                             {"explications", Explication},
                                             {"feedback", Explication},
                                             {"commentaire", Explication},
                                             {"author", Auteur},
                                             {"auteur", Auteur},
                                             {"initiales", Auteur},
                                             {"media", Media},
                                             {"image", Media},
                                             {"imagelink", Media},
                                             {"mediakind", TypeMedia},
                                             {"typemedia", TypeMedia},
                                             {"mark", Marque},
                                             {"marque", Marque},
                                             {"themeslot", Emplacement}};
    return noms.value(cle, -1);
}

// State the libcsv callbacks share through their void pointer: champs collects the row in
// progress, and lignes holds the finished rows. numeros gives, for each finished row, the physical
// line where it began, and debut holds that line for the row in progress.
struct Analyse {
    std::vector<QByteArray> champs;
    std::vector<std::vector<QByteArray>> lignes;
    std::vector<int> numeros;
    int debut = 1;
};

void finChamp(void *s, size_t n, void *donnees)
{
    auto *a = static_cast<Analyse *>(donnees);
    // The n bytes are copied, because libcsv reuses its buffer for the next field.
    a->champs.emplace_back(static_cast<const char *>(s), qsizetype(n));
}

void finLigne(int, void *donnees)
{
    auto *a = static_cast<Analyse *>(donnees);
    // The row takes the number stored in debut when it began, so a quoted field that spans lines
    // keeps the row's first line.
    a->lignes.push_back(std::move(a->champs));
    a->numeros.push_back(a->debut);
    // Clearing after the move leaves champs in a known empty state for the next row.
    a->champs.clear();
}

// The separator: ';', ',' or a tab, whichever a line among the first ten
// holds most of (a template may have a title line above its header).
unsigned char separateur(QByteArrayView octets)
{
    int meilleur[3] = {0, 0, 0};
    qsizetype debut = 0;
    for (int n = 0; n < 10 && debut < octets.size(); ++n) {
        qsizetype fin = octets.indexOf('\n', debut);
        if (fin < 0)
            fin = octets.size();
        int compte[3] = {0, 0, 0};
        // Quotes flip this flag so that separators inside a quoted field are not counted; the flag
        // starts afresh on each line.
        bool guillemets = false;
        for (char c : octets.sliced(debut, fin - debut)) {
            if (c == '"')
                guillemets = !guillemets;
            else if (!guillemets)
                compte[0] += c == ';', compte[1] += c == ',', compte[2] += c == '\t';
        }
        // Each separator keeps its highest count on any single line, not a total.
        for (int i = 0; i < 3; ++i)
            meilleur[i] = qMax(meilleur[i], compte[i]);
        debut = fin + 1;
    }
    // Ties go to ';': maxima of 3 semicolons and 3 commas give ';', and a tab wins only when it
    // strictly beats both.
    if (meilleur[1] > meilleur[0] && meilleur[1] >= meilleur[2])
        return ',';
    if (meilleur[2] > meilleur[0] && meilleur[2] > meilleur[1])
        return '\t';
    return ';';
}

QString citer(const QString &champ)
{
    // Quotes are added only for a leading or trailing space or for ';', '"', CR or LF, since
    // ecrireCsv separates fields with ';'.
    bool guillemets = champ.isEmpty() ? false : (champ.front().isSpace() || champ.back().isSpace());
    for (const QChar c : champ)
        if (c == u';' || c == u'"' || c == u'\n' || c == u'\r')
            guillemets = true;
    if (!guillemets)
        return champ;
    QString out = champ;
    // Inner quotes are doubled, as RFC 4180 quoting requires: Le "bon" becomes "Le ""bon""".
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

// Parses the rows with libcsv and finds the header among the first ten rows. Every later non-empty
// row then becomes a QuestionLue or a refusal naming the line where the row began.
Lecture lireCsv(QByteArrayView octets)
{
    Lecture l;
    // Decoded first (line by line when a few lines are not UTF-8), then
    // split as UTF-8: the lines keep their numbers.
    QString avert;
    const QByteArray texteUtf8 = texte::decoder(octets, &avert).toUtf8();
    if (!avert.isEmpty())
        l.avertissements << avert;
    const QByteArrayView corps = texteUtf8;
    auto decode = [](const QByteArray &b) { return QString::fromUtf8(b); };

    csv_parser p;
    // Options 0 keeps libcsv's non-strict mode; the only failure handled is memory.
    if (csv_init(&p, 0) != 0) {
        l.erreur = QStringLiteral("mémoire insuffisante");
        return l;
    }
    csv_set_delim(&p, separateur(corps));
    csv_set_space_func(&p, jamaisBlanc);
    csv_set_realloc_func(&p, reallouer);
    csv_set_free_func(&p, std::free);
    // Sets the step by which libcsv grows its field buffer; each request is still capped by
    // reallouer.
    csv_set_blk_size(&p, 64 * 1024);
    Analyse a;
    qsizetype debut = 0;
    int numero = 0;
    QString erreurLecture;
    while (debut < corps.size()) {
        qsizetype fin = corps.indexOf('\n', debut);
        // fin includes the '\n', so libcsv sees line breaks both where rows end and inside quoted
        // fields.
        fin = fin < 0 ? corps.size() : fin + 1;
        ++numero;
        // pstate 0 is libcsv's state before any row has begun, so a row starting here takes this
        // line's number. A row that is still open keeps the earlier number.
        if (p.pstate == 0)
            a.debut = numero;
        const QByteArrayView morceau = corps.sliced(debut, fin - debut);
        // csv_parse returns how many bytes it consumed; fewer than given means an error, and
        // reading stops.
        if (csv_parse(&p, morceau.data(), size_t(morceau.size()), finChamp, finLigne, &a) !=
            size_t(morceau.size())) {
            erreurLecture =
                csv_error(&p) == CSV_ENOMEM
                    ? QStringLiteral("champ de plus de 4 Mo : texte trop long, lecture arrêtée")
                    : QString::fromUtf8(csv_strerror(csv_error(&p)));
            break;
        }
        debut = fin;
    }
    // A quoted field still open at the end ran over the rest of the file.
    if (erreurLecture.isEmpty() && p.pstate == 2 && p.quoted)
        erreurLecture = QStringLiteral("guillemet ouvert jusqu'à la fin du fichier");
    else if (erreurLecture.isEmpty())
        csv_fini(&p, finChamp, finLigne, &a);
    // Runs on every path. That includes an unclosed quote (pstate 2 with quoted set), where
    // csv_fini was skipped so the unfinished field never became a row. In the normal case csv_fini
    // hands over a last row that has no line break.
    csv_free(&p);
    // The refusal carries the line where the failing row began; the rows read before it are still
    // used below.
    if (!erreurLecture.isEmpty())
        l.refus.push_back({QStringLiteral("ligne %1").arg(a.debut), erreurLecture});

    if (a.lignes.empty()) {
        // An empty result with a parse refusal keeps the refusal and sets no erreur.
        if (l.refus.empty())
            l.erreur = QStringLiteral("fichier CSV vide");
        return l;
    }
    // The header: the first row among the first ten that names the
    // question and two answers at least.
    std::array<int, NbColonnes> position;
    std::vector<std::pair<int, int>> reponses; // (answer number, column)
    size_t ligneEntete = a.lignes.size();
    // Stops at the first row that qualifies, so position and reponses still hold that row's
    // columns after the loop; both are reset for every row tried.
    for (size_t n = 0; n < a.lignes.size() && n < 10 && ligneEntete == a.lignes.size(); ++n) {
        position.fill(-1);
        reponses.clear();
        const auto &entete = a.lignes[n];
        for (size_t i = 0; i < entete.size(); ++i) {
            const QString cle = cleEntete(decode(entete[i]));
            const int r = colonneReponse(cle);
            if (r >= 0) {
                // An answer number seen twice keeps its first column: "Réponse A" followed by
                // "Answer 1" both give 0.
                if (std::none_of(reponses.begin(), reponses.end(),
                                 [&](const auto &x) { return x.first == r; }))
                    reponses.emplace_back(r, int(i));
                continue;
            }
            const int c = colonne(cle);
            // Likewise, the first column found for a role wins.
            if (c >= 0 && position[size_t(c)] < 0)
                position[size_t(c)] = int(i);
        }
        // Sorting by answer number makes answers come in the order A, B, C, whatever the order of
        // the columns.
        std::sort(reponses.begin(), reponses.end());
        if (position[Question] >= 0 && reponses.size() >= 2)
            ligneEntete = n;
    }
    if (ligneEntete == a.lignes.size()) {
        l.erreur = QStringLiteral(
            "ligne d'en-tête attendue, par exemple « Question;Réponse A;Réponse B;Réponse C;"
            "Réponse D;Bonne réponse;Thème;Explication;Auteur;Média » (ou en anglais "
            "« question;answer1;answer2;answer3;good;theme;explanation;author;media »)");
        return l;
    }
    if (position[Bonne] < 0) {
        l.erreur = QStringLiteral("pas de colonne « Bonne réponse » (ou « good », « Correct "
                                  "answer(s) ») dans la ligne d'en-tête");
        return l;
    }
    for (size_t n = ligneEntete + 1; n < a.lignes.size(); ++n) {
        const auto &ligne = a.lignes[n];
        auto cellule = [&](int i) {
            return (i >= 0 && size_t(i) < ligne.size()) ? decode(ligne[size_t(i)]) : QString();
        };
        auto champ = [&](int c) { return cellule(position[size_t(c)]); };
        // A row whose fields are all blank is skipped without a refusal.
        bool vide = true;
        for (const QByteArray &f : ligne)
            vide = vide && f.trimmed().isEmpty();
        if (vide)
            continue;
        QuestionLue q;
        // The row's first physical line, which differs from its index when a quoted field spans
        // lines.
        q.lieu = QStringLiteral("ligne %1").arg(a.numeros[n]);
        q.categorie = champ(Theme).trimmed();
        q.question = champ(Question);
        bool ok = false;
        // A cell that is not a number, or that falls outside [bas, haut], gives Extras::Absent.
        auto entier = [&](int c, int bas, int haut) {
            const int v = champ(c).trimmed().toInt(&ok);
            return (ok && v >= bas && v <= haut) ? v : Extras::Absent;
        };
        q.extras.theme = entier(Emplacement, 0, 255);
        q.extras.marque = entier(Marque, -32768, 32767);
        q.extras.typeMedia = entier(TypeMedia, 0, 32767);
        // True only when themeslot holds a number from 0 to 255.
        const bool malvido = q.extras.theme >= 0;
        // The answers given, each with its number (1 for "Réponse A"); a
        // row with fewer answers than the header has columns leaves the
        // others empty. A Malvido export states an empty third answer.
        std::vector<int> numeros;
        // numeros maps each kept answer to its number: with columns A to D and a row "Paris", "",
        // "Lyon", "", it is {0, 2} and q.reponses is {Paris, Lyon}.
        for (const auto &[r, col] : reponses) {
            const QString t = cellule(col);
            if (t.trimmed().isEmpty() && !(malvido && r == 2))
                continue;
            numeros.push_back(r);
            q.reponses << t;
        }
        // It is then split on ',', ';', '/', '+', " et " or " and ": "1,3" or "A et C" gives two
        // parts.
        const QString bonne = champ(Bonne).trimmed();
        // A letter, a number or the right answer's own text; several
        // numbers ("1,3") are several right answers.
        const QStringList parties =
            bonne.split(QRegularExpression(QStringLiteral("\\s*[,;/+]\\s*|\\s+et\\s+|\\s+and\\s+")),
                        Qt::SkipEmptyParts);
        // Accepts "B", "b)", "2.", "Réponse B" or "answer 10" as a single marker, in any case.
        static const QRegularExpression repere(
            QStringLiteral("^(?:(?:r[ée]ponse|answer|option)\\s*)?([A-Ja-j]|[1-9]|10)[.)]?$"),
            QRegularExpression::CaseInsensitiveOption);
        int numero = -1;
        const auto m = repere.match(bonne);
        if (m.hasMatch()) {
            const QString x = m.captured(1).toUpper();
            // Letters and numbers both become 0-based: "C" and "3" both give 2.
            numero = x[0].isDigit() ? x.toInt() - 1 : x[0].unicode() - u'A';
        } else if (parties.size() > 1 &&
                   std::all_of(parties.begin(), parties.end(),
                               [](const QString &x) { return repere.match(x).hasMatch(); })) {
            // Reached only when the whole string is not one marker but each of its parts is.
            l.refus.push_back({q.lieu, QStringLiteral("bonnes réponses « %1 » : une seule bonne "
                                                      "réponse est possible")
                                           .arg(texte::extrait(bonne))});
            continue;
        } else if (!bonne.isEmpty()) {
            // Otherwise the text is compared through texte::cleNom with each kept answer in turn,
            // and the first equal one supplies the number.
            for (size_t i = 0; i < numeros.size() && numero < 0; ++i)
                if (texte::cleNom(q.reponses[qsizetype(i)]) == texte::cleNom(bonne))
                    numero = numeros[i];
        }
        const auto ou = std::find(numeros.begin(), numeros.end(), numero);
        if (numero < 0 || ou == numeros.end()) {
            // nb is one past the highest answer number in the header; reponses holds at least two
            // entries here. With columns A to D, "E" gives numero 4, not below nb, so the message
            // lists A, B, C, D. A "B" pointing at an empty answer gives the empty-answer message
            // instead.
            const int nb = reponses.back().first + 1;
            QStringList lettres;
            for (int i = 0; i < nb; ++i)
                lettres << QString(QChar(char16_t(u'A' + i)));
            l.refus.push_back(
                {q.lieu, numero < 0 || numero >= nb
                             ? QStringLiteral("bonne réponse « %1 » : une lettre (%2), un numéro "
                                              "(1 à %3) ou le texte d'une réponse attendu")
                                   .arg(texte::extrait(bonne), lettres.join(QStringLiteral(", ")))
                                   .arg(nb)
                             : QStringLiteral("bonne réponse « %1 » : cette réponse est vide")
                                   .arg(texte::extrait(bonne))});
            continue;
        }
        // q.bonne indexes q.reponses, not the header: with numeros {0, 2}, "C" gives numero 2 and
        // so q.bonne 1.
        q.bonne = int(ou - numeros.begin());
        q.explication = champ(Explication);
        // auteurDonne is set whenever the column exists, so an empty cell still states an empty
        // author.
        if (position[Auteur] >= 0) {
            q.extras.auteur = champ(Auteur);
            q.extras.auteurDonne = true;
        }
        const QString media = champ(Media).trimmed();
        if (!media.isEmpty())
            q.medias.push_back({media, {}, false, media, {}});
        l.questions.push_back(std::move(q));
    }
    // Only when no row gave either a question or a refusal.
    if (l.questions.empty() && l.refus.empty())
        l.erreur = QStringLiteral("aucune question sous la ligne d'en-tête");
    return l;
}

QByteArray enteteCsv()
{
    // Every name here is one that colonne or colonneReponse recognises, so an export reads back
    // through lireCsv.
    return "theme;question;answer1;answer2;answer3;good;explanation;author;media;mediakind;"
           "mark;themeslot";
}

QByteArray ecrireCsv(const std::vector<CarteExport> &cartes)
{
    // Starts with U+FEFF, written out as a UTF-8 byte order mark, and ends each row with CRLF.
    QString out = QChar(0xFEFF) + QString::fromLatin1(enteteCsv()) + QStringLiteral("\r\n");
    for (const CarteExport &c : cartes) {
        const FicheQuestion &r = c.carte;
        // The numbers go out unquoted. good is bonneReponse() as a number, which lireCsv reads as
        // 1-based, so 2 names answer2.
        const QStringList champs = {citer(c.theme),
                                    citer(r.Question),
                                    citer(r.Reponses[0]),
                                    citer(r.Reponses[1]),
                                    citer(r.Reponses[2]),
                                    QString::number(r.bonneReponse()),
                                    citer(r.Explication),
                                    citer(r.Auteur),
                                    citer(c.lienMedia),
                                    QString::number(r.TypeMedia),
                                    QString::number(r.Marque),
                                    QString::number(r.NumTheme)};
        out += champs.join(u';') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

} // namespace echange
