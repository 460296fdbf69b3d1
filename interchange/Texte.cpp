// SPDX-License-Identifier: GPL-3.0-or-later
#include "Texte.h"

#include "Cp1252.h"

#include <QHash>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace echange::texte
{
namespace
{

// U+00A0 is not included, so a no-break space is kept as a visible character.
bool estBlancBalise(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// HTML's named entities of Latin-1 (160..255) in order.
constexpr const char *kLatin1[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Built once, on first use. A Latin-1 name at index i maps to code point 160 + i: "eacute" sits at
// index 73 and gives 233. Lookups are case-sensitive, so "Eacute" and "eacute" differ.
const QHash<QString, char32_t> &entites()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t{
            {"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},       {"quot", u'"'},
            {"apos", u'\''},    {"euro", 0x20AC},   {"sbquo", 0x201A},  {"fnof", 0x0192},
            {"bdquo", 0x201E},  {"hellip", 0x2026}, {"dagger", 0x2020}, {"Dagger", 0x2021},
            {"circ", 0x02C6},   {"permil", 0x2030}, {"Scaron", 0x0160}, {"lsaquo", 0x2039},
            {"OElig", 0x0152},  {"Zcaron", 0x017D}, {"lsquo", 0x2018},  {"rsquo", 0x2019},
            {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bull", 0x2022},   {"ndash", 0x2013},
            {"mdash", 0x2014},  {"tilde", 0x02DC},  {"trade", 0x2122},  {"scaron", 0x0161},
            {"rsaquo", 0x203A}, {"oelig", 0x0153},  {"zcaron", 0x017E}, {"Yuml", 0x0178},
            {"thinsp", 0x2009}, {"ensp", 0x2002},   {"emsp", 0x2003},   {"minus", 0x2212}};
        for (int i = 0; i < 96; ++i)
            t.insert(QString::fromLatin1(kLatin1[i]), char32_t(160 + i));
        return t;
    }();
    return table;
}

// Reads "&...;" at `i`; on success advances `i` past it.
bool lireEntite(const QString &s, qsizetype &i, char32_t &code)
{
    // A name of up to 12 characters may come before the ';'. On failure `i` is unchanged, and the
    // caller emits the '&' as text.
    qsizetype fin = i + 1;
    while (fin < s.size() && fin - i <= 12 && s[fin] != u';')
        ++fin;
    if (fin >= s.size() || s[fin] != u';')
        return false;
    const QString nom = s.mid(i + 1, fin - i - 1);
    if (nom.startsWith(u'#')) {
        bool ok = false;
        // "&#x41;" and "&#65;" both give 65. "&#;" fails, because an empty number does not parse.
        // Surrogate code points and values above U+10FFFF are refused.
        const uint v = (nom.size() > 1 && (nom[1] == u'x' || nom[1] == u'X'))
                           ? nom.mid(2).toUInt(&ok, 16)
                           : nom.mid(1).toUInt(&ok, 10);
        if (!ok || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
        code = v;
    } else {
        const auto it = entites().constFind(nom);
        if (it == entites().constEnd())
            return false;
        code = *it;
    }
    i = fin + 1;
    return true;
}

// One parsed tag. A repeated attribute keeps its last value.
struct Balise {
    QString nom; // lower case, without '/'
    bool fermante = false;
    QHash<QString, QString> attributs;
};

// Reads the tag that starts at `i` ('<'); on success advances `i` past '>'.
bool lireBalise(const QString &s, qsizetype &i, Balise &b)
{
    // A tag is short: a '<' with no end near it is a character of the text
    // (and a hostile text full of them is still read in linear time).
    const qsizetype limite = qMin(s.size(), i + 4096);
    qsizetype j = i + 1;
    // A leading '/' marks a closing tag, whose name follows.
    if (j < limite && s[j] == u'/') {
        b.fermante = true;
        ++j;
    }
    const qsizetype debutNom = j;
    while (j < limite && (s[j].isLetterOrNumber() || s[j] == u'-' || s[j] == u':'))
        ++j;
    // A '<' with no name right after it, as in "a < b", is not a tag.
    if (j == debutNom)
        return false;
    b.nom = s.mid(debutNom, j - debutNom).toLower();
    while (j < limite) {
        const QChar c = s[j];
        if (c == u'>') {
            i = j + 1;
            return true;
        }
        // A '/' is skipped, so that "<br/>" and "<img src=x />" close normally.
        if (estBlancBalise(c) || c == u'/') {
            ++j;
            continue;
        }
        const qsizetype debutAttr = j;
        while (j < limite && !estBlancBalise(s[j]) && s[j] != u'=' && s[j] != u'>' && s[j] != u'/')
            ++j;
        const QString attr = s.mid(debutAttr, j - debutAttr).toLower();
        // A stray '=' with no attribute name in front of it is stepped over.
        if (attr.isEmpty()) {
            ++j;
            continue;
        }
        while (j < limite && estBlancBalise(s[j]))
            ++j;
        QString valeur;
        if (j < limite && s[j] == u'=') {
            ++j;
            while (j < limite && estBlancBalise(s[j]))
                ++j;
            if (j < limite && (s[j] == u'"' || s[j] == u'\'')) {
                const QChar q = s[j];
                const qsizetype fin = QStringView(s).first(limite).indexOf(q, j + 1);
                // A quoted value that does not close within the limit makes the whole text a
                // non-tag.
                if (fin < 0)
                    return false;
                valeur = s.mid(j + 1, fin - j - 1);
                j = fin + 1;
            } else {
                const qsizetype debut = j;
                while (j < limite && !estBlancBalise(s[j]) && s[j] != u'>')
                    ++j;
                valeur = s.mid(debut, j - debut);
            }
        }
        // Values are decoded like text, so "a?x=1&amp;y=2" in an href becomes "a?x=1&y=2".
        b.attributs.insert(attr, depuisHtml(valeur));
    }
    return false;
}

// Block elements: text that follows one of them, opening or closing, starts on a new line.
bool estBloc(const QString &nom)
{
    static const QStringList blocs = {"p",  "div", "li", "ul", "ol", "tr",         "table", "h1",
                                      "h2", "h3",  "h4", "h5", "h6", "blockquote", "pre"};
    return blocs.contains(nom);
}

} // namespace

// A UTF-8 byte order mark is dropped, and the whole text is tried as UTF-8 first. Only when that
// fails is the text compared line by line.
QString decoder(QByteArrayView octets, QString *avertissement)
{
    QByteArrayView corps = octets;
    if (corps.startsWith("\xEF\xBB\xBF"))
        corps = corps.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString t = utf8.decode(corps);
    if (!utf8.hasError())
        return t;
    // Line by line: lines with bytes above 127 that UTF-8 reads, against
    // those it does not.
    int valides = 0;
    QList<int> reparees;
    QString out;
    out.reserve(corps.size());
    qsizetype debut = 0;
    QList<QByteArrayView> lignes;
    // Lines are split on '\n' only, and a trailing '\n' gives a final empty line, so joining the
    // lines with '\n' gives back the same breaks.
    while (debut <= corps.size()) {
        qsizetype fin = corps.indexOf('\n', debut);
        if (fin < 0)
            fin = corps.size();
        lignes.append(corps.sliced(debut, fin - debut));
        debut = fin + 1;
    }
    std::vector<bool> enUtf8(size_t(lignes.size()), true);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const QByteArrayView l = lignes[i];
        // Pure ASCII lines read the same in both encodings, so they count for neither side.
        if (std::all_of(l.begin(), l.end(), [](char c) { return uchar(c) < 0x80; }))
            continue;
        QStringDecoder d(QStringDecoder::Utf8);
        const QString essai = d.decode(l);
        Q_UNUSED(essai);
        if (d.hasError()) {
            enUtf8[size_t(i)] = false;
            reparees.append(int(i + 1));
        } else {
            ++valides;
        }
    }
    // Ties, including the case where no line reads as UTF-8, make the whole file Windows-1252.
    if (valides <= reparees.size()) {
        if (avertissement)
            *avertissement =
                QStringLiteral("le fichier n'est pas en UTF-8 : il est lu en Windows-1252");
        return cp1252::decode(corps);
    }
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (i > 0)
            out += u'\n';
        out += enUtf8[size_t(i)] ? QString::fromUtf8(lignes[i]) : cp1252::decode(lignes[i]);
    }
    if (avertissement) {
        QStringList n;
        for (const int x : reparees)
            n << QString::number(x);
        *avertissement = QStringLiteral("le fichier est en UTF-8 sauf %1 ligne(s), lue(s) en "
                                        "Windows-1252 : ligne(s) %2")
                             .arg(reparees.size())
                             .arg(n.join(QStringLiteral(", ")));
    }
    return out;
}

// Each run of spaces and control characters becomes a single space, and runs at either end vanish:
// "  a\n\tb  " gives "a b".
QString uneLigne(const QString &texte)
{
    QString out;
    out.reserve(texte.size());
    bool espace = false;
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        const bool blanc =
            u == u' ' || u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
        if (blanc) {
            espace = !out.isEmpty();
            continue;
        }
        if (espace)
            out += u' ';
        espace = false;
        out += c;
    }
    return out;
}

// The result, ellipsis included, is at most `largeur` characters long. For "Le grand voyage" with
// a width of 10, the first 9 characters are "Le grand ". The next character is 'v', so the cut
// falls on the last space, giving "Le grand…".
QString couperMot(const QString &texte, int largeur)
{
    if (texte.size() <= largeur)
        return texte;
    // Widths of 1 or less leave no room for an ellipsis, and a negative width gives an empty
    // string.
    if (largeur <= 1)
        return texte.left(qMax(0, largeur));
    // Room for the ellipsis; the cut falls on the last space within it.
    QString debut = texte.left(largeur - 1);
    const bool finDeMot = texte[largeur - 1] == u' ' || texte[largeur - 1] == QChar(0xA0);
    if (!finDeMot) {
        qsizetype espace = debut.lastIndexOf(u' ');
        const qsizetype insecable = debut.lastIndexOf(QChar(0xA0));
        espace = qMax(espace, insecable);
        // A space at index 0 does not count. A single word longer than the width is cut in the
        // middle.
        if (espace > 0)
            debut.truncate(espace);
    }
    while (!debut.isEmpty() &&
           (debut.back() == u' ' || debut.back() == QChar(0xA0) || debut.back() == u',' ||
            debut.back() == u';' || debut.back() == u':' || debut.back() == u'-'))
        debut.chop(1);
    return debut + QChar(0x2026);
}

// Whitespace and block tags only set pending flags. emettre applies them before the next visible
// character and never at the start or right after a newline, so leading and trailing blanks
// disappear. For example, "<p>a</p> <p>b</p>" gives "a\nb".
QString depuisHtml(const QString &html, QStringList *liens)
{
    QString out;
    out.reserve(html.size());
    bool espace = false;
    bool bloc = false;
    auto emettre = [&](QChar c) {
        const bool finLigne = out.isEmpty() || out.back() == u'\n';
        if (bloc && !finLigne)
            out += u'\n';
        else if (espace && !finLigne)
            out += u' ';
        espace = bloc = false;
        out += c;
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'<') {
            if (html.mid(i, 4) == u"<!--") {
                const qsizetype fin = html.indexOf(QStringLiteral("-->"), i + 4);
                // An unterminated comment hides the rest of the text.
                i = fin < 0 ? html.size() : fin + 3;
                continue;
            }
            Balise b;
            qsizetype j = i;
            if (!lireBalise(html, j, b)) {
                emettre(c);
                ++i;
                continue;
            }
            i = j;
            // The content of a script or style element is dropped up to its closing tag, or to the
            // end of the text when that tag is missing.
            if (!b.fermante && (b.nom == u"script" || b.nom == u"style")) {
                const qsizetype fin =
                    html.indexOf(QStringLiteral("</") + b.nom, i, Qt::CaseInsensitive);
                const qsizetype ferme = fin < 0 ? -1 : html.indexOf(u'>', fin);
                i = ferme < 0 ? html.size() : ferme + 1;
                continue;
            }
            // A <br> writes its newline at once and clears any pending space, so "a <br> b" gives
            // "a\nb", and two <br>s leave a blank line.
            if (b.nom == u"br") {
                out += u'\n';
                espace = bloc = false;
            } else if (estBloc(b.nom)) {
                bloc = true;
            }
            // Links come only from opening tags. Their values have already been entity-decoded by
            // lireBalise.
            if (liens && !b.fermante) {
                const QString lien = b.nom == u"a" ? b.attributs.value(QStringLiteral("href"))
                                     : (b.nom == u"img" || b.nom == u"audio" || b.nom == u"video" ||
                                        b.nom == u"source" || b.nom == u"embed")
                                         ? b.attributs.value(QStringLiteral("src"))
                                         : QString();
                if (!lien.isEmpty())
                    liens->append(lien);
            }
            continue;
        }
        if (c == u'&') {
            char32_t code = 0;
            if (lireEntite(html, i, code)) {
                // A code point above U+FFFF is emitted as two UTF-16 units. "&nbsp;" gives U+00A0,
                // which is kept rather than folded as a space.
                const QString s = QString::fromUcs4(&code, 1);
                for (const QChar x : s)
                    emettre(x);
                continue;
            }
        }
        if (estBlancBalise(c)) {
            espace = true;
            ++i;
            continue;
        }
        emettre(c);
        ++i;
    }
    return out;
}

