#include "Recherche.h"

#include "Cp1252.h"
#include "LittleEndian.h"
#include "Numbers.h"
#include "QuestionRecord.h"

#include <QByteArrayMatcher>
#include <QFile>

#include <array>

namespace recherche
{
namespace
{

// Lower case of every Windows-1252 byte, as the decoded character's lower
// case written back: lets the text test run on bytes, without decoding.
const std::array<char, 256> &minuscules()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QChar bas = cp1252::decodeChar(static_cast<unsigned char>(b)).toLower();
            const unsigned char code = cp1252::encodeChar(bas);
            t[b] = static_cast<char>(cp1252::decodeChar(code) == bas ? code : b);
        }
        return t;
    }();
    return table;
}

bool estRemplissage(char c)
{
    return c == ' ' || c == '\0';
}

// Tests the cards `de` to `a` (inclusive) in order; the first that passes.
std::optional<int> parcourir(QFile &f, qint64 de, qint64 a, const Test &test)
{
    constexpr qint64 parBloc = 512;
    if (de > a || !f.seek((de - 1) * QuestionRecord::Taille))
        return std::nullopt;
    QByteArray bloc;
    for (qint64 n = de; n <= a;) {
        const qint64 lot = qMin(parBloc, a - n + 1);
        bloc = f.read(lot * QuestionRecord::Taille);
        const qint64 lus = bloc.size() / QuestionRecord::Taille;
        for (qint64 i = 0; i < lus; ++i, ++n)
            if (test(QByteArrayView(bloc).sliced(i * QuestionRecord::Taille,
                                                 QuestionRecord::Taille)))
                return static_cast<int>(n);
        if (lus < lot)
            break;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ficheDuNumero(const QString &texte, int nbFiches)
{
    const double v = valeurTexte(texte.trimmed());
    if (v >= 1 && v <= nbFiches)
        return static_cast<int>(arrondi(v));
    return std::nullopt;
}

Test texteDansQuestion(const QString &texte)
{
    const QString bas = texte.toLower();
    const QByteArray aiguille = cp1252::encode(bas);
    // A character the file's code page cannot hold is never in a question.
    if (cp1252::decode(aiguille) != bas)
        return [](QByteArrayView) { return false; };
    if (aiguille.isEmpty())
        return [](QByteArrayView) { return true; };
    auto matcher = std::make_shared<QByteArrayMatcher>(aiguille);
    return [matcher](QByteArrayView record) {
        const char *q = record.data() + QuestionRecord::OffQuestion;
        int debut = 0;
        int fin = QuestionRecord::LgQuestion;
        while (debut < fin && estRemplissage(q[debut]))
            ++debut;
        while (fin > debut && estRemplissage(q[fin - 1]))
            --fin;
        std::array<char, QuestionRecord::LgQuestion> basse;
        const auto &table = minuscules();
        for (int i = debut; i < fin; ++i)
            basse[i - debut] = table[static_cast<unsigned char>(q[i])];
        return matcher->indexIn(basse.data(), fin - debut) >= 0;
    };
}

Test marquee()
{
    return [](QByteArrayView record) {
        return le::readI16(record.data() + QuestionRecord::OffMarque) != 0;
    };
}

Test avecMedia()
{
    return [](QByteArrayView record) {
        const char *m = record.data() + QuestionRecord::OffFichierMedia;
        for (int i = 0; i < QuestionRecord::LgFichierMedia; ++i)
            if (!estRemplissage(m[i]))
                return true;
        return false;
    };
}

std::optional<int> suivante(const QString &chemin, int ficheCourante, int nbFiches,
                            const Test &test)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Cards that are counted but not yet on disk hold nothing to find.
    const qint64 dernier = qMin<qint64>(nbFiches, f.size() / QuestionRecord::Taille);
    if (auto trouvee = parcourir(f, qMax(1, ficheCourante + 1), dernier, test))
        return trouvee;
    if (ficheCourante > 1)
        return parcourir(f, 1, qMin<qint64>(ficheCourante, dernier), test);
    return std::nullopt;
}

} // namespace recherche
