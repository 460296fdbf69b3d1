// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's state while it runs: the open question file, the card shown
// and the buffers every editor window reads and writes.
#pragma once

#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "TableThemes.h"

#include <QString>

#include <array>
#include <cstdint>

struct EtatEditeur {
    // Name of the open question file, without folder.
    QString FichierActif = QStringLiteral("BASE.MVQ");
    // false: the file lies in the program directory; true: in its Import folder.
    bool ModeImport = false;
    // The open question file, kept open between operations.
    FichierFiches fichier;
    // Cards counted: the file's whole records, plus a new card not yet stored.
    int NbFiches = 0;
    // Number (from 1) of the card shown.
    int FicheCourante = 1;
    // Records of each theme, counted when the file is opened.
    std::array<int, 9> CompteTheme{};
    // Damaged records (theme above 8), counted apart when the file is opened.
    int CompteEndommagees = 0;
    // The record last read or about to be written.
    FicheQuestion tampon;
    // The theme names last read from the theme file.
    TableThemes themes;
    // Attachment of the card being edited: file name in the media folder and
    // its kind (a GenreMedia code).
    QString MediaCourant;
    std::int16_t TypeMediaCourant = 0;

    // The open file: <program directory>/<FichierActif>, or
    // <program directory>/Import/<FichierActif> in import mode.
    QString cheminFichier(const QString &dossierProgramme) const;
};
