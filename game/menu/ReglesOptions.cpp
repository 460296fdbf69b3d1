// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReglesOptions.h"

#include "ConfigJeu.h"
#include "Fichiers.h"
#include "Numbers.h"
#include "ServeurTelephones.h"

#include <algorithm>

// The settings are read from options.prm again before lire, so the screen shows the file's state
// and not what was left in memory; the delay, rhythm, avoidance, reading-aloud and full-screen
// choices then go straight into the next game's parameters.
ValeursOptions ReglesOptions::charger()
{
    ctx_.reglages.LoadSettings();
    ValeursOptions v = lire();
    // Without a personalised delay, v.delai keeps the initial delay's text and v.delaiBarre the
    // initial delay, so delaiValide yields DelaiInitial either way and the game gets it together
    // with the no-limit flag.
    choisirDelai(v.avecDelai, delaiValide(v.delai, v.delaiBarre));
    choisirRythme(v.tempsReponse, v.vitesseEcriture);
    ctx_.parametres.EviterQuestionsPosees = v.eviterPosees;
    ctx_.parametres.LireAVoixHaute = v.voixHaute;
    ctx_.parametres.PleinEcran = v.pleinEcran;
    return v;
}

ValeursOptions ReglesOptions::lire() const
{
    const FicheReglages &r = ctx_.reglages.fiche;
    const ParametresPartie &s = ctx_.parametres;
    ValeursOptions v;

    // The file stores a ticked box as -1, as quitter writes it; any other stored value, 1
    // included, reads as unticked.
    for (int t = 0; t < 9; ++t)
        v.themesPerso[t] = r.ThemesPerso[t] == -1;
    for (int i = 0; i < 2; ++i)
        v.ambiance[i] = r.Ambiance[i] == -1;
    // Any nonzero ModeDelai counts as a personalised delay; quitter writes 1.
    v.avecDelai = r.ModeDelai != 0;
    if (v.avecDelai) {
        // A stored delay outside the bar's range (a file written by hand,
        // or all zeros) gives the initial delay.
        const int delai =
            r.DelaiRep >= ParametresPartie::DelaiMin && r.DelaiRep <= ParametresPartie::DelaiMax
                ? r.DelaiRep
                : ParametresPartie::DelaiInitial;
        v.delai = QString::number(delai);
        v.delaiBarre = delai;
    }

    // Both password fields start with the same trimmed stored password, so leaving without
    // touching them passes the equality check in quitter and keeps the protection.
    v.passe1 = v.passe2 = r.MotDePasse.trimmed();
    v.fichier = s.FichierQuestions;
    // QString equality is case-sensitive here, unlike resteParDefaut: "Base.mvq" against
    // "base.mvq" leaves the box clear.
    v.fichierDefaut = ctx_.menu.FichierDefautCourant == s.FichierQuestions;
    v.sansBonus = r.SansBonus == -1;
    v.sansConseil = r.SansConseil != 0;
    v.message = ctx_.menu.MessageMenu;
    v.escarmouche = configJeu::modeEscarmouche(ctx_.dossierProgramme);
    v.eviterPosees = configJeu::eviterQuestionsPosees(ctx_.dossierProgramme);
    const configJeu::Telephones t = configJeu::telephones(ctx_.dossierProgramme);
    v.telephones = t.actifs;
    v.portTelephones = t.port;
    v.reponsesTelephones = t.reponses;
    v.tempsReponse = configJeu::tempsReponse(ctx_.dossierProgramme);
    v.vitesseEcriture = configJeu::vitesseEcriture(ctx_.dossierProgramme);
    v.voixHaute = configJeu::lireAVoixHaute(ctx_.dossierProgramme);
    v.pleinEcran = configJeu::pleinEcran(ctx_.dossierProgramme);
    return v;
}

