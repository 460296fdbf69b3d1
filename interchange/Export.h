// SPDX-License-Identifier: GPL-3.0-or-later
// Writing cards out to the interchange formats, and the whole export of a
// question file (cards chosen, media copied or embedded, report).
#pragma once

#include "Echange.h"
#include "FicheQuestion.h"
#include "TableThemes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace echange
{

// One card as a writer sees it.
struct CarteExport {
    FicheQuestion carte;
    QString theme;          // the theme's name ("Thème 4" when it has none)
    QString lienMedia;      // where the media is, seen from the written file
    QByteArray octetsMedia; // the media's bytes, for formats that embed them
};

QByteArray ecrireGift(const std::vector<CarteExport> &cartes, const QString &origine);
QByteArray ecrireAiken(const std::vector<CarteExport> &cartes);
QByteArray ecrireMoodle(const std::vector<CarteExport> &cartes, const QString &origine);
QByteArray ecrireCsv(const std::vector<CarteExport> &cartes);

// The CSV header a Malvido export writes (the nine usual columns, then
// what only a Malvido file carries).
QByteArray enteteCsv();

struct Exportation {
    bool ok = false;
    int nombre = 0;      // cards written
    QStringList rapport; // lines for the user
    QString erreur;      // why nothing was written
};

// Writes the cards `numeros` (1-based, in order) of `cartes` (the file's
// bytes) to `sortie` in format `f`, in one durable write. Media are read
// from `dossierMedia`; GIFT and CSV copy them into "<sortie name>-medias"
// beside `sortie`, Moodle XML embeds them.
Exportation exporter(Format f, QByteArrayView cartes, const TableThemes &themes,
                     const std::vector<qint64> &numeros, const QString &dossierMedia,
                     const QString &sortie, const QString &origine);

// "BASE.gift", "BASE.aiken.txt", "BASE.xml", "BASE.csv".
QString nomExport(Format f, const QString &fichierQuestions);

} // namespace echange
