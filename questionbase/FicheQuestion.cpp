// SPDX-License-Identifier: GPL-3.0-or-later
#include "FicheQuestion.h"

#include "Cp1252.h"
#include "LittleEndian.h"

FicheQuestion FicheQuestion::decode(QByteArrayView bytes)
{
    // Input longer than a record is cut to Taille bytes and shorter input is padded with zero
    // bytes, so every fixed offset below reads inside the buffer; an empty view decodes as a
    // record of zero bytes.
    QByteArray full = bytes.first(qMin<qsizetype>(bytes.size(), Taille)).toByteArray();
    if (full.size() < Taille)
        full.append(Taille - full.size(), '\0');
    const char *p = full.constData();

    FicheQuestion r;
    r.Question = cp1252::readField({p + OffQuestion, LgQuestion});
    for (int i = 0; i < 3; ++i)
        r.Reponses[i] = cp1252::readField({p + OffReponses + i * LgReponse, LgReponse});
    r.Explication = cp1252::readField({p + OffExplication, LgExplication});
    // Each good-answer flag takes two bytes, so flag i sits at 775 + 2i and the three end at 781,
    // where the theme byte starts.
    for (int i = 0; i < 3; ++i)
        r.BonneReponse[i] = le::readI16(p + OffBonneReponse + 2 * i);
    r.NumTheme = static_cast<std::uint8_t>(p[OffNumTheme]);
    r.Marque = le::readI16(p + OffMarque);
    r.Auteur = cp1252::readField({p + OffAuteur, LgAuteur});
    r.FichierMedia = cp1252::readField({p + OffFichierMedia, LgFichierMedia});
    r.TypeMedia = le::readI16(p + OffTypeMedia);
    return r;
}

QByteArray FicheQuestion::encode() const
{
    QByteArray out;
    // Fields are appended in offset order, and their widths add up to the record: 200 + 3×125 +
    // 200 + 6 + 1 + 2 + 5 + 12 + 2 = 803 = Taille.
    out.reserve(Taille);
    out += cp1252::field(Question, LgQuestion);
    for (const QString &rep : Reponses)
        out += cp1252::field(rep, LgReponse);
    out += cp1252::field(Explication, LgExplication);
    for (std::int16_t flag : BonneReponse)
        le::appendI16(out, flag);
    out += static_cast<char>(NumTheme);
    le::appendI16(out, Marque);
    out += cp1252::field(Auteur, LgAuteur);
    out += cp1252::field(FichierMedia, LgFichierMedia);
    le::appendI16(out, TypeMedia);
    return out;
}

int FicheQuestion::bonneReponse() const
{
    // Returns the first slot whose flag is -1, so flags {0, -1, -1} give 2; a flag with any other
    // non-zero value does not count.
    for (int i = 0; i < 3; ++i)
        if (BonneReponse[i] == -1)
            return i + 1;
    return 0;
}

void FicheQuestion::setBonneReponse(int numero)
{
    // All three flags are written, slot numero gets -1 and the rest 0, so any numero outside 1..3,
    // 0 included, clears every flag.
    for (int i = 0; i < 3; ++i)
        BonneReponse[i] = (i + 1 == numero) ? -1 : 0;
}
