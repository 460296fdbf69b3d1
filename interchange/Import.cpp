// SPDX-License-Identifier: GPL-3.0-or-later
#include "Import.h"

#include "Cp1252.h"
#include "DurableFile.h"
#include "MediasImport.h"
#include "Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <random>

namespace echange
{
namespace
{

// T is the byte size of one card record; question files are walked in steps of T, and bytes left
// over at the end that cannot make a whole record are skipped.
constexpr qint64 T = FicheQuestion::Taille;

// A card field's label, used in the size messages, and the most characters it may hold.
struct Champ {
    QString quoi;
    int largeur;
};

// Loads a non-embedded media file named by the source. It returns false and fills `erreur` when
// the path is refused, missing, not a regular file, too large or unreadable. On success `octets`
// holds at most TailleMax + 1 bytes.
bool lireMediaFichier(const QString &dossierSource, const QString &chemin, QByteArray &octets,
                      QString &erreur)
{
    // Backslashes become slashes, so a path written with either separator is checked and resolved
    // the same way.
    const QString c = QString(chemin).replace(u'\\', u'/');
    // An absolute path or any ".." component is refused. The media path is therefore only joined
    // below `dossierSource`, the folder of the imported file.
    if (QDir::isAbsolutePath(c) || c.split(u'/').contains(QStringLiteral(".."))) {
        erreur = QStringLiteral("chemin refusé : un chemin relatif au fichier importé, sans "
                                "« .. », est attendu");
        return false;
    }
    const QFileInfo info(QDir(dossierSource).filePath(c));
    if (!info.exists()) {
        erreur = QStringLiteral("fichier introuvable");
        return false;
    }
    if (!info.isFile()) {
        erreur = QStringLiteral("ce n'est pas un fichier ordinaire");
        return false;
    }
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (info.size() > medias::TailleMax) {
        erreur = QStringLiteral("fichier de plus de 32 Mo");
        return false;
    }
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = f.errorString();
        return false;
    }
    // The read is bounded to one byte past the limit, even if the file grew after the size check.
    octets = f.read(medias::TailleMax + 1);
    return true;
}

} // namespace

// Loads the whole source file into `octets`. Each failure returns false with a message naming the
// path.
bool lireSource(const QString &chemin, QByteArray &octets, QString &erreur)
{
    const QFileInfo info(chemin);
    if (!info.exists()) {
        erreur = QStringLiteral("le fichier %1 n'existe pas").arg(chemin);
        return false;
    }
    if (!info.isFile()) {
        erreur = QStringLiteral("%1 n'est pas un fichier ordinaire").arg(chemin);
        return false;
    }
    // This first check uses the size reported on disk. The check after the read covers a file that
    // grew between the two.
    if (info.size() > TailleMaxSource) {
        erreur = QStringLiteral("le fichier %1 dépasse 256 Mo").arg(chemin);
        return false;
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        erreur =
            QStringLiteral("le fichier %1 ne peut pas être lu : %2").arg(chemin, f.errorString());
        return false;
    }
    // Reading TailleMaxSource + 1 bytes is enough to tell that the limit was passed without
    // loading the rest.
    octets = f.read(TailleMaxSource + 1);
    if (octets.size() > TailleMaxSource) {
        erreur = QStringLiteral("le fichier %1 dépasse 256 Mo").arg(chemin);
        return false;
    }
    return true;
}

// Counts the records of a question file per theme. A record whose raw theme number is not below
// NbThemes is not counted. `preparer` uses these counts to keep slots that still hold cards from
// being given to new themes.
std::array<int, TableThemes::NbThemes> compterThemes(QByteArrayView cartes)
{
    std::array<int, TableThemes::NbThemes> c{};
    for (qsizetype o = 0; o + T <= cartes.size(); o += T) {
        const int k = numThemeBrut(cartes.sliced(o, T));
        if (k < TableThemes::NbThemes)
            ++c[size_t(k)];
    }
    return c;
}