bool ReglesOptions::resteParDefaut(const QString &choisi, const QString &montre)
{
    // Both sides are trimmed and compared without case: " QUIZ.MVQ" and "quiz.mvq" give true.
    return choisi.trimmed().compare(montre.trimmed(), Qt::CaseInsensitive) == 0;
}

int ReglesOptions::delaiValide(const QString &texte, int barre)
{
    // The text is turned into a number and then passed through arrondi. A value below DelaiMin or
    // above DelaiMax, or text that gives no usable number, falls back to the bar's value: typing
    // "5" with the bar at 300 gives 300.
    const long long v = arrondi(valeurTexte(texte));
    return v >= ParametresPartie::DelaiMin && v <= ParametresPartie::DelaiMax ? int(v) : barre;
}

void ReglesOptions::choisirDelai(bool avecDelai, int delai)
{
    // reglerDelai takes the opposite flag, true meaning no time limit, hence the negation.
    ctx_.parametres.reglerDelai(!avecDelai, delai);
}

void ReglesOptions::choisirRythme(int tempsReponse, int vitesseEcriture)
{
    // Seconds become milliseconds and negatives become zero: 8 gives 8000, -3 gives 0.
    ctx_.parametres.TempsReponse = std::max(0, tempsReponse) * 1000;
    // Any number is clamped into 0..Lente before the cast, so a stored 9 gives Lente and -1 gives
    // the first speed.
    ctx_.parametres.VitesseEcriture = static_cast<ParametresPartie::Ecriture>(
        std::clamp(vitesseEcriture, 0, int(ParametresPartie::Ecriture::Lente)));
}

void ReglesOptions::choisirAmbiance(int i, bool coupe)
{
    (i == 0 ? ctx_.parametres.SansSon : ctx_.parametres.SansMusique) = coupe ? 1 : 0;
}

