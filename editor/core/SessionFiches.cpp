// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionFiches.h"

#include "DurableFile.h"
#include "Fiches.h"
#include "Fichiers.h"
#include "Historique.h"
#include "Themes.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QScopedValueRollback>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

// The lock beside the file. Only a lock whose editor is gone is taken
// over, however old the lock of a running editor is. A folder where no
// lock can be made (read-only) is not shared: nobody can write there either.
SessionFiches::Verrou SessionFiches::prendreVerrou(const QString &cheminFichier)
{
    Verrou v;
    auto verrou = std::make_unique<QLockFile>(cheminFichier + QStringLiteral(".lock"));
    verrou->setStaleLockTime(0);
    if (verrou->tryLock(0))
        v.fichier = std::move(verrou);
    else
        v.partage = verrou->error() == QLockFile::LockFailedError;
    return v;
}

namespace
{

// Whether the lock at `cheminFichier` is free or left by a process of this
// machine that has ended, read without taking it: taking it to see would
// write to the folder (and wake whoever watches it) at every look. A lock
// of another machine, or one being written, counts as held.
bool verrouAbandonne(const QString &cheminFichier)
{
    const QString nom = cheminFichier + QStringLiteral(".lock");
    if (!QFileInfo::exists(nom))
        return true;
    const QLockFile verrou(nom);
    qint64 pid = 0;
    QString hote, programme;
    if (!verrou.getLockInfo(&pid, &hote, &programme) || pid <= 0)
        return false;
    if (hote != QSysInfo::machineHostName())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

SessionFiches::SessionFiches(Platform &plateforme, QString dossierProgramme, EtatEditeur &etat,
                             VueFiches &vue)
    : plateforme_(plateforme), dossier_(std::move(dossierProgramme)), etat_(etat), vue_(vue),
      contexte_(std::make_unique<QObject>())
{
}

SessionFiches::~SessionFiches()
{
    // The lock's thread ends before what it reports to goes.
    if (verrouEnCours_.valid())
        verrouEnCours_.wait();
}

QString SessionFiches::messageBonneReponse()
{
    return QStringLiteral(
        "vous devez cocher une bonne réponse à votre question pour valider la saisie");
}

QString SessionFiches::messageImport()
{
    return QStringLiteral(
        "Le fichier ouvert actuellement est le fichier d'importation; vous devez revenir au "
        "fichier PRINCIPAL pour pouvoir quitter le programme.");
}

QString SessionFiches::messageLectureSeule()
{
    return QStringLiteral("le fichier est ouvert en lecture seule, un autre éditeur l'a ouvert");
}

QString SessionFiches::messageTrou()
{
    return QStringLiteral("Ne laissez jamais un champ vide entre deux thèmes! ");
}

void SessionFiches::erreur(const QString &texte, const QString &titre)
{
    plateforme_.dialogs.message(texte, Buttons::Ok, Icon::Exclamation, titre);
}

// ---------------------------------------------------------------------------
// The file

bool SessionFiches::fichierEnPlace()
{
    if (etat_.fichier.toujoursEnPlace())
        return true;
    erreur(QStringLiteral("Le fichier « %1 » a été remplacé par un autre programme depuis son "
                          "ouverture : rien n'y a été écrit. Il est rouvert tel qu'il est "
                          "maintenant.")
               .arg(etat_.FichierActif));
    ouvrir();
    return false;
}

void SessionFiches::compter(bool ouvert)
{
    etat_.NbFiches = ouvert ? static_cast<int>(etat_.fichier.count()) : 0;
    etat_.CompteTheme.fill(0);
    etat_.CompteEndommagees = 0;
    if (ouvert) {
        const fiches::Comptage c = fiches::compter(etat_.fichier);
        etat_.CompteTheme = c.parTheme;
        etat_.CompteEndommagees = c.endommagees;
    }
    vue_.montrerComptes();
}

bool SessionFiches::ouvrirFichier(const QString &nom)
{
    etat_.FichierActif = nom;
    return ouvrir();
}

bool SessionFiches::basculerImport()
{
    if (!quitterFiche())
        return false;
    etat_.ModeImport = !etat_.ModeImport;
    ouvrir();
    return true;
}

bool SessionFiches::ouvrir()
{
    // The lock of the file left, if it was still being taken, is collected
    // (and released below).
    if (verrouEnCours_.valid())
        verrou_ = verrouEnCours_.get().fichier;
    etat_.fichier.close();
    const QString chemin = cheminFichier();
    if (etat_.ModeImport)
        QDir(dossier_).mkpath(QFileInfo(chemin).path());
    const bool sansVerrou = !QFileInfo::exists(chemin + QStringLiteral(".lock"));
    // The lock reaches the disk (it is synced: milliseconds, up to tens of
    // them on a busy disk) on another thread, which first releases the lock
    // of the file left (its file removed), then removes the scratch copies
    // of a rewrite that a crash interrupted. The file is read read-only
    // meanwhile.
    verrouEnCours_ = std::async(
        std::launch::async, [this, ancien = std::move(verrou_), chemin,
                             themes = fichiers::cheminThemes(dossier_, etat_.FichierActif),
                             contexte = contexte_.get()]() mutable {
            ancien.reset();
            Verrou v = prendreVerrou(chemin);
            if (!v.partage) {
                durable::nettoyerBrouillons(chemin);
                durable::nettoyerBrouillons(themes);
            }
            QMetaObject::invokeMethod(
                contexte, [this] { attendreVerrou(); }, Qt::QueuedConnection);
            return v;
        });
    etat_.fichier.setLectureSeule(true);
    ouvert_ = etat_.fichier.open(chemin);
    etat_.FicheCourante = 1;
    // The figures of the games are read once the window is on screen.
    vue_.apresPremierAffichage([this] {
        chargerHistorique();
        vue_.montrerStatistiques();
    });
    lire();
    compter(ouvert_);
    // The answer is awaited where a lock is there (another editor's, or
    // one left by an editor that is gone), and for a file to create. Else
    // the file is shown now and opened for writing once the lock is held.
    const bool partage = !(sansVerrou && ouvert_) && terminerVerrou(false) == FinVerrou::Partage;
    vue_.montrerFichier();
    vue_.montrerCarte(etat_.NbFiches > 0);
    LitThemes();
    if (ouvert_ && partage)
        direPartage();
    if (!ouvert_)
        erreur(QStringLiteral("Impossible de charger le fichier sélectionné!"));
    vue_.apresPremierAffichage([this] {
        plateforme_.dialogs.message(
            QStringLiteral(
                "Pensez à saisir, une bonne fois pour toutes, vos initiales dans "
                "l'emplacement violet afin que les questions que vous aurez créées portent "
                "fièrement votre trace."),
            Buttons::Ok, Icon::None,
            QStringLiteral("Saisie des initiales de l'auteur des questions"));
    });
    return ouvert_;
}

SessionFiches::FinVerrou SessionFiches::terminerVerrou(bool montre)
{
    if (!verrouEnCours_.valid())
        return FinVerrou::Pris;
    Verrou verrou = verrouEnCours_.get();
    verrou_ = std::move(verrou.fichier);
    if (verrou.partage)
        return FinVerrou::Partage;
    const QString chemin = cheminFichier();
    const auto lu = etat_.fichier.identite();
    etat_.fichier.setLectureSeule(false);
    const bool rouvert = etat_.fichier.open(chemin);
    FinVerrou fin = FinVerrou::Pris;
    if (rouvert != ouvert_ || etat_.fichier.identite() != lu) {
        // Replaced (or created) between the two openings: read again, and
        // said so when the old one was shown already.
        ouvert_ = rouvert;
        if (montre) {
            fin = FinVerrou::Remplace;
            erreur(QStringLiteral("Le fichier « %1 » a été remplacé par un autre programme "
                                  "depuis son ouverture : rien n'y a été écrit. Il est rouvert "
                                  "tel qu'il est maintenant.")
                       .arg(etat_.FichierActif));
        }
        etat_.FicheCourante = 1;
        lire();
        compter(ouvert_);
        if (montre) {
            vue_.montrerCarte(etat_.NbFiches > 0);
            LitThemes();
        }
    }
    // The theme file of a question file that has none is made by the
    // editor that may write there.
    const QString themes = fichiers::cheminThemes(dossier_, etat_.FichierActif);
    if (ouvert_ && !QFileInfo::exists(themes))
        themes::lire(themes);
    return fin;
}

bool SessionFiches::attendreVerrou()
{
    if (!verrouEnCours_.valid())
        return true;
    const FinVerrou fin = terminerVerrou(true);
    vue_.montrerFichier();
    if (ouvert_ && fin == FinVerrou::Partage)
        direPartage();
    return fin != FinVerrou::Remplace;
}

void SessionFiches::direPartage()
{
    erreur(QStringLiteral("Le fichier « %1 » est déjà ouvert par un autre éditeur de "
                          "questions : il est ouvert ici en lecture seule, et rien n'y sera "
                          "enregistré. Dès que l'autre éditeur l'aura fermé, « Passer en "
                          "écriture » permettra de le modifier ici.")
               .arg(etat_.FichierActif),
           QStringLiteral("Fichier déjà ouvert"));
}

void SessionFiches::recharger(int fiche)
{
    attendreVerrou();
    etat_.fichier.close();
    compter(etat_.fichier.open(cheminFichier()));
    LitThemes();
    vue_.montrerCarte(etat_.NbFiches > 0);
    etat_.FicheCourante = qBound(1, fiche, qMax(1, etat_.NbFiches));
    lire();
}

bool SessionFiches::verrouLibere() const
{
    return lectureSeule() && verrouAbandonne(cheminFichier());
}

bool SessionFiches::passerEnEcriture()
{
    if (!lectureSeule())
        return true;
    const QString chemin = cheminFichier();
    Verrou verrou = prendreVerrou(chemin);
    if (!verrou.fichier) {
        erreur(QStringLiteral("Le fichier « %1 » est encore ouvert par un autre éditeur de "
                              "questions : il reste ouvert ici en lecture seule.")
                   .arg(etat_.FichierActif),
               QStringLiteral("Fichier déjà ouvert"));
        return false;
    }
    verrou_ = std::move(verrou.fichier);
    durable::nettoyerBrouillons(chemin);
    durable::nettoyerBrouillons(fichiers::cheminThemes(dossier_, etat_.FichierActif));
    // The other editor may have changed, sorted or replaced the file: it is
    // read again from its path, as it is now.
    etat_.fichier.setLectureSeule(false);
    vue_.montrerFichier();
    recharger(etat_.FicheCourante);
    return true;
}

// ---------------------------------------------------------------------------
// The card shown

void SessionFiches::lire()
{
    const int n = etat_.FicheCourante;
    etat_.tampon = (n >= 1 && n <= etat_.fichier.count()) ? etat_.fichier.read(n) : FicheQuestion{};
    etat_.MediaCourant = etat_.tampon.FichierMedia;
    etat_.TypeMediaCourant = etat_.tampon.TypeMedia;
    if (!vue_.montrerMedia(false))
        plateforme_.dialogs.message(QStringLiteral("Impossible de trouver le fichier : \\") +
                                    etat_.MediaCourant +
                                    QStringLiteral(" Le fichier a été déplacé ou effacé"));
    vue_.Lit();
    if (lectureSeule())
        montree_ = vue_.Ecrit();
}

QString SessionFiches::initialesMontrees() const
{
    const QString &auteur = etat_.tampon.Auteur;
    const bool stockee = etat_.FicheCourante <= etat_.fichier.count();
    return stockee ? auteur.leftJustified(FicheQuestion::LgAuteur, u' ') : auteur;
}

bool SessionFiches::ecrire()
{
    if (etat_.NbFiches <= 0)
        return true; // no card is shown
    if (!attendreVerrou())
        return false;
    const Saisie s = vue_.Ecrit();
    // A read-only card shown as it was read: nothing to store, whatever the
    // record holds that a store would write otherwise.
    if (lectureSeule() && s == montree_)
        return true;
    FicheQuestion &r = etat_.tampon;
    r.Question = s.Question;
    r.Reponses = s.Reponses;
    r.Explication = s.Explication;
    r.Auteur = s.Auteur;
    r.FichierMedia = etat_.MediaCourant;
    r.TypeMedia = etat_.TypeMediaCourant;
    // A ticked box keeps the mark as stored (-1 stays -1); a new tick is 1.
    if (!s.marquee)
        r.Marque = 0;
    else if (r.Marque == 0)
        r.Marque = 1;
    // Without a selected theme (a damaged record) the theme read is kept.
    if (s.theme >= 0)
        r.NumTheme = static_cast<std::uint8_t>(s.theme);
    for (int i = 0; i < 3; ++i)
        r.BonneReponse[i] = s.bonne == i ? -1 : 0;

    // A card left unchanged is not written at all (a read-only file can be
    // browsed, and a card from elsewhere keeps its bytes): the card is
    // compared with the record as read, both in the form a store gives.
    QString raison;
    const bool inchange =
        etat_.FicheCourante <= etat_.fichier.count() &&
        FicheQuestion::decode(etat_.fichier.readRaw(etat_.FicheCourante)).encode() == r.encode();
    if (inchange)
        return true;
    if (lectureSeule())
        raison = messageLectureSeule();
    else if (!fichierEnPlace())
        return false;
    else if (fiches::ecrireFiche(etat_.fichier, etat_.FicheCourante, r, &raison))
        return true;
    erreur(QStringLiteral("La question n'a pas pu être enregistrée dans le fichier « %1 » : %2")
               .arg(etat_.FichierActif, raison));
    return false;
}

bool SessionFiches::verifierBonneReponse(const QString &message)
{
    if (bonneReponseChoisie())
        return true;
    plateforme_.dialogs.message(message);
    return false;
}

bool SessionFiches::quitterFiche(const QString &message)
{
    if (etat_.NbFiches <= 0)
        return true;
    // A read-only card is left as it was read, whatever its answers: the
    // user cannot tick one there.
    if (lectureSeule())
        return ecrire();
    return verifierBonneReponse(message) && ecrire();
}

void SessionFiches::aller(int fiche)
{
    etat_.FicheCourante = fiche;
    lire();
}

void SessionFiches::allerA(int fiche)
{
    aller(qBound(1, fiche, qMax(1, etat_.NbFiches)));
}

// ---------------------------------------------------------------------------
// Navigation

void SessionFiches::precedent()
{
    if (etat_.FicheCourante < 2)
        return plateforme_.chance.beep();
    if (quitterFiche())
        aller(etat_.FicheCourante - 1);
}

void SessionFiches::suivant()
{
    if (etat_.FicheCourante >= etat_.NbFiches)
        return plateforme_.chance.beep();
    if (quitterFiche())
        aller(etat_.FicheCourante + 1);
}

void SessionFiches::dernier()
{
    if (etat_.FicheCourante >= etat_.NbFiches)
        return plateforme_.chance.beep();
    if (quitterFiche())
        aller(etat_.NbFiches);
}

void SessionFiches::premier()
{
    if (etat_.FicheCourante < 2)
        return plateforme_.chance.beep();
    if (quitterFiche())
        aller(fiches::premierDuThemePrecedent(etat_.fichier, etat_.FicheCourante,
                                              etat_.tampon.NumTheme));
}

// ---------------------------------------------------------------------------
// New and delete

void SessionFiches::nouveau()
{
    if (lectureSeule()) {
        erreur(QStringLiteral("Aucune question ne peut être ajoutée au fichier « %1 » : %2.")
                   .arg(etat_.FichierActif, messageLectureSeule()));
        return;
    }
    if (etat_.themes.nom(0).trimmed().isEmpty()) {
        plateforme_.dialogs.message(
            QStringLiteral("Veuillez d'abord créer un thème au minimum pour les questions..."));
        return;
    }
    if (etat_.NbFiches > 0 &&
        !quitterFiche(QStringLiteral(
            "vous devez cocher une bonne réponse à votre question pour valider la saisie ; de "
            "plus, n'oubliez pas de changer le Thème de la question si nécessaire...")))
        return;
    // The new card keeps what is typed for every card: the initials, the
    // theme (the first one after a damaged card) and the mark box.
    const Saisie s = vue_.Ecrit();
    const std::int16_t marque = etat_.tampon.Marque;
    FicheQuestion r;
    r.Auteur = s.Auteur;
    r.NumTheme = static_cast<std::uint8_t>(s.theme >= 0 ? s.theme : 0);
    r.Marque = s.marquee ? (marque != 0 ? marque : std::int16_t(1)) : std::int16_t(0);
    const bool premiere = etat_.NbFiches == 0;
    etat_.NbFiches += 1;
    etat_.FicheCourante = etat_.NbFiches;
    etat_.tampon = r;
    etat_.MediaCourant.clear();
    etat_.TypeMediaCourant = genreMedia::code(GenreMedia::Aucun);
    vue_.montrerComptes();
    if (premiere)
        vue_.montrerCarte(true);
    vue_.montrerMedia(false);
    vue_.Lit();
    vue_.commencerSaisie();
}

void SessionFiches::supprimer()
{
    if (etat_.NbFiches <= 1)
        return plateforme_.chance.beep();
    if (!attendreVerrou())
        return;
    const QString chemin = cheminFichier();
    if (!etat_.fichier.isWritable()) {
        erreur(QStringLiteral("Le fichier « %1 » ne peut pas être modifié : la question n'a pas "
                              "été supprimée.")
                   .arg(etat_.FichierActif));
        return;
    }
    if (!fichierEnPlace())
        return;
    // A new card not stored yet is not in the file: nothing to rewrite.
    const bool dansLeFichier = etat_.FicheCourante <= etat_.fichier.count();
    QString raison;
    etat_.fichier.close();
    const bool ok = !dansLeFichier || fiches::supprimer(chemin, etat_.FicheCourante, &raison);
    etat_.fichier.open(chemin);
    if (!ok) {
        erreur(QStringLiteral("La question n'a pas pu être supprimée ; le fichier « %1 » est resté "
                              "tel qu'il était.\n%2")
                   .arg(etat_.FichierActif, raison));
        return;
    }
    etat_.NbFiches -= 1;
    if (etat_.FicheCourante > etat_.NbFiches)
        etat_.FicheCourante = etat_.NbFiches;
    vue_.montrerComptes();
    lire();
}

int SessionFiches::marquer(const std::vector<int> &fiches, bool stockerFiche)
{
    if (!attendreVerrou())
        return -1;
    if (stockerFiche && !ecrire())
        return -1;
    auto refus = [&](const QString &raison) {
        erreur(QStringLiteral("Les marques n'ont pas pu être écrites dans le fichier « %1 » : %2")
                   .arg(etat_.FichierActif, raison));
        return -1;
    };
    // Cards already marked are not written: a file another editor holds
    // may still be asked for marks it already has.
    const std::vector<int> aMarquer = fiches::sansMarque(etat_.fichier, fiches);
    if (aMarquer.empty())
        return 0;
    if (lectureSeule())
        return refus(messageLectureSeule() + QLatin1Char('.'));
    if (!fichierEnPlace())
        return -1;
    QString raison;
    const int marquees = fiches::marquer(etat_.fichier, aMarquer, &raison);
    lire();
    if (marquees < 0)
        return refus(raison + QLatin1Char('.'));
    return marquees;
}

// ---------------------------------------------------------------------------
// Themes

void SessionFiches::LitThemes()
{
    // A file that could not be opened gets no theme file either.
    const QString chemin = fichiers::cheminThemes(dossier_, etat_.FichierActif);
    etat_.themes = QFileInfo::exists(chemin) ? themes::lire(chemin) : TableThemes{};
    vue_.montrerThemes();
}

std::vector<int> SessionFiches::trous(const std::array<QString, 9> &noms, int k)
{
    std::vector<int> vides;
    for (int j = (k < 0 ? 0 : k); j < (k < 0 ? 8 : qMin(k + 1, 8)); ++j) {
        if (!noms[j].trimmed().isEmpty())
            continue;
        for (int s = j + 1; s < 9; ++s) {
            if (!noms[s].trimmed().isEmpty()) {
                vides.push_back(j);
                break;
            }
        }
    }
    return vides;
}

void SessionFiches::themeSaisi(int k)
{
    if (k < 0 || k >= 8)
        return;
    const std::array<QString, 9> noms = vue_.themesSaisis();
    if (!noms[k].trimmed().isEmpty())
        vue_.ouvrirThemeSaisi(k + 1, true);
    else if (noms[k + 1].trimmed().isEmpty())
        vue_.ouvrirThemeSaisi(k + 1, false);
}

bool SessionFiches::verifierTrous(int k)
{
    if (verifTrou_)
        return true;
    const std::vector<int> vides = trous(vue_.themesSaisis(), k);
    if (vides.empty())
        return true;
    {
        const QScopedValueRollback garde(verifTrou_, true);
        plateforme_.dialogs.message(messageTrou());
    }
    for (int j : vides)
        vue_.ecrireThemeSaisi(j, QStringLiteral("***"));
    return false;
}

void SessionFiches::enregistrerThemes(std::array<QString, 9> noms)
{
    // The gap is said here: the boxes, left for a message, are not checked
    // meanwhile.
    const QScopedValueRollback garde(verifTrou_, true);
    attendreVerrou();
    if (lectureSeule()) {
        erreur(QStringLiteral("Les noms des thèmes n'ont pas pu être enregistrés : %1.")
                   .arg(messageLectureSeule()));
        LitThemes();
        return;
    }
    const std::vector<int> vides = trous(noms);
    if (!vides.empty())
        plateforme_.dialogs.message(messageTrou());
    for (int j : vides)
        noms[j] = QStringLiteral("***");
    for (int k = 0; k < 9; ++k)
        etat_.themes.setNom(k, noms[k]);
    QString raison;
    if (!themes::ecrire(fichiers::cheminThemes(dossier_, etat_.FichierActif), etat_.themes,
                        &raison))
        erreur(
            QStringLiteral("Les noms des thèmes n'ont pas pu être enregistrés : %1").arg(raison));
    LitThemes();
}

// ---------------------------------------------------------------------------
// Attachment

bool SessionFiches::attacher(const QString &nom, GenreMedia genre)
{
    etat_.MediaCourant = nom;
    etat_.TypeMediaCourant = genreMedia::code(genre);
    return vue_.montrerMedia(true);
}

void SessionFiches::detacher()
{
    etat_.MediaCourant.clear();
    etat_.TypeMediaCourant = genreMedia::code(GenreMedia::Aucun);
    vue_.montrerMedia(false);
}

void SessionFiches::choisirTaille(int taille)
{
    // The sizes are a picture's: a video or a sound keeps its kind.
    if (taille < 0 || taille > genreMedia::TailleMax || !genreMedia::taille(etat_.TypeMediaCourant))
        return;
    if (taille == 0)
        plateforme_.chance.beep();
    etat_.TypeMediaCourant = genreMedia::codeImage(taille);
}

// ---------------------------------------------------------------------------
// Quitting

bool SessionFiches::peutQuitter()
{
    if (fini_)
        return true;
    if (etat_.ModeImport) {
        plateforme_.dialogs.message(messageImport());
        return false;
    }
    // A card without a good answer is not left: the message asks to tick
    // one, and quitting is done once it is ticked. A read-only card cannot
    // be ticked, and nothing of it is stored.
    return etat_.NbFiches <= 0 || lectureSeule() || verifierBonneReponse();
}

void SessionFiches::finir()
{
    if (fini_)
        return;
    attendreVerrou();
    fini_ = true;
    if (!etat_.ModeImport) {
        if (etat_.NbFiches > 0 && bonneReponseChoisie())
            ecrire();
        const bool modifiable =
            etat_.fichier.isOpen() && etat_.fichier.isWritable() && etat_.fichier.toujoursEnPlace();
        etat_.fichier.close();
        QString raison;
        if (modifiable && !fiches::trierParTheme(cheminFichier(), &raison))
            erreur(QStringLiteral("Le fichier « %1 » n'a pas pu être classé par thème ; il est "
                                  "resté tel qu'il était.\n%2")
                       .arg(etat_.FichierActif, raison));
    }
    etat_.fichier.close();
    verrou_.reset();
}

// ---------------------------------------------------------------------------
// History

void SessionFiches::chargerHistorique()
{
    historique::Historique h(dossier_, historique::Historique::Acces::Lecture);
    historiqueDisponible_ = h.disponible();
    bilans_ = h.bilanQuestions();
}

QString SessionFiches::texteStatistiques() const
{
    if (!historiqueDisponible_ || etat_.tampon.Question.trimmed().isEmpty())
        return {};
    return statistiques::texte(bilans_, etat_.tampon);
}