namespace
{

// The line a place names ("ligne 12", "<question> n°3 (ligne 40)").
qint64 ligneDe(const QString &lieu)
{
    // Example: for "<question> n°3 (ligne 40)" the last "ligne " is found, the six characters
    // after its start are skipped, "40)" is cut at ')' and 40 is returned. A place without "ligne
    // ", or with no number after it, gives 0.
    const qsizetype i = lieu.lastIndexOf(QStringLiteral("ligne "));
    return i < 0 ? 0 : QStringView(lieu).sliced(i + 6).toString().section(u')', 0, 0).toLongLong();
}

} // namespace

// Builds the duplicate key of a card: the normalised question, the normalised non-blank answers
// sorted so their order does not matter, and the lower-cased media name. The parts are joined by
// the 0x1F unit separator, so question "ab" with answer "c" never collides with question "a" with
// answer "bc".
QString empreinte(const FicheQuestion &c)
{
    QStringList r;
    for (const QString &x : c.Reponses)
        if (!x.trimmed().isEmpty())
            r << texte::cleNom(x);
    r.sort();
    return texte::cleNom(c.Question) + QChar(0x1F) + r.join(QChar(0x1F)) + QChar(0x1F) +
           c.FichierMedia.toLower();
}

// Collects the key of every whole record in a question file's bytes. This is the set
// `OptionsImport::presentes` expects.
QSet<QString> empreintes(QByteArrayView cartes)
{
    QSet<QString> e;
    for (qsizetype o = 0; o + T <= cartes.size(); o += T)
        e.insert(empreinte(FicheQuestion::decode(cartes.sliced(o, T))));
    return e;
}