// Its output goes back through depuisHtml unchanged: "\n" becomes "<br>", and spaces that HTML
// would fold become "&#32;", which the reader emits as a literal space.
QString versHtml(const QString &t)
{
    QString out;
    out.reserve(t.size() + t.size() / 8);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': out += QStringLiteral("&amp;"); continue;
        case u'<': out += QStringLiteral("&lt;"); continue;
        case u'>': out += QStringLiteral("&gt;"); continue;
        case u'"': out += QStringLiteral("&quot;"); continue;
        case u'\n': out += QStringLiteral("<br>"); continue;
        // For example, "a  b" gives "a&#32;&#32;b", and " a" gives "&#32;a".
        case u' ': {
            // A raw space only between two characters that are not
            // spaces: the markup's spaces fold and vanish at the ends.
            const bool avant = i > 0 && !estBlancBalise(t[i - 1]);
            const bool apres = i + 1 < t.size() && !estBlancBalise(t[i + 1]);
            out += (avant && apres) ? QStringLiteral(" ") : QStringLiteral("&#32;");
            continue;
        }
        default: break;
        }
        // Other controls become numeric references, so a tab is written as "&#9;".
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("&#%1;").arg(uint(u));
        else
            out += c;
    }
    return out;
}

QString versCp1252(const QString &brut, std::vector<Remplacement> *remplacements)
{
    // NFC first, so that "e" followed by a combining accent becomes "é", which Windows-1252 can
    // hold.
    const QString texte = brut.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(texte.size());
    auto noter = [&](char32_t code, QChar par) {
        if (!remplacements)
            return;
        if (std::none_of(remplacements->begin(), remplacements->end(),
                         [&](const Remplacement &r) { return r.origine == code; }))
            remplacements->push_back({code, par});
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, texte[i + 1]);
            ++i;
        } else if (c == u'?' || cp1252::encodeChar(c) != '?') {
            out += c;
            continue;
        }
        // Characters with no case below become '?'. A null QChar means the character is dropped.
        QChar par = u'?';
        switch (code) {
        case 0x2010:
        case 0x2011:
        case 0x2043:
        case 0x2212: par = u'-'; break;
        case 0x2012: par = QChar(0x2013); break;
        case 0x2015: par = QChar(0x2014); break;
        case 0x201B: par = QChar(0x2018); break;
        case 0x201F: par = QChar(0x201C); break;
        case 0x2032:
        case 0x02B9: par = u'\''; break;
        case 0x02BC: par = QChar(0x2019); break;
        case 0x2033: par = u'"'; break;
        case 0x2044:
        case 0x2215: par = u'/'; break;
        case 0x2024: par = u'.'; break;
        case 0x202F:
        case 0x2007:
        case 0x2060: par = QChar(0xA0); break;
        case 0x2000:
        case 0x2001:
        case 0x2002:
        case 0x2003:
        case 0x2004:
        case 0x2005:
        case 0x2006:
        case 0x2008:
        case 0x2009:
        case 0x200A:
        case 0x3000: par = u' '; break;
        case 0x2028:
        case 0x2029: par = u'\n'; break;
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0xFEFF: par = QChar(); break;
        default: break;
        }
        // Each original code point is recorded once, with its first replacement.
        noter(code, par);
        if (!par.isNull())
            out += par;
    }
    return out;
}

