// SPDX-License-Identifier: GPL-3.0-or-later
// The theme names of a question file: one 339-byte record in <base>.prm.
// Only names 0..8 are used; every other byte is kept as it was read.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct TableThemes {
    static constexpr int Taille = 339;
    static constexpr int LgNom = 27;
    static constexpr int NbThemes = 9; // themes 0..8
    static constexpr int NbNoms = 11;  // names 0..10 in the record

    TableThemes();

    // Bytes shorter than the record (a new empty file) read as blank names.
    static TableThemes decode(QByteArrayView bytes);
    QByteArray encode() const { return brut; }

    // Trimmed name of theme k (0..10); empty means the theme does not exist.
    QString nom(int k) const;
    void setNom(int k, const QString &nom);
    bool existe(int k) const { return !nom(k).isEmpty(); }

    bool operator==(const TableThemes &) const = default;

    QByteArray brut; // the whole record
};
