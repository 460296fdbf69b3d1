// SPDX-License-Identifier: GPL-3.0-or-later
#include "Export.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace historique
{

namespace
{

// A field is quoted only when it holds a semicolon, a quote or a line break; quotes inside are
// doubled, so a"b becomes "a""b".
QString champCsv(const QString &s)
{
    if (!s.contains(u';') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString t = s;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// Minutes only, taken from the game's start time; the CSV and the text listing both use it.
QString date(const Partie &p)
{
    return p.debut.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// An abandoned game lists players in seating order without places; otherwise they are listed by
// their stored rang, and the number printed is that rang. Bet points are added only in the "pari"
// mode.
QString resultats(const Partie &p)
{
    // A game left before its end ranks nobody: the players in seating
    // order, with what they had when it was left.
    if (p.abandon) {
        QStringList l;
        for (const JoueurPartie &j : p.joueurs) {
            QString s = QStringLiteral("%1 %2 %").arg(j.nom).arg(j.pourcentage);
            if (p.mode == QLatin1String("pari"))
                s += QStringLiteral(" (%1 pt)").arg(j.pointsPari);
            l << s;
        }
        return l.join(QStringLiteral(", "));
    }
    // Pointers are sorted, not the players themselves; stable_sort keeps players of equal rang in
    // seating order.
    std::vector<const JoueurPartie *> ordre;
    for (const JoueurPartie &j : p.joueurs)
        ordre.push_back(&j);
    std::stable_sort(ordre.begin(), ordre.end(), [](const JoueurPartie *a, const JoueurPartie *b) {
        return a->rang < b->rang;
    });
    QStringList l;
    for (const JoueurPartie *j : ordre) {
        QString s = QStringLiteral("%1. %2 %3 %").arg(j->rang).arg(j->nom).arg(j->pourcentage);
        if (p.mode == QLatin1String("pari"))
            s += QStringLiteral(" (%1 pt)").arg(j->pointsPari);
        l << s;
    }
    return l.join(QStringLiteral(", "));
}

// Each player's line repeats all of the game's fields, so a game of three players gives three
// lines. The place is left empty for an abandoned game. Only the file, the themes and the player
// name go through champCsv.
QByteArray versCsv(const std::vector<Partie> &parties)
{
    QStringList lignes;
    lignes << QStringLiteral("Date;Fichier;Mode;Questions prévues;Questions posées;Thèmes;"
                             "Délai (ms);Abandon;Joueur;Place;Pourcentage;Points de pari");
    for (const Partie &p : parties)
        for (const JoueurPartie &j : p.joueurs)
            lignes << QStringList{date(p),
                                  champCsv(p.fichier),
                                  p.mode,
                                  QString::number(p.nbQuestions),
                                  QString::number(p.posees),
                                  champCsv(p.themes),
                                  QString::number(p.delai),
                                  p.abandon ? QStringLiteral("oui") : QStringLiteral("non"),
                                  champCsv(j.nom),
                                  p.abandon ? QString() : QString::number(j.rang),
                                  QString::number(j.pourcentage),
                                  QString::number(j.pointsPari)}
                          .join(u';');
    // The byte-order mark tells spreadsheets the text is UTF-8 (accents).
    return "\xEF\xBB\xBF" + (lignes.join(u'\n') + u'\n').toUtf8();
}

// Fields are separated by two spaces. An abandoned game gets " abandonnée" right after its
// asked/planned count, and empty themes print as "-".
QString versTexte(const std::vector<Partie> &parties)
{
    QString out;
    for (const Partie &p : parties) {
        out += QStringLiteral("%1  %2  %3  %4/%5%6  %7  %8\n")
                   .arg(date(p), p.fichier, p.mode)
                   .arg(p.posees)
                   .arg(p.nbQuestions)
                   .arg(p.abandon ? QStringLiteral(" abandonnée") : QString(),
                        p.themes.isEmpty() ? QStringLiteral("-") : p.themes, resultats(p));
    }
    return out;
}

int listerHistorique(const QString &dossierProgramme, const QString &fichier, QTextStream &sortie,
                     QTextStream &erreurs)
{
    // Read access never creates the file, so an absent file is the empty history rather than an
    // error.
    Historique h(dossierProgramme, Historique::Acces::Lecture);
    if (!h.disponible()) {
        if (!QFileInfo::exists(h.chemin())) {
            sortie << QStringLiteral("Aucune partie enregistrée.\n");
            return 0;
        }
        // The history's own reason is shown when it has one; otherwise a generic line naming the
        // path is written.
        QString m = h.prendreMessage();
        if (m.isEmpty())
            m = QStringLiteral("L'historique des parties (%1) ne peut pas être lu.")
                    .arg(h.chemin());
        erreurs << m << '\n';
        return 1;
    }
    // dernieresParties returns the newest games first. The largest int as the limit takes every
    // game, and the reversal puts the oldest first.
    std::vector<Partie> parties = h.dernieresParties(std::numeric_limits<int>::max(), fichier);
    std::reverse(parties.begin(), parties.end());
    // The file name is echoed trimmed and upper-cased, the same way the history stores it.
    if (parties.empty())
        sortie << (fichier.isEmpty()
                       ? QStringLiteral("Aucune partie enregistrée.\n")
                       : QStringLiteral("Aucune partie enregistrée avec le fichier %1.\n")
                             .arg(fichier.trimmed().toUpper()));
    sortie << versTexte(parties);
    return 0;
}

} // namespace historique
