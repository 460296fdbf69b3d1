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

namespace echange
{
namespace
{

constexpr qint64 T = FicheQuestion::Taille;

struct Champ {
    QString quoi;
    int largeur;
};

// The text of a field as a card holds it, characters replaced.
QString adapter(const QString &t, std::vector<texte::Remplacement> &remplacements)
{
    return cp1252::trimmed(texte::versCp1252(t, &remplacements));
}

bool lireMediaFichier(const QString &dossierSource, const QString &chemin, QByteArray &octets,
                      QString &erreur)
{
    const QString c = QString(chemin).replace(u'\\', u'/');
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
    if (info.size() > medias::TailleMax) {
        erreur = QStringLiteral("fichier de plus de 32 Mo");
        return false;
    }
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = f.errorString();
        return false;
    }
    octets = f.read(medias::TailleMax + 1);
    return true;
}

} // namespace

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
    octets = f.read(TailleMaxSource + 1);
    if (octets.size() > TailleMaxSource) {
        erreur = QStringLiteral("le fichier %1 dépasse 256 Mo").arg(chemin);
        return false;
    }
    return true;
}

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
    const qsizetype i = lieu.lastIndexOf(QStringLiteral("ligne "));
    return i < 0 ? 0 : QStringView(lieu).sliced(i + 6).toString().section(u')', 0, 0).toLongLong();
}

} // namespace

Preparation preparer(const Lecture &lecture, const TableThemes &themes,
                     const std::array<int, TableThemes::NbThemes> &comptes,
                     const QString &dossierSource, const QString &dossierMedia,
                     const QString &nomParDefaut, const OptionsImport &options)
{
    Preparation p;
    p.themes = themes;
    p.refus = lecture.refus;
    p.avertissements = lecture.avertissements;
    p.erreur = lecture.erreur;

    QHash<QString, int> parNom;        // theme key -> slot
    QHash<QString, QString> sansPlace; // theme key -> name, for the report
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        if (themes.existe(k))
            parNom.insert(texte::cleNom(themes.nom(k)), k);
    auto libre = [&](int k) {
        return k >= 0 && k < TableThemes::NbThemes && !p.themes.existe(k) &&
               comptes[size_t(k)] == 0;
    };
    medias::Dossier dossier(dossierMedia);

    for (const QuestionLue &q : lecture.questions) {
        auto refuser = [&](const QString &raison) { p.refus.push_back({q.lieu, raison}); };
        // Answers first: what cannot be a card at all.
        QStringList reponses = q.reponses;
        if (reponses.size() == 2) {
            ++p.deuxReponses;
            if (!options.deuxReponses) {
                refuser(QStringLiteral("deux réponses seulement (cochez « accepter les questions "
                                       "à deux réponses »)"));
                continue;
            }
            reponses << QString();
        }
        if (reponses.size() < 2) {
            refuser(QStringLiteral("une seule réponse"));
            continue;
        }
        if (reponses.size() > 3) {
            refuser(QStringLiteral("%1 réponses : trois au plus").arg(reponses.size()));
            continue;
        }

        // The theme.
        std::vector<texte::Remplacement> remplacements;
        QString categorie =
            adapter(q.categorie.isEmpty() ? nomParDefaut : q.categorie, remplacements);
        bool nomCoupe = false;
        if (categorie.size() > TableThemes::LgNom) {
            categorie = cp1252::trimmed(categorie.left(TableThemes::LgNom));
            nomCoupe = true;
        }
        const QString cle = texte::cleNom(categorie);
        int theme = parNom.value(cle, -1);
        QStringList notes;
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
                if (nomCoupe)
                    p.avertissements
                        << QStringLiteral("nom de thème coupé à 27 caractères : « %1 »")
                               .arg(categorie);
            }
        }
        if (theme < 0) {
            ++p.sansPlace;
            if (options.themeSansPlace < 0 || options.themeSansPlace >= TableThemes::NbThemes) {
                refuser(options.nouveauxThemes
                            ? QStringLiteral("plus de thème libre pour « %1 » (choisissez un "
                                             "thème pour ces questions)")
                                  .arg(texte::extrait(categorie))
                            : QStringLiteral("le thème « %1 » n'existe pas (confirmez les "
                                             "nouveaux thèmes ou choisissez un thème)")
                                  .arg(texte::extrait(categorie)));
                continue;
            }
            theme = options.themeSansPlace;
            sansPlace.insert(cle, categorie);
        }

        // The fields.
        FicheQuestion r;
        r.NumTheme = std::uint8_t(theme);
        const QString auteur = q.extras.auteurDonne ? q.extras.auteur : options.auteur;
        QString valeurs[6] = {
            adapter(q.question, remplacements),    adapter(reponses[0], remplacements),
            adapter(reponses[1], remplacements),   adapter(reponses[2], remplacements),
            adapter(q.explication, remplacements), adapter(auteur, remplacements)};
        static const Champ champs[6] = {
            {QStringLiteral("question"), FicheQuestion::LgQuestion},
            {QStringLiteral("réponse 1"), FicheQuestion::LgReponse},
            {QStringLiteral("réponse 2"), FicheQuestion::LgReponse},
            {QStringLiteral("réponse 3"), 50},
            {QStringLiteral("explication"), FicheQuestion::LgExplication},
            {QStringLiteral("initiales"), FicheQuestion::LgAuteur}};
        QStringList longs;
        for (int i = 0; i < 6; ++i) {
            if (valeurs[i].size() <= champs[i].largeur)
                continue;
            longs << QStringLiteral("%1 : %2 caractères pour %3 au plus")
                         .arg(champs[i].quoi)
                         .arg(valeurs[i].size())
                         .arg(champs[i].largeur);
            if (options.couper) {
                notes << QStringLiteral("%1 coupée à %2 caractères (« ...%3 »)")
                             .arg(champs[i].quoi)
                             .arg(champs[i].largeur)
                             .arg(texte::extrait(valeurs[i].mid(champs[i].largeur - 15, 15)));
                valeurs[i] = cp1252::trimmed(valeurs[i].left(champs[i].largeur));
            }
        }
        if (!longs.isEmpty()) {
            ++p.tropLongues;
            if (!options.couper) {
                refuser(
                    QStringLiteral("texte trop long (%1)").arg(longs.join(QStringLiteral(", "))));
                continue;
            }
            ++p.coupees;
        }
        r.Question = valeurs[0];
        r.Reponses = {valeurs[1], valeurs[2], valeurs[3]};
        r.Explication = valeurs[4];
        r.Auteur = valeurs[5];
        r.setBonneReponse(q.bonne + 1);
        if (q.extras.marque != Extras::Absent)
            r.Marque = std::int16_t(q.extras.marque);
        if (!remplacements.empty()) {
            ++p.remplacees;
            QStringList d;
            for (const auto &x : remplacements)
                d << texte::decrire(x);
            notes << QStringLiteral("caractères remplacés : %1").arg(d.join(QStringLiteral(", ")));
        }
        if (sansPlace.contains(cle))
            notes << QStringLiteral("thème « %1 » sans place : mise dans « %2 »")
                         .arg(texte::extrait(categorie), p.themes.nom(theme));
        notes += q.notes;

        // The media: the first one the question names.
        CarteImportee c;
        for (size_t i = 0; i < q.medias.size(); ++i) {
            const MediaSource &m = q.medias[i];
            if (c.media >= 0) {
                notes << QStringLiteral("média « %1 » en plus : non repris")
                             .arg(texte::extrait(m.nom));
                continue;
            }
            QByteArray octets = m.donnees;
            QString erreur = m.erreur;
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
            c.media = -1;
            for (size_t j = 0; j < p.medias.size(); ++j)
                if (p.medias[j].nom == nom)
                    c.media = int(j);
            if (c.media < 0) {
                p.medias.push_back({nom, reconnu.octets, existe});
                c.media = int(p.medias.size() - 1);
            }
            r.FichierMedia = nom;
            r.TypeMedia = std::int16_t(reconnu.type);
        }
        c.carte = r;
        c.lieu = q.lieu;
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