std::optional<ReglesOptions::Passe> ReglesOptions::quitter(const ValeursOptions &v)
{
    Dialogs &dialogs = ctx_.platform.dialogs;
    FicheReglages &r = ctx_.reglages.fiche;
    ParametresPartie &s = ctx_.parametres;

    // The delay is checked before anything is written, so a refusal leaves both memory and files
    // untouched. The text is checked only when a personalised delay is chosen.
    const double delai = valeurTexte(v.delai);
    if (v.avecDelai && (delai < ParametresPartie::DelaiMin || delai > ParametresPartie::DelaiMax)) {
        dialogs.message(
            QStringLiteral("Le délai de réponse doit être un nombre compris entre 10 et 32000."),
            Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }

    ctx_.menu.MessageMenu = v.message;

    Passe passe = Passe::Retire;
    // A password made only of spaces counts as empty and removes the protection. Two different
    // typings also clear the password in memory and in the file, so the options end up open rather
    // than keeping the former password.
    if (v.passe1.trimmed().isEmpty()) {
        ctx_.menu.MotDePasseCourant.clear();
        r.MotDePasse.clear();
    } else if (v.passe1 != v.passe2) {
        passe = Passe::Refuse;
        dialogs.message(
            QStringLiteral("La saisie du mot de passe a échoué car les deux mots de passe "
                           "saisies étaient différents..."));
        ctx_.menu.MotDePasseCourant.clear();
        r.MotDePasse.clear();
    } else {
        passe = Passe::Protege;
        ctx_.menu.MotDePasseCourant = v.passe1.trimmed();
        r.MotDePasse = v.passe1.trimmed();
        dialogs.message(
            QStringLiteral("LES OPTIONS SONT MAINTENANT PROTEGEES PAR UN MOT DE PASSE!"));
    }

    // The ding follows the sound-effects switch as choisirAmbiance set it during this visit, not
    // the Ambiance flags being stored below.
    if (s.SansSon == 0)
        ctx_.platform.sounds.play(
            fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("ding.wav")));

    for (int t = 0; t < 9; ++t)
        r.ThemesPerso[t] = v.themesPerso[t] ? -1 : 0;
    r.ModeDelai = v.avecDelai ? 1 : 0;
    for (int i = 0; i < 2; ++i)
        r.Ambiance[i] = v.ambiance[i] ? -1 : 0;
    r.SansConseil = v.sansConseil ? 1 : 0;
    r.SansBonus = v.sansBonus ? -1 : 0;
    r.MessageMenu = v.message;
    // The personalised delay has already been checked to lie within 10..32000, so the rounded
    // value fits in int16. Without one, the delaiValide result is stored while ModeDelai is 0.
    r.DelaiRep = static_cast<std::int16_t>(v.avecDelai ? arrondi(delai)
                                                       : delaiValide(v.delai, v.delaiBarre));
    if (v.fichierDefaut) {
        const QString nom = v.fichier.trimmed();
        // A name of at most 12 characters, such as "QUIZ1234.MVQ", becomes the default. A longer
        // one is refused with a message, and the stored default stays as it was.
        if (nom.size() <= 12)
            r.FichierDefaut = nom;
        else
            dialogs.message(
                QStringLiteral("Le nom du fichier %1 est trop long pour devenir le fichier "
                               "par défaut (12 caractères au plus).")
                    .arg(nom),
                Buttons::Ok, Icon::Exclamation);
    }
    ctx_.menu.FichierDefautCourant = s.FichierQuestions;

    QString erreur;
    // Each MalvidoJeu.ini choice takes effect in memory at once, but it is written only when it
    // differs from what the file gives now. A write failure is reported and does not stop the
    // remaining steps; erreur is reused for each one.
    s.EviterQuestionsPosees = v.eviterPosees;
    if (s.EviterQuestionsPosees != configJeu::eviterQuestionsPosees(ctx_.dossierProgramme) &&
        !configJeu::ecrireEviterQuestionsPosees(ctx_.dossierProgramme, s.EviterQuestionsPosees,
                                                &erreur))
        dialogs.message(QStringLiteral("Le choix « Éviter les questions déjà posées » n'a pas pu "
                                       "être enregistré : %1.")
                            .arg(erreur),
                        Buttons::Ok, Icon::Exclamation);
    choisirRythme(v.tempsReponse, v.vitesseEcriture);
    if (v.tempsReponse != configJeu::tempsReponse(ctx_.dossierProgramme) &&
        !configJeu::ecrireTempsReponse(ctx_.dossierProgramme, v.tempsReponse, &erreur))
        dialogs.message(QStringLiteral("Le choix « Temps pour répondre » n'a pas pu être "
                                       "enregistré : %1.")
                            .arg(erreur),
                        Buttons::Ok, Icon::Exclamation);
    if (v.vitesseEcriture != configJeu::vitesseEcriture(ctx_.dossierProgramme) &&
        !configJeu::ecrireVitesseEcriture(ctx_.dossierProgramme, v.vitesseEcriture, &erreur))
        dialogs.message(QStringLiteral("Le choix « Vitesse d'écriture » n'a pas pu être "
                                       "enregistré : %1.")
                            .arg(erreur),
                        Buttons::Ok, Icon::Exclamation);
    // Pairs each key with its value and its label, so the reading-aloud and full-screen switches
    // share one compare, write and report loop. A missing key reads as false.
    const struct {
        const char *cle;
        bool valeur;
        const char *nom;
    } interrupteurs[] = {
        {configJeu::CleLireAVoixHaute, v.voixHaute, "Lire les questions à voix haute"},
        {configJeu::ClePleinEcran, v.pleinEcran, "Plein écran"}};
    for (const auto &i : interrupteurs)
        if (i.valeur != configJeu::lireInterrupteur(ctx_.dossierProgramme, i.cle, false) &&
            !configJeu::ecrireInterrupteur(ctx_.dossierProgramme, i.cle, i.valeur, &erreur))
            dialogs.message(QStringLiteral("Le choix « %1 » n'a pas pu être enregistré : %2.")
                                .arg(QString::fromUtf8(i.nom), erreur),
                            Buttons::Ok, Icon::Exclamation);
    s.LireAVoixHaute = v.voixHaute;
    s.PleinEcran = v.pleinEcran;
    // options.prm is saved after the ini switches. A failure is reported, but the password outcome
    // is still returned.
    if (!ctx_.reglages.SaveSettings(&erreur))
        dialogs.message(
            QStringLiteral("Les options n'ont pas pu être enregistrées dans le dossier du "
                           "programme.\n\n%1")
                .arg(erreur),
            Buttons::Ok, Icon::Exclamation);

    // Kept apart from options.prm, whose layout is fixed; written only
    // when it changes, so that a folder without the file stays as it was.
    if (v.escarmouche != configJeu::modeEscarmouche(ctx_.dossierProgramme) &&
        !configJeu::ecrireModeEscarmouche(ctx_.dossierProgramme, v.escarmouche, &erreur))
        dialogs.message(QStringLiteral("Le choix « Proposer le mode ESCARMOUCHE » n'a pas pu être "
                                       "enregistré : %1.")
                            .arg(erreur),
                        Buttons::Ok, Icon::Exclamation);
    const configJeu::Telephones t{v.telephones, v.portTelephones, v.reponsesTelephones};
    // Unlike the other ini choices, the phone settings are written on every exit and then applied
    // to the server whether or not the write succeeded.
    if (!configJeu::ecrireTelephones(ctx_.dossierProgramme, t, &erreur))
        dialogs.message(
            QStringLiteral("Le choix des téléphones n'a pas pu être enregistré : %1.").arg(erreur),
            Buttons::Ok, Icon::Exclamation);
    appliquerTelephones(ctx_, t);
    return passe;
}

