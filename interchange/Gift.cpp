// SPDX-License-Identifier: GPL-3.0-or-later
// GIFT: one question a block of lines, "{ =good ~wrong #feedback ####general }".
#include "Echange.h"
#include "Export.h"
#include "Texte.h"

#include <QRegularExpression>

namespace echange
{
namespace
{

using texte::rogner;

struct Ligne {
    int numero;
    QString texte;
};

// Index of the first `c` at or after `debut` that no backslash escapes.
qsizetype chercher(const QString &s, QChar c, qsizetype debut = 0)
{
    // A backslash skips the character after it, so chercher("a\\{b{", '{') returns 4, not 2.
    for (qsizetype i = debut; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == c)
            return i;
    }
    return -1;
}

qsizetype chercher(const QString &s, QStringView motif, qsizetype debut = 0)
{
    for (qsizetype i = debut; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        // A match is tried only at unescaped positions.
        if (QStringView(s).sliced(i).startsWith(motif))
            return i;
    }
    return -1;
}

QString desechapper(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // "\n" becomes a newline and an escaped GIFT special becomes the bare character. Any other
        // backslash, and a trailing lone one, is kept as it is, so "\t" stays two characters.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar n = s[i + 1];
            if (n == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (QStringView(u"\\~=#{}:").contains(n)) {
                out += n;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The formats GIFT's markers name: the platform's own ("[moodle]", the
// default) and "[html]" are HTML; "[plain]" and "[markdown]" are read as
// they are written.
enum class FormatTexte { Plain, Html, Markdown };

// Reads a leading "[html]", "[moodle]", "[plain]" or "[markdown]" of `t`.
FormatTexte marqueur(QString &t, FormatTexte parDefaut)
{
    // The match is case-sensitive and may follow whitespace. A marker found is cut from `t`.
    static const QRegularExpression re(QStringLiteral("^\\s*\\[(html|moodle|plain|markdown)\\]"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return parDefaut;
    t = t.mid(m.capturedEnd());
    const QString nom = m.captured(1);
    return nom == u"plain"      ? FormatTexte::Plain
           : nom == u"markdown" ? FormatTexte::Markdown
                                : FormatTexte::Html;
}

// The text of a question, answer or feedback as a card holds it.
QString lireTexte(const QString &brut, FormatTexte format, QStringList *liens)
{
    // liens is passed on so links found in the HTML are collected; the caller turns each one into
    // a MediaSource with a relative path.
    if (format == FormatTexte::Html)
        return texte::depuisHtml(desechapper(brut), liens);
    QString t = texte::uneLigne(desechapper(brut));
    if (format == FormatTexte::Markdown) {
        // Emphasis marks are not read aloud.
        t.remove(QStringLiteral("**"));
        t.remove(QStringLiteral("__"));
        t.remove(u'`');
    }
    return t;
}

// "// [malvido] theme=5 author=MV mark=1 media=12"
bool lireExtras(const QString &ligne, Extras &x)
{
    // Any line with this header returns true, even one with no usable key, so the caller still
    // closes the block before it.
    static const QString tete = QStringLiteral("// [malvido]");
    if (!ligne.startsWith(tete))
        return false;
    const QStringList mots = ligne.mid(tete.size()).split(u' ', Qt::SkipEmptyParts);
    for (const QString &m : mots) {
        const qsizetype egal = m.indexOf(u'=');
        if (egal < 0)
            continue;
        lireExtra(x, QStringView(m).left(egal), m.mid(egal + 1));
    }
    return true;
}

// egal marks a right answer ("=" or "~="). brut is the answer text, weight included, and retour
// the feedback after its first unescaped "#".
struct Reponse {
    bool egal = false;
    QString brut;
    QString retour;
};

// One question block (comments already removed).
void lireBloc(const QString &bloc, const QString &lieu, const QString &categorie,
              const Extras &extras, Lecture &l)
{
    auto refuser = [&](const QString &raison) { l.refus.push_back({lieu, raison}); };
    QString reste = rogner(bloc);
    // A "::title::" prefix is dropped; only its closing "::" is required.
    if (reste.startsWith(QStringLiteral("::"))) {
        const qsizetype fin = chercher(reste, QStringView(u"::"), 2);
        if (fin < 0)
            return refuser(QStringLiteral("titre « :: » sans « :: » fermant"));
        reste = reste.mid(fin + 2);
    }
    const qsizetype ouvre = chercher(reste, u'{');
    if (ouvre < 0) {
        if (chercher(reste, u'}') >= 0)
            return refuser(QStringLiteral("accolade « } » sans accolade « { »"));
        return refuser(QStringLiteral("pas de réponses entre accolades (description)"));
    }
    const qsizetype ferme = chercher(reste, u'}', ouvre + 1);
    if (ferme < 0)
        return refuser(QStringLiteral("accolade « { » sans accolade « } »"));
    // Only one brace group is allowed. Text before it is the question, and text after it makes a
    // fill-in sentence joined by " _____ ".
    if (chercher(reste, u'{', ferme + 1) >= 0 || chercher(reste, u'}', ferme + 1) >= 0)
        return refuser(QStringLiteral("plusieurs groupes de réponses (question à trous "
                                      "multiples)"));
    QString avant = reste.left(ouvre);
    const QString apres = rogner(QStringView(reste).sliced(ferme + 1));
    const QString corps = rogner(QStringView(reste).sliced(ouvre + 1, ferme - ouvre - 1));

    // The question's marker, HTML by default, is the default for every answer and feedback of the
    // block.
    const FormatTexte format = marqueur(avant, FormatTexte::Html);

    if (corps.isEmpty())
        return refuser(QStringLiteral("question ouverte (réponse libre) : non reprise"));
    // "{T#wrong answer's feedback#right answer's feedback####general}".
    static const QRegularExpression vraiFaux(QStringLiteral("^(TRUE|FALSE|T|F)\\s*(#.*)?$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString corpsVf = corps;
    QString generalVf;
    // "####" is split off first, so "{T####well done}" still matches the true/false pattern.
    if (const qsizetype q4 = chercher(corps, QStringView(u"####")); q4 >= 0) {
        generalVf = corps.mid(q4 + 4);
        corpsVf = rogner(corps.left(q4));
    }
    if (const auto vf = vraiFaux.match(corpsVf); vf.hasMatch()) {
        // Capture 2 is "#wrong#right". For "{T#no#yes}", retours is "no#yes" and retourJuste is
        // "yes". The general feedback is preferred as the explanation, and retourJuste is used
        // only when that is empty.
        QString retours = vf.captured(2).mid(1);
        QString retourJuste;
        if (const qsizetype d = chercher(retours, u'#'); d >= 0)
            retourJuste = retours.mid(d + 1);
        QuestionLue q;
        q.lieu = lieu;
        q.categorie = categorie;
        q.extras = extras;
        q.vraiFaux = true;
        QStringList liens;
        q.question = lireTexte(avant, format, &liens);
        if (!apres.isEmpty())
            q.question =
                rogner(q.question) + QStringLiteral(" _____ ") + lireTexte(apres, format, &liens);
        q.reponses = {QStringLiteral("Vrai"), QStringLiteral("Faux")};
        // "T" and "TRUE" make "Vrai" right (index 0); "F" and "FALSE" make "Faux" right.
        q.bonne = vf.captured(1).startsWith(u'T') ? 0 : 1;
        const FormatTexte fg = marqueur(generalVf, format);
        q.explication = lireTexte(generalVf, fg, nullptr);
        const FormatTexte fr = marqueur(retourJuste, format);
        if (q.explication.isEmpty())
            q.explication = lireTexte(retourJuste, fr, nullptr);
        for (const QString &lien : liens)
            q.medias.push_back({lien, {}, false, lien, {}});
        l.questions.push_back(std::move(q));
        return;
    }
    if (corps.startsWith(u'#'))
        return refuser(QStringLiteral("question numérique : non reprise"));

    QString general;
    bool aGeneral = false;
    QString reponsesBrut = corps;
    const qsizetype quatre = chercher(corps, QStringView(u"####"));
    if (quatre >= 0) {
        general = corps.mid(quatre + 4);
        aGeneral = true;
        reponsesBrut = corps.left(quatre);
    }
    std::vector<Reponse> reponses;
    // Escaped pairs stay in the raw answer for lireTexte to unescape. An escaped pair before the
    // first marker is dropped, not refused.
    for (qsizetype i = 0; i < reponsesBrut.size(); ++i) {
        const QChar c = reponsesBrut[i];
        if (c == u'\\') {
            if (!reponses.empty())
                reponses.back().brut += reponsesBrut.mid(i, 2);
            ++i;
            continue;
        }
        if (c == u'=' || c == u'~') {
            // "~=" is a right answer as "=" is.
            const bool egal =
                c == u'=' || (i + 1 < reponsesBrut.size() && reponsesBrut[i + 1] == u'=');
            // For "~=Paris", the '=' is skipped so it does not open an empty answer.
            if (c == u'~' && egal)
                ++i;
            reponses.push_back({egal, {}, {}});
            continue;
        }
        if (reponses.empty()) {
            if (!c.isSpace())
                return refuser(QStringLiteral("texte avant la première réponse « = » ou « ~ »"));
            continue;
        }
        reponses.back().brut += c;
    }
    if (reponses.empty())
        return refuser(QStringLiteral("aucune réponse"));
    bool tilde = false;
    // With no "~" answer, every answer is right, which makes a short-answer question. A right
    // answer holding "->" is a matching pair.
    for (Reponse &r : reponses) {
        tilde = tilde || !r.egal;
        const qsizetype diese = chercher(r.brut, u'#');
        if (diese >= 0) {
            r.retour = r.brut.mid(diese + 1);
            r.brut.truncate(diese);
        }
        if (r.egal && chercher(r.brut, QStringView(u"->")) >= 0)
            return refuser(QStringLiteral("question d'appariement : non reprise"));
    }
    if (!tilde)
        return refuser(QStringLiteral("question à réponse courte : non reprise"));

    QuestionLue q;
    q.lieu = lieu;
    q.categorie = categorie;
    q.extras = extras;
    QStringList liens;
    q.question = lireTexte(avant, format, &liens);
    if (!apres.isEmpty())
        q.question =
            rogner(q.question) + QStringLiteral(" _____ ") + lireTexte(apres, format, &liens);
    // Weights like "%50%", "%-25%" or "%33,3%" are read, with a comma accepted. They override the
    // marker's default of 100 for "=" and 0 for "~".
    static const QRegularExpression poids(QStringLiteral("^\\s*%(-?\\d+(?:[.,]\\d+)?)%"));
    int bonnes = 0;
    QStringList retours;
    QStringList partielles;
    for (const Reponse &r : reponses) {
        QString brut = r.brut;
        double p = r.egal ? 100 : 0;
        const auto w = poids.match(brut);
        if (w.hasMatch()) {
            p = w.captured(1).replace(u',', u'.').toDouble();
            brut = brut.mid(w.capturedEnd());
        }
        // Partial answers are noted and left out of reponses, so indexes shift. In "{=%50%a ~b
        // =c}", "a" is dropped, "b" is 0 and "c" is 1, so bonne is 1.
        if (p > 0 && p < 100) {
            partielles << pourcentage(p);
            const FormatTexte f = marqueur(brut, format);
            q.notes << QStringLiteral("réponse partiellement juste « %1 » (%2 %) non reprise")
                           .arg(texte::extrait(lireTexte(brut, f, nullptr)), pourcentage(p));
            continue;
        }
        if (p >= 100) {
            ++bonnes;
            q.bonne = int(q.reponses.size());
        }
        // Each answer and feedback may name its own format.
        const FormatTexte formatReponse = marqueur(brut, format);
        q.reponses.append(lireTexte(brut, formatReponse, &liens));
        QString retour = r.retour;
        const FormatTexte formatRetour = marqueur(retour, format);
        retours.append(lireTexte(retour, formatRetour, nullptr));
    }
    if (bonnes == 0 && !partielles.isEmpty())
        return refuser(QStringLiteral("plusieurs réponses partiellement justes (%1 %) : une seule "
                                      "bonne réponse est possible")
                           .arg(partielles.join(QStringLiteral(" %, "))));
    if (bonnes == 0)
        return refuser(QStringLiteral("aucune bonne réponse"));
    if (bonnes > 1)
        return refuser(QStringLiteral("%1 bonnes réponses : une seule est possible").arg(bonnes));
    if (aGeneral) {
        const FormatTexte f = marqueur(general, format);
        q.explication = lireTexte(general, f, nullptr);
    }
    // retours is filled in step with reponses, so index i matches. The right answer's feedback
    // becomes the explanation when there is no general one. Other feedbacks differing from the
    // explanation are noted 1-based.
    for (int i = 0; i < retours.size(); ++i) {
        if (retours[i].isEmpty())
            continue;
        if (q.explication.isEmpty() && i == q.bonne)
            q.explication = retours[i];
        else if (retours[i] != q.explication)
            q.notes << QStringLiteral("retour de la réponse %1 non repris").arg(i + 1);
    }
    for (const QString &lien : liens)
        q.medias.push_back({lien, {}, false, lien, {}});
    l.questions.push_back(std::move(q));
}

// ---- writing

QString echapper(const QString &s)
{
    // This is the reverse of desechapper: a newline becomes "\n" and each GIFT special gets a
    // backslash.
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar c : s) {
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (QStringView(u"\\~=#{}:").contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

// A card needs HTML when plain GIFT cannot say it exactly.
bool demandeHtml(const CarteExport &c)
{
    // A media needs HTML tags. Control characters other than newline, and the 0x7F–0x9F range,
    // cannot be written as plain GIFT. "->" would read as a matching pair, and a leading "%" in an
    // answer as a weight.
    if (!c.lienMedia.isEmpty())
        return true;
    auto difficile = [](const QString &t) {
        for (const QChar ch : t)
            if ((ch.unicode() < 0x20 && ch != u'\n') ||
                (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F))
                return true;
        return t.contains(QStringLiteral("->"));
    };
    const FicheQuestion &r = c.carte;
    // A leading "[" could read as a format marker of the answer.
    if (difficile(r.Question) || difficile(r.Explication) || r.Explication.startsWith(u'['))
        return true;
    for (const QString &rep : r.Reponses)
        if (difficile(rep) || rep.startsWith(u'%') || rep.startsWith(u'['))
            return true;
    return false;
}

// Text read as the platform's HTML by default: a card with what looks like
// markup or an entity is written as "[plain]" text.
bool demandePlain(const FicheQuestion &r)
{
    // Under the default HTML reading, "<" or "&" would be taken as markup, so such a card is
    // marked "[plain]".
    auto balise = [](const QString &t) { return t.contains(u'<') || t.contains(u'&'); };
    return balise(r.Question) || balise(r.Explication) || balise(r.Reponses[0]) ||
           balise(r.Reponses[1]) || balise(r.Reponses[2]);
}

QString html(const QString &t)
{
    QString h = texte::versHtml(t);
    // A leading "%" or "[" becomes an entity, so it cannot read as a weight or a format marker.
    if (h.startsWith(u'%'))
        h = QStringLiteral("&#37;") + h.mid(1);
    else if (h.startsWith(u'['))
        h = QStringLiteral("&#91;") + h.mid(1);
    return h;
}

QString balisesMedia(const CarteExport &c)
{
    const QString lien = texte::versHtml(c.lienMedia);
    // A type that is neither image nor video gets an audio tag.
    if (genreMedia::estImage(c.carte.TypeMedia))
        return QStringLiteral("<img src=\"%1\">").arg(lien);
    if (genreMedia::estVideo(c.carte.TypeMedia))
        return QStringLiteral("<video src=\"%1\"></video>").arg(lien);
    return QStringLiteral("<audio src=\"%1\"></audio>").arg(lien);
}

} // namespace

Lecture lireGift(QByteArrayView octets)
{
    Lecture l;
    QString avert;
    const QString t = texte::decoder(octets, &avert);
    if (!avert.isEmpty())
        l.avertissements << avert;

    QString categorie;
    Extras extras;
    QString bloc;
    int debutBloc = 0;
    qsizetype tailleBloc = 0;
    // Extras are reset after each block, so they apply only to the block that follows them; the
    // category carries over. tailleBloc counts each line plus one, and it alone decides the
    // too-long refusal.
    auto finirBloc = [&] {
        if (bloc.isEmpty() && tailleBloc == 0)
            return;
        const QString lieu = QStringLiteral("ligne %1").arg(debutBloc);
        if (tailleBloc > TexteMax)
            l.refus.push_back({lieu, refusTropLong(tailleBloc)});
        else
            lireBloc(bloc, lieu, categorie, extras, l);
        bloc.clear();
        tailleBloc = 0;
        extras = Extras{};
    };
    qsizetype debut = 0;
    int numero = 0;
    // Using "<=" reads a last line that has no newline. A text ending in a newline yields one
    // extra empty line, which only flushes the block.
    while (debut <= t.size()) {
        qsizetype fin = t.indexOf(u'\n', debut);
        if (fin < 0)
            fin = t.size();
        ++numero;
        QStringView ligne = QStringView(t).sliced(debut, fin - debut);
        if (ligne.endsWith(u'\r'))
            ligne.chop(1);
        debut = fin + 1;
        // The long line is kept out of bloc, but its length pushes tailleBloc past TexteMax, so
        // finirBloc refuses the block.
        if (ligne.size() > TexteMax) {
            // Not copied: the question is refused whole.
            if (tailleBloc == 0)
                debutBloc = numero;
            tailleBloc += ligne.size() + 1;
            continue;
        }
        const QString net = rogner(ligne);
        if (net.isEmpty()) {
            finirBloc();
            continue;
        }
        // Plain comment lines are dropped. Only a "[malvido]" line ends the current block, and its
        // extras go to the next one.
        if (net.startsWith(QStringLiteral("//"))) {
            Extras x;
            if (lireExtras(net, x)) {
                finirBloc();
                extras = x;
            }
            continue;
        }
        // A category line is read only between blocks; mid(10) skips "$CATEGORY:".
        if (tailleBloc == 0 && net.startsWith(QStringLiteral("$CATEGORY:"))) {
            categorie = texte::dernierElement(net.mid(10).trimmed());
            continue;
        }
        // A question written right under the one before, without the blank
        // line between them: a new block all the same.
        if (tailleBloc > 0 && chercher(net, u'{') >= 0) {
            const QString r = rogner(bloc);
            // The split happens only when the block so far ends in an unescaped "}". A "{" line
            // continuing an unfinished question stays in its block.
            if (r.endsWith(u'}') && !r.endsWith(QStringLiteral("\\}")))
                finirBloc();
        }
        if (tailleBloc == 0)
            debutBloc = numero;
        else
            bloc += u'\n';
        bloc += ligne;
        tailleBloc += ligne.size() + 1;
    }
    finirBloc();
    // It is an error only when nothing was read or refused.
    if (l.questions.empty() && l.refus.empty())
        l.erreur = QStringLiteral("aucune question GIFT dans ce fichier");
    return l;
}

QByteArray ecrireGift(const std::vector<CarteExport> &cartes, const QString &origine)
{
    QString out =
        QStringLiteral("// Questions exportées de %1 par MalvidoEdit (format GIFT)\n").arg(origine);
    QString theme;
    bool premier = true;
    for (const CarteExport &c : cartes) {
        const FicheQuestion &r = c.carte;
        // A category line is written whenever the theme differs from the previous card's, so an
        // unsorted list repeats categories.
        if (premier || c.theme != theme) {
            theme = c.theme;
            QString chemin = theme;
            chemin.replace(u'/', QStringLiteral("//"));
            out += QStringLiteral("\n$CATEGORY: $course$/top/%1\n").arg(chemin);
            premier = false;
        }
        // One arg() call: a percent sign in the initials is not a place marker.
        out += QStringLiteral("\n// [malvido] theme=%1 author=%2 mark=%3 media=%4\n")
                   .arg(QString::number(r.NumTheme), texte::coderPourcent(r.Auteur),
                        QString::number(r.Marque), QString::number(r.TypeMedia));
        const bool enHtml = demandeHtml(c);
        auto ecrire = [&](const QString &t) { return echapper(enHtml ? html(t) : t); };
        QString question = ecrire(r.Question);
        if (enHtml) {
            if (!c.lienMedia.isEmpty())
                question += echapper(balisesMedia(c));
            question = QStringLiteral("[html]") + question;
        } else if (question.startsWith(u'[') || question.startsWith(u'/') ||
                   question.startsWith(u'$') || demandePlain(r)) {
            question = QStringLiteral("[plain]") + question;
        }
        out += question + QStringLiteral(" {\n");
        // bonneReponse is 1-based, matching i + 1. The right answer is written with "=" and the
        // others with "~".
        const int bonne = r.bonneReponse();
        for (int i = 0; i < 3; ++i) {
            // A two-answer card: no empty answer, which readers refuse.
            if (r.Reponses[i].isEmpty() && i + 1 != bonne)
                continue;
            out += (i + 1 == bonne ? u'=' : u'~') + ecrire(r.Reponses[i]) + u'\n';
        }
        // The explanation is written as general feedback, which lireBloc reads back as the
        // explanation.
        if (!r.Explication.isEmpty())
            out += QStringLiteral("####") + ecrire(r.Explication) + u'\n';
        out += QStringLiteral("}\n");
    }
    return out.toUtf8();
}

} // namespace echange