QStringList Preparation::rapport() const
{
    QStringList l;
    if (!erreur.isEmpty())
        l << QStringLiteral("Fichier illisible : %1").arg(erreur);
    for (const QString &a : avertissements)
        l << QStringLiteral("Attention : %1").arg(a);
    l << QStringLiteral("Questions à ajouter : %1").arg(cartes.size());
    for (int k = 0; k < TableThemes::NbThemes; ++k) {
        if (parTheme[size_t(k)] == 0)
            continue;
        const bool nouveau = std::any_of(nouveaux.begin(), nouveaux.end(),
                                         [&](const NouveauTheme &n) { return n.numero == k; });
        l << QStringLiteral("  thème %1 « %2 » : %3 question(s)%4")
                 .arg(QString::number(k + 1), themes.nom(k), QString::number(parTheme[size_t(k)]),
                      nouveau ? QStringLiteral(" (nouveau thème)") : QString());
    }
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

Application appliquer(const Preparation &p, const QString &cheminQuestions,
                      const QString &cheminThemes, const QString &dossierMedia)
{
    Application a;
    if (p.cartes.empty()) {
        a.erreur = QStringLiteral("aucune question à ajouter");
        return a;
    }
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
        if (!durable::reecrire(chemin, m.octets, &erreur)) {
            a.erreur = QStringLiteral("le média %1 n'a pas pu être écrit : %2").arg(m.nom, erreur);
            return a;
        }
    }
    if (!p.nouveaux.empty()) {
        QString erreur;
        if (!durable::reecrire(cheminThemes, p.themes.encode(), &erreur)) {
            a.erreur =
                QStringLiteral("le fichier des thèmes n'a pas pu être écrit : %1").arg(erreur);
            return a;
        }
    }
    const auto ecrire = [&](QIODevice &out) {
        QFile ancien(cheminQuestions);
        if (ancien.exists()) {
            if (!ancien.open(QIODevice::ReadOnly))
                return false;
            qint64 copie = 0;
            while (!ancien.atEnd()) {
                const QByteArray bloc = ancien.read(1 << 20);
                if (bloc.isEmpty() || out.write(bloc) != bloc.size())
                    return false;
                copie += bloc.size();
            }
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
    if (!durable::reecrire(cheminQuestions, ecrire, &erreur)) {
        a.erreur = QStringLiteral("le fichier de questions n'a pas pu être écrit : %1")
                       .arg(erreur.isEmpty() ? QStringLiteral("lecture impossible") : erreur);
        return a;
    }
    a.ok = true;
    return a;
}

} // namespace echange
