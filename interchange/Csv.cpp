// SPDX-License-Identifier: GPL-3.0-or-later
// CSV of spreadsheets: one card a row under a header row; fields split by
// libcsv (RFC 4180 quoting, separators and line breaks inside quotes).
#include "Cp1252.h"
#include "Echange.h"
#include "Export.h"
#include "Texte.h"

#include <QHash>
#include <QStringDecoder>

#include <csv.h>

#include <cstdlib>

namespace echange
{
namespace
{

// Largest field libcsv may hold: a bigger one is refused, not grown into.
constexpr size_t TailleMaxChamp = size_t(4) * TexteMax;

void *reallouer(void *p, size_t taille)
{
    if (taille > TailleMaxChamp)
        return nullptr;
    return std::realloc(p, taille);
}

int jamaisBlanc(unsigned char)
{
    return 0;
}

enum Colonne {
    Theme,
    Question,
    R1,
    R2,
    R3,
    Bonne,
    Explication,
    Auteur,
    Media,
    TypeMedia,
    Marque,
    Emplacement,
    NbColonnes
};

int colonne(const QString &entete)
{
    static const QHash<QString, int> noms = {{"theme", Theme},
                                             {"categorie", Theme},
                                             {"category", Theme},
                                             {"question", Question},
                                             {"answer1", R1},
                                             {"reponse1", R1},
                                             {"answer2", R2},
                                             {"reponse2", R2},
                                             {"answer3", R3},
                                             {"reponse3", R3},
                                             {"good", Bonne},
                                             {"bonne", Bonne},
                                             {"bonnereponse", Bonne},
                                             {"explanation", Explication},
                                             {"explication", Explication},
                                             {"author", Auteur},
                                             {"auteur", Auteur},
                                             {"initiales", Auteur},
                                             {"media", Media},
                                             {"mediakind", TypeMedia},
                                             {"typemedia", TypeMedia},
                                             {"mark", Marque},
                                             {"marque", Marque},
                                             {"themeslot", Emplacement}};
    QString cle = texte::cleNom(entete);
    cle.remove(u' ');
    cle.remove(u'_');
    return noms.value(cle, -1);
}

struct Analyse {
    std::vector<QByteArray> champs;
    std::vector<std::vector<QByteArray>> lignes;
    std::vector<int> numeros;
    int debut = 1;
};

void finChamp(void *s, size_t n, void *donnees)
{
    auto *a = static_cast<Analyse *>(donnees);
    a->champs.emplace_back(static_cast<const char *>(s), qsizetype(n));
}

void finLigne(int, void *donnees)
{
    auto *a = static_cast<Analyse *>(donnees);
    a->lignes.push_back(std::move(a->champs));
    a->numeros.push_back(a->debut);
    a->champs.clear();
}

// The separator of the header line: ';', ',' or a tab, whichever it holds most.
unsigned char separateur(QByteArrayView octets)
{
    qsizetype fin = octets.indexOf('\n');
    const QByteArrayView ligne = fin < 0 ? octets : octets.first(fin);
    int compte[3] = {0, 0, 0};
    bool guillemets = false;
    for (char c : ligne) {
        if (c == '"')
            guillemets = !guillemets;
        else if (!guillemets)
            compte[0] += c == ';', compte[1] += c == ',', compte[2] += c == '\t';
    }
    if (compte[1] > compte[0] && compte[1] >= compte[2])
        return ',';
    if (compte[2] > compte[0] && compte[2] > compte[1])
        return '\t';
    return ';';
}

QString citer(const QString &champ)
{
    bool guillemets = champ.isEmpty() ? false : (champ.front().isSpace() || champ.back().isSpace());
    for (const QChar c : champ)
        if (c == u';' || c == u'"' || c == u'\n' || c == u'\r')
            guillemets = true;
    if (!guillemets)
        return champ;
    QString out = champ;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

Lecture lireCsv(QByteArrayView octets)
{
    Lecture l;
    QByteArrayView corps = octets;
    if (corps.startsWith("\xEF\xBB\xBF"))
        corps = corps.sliced(3);
    QStringDecoder verif(QStringDecoder::Utf8);
    const QString essai = verif.decode(corps);
    const bool utf8 = !verif.hasError();
    if (!utf8)
        l.avertissements << QStringLiteral(
            "le fichier n'est pas en UTF-8 : il est lu en Windows-1252");
    auto decode = [&](const QByteArray &b) {
        return utf8 ? QString::fromUtf8(b) : cp1252::decode(b);
    };

    csv_parser p;
    if (csv_init(&p, 0) != 0) {
        l.erreur = QStringLiteral("mémoire insuffisante");
        return l;
    }
    csv_set_delim(&p, separateur(corps));
    csv_set_space_func(&p, jamaisBlanc);
    csv_set_realloc_func(&p, reallouer);
    csv_set_free_func(&p, std::free);
    csv_set_blk_size(&p, 64 * 1024);
    Analyse a;
    qsizetype debut = 0;
    int numero = 0;
    QString erreurLecture;
    while (debut < corps.size()) {
        qsizetype fin = corps.indexOf('\n', debut);
        fin = fin < 0 ? corps.size() : fin + 1;
        ++numero;
        if (p.pstate == 0)
            a.debut = numero;
        const QByteArrayView morceau = corps.sliced(debut, fin - debut);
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
    csv_free(&p);
    if (!erreurLecture.isEmpty())
        l.refus.push_back({QStringLiteral("ligne %1").arg(a.debut), erreurLecture});

    if (a.lignes.empty()) {
        if (l.refus.empty())
            l.erreur = QStringLiteral("fichier CSV vide");
        return l;
    }
    std::array<int, NbColonnes> position;
    position.fill(-1);
    const auto &entete = a.lignes.front();
    for (size_t i = 0; i < entete.size(); ++i) {
        const int c = colonne(decode(entete[i]));
        if (c >= 0 && position[size_t(c)] < 0)
            position[size_t(c)] = int(i);
    }
    if (position[Question] < 0 || position[R1] < 0 || position[R2] < 0 || position[Bonne] < 0) {
        l.erreur = QStringLiteral("ligne d'en-tête attendue : theme;question;answer1;answer2;"
                                  "answer3;good;explanation;author;media");
        return l;
    }
    for (size_t n = 1; n < a.lignes.size(); ++n) {
        const auto &ligne = a.lignes[n];
        auto champ = [&](int c) {
            const int i = position[size_t(c)];
            return (i >= 0 && size_t(i) < ligne.size()) ? decode(ligne[size_t(i)]) : QString();
        };
        bool vide = true;
        for (const QByteArray &f : ligne)
            vide = vide && f.trimmed().isEmpty();
        if (vide)
            continue;
        QuestionLue q;
        q.lieu = QStringLiteral("ligne %1").arg(a.numeros[n]);
        q.categorie = champ(Theme).trimmed();
        q.question = champ(Question);
        q.reponses << champ(R1) << champ(R2);
        bool ok = false;
        auto entier = [&](int c, int bas, int haut) {
            const int v = champ(c).trimmed().toInt(&ok);
            return (ok && v >= bas && v <= haut) ? v : Extras::Absent;
        };
        q.extras.theme = entier(Emplacement, 0, 255);
        q.extras.marque = entier(Marque, -32768, 32767);
        q.extras.typeMedia = entier(TypeMedia, 0, 32767);
        const bool malvido = q.extras.theme >= 0;
        // A Malvido export states an empty third answer; a row of a
        // spreadsheet with none is a question with two answers.
        if (!champ(R3).trimmed().isEmpty() || (malvido && position[R3] >= 0))
            q.reponses << champ(R3);
        const QString bonne = champ(Bonne).trimmed().toUpper();
        const int b = bonne.size() == 1 ? QStringLiteral("123").indexOf(bonne) : -1;
        const int lettre = bonne.size() == 1 ? QStringLiteral("ABC").indexOf(bonne) : -1;
        q.bonne = b >= 0 ? b : lettre;
        if (q.bonne < 0 || q.bonne >= q.reponses.size()) {
            l.refus.push_back({q.lieu, QStringLiteral("bonne réponse « %1 » : 1, 2 ou 3 (ou A, B, "
                                                      "C) d'une réponse donnée attendu")
                                           .arg(texte::extrait(champ(Bonne)))});
            continue;
        }
        q.explication = champ(Explication);
        if (position[Auteur] >= 0) {
            q.extras.auteur = champ(Auteur);
            q.extras.auteurDonne = true;
        }
        const QString media = champ(Media).trimmed();
        if (!media.isEmpty())
            q.medias.push_back({media, {}, false, media, {}});
        l.questions.push_back(std::move(q));
    }
    if (l.questions.empty() && l.refus.empty())
        l.erreur = QStringLiteral("aucune question sous la ligne d'en-tête");
    return l;
}

QByteArray enteteCsv()
{
    return "theme;question;answer1;answer2;answer3;good;explanation;author;media;mediakind;"
           "mark;themeslot";
}

QByteArray ecrireCsv(const std::vector<CarteExport> &cartes)
{
    QString out = QChar(0xFEFF) + QString::fromLatin1(enteteCsv()) + QStringLiteral("\r\n");
    for (const CarteExport &c : cartes) {
        const FicheQuestion &r = c.carte;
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
