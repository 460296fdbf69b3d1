// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReglesMenu.h"

#include "ConfigJeu.h"
#include "Fichiers.h"
#include "Numbers.h"
#include "RaisonErreur.h"
#include "SelectionQuestions.h"
#include "Themes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QUrl>

// This loads the settings and warns at most once while ctx_.menu.dossierProtegeSignale stays set.
// The warning covers either an unreadable settings file or a program folder that cannot be
// written.
void ReglesMenu::chargerReglages()
{
    QString erreur;
    const bool lu = ctx_.reglages.LoadSettings(&erreur);
    if ((!lu || !QFileInfo(ctx_.dossierProgramme).isWritable()) &&
        !ctx_.menu.dossierProtegeSignale) {
        // The flag is set before the message, so later loads stay silent even if the folder is
        // still read-only.
        ctx_.menu.dossierProtegeSignale = true;
        // Say what is really wrong: the settings file itself, or the folder.
        const bool fichierEnCause = !lu && QFileInfo::exists(ctx_.reglages.chemin());
        // The settings file is blamed only when reading failed and the file exists. A missing
        // file, or a readable one in an unwritable folder, gets the folder message with its
        // read-only reason.
        const QString texte =
            fichierEnCause
                ? QStringLiteral("Les options et les scores de Malvido (%1) ne peuvent pas être "
                                 "lus : %2.\n\nLe menu reste utilisable, mais les options et "
                                 "les scores ne seront pas enregistrés.")
                      .arg(QDir::toNativeSeparators(ctx_.reglages.chemin()), erreur)
                : QStringLiteral("Malvido ne peut pas écrire dans son dossier « %1 » : %2.\n\n"
                                 "Le menu reste utilisable, mais les options et les scores ne "
                                 "seront pas enregistrés et aucune partie ne pourra démarrer.")
                      .arg(QDir::toNativeSeparators(ctx_.dossierProgramme),
                           erreurs::raisonLectureSeule(ctx_.dossierProgramme));
        ctx_.platform.dialogs.message(texte, Buttons::Ok, Icon::Exclamation);
    }
    // This is kept trimmed whether or not it is accepted below.
    ctx_.menu.FichierDefautCourant = ctx_.reglages.fiche.FichierDefaut.trimmed();
    // Only a bare question-file name names a file of the program directory:
    // anything else in a damaged options.prm is ignored, never created.
    if (ctx_.parametres.FichierQuestions.trimmed().isEmpty() &&
        estNomDeQuestions(ctx_.menu.FichierDefautCourant))
        ctx_.parametres.FichierQuestions = ctx_.menu.FichierDefautCourant;
    // No default file yet (first start, or after a reset): the delivered base.
    if (ctx_.parametres.FichierQuestions.trimmed().isEmpty())
        ctx_.parametres.FichierQuestions = QStringLiteral("BASE.MVQ");
}

// This accepts a simple name ending in .mvq, in any case, with at least one character before the
// extension. "HISTOIRE.MVQ" passes; ".mvq" (size 4) and "a<b.mvq" fail.
bool ReglesMenu::estNomDeQuestions(const QString &nom)
{
    if (!fichiers::estNomSimple(nom) || !nom.endsWith(QLatin1String(".mvq"), Qt::CaseInsensitive) ||
        nom.size() <= 4)
        return false;
    for (const QChar c : nom)
        if (c.category() == QChar::Other_Control || QStringLiteral("<>:\"|?*").contains(c))
            return false;
    return true;
}