// Turns each question the reader found into an accepted card, a refused card or a refusal. It
// works without writing anything. Checks run in a fixed order: answers, field adaptation and
// widths, media, duplicates, then theme. The first reason found is the one kept. New theme names
// and media are recorded in `p` for `appliquer`.
Preparation preparer(const Lecture &lecture, const TableThemes &themes,
                     const std::array<int, TableThemes::NbThemes> &comptes,
                     const QString &dossierSource, const QString &dossierMedia,
                     const QString &nomParDefaut, const OptionsImport &options)
{
    Preparation p;
    p.themes = themes;
    // The reader's own refusals and warnings are carried over, so the report and the final sort by
    // line cover both.
    p.refus = lecture.refus;
    p.avertissements = lecture.avertissements;
    p.erreur = lecture.erreur;

    // Keys are cleNom forms of theme names. A category therefore matches an existing theme
    // whatever differences cleNom removes.
    QHash<QString, int> parNom;        // theme key -> slot
    QHash<QString, QString> sansPlace; // theme key -> name, for the report
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        if (themes.existe(k))
            parNom.insert(texte::cleNom(themes.nom(k)), k);
    // A slot can take a new theme only if it has no name yet, which includes names given earlier
    // in this import, and the question file has no card in it.
    auto libre = [&](int k) {
        return k >= 0 && k < TableThemes::NbThemes && !p.themes.existe(k) &&
               comptes[size_t(k)] == 0;
    };
    medias::Dossier dossier(dossierMedia);
    // Accepted cards are added as they are made, so a question repeated inside the same source is
    // also caught as a duplicate.
    QSet<QString> vues = options.presentes; // the file's cards, then those of this import

    for (size_t iq = 0; iq < lecture.questions.size(); ++iq) {
        const QuestionLue &q = lecture.questions[iq];
        const auto itRetouche = options.retouches.find(int(iq));
        const Retouche *rt = itRetouche == options.retouches.end() ? nullptr : &itRetouche->second;
        auto refuser = [&](const QString &raison) { p.refus.push_back({q.lieu, raison}); };
        // Returns the teacher's text for a field if the preview changed it, otherwise the source
        // text.
        auto retouche = [&](int champ, const QString &source) {
            if (rt) {
                const auto it = rt->textes.find(champ);
                if (it != rt->textes.end())
                    return it->second;
            }
            return source;
        };
        // True whenever the preview holds a text for the field, even one equal to the source.
        auto retouchee = [&](int champ) { return rt && rt->textes.count(champ) > 0; };
        QStringList notes;

        // Answers first: what cannot be a card at all. Each answer as a
        // person reads it; empty wrong answers are left out.
        QStringList reponses;
        // The teacher's answer texts are applied here, before any check, so a retouched empty
        // answer counts as empty.
        for (qsizetype i = 0; i < q.reponses.size(); ++i)
            reponses << texte::uneLigne(retouche(RetoucheReponse + int(i), q.reponses[i]));
        // Without a valid right answer, or with an empty one, no card can be made at all.
        if (q.bonne < 0 || q.bonne >= reponses.size()) {
            refuser(QStringLiteral("aucune bonne réponse"));
            continue;
        }
        if (reponses[q.bonne].isEmpty()) {
            refuser(QStringLiteral("bonne réponse vide"));
            continue;
        }
        std::vector<int> fausses;
        int vides = 0;
        // Empty wrong answers are counted for the note; only non-empty ones remain candidates.
        // `fausses` holds their indexes in source order.
        for (int i = 0; i < int(reponses.size()); ++i) {
            if (i == q.bonne)
                continue;
            if (reponses[i].isEmpty())
                ++vides;
            else
                fausses.push_back(i);
        }
        // A Malvido export's two-answer card comes back as it left.
        const bool malvido = q.extras.theme != Extras::Absent;
        // A source carrying a theme number keeps its empty answers silently and may give a
        // two-answer card even when the option is off.
        if (vides > 0 && !malvido)
            notes << QStringLiteral("%1 réponse(s) vide(s) non reprise(s)").arg(vides);
        if (fausses.empty()) {
            refuser(QStringLiteral("une seule réponse"));
            continue;
        }
        std::array<int, 3> garde{-1, -1, -1};
        bool reduite = false;
        if (fausses.size() == 1) {
            // Counted before the option is checked, so the total includes refused two-answer
            // questions.
            ++p.deuxReponses;
            if (!options.deuxReponses && !malvido) {
                refuser(q.vraiFaux ? QStringLiteral("question vrai/faux : les cartes à deux "
                                                    "réponses ne sont pas acceptées")
                                   : QStringLiteral("deux réponses seulement : les cartes à deux "
                                                    "réponses ne sont pas acceptées"));
                continue;
            }
            // Example: right answer at 3 and wrong one at 1 give {1, 3, -1}. The third card answer
            // stays empty.
            garde = {qMin(q.bonne, fausses[0]), qMax(q.bonne, fausses[0]), -1};
        } else {
            int f1 = fausses[0];
            int f2 = fausses[1];
            if (fausses.size() > 2) {
                reduite = true;
                auto estFausse = [&](int i) {
                    return std::find(fausses.begin(), fausses.end(), i) != fausses.end();
                };
                // The preview's choice is used only if it names two different indexes that are
                // both non-empty wrong answers. Any other choice falls back to the option.
                if (rt && rt->fausses[0] != rt->fausses[1] && estFausse(rt->fausses[0]) &&
                    estFausse(rt->fausses[1])) {
                    f1 = rt->fausses[0];
                    f2 = rt->fausses[1];
                } else if (options.fausses == ChoixFausses::Hasard) {
                    std::vector<int> tirage = fausses;
                    // The generator is seeded from the question text, the seed and the question's
                    // index. The same source and seed always draw the same two wrong answers.
                    // Without Hasard the first two in source order stay.
                    std::mt19937 alea(quint32(qHash(q.question, options.graine)) ^ quint32(iq));
                    std::shuffle(tirage.begin(), tirage.end(), alea);
                    f1 = tirage[0];
                    f2 = tirage[1];
                }
                QStringList laissees;
                for (const int i : fausses)
                    if (i != f1 && i != f2)
                        laissees << QStringLiteral("« %1 »").arg(texte::extrait(reponses[i]));
                // The count includes the right answer but not the empty ones. Example: one right
                // and four wrong answers give "5 réponses".
                notes << QStringLiteral("%1 réponses : non reprise(s) %2")
                             .arg(fausses.size() + 1)
                             .arg(laissees.join(QStringLiteral(", ")));
            }
            std::array<int, 3> t{q.bonne, f1, f2};
            // Sorting keeps the answers in source order. Example: right 2 with wrong 4 and 0 give
            // {0, 2, 4}.
            std::sort(t.begin(), t.end());
            garde = t;
        }

        // The fields.
        CarteImportee c;
        c.source = int(iq);
        c.lieu = q.lieu;
        c.reponses = garde;
        // A non-blank author option replaces every card's initials. Otherwise the source's
        // initials are used when it gave some.
        const QString auteur = !options.auteur.trimmed().isEmpty() ? options.auteur
                               : q.extras.auteurDonne              ? q.extras.auteur
                                                                   : QString();
        std::vector<texte::Remplacement> remplacements;
        // Converts a field to Cp1252 on one line. If any character was replaced, the field is
        // marked as changed. Replacements are collected once per original character for the whole
        // card; champ -1 (the author) collects them without a mark.
        auto adapter = [&](const QString &t, int champ) {
            std::vector<texte::Remplacement> r;
            const QString a = texte::uneLigne(texte::versCp1252(t, &r));
            if (!r.empty() && champ >= 0)
                c.change[size_t(champ)] = true;
            for (const auto &x : r)
                if (std::none_of(remplacements.begin(), remplacements.end(),
                                 [&](const auto &y) { return y.origine == x.origine; }))
                    remplacements.push_back(x);
            return a;
        };
        // Slots: 0 question, 1 to 3 answers in `garde` order, 4 explanation, 5 author.
        QString valeurs[6];
        valeurs[0] = adapter(retouche(RetoucheQuestion, q.question), CQuestion);
        for (int k = 0; k < 3; ++k)
            valeurs[1 + k] = garde[size_t(k)] < 0
                                 ? QString()
                                 : adapter(reponses[garde[size_t(k)]], CReponse1 + k);
        valeurs[4] = adapter(retouche(RetoucheExplication, q.explication), CExplication);
        valeurs[5] = adapter(auteur, -1);
        c.change[CQuestion] = c.change[CQuestion] || retouchee(RetoucheQuestion);
        c.change[CExplication] = c.change[CExplication] || retouchee(RetoucheExplication);
        for (int k = 0; k < 3; ++k)
            if (garde[size_t(k)] >= 0 && retouchee(RetoucheReponse + garde[size_t(k)]))
                c.change[size_t(CReponse1 + k)] = true;
        // Position (0 to 2) of the right answer on the card, before any swap.
        int bonne = int(std::find(garde.begin(), garde.end(), q.bonne) - garde.begin());
        // The third place holds 50 characters: a longer third answer
        // changes places with one that fits there.
        if (valeurs[3].size() > 50) {
            // The shorter of the first two answers is tried. Example: lengths 30, 40, 70 pick
            // answer 1; after the swap they are 70, 40, 30. The source indexes, the change marks
            // and the right answer's position follow the texts.
            const int j = valeurs[1].size() <= valeurs[2].size() ? 1 : 2;
            if (valeurs[j].size() <= 50) {
                std::swap(valeurs[3], valeurs[j]);
                std::swap(c.reponses[2], c.reponses[size_t(j - 1)]);
                std::swap(c.change[CReponse3], c.change[size_t(CReponse1 + j - 1)]);
                if (bonne == 2)
                    bonne = j - 1;
                else if (bonne == j - 1)
                    bonne = 2;
                notes << QStringLiteral("réponses %1 et 3 échangées (la troisième tient 50 "
                                        "caractères)")
                             .arg(j);
            }
        }
        // Widths of the five text fields in `valeurs` order. The third answer's 50 is the limit
        // the swap above relies on.
        static const Champ champs[5] = {
            {QStringLiteral("question"), FicheQuestion::LgQuestion},
            {QStringLiteral("réponse 1"), FicheQuestion::LgReponse},
            {QStringLiteral("réponse 2"), FicheQuestion::LgReponse},
            {QStringLiteral("réponse 3"), 50},
            {QStringLiteral("explication"), FicheQuestion::LgExplication}};
        QStringList longs;
        QString raison;
        for (int i = 0; i < 5; ++i) {
            if (valeurs[i].size() <= champs[i].largeur)
                continue;
            const QString taille = QStringLiteral("%1 : %2 caractères pour %3 au plus")
                                       .arg(champs[i].quoi)
                                       .arg(valeurs[i].size())
                                       .arg(champs[i].largeur);
            // `valeurs` is offset by one from card answers, so bonne + 1 is the right answer's
            // slot. It is never cut; its reason overrides the others and it is not listed in
            // `longs`.
            if (i == bonne + 1) {
                // Cut, the right answer could say something else.
                raison = QStringLiteral("bonne réponse trop longue (%1) : raccourcissez-la dans "
                                        "l'aperçu")
                             .arg(taille);
                continue;
            }
            longs << taille;
            // With cutting on, the text is cut at a word. The note shows up to the last 20
            // characters kept, and the field is marked as changed.
            if (options.couper) {
                const QString coupe = texte::couperMot(valeurs[i], champs[i].largeur);
                notes << QStringLiteral("%1 coupée à %2 caractères (« ...%3 »)")
                             .arg(champs[i].quoi)
                             .arg(coupe.size())
                             .arg(texte::extrait(coupe.right(20)));
                valeurs[i] = coupe;
                c.change[size_t(i)] = true;
            }
        }
        // Over-long initials are always shortened, never a reason to refuse.
        if (valeurs[5].size() > FicheQuestion::LgAuteur) {
            notes << QStringLiteral("initiales « %1 » ramenées à « %2 »")
                         .arg(texte::extrait(valeurs[5]), valeurs[5].left(FicheQuestion::LgAuteur));
            valeurs[5] = cp1252::trimmed(valeurs[5].left(FicheQuestion::LgAuteur));
        }
        // A right answer that is too long already set the reason. Otherwise, with cutting off, the
        // other long fields become the reason.
        if (!longs.isEmpty()) {
            ++p.tropLongues;
            if (!options.couper && raison.isEmpty())
                raison =
                    QStringLiteral("texte trop long (%1)").arg(longs.join(QStringLiteral(", ")));
        }
        FicheQuestion &r = c.carte;
        r.Question = valeurs[0];
        r.Reponses = {valeurs[1], valeurs[2], valeurs[3]};
        r.Explication = valeurs[4];
        r.Auteur = valeurs[5];
        r.setBonneReponse(bonne + 1);
        if (q.extras.marque != Extras::Absent)
            r.Marque = std::int16_t(q.extras.marque);
        if (!remplacements.empty()) {
            QStringList d;
            for (const auto &x : remplacements)
                d << texte::decrire(x);
            notes << QStringLiteral("caractères remplacés : %1").arg(d.join(QStringLiteral(", ")));
        }
        // A question with no text is refused only if it names no media at all, even media that end
        // up not kept.
        if (r.Question.isEmpty() && q.medias.empty() && raison.isEmpty())
            raison = QStringLiteral("question vide");
        // The media: the first one the question names, added to the
        // import's media once the card is.
        MediaPrevu media;
        bool aMedia = false;
        // Only the first usable media is kept. External links are skipped and do not use up that
        // place. Later media, and media that fail to load, be recognised or get a name, only add a
        // note.
        for (size_t i = 0; i < q.medias.size(); ++i) {
            const MediaSource &m = q.medias[i];
            if (!m.embarque && (m.chemin.contains(QStringLiteral("://")) ||
                                m.chemin.startsWith(QStringLiteral("data:")) ||
                                m.chemin.startsWith(QStringLiteral("//")))) {
                notes
                    << QStringLiteral("lien externe « %1 » non repris").arg(texte::extrait(m.nom));
                continue;
            }
            if (aMedia) {
                notes << QStringLiteral("média « %1 » en plus : non repris")
                             .arg(texte::extrait(m.nom));
                continue;
            }
            QByteArray octets = m.donnees;
            QString erreur = m.erreur;
            // Embedded bytes, or an error the reader already found, are used as they are. Only
            // file paths are read here.
            if (erreur.isEmpty() && !m.embarque)
                lireMediaFichier(dossierSource, m.chemin, octets, erreur);
            medias::Media reconnu;
            if (erreur.isEmpty()) {
                reconnu = medias::reconnaitre(octets, q.extras.typeMedia);
                erreur = reconnu.erreur;
            }
            if (!erreur.isEmpty()) {
                notes << QStringLiteral("média « %1 » non repris : %2")
                             .arg(texte::extrait(m.nom), erreur);
                continue;
            }
            bool existe = false;
            // `existe` tells whether the media folder already holds these bytes under the returned
            // name. An empty name means none could be found.
            const QString nom = dossier.nomLibre(medias::nomCourt(m.nom, reconnu.extension),
                                                 reconnu.octets, existe);
            if (nom.isEmpty()) {
                notes << QStringLiteral("média « %1 » non repris : aucun nom libre")
                             .arg(texte::extrait(m.nom));
                continue;
            }
            if (!reconnu.note.isEmpty())
                notes
                    << QStringLiteral("média « %1 » : %2").arg(texte::extrait(m.nom), reconnu.note);
            // The media is held here and only added to the import's list if the card is accepted
            // below.
            media = {nom, reconnu.octets, existe};
            aMedia = true;
            r.FichierMedia = nom;
            r.TypeMedia = std::int16_t(reconnu.type);
        }
        // The key is taken after the media name is set, so the same question with a different
        // media is not a duplicate.
        const QString cleCarte = empreinte(r);
        // Duplicates are only looked for when no other reason exists; they are counted even when
        // `doublons` or the preview lets them in.
        if (raison.isEmpty() && vues.contains(cleCarte)) {
            ++p.presentes;
            if (!options.doublons && !(rt && rt->doublon))
                raison = QStringLiteral("déjà présente");
        }

        // The theme.
        std::vector<texte::Remplacement> ignores;
        const bool themeRetouche = rt && !rt->theme.trimmed().isEmpty();
        QString categorie =
            themeRetouche ? texte::uneLigne(texte::versCp1252(rt->theme, &ignores))
                          : texte::uneLigne(texte::versCp1252(
                                q.categorie.isEmpty() ? nomParDefaut : q.categorie, &ignores));
        // The theme is marked as changed only when the teacher named it, not when its characters
        // were replaced.
        c.change[CTheme] = themeRetouche;
        bool nomCoupe = false;
        // The name is cut before any lookup, so a long category matches a theme created from the
        // same cut name.
        if (categorie.size() > TableThemes::LgNom) {
            categorie = cp1252::trimmed(categorie.left(TableThemes::LgNom));
            nomCoupe = true;
        }
        // Refused cards keep their notes and theme name so the preview can show them and the
        // teacher can retouch them.
        if (!raison.isEmpty()) {
            refuser(raison);
            c.raison = raison;
            c.notes = notes + q.notes;
            c.theme = categorie;
            p.refusees.push_back(std::move(c));
            continue;
        }
        const QString cle = texte::cleNom(categorie);
        int theme = parNom.value(cle, -1);
        // A new theme prefers the slot number the source carries when it is free, then the lowest
        // free slot. It is entered in `parNom` so later questions of the same category join it.
        if (theme < 0 && options.nouveauxThemes && !categorie.isEmpty()) {
            int k = libre(q.extras.theme) ? q.extras.theme : -1;
            for (int i = 0; k < 0 && i < TableThemes::NbThemes; ++i)
                if (libre(i))
                    k = i;
            if (k >= 0) {
                p.themes.setNom(k, categorie);
                p.nouveaux.push_back({k, categorie});
                parNom.insert(cle, k);
                theme = k;
                // The warning is only given when a cut name actually becomes a new theme.
                if (nomCoupe)
                    p.avertissements
                        << QStringLiteral("nom de thème coupé à 27 caractères : « %1 »")
                               .arg(categorie);
            }
        }
        // The count includes questions that are then refused because no valid fallback theme is
        // set.
        if (theme < 0) {
            ++p.sansPlace;
            if (options.themeSansPlace < 0 || options.themeSansPlace >= TableThemes::NbThemes) {
                refuser(options.nouveauxThemes ? QStringLiteral("plus de thème libre pour « %1 »")
                                                     .arg(texte::extrait(categorie))
                                               : QStringLiteral("le thème « %1 » n'existe pas")
                                                     .arg(texte::extrait(categorie)));
                continue;
            }
            theme = options.themeSansPlace;
            // Remembered per category so the card's note can tell where it went.
            sansPlace.insert(cle, categorie);
        }
        r.NumTheme = std::uint8_t(theme);
        c.theme = p.themes.nom(theme);
        // A card reaching this point with long fields had them cut, since otherwise a reason was
        // set and it was refused.
        if (!longs.isEmpty())
            ++p.coupees;
        if (reduite)
            ++p.reduites;
        if (!remplacements.empty())
            ++p.remplacees;
        // Only accepted cards become known duplicates for the rest of this import.
        vues.insert(cleCarte);
        if (sansPlace.contains(cle))
            notes << QStringLiteral("thème « %1 » sans place : mise dans « %2 »")
                         .arg(texte::extrait(categorie), p.themes.nom(theme));
        notes += q.notes;

        if (aMedia) {
            // Cards naming the same media share one entry in `p.medias`, so each file is written
            // once.
            for (size_t j = 0; j < p.medias.size(); ++j)
                if (p.medias[j].nom == media.nom)
                    c.media = int(j);
            if (c.media < 0) {
                p.medias.push_back(media);
                c.media = int(p.medias.size() - 1);
            }
        }
        c.notes = notes;
        ++p.parTheme[size_t(theme)];
        p.cartes.push_back(std::move(c));
    }
    // The reader's refusals and these, in the order of the file.
    std::stable_sort(p.refus.begin(), p.refus.end(), [](const Refus &a, const Refus &b) {
        return ligneDe(a.lieu) < ligneDe(b.lieu);
    });
    return p;
}

