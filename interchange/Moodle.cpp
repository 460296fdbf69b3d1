// SPDX-License-Identifier: GPL-3.0-or-later
// Moodle XML: <quiz> of <question type="category|multichoice|...">, read
// and written with Qt's XML stream classes.
#include "Echange.h"
#include "Export.h"
#include "Texte.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace echange
{
namespace
{

// Gives a French label for a Moodle question type in refusal messages. An unknown type is shown as
// is, followed by "(inconnu)".
QString typeEnFrancais(const QString &type)
{
    static const QHash<QString, QString> noms = {
        {"truefalse", "vrai/faux"},          {"matching", "appariement"},
        {"numerical", "numérique"},          {"essay", "question ouverte"},
        {"cloze", "texte à trous (cloze)"},  {"multianswer", "texte à trous (cloze)"},
        {"shortanswer", "réponse courte"},   {"description", "description"},
        {"calculated", "calculée"},          {"calculatedsimple", "calculée"},
        {"calculatedmulti", "calculée"},     {"ddwtos", "glisser-déposer"},
        {"gapselect", "menus déroulants"},   {"randomsamatch", "appariement aléatoire"},
        {"ordering", "mise en ordre"},       {"ddimageortext", "glisser-déposer sur image"},
        {"ddmarker", "marqueurs sur image"}, {"gapfill", "texte à trous"},
        {"random", "tirage au hasard"},      {"multichoiceset", "choix multiple tout ou rien"},
        {"wordselect", "sélection de mots"}, {"coderunner", "programme"}};
    const auto it = noms.constFind(type);
    return it != noms.constEnd() ? *it : QStringLiteral("%1 (inconnu)").arg(type);
}

// Text taken out of HTML, together with the href and src values of its tags.
struct Texte {
    QString texte;
    QStringList liens;
};

// An attachment's decoded bytes, or the reason it could not be decoded.
struct Fichier {
    QByteArray octets;
    QString erreur;
};

// Reads one Moodle document into l_, in a single pass through lire(). categorie_ carries the
// latest category over to the questions that follow it. fichiers_ and tropLong_ hold only the
// state of the question being read.
class Lecteur
{
  public:
    explicit Lecteur(const QByteArray &octets) : xml_(octets) {}

    Lecture lire()
    {
        // Only a <quiz> root is accepted. The message tells a malformed XML document apart from a
        // well-formed one with another root.
        if (!xml_.readNextStartElement() || xml_.name() != u"quiz") {
            l_.erreur = xml_.hasError()
                            ? QStringLiteral("XML illisible à la ligne %1 : %2")
                                  .arg(xml_.lineNumber())
                                  .arg(xml_.errorString())
                            : QStringLiteral("pas d'élément <quiz> : ce n'est pas un fichier "
                                             "Moodle XML");
            return l_;
        }
        // Every <question>, categories and skipped types included, advances n, so "n°" matches the
        // question's position in the file.
        int n = 0;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"question") {
                xml_.skipCurrentElement();
                continue;
            }
            ++n;
            const QString lieu =
                QStringLiteral("<question> n°%1 (ligne %2)").arg(n).arg(xml_.lineNumber());
            const QString type = xml_.attributes().value(QStringLiteral("type")).toString();
            if (type == u"category") {
                lireCategorie();
            } else if (type == u"multichoice" || type == u"truefalse") {
                lireQuestion(lieu, type == u"truefalse");
            } else {
                // An unsupported type is skipped whole. Its refusal is recorded only if skipping
                // succeeded, because an XML error is reported just below instead.
                xml_.skipCurrentElement();
                if (!xml_.hasError())
                    l_.refus.push_back({lieu, QStringLiteral("question de type « %1 » : non "
                                                             "reprise")
                                                  .arg(typeEnFrancais(type))});
            }
            // After an XML error the reader cannot go on. Reading stops, and any question already
            // kept under this place is removed.
            if (xml_.hasError()) {
                l_.refus.push_back({lieu, QStringLiteral("XML interrompu à la ligne %1 : %2")
                                              .arg(xml_.lineNumber())
                                              .arg(xml_.errorString())});
                if (!l_.questions.empty() && l_.questions.back().lieu == lieu)
                    l_.questions.pop_back();
                break;
            }
        }
        // An error met outside every question still yields one refusal, carrying its line number.
        if (xml_.hasError() && l_.refus.empty())
            l_.refus.push_back({QStringLiteral("ligne %1").arg(xml_.lineNumber()),
                                QStringLiteral("XML interrompu : %1").arg(xml_.errorString())});
        // Set only when nothing was kept and nothing was refused, for example a <quiz> holding
        // only categories.
        if (l_.questions.empty() && l_.refus.empty())
            l_.erreur = QStringLiteral("aucune question dans ce fichier Moodle XML");
        return l_;
    }

  private:
    // The category text is a path. Only its last named element is kept: "$course$/top/Histoire"
    // gives "Histoire".
    void lireCategorie()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"category")
                categorie_ = texte::dernierElement(lireTexte().texte.trimmed());
            else
                xml_.skipCurrentElement();
        }
    }

    // An element holding <text> (and <file>s); reads to its end.
    Texte lireTexte()
    {
        // The attribute is read before descending, while the element's start tag is still the
        // current token.
        const QString format = xml_.attributes().value(QStringLiteral("format")).toString();
        QString brut;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"text") {
                // IncludeChildElements joins the text of nested elements instead of stopping with
                // an error when <text> is not a CDATA block.
                brut = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml_.name() == u"file") {
                // Attachments are decoded as they appear, so that @@PLUGINFILE@@ links can be
                // resolved once the question ends.
                lireFichier();
            } else {
                xml_.skipCurrentElement();
            }
        }
        return lireFormat(brut, format);
    }

    // A text longer than TexteMax is dropped and its length remembered, and the question is later
    // refused. HTML, auto-format or format-less text is stripped of tags. Any other format, such
    // as plain text, is kept raw.
    Texte lireFormat(const QString &brut, const QString &format)
    {
        Texte t;
        if (brut.size() > TexteMax)
            tropLong_ = qMax(tropLong_, brut.size());
        else if (format == u"html" || format == u"moodle_auto_format" || format.isEmpty())
            t.texte = texte::depuisHtml(brut, &t.liens);
        else
            t.texte = brut;
        return t;
    }

    // The key is the path followed by the name, with the path defaulting to "/". Path "/" and name
    // "a.png" give "/a.png", which is what ajouterMedia looks up. A repeated key replaces the
    // earlier attachment.
    void lireFichier()
    {
        const auto a = xml_.attributes();
        QString chemin = a.value(QStringLiteral("path")).toString();
        if (chemin.isEmpty())
            chemin = QStringLiteral("/");
        const QString nom = chemin + a.value(QStringLiteral("name")).toString();
        const bool base64 = a.value(QStringLiteral("encoding")) == u"base64";
        QByteArray donnees = xml_.readElementText().toLatin1();
        Fichier f;
        if (!base64) {
            f.erreur = QStringLiteral("pièce jointe sans codage base64");
        } else {
            // Line breaks and spaces inside the base64 text are removed, because strict decoding
            // aborts on any character outside the alphabet.
            donnees.removeIf(
                [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
            auto r =
                QByteArray::fromBase64Encoding(donnees, QByteArray::AbortOnBase64DecodingErrors);
            if (r)
                f.octets = *r;
            else
                f.erreur = QStringLiteral("pièce jointe illisible (base64 invalide)");
        }
        fichiers_.insert(nom, f);
    }

    void lireQuestion(const QString &lieu, bool vraiFaux)
    {
        // Reset for each question, so one question's attachments and length overrun never reach
        // another.
        fichiers_.clear();
        tropLong_ = 0;
        QuestionLue q;
        q.lieu = lieu;
        q.categorie = categorie_;
        QStringList liens;
        QString general;
        QStringList retours;
        QString refus;
        int bonnes = 0;
        QStringList partielles;
        MediaSource image; // the old <image> and <image_base64> of a question
        while (xml_.readNextStartElement()) {
            const auto nom = xml_.name();
            if (nom == u"questiontext") {
                Texte t = lireTexte();
                q.question = t.texte;
                liens += t.liens;
            } else if (nom == u"generalfeedback") {
                Texte t = lireTexte();
                general = t.texte;
                liens += t.liens;
            } else if (nom == u"answer") {
                const QString fraction =
                    xml_.attributes().value(QStringLiteral("fraction")).toString();
                const double f = fraction.toDouble();
                // Fractions are percentages. An empty or unreadable fraction parses as 0 and
                // counts as a wrong answer, and so does a negative one.
                if (f > 0 && f < 100) {
                    // Left out: a partly right answer is no wrong answer.
                    QuestionLue partielle;
                    QStringList r;
                    QStringList sansLiens;
                    // The partial answer is still read, into throwaway containers, so that the
                    // reader moves past it and its text can be quoted. Its links are discarded.
                    lireReponse(partielle, r, sansLiens);
                    partielles << pourcentage(f);
                    q.notes << QStringLiteral("réponse partiellement juste « %1 » (%2 %) non "
                                              "reprise")
                                   .arg(texte::extrait(partielle.reponses.value(0)),
                                        pourcentage(f));
                    continue;
                }
                if (f >= 100) {
                    ++bonnes;
                    // Taken before the answer is appended, so it is that answer's 0-based index: a
                    // right third answer gives 2.
                    q.bonne = int(q.reponses.size());
                }
                // retours receives exactly one entry per kept answer, empty when the answer has no
                // feedback, so its indices match q.reponses.
                lireReponse(q, retours, liens);
            } else if (nom == u"tags") {
                lireEtiquettes(q.extras);
            } else if (nom == u"image") {
                // The legacy <image> element gives a relative name that also serves as the path to
                // look up.
                image.nom = xml_.readElementText().trimmed();
                image.chemin = image.nom;
            } else if (nom == u"image_base64") {
                QByteArray b = xml_.readElementText().toLatin1();
                b.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
                auto r = QByteArray::fromBase64Encoding(b, QByteArray::AbortOnBase64DecodingErrors);
                // Marked as embedded even when decoding fails, so the error travels with the media
                // instead of being lost.
                image.embarque = true;
                if (r)
                    image.donnees = *r;
                else
                    image.erreur = QStringLiteral("image illisible (base64 invalide)");
            } else {
                xml_.skipCurrentElement();
            }
        }
        // The caller reports the XML error, and the half-read question is never kept.
        if (xml_.hasError())
            return;
        // The checks run in order, and the first rule that fails gives the only refusal.
        if (tropLong_ > 0)
            refus = refusTropLong(tropLong_);
        if (refus.isEmpty() && q.reponses.isEmpty())
            refus = QStringLiteral("aucune réponse");
        // Percentages are joined with " %, " and the template adds the last " %". Two halves read
        // "(50 %, 50 %)".
        if (refus.isEmpty() && bonnes == 0 && !partielles.isEmpty())
            refus = QStringLiteral("plusieurs réponses partiellement justes (%1 %) : une seule "
                                   "bonne réponse est possible")
                        .arg(partielles.join(QStringLiteral(" %, ")));
        if (refus.isEmpty() && bonnes == 0)
            refus = QStringLiteral("aucune bonne réponse");
        if (refus.isEmpty() && bonnes > 1)
            refus = QStringLiteral("%1 bonnes réponses : une seule est possible").arg(bonnes);
        if (!refus.isEmpty()) {
            l_.refus.push_back({lieu, refus});
            return;
        }
        // The general feedback wins. Otherwise the right answer's own feedback becomes the
        // explanation. Any other non-empty feedback that differs is noted as dropped, numbered
        // from 1 among kept answers. For example, with no general feedback and answer 2 right with
        // "Bravo", answer 1's "Non" is reported as "retour de la réponse 1 non repris".
        q.explication = general;
        for (int i = 0; i < retours.size(); ++i) {
            if (retours[i].isEmpty())
                continue;
            if (q.explication.isEmpty() && i == q.bonne)
                q.explication = retours[i];
            else if (retours[i] != q.explication)
                q.notes << QStringLiteral("retour de la réponse %1 non repris").arg(i + 1);
        }
        if (vraiFaux) {
            // "true" and "false" (or the platform's translation) as the
            // game says them, the right one where the file puts it.
            q.vraiFaux = true;
            for (QString &r : q.reponses) {
                // cleNom folds case and accents, so "TRUE", "Vrai" and "vrai" all match. Any other
                // label is left as written.
                const QString c = texte::cleNom(r);
                if (c == u"true" || c == u"vrai")
                    r = QStringLiteral("Vrai");
                else if (c == u"false" || c == u"faux")
                    r = QStringLiteral("Faux");
            }
        }
        // A legacy image counts when it is named or embedded. An embedded one with no name is
        // called "image", and an unembedded URL becomes a note.
        if (!image.nom.isEmpty() || image.embarque) {
            if (image.nom.isEmpty())
                image.nom = QStringLiteral("image");
            if (!image.embarque && image.nom.contains(QStringLiteral("://")))
                q.notes << QStringLiteral("lien externe « %1 » non repris")
                               .arg(texte::extrait(image.nom));
            else
                q.medias.push_back(image);
        }
        // Links are added in the order they were met: question text, general feedback, then
        // answers and their feedback.
        for (const QString &lien : liens)
            ajouterMedia(q, lien);
        l_.questions.push_back(std::move(q));
    }

    // The format attribute belongs to <answer>, so the text is converted only once its children
    // have been read. Links from the answer's feedback are collected as well.
    void lireReponse(QuestionLue &q, QStringList &retours, QStringList &liens)
    {
        const QString format = xml_.attributes().value(QStringLiteral("format")).toString();
        QString brut;
        QString retour;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"text") {
                brut = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml_.name() == u"feedback") {
                Texte t = lireTexte();
                retour = t.texte;
                liens += t.liens;
            } else if (xml_.name() == u"file") {
                lireFichier();
            } else {
                xml_.skipCurrentElement();
            }
        }
        Texte t = lireFormat(brut, format);
        q.reponses << t.texte;
        liens += t.liens;
        retours << retour;
    }

    // Only tags of the form "malvido-<key>:<value>" are used. The key starts at index 8, just
    // after "malvido-", which holds no ':', so `deux` is at least 8. For example, "malvido-mark:3"
    // gives key "mark" and value "3".
    void lireEtiquettes(Extras &x)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"tag") {
                xml_.skipCurrentElement();
                continue;
            }
            QString t;
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"text")
                    t = xml_.readElementText().trimmed();
                else
                    xml_.skipCurrentElement();
            }
            if (!t.startsWith(QStringLiteral("malvido-")))
                continue;
            const qsizetype deux = t.indexOf(u':');
            if (deux < 0)
                continue;
            lireExtra(x, QStringView(t).sliced(8, deux - 8), t.mid(deux + 1));
        }
    }

    void ajouterMedia(QuestionLue &q, const QString &lien)
    {
        static const QString plugin = QStringLiteral("@@PLUGINFILE@@");
        if (lien.startsWith(plugin)) {
            // "@@PLUGINFILE@@/Tour%20Eiffel.png" decodes to "/Tour Eiffel.png". That is also the
            // lookup key, and the media is named "Tour Eiffel.png".
            const QString nom = QUrl::fromPercentEncoding(lien.mid(plugin.size()).toUtf8());
            const QString cle = nom.startsWith(u'/') ? nom : u'/' + nom;
            MediaSource m;
            m.nom = nom.section(u'/', -1);
            m.embarque = true;
            const auto it = fichiers_.constFind(cle);
            if (it == fichiers_.constEnd())
                m.erreur = QStringLiteral("pièce jointe « %1 » absente de la question")
                               .arg(texte::extrait(nom));
            else {
                m.donnees = it->octets;
                m.erreur = it->erreur;
            }
            q.medias.push_back(m);
            return;
        }
        // Web addresses and data: URIs are only noted, never fetched.
        if (lien.contains(QStringLiteral("://")) || lien.startsWith(QStringLiteral("data:"))) {
            q.notes << QStringLiteral("lien externe « %1 » non repris").arg(texte::extrait(lien));
            return;
        }
        // Any other link is kept as a non-embedded media, named and located by the link itself.
        q.medias.push_back({lien, {}, false, lien, {}});
    }

    // Collects the kept questions and the refusals over the whole document.
    QXmlStreamReader xml_;
    Lecture l_;
    QString categorie_;
    QHash<QString, Fichier> fichiers_;
    // The longest text that went over TexteMax in the current question, or 0 when none did.
    qsizetype tropLong_ = 0;
};

