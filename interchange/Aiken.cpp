// SPDX-License-Identifier: GPL-3.0-or-later
// Aiken: the question on one line, options "A." or "A)", then "ANSWER: B".
#include "Echange.h"
#include "Export.h"
#include "Texte.h"

#include <QRegularExpression>

namespace echange
{

// Reads the text line by line, tracking whether a question is open. A plain line opens a question,
// and further plain lines extend it until the first option. Options must then follow in letter
// order, and the ANSWER line closes the question. Each fault goes to l.refus, under the line where
// the question began.
Lecture lireAiken(QByteArrayView octets)
{
    Lecture l;
    QString avert;
    const QString t = texte::decoder(octets, &avert);
    if (!avert.isEmpty())
        l.avertissements << avert;

    // "A. Paris", "A) Paris", and "A)Paris" as teachers type it.
    static const QRegularExpression option(QStringLiteral("^([A-Z])[.)](?:[ \\t]*(.*))?$"));
    // The match ignores case, so "answer: b" counts; a captured letter that is empty or several
    // characters long matches no option.
    static const QRegularExpression reponse(QStringLiteral("^ANSWER\\s*:\\s*(\\S*)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    bool enCours = false;
    QuestionLue q;
    QStringList lettres;
    // Uses q.lieu as it stands at the call, so it must run before q is reset for the following
    // question.
    auto refuser = [&](const QString &raison) {
        l.refus.push_back({q.lieu, raison});
        enCours = false;
    };
    qsizetype debut = 0;
    int numero = 0;
    while (debut < t.size()) {
        qsizetype fin = t.indexOf(u'\n', debut);
        if (fin < 0)
            fin = t.size();
        ++numero;
        // An over-long line is reported under its own number and also ends any open question,
        // which is refused under its starting line.
        if (fin - debut > TexteMax) {
            l.refus.push_back({QStringLiteral("ligne %1").arg(numero), refusTropLong(fin - debut)});
            if (enCours)
                refuser(QStringLiteral("question interrompue par une ligne trop longue"));
            debut = fin + 1;
            continue;
        }
        const QString ligne = texte::rogner(QStringView(t).sliced(debut, fin - debut));
        debut = fin + 1;
        if (ligne.isEmpty())
            continue;
        const auto r = reponse.match(ligne);
        if (r.hasMatch()) {
            if (!enCours) {
                l.refus.push_back({QStringLiteral("ligne %1").arg(numero),
                                   QStringLiteral("ligne ANSWER sans question")});
                continue;
            }
            // The letter is uppercased before the lookup: with options A and B, "ANSWER: b" gives
            // index 1, which becomes q.bonne below.
            const qsizetype i = lettres.indexOf(r.captured(1).toUpper());
            if (lettres.isEmpty()) {
                refuser(QStringLiteral("aucune option A., B., ... avant ANSWER"));
                continue;
            }
            if (i < 0) {
                refuser(QStringLiteral("ANSWER « %1 » ne désigne aucune option")
                            .arg(texte::extrait(r.captured(1))));
                continue;
            }
            q.bonne = int(i);
            l.questions.push_back(q);
            enCours = false;
            continue;
        }
        const auto o = option.match(ligne);
        if (o.hasMatch() && enCours) {
            // The expected letter follows the options already read: after A and B it is C, so a
            // list that jumps from B to D refuses the question.
            const QString attendue = QChar(char16_t(u'A' + lettres.size()));
            if (o.captured(1) != attendue) {
                refuser(QStringLiteral("option %1 à la place de l'option %2")
                            .arg(o.captured(1), attendue));
                continue;
            }
            lettres << o.captured(1);
            q.reponses << o.captured(2);
            continue;
        }
        // An option with no text here, such as a lone "A.", is not caught and starts a new
        // question below.
        if (o.hasMatch() && !enCours && !o.captured(2).isEmpty()) {
            // An option with no question above it: never glued to the next.
            l.refus.push_back(
                {QStringLiteral("ligne %1").arg(numero),
                 QStringLiteral("option « %1 » hors d'une question : ligne non reprise")
                     .arg(texte::extrait(ligne))});
            continue;
        }
        if (enCours && lettres.isEmpty()) {
            // A question written on several lines: joined with a space.
            q.question += u' ' + ligne;
            continue;
        }
        // A plain line after options means no ANSWER line came: the open question is refused
        // before this line opens the next one.
        if (enCours)
            refuser(QStringLiteral("pas de ligne ANSWER après les options"));
        q = QuestionLue{};
        q.lieu = QStringLiteral("ligne %1").arg(numero);
        q.question = ligne;
        lettres.clear();
        enCours = true;
    }
    if (enCours)
        refuser(QStringLiteral("pas de ligne ANSWER après les options"));
    // Only when nothing was read or refused; refusals alone leave erreur empty.
    if (l.questions.empty() && l.refus.empty())
        l.erreur = QStringLiteral("aucune question Aiken dans ce fichier");
    return l;
}

QByteArray ecrireAiken(const std::vector<CarteExport> &cartes)
{
    auto uneLigne = [](QString s) {
        s.replace(u'\r', u' ');
        s.replace(u'\n', u' ');
        return s;
    };
    QString out;
    for (const CarteExport &c : cartes) {
        const FicheQuestion &r = c.carte;
        out += uneLigne(r.Question) + u'\n';
        // Each answer keeps its own letter, and an empty one is written only when it is the right
        // one; bonneReponse() is compared as 1-based, so 2 means B.
        for (int i = 0; i < 3; ++i)
            if (!r.Reponses[i].isEmpty() || i + 1 == r.bonneReponse())
                out += QChar(u'A' + i) + QStringLiteral(". ") + uneLigne(r.Reponses[i]) + u'\n';
        // A bonneReponse() of 0 or below writes "ANSWER: A".
        out += QStringLiteral("ANSWER: ") + QChar(u'A' + qMax(0, r.bonneReponse() - 1)) +
               QStringLiteral("\n\n");
    }
    return out.toUtf8();
}

} // namespace echange