// Settings are reloaded without an error pointer, so a failure goes unreported here. An Ambiance
// entry of -1 turns that sound off. The game choices return to their defaults: 50 questions, one
// player, neither mode.
void ReglesMenu::initialiser()
{
    ctx_.reglages.LoadSettings();
    const FicheReglages &r = ctx_.reglages.fiche;
    ParametresPartie &s = ctx_.parametres;
    s.SansSon = r.Ambiance[0] == -1 ? 1 : 0;
    s.SansMusique = r.Ambiance[1] == -1 ? 1 : 0;
    ctx_.menu.MotDePasseCourant = r.MotDePasse.trimmed();
    ctx_.menu.MessageMenu = r.MessageMenu.trimmed();
    s.NbQuestions = 50;
    s.NbJoueurs = 1;
    s.ModeEscarmouche = false;
    s.ModePari = false;
}

// The theme names come from the themes file paired with the current FichierQuestions, so this must
// follow any change of file.
void ReglesMenu::LitThemes()
{
    ctx_.parametres.Themes = themes::lire(
        fichiers::cheminThemes(ctx_.dossierProgramme, ctx_.parametres.FichierQuestions));
}

// The counts are stored even when c.ok is false. The menu then shows the counts of the failed
// read, not those of the previous file.
bool ReglesMenu::compter()
{
    const ComptesQuestions c = compterQuestions(
        fichiers::cheminQuestions(ctx_.dossierProgramme, ctx_.parametres.FichierQuestions));
    ctx_.menu.NbQuestionsTheme = c.parTheme;
    ctx_.menu.TotalQuestions = c.total;
    return c.ok;
}

bool ReglesMenu::escarmoucheProposee() const
{
    return configJeu::modeEscarmouche(ctx_.dossierProgramme);
}

// A refused name leaves FichierQuestions unchanged.
bool ReglesMenu::choisirFichier(const QString &nom)
{
    const QString propre = nom.trimmed();
    if (!fichiers::estNomSimple(propre)) {
        ctx_.platform.dialogs.message(fichiers::messageNomRefuse(propre), Buttons::Ok,
                                      Icon::Exclamation, QStringLiteral("Erreur"));
        return false;
    }
    ctx_.parametres.FichierQuestions = propre;
    return true;
}

bool ReglesMenu::protege() const
{
    return !ctx_.menu.MotDePasseCourant.trimmed().isEmpty();
}

// An empty current password never matches. The folder's master password is tried next, and only if
// it is not empty.
bool ReglesMenu::motDePasseAccepte(const QString &saisi) const
{
    const QString courant = ctx_.menu.MotDePasseCourant.trimmed();
    if (!courant.isEmpty() && saisi == courant)
        return true;
    const QString maitre = configJeu::motDePasseMaitre(ctx_.dossierProgramme);
    return !maitre.isEmpty() && saisi == maitre;
}

bool ReglesMenu::ouvrirOptions(const QString &saisi)
{
    // Unprotected options open whatever was typed.
    if (!protege() || motDePasseAccepte(saisi))
        return true;
    ctx_.platform.dialogs.message(QStringLiteral("mot de passe incorrect!"));
    return false;
}

void ReglesMenu::choisirNombreQuestions(int bouton, const QString &perso)
{
    ctx_.parametres.NbQuestions = nombreQuestions(bouton, perso);
}

void ReglesMenu::choisirPari(bool active)
{
    ctx_.parametres.ModePari = active;
}

// Buttons 0, 1 and 2 give 20, 50 and 100. Any other index, such as -1 or 3, takes the value
// valeurTexte reads from perso, cut to an int.
int ReglesMenu::nombreQuestions(int bouton, const QString &perso)
{
    static constexpr int Nombres[] = {20, 50, 100};
    return bouton >= 0 && bouton < 3 ? Nombres[bouton] : int(valeurTexte(perso));
}

// The result says whether skirmish may be offered. With one player the mode is also switched off.
bool ReglesMenu::choisirJoueurs(int nombre)
{
    ctx_.parametres.NbJoueurs = nombre;
    if (nombre == 1)
        ctx_.parametres.ModeEscarmouche = false;
    return nombre > 1;
}

