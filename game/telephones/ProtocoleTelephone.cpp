// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProtocoleTelephone.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <map>
#include <string>
#include <variant>

namespace telephones
{

namespace
{

// Integers above 2^53 cannot come from a page's number.
constexpr qint64 EntierMax = (qint64(1) << 53);

using Valeur = std::variant<QString, qint64>;

class Lecteur
{
  public:
    explicit Lecteur(QByteArrayView o) : o_(o) {}

    // The flat object, or nullopt.
    std::optional<std::map<std::string, Valeur>> objet()
    {
        // Fields go into a map keyed by name, so a repeated key shows up as a failed emplace. An
        // empty object {} skips the loop and yields an empty map, which lireMessage then refuses
        // for its size.
        std::map<std::string, Valeur> champs;
        blancs();
        if (!lire('{'))
            return std::nullopt;
        blancs();
        if (!lire('}')) {
            for (;;) {
                blancs();
                QString cle;
                // The key length is checked before its value is read. The size counts UTF-16
                // units.
                if (!chaine(cle) || cle.size() > 16)
                    return std::nullopt;
                blancs();
                if (!lire(':'))
                    return std::nullopt;
                blancs();
                Valeur v;
                // A value that starts with a quote is a string. Anything else must be a plain
                // integer, so true, null, [ or { all fail in entier with zero digits.
                if (voir() == '"') {
                    QString s;
                    if (!chaine(s))
                        return std::nullopt;
                    v = s;
                } else {
                    qint64 n = 0;
                    if (!entier(n))
                        return std::nullopt;
                    v = n;
                }
                if (!champs.emplace(cle.toStdString(), std::move(v)).second)
                    return std::nullopt; // a field given twice
                blancs();
                // Only ',' or '}' may follow a value. After a trailing comma, chaine fails at the
                // next key because it finds '}' instead of a quote.
                if (lire(','))
                    continue;
                if (lire('}'))
                    break;
                return std::nullopt;
            }
        }
        // Whitespace after the closing brace is allowed. Any other byte, such as a second object,
        // makes the whole message fail.
        blancs();
        if (i_ != o_.size())
            return std::nullopt;
        return champs;
    }

  private:
    // At the end of input voir returns '\0', which matches none of the characters the callers
    // expect, so they need no bound check of their own.
    char voir() const { return i_ < o_.size() ? o_[i_] : '\0'; }
    bool lire(char c)
    {
        if (voir() != c || i_ >= o_.size())
            return false;
        ++i_;
        return true;
    }
    void blancs()
    {
        while (i_ < o_.size() &&
               (o_[i_] == ' ' || o_[i_] == '\t' || o_[i_] == '\n' || o_[i_] == '\r'))
            ++i_;
    }
    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    bool entier(qint64 &n)
    {
        const qsizetype debut = i_;
        n = 0;
        while (i_ < o_.size() && o_[i_] >= '0' && o_[i_] <= '9') {
            // The bound is checked after every digit, so n never gets far past 2^53 and qint64
            // cannot overflow. For example, 9007199254740992 (2^53) is accepted, but
            // 9007199254740993 fails on its last digit.
            n = n * 10 + (o_[i_] - '0');
            if (n > EntierMax)
                return false;
            ++i_;
        }
        const qsizetype chiffres = i_ - debut;
        // No sign, no fraction, no exponent, no leading zero.
        return chiffres > 0 && !(chiffres > 1 && o_[debut] == '0');
    }
    bool chaine(QString &s)
    {
        if (!lire('"'))
            return false;
        QByteArray brut;
        for (;;) {
            if (i_ >= o_.size())
                return false;
            const char c = o_[i_++];
            if (c == '"')
                break;
            // Raw bytes below 0x20 are refused here. Bytes from 0x80 up are left for the UTF-8
            // decoding below.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                brut += c;
                continue;
            }
            if (i_ >= o_.size())
                return false;
            const char e = o_[i_++];
            switch (e) {
            case '"': brut += '"'; break;
            case '\\': brut += '\\'; break;
            case '/': brut += '/'; break;
            case 'u': {
                // The length is checked before reading, so the four digit reads cannot run past
                // the end.
                if (i_ + 4 > o_.size())
                    return false;
                int u = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hex(o_[i_++]);
                    if (h < 0)
                        return false;
                    u = u * 16 + h;
                }
                // Only printable characters of the basic plane.
                if (u < 0x20 || (u >= 0x7f && u < 0xa0) || (u >= 0xd800 && u < 0xe000))
                    return false;
                brut += QString(QChar(char16_t(u))).toUtf8();
                break;
            }
            default: return false; // \n, \t, ... have no place in these texts
            }
        }
        // The whole buffer is decoded at once. Any invalid or truncated sequence sets hasError,
        // and the string is then refused.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        s = utf8.decode(brut);
        if (utf8.hasError())
            return false;
        // Printable characters only: no controls, formats, separators of
        // lines, unassigned code points or characters outside the basic plane.
        for (const QChar ch : std::as_const(s))
            if (!ch.isPrint())
                return false;
        return true;
    }