// Lists the report in a fixed order: read error, warnings, cards added by theme, media, refusals,
// then the notes of added cards. The notes heading appears only when at least one note exists.
QStringList Preparation::rapport() const
{
    QStringList l;
    if (!erreur.isEmpty())
        l << QStringLiteral("Fichier illisible : %1").arg(erreur);
    for (const QString &a : avertissements)
        l << QStringLiteral("Attention : %1").arg(a);
    l << QStringLiteral("Questions à ajouter : %1").arg(cartes.size());
    if (reduites > 0)
        l << QStringLiteral("  dont %1 à plus de trois réponses : deux fausses gardées, les autres "
                            "non reprises")
                 .arg(reduites);
    for (int k = 0; k < TableThemes::NbThemes; ++k) {
        if (parTheme[size_t(k)] == 0)
            continue;
        const bool nouveau = std::any_of(nouveaux.begin(), nouveaux.end(),
                                         [&](const NouveauTheme &n) { return n.numero == k; });
        l << QStringLiteral("  thème %1 « %2 » : %3 question(s)%4")
                 .arg(QString::number(k + 1), themes.nom(k), QString::number(parTheme[size_t(k)]),
                      nouveau ? QStringLiteral(" (nouveau thème)") : QString());
    }
    // Media marked `existe` are already in the folder and are not counted as to copy.
    const int nouveauxMedias = int(
        std::count_if(medias.begin(), medias.end(), [](const MediaPrevu &m) { return !m.existe; }));
    if (!medias.empty())
        l << QStringLiteral("Médias : %1 (%2 à copier)").arg(medias.size()).arg(nouveauxMedias);
    l << QStringLiteral("Questions non reprises : %1").arg(refus.size());
    for (const Refus &r : refus)
        l << QStringLiteral("  %1 : %2").arg(r.lieu, r.raison);
    bool titre = false;
    for (const CarteImportee &c : cartes) {
        for (const QString &n : c.notes) {
            if (!titre) {
                l << QStringLiteral("Remarques sur les questions ajoutées :");
                titre = true;
            }
            l << QStringLiteral("  %1 : %2").arg(c.lieu, n);
        }
    }
    return l;
}