bool ReglesMenu::choisirEscarmouche(bool active)
{
    ctx_.parametres.ModeEscarmouche = active;
    // The choice is stored even when it returns false, that is, when skirmish and betting are both
    // on.
    return !(active && ctx_.parametres.ModePari);
}

void ReglesMenu::sonner(const QString &nom)
{
    // SansSon == 0 means sound is on; initialiser sets it to 1 when Ambiance[0] is -1.
    if (ctx_.parametres.SansSon == 0)
        ctx_.platform.sounds.play(fichiers::chercher(ctx_.dossierProgramme, nom));
}

// The music is only opened here, to warn if it cannot be. It is neither played nor marked as
// running.
void ReglesMenu::verifierMusique()
{
    if (!ctx_.platform.sounds.openMusic(
            fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("twinp.mid"))))
        ctx_.platform.dialogs.message(QStringLiteral("WMP n'est sans doute pas installé"));
}

void ReglesMenu::demarrerMusique()
{
    // The flag prevents a restart. If opening fails it stays false, so a later call tries again.
    if (ctx_.menu.musiqueEnCours)
        return;
    Sounds &sons = ctx_.platform.sounds;
    if (sons.openMusic(fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("twinp.mid")))) {
        sons.playMusic();
        ctx_.menu.musiqueEnCours = true;
    }
}

void ReglesMenu::arreterMusique()
{
    ctx_.platform.sounds.stopMusic();
    // Clearing the flag lets demarrerMusique start the music again.
    ctx_.menu.musiqueEnCours = false;
}

bool ReglesMenu::bonusActifs() const
{
    return ctx_.reglages.fiche.SansBonus == 0;
}

void ReglesMenu::lancerProgramme(const QString &nom)
{
    QString erreur;
    // The programs lie beside the game, not among its data.
    const QString programme = fichiers::cheminProgramme(nom);
    // The message gives the name, the launcher's reason and the native path it tried.
    if (!ctx_.platform.launcher.start(programme, {}, WindowState::Maximized, &erreur))
        ctx_.platform.dialogs.message(
            QStringLiteral("Le programme %1 n'a pas pu être lancé.\n\n%2\n(%3)")
                .arg(nom, erreur, QDir::toNativeSeparators(programme)),
            Buttons::Ok, Icon::Exclamation);
}

void ReglesMenu::ouvrirSite()
{
    const QString adresse = configJeu::adresseSite(ctx_.dossierProgramme);
    // With no site address configured, the guide opens instead.
    if (adresse.isEmpty()) {
        ouvrirGuide();
        return;
    }
    QString erreur;
    if (!ctx_.platform.launcher.openUrl(QUrl(adresse), &erreur))
        ctx_.platform.dialogs.message(
            QStringLiteral("Le site Internet %1 n'a pas pu être ouvert.\n\n%2")
                .arg(adresse, erreur),
            Buttons::Ok, Icon::Exclamation);
}

QString ReglesMenu::cheminGuide() const
{
    // "guide" is looked up in the program folder, then index.html inside it.
    return fichiers::chercher(fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("guide")),
                              QStringLiteral("index.html"));
}

void ReglesMenu::ouvrirGuide()
{
    const QString guide = cheminGuide();
    QString erreur;
    // A missing guide and a failed launch each get their own message; success returns before any
    // message.
    if (!QFileInfo(guide).isFile())
        erreur = QStringLiteral("Le guide %1 est introuvable dans le dossier du programme.")
                     .arg(QDir::toNativeSeparators(guide));
    else if (!ctx_.platform.launcher.openUrl(QUrl::fromLocalFile(guide), &erreur))
        erreur = QStringLiteral("Le guide %1 n'a pas pu être ouvert.\n\n%2")
                     .arg(QDir::toNativeSeparators(guide), erreur);
    else
        return;
    ctx_.platform.dialogs.message(erreur, Buttons::Ok, Icon::Exclamation);
}

