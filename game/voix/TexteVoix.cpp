// SPDX-License-Identifier: GPL-3.0-or-later
#include "TexteVoix.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace voix
{

namespace
{

const std::array<const char *, 20> Unites = {"zéro",   "un",    "deux",     "trois",    "quatre",
                                             "cinq",   "six",   "sept",     "huit",     "neuf",
                                             "dix",    "onze",  "douze",    "treize",   "quatorze",
                                             "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
const std::array<const char *, 7> Dizaines = {"",         "",          "vingt",   "trente",
                                              "quarante", "cinquante", "soixante"};

// Spells 0..99; callers pass only that range, since index n and u + 10 go straight into Unites.
// Traces: 71 gives "soixante et onze", 80 gives "quatre-vingts", 81 gives "quatre-vingt-un", 91
// gives "quatre-vingt-onze".
QString moinsDeCent(int n)
{
    if (n < 20)
        return QString::fromUtf8(Unites[size_t(n)]);
    int d = n / 10, u = n % 10;
    // Seventies and nineties are counted as sixty or eighty plus 10..19, so Dizaines never needs
    // entries 7 to 9. For 97, d becomes 8 and u becomes 17.
    if (d == 7 || d == 9) { // soixante-dix..., quatre-vingt-dix...
        --d;
        u += 10;
    }
    // Eighty is built here rather than read from Dizaines, which stops at index 6.
    QString base = d == 8 ? QStringLiteral("quatre-vingt") : QString::fromUtf8(Dizaines[size_t(d)]);
    // Only a bare eighty takes the plural s; 60 stays "soixante".
    if (u == 0)
        return d == 8 ? base + u's' : base;
    // "et un" joins every ten from twenty to sixty, and also seventy after folding (d is 6 with u
    // 11 only for 71, so 61 and 71 both get "et"). Eighty and ninety take a hyphen: 81 gives
    // "quatre-vingt-un".
    if (u == 1 && d != 8)
        return base + QStringLiteral(" et un");
    if (u == 11 && d == 6)
        return base + QStringLiteral(" et onze");
    return base + u'-' + QString::fromUtf8(Unites[size_t(u)]);
}

// 0..999; `finale`: the number ends here, so "cents" and "vingts" keep their s.
QString moinsDeMille(int n, bool finale)
{
    // Traces: 200 as the last group gives "deux cents"; 200 before "mille" gives "deux cent
    // mille"; 100 is "cent" with no "un".
    const int c = n / 100, r = n % 100;
    QString mots;
    if (c > 0) {
        mots = c == 1 ? QStringLiteral("cent") : moinsDeCent(c) + QStringLiteral(" cent");
        if (c > 1 && r == 0 && finale)
            mots += u's';
    }
    // A bare zero still yields "zéro" here. enLettres only calls this with 0 when the whole number
    // is 0.
    if (r > 0 || c == 0) {
        QString reste = moinsDeCent(r);
        // Inside a larger number eighty loses its s: 80 000 reads "quatre-vingt mille".
        if (!finale && reste == QStringLiteral("quatre-vingts"))
            reste.chop(1);
        mots = mots.isEmpty() ? reste : mots + u' ' + reste;
    }
    return mots;
}

// Plural of a unit's name: every word takes an s ("mètres carrés"), but
// "par heure" and "Celsius" stay as they are.
QString pluriel(const QString &nom)
{
    // Once "par" or "pour" appears, that word and every later one stay as they are. Words already
    // ending in s or z stay too. "mètre carré" gives "mètres carrés"; "kilomètre par heure" gives
    // "kilomètres par heure"; "degré Celsius" gives "degrés Celsius".
    const QStringList mots = nom.split(u' ');
    QStringList sortie;
    bool invariable = false;
    for (const QString &m : mots) {
        if (m == QStringLiteral("par") || m == QStringLiteral("pour"))
            invariable = true;
        if (invariable || m.endsWith(u's') || m.endsWith(u'z') || m == QStringLiteral("Celsius") ||
            m == QStringLiteral("Fahrenheit"))
            sortie << m;
        else
            sortie << m + u's';
    }
    return sortie.join(u' ');
}

// Pairs a symbol as written in the text with its singular spoken name, both in UTF-8. The mesure
// pattern and its replacement both read the table Unites_.
struct Unite {
    const char *symbole;
    const char *nom;
};

// Longest symbols first, so that "km/h" is not read as "km".
const Unite Unites_[] = {
    {"km/h", "kilomètre par heure"},
    {"km/s", "kilomètre par seconde"},
    {"m/s", "mètre par seconde"},
    {"km²", "kilomètre carré"},
    {"cm²", "centimètre carré"},
    {"m²", "mètre carré"},
    {"km³", "kilomètre cube"},
    {"cm³", "centimètre cube"},
    {"m³", "mètre cube"},
    {"°C", "degré Celsius"},
    {"°F", "degré Fahrenheit"},
    {"kHz", "kilohertz"},
    {"MHz", "mégahertz"},
    {"Hz", "hertz"},
    {"km", "kilomètre"},
    {"cm", "centimètre"},
    {"mm", "millimètre"},
    {"kg", "kilogramme"},
    {"mg", "milligramme"},
    {"kW", "kilowatt"},
    {"min", "minute"},
    {"ha", "hectare"},
    {"°", "degré"},
    {"%", "pour cent"},
    {"€", "euro"},
    {"$", "dollar"},
    {"£", "livre"},
    {"m", "mètre"},
    {"g", "gramme"},
    {"l", "litre"},
    {"L", "litre"},
    {"h", "heure"},
    {"t", "tonne"},
    {"W", "watt"},
    {"V", "volt"},
};

// Names after which a Roman numeral counts a king, a pope or an emperor,
// even a single letter ("Charles X", "Henri V").
const QStringList Regnes = {
    QStringLiteral("Louis"),     QStringLiteral("Henri"),
    QStringLiteral("Charles"),   QStringLiteral("François"),
    QStringLiteral("Philippe"),  QStringLiteral("Jean"),
    QStringLiteral("Napoléon"),  QStringLiteral("Pie"),
    QStringLiteral("Benoît"),    QStringLiteral("Léon"),
    QStringLiteral("Grégoire"),  QStringLiteral("Édouard"),
    QStringLiteral("Élisabeth"), QStringLiteral("George"),
    QStringLiteral("Georges"),   QStringLiteral("Guillaume"),
    QStringLiteral("Frédéric"),  QStringLiteral("Nicolas"),
    QStringLiteral("Pierre"),    QStringLiteral("Richard"),
    QStringLiteral("Alexandre"), QStringLiteral("Ramsès"),
    QStringLiteral("Paul"),      QStringLiteral("Jean-Paul"),
    QStringLiteral("Catherine"), QStringLiteral("Victor-Emmanuel"),
    QStringLiteral("Clément"),   QStringLiteral("Innocent"),
    QStringLiteral("Urbain"),    QStringLiteral("Alphonse"),
    QStringLiteral("Ferdinand"), QStringLiteral("Constantin"),
    QStringLiteral("Mehmed"),    QStringLiteral("Rainier"),
    QStringLiteral("Albert"),    QStringLiteral("Léopold"),
    QStringLiteral("Baudouin"),  QStringLiteral("Othon"),
    QStringLiteral("Ivan"),
};

// Indexed by month minus one in the date replacement of preparer.
const QStringList Mois = {
    QStringLiteral("janvier"), QStringLiteral("février"),  QStringLiteral("mars"),
    QStringLiteral("avril"),   QStringLiteral("mai"),      QStringLiteral("juin"),
    QStringLiteral("juillet"), QStringLiteral("août"),     QStringLiteral("septembre"),
    QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};

// Replaces every match of `re` in `t` by what `f` makes of it.
template <class F> QString remplacer(const QString &t, const QRegularExpression &re, F f)
{
    // Builds a new string from the text between matches plus f's output for each match. Matches
    // come left to right and never overlap, so the output of f is never matched again.
    QString sortie;
    qsizetype depuis = 0;
    auto it = re.globalMatch(t);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sortie += t.mid(depuis, m.capturedStart() - depuis);
        sortie += f(m);
        depuis = m.capturedEnd();
    }
    sortie += t.mid(depuis);
    return sortie;
}

bool estFeminin(const QString &suffixe)
{
    return suffixe == QStringLiteral("re") || suffixe == QStringLiteral("ère") ||
           suffixe == QStringLiteral("nde");
}

// "nd" and "nde" give "second" or "seconde" whatever n is. Every other suffix goes to ordinal,
// with the gender taken from the suffix.
QString ordinalSuffixe(int n, const QString &suffixe)
{
    if (suffixe == QStringLiteral("nd"))
        return QStringLiteral("second");
    if (suffixe == QStringLiteral("nde"))
        return QStringLiteral("seconde");
    return ordinal(n, estFeminin(suffixe));
}

} // namespace

// A negative number is spelled as "moins" plus its absolute value. From one million up, the digits
// are returned unchanged. Trace for 1232: milliers 1 gives "mille", reste 232 gives "deux cent
// trente-deux".
QString enLettres(int n)
{
    if (n < 0)
        return QStringLiteral("moins ") + enLettres(-n);
    if (n >= 1'000'000)
        return QString::number(n);
    const int milliers = n / 1000, reste = n % 1000;
    QString mots;
    if (milliers > 0)
        mots = milliers == 1 ? QStringLiteral("mille")
                             : moinsDeMille(milliers, false) + QStringLiteral(" mille");
    // When reste is 0 and milliers is not, nothing is added, so 3000 ends at "trois mille".
    if (reste > 0 || milliers == 0)
        mots = mots.isEmpty() ? moinsDeMille(reste, true) : mots + u' ' + moinsDeMille(reste, true);
    return mots;
}

// Only n == 1 depends on feminin; every other ordinal ends in "ième". Traces: 5 gives "cinquième",
// 9 gives "neuvième", 4 gives "quatrième", 21 gives "vingt et unième", 80 gives "quatre-vingtième"
// after the s is dropped.
QString ordinal(int n, bool feminin)
{
    if (n == 1)
        return feminin ? QStringLiteral("première") : QStringLiteral("premier");
    QString m = enLettres(n);
    if (m.endsWith(QStringLiteral("cents")) || m.endsWith(QStringLiteral("vingts")))
        m.chop(1);
    if (m.endsWith(QStringLiteral("cinq")))
        return m + QStringLiteral("uième");
    if (m.endsWith(QStringLiteral("neuf"))) {
        m.chop(1);
        return m + QStringLiteral("vième");
    }
    if (m.endsWith(u'e'))
        m.chop(1);
    return m + QStringLiteral("ième");
}

// Returns 0 for an empty string or any letters that are not a well-formed numeral from 1 to 3999,
// so callers treat 0 as "not a numeral".
int romain(const QString &chiffres)
{
    static const QRegularExpression forme(
        QStringLiteral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"));
    // The pattern alone would accept the empty string, so emptiness is checked separately.
    if (chiffres.isEmpty() || !forme.match(chiffres).hasMatch())
        return 0;
    auto valeur = [](QChar c) {
        switch (c.unicode()) {
        case 'I': return 1;
        case 'V': return 5;
        case 'X': return 10;
        case 'L': return 50;
        case 'C': return 100;
        case 'D': return 500;
        case 'M': return 1000;
        default: return 0;
        }
    };
    int total = 0;
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        const int v = valeur(chiffres[i]);
        if (i + 1 < chiffres.size() && valeur(chiffres[i + 1]) > v)
            total -= v;
        else
            total += v;
    }
    return total;
}

// Rewrites text into words for speech in a fixed order. Typography comes first. Digit groups are
// joined before unusual spaces are flattened. Dates, abbreviations, ordinals, numbered rulers and
// units follow, and spacing is tidied last, after every step that inserts spaces. Plain numbers
// stay in digits.
QString preparer(const QString &texte)
{
    QString t = texte;
    // Typography: apostrophes, quotation marks, ellipses, the ampersand.
    t.replace(u'\u2019', u'\'');
    t.replace(u'\u2018', u'\'');
    // An ellipsis becomes a comma so that it is read as a pause.
    t.replace(u'\u2026', QStringLiteral(", "));
    t.replace(QStringLiteral("..."), QStringLiteral(", "));
    for (QChar c :
         {QChar(u'\u00AB'), QChar(u'\u00BB'), QChar(u'\u201C'), QChar(u'\u201D'), QChar(u'"')})
        t.replace(c, u' ');
    t.replace(u'&', QStringLiteral(" et "));

    // Numbers written with spaces between thousands ("1 232", "30 000").
    static const QRegularExpression milliers(QStringLiteral(
        "(?<![\\d,.])(\\d{1,3})((?:[ \\x{00A0}\\x{202F}\\x{2009}]\\d{3})+)(?![\\d])"));
    // "30 000" becomes "30000". The lookbehind keeps the digits after a decimal separator out, and
    // the lookahead requires each group to have exactly three digits.
    t = remplacer(t, milliers, [](const QRegularExpressionMatch &m) {
        QString groupes = m.captured(2);
        groupes.remove(QRegularExpression(QStringLiteral("\\D")));
        return m.captured(1) + groupes;
    });
    // Every other kind of space is a plain one from here on.
    for (QChar c : {QChar(u'\u00A0'), QChar(u'\u202F'), QChar(u'\u2009')})
        t.replace(c, u' ');

    // Dates written 14/07/1789.
    static const QRegularExpression date(QStringLiteral("\\b(\\d{1,2})/(\\d{1,2})/(\\d{4})\\b"));
    // 14/07/1789 becomes "14 juillet 1789", and 01/05/2000 becomes "premier mai 2000".
    // Out-of-range days or months leave the match unchanged.
    t = remplacer(t, date, [](const QRegularExpressionMatch &m) {
        const int j = m.captured(1).toInt(), mo = m.captured(2).toInt();
        if (j < 1 || j > 31 || mo < 1 || mo > 12)
            return m.captured(0);
        return (j == 1 ? QStringLiteral("premier") : QString::number(j)) + u' ' + Mois[mo - 1] +
               u' ' + m.captured(3);
    });

    // Abbreviations.
    struct Abreviation {
        QRegularExpression re;
        QString mots;
    };
    // The forms "av. J.-C." and "apr. J.-C." come before the bare "J.-C.". Otherwise the bare form
    // would be replaced first, and the longer ones could no longer match.
    static const std::array<Abreviation, 16> abreviations = {{
        {QRegularExpression(QStringLiteral("\\bav\\. ?J\\.-C\\.")),
         QStringLiteral("avant Jésus-Christ")},
        {QRegularExpression(QStringLiteral("\\bapr\\. ?J\\.-C\\.")),
         QStringLiteral("après Jésus-Christ")},
        {QRegularExpression(QStringLiteral("\\bJ\\.-C\\.")), QStringLiteral("Jésus-Christ")},
        {QRegularExpression(QStringLiteral("\\betc\\.")), QStringLiteral("et cetera")},
        {QRegularExpression(QStringLiteral("\\bMM\\. (?=\\p{Lu})")), QStringLiteral("messieurs ")},
        {QRegularExpression(QStringLiteral("\\bM\\. (?=\\p{Lu})")), QStringLiteral("monsieur ")},
        {QRegularExpression(QStringLiteral("\\bMmes\\b")), QStringLiteral("mesdames")},
        {QRegularExpression(QStringLiteral("\\bMme\\b")), QStringLiteral("madame")},
        {QRegularExpression(QStringLiteral("\\bMlle\\b")), QStringLiteral("mademoiselle")},
        {QRegularExpression(QStringLiteral("\\bDr\\.? (?=\\p{Lu})")), QStringLiteral("docteur ")},
        {QRegularExpression(QStringLiteral("\\bSte\\.?(?=[ -]\\p{Lu})")), QStringLiteral("sainte")},
        {QRegularExpression(QStringLiteral("\\bSt\\.?(?=[ -]\\p{Lu})")), QStringLiteral("saint")},
        {QRegularExpression(QStringLiteral("\\bn° ?(?=\\d)")), QStringLiteral("numéro ")},
        {QRegularExpression(QStringLiteral("\\benv\\. ")), QStringLiteral("environ ")},
        {QRegularExpression(QStringLiteral("\\bc\\.-à-d\\.")), QStringLiteral("c'est-à-dire")},
        {QRegularExpression(QStringLiteral("\\bp\\. ?ex\\.")), QStringLiteral("par exemple")},
    }};
    // Applied in array order, each one over the whole text.
    for (const Abreviation &a : abreviations)
        t.replace(a.re, a.mots);

    // Roman ordinals: "XIXe siècle", "Ier", "IIIe République".
    static const QRegularExpression ordinalRomain(
        QStringLiteral("\\b([IVXLCDM]+)(er|re|ère|ème|e)\\b"));
    // "XIXe" gives "dix-neuvième" and "Ier" gives "premier". A lone V or X with a suffix is still
    // read as an ordinal.
    t = remplacer(t, ordinalRomain, [](const QRegularExpressionMatch &m) {
        // "Le", "De", "Ce", "Me" are words, not the 50th, 500th, 100th, 1000th.
        const QString chiffres = m.captured(1);
        const int n = romain(chiffres);
        if (n == 0 || (chiffres.size() == 1 && QStringLiteral("LCDM").contains(chiffres)))
            return m.captured(0);
        return ordinalSuffixe(n, m.captured(2));
    });
    // Ordinals in digits: "3e", "1er", "1re", "2nd".
    static const QRegularExpression ordinalChiffres(
        QStringLiteral("\\b(\\d{1,6})(er|re|ère|ème|e|nde|nd)\\b"));
    // "3e" gives "troisième", "1re" gives "première", "2nd" gives "second".
    t = remplacer(t, ordinalChiffres, [](const QRegularExpressionMatch &m) {
        return ordinalSuffixe(m.captured(1).toInt(), m.captured(2));
    });
    // Kings, popes and emperors: "Louis XIV", "Jean-Paul II".
    static const QRegularExpression regne(
        QStringLiteral("\\b(\\p{Lu}[\\p{L}-]*) ([IVXLCDM]+)\\b(?!')"));
    // "Louis XIV" gives "Louis quatorze" and "Henri V" gives "Henri cinq"; a value of 1 is read
    // "premier". The apostrophe lookahead leaves an elided "L'" or "D'" after a capitalised word
    // alone. The last two tests keep a name that is itself a numeral, such as "XV I", unchanged.
    t = remplacer(t, regne, [](const QRegularExpressionMatch &m) {
        const QString nom = m.captured(1), chiffres = m.captured(2);
        const int n = romain(chiffres);
        const bool connu = Regnes.contains(nom);
        // A lone letter counts only after a known name: "Malcolm X" stays.
        if (n == 0 || (chiffres.size() == 1 && !connu) || nom == chiffres ||
            (nom.size() > 1 && romain(nom) > 0))
            return m.captured(0);
        return nom + u' ' + (n == 1 ? QStringLiteral("premier") : enLettres(n));
    });

    // Units after a number: "90 km/h", "20 °C", "50 %", "12 €", "3 m²".
    static const QRegularExpression mesure = [] {
        QStringList symboles;
        for (const Unite &u : Unites_)
            symboles << QRegularExpression::escape(QString::fromUtf8(u.symbole));
        return QRegularExpression(QStringLiteral("(\\d+(?:[,.]\\d+)?) ?(") + symboles.join(u'|') +
                                  QStringLiteral(")(?![\\p{L}\\d²³])"));
    }();
    t = remplacer(t, mesure, [](const QRegularExpressionMatch &m) {
        const QString symbole = m.captured(2);
        QString nom;
        for (const Unite &u : Unites_)
            if (symbole == QString::fromUtf8(u.symbole))
                nom = QString::fromUtf8(u.nom);
        QString nombre = m.captured(1);
        const double valeur = QString(nombre).replace(u',', u'.').toDouble();
        // The name turns plural only from 2 up: "1,5 km" stays "kilomètre", and "2 km" gives
        // "kilomètres". "pour cent" and the hertz names never change.
        if (valeur >= 2 && nom != QStringLiteral("pour cent") && !nom.endsWith(u'z'))
            nom = pluriel(nom);
        // The number stays in digits; only the symbol becomes words.
        return nombre + u' ' + nom;
    });

    // Spaces tidied: one between words, none before a comma.
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    t.replace(QRegularExpression(QStringLiteral(" ,")), QStringLiteral(","));
    // Drops a comma left before sentence punctuation. "Quoi...?" becomes "Quoi, ?", then " ," is
    // fixed by the line above, then this gives "Quoi?".
    t.replace(QRegularExpression(QStringLiteral(",\\s*([?!.:;])")), QStringLiteral("\\1"));
    // Repeated commas, such as two ellipses in a row, collapse into one.
    t.replace(QRegularExpression(QStringLiteral("(,\\s*)+,")), QStringLiteral(","));
    // Removes the spaces that the replacements may leave at either end.
    return t.trimmed();
}

} // namespace voix
