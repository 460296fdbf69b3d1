// SPDX-License-Identifier: GPL-3.0-or-later
// One question as stored in a question file: 803 bytes, encoded field by
// field at fixed offsets.
#pragma once

#include "GenreMedia.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

struct FicheQuestion {
    static constexpr int Taille = 803;

    // Field offsets and widths.
    static constexpr int OffQuestion = 0, LgQuestion = 200;
    static constexpr int OffReponses = 200, LgReponse = 125;
    static constexpr int OffExplication = 575, LgExplication = 200;
    static constexpr int OffBonneReponse = 775;
    static constexpr int OffNumTheme = 781;
    static constexpr int OffMarque = 782;
    static constexpr int OffAuteur = 784, LgAuteur = 5;
    static constexpr int OffFichierMedia = 789, LgFichierMedia = 12;
    static constexpr int OffTypeMedia = 801;

    QString Question;
    std::array<QString, 3> Reponses;
    QString Explication;
    std::array<std::int16_t, 3> BonneReponse{0, 0, 0}; // -1 = good answer
    std::uint8_t NumTheme = 0;
    std::int16_t Marque = 0; // 1 = marked in the editor
    QString Auteur;
    QString FichierMedia;
    std::int16_t TypeMedia = 0; // GenreMedia code

    // Text fields come back trimmed; bytes shorter than a record read as if
    // padded with zero bytes.
    static FicheQuestion decode(QByteArrayView bytes);
    QByteArray encode() const;

    // 1..3 for the first answer flagged good, 0 when none is.
    int bonneReponse() const;
    void setBonneReponse(int numero); // 1..3, 0 clears all

    bool estImage() const { return genreMedia::estImage(TypeMedia); }

    bool operator==(const FicheQuestion &) const = default;
};

// The theme byte of an encoded record, without decoding the rest.
inline int numThemeBrut(QByteArrayView record)
{
    return static_cast<unsigned char>(record[FicheQuestion::OffNumTheme]);
}