void ReglesMenu::preparerHistorique()
{
    // The last asked questions are loaded only when avoidance is on and the history path is a
    // regular file.
    if (ctx_.parametres.EviterQuestionsPosees && QFileInfo(ctx_.historique.chemin()).isFile())
        ctx_.historique.dernieresPoses(ctx_.parametres.FichierQuestions);
}

bool ReglesMenu::estPurge(const QString &nom)
{
    // Case and surrounding spaces are ignored: " purgedebut " matches.
    return nom.trimmed().toUpper() == QLatin1String("PURGEDEBUT");
}

void ReglesMenu::purger(const QString &saisi)
{
    Dialogs &dialogs = ctx_.platform.dialogs;
    // Protected options are reset only by someone who may open them.
    if (protege() && !motDePasseAccepte(saisi)) {
        dialogs.message(QStringLiteral("mot de passe incorrect!"));
        return;
    }
    // On failure the settings stay as they were and no restart is suggested.
    if (!ctx_.reglages.ResetSettings()) {
        dialogs.message(QStringLiteral("Les options et les scores n'ont pas pu être remis à zéro : "
                                       "le fichier options.prm ne peut pas être effacé."),
                        Buttons::Ok, Icon::Exclamation);
        return;
    }
    dialogs.message(QStringLiteral("Les options et les scores sont remis à zéro...Veuillez "
                                   "relancer le programme pour prendre en compte les changements"));
}

