// SPDX-License-Identifier: GPL-3.0-or-later
// What the interchange readers return: the questions a file holds, as the
// format states them (not yet fitted to a card), and the questions that
// cannot become a card, each with its place in the file and the reason.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

namespace echange
{

enum class Format { Gift, Aiken, Moodle, Csv };

// "GIFT", "Aiken", "Moodle XML", "CSV".
QString nomFormat(Format f);
// "gift", "aiken", "moodle" (or "xml"), "csv", whatever the case.
bool formatDepuisNom(const QString &nom, Format &f);

// The format a file is in: the one its name's ending names (".gift",
// ".xml", ".csv", ".aiken"), otherwise the one its first bytes show.
Format deviner(QByteArrayView debut, const QString &nomFichier);

// A media a question refers to: a file embedded in the source (Moodle XML)
// or a path relative to the source file's folder (CSV, GIFT).
struct MediaSource {
    QString nom;        // name as the source gives it, for messages
    QByteArray donnees; // embedded bytes
    bool embarque = false;
    QString chemin; // relative path when not embedded
    QString erreur; // why the embedded bytes are unusable, or empty
};

// Fields a card carries that the format itself does not, when a Malvido
// export wrote them (see README): Absent when not given.
struct Extras {
    static constexpr int Absent = std::numeric_limits<int>::min();
    int theme = Absent;
    int marque = Absent;
    int typeMedia = Absent;
    QString auteur;
    bool auteurDonne = false;
};

// Reads one "key" and percent-encoded value of a Malvido export's extras
// ("theme", "author", "mark", "media") into `x`; other keys are ignored.
void lireExtra(Extras &x, QStringView cle, const QString &valeurCodee);

struct QuestionLue {
    QString lieu;      // "ligne 12", "question 3 (ligne 40)"
    QString categorie; // theme name; empty when the source gives none
    QString question;
    QStringList reponses; // in the source's order, empty ones included
    int bonne = -1;       // index in reponses
    QString explication;
    bool vraiFaux = false; // a true/false question: answers "Vrai", "Faux"
    QStringList notes;     // what was read but is not kept (feedbacks...)
    std::vector<MediaSource> medias;
    Extras extras;
};

struct Refus {
    QString lieu;
    QString raison;
};

struct Lecture {
    std::vector<QuestionLue> questions;
    std::vector<Refus> refus;
    QStringList avertissements; // about the whole file (encoding...)
    QString erreur;             // the file could not be read at all
};

// Longest text a reader looks into: a question, answer or feedback longer
// than this is refused at once (a card field holds at most 200 characters).
constexpr qsizetype TexteMax = qsizetype(1) << 20;
QString refusTropLong(qsizetype taille);
// A score as a teacher writes it: "33,33", "50", "-25".
QString pourcentage(double valeur);

// Largest source file read (a bigger one is refused with a message).
constexpr qint64 TailleMaxSource = qint64(256) * 1024 * 1024;

Lecture lireGift(QByteArrayView octets);
Lecture lireAiken(QByteArrayView octets);
Lecture lireMoodle(QByteArrayView octets);
Lecture lireCsv(QByteArrayView octets);
Lecture lire(Format f, QByteArrayView octets);

} // namespace echange
