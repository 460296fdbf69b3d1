// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's passes over a question file: counting the questions of each
// theme, and copying the questions of the chosen themes into the working
// file of a game.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ComptesQuestions {
    std::array<int, 9> parTheme{}; // records whose theme is above 8 are not counted
    qint64 total = 0;              // whole records
    bool ok = true;                // false: the file could be neither opened nor created
    QString erreur;
};

// Opens the file (a missing one is created empty) and counts its records.
ComptesQuestions compterQuestions(const QString &chemin);

struct ChoixThemes {
    enum class Genre { Tous, Perso, Theme };
    Genre genre = Genre::Tous;
    std::array<bool, 9> perso{}; // Perso: the ticked themes
    int theme = 0;               // Theme: the one theme played
};

struct ResultatSelection {
    bool ok = true;
    bool sourceIllisible = false; // the question file itself could not be read
    qint64 nombre = 0;            // records written
    QString erreur;
};

// Writes into `cible`, started empty, the records of `source` that the
// choice plays: every record for Tous; for Perso the records of each ticked
// theme in theme order, each group in file order; for Theme the records of
// that theme in file order. The records are copied byte for byte; a
// trailing partial record is never copied. A missing source is created
// empty and gives no record. With `empreintes`, the hash of each record
// written (see historique::empreinte) comes back there, in file order.
ResultatSelection selectionnerQuestions(const QString &source, const QString &cible,
                                        const ChoixThemes &choix,
                                        std::vector<std::int64_t> *empreintes = nullptr);