// The theme choice is built, the folder lock taken, and questions selected into BASE.TMP. The
// count and player names are then checked, the players stored, and the game recorded as last
// before demarrer runs. The lock is released when verrou leaves scope, on every return, after
// demarrer has returned.
bool ReglesMenu::lancer(const Demande &demande, const std::function<void()> &demarrer)
{
    ParametresPartie &s = ctx_.parametres;
    Dialogs &dialogs = ctx_.platform.dialogs;

    ChoixThemes choix;
    // Any entry other than EntreeTous or EntreePerso is taken as a theme number.
    if (demande.entree == EntreeTous) {
        choix.genre = ChoixThemes::Genre::Tous;
    } else if (demande.entree == EntreePerso) {
        choix.genre = ChoixThemes::Genre::Perso;
        for (int t = 0; t < 9; ++t)
            choix.perso[t] = ctx_.reglages.fiche.ThemesPerso[t] == -1;
    } else {
        choix.genre = ChoixThemes::Genre::Theme;
        choix.theme = demande.entree;
    }

    // BASE.TMP is one file per folder: a launch holds the folder's lock
    // from the selection until its game window has drawn the questions, so
    // that two games started at once never take each other's file. A
    // folder where no lock can be made cannot hold BASE.TMP either: the
    // selection says why.
    QLockFile verrou(QDir(ctx_.dossierProgramme).filePath(QStringLiteral("BASE.TMP.verrou")));
    verrou.setStaleLockTime(0); // a dead launcher's lock is taken over, a slow one is waited for
    // tryLock waits up to attenteVerrouPartie. Only LockFailedError, a lock held elsewhere, stops
    // here; other lock errors go on to the selection.
    if (!verrou.tryLock(ctx_.menu.attenteVerrouPartie) &&
        verrou.error() == QLockFile::LockFailedError) {
        dialogs.message(QStringLiteral("Une autre partie de Malvido est en train de démarrer dans "
                                       "ce dossier (%1). Réessayez dans un instant.")
                            .arg(QDir::toNativeSeparators(ctx_.dossierProgramme)),
                        Buttons::Ok, Icon::Exclamation);
        return false;
    }

    const QString source = fichiers::cheminQuestions(ctx_.dossierProgramme, s.FichierQuestions);
    const QString cible = QDir(ctx_.dossierProgramme).filePath(QStringLiteral("BASE.TMP"));
    const QString ancien = fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("BASE.TMP"));
    // When chercher resolves BASE.TMP to a path other than cible, that file is removed, so only
    // the folder's own BASE.TMP is written.
    if (ancien != cible)
        QFile::remove(ancien);
    s.TousThemes = false;
    const ResultatSelection sel = selectionnerQuestions(
        source, cible, choix, s.EviterQuestionsPosees ? &s.EmpreintesBase : nullptr);
    // Without avoidance the fingerprints are cleared, so no later game uses old ones.
    if (!s.EviterQuestionsPosees)
        s.EmpreintesBase.clear();
    s.TousThemes = choix.genre == ChoixThemes::Genre::Tous;
    s.ThemesJoues = demande.texteThemes;
    // With themes 0 and 2 ticked and named "A" and "B", ThemesJoues becomes texteThemes followed
    // by " : A, B".
    if (choix.genre == ChoixThemes::Genre::Perso) {
        QStringList noms;
        for (int t = 0; t < 9; ++t)
            if (choix.perso[t])
                noms << s.Themes.nom(t).trimmed();
        s.ThemesJoues += QStringLiteral(" : ") + noms.join(QStringLiteral(", "));
    }
    // sourceIllisible separates an unreadable question file from a failed write of BASE.TMP. Both
    // remove cible.
    if (!sel.ok && sel.sourceIllisible) {
        QFile::remove(cible);
        dialogs.message(QStringLiteral("La partie ne peut pas démarrer : le fichier de questions "
                                       "%1 ne peut pas être lu (%2).")
                            .arg(s.FichierQuestions.trimmed(), sel.erreur),
                        Buttons::Ok, Icon::Exclamation);
        return false;
    }
    if (!sel.ok) {
        QFile::remove(cible);
        dialogs.message(
            QStringLiteral("La partie ne peut pas démarrer : le fichier de travail BASE.TMP n'a "
                           "pas pu être écrit dans le dossier du programme (%1).")
                .arg(sel.erreur),
            Buttons::Ok, Icon::Exclamation);
        return false;
    }
    // With 40 questions selected and NbQuestions at 50, the launch is refused and BASE.TMP
    // removed.
    if (sel.nombre < s.NbQuestions) {
        dialogs.message(QStringLiteral("Il n'y a pas suffisamment de questions dans la base avec "
                                       "les options choisies"));
        QFile::remove(cible);
        return false;
    }
    // Every name is checked before any is stored, so a refusal leaves Joueurs unchanged. Only the
    // first NbJoueurs names are checked.
    for (int i = 0; i < s.NbJoueurs; ++i) {
        if (demande.noms[i].trimmed().isEmpty()) {
            dialogs.message(
                QStringLiteral("Merci de bien vouloir saisir TOUS les noms des joueurs"));
            QFile::remove(cible);
            return false;
        }
    }
    for (int i = 0; i < s.NbJoueurs; ++i) {
        // "abcdefghijkl " becomes "ABCDEFGHIJ".
        s.Joueurs[i].Nom = demande.noms[i].trimmed().toUpper().left(10);
        s.Joueurs[i].Score = 0;
    }
    // The menu shows this game again at its next loading, in this run or
    // the next; a folder that cannot be written only loses that.
    configJeu::DernierePartie derniere;
    derniere.connue = true;
    derniere.nbJoueurs = s.NbJoueurs;
    // All three names are saved whatever NbJoueurs is, so demande.noms must hold three entries.
    for (int i = 0; i < 3; ++i)
        derniere.noms[size_t(i)] = demande.noms[size_t(i)].trimmed().toUpper().left(10);
    derniere.nbQuestions = s.NbQuestions;
    derniere.themes = demande.entree;
    // Its result is ignored: a failed write only loses the recall of this game.
    configJeu::ecrireDernierePartie(ctx_.dossierProgramme, derniere);
    ctx_.menu.dernierPari = s.ModePari;
    ctx_.menu.derniereEscarmouche = s.ModeEscarmouche;
    // An empty demarrer is skipped, and true is still returned.
    if (demarrer)
        demarrer();
    return true;
}