// Writes the prepared import: new media, then the theme file if names were added, then the
// question file. It stops at the first failure with a message in `a.erreur`; `a.ok` is set only
// when every write succeeded.
Application appliquer(const Preparation &p, const QString &cheminQuestions,
                      const QString &cheminThemes, const QString &dossierMedia)
{
    Application a;
    // With no card to add, nothing is written, not even media or themes.
    if (p.cartes.empty()) {
        a.erreur = QStringLiteral("aucune question à ajouter");
        return a;
    }
    // The media folder is created only if at least one file must be written to it.
    bool besoinMedias = false;
    for (const MediaPrevu &m : p.medias)
        besoinMedias = besoinMedias || !m.existe;
    if (besoinMedias && !QDir().mkpath(dossierMedia)) {
        a.erreur =
            QStringLiteral("le dossier des médias %1 ne peut pas être créé").arg(dossierMedia);
        return a;
    }
    for (const MediaPrevu &m : p.medias) {
        if (m.existe)
            continue;
        // The name was free when the import was prepared; a file that
        // appeared since is never replaced.
        const QString chemin = QDir(dossierMedia).filePath(m.nom);
        QString erreur;
        if (QFileInfo::exists(chemin)) {
            a.erreur = QStringLiteral("le média %1 est apparu entre-temps dans %2 : importation "
                                      "annulée")
                           .arg(m.nom, dossierMedia);
            return a;
        }
        // Media are written before the themes and questions, so no card is written naming a media
        // file that could not be written.
        if (!durable::reecrire(chemin, m.octets, &erreur)) {
            a.erreur = QStringLiteral("le média %1 n'a pas pu être écrit : %2").arg(m.nom, erreur);
            return a;
        }
    }
    if (!p.nouveaux.empty()) {
        QString erreur;
        // The whole theme table is written, including the names that were already there.
        if (!durable::reecrire(cheminThemes, p.themes.encode(), &erreur)) {
            a.erreur =
                QStringLiteral("le fichier des thèmes n'a pas pu être écrit : %1").arg(erreur);
            return a;
        }
    }
    // Fills the new question file: the old file's bytes copied in 1 MiB blocks, then the encoded
    // new cards. A false return makes the write fail.
    const auto ecrire = [&](QIODevice &out) {
        QFile ancien(cheminQuestions);
        if (ancien.exists()) {
            if (!ancien.open(QIODevice::ReadOnly))
                return false;
            qint64 copie = 0;
            while (!ancien.atEnd()) {
                const QByteArray bloc = ancien.read(1 << 20);
                // An empty block before the end counts as a read failure rather than a loop that
                // never ends.
                if (bloc.isEmpty() || out.write(bloc) != bloc.size())
                    return false;
                copie += bloc.size();
            }
            // Example: an old file of 2T + 5 bytes gets T - 5 zero bytes, so the new cards start
            // on a record boundary.
            if (copie % T != 0 && out.write(QByteArray(T - copie % T, '\0')) != T - copie % T)
                return false;
        }
        QByteArray nouvelles;
        nouvelles.reserve(qsizetype(p.cartes.size()) * T);
        for (const CarteImportee &c : p.cartes)
            nouvelles += c.carte.encode();
        return out.write(nouvelles) == nouvelles.size();
    };
    QString erreur;
    // A failure that leaves no error text is reported as a read failure of the old file.
    if (!durable::reecrire(cheminQuestions, ecrire, &erreur)) {
        a.erreur = QStringLiteral("le fichier de questions n'a pas pu être écrit : %1")
                       .arg(erreur.isEmpty() ? QStringLiteral("lecture impossible") : erreur);
        return a;
    }
    a.ok = true;
    return a;
}

} // namespace echange