// Text that XML 1.0 may hold, for names written as they are.
QString propre(const QString &s)
{
    QString out = s;
    // Only C0 controls other than tab, line feed and carriage return are replaced. A form feed,
    // for instance, becomes a space.
    for (QChar &c : out)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    return out;
}

// Writes `element` with format="html" and a single <text>. This is used for the general feedback
// and for each answer's empty feedback.
void texteHtml(QXmlStreamWriter &w, const QString &element, const QString &html)
{
    w.writeStartElement(element);
    w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    w.writeTextElement(QStringLiteral("text"), html);
    w.writeEndElement();
}

} // namespace

Lecture lireMoodle(QByteArrayView octets)
{
    // The copy owns the bytes and outlives the reader for the whole parse.
    QByteArray copie = octets.toByteArray();
    Lecteur lecteur(copie);
    return lecteur.lire();
}

// A category question is written whenever a card's theme differs from the previous card's. Themes
// A, A, B, A therefore give three categories: A, B, A.
QByteArray ecrireMoodle(const std::vector<CarteExport> &cartes, const QString &origine)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("quiz"));
    // Each "--" found is split with a space, since an XML comment may not contain "--".
    w.writeComment(QStringLiteral(" Questions exportées de %1 par MalvidoEdit ")
                       .arg(propre(origine).replace(QStringLiteral("--"), QStringLiteral("- -"))));
    QString theme;
    bool premier = true;
    for (const CarteExport &c : cartes) {
        const FicheQuestion &r = c.carte;
        if (premier || c.theme != theme) {
            theme = c.theme;
            premier = false;
            QString chemin = propre(theme);
            // A '/' inside a theme is doubled because Moodle uses '/' between categories.
            // "Maths/Physique" becomes "$course$/top/Maths//Physique", which dernierElement reads
            // back as "Maths/Physique".
            chemin.replace(u'/', QStringLiteral("//"));
            w.writeStartElement(QStringLiteral("question"));
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
            w.writeStartElement(QStringLiteral("category"));
            w.writeTextElement(QStringLiteral("text"), QStringLiteral("$course$/top/") + chemin);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        w.writeStartElement(QStringLiteral("name"));
        // The question's name is its first 50 characters on one line, or "Question" when that is
        // empty.
        QString nom = propre(r.Question).simplified().left(50);
        if (nom.isEmpty())
            nom = QStringLiteral("Question");
        w.writeTextElement(QStringLiteral("text"), nom);
        w.writeEndElement();

        QString html = texte::versHtml(r.Question);
        const QString media = c.carte.FichierMedia;
        const QString lien =
            QStringLiteral("@@PLUGINFILE@@/") + QString::fromLatin1(QUrl::toPercentEncoding(media));
        if (!c.octetsMedia.isNull()) {
            // Anything that genreMedia does not report as an image or a video is written as
            // <audio>.
            if (genreMedia::estImage(r.TypeMedia))
                html += QStringLiteral("<img src=\"%1\" alt=\"\">").arg(lien);
            else if (genreMedia::estVideo(r.TypeMedia))
                html += QStringLiteral("<video src=\"%1\"></video>").arg(lien);
            else
                html += QStringLiteral("<audio src=\"%1\"></audio>").arg(lien);
        }
        w.writeStartElement(QStringLiteral("questiontext"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        w.writeTextElement(QStringLiteral("text"), html);
        // Path "/" makes the reader's key "/" followed by the name, the same key that the link
        // resolves to.
        if (!c.octetsMedia.isNull()) {
            w.writeStartElement(QStringLiteral("file"));
            w.writeAttribute(QStringLiteral("name"), media);
            w.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            w.writeCharacters(QString::fromLatin1(c.octetsMedia.toBase64()));
            w.writeEndElement();
        }
        w.writeEndElement();
        texteHtml(w, QStringLiteral("generalfeedback"), texte::versHtml(r.Explication));
        w.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
        w.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        w.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
        // The order of a card's answers is part of the card.
        w.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        w.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
        // The right answer is numbered from 1, so it is compared with i + 1.
        const int bonne = r.bonneReponse();
        for (int i = 0; i < 3; ++i) {
            // A two-answer card: no empty answer, which the platform drops.
            if (r.Reponses[i].isEmpty() && i + 1 != bonne)
                continue;
            w.writeStartElement(QStringLiteral("answer"));
            w.writeAttribute(QStringLiteral("fraction"),
                             i + 1 == bonne ? QStringLiteral("100") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            w.writeTextElement(QStringLiteral("text"), texte::versHtml(r.Reponses[i]));
            texteHtml(w, QStringLiteral("feedback"), QString());
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("tags"));
        // These tags keep card fields that Moodle has no place for, and lireEtiquettes reads them
        // back. The author is percent-encoded, so a ':' in the name cannot end the key.
        const QString etiquettes[] = {
            QStringLiteral("malvido-theme:%1").arg(r.NumTheme),
            QStringLiteral("malvido-author:%1").arg(texte::coderPourcent(r.Auteur)),
            QStringLiteral("malvido-mark:%1").arg(r.Marque),
            QStringLiteral("malvido-media:%1").arg(r.TypeMedia)};
        for (const QString &e : etiquettes) {
            w.writeStartElement(QStringLiteral("tag"));
            w.writeTextElement(QStringLiteral("text"), e);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

} // namespace echange
