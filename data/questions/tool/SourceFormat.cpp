// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceFormat.h"

#include "Cp1252.h"
#include "DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <map>

namespace mvqsource
{
namespace
{

QString message(const QString &fichier, int ligne, const QString &texte)
{
    // Builds the "file:line: text" form used for every located error in this file.
    return QStringLiteral("%1:%2: %3").arg(fichier).arg(ligne).arg(texte);
}

bool estControle(QChar c)
{
    // Rejects C0 controls below U+0020, which include tab and line feed, and also DEL together
    // with the C1 range up to U+009F.
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// What is wrong with one text value, or an empty string.
QString defautTexte(const QString &v, int largeur, const QString &quoi)
{
    // The checks run in a fixed order and only the first fault is returned. The order is empty,
    // then edge spaces, then each character in turn, then the length last.
    if (v.isEmpty())
        return QStringLiteral("%1 : texte vide").arg(quoi);
    if (v.front().isSpace() || v.back().isSpace())
        return QStringLiteral("%1 : espace au début ou à la fin").arg(quoi);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (estControle(c))
            return QStringLiteral("%2 : caractère de contrôle U+%1")
                .arg(uint(c.unicode()), 4, 16, QChar(u'0'))
                .arg(quoi);
        // A literal '?' is exempt because it encodes to itself. Any other character that comes
        // back as '?' has no Windows-1252 byte. For a surrogate pair the full code point is
        // rebuilt for the message, so U+1F600 is reported rather than its high half U+D83D.
        if (c != u'?' && cp1252::encodeChar(c) == '?') {
            const char32_t code = (c.isHighSurrogate() && i + 1 < v.size())
                                      ? QChar::surrogateToUcs4(c, v[i + 1])
                                      : c.unicode();
            return QStringLiteral("%3 : caractère « %1 » (U+%2) impossible en Windows-1252")
                .arg(QString::fromUcs4(&code, 1))
                .arg(uint(code), 4, 16, QChar(u'0'))
                .arg(quoi);
        }
    }
    // The length is counted in UTF-16 units, so a character outside the BMP counts as two.
    if (v.size() > largeur)
        return QStringLiteral("%1 : %2 caractères pour %3 au plus")
            .arg(quoi)
            .arg(v.size())
            .arg(largeur);
    return {};
}

// The media kinds a card may carry and the file extensions that go with them.
QString extensionsMedia(int code)
{
    // Every code that genreMedia::taille accepts is an image and takes jpg or bmp. Each sound or
    // video kind takes one extension. An unknown code gives an empty string, which lireBloc
    // reports.
    if (genreMedia::taille(code))
        return QStringLiteral("jpg bmp");
    switch (static_cast<GenreMedia>(code)) {
    case GenreMedia::Midi: return QStringLiteral("mid");
    case GenreMedia::Wav: return QStringLiteral("wav");
    case GenreMedia::Mp3: return QStringLiteral("mp3");
    case GenreMedia::Avi: return QStringLiteral("avi");
    default: return {};
    }
}

// A block's lines in their fixed order; A stands for A and A+.
enum Rang { RangQ, RangA, RangE, RangI, RangM, RangK };

// One tagged line of a block. It keeps its 1-based line number so later errors can point at it.
struct LigneBloc {
    int numero;
    QString tag;
    QString valeur;
};

// Turns the lines of one question into a record, or reports why not.
bool lireBloc(const QString &fichier, const std::vector<LigneBloc> &bloc, int theme,
              FicheQuestion &r, QStringList &erreurs)
{
    // A tag missing from this table would get the default rank RangQ, but ligneTag in lireTheme
    // already restricts tags to these seven.
    static const QHash<QString, Rang> rangs = {{"Q", RangQ}, {"A", RangA}, {"A+", RangA},
                                               {"E", RangE}, {"I", RangI}, {"M", RangM},
                                               {"K", RangK}};
    // Errors about lines missing from the block are reported at the block's first line.
    const int debut = bloc.front().numero;
    // The error count on entry lets the final result say whether this block alone added errors,
    // even when erreurs already holds earlier ones.
    const int nbErreurs = erreurs.size();
    auto faute = [&](int ligne, const QString &texte) {
        erreurs << message(fichier, ligne, texte);
    };

    // The record is reset first, so a rejected or partial block never keeps fields from the
    // previous one.
    r = FicheQuestion{};
    r.NumTheme = static_cast<std::uint8_t>(theme);
    int rangPrecedent = RangQ;
    // vus is indexed by Rang and counts lines per rank. Only A can reach more than one, because
    // any other repeat is rejected as out of order before it is counted.
    std::array<int, 6> vus{};
    std::vector<int> bonnes;
    bool premiere = true;
    for (const LigneBloc &l : bloc) {
        const Rang rang = rangs.value(l.tag);
        // A second Q inside a block gets its own message. An earlier rank after a later one, or
        // any repeated rank other than A, is skipped with an error; E then A, or two E lines, are
        // examples. Skipped lines do not stop the rest of the block from being checked.
        if (!premiere && rang == RangQ) {
            faute(l.numero, QStringLiteral("seconde ligne Q: dans une question (il manque une "
                                           "ligne vide avant elle ?)"));
            continue;
        }
        if (!premiere && (rang < rangPrecedent || (rang == rangPrecedent && rang != RangA))) {
            faute(l.numero, QStringLiteral("ligne %1: hors de son ordre (Q, trois A, E, I, "
                                           "puis M et K facultatifs)")
                                .arg(l.tag));
            continue;
        }
        // A block that does not open with Q is abandoned at once, returning false before any field
        // is filled.
        if (premiere && rang != RangQ) {
            faute(l.numero, QStringLiteral("une question commence par sa ligne Q:"));
            return false;
        }
        premiere = false;
        rangPrecedent = rang;
        ++vus[rang];
        switch (rang) {
        case RangQ: {
            const QString d = defautTexte(l.valeur, FicheQuestion::LgQuestion, "question");
            if (!d.isEmpty())
                faute(l.numero, d);
            r.Question = l.valeur;
            break;
        }
        case RangA: {
            // The answer index comes from the count of A lines seen so far. A fourth answer is
            // reported and dropped, and the third answer alone is checked against LgReponse3.
            const int i = vus[RangA] - 1;
            if (i > 2) {
                faute(l.numero, QStringLiteral("plus de trois réponses"));
                break;
            }
            const int largeur = i == 2 ? LgReponse3 : FicheQuestion::LgReponse;
            const QString d =
                defautTexte(l.valeur, largeur, QStringLiteral("réponse %1").arg(i + 1));
            if (!d.isEmpty())
                faute(l.numero, d);
            r.Reponses[i] = l.valeur;
            // A+ records the 1-based position of the right answer, so the order A, A+, A stores 2.
            if (l.tag == u"A+")
                bonnes.push_back(i + 1);
            break;
        }
        case RangE: {
            const QString d = defautTexte(l.valeur, FicheQuestion::LgExplication, "explication");
            if (!d.isEmpty())
                faute(l.numero, d);
            r.Explication = l.valeur;
            break;
        }
        case RangI: {
            const QString d = defautTexte(l.valeur, FicheQuestion::LgAuteur, "initiales");
            if (!d.isEmpty())
                faute(l.numero, d);
            r.Auteur = l.valeur;
            break;
        }
        case RangM: {
            // An M line holds one or two digits, one space, then a name with no spaces. The name
            // must be 8.3: up to eight letters, digits, underscores or hyphens, a dot, and exactly
            // three letters or digits.
            static const QRegularExpression forme(QStringLiteral("^(\\d{1,2}) (\\S+)$"));
            static const QRegularExpression nom83(
                QStringLiteral("^[A-Za-z0-9_-]{1,8}\\.([A-Za-z0-9]{3})$"));
            const auto m = forme.match(l.valeur);
            if (!m.hasMatch()) {
                faute(l.numero,
                      QStringLiteral("média attendu sous la forme « M: <code> <fichier> »"));
                break;
            }
            const int code = m.captured(1).toInt();
            const QString nom = m.captured(2);
            const QString extensions = extensionsMedia(code);
            if (extensions.isEmpty()) {
                faute(l.numero, QStringLiteral("code de média %1 inconnu (1 MIDI, 2 WAV, 3 MP3, "
                                               "4 AVI, 10 à 13 image)")
                                    .arg(code));
                break;
            }
            const auto n = nom83.match(nom);
            if (!n.hasMatch()) {
                faute(l.numero, QStringLiteral("nom de média « %1 » : 8 lettres ou chiffres au "
                                               "plus, un point et une extension de 3 lettres")
                                    .arg(nom));
                break;
            }
            // The extension is lowercased before the comparison, so "FLAG.JPG" passes under an
            // image code. "SON.wav" under code 1 is refused with "MID" as the expected type.
            if (!extensions.split(u' ').contains(n.captured(1).toLower())) {
                faute(l.numero,
                      QStringLiteral("le code de média %1 demande un fichier %2, pas "
                                     "« %3 »")
                          .arg(code)
                          .arg(extensions.toUpper().replace(u' ', QStringLiteral(" ou ")), nom));
                break;
            }
            r.TypeMedia = static_cast<std::int16_t>(code);
            r.FichierMedia = nom;
            break;
        }
        case RangK:
            // Any K line sets the mark to 1, but only the exact value "1" is accepted without an
            // error.
            if (l.valeur != u"1")
                faute(l.numero, QStringLiteral("la marque s'écrit « K: 1 » (sans marque, pas de "
                                               "ligne K:)"));
            r.Marque = 1;
            break;
        }
    }

    if (vus[RangA] < 3)
        faute(debut, QStringLiteral("3 réponses attendues, %1 trouvée(s)").arg(vus[RangA]));
    if (vus[RangE] == 0)
        faute(debut, QStringLiteral("il manque la ligne E: (explication)"));
    if (vus[RangI] == 0)
        faute(debut, QStringLiteral("il manque la ligne I: (initiales de l'auteur)"));
    if (bonnes.size() != 1)
        faute(debut, QStringLiteral("une bonne réponse (A+:) et une seule attendue, %1 trouvée(s)")
                         .arg(bonnes.size()));
    else
        r.setBonneReponse(bonnes.front());
    // Answers are compared case-insensitively over the pairs (1,2), (1,3) and (2,3), and only when
    // at least three were read. An empty first answer of a pair skips that pair.
    if (vus[RangA] >= 3) {
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (!r.Reponses[i].isEmpty() &&
                    r.Reponses[i].compare(r.Reponses[j], Qt::CaseInsensitive) == 0)
                    faute(debut, QStringLiteral("les réponses %1 et %2 sont identiques")
                                     .arg(i + 1)
                                     .arg(j + 1));
    }
    // The record counts as valid only when this block added no error. finirBloc keeps it only in
    // that case.
    return erreurs.size() == nbErreurs;
}

} // namespace

bool lireTheme(const QString &fichier, const QByteArray &contenu, ThemeSource &theme,
               QStringList &erreurs)
{
    // A header is "theme N:" with an optional name after one space. Tag lines have the same "TAG:
    // value" shape. prefixe takes the leading number of a file name such as "3-histoire.txt".
    static const QRegularExpression ligneTheme(QStringLiteral("^theme (\\d+):(?: (.*))?$"));
    static const QRegularExpression ligneTag(QStringLiteral("^(Q|A\\+|A|E|I|M|K):(?: (.*))?$"));
    static const QRegularExpression prefixe(QStringLiteral("^(\\d+)-"));

    const int nbErreurs = erreurs.size();
    theme = ThemeSource{};
    theme.fichier = fichier;
    theme.numero = -1;

    // Lines are split on LF. The empty piece left after a final newline is dropped, so it is not
    // counted as a line.
    QList<QByteArray> lignes = contenu.split('\n');
    if (!lignes.isEmpty() && lignes.back().isEmpty())
        lignes.removeLast(); // the end of the last line
    if (contenu.startsWith("\xEF\xBB\xBF"))
        erreurs << message(fichier, 1, QStringLiteral("marque BOM au début du fichier"));

    std::vector<LigneBloc> bloc;
    // Closing a block parses it with the theme number, or with 0 while no header has been read. A
    // valid record and its first line number are stored at the same index in questions and lignes.
    auto finirBloc = [&] {
        if (bloc.empty())
            return;
        FicheQuestion r;
        if (lireBloc(fichier, bloc, qMax(theme.numero, 0), r, erreurs)) {
            theme.questions.push_back(r);
            theme.lignes.push_back(bloc.front().numero);
        }
        bloc.clear();
    };

    for (int i = 0; i < lignes.size(); ++i) {
        const int numero = i + 1;
        QByteArray octets = lignes[i];
        // A CR before the LF is reported on each line that has one, then removed so the line is
        // still read.
        if (octets.endsWith('\r')) {
            erreurs << message(fichier, numero,
                               QStringLiteral("fin de ligne CR (LF seul attendu)"));
            octets.chop(1);
        }
        // A new decoder for each line keeps decoder state from carrying into the next line. A line
        // that fails to decode is reported and skipped.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString ligne = utf8(octets);
        if (utf8.hasError()) {
            erreurs << message(fichier, numero, QStringLiteral("texte qui n'est pas de l'UTF-8"));
            continue;
        }
        if (numero == 1 && ligne.startsWith(QChar(0xFEFF)))
            ligne.remove(0, 1);
        // A line starting with # is ignored entirely: it neither ends a block nor joins one.
        if (ligne.startsWith(u'#'))
            continue;
        // An empty or whitespace-only line closes the current block. A whitespace-only line is
        // also reported as an error.
        if (ligne.trimmed().isEmpty()) {
            if (!ligne.isEmpty())
                erreurs << message(fichier, numero,
                                   QStringLiteral("ligne blanche faite d'espaces"));
            finirBloc();
            continue;
        }
        // The first line that is neither a comment nor blank must be the header. Otherwise the
        // file is abandoned at once, because no theme can be given to its questions.
        if (theme.numero < 0) {
            const auto m = ligneTheme.match(ligne);
            if (!m.hasMatch()) {
                erreurs << message(fichier, numero,
                                   QStringLiteral("le fichier commence par « theme N: <nom> »"));
                return false;
            }
            theme.numero = m.captured(1).toInt();
            theme.nom = m.captured(2);
            // A number above 8 is reported but kept, so the rest of the file is still checked.
            if (theme.numero > 8)
                erreurs << message(fichier, numero,
                                   QStringLiteral("thème %1 hors de 0 à 8").arg(theme.numero));
            // A file name prefix must agree with the header. For example, "2-geo.txt" holding
            // "theme 3:" is an error.
            const auto p = prefixe.match(QFileInfo(fichier).fileName());
            if (p.hasMatch() && p.captured(1).toInt() != theme.numero)
                erreurs << message(fichier, numero,
                                   QStringLiteral("thème %1 dans un fichier nommé pour le thème %2")
                                       .arg(theme.numero)
                                       .arg(p.captured(1)));
            if (!theme.nom.isEmpty()) {
                const QString d =
                    defautTexte(theme.nom, TableThemes::LgNom, QStringLiteral("nom du thème"));
                if (!d.isEmpty())
                    erreurs << message(fichier, numero, d);
            }
            continue;
        }
        const auto m = ligneTag.match(ligne);
        if (!m.hasMatch()) {
            erreurs << message(fichier, numero,
                               QStringLiteral("ligne inconnue « %1 » (Q:, A:, A+:, E:, I:, M: ou "
                                              "K: attendu)")
                                   .arg(ligne.left(40)));
            continue;
        }
        // Tag lines are only collected here. They are checked when a blank line or the end of the
        // file closes the block.
        bloc.push_back({numero, m.captured(1), m.captured(2)});
    }
    finirBloc();
    if (theme.numero < 0)
        erreurs << message(fichier, 1, QStringLiteral("aucune ligne « theme N: <nom> »"));
    return erreurs.size() == nbErreurs;
}

QByteArray ecrireTheme(const ThemeSource &theme)
{
    // Writes the shape lireTheme reads: the header, then each question after one blank line, with
    // tags in rank order. An answer whose BonneReponse entry is -1 is written as A+.
    QString t = QStringLiteral("theme %1:").arg(theme.numero);
    if (!theme.nom.isEmpty())
        t += u' ' + theme.nom;
    t += u'\n';
    for (const FicheQuestion &r : theme.questions) {
        t += u'\n';
        t += QStringLiteral("Q: %1\n").arg(r.Question);
        for (int i = 0; i < 3; ++i)
            t += QStringLiteral("%1: %2\n")
                     .arg(r.BonneReponse[i] == -1 ? QStringLiteral("A+") : QStringLiteral("A"),
                          r.Reponses[i]);
        t += QStringLiteral("E: %1\n").arg(r.Explication);
        t += QStringLiteral("I: %1\n").arg(r.Auteur);
        // An M line is written when either the code differs from no media or a file name is set,
        // so neither half is dropped on its own.
        if (r.TypeMedia != genreMedia::code(GenreMedia::Aucun) || !r.FichierMedia.isEmpty())
            t += QStringLiteral("M: %1 %2\n").arg(r.TypeMedia).arg(r.FichierMedia);
        // K is written with the stored value. lireTheme accepts that value without error only when
        // it is 1.
        if (r.Marque != 0)
            t += QStringLiteral("K: %1\n").arg(r.Marque);
    }
    return t.toUtf8();
}

QString nomFichierSource(int numero, const QString &nom)
{
    QString slug;
    // NFKD decomposition splits accented letters into a base letter plus a mark, and the marks are
    // dropped. Each run of other characters becomes a single hyphen, and no hyphen leads. So
    // "Géographie & Histoire" becomes "geographie-histoire".
    for (const QChar c : nom.normalized(QString::NormalizationForm_KD)) {
        if (c.isMark())
            continue;
        const QChar l = c.toLower();
        if ((l >= u'a' && l <= u'z') || (l >= u'0' && l <= u'9'))
            slug += l;
        else if (!slug.isEmpty() && !slug.endsWith(u'-'))
            slug += u'-';
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    if (slug.isEmpty())
        slug = QStringLiteral("theme");
    return QStringLiteral("%1-%2.txt").arg(numero).arg(slug);
}

bool lireDossier(const QString &dossier, std::vector<ThemeSource> &themes, QStringList &erreurs)
{
    // Accepts only a single-digit prefix followed by lowercase letter-and-digit parts joined by
    // single hyphens. This is the shape nomFichierSource produces for numbers 0 to 9.
    static const QRegularExpression nomValide(QStringLiteral("^\\d-[a-z0-9]+(-[a-z0-9]+)*\\.txt$"));
    const int nbErreurs = erreurs.size();
    themes.clear();
    const QDir dir(dossier);
    // Names are sorted, so files are read and errors reported in a stable order.
    const QStringList fichiers = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (fichiers.isEmpty())
        erreurs << QStringLiteral("%1: aucun fichier de thème « N-nom.txt »").arg(dossier);

    std::map<int, QString> parNumero;
    for (const QString &nom : fichiers) {
        const QString chemin = dir.filePath(nom);
        if (!nomValide.match(nom).hasMatch()) {
            erreurs << message(chemin, 1,
                               QStringLiteral("nom de fichier attendu « N-nom.txt » (N de 0 à 8, "
                                              "minuscules, chiffres et tirets)"));
            continue;
        }
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) {
            erreurs << QStringLiteral("%1: %2").arg(chemin, f.errorString());
            continue;
        }
        ThemeSource theme;
        // A file with any error contributes no theme at all, not even its valid questions.
        if (!lireTheme(chemin, f.readAll(), theme, erreurs))
            continue;
        // The first file read for a theme number is kept. Each later file with the same number is
        // reported against it and left out.
        const auto [it, nouveau] = parNumero.emplace(theme.numero, chemin);
        if (!nouveau) {
            erreurs << message(
                chemin, 1,
                QStringLiteral("le thème %1 est déjà dans %2").arg(theme.numero).arg(it->second));
            continue;
        }
        themes.push_back(std::move(theme));
    }
    // Sorting by number makes encoderQuestions emit records grouped by theme in ascending order.
    std::sort(themes.begin(), themes.end(),
              [](const ThemeSource &a, const ThemeSource &b) { return a.numero < b.numero; });

    // The same question twice is a slip, unless a different picture or
    // sound goes with it ("Quel pays a ce drapeau ?").
    QHash<QString, QString> vues;
    for (const ThemeSource &t : themes)
        for (size_t i = 0; i < t.questions.size(); ++i) {
            const FicheQuestion &r = t.questions[i];
            // The key is the case-folded question plus the lowercased media file name. The
            // position of the first occurrence is kept for the message.
            const QString cle = r.Question.toCaseFolded() + u'|' + r.FichierMedia.toLower();
            const QString ici = QStringLiteral("%1:%2").arg(t.fichier).arg(t.lignes[i]);
            if (vues.contains(cle))
                erreurs
                    << QStringLiteral("%1: question déjà posée en %2").arg(ici, vues.value(cle));
            else
                vues.insert(cle, ici);
        }
    return erreurs.size() == nbErreurs;
}

QByteArray encoderQuestions(const std::vector<ThemeSource> &themes)
{
    // Records are concatenated in theme order, and within each theme in file order.
    QByteArray out;
    for (const ThemeSource &t : themes)
        for (const FicheQuestion &r : t.questions)
            out += r.encode();
    return out;
}

TableThemes tableThemes(const std::vector<ThemeSource> &themes)
{
    // Only the theme numbers present in the list get a name set.
    TableThemes table;
    for (const ThemeSource &t : themes)
        table.setNom(t.numero, t.nom);
    return table;
}

bool construire(const QString &source, const QString &sortie, const QString &base,
                QStringList &erreurs)
{
    std::vector<ThemeSource> themes;
    if (!lireDossier(source, themes, erreurs))
        return false;
    // The output folder is created only after every source has read without error, so a failed
    // read writes nothing.
    if (!QDir().mkpath(sortie)) {
        erreurs << QStringLiteral("%1: dossier impossible à créer").arg(sortie);
        return false;
    }
    const QDir dir(sortie);
    QString erreur;
    // The question file is written before the theme names. If the second write fails, the question
    // file has already been replaced.
    const QString questions = dir.filePath(base + QStringLiteral(".MVQ"));
    if (!durable::reecrire(questions, encoderQuestions(themes), &erreur)) {
        erreurs << QStringLiteral("%1: %2").arg(questions, erreur);
        return false;
    }
    const QString noms = dir.filePath(base + QStringLiteral(".prm"));
    if (!durable::reecrire(noms, tableThemes(themes).encode(), &erreur)) {
        erreurs << QStringLiteral("%1: %2").arg(noms, erreur);
        return false;
    }
    return true;
}

bool extraire(const QString &fichierQuestions, const QString &fichierThemes, const QString &sortie,
              QStringList &erreurs, QStringList &avertissements)
{
    const int nbErreurs = erreurs.size();
    QFile fq(fichierQuestions);
    if (!fq.open(QIODevice::ReadOnly)) {
        erreurs << QStringLiteral("%1: %2").arg(fichierQuestions, fq.errorString());
        return false;
    }
    const QByteArray octets = fq.readAll();
    // A size that is not a whole number of records is refused before the theme file is even
    // opened.
    if (octets.size() % FicheQuestion::Taille != 0) {
        erreurs << QStringLiteral("%1: %2 octets, pas un nombre entier d'enregistrements de %3")
                       .arg(fichierQuestions)
                       .arg(octets.size())
                       .arg(FicheQuestion::Taille);
        return false;
    }
    QFile ft(fichierThemes);
    if (!ft.open(QIODevice::ReadOnly)) {
        erreurs << QStringLiteral("%1: %2").arg(fichierThemes, ft.errorString());
        return false;
    }
    const QByteArray octetsThemes = ft.readAll();
    const TableThemes table = TableThemes::decode(octetsThemes);

    // The records of each theme, with their numbers in the file.
    std::array<ThemeSource, TableThemes::NbThemes> themes;
    std::array<std::vector<qsizetype>, TableThemes::NbThemes> numeros;
    // Every theme slot is pre-filled with its name from the table. A theme with a name but no
    // questions is therefore still extracted.
    for (int k = 0; k < TableThemes::NbThemes; ++k) {
        themes[k].numero = k;
        themes[k].nom = table.nom(k);
    }
    const qsizetype nb = octets.size() / FicheQuestion::Taille;
    int themePrecedent = 0;
    bool groupes = true;
    for (qsizetype n = 1; n <= nb; ++n) {
        const QByteArrayView brut =
            QByteArrayView(octets).sliced((n - 1) * FicheQuestion::Taille, FicheQuestion::Taille);
        // The theme number is read from the raw bytes before decoding. An out-of-range record is
        // then reported and skipped instead of being used as an array index.
        const int k = numThemeBrut(brut);
        if (k >= TableThemes::NbThemes) {
            erreurs << QStringLiteral("%1: enregistrement %2 : thème %3 hors de 0 à 8")
                           .arg(fichierQuestions)
                           .arg(n)
                           .arg(k);
            continue;
        }
        // groupes becomes false as soon as any record has a smaller theme than the one before it,
        // for example themes 0, 1, 0.
        groupes = groupes && k >= themePrecedent;
        themePrecedent = k;
        themes[k].questions.push_back(FicheQuestion::decode(brut));
        numeros[k].push_back(n);
    }
    if (!groupes)
        avertissements << QStringLiteral("%1: enregistrements non groupés par thème : la "
                                         "reconstruction les regroupera")
                              .arg(fichierQuestions);

    std::vector<ThemeSource> presents;
    for (const ThemeSource &t : themes)
        if (!t.nom.isEmpty() || !t.questions.empty())
            presents.push_back(t);
    // A table is rebuilt from the extracted themes and compared byte for byte with the original.
    // An unexpected file size, or any difference, means construire would not reproduce the theme
    // file.
    if (octetsThemes.size() != TableThemes::Taille ||
        tableThemes(presents).encode() != table.encode())
        avertissements << QStringLiteral("%1: seuls les noms des thèmes 0 à 8 sont repris ; le "
                                         "reste du fichier ne le sera pas")
                              .arg(fichierThemes);

    if (!QDir().mkpath(sortie)) {
        erreurs << QStringLiteral("%1: dossier impossible à créer").arg(sortie);
        return false;
    }
    // Each theme is written, then read back. A write error is recorded and the next theme is still
    // tried.
    for (const ThemeSource &t : presents) {
        const QString chemin = QDir(sortie).filePath(nomFichierSource(t.numero, t.nom));
        const QByteArray texte = ecrireTheme(t);
        QString erreur;
        if (!durable::reecrire(chemin, texte, &erreur)) {
            erreurs << QStringLiteral("%1: %2").arg(chemin, erreur);
            continue;
        }
        // What was written must read back as the very same records.
        ThemeSource relu;
        if (!lireTheme(chemin, texte, relu, erreurs))
            continue;
        // Read-back records are compared in order with the original bytes, using the record
        // numbers saved in numeros. The first question of theme 2 is checked against record
        // numeros[2][0].
        for (size_t i = 0; i < t.questions.size() && i < relu.questions.size(); ++i) {
            const qsizetype n = numeros[t.numero][i];
            const QByteArrayView brut = QByteArrayView(octets).sliced(
                (n - 1) * FicheQuestion::Taille, FicheQuestion::Taille);
            if (relu.questions[i].encode() != brut)
                erreurs << QStringLiteral("%1:%2: enregistrement %3 : ne se retrouve pas octet "
                                          "pour octet (drapeaux, marque, espaces en tête ou "
                                          "octets nuls dans un texte)")
                               .arg(chemin)
                               .arg(relu.lignes[i])
                               .arg(n);
        }
    }
    // Returns false when any error was added, even though some theme files may already have been
    // written.
    return erreurs.size() == nbErreurs;
}

QStringList statistiques(const std::vector<ThemeSource> &themes)
{
    QStringList lignes;
    int total = 0;
    std::array<int, 3> totalPos{};
    for (const ThemeSource &t : themes) {
        std::array<int, 3> pos{};
        int images = 0;
        int sons = 0;
        for (const FicheQuestion &r : t.questions) {
            // A record counts toward a position only when bonneReponse is above 0. Images are
            // tested first, so each record is counted as an image, as another media kind, or as
            // neither.
            if (r.bonneReponse() > 0)
                ++pos[r.bonneReponse() - 1];
            if (r.estImage())
                ++images;
            else if (genreMedia::estMedia(r.TypeMedia))
                ++sons;
        }
        for (int i = 0; i < 3; ++i)
            totalPos[i] += pos[i];
        total += int(t.questions.size());
        lignes << QStringLiteral("thème %1 %2 : %3 questions, bonnes réponses %4/%5/%6, %7 images, "
                                 "%8 sons")
                      .arg(t.numero)
                      .arg(t.nom)
                      .arg(t.questions.size())
                      .arg(pos[0])
                      .arg(pos[1])
                      .arg(pos[2])
                      .arg(images)
                      .arg(sons);
    }
    // The last line adds up the totals of every theme: question count and right answers at each of
    // the three positions.
    lignes << QStringLiteral("en tout : %1 questions, bonnes réponses %2/%3/%4")
                  .arg(total)
                  .arg(totalPos[0])
                  .arg(totalPos[1])
                  .arg(totalPos[2]);
    return lignes;
}

} // namespace mvqsource