void ReglesOptions::appliquerTelephones(ContexteJeu &ctx, const configJeu::Telephones &t)
{
    // With no phone server in the context, the settings are only stored, never applied.
    if (!ctx.telephones)
        return;
    ctx.telephones->montrerReponses(t.reponses);
    ctx.telephones->activer(t.actifs, t.port);
}

bool ReglesOptions::oublierHistorique()
{
    Dialogs &dialogs = ctx_.platform.dialogs;
    const QString fichier = ctx_.parametres.FichierQuestions.trimmed();
    historique::Historique &h = ctx_.historique;
    // A history that cannot be used is explained by direHistorique, and nothing is asked of the
    // user.
    if (!h.disponible()) {
        ctx_.direHistorique();
        return false;
    }
    const int n = h.nombreParties(fichier);
    // With no recorded game for the trimmed file name, an information message replaces the
    // confirmation, and nothing is erased.
    if (n == 0) {
        dialogs.message(
            QStringLiteral("L'historique ne contient aucune partie jouée avec le fichier %1.")
                .arg(fichier),
            Buttons::Ok, Icon::Information);
        return false;
    }
    const Answer a = dialogs.message(
        QStringLiteral("Oublier l'historique du fichier %1 ?\n\nLes%2 partie(s) jouée(s) avec ce "
                       "fichier seront effacées de l'historique (palmarès et statistiques des "
                       "questions) et toutes ses questions pourront de nouveau être tirées.")
            .arg(fichier, nombreMessage(n)),
        Buttons::YesNo, Icon::Question, QStringLiteral("Oublier l'historique"), 1);
    // Any answer other than Yes, closing the box included, forgets nothing.
    if (a != Answer::Yes)
        return false;
    // A failed erasure is explained the same way as an unusable history.
    if (!h.oublier(fichier)) {
        ctx_.direHistorique();
        return false;
    }
    dialogs.message(QStringLiteral("L'historique du fichier %1 est oublié.").arg(fichier),
                    Buttons::Ok, Icon::Information);
    return true;
}