QString decrire(const Remplacement &r)
{
    const QString origine = QString::fromUcs4(&r.origine, 1);
    // The code is padded to four hexadecimal digits: 0x2212 gives "U+2212", and a minus sign
    // replaced by '-' is described as remplacé par « - ».
    const QString code = QStringLiteral("U+%1").arg(uint(r.origine), 4, 16, QChar(u'0')).toUpper();
    if (r.par.isNull())
        return QStringLiteral("« %1 » (%2) retiré").arg(origine, code);
    QString par = r.par == QChar(0xA0) ? QStringLiteral("espace insécable")
                  : r.par == u' '      ? QStringLiteral("espace")
                  : r.par == u'\n'     ? QStringLiteral("retour à la ligne")
                                       : QStringLiteral("« %1 »").arg(r.par);
    return QStringLiteral("« %1 » (%2) remplacé par %3").arg(origine, code, par);
}

// Compares names regardless of accents, case and spacing: "  Été " and "ete" give the same key.
QString cleNom(const QString &nom)
{
    const QString d = nom.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded().simplified();
}

QString extrait(const QString &texte)
{
    QString t = texte.left(60).simplified();
    // Texts longer than 60 characters, or longer than 40 once simplified, are cut to 37 characters
    // followed by "...", 40 in all.
    if (t.size() > 40 || texte.size() > 60)
        t = t.left(37) + QStringLiteral("...");
    return t;
}