    QByteArrayView o_;
    qsizetype i_ = 0;
};

// Returns null both when the field is absent and when it holds the other kind, so a number given
// where text is wanted counts as missing. The pointer points into the map and is valid only while
// the map lives.
const QString *texte(const std::map<std::string, Valeur> &m, const char *cle)
{
    const auto it = m.find(cle);
    return it == m.end() ? nullptr : std::get_if<QString>(&it->second);
}
const qint64 *nombre(const std::map<std::string, Valeur> &m, const char *cle)
{
    const auto it = m.find(cle);
    return it == m.end() ? nullptr : std::get_if<qint64>(&it->second);
}

} // namespace

std::optional<Message> lireMessage(QByteArrayView octets)
{
    // The size is checked before any parsing.
    if (octets.size() > TailleMaxMessage)
        return std::nullopt;
    const auto champs = Lecteur(octets).objet();
    // Exactly two fields are required: t and the single field its type names. Any extra field is
    // refused, even a known one.
    if (!champs || champs->size() != 2)
        return std::nullopt;
    const QString *t = texte(*champs, "t");
    if (!t)
        return std::nullopt;
    Message m;
    if (*t == u"bonjour") {
        const QString *s = texte(*champs, "secret");
        if (!s || !estCle(*s))
            return std::nullopt;
        m.type = TypeMessage::Bonjour;
        m.texte = *s;
    } else if (*t == u"nom") {
        const QString *s = texte(*champs, "nom");
        if (!s || s->size() > LongueurMaxNom)
            return std::nullopt;
        m.type = TypeMessage::Nom;
        m.texte = *s;
    } else if (*t == u"appui") {
        const qint64 *g = nombre(*champs, "geste");
        // The gesture is compared as an integer against the range Reponse1..Cible3 of
        // entrees::Geste. Casting it back to Geste later therefore stays within that range.
        if (!g || *g < int(entrees::Geste::Reponse1) || *g > int(entrees::Geste::Cible3))
            return std::nullopt;
        m.type = TypeMessage::Appui;
        m.nombre = *g;
    } else if (*t == u"pong") {
        // Any integer up to 2^53 is accepted here. The room decides whether it matches the pending
        // ping.
        const qint64 *h = nombre(*champs, "h");
        if (!h)
            return std::nullopt;
        m.type = TypeMessage::Pong;
        m.nombre = *h;
    } else {
        return std::nullopt;
    }
    return m;
}

// Upper-case hex is refused, so a key has only one spelling and comparisons with == are exact.
bool estCle(QStringView texte)
{
    if (texte.size() != LongueurJeton)
        return false;
    for (const QChar c : texte)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

QString nouvelleCle()
{
    // Four 32-bit words are each written as 8 zero-padded lower-case hex digits. For example, the
    // word 0x1a gives 0000001a, and the four together give the 32 digits estCle accepts.
    quint32 mots[4];
    QRandomGenerator::system()->fillRange(mots);
    QString cle;
    for (const quint32 m : mots)
        cle += QStringLiteral("%1").arg(m, 8, 16, QLatin1Char('0'));
    return cle;
}

const char *nomPhase(entrees::Phase phase)
{
    switch (phase) {
    case entrees::Phase::HorsPartie: return "horsPartie";
    case entrees::Phase::Attente: return "attente";
    case entrees::Phase::Question: return "question";
    case entrees::Phase::Pari: return "pari";
    case entrees::Phase::Reponses: return "reponses";
    case entrees::Phase::Resultat: return "resultat";
    case entrees::Phase::Fin: return "fin";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer.
    return "horsPartie";
}

} // namespace telephones