// Only HTML whitespace is trimmed, unlike QString::trimmed, so a no-break space at either end is
// kept.
QString rogner(QStringView t)
{
    qsizetype debut = 0;
    qsizetype fin = t.size();
    while (debut < fin && estBlancBalise(t[debut]))
        ++debut;
    while (fin > debut && estBlancBalise(t[fin - 1]))
        --fin;
    return t.sliced(debut, fin - debut).toString();
}

// "$course$/top/Géographie/Europe" -> "Europe"; "//" stands for a '/' in a name.
QString dernierElement(const QString &chemin)
{
    // "//" becomes a '/' inside the current element, and a single '/' starts a new element.
    QStringList elements{QString()};
    for (qsizetype i = 0; i < chemin.size(); ++i) {
        if (chemin[i] == u'/') {
            if (i + 1 < chemin.size() && chemin[i + 1] == u'/') {
                elements.back() += u'/';
                ++i;
            } else {
                elements.append(QString());
            }
            continue;
        }
        elements.back() += chemin[i];
    }
    // Trailing empty elements are skipped. The last non-empty one is returned unless it is "top"
    // or a "$...$" marker, which gives an empty name: "$course$/top/" gives "".
    while (!elements.isEmpty()) {
        const QString e = elements.back().trimmed();
        if (!e.isEmpty() && e != u"top" && !(e.startsWith(u'$') && e.endsWith(u'$')))
            return e;
        if (!e.isEmpty())
            return {};
        elements.removeLast();
    }
    return {};
}

QString coderPourcent(const QString &valeur)
{
    // UTF-8 bytes outside letters, digits and "-._~" are percent-encoded: "é" becomes "%C3%A9",
    // and ':' becomes "%3A".
    return QString::fromLatin1(valeur.toUtf8().toPercentEncoding());
}

QString decoderPourcent(const QString &valeur)
{
    // Undoes coderPourcent. The input is read as Latin-1 before its escapes are decoded back into
    // UTF-8.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(valeur.toLatin1()));
}

} // namespace echange::texte
