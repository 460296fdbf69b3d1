// SPDX-License-Identifier: GPL-3.0-or-later
#include "CycleJeu.h"

#include "Empreinte.h"

#include "Fichiers.h"
#include "Numbers.h"
#include "TexteVoix.h"
#include "TextesJeu.h"
#include "TirageQuestions.h"
#include "Touches.h"

#include "Timers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{

// Carriage return used in demarrer to put two line breaks between the load error and the sentence
// that sends the player back to the menu.
const QString CR = QStringLiteral("\r");

// The jingle: a beat at these values of Chrono, the end of the answer time at 600.
struct Battement {
    // Compared for equality with s_.Chrono in tickJingle, which counts from 0 in steps of 20, so a
    // beat is only ever heard at a multiple of 20; every value in the table is one.
    int chrono;
    const char *son;
};
// Scanned in full on every jingle tick, so two entries with the same chrono would both play on
// that tick.
constexpr Battement Jingle[] = {
    {40, "toc2.wav"},  {80, "toc2.wav"},  {120, "tic2.wav"}, {180, "tic2.wav"}, {220, "tic2.wav"},
    {260, "toc2.wav"}, {280, "tic2.wav"}, {360, "toc2.wav"}, {400, "toc2.wav"}, {440, "tic2.wav"},
    {480, "toc2.wav"}, {500, "tic2.wav"}, {540, "tic2.wav"}, {580, "toc2.wav"}};
// tickJingle visits Chrono 0, 20, … 600, which is 31 ticks; the answers close on the tick where
// Chrono equals this value, and the bar has shrunk over the 30 ticks before it.
constexpr int FinJingle = 600;

// Pauses before each typing stage (question, answers 1..3, answer phase), in Chrono units.
constexpr int PauseEtape[] = {500, 500, 400, 400, 500};

} // namespace

// The views and the timers are held by reference, so they must outlive this object; the shown
// intervals are defaults that demarrerQuestion and tickJingle later replace for the typing and
// answer timers.
CycleJeu::CycleJeu(ContexteJeu &contexte, Timers &timers, VueJeu &vue)
    : ctx_(contexte), timers_(timers), vue_(vue)
{
    timers_.setInterval(TimerQuestion, 50);
    timers_.setInterval(TimerJingle, 120);
    timers_.setInterval(TimerPari, 500);
    timers_.setInterval(TimerCombat, 300);
    timers_.setInterval(TimerMSG, 1000);
    // All five timers come back through this single handler and are dispatched by id; the lambda
    // holds this, so it may only fire while this object lives.
    timers_.setHandler([this](int id) { tick(id); });
}

// Truncates toward zero: 2 good answers out of 3 give 66.67, shown as 66.
int CycleJeu::pourcentage(int score, int nbQuestions)
{
    // A count of zero or below would divide by zero, so it gives 0 %.
    if (nbQuestions <= 0)
        return 0;
    return static_cast<int>(double(score) / double(nbQuestions) * 100.0);
}

QStringList CycleJeu::noms() const
{
    QStringList out;
    // The screen holds three players, so a larger NbJoueurs is cut to three here and in every
    // other player loop.
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p)
        out << parametres().Joueurs[size_t(p)].Nom.trimmed();
    return out;
}

QString CycleJeu::cheminSon(const QString &nom)
{
    // Each name is looked up on disk once; whatever fichiers::chercher returned is kept, found or
    // not, so a file added later under that name is not seen.
    auto it = sons_.constFind(nom);
    if (it != sons_.constEnd())
        return *it;
    const QString chemin = fichiers::chercher(ctx_.dossierProgramme, nom);
    sons_.insert(nom, chemin);
    return chemin;
}

void CycleJeu::jouer(const QString &nom)
{
    // SansSon at zero means sounds are on; the same test guards every effect played through here.
    if (parametres().SansSon == 0)
        ctx_.platform.sounds.play(cheminSon(nom));
}

void CycleJeu::jouerEtAttendre(const QString &nom)
{
    if (parametres().SansSon != 0)
        return;
    // The screen is rebuilt and painted before the sound, so what is shown while playAndWait runs
    // matches the current state, as the blinking bet theme needs.
    vue_.rafraichir();
    vue_.peindre();
    ctx_.platform.sounds.playAndWait(cheminSon(nom));
}

// ---- set-up

bool CycleJeu::charger()
{
    // A game may be loaded again after an earlier one; the answer timer and the in-progress flag
    // start cleared so the space key can start question 1.
    timers_.stop(TimerJingle);
    s_.QuestionEnCours = false;

    // BASE.TMP holds the questions selected by the menu; it is only read for the draw and is
    // removed just after.
    const QString base = fichiers::chercher(ctx_.dossierProgramme, QStringLiteral("BASE.TMP"));
    // The preferred draw is used only when the player asked to avoid asked questions and the
    // history can be read; it is given the last questions asked from this question file and the
    // hashes of the selected base.
    Tirage tirage =
        parametres().EviterQuestionsPosees && ctx_.historique.disponible()
            ? tirerQuestionsPreferees(base, parametres().NbQuestions, ctx_.platform.chance,
                                      ctx_.historique.dernieresPoses(parametres().FichierQuestions),
                                      &parametres().EmpreintesBase)
            : tirerQuestions(base, parametres().NbQuestions, ctx_.platform.chance);
    // Removed before the result is checked, so the temporary file never outlives the draw, whether
    // it worked or not.
    QFile::remove(base);
    if (!tirage.ok) {
        erreur_ = tirage.erreur;
        return false;
    }
    // empreintes_ may hold fewer hashes than there are questions; VerifReponse then hashes the
    // record itself.
    questions_ = std::move(tirage.questions);
    empreintes_ = std::move(tirage.empreintes);
    debut_ = QDateTime::currentDateTime();
    dossierMedia_ = fichiers::dossierMedia(ctx_.dossierProgramme, parametres().FichierQuestions);

    // Each shown player starts with a zero score, an empty answer bar placed at BaseBarre and a 0
    // % label.
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
        EcranJoueur &j = e_.joueurs[size_t(p)];
        j.nom = parametres().Joueurs[size_t(p)].Nom.trimmed();
        j.LabelPourcentage = QStringLiteral("0 %");
        j.visible = true;
        parametres().Joueurs[size_t(p)].Score = 0;
        j.barreHauteur = 0;
        j.barreHaut = BaseBarre;
    }
    // Clears the question, the three answers, the player marks and the explanation left by an
    // earlier game.
    Effacer();

    if (parametres().ModePari) {
        e_.CommandPariVisible = true;
        for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
            e_.joueurs[size_t(p)].pointsPariVisible = true;
            e_.joueurs[size_t(p)].pointsPari = 0;
        }
    }
    if (parametres().ModeEscarmouche) {
        e_.Command1Visible = true;
        e_.ImageEclair.fill(false);
        e_.ImageBouclier.fill(false);
        for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
            auto &reserve = parametres().Joueurs[size_t(p)].Reserve;
            // Reserve slot 1 counts the lightning items and slot 2 the shields, as AFFItem draws
            // them; each player starts with one of each.
            reserve[1] = 1;
            reserve[2] = 1;
            AFFItem(p);
        }
        e_.Shape2Visible = true;
        s_.BonusQuestion = 0;
        s_.EtatCombat = 0;
        e_.ImageItem.fill(false);
        timers_.stop(TimerCombat);
    }
    // Only set once the draw worked; demarrer shows erreur_ and quits when it is not, and key
    // ignores every key until it is.
    charge_ = true;
    return true;
}

void CycleJeu::demarrer()
{
    // Runs at most once, and never after the game has ended.
    if (demarre_ || termine_)
        return;
    demarre_ = true;
    if (!charge_) {
        boite(erreur_ + CR + CR +
                  QStringLiteral("La partie ne peut pas commencer : retour au menu principal."),
              Buttons::Ok, Icon::Exclamation);
        quitter();
        return;
    }
    vue_.rafraichir();
    // Any message the history left is shown before the rules, so it does not appear in the middle
    // of the first question.
    direHistorique();
    boite(textes::regles(noms(), parametres().ModeEscarmouche));
    Pause(QStringLiteral("Appuyez sur la barre ESPACE pour démarrer la partie"));
    // With NumQuestion at 0, repondreTot is false and the space key starts question 1.
    s_.NumQuestion = 0;
    vue_.rafraichir();
}

// ---- small procedures

void CycleJeu::Effacer()
{
    e_.LabelNBQuest = QStringLiteral("Question :");
    e_.TextQuestion.clear();
    for (auto &t : e_.TextRep)
        t.clear();
    for (auto &j : e_.joueurs)
        j.LabelJoueurREP.clear();
    e_.TextExplication.clear();
    e_.explicationVisible = false;
}

// The message is only shown every other second by tickMSG; the blink goes on until
// demarrerQuestion stops TimerMSG.
void CycleJeu::Pause(const QString &message)
{
    e_.LabelMSG = message.trimmed();
    timers_.start(TimerMSG, 1000);
}

// Called once a second by TimerMSG, flipping the tag and the visibility together, so the message
// blinks.
void CycleJeu::tickMSG()
{
    // Switched by the tag, not by what is on screen.
    if (s_.msgTag == u"1") {
        e_.msgVisible = false;
        s_.msgTag = QStringLiteral("0");
    } else {
        e_.msgVisible = true;
        s_.msgTag = QStringLiteral("1");
    }
}

// Code 0 beeps and sets size 0; codes 1 to 3 set that size; any other code leaves the size shown.
void CycleJeu::AjusteImage(int code)
{
    if (code == 0) {
        ctx_.platform.chance.beep();
        e_.imageTaille = 0;
    } else if (code >= 1 && code <= 3) {
        e_.imageTaille = code;
    }
}

// Player p uses slots 4p to 4p+3 of the flat item arrays; slot k is lit when the reserve holds at
// least k+1, so a reserve of 2 lights slots 4p and 4p+1, and a reserve above 4 still shows only
// four.
void CycleJeu::AFFItem(int p)
{
    if (p < 0 || p > 2)
        return;
    const auto &reserve = parametres().Joueurs[size_t(p)].Reserve;
    for (int k = 0; k < 4; ++k) {
        e_.ImageEclair[size_t(4 * p + k)] = reserve[1] >= k + 1;
        e_.ImageBouclier[size_t(4 * p + k)] = reserve[2] >= k + 1;
    }
}

void CycleJeu::EffaceCombat()
{
    e_.flecheHautVisible = false;
    e_.flecheBasVisible = false;
    e_.combatBouclierVisible = false;
    e_.combatEclairVisible = false;
}

// ---- timers and keys

void CycleJeu::tick(int id)
{
    // After quitter no timer is handled, and the screen is not refreshed when the tick itself
    // ended the game.
    if (termine_)
        return;
    switch (id) {
    case TimerQuestion: tickQuestion(); break;
    case TimerJingle: tickJingle(); break;
    case TimerPari: tickPari(); break;
    case TimerCombat: tickCombat(); break;
    case TimerMSG: tickMSG(); break;
    default: return;
    }
    if (!termine_)
        vue_.rafraichir();
}

void CycleJeu::key(int code)
{
    // Keys count only once the game is loaded and started and until it ends.
    if (!charge_ || !demarre_ || termine_)
        return;
    // During the bets an answer key sets the player's multiplier to the number pressed; a later
    // key replaces an earlier one.
    if (parametres().ModePari && timers_.isActive(TimerPari)) {
        const touches::Touche t = touches::reponse(code);
        if (t.valide())
            e_.joueurs[size_t(t.joueur)].coef = t.numero;
    }
    // The replay key is checked before the answer keys, so it never counts as an answer.
    if (touches::estReecoute(code)) {
        CommandReecouter_Click();
        return;
    }
    // Answers are taken while the answers are open and, through repondreTot, while the question is
    // typed; a later key replaces a player's earlier answer.
    if (timers_.isActive(TimerJingle) || repondreTot()) {
        const touches::Touche t = touches::reponse(code);
        // s_.Cible is set as soon as an attack starts, so the target cannot answer during the
        // attack or after being locked out; a parry clears it.
        if (t.valide() && s_.Cible != t.joueur + 1) {
            s_.ReponseJoueur[size_t(t.joueur)] = t.numero;
            e_.joueurs[size_t(t.joueur)].LabelJoueurREP = QStringLiteral("*");
        }
        // Attack and shield keys count only while the answers are open, and no longer once an
        // attack has been parried or has locked a player out (EtatCombat 2).
        if (timers_.isActive(TimerJingle) && parametres().ModeEscarmouche && s_.EtatCombat != 2)
            toucheSpeciale(code);
    } else if (code == touches::Espace && !s_.QuestionEnCours && !timers_.isActive(TimerQuestion) &&
               !timers_.isActive(TimerPari)) {
        // A question just started has its timer running before its first
        // tick: the space bar waits for it, even after the last question.
        if (s_.NumQuestion < parametres().NbQuestions) {
            // The space key only gets here when no question is being played: QuestionEnCours is
            // set by the first tick and cleared by VerifReponse.
            demarrerQuestion();
        } else {
            finDePartie();
            return;
        }
    }
    vue_.rafraichir();
}

// NumQuestion above 0 keeps answer keys out before the first question; TimerQuestion also runs
// during the bets, hence the test on TimerPari.
bool CycleJeu::repondreTot() const
{
    // While the question and its answers are typed (not during the bets):
    // an answer keyed before they are all shown is kept.
    return timers_.isActive(TimerQuestion) && !timers_.isActive(TimerPari) && s_.NumQuestion > 0;
}

// ---- the question cycle

void CycleJeu::demarrerQuestion()
{
    // Every mark of the previous question is cleared before NumQuestion moves on.
    e_.bonneReponse.fill(false);
    timers_.stop(TimerMSG);
    e_.msgVisible = false;
    e_.imageVisible = false;
    e_.reecouterVisible = false;
    clipJoue_ = false;
    for (auto &j : e_.joueurs)
        j.verdict = EcranJoueur::Verdict::Aucun;
    s_.Chrono = 0;
    // Raised before ouvrirPari and tickQuestion read question(), so both see the new question.
    ++s_.NumQuestion;
    bloque_.fill(false);
    Effacer();
    s_.Etape = 0;
    s_.PosCar = 1;
    // A positive intervalleEcriture is used as is, zero gives 8 ms, and a negative one gives 50 ms
    // divided by the cadence, with a cadence of zero or below taken as 1: a cadence of 2 gives 25
    // ms.
    const float cadence = parametres().Cadence > 0 ? parametres().Cadence : 1.0f;
    const int vitesse = ParametresPartie::intervalleEcriture(parametres().VitesseEcriture);
    const int intervalle = vitesse > 0 ? vitesse
                           : vitesse == 0
                               ? 8
                               : std::clamp(static_cast<int>(50.0f / cadence), 1, 1'000'000);
    timers_.setInterval(TimerQuestion, intervalle);
    s_.ImageAffichee = false;
    clipEnAttente_ = false;
    clipRestantMs_ = 0;
    // A reading of the last explanation still going is cut off before the new question is read.
    if (lectureEnCours_) {
        lectureEnCours_ = false;
        ctx_.platform.voix.taire();
    }
    // The bets run while TimerQuestion already ticks; tickQuestion does nothing but hide the
    // picture until TimerPari stops.
    if (parametres().ModePari)
        ouvrirPari();
    if (parametres().ModeEscarmouche)
        tirerBonus();
    timers_.start(TimerQuestion, intervalle);
    jouer(QStringLiteral("Livre.wav"));
}

void CycleJeu::tickQuestion()
{
    // Set on the first tick, not when the question starts, which is why the space key also tests
    // TimerQuestion.
    s_.QuestionEnCours = true;
    e_.LabelNBQuest =
        QStringLiteral("Question : %1 / %2").arg(s_.NumQuestion).arg(parametres().NbQuestions);
    const FicheQuestion &q = question();
    e_.LabelAuteur =
        q.Auteur.trimmed().isEmpty() ? QStringLiteral("Anne Onyme") : q.Auteur.trimmed();
    // The picture shows with the question, never during the bets: it
    // would tell the answer before the players bet.
    if (timers_.isActive(TimerPari)) {
        e_.imageVisible = false;
        return;
    }
    // The picture path is worked out once per question, guarded by ImageAffichee; a question
    // without a picture hides any picture left shown.
    if (genreMedia::estImage(q.TypeMedia) && !s_.ImageAffichee) {
        e_.imageVisible = true;
        e_.imageChemin = fichiers::cheminMedia(ctx_.dossierProgramme, parametres().FichierQuestions,
                                               q.FichierMedia);
        // A pipe or a device named as a picture would stop the game here.
        if (QFileInfo::exists(e_.imageChemin) && !QFileInfo(e_.imageChemin).isFile())
            e_.imageChemin.clear();
        s_.ImageAffichee = true;
        // A picture code beyond the four sizes keeps the size shown.
        if (const auto taille = genreMedia::taille(q.TypeMedia))
            AjusteImage(*taille);
    } else if (!genreMedia::estImage(q.TypeMedia)) {
        e_.imageVisible = false;
    }

    // A new question starts without attack and without locked-out player.
    EffaceCombat();
    s_.EtatCombat = 0;
    s_.Attaquant = 0;
    s_.Cible = 0;
    timers_.stop(TimerCombat);
    timers_.setInterval(TimerCombat, 300);
    e_.cadenasVisible = false;

    // The clip's remaining time falls by the real interval, while Chrono grows by at least 60 per
    // tick.
    const int intervalle = timers_.interval(TimerQuestion);
    if (clipRestantMs_ > 0)
        clipRestantMs_ = std::max(0, clipRestantMs_ - intervalle);
    // A clip queued once the question is typed starts on the first tick after the reading has
    // ended.
    if (clipEnAttente_ && !lectureEnCours_)
        jouerClip();
    const int etape = s_.Etape;
    // Chrono only passes the pause of the current stage once, and taper resets it at the end of
    // each text; until then every tick types one character. With 50 ms ticks, Chrono grows 60 per
    // tick, so the 500 pause lasts ten ticks, the tenth typing the first character.
    if (etape >= 0 && etape <= 4 && s_.Chrono >= PauseEtape[etape]) {
        if (etape == 4) {
            // The answer time waits for the reading and for the clip.
            if (lectureEnCours_ || clipEnAttente_ || clipRestantMs_ > 0)
                return;
            ouvrirReponses();
            return;
        }
        if (etape == 0) {
            // The reading starts with the question's first character and is only asked for once
            // per question.
            if (s_.PosCar == 1 && e_.TextQuestion.isEmpty())
                lireQuestion();
            taper(q.Question.trimmed(), e_.TextQuestion);
            // Etape is 1 once the question is fully typed, so the clip plays before the answers
            // are typed.
            if (s_.Etape == 1 && !cheminClip().isEmpty())
                clipEnAttente_ = true;
        } else {
            taper(q.Reponses[size_t(etape - 1)].trimmed(), e_.TextRep[size_t(etape - 1)]);
        }
    }
    // A tick under 60 ms still counts as 60, so a very fast typing speed does not lengthen the
    // pauses.
    s_.Chrono += intervalle >= 60 ? intervalle : 60;
}

// PosCar is 1-based. With instant writing the rest of the text is added at once, PosCar becomes
// the length and then one more, so the stage ends in the same call. An empty text adds nothing and
// ends its stage on its first tick.
void CycleJeu::taper(const QString &texte, QString &boite)
{
    if (parametres().VitesseEcriture == ParametresPartie::Ecriture::Instantanee) {
        // The whole text at once.
        boite += texte.mid(s_.PosCar - 1);
        s_.PosCar = int(texte.size());
    } else if (s_.PosCar <= texte.size()) {
        boite += texte[s_.PosCar - 1];
    }
    ++s_.PosCar;
    // The typing's clicks are not heard over a sound question's clip, but
    // the draw is the same, so that the game's chances do not depend on it.
    const bool clav1 = ctx_.platform.chance.uniform() < 0.5;
    if (parametres().SansSon == 0 && clipRestantMs_ == 0)
        jouer(clav1 ? QStringLiteral("clav1.wav") : QStringLiteral("clav2.wav"));
    // Chrono back at 0 makes the next stage wait for its own pause in PauseEtape.
    if (s_.PosCar > texte.size()) {
        ++s_.Etape;
        s_.PosCar = 1;
        s_.Chrono = 0;
    }
}

// Border 6 marks the answer phase and fermerReponses sets it back to 2; for a sound question the
// clip plays again and clipRestantMs_ holds the answer time until it ends.
void CycleJeu::ouvrirReponses()
{
    for (auto &j : e_.joueurs)
        j.bordure = 6;
    const FicheQuestion &q = question();
    if (genreMedia::estSon(q.TypeMedia)) {
        e_.imageVisible = false;
        // The clip again: the answer time starts once it has ended.
        jouerClip();
    }
    // With TimerQuestion stopped, key takes answers through the jingle test instead of
    // repondreTot.
    timers_.stop(TimerQuestion);
    enGrace_ = false;
    timers_.start(TimerJingle, timers_.interval(TimerJingle));
    if (!parametres().SansLimite)
        e_.tempsVisible = true;
    // tickJingle counts this Chrono from 0 to FinJingle in steps of 20.
    s_.Chrono = 0;
}

// Empty when there is no current question, when the question has no sound, or when the path is
// empty or is not a plain file.
QString CycleJeu::cheminClip() const
{
    if (s_.NumQuestion < 1 || s_.NumQuestion > int(questions_.size()))
        return {};
    const FicheQuestion &q = question();
    if (!genreMedia::estSon(q.TypeMedia))
        return {};
    const QString chemin =
        fichiers::cheminMedia(ctx_.dossierProgramme, parametres().FichierQuestions, q.FichierMedia);
    // A pipe or a device named as a sound would hold the game.
    if (chemin.isEmpty() || (QFileInfo::exists(chemin) && !QFileInfo(chemin).isFile()))
        return {};
    return chemin;
}

void CycleJeu::tickJingle()
{
    // While a sound question's clip plays, the answers are open but the
    // answer time and its beats wait.
    if (clipRestantMs_ > 0) {
        clipRestantMs_ = std::max(0, clipRestantMs_ - timers_.interval(TimerJingle));
        return;
    }
    if (!parametres().SansLimite) {
        // The time to answer is not eaten by an attack and its defence:
        // the jingle holds while an attack is under way.
        if (s_.EtatCombat == 1 && timers_.isActive(TimerCombat))
            return;
        // A TempsReponse in ms is spread over the 31 ticks: 6200 gives 200 ms per tick. Otherwise
        // DelaiJingle is used; either way at least 1 ms.
        const int delai =
            parametres().TempsReponse > 0
                ? std::max(1, static_cast<int>(arrondi(parametres().TempsReponse / 31.0)))
                : std::max(1, parametres().DelaiJingle);
        if (timers_.interval(TimerJingle) != delai)
            timers_.setInterval(TimerJingle, delai);
        // No beat plays on the tick that comes back after the grace, which still has Chrono at
        // 600.
        if (!enGrace_)
            for (const Battement &b : Jingle)
                if (b.chrono == s_.Chrono)
                    jouer(QString::fromLatin1(b.son));
        if (s_.Chrono == FinJingle) {
            // A press made in time on a phone may still be on its way: the
            // answers stay open for the slowest phone's one-way delay.
            if (const int grace = ctx_.entrees.delaiGrace(); grace > 0 && !enGrace_) {
                enGrace_ = true;
                timers_.setInterval(TimerJingle, grace);
                return;
            }
            enGrace_ = false;
            fermerReponses();
            vue_.focusText1();
            pauseApresQuestion();
            return; // the bar stays reset for the next question
        }
        s_.Chrono += 20;
        // The bar shrinks by 155 (7.75 × 20) per tick and stops at 0.
        e_.tempsLargeur = std::max(0.0, LargeurTemps - 7.75 * s_.Chrono);
        return;
    }
    // Without a time limit the answers close on the first tick where every player has answered or
    // is locked out.
    e_.tempsVisible = false;
    // A player locked out by an attack cannot answer: he counts as answered.
    int repondu = 0;
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p)
        if (!e_.joueurs[size_t(p)].LabelJoueurREP.isEmpty() ||
            (s_.EtatCombat == 2 && s_.Cible == p + 1))
            ++repondu;
    s_.NbRepondu = repondu;
    if (repondu >= parametres().NbJoueurs) {
        fermerReponses();
        vue_.focusFenetre();
        e_.imageVisible = false;
        pauseApresQuestion();
    }
}

// The attack is stopped before VerifReponse, so a lock-out can no longer change once the answers
// are counted.
void CycleJeu::fermerReponses()
{
    timers_.stop(TimerCombat);
    EffaceCombat();
    for (auto &j : e_.joueurs)
        j.bordure = 2;
    VerifReponse();
    timers_.stop(TimerJingle);
    e_.tempsLargeur = LargeurTemps;
    e_.tempsVisible = false;
}

void CycleJeu::pauseApresQuestion()
{
    Pause(s_.NumQuestion == parametres().NbQuestions
              ? QStringLiteral("Appuyez sur ESPACE pour terminer la partie")
              : QStringLiteral("Appuyez sur ESPACE pour passer à la question suivante"));
}

// The held answer numbers replace the "*" marks and are reset for the next question; each label is
// then what is compared with the good answer.
void CycleJeu::VerifReponse()
{
    for (int p = 0; p < 3; ++p) {
        int &r = s_.ReponseJoueur[size_t(p)];
        e_.joueurs[size_t(p)].LabelJoueurREP = r != 0 ? QString::number(r) : QString();
        r = 0;
    }
    const FicheQuestion &q = question();
    e_.TextExplication = q.Explication;
    e_.explicationVisible = !q.Explication.trimmed().isEmpty();
    // A question with no answer flagged good counts nobody's answer as good.
    s_.BonneRep = 0;
    // Every answer flagged -1 is shown as good, but BonneRep keeps the last one: flags on answers
    // 1 and 3 show both and score only answer 3.
    for (int i = 0; i < 3; ++i)
        if (q.BonneReponse[size_t(i)] == -1) {
            s_.BonneRep = i + 1;
            e_.bonneReponse[size_t(i)] = true;
        }
    historique::QuestionPosee posee;
    // The hash from the draw is used when the draw gave one for every question; otherwise the
    // record is hashed here.
    posee.empreinte = empreintes_.size() >= questions_.size()
                          ? empreintes_[size_t(s_.NumQuestion - 1)]
                          : historique::empreinte(q);
    // A theme beyond the table or with a blank name is recorded as "Thème n", n counting from 1.
    posee.theme =
        q.NumTheme < TableThemes::NbNoms ? parametres().Themes.nom(q.NumTheme) : QString();
    if (posee.theme.trimmed().isEmpty())
        posee.theme = QStringLiteral("Thème %1").arg(q.NumTheme + 1);
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
        FicheJoueur &joueur = parametres().Joueurs[size_t(p)];
        EcranJoueur &j = e_.joueurs[size_t(p)];
        // A locked-out player's label was cleared by tickCombat, so he never scores.
        const bool bonne = s_.BonneRep != 0 && valeurTexte(j.LabelJoueurREP) == double(s_.BonneRep);
        // A lock-out is recorded as such even though it also counts as not good.
        posee.reponses[size_t(p)] = bloque_[size_t(p)] ? historique::Reponse::Bloquee
                                    : bonne            ? historique::Reponse::Juste
                                                       : historique::Reponse::Fausse;
        if (bonne) {
            ++joueur.Score;
            // The item of the question is added only while the reserve holds 4 or fewer, so it
            // reaches at most 5, though only four slots are drawn.
            if (parametres().ModeEscarmouche && s_.BonusQuestion != 0 &&
                joueur.Reserve[size_t(s_.BonusQuestion)] <= 4) {
                ++joueur.Reserve[size_t(s_.BonusQuestion)];
                AFFItem(p);
            }
        }
        if (parametres().ModePari)
            gagnerPari(p, bonne);
        j.verdict = bonne ? EcranJoueur::Verdict::Juste : EcranJoueur::Verdict::Faux;
        // The share uses the number of questions asked so far, not the number planned.
        const double part = double(joueur.Score) / double(s_.NumQuestion);
        j.LabelPourcentage = QString::number(pourcentage(joueur.Score, s_.NumQuestion)) + u'%';
        j.barreHauteur = part * HauteurBarre;
        // A full score puts the top of the bar at 960; a zero score puts it HauteurBarre lower.
        j.barreHaut = 960 + HauteurBarre * (1 - part);
    }
    // One entry per closed question; instant relies on its size equalling NumQuestion to tell the
    // result phase.
    posees_.push_back(std::move(posee));
    s_.QuestionEnCours = false;
    lireExplication();
}

// ---- reading aloud and sound questions

void CycleJeu::dire(const QString &texte)
{
    // Each reading gets a number; the callback of a reading replaced by a newer one is ignored, so
    // lectureEnCours_ follows only the latest reading.
    const quint64 numero = ++lecture_;
    lectureEnCours_ = true;
    ctx_.platform.voix.dire(voix::preparer(texte), [this, numero] {
        if (numero != lecture_)
            return;
        lectureEnCours_ = false;
        // An engine that could not read says so once; the game goes on.
        const QString probleme = ctx_.platform.voix.prendreProbleme();
        if (!probleme.isEmpty()) {
            // Turning reading off keeps the same problem from being shown again on every later
            // reading.
            parametres().LireAVoixHaute = false;
            boite(probleme, Buttons::Ok, Icon::Information);
        }
    });
}

// The read text is the question followed by each non-blank answer, as in "Question ? Réponse 1 :
// A. Réponse 2 : B."
void CycleJeu::lireQuestion()
{
    if (!parametres().LireAVoixHaute)
        return;
    const FicheQuestion &q = question();
    QString texte = q.Question.trimmed();
    for (int i = 0; i < 3; ++i)
        if (!q.Reponses[size_t(i)].trimmed().isEmpty())
            texte +=
                QStringLiteral(" Réponse %1 : %2.").arg(i + 1).arg(q.Reponses[size_t(i)].trimmed());
    dire(texte);
}

void CycleJeu::lireExplication()
{
    if (!parametres().LireAVoixHaute)
        return;
    const QString explication = question().Explication.trimmed();
    if (!explication.isEmpty())
        dire(explication);
}

// Clears the queue even when there is no playable clip, so tickQuestion does not try again.
void CycleJeu::jouerClip()
{
    clipEnAttente_ = false;
    const QString chemin = cheminClip();
    if (chemin.isEmpty())
        return;
    // The question's own sound plays even with the sound effects off.
    ctx_.platform.sounds.playMedia(chemin);
    clipJoue_ = true;
    e_.reecouterVisible = true;
    // A negative duration counts as 0, so the game does not wait for that clip.
    clipRestantMs_ = std::max(0, ctx_.platform.sounds.durationMs(chemin));
}

// ---- bet mode

void CycleJeu::ouvrirPari()
{
    // The multiplier goes back to 1 for each question; the bet keys change it while TimerPari
    // runs.
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
        EcranJoueur &j = e_.joueurs[size_t(p)];
        j.pointRepVisible = false;
        j.egaleVisible = false;
        j.resultatVisible = false;
        j.multVisible = true;
        j.coef = 1;
        j.coefVisible = true;
    }
    timers_.start(TimerPari, timers_.interval(TimerPari));
    const int theme = question().NumTheme;
    // A theme number beyond the table shows the prefix alone.
    e_.LabelTheme = QStringLiteral("Faites vos paris sur le thème : ") +
                    (theme < TableThemes::NbNoms ? parametres().Themes.nom(theme) : QString());
}

// Each tick shortens the next by a sixth (500 becomes about 417, then about 348) while blinking
// the theme and waiting on a beep; once the interval reaches 99 or less the bets end and
// tickQuestion can show the picture and type.
void CycleJeu::tickPari()
{
    s_.QuestionEnCours = true;
    const int intervalle = timers_.interval(TimerPari);
    if (intervalle > 99) {
        timers_.setInterval(TimerPari, int(arrondi(intervalle - intervalle / 6.0)));
        e_.themeVisible = !e_.themeVisible;
        jouerEtAttendre(QStringLiteral("beep.wav"));
    } else {
        timers_.stop(TimerPari);
        e_.LabelTheme.clear();
        // Back to 500 so the next question's bets start at the same pace.
        timers_.setInterval(TimerPari, 500);
    }
}

// The bet result is ±1 times the multiplier: a wrong answer with multiplier 3 costs 3 points.
void CycleJeu::gagnerPari(int p, bool gagne)
{
    EcranJoueur &j = e_.joueurs[size_t(p)];
    j.pointRep = gagne ? 1 : -1;
    j.pointRepVisible = j.multVisible = j.coefVisible = j.egaleVisible = true;
    j.resultat = j.pointRep * j.coef;
    j.resultatVisible = true;
    j.pointsPari += j.resultat;
}

// ---- skirmish mode

void CycleJeu::tirerBonus()
{
    // BonusQuestion 1 or 2 is the Reserve slot a good answer fills, and its item image uses index
    // BonusQuestion - 1; 0 means no bonus this question.
    e_.ImageItem.fill(false);
    if (ctx_.platform.chance.uniform() < ChanceBonus) {
        jouerEtAttendre(QStringLiteral("ding.wav"));
        s_.BonusQuestion = ctx_.platform.chance.uniform() < 0.5 ? 1 : 2;
        e_.ImageItem[size_t(s_.BonusQuestion - 1)] = true;
    } else {
        s_.BonusQuestion = 0;
    }
}

// t.numero is the target player counted from 1, rejected when above NbJoueurs. A key is first
// tried as a shield against an attack under way and then as a new attack.
void CycleJeu::toucheSpeciale(int code)
{
    const touches::Touche t = touches::speciale(code);
    if (!t.valide())
        return;
    const int a = t.joueur + 1;
    const int cible = t.numero;
    if (!enJeu(t.joueur) || cible > parametres().NbJoueurs)
        return;
    auto &reserve = parametres().Joueurs[size_t(t.joueur)].Reserve;
    // Any player but the attacker may spend a shield during an attack, but only the target's
    // shield ends it; another player's shield is spent and the attack goes on.
    if (s_.EtatCombat == 1 && a != s_.Attaquant && reserve[2] > 0) {
        --reserve[2];
        AFFItem(t.joueur);
        if (a == s_.Cible) {
            jouer(QStringLiteral("sword1.wav"));
            timers_.stop(TimerCombat);
            EffaceCombat();
            s_.EtatCombat = 2;
            s_.Attaquant = 0;
            s_.Cible = 0;
        }
    }
    // A single attack per question: it needs no attack under way or finished (EtatCombat 0), a
    // lightning item and a target other than oneself.
    if (s_.EtatCombat == 0 && reserve[1] > 0 && cible != a) {
        jouer(QStringLiteral("shock.wav"));
        --reserve[1];
        AFFItem(t.joueur);
        s_.EtatCombat = 1;
        s_.Attaquant = a;
        s_.Cible = cible;
        e_.flecheHautVisible = true;
        e_.flecheBasVisible = true;
        e_.colonneAttaquant = ColonnesJoueurs[size_t(a - 1)];
        e_.colonneCible = ColonnesJoueurs[size_t(cible - 1)];
        timers_.start(TimerCombat, 300);
    }
}

// Each tick blinks the arrows and lightning and shortens the next interval by a fifth (300 becomes
// 240, then 192, and so on); once it reaches 50 or less the target is locked out. tickJingle holds
// the answer time while this runs.
void CycleJeu::tickCombat()
{
    e_.combatEclairVisible = !e_.combatEclairVisible;
    e_.flecheBasVisible = !e_.flecheBasVisible;
    e_.flecheHautVisible = !e_.flecheHautVisible;
    const int intervalle =
        int(arrondi(timers_.interval(TimerCombat) - timers_.interval(TimerCombat) / 5.0));
    timers_.setInterval(TimerCombat, intervalle);
    jouer(QStringLiteral("beep.wav"));
    if (intervalle <= 50) {
        jouer(QStringLiteral("lock.wav"));
        timers_.stop(TimerCombat);
        // The clamp keeps the column and player indices within the three players.
        const int cible = std::clamp(s_.Cible, 1, 3);
        e_.colonneCadenas = ColonnesJoueurs[size_t(cible - 1)];
        e_.cadenasVisible = true;
        EffaceCombat();
        e_.joueurs[size_t(cible - 1)].LabelJoueurREP.clear();
        s_.ReponseJoueur[size_t(cible - 1)] = 0;
        bloque_[size_t(cible - 1)] = true;
        s_.EtatCombat = 2;
    }
}

// ---- end of the game, help and quitting

void CycleJeu::calculerPourcentages()
{
    // Computed once, with the number of questions asked at that moment; later calls reuse pct_.
    if (pourcentagesFaits_)
        return;
    pourcentagesFaits_ = true;
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p)
        pct_[size_t(p)] = pourcentage(parametres().Joueurs[size_t(p)].Score, s_.NumQuestion);
}

void CycleJeu::VerifScores()
{
    // Only games of at least 50 questions on all themes count; TousThemes is cleared so a second
    // call does nothing.
    if (s_.NumQuestion < 50 || !parametres().TousThemes)
        return;
    parametres().TousThemes = false;
    qualifiee_ = true;
    QString erreur;
    // The settings are read again so the scores are merged into the file as it now stands.
    if (!ctx_.reglages.LoadSettings(&erreur)) {
        // Writing now would replace the options with blank ones.
        boite(QStringLiteral("Les meilleurs scores ne peuvent pas être mis à jour : ") + erreur,
              Buttons::Ok, Icon::Exclamation);
        return;
    }
    calculerPourcentages();
    FicheReglages &r = ctx_.reglages.fiche;
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
        const int pct = pct_[size_t(p)];
        // The first row whose score the player equals or beats takes him, and the rows below move
        // down, the sixth being dropped: with 90, 80, 70 a score of 80 goes second and the old 80
        // becomes third.
        for (int k = 0; k < 6; ++k) {
            if (pct < r.PourcentScore[size_t(k)])
                continue;
            for (int m = 5; m > k; --m) {
                r.PourcentScore[size_t(m)] = r.PourcentScore[size_t(m - 1)];
                r.NomScore[size_t(m)] = r.NomScore[size_t(m - 1)];
            }
            r.PourcentScore[size_t(k)] = static_cast<std::uint8_t>(std::clamp(pct, 0, 255));
            r.NomScore[size_t(k)] = parametres().Joueurs[size_t(p)].Nom;
            // A later player placed above moves the earlier ones down.
            for (int o = 0; o < p; ++o)
                if (placeMeilleurs_[size_t(o)] >= k + 1)
                    placeMeilleurs_[size_t(o)] =
                        placeMeilleurs_[size_t(o)] < 6 ? placeMeilleurs_[size_t(o)] + 1 : 0;
            // Places count from 1; an earlier player pushed past the sixth row gets 0, meaning off
            // the table.
            placeMeilleurs_[size_t(p)] = k + 1;
            break;
        }
    }
    if (!ctx_.reglages.SaveSettings(&erreur))
        boite(QStringLiteral("Les meilleurs scores n'ont pas pu être enregistrés : ") + erreur,
              Buttons::Ok, Icon::Exclamation);
}

Resultats CycleJeu::resultats()
{
    calculerPourcentages();
    Resultats r;
    r.nbQuestions = s_.NumQuestion;
    r.pari = parametres().ModePari;
    r.qualifiee = qualifiee_;
    std::vector<ResultatJoueur> tous;
    for (int p = 0; p < parametres().NbJoueurs && p < 3; ++p) {
        ResultatJoueur j;
        j.joueur = p;
        j.nom = parametres().Joueurs[size_t(p)].Nom.trimmed();
        j.bonnes = parametres().Joueurs[size_t(p)].Score;
        j.pourcentage = pct_[size_t(p)];
        j.pointsPari = e_.joueurs[size_t(p)].pointsPari;
        j.placeMeilleurs = placeMeilleurs_[size_t(p)];
        tous.push_back(j);
    }
    // Equal results share a place: 1, 1, 3.
    auto classer = [&tous](auto valeur) {
        // Sorted best first, keeping player order among equals; each rank is 1 plus the number
        // strictly better, so 70, 70, 50 rank 1, 1, 3, and egaux counts the player himself, hence
        // above 1 for a tie.
        std::vector<ResultatJoueur> v = tous;
        std::stable_sort(v.begin(), v.end(), [&](const ResultatJoueur &a, const ResultatJoueur &b) {
            return valeur(a) > valeur(b);
        });
        for (ResultatJoueur &j : v) {
            j.rang = 1;
            int egaux = 0;
            for (const ResultatJoueur &o : v) {
                j.rang += valeur(o) > valeur(j);
                egaux += valeur(o) == valeur(j);
            }
            j.exAequo = egaux > 1;
        }
        return v;
    };
    r.parPourcentage = classer([](const ResultatJoueur &j) { return j.pourcentage; });
    if (r.pari)
        r.parPoints = classer([](const ResultatJoueur &j) { return j.pointsPari; });
    return r;
}

void CycleJeu::Classement()
{
    const Resultats r = resultats();
    ctx_.menu.rejouer = vue_.montrerResultats(r);
}

// Every running timer is stopped while the dialog is open and started again with the interval it
// had, unless the game ended meanwhile.
Answer CycleJeu::boite(const QString &texte, Buttons boutons, Icon icone, const QString &titre,
                       int boutonParDefaut)
{
    struct Arret {
        int id;
        int intervalle;
    };
    std::vector<Arret> arretes;
    for (int id : {TimerQuestion, TimerJingle, TimerPari, TimerCombat, TimerMSG})
        if (timers_.isActive(id)) {
            arretes.push_back({id, timers_.interval(id)});
            timers_.stop(id);
        }
    // Saved and put back, so a dialog opened from within another leaves the outer state as it was.
    const bool choixAvant = choixOuvert_;
    choixOuvert_ = boutons != Buttons::Ok;
    const Answer a = ctx_.platform.dialogs.message(texte, boutons, icone, titre, boutonParDefaut);
    choixOuvert_ = choixAvant;
    if (!termine_)
        for (const Arret &t : arretes)
            timers_.start(t.id, t.intervalle);
    return a;
}

// Scores are checked before the game is recorded so the record sees final percentages; the ranking
// dialog then decides ctx_.menu.rejouer before returning to the menu.
void CycleJeu::finDePartie()
{
    enClassement_ = true;
    vue_.rafraichir();
    VerifScores();
    enregistrerPartie(false);
    Classement();
    quitter();
}

// Empty before loading and after the end. The phase is chosen in a fixed order: bets are tested
// before the question because TimerQuestion also runs during the bets.
entrees::InstantPartie CycleJeu::instant() const
{
    using entrees::Phase;
    entrees::InstantPartie i;
    if (!charge_ || termine_)
        return i;
    i.nbQuestions = parametres().NbQuestions;
    i.numQuestion = s_.NumQuestion;
    i.nbJoueurs = std::clamp(parametres().NbJoueurs, 0, 3);
    i.pari = parametres().ModePari;
    i.escarmouche = parametres().ModeEscarmouche;
    if (enClassement_)
        i.phase = Phase::Fin;
    else if (!demarre_)
        i.phase = Phase::Attente;
    else if (timers_.isActive(TimerPari))
        i.phase = Phase::Pari;
    else if (timers_.isActive(TimerJingle))
        i.phase = Phase::Reponses;
    else if (timers_.isActive(TimerQuestion))
        i.phase = Phase::Question;
    else if (s_.NumQuestion > 0 && !posees_.empty() && int(posees_.size()) == s_.NumQuestion)
        i.phase = Phase::Resultat;
    else
        i.phase = Phase::Attente;
    if (i.phase != Phase::Attente && i.phase != Phase::Fin) {
        i.question = e_.TextQuestion;
        i.reponses = e_.TextRep;
    }
    if (i.phase == Phase::Resultat)
        i.bonneReponse = s_.BonneRep;
    std::array<int, 3> pct{};
    for (int p = 0; p < i.nbJoueurs; ++p)
        pct[size_t(p)] = pourcentage(parametres().Joueurs[size_t(p)].Score, s_.NumQuestion);
    for (int p = 0; p < i.nbJoueurs; ++p) {
        entrees::InstantJoueur &j = i.joueurs[size_t(p)];
        const EcranJoueur &ej = e_.joueurs[size_t(p)];
        const FicheJoueur &fj = parametres().Joueurs[size_t(p)];
        j.nom = fj.Nom.trimmed();
        j.pourcentage = pct[size_t(p)];
        j.pointsPari = ej.pointsPari;
        // Slot 0 of the reserve is never used and is sent as 0.
        j.reserve = {0, fj.Reserve[1], fj.Reserve[2]};
        j.bloque = s_.EtatCombat == 2 && s_.Cible == p + 1;
        // Answers count from the typing on.
        if (i.phase == Phase::Reponses || i.phase == Phase::Question) {
            j.aRepondu = s_.ReponseJoueur[size_t(p)] != 0;
            j.peutRepondre = !j.aRepondu && !j.bloque;
        } else if (i.phase == Phase::Resultat) {
            // The label holds the answer number set by VerifReponse; an empty label gives 0.
            j.reponse = int(valeurTexte(ej.LabelJoueurREP));
            j.juste = s_.BonneRep != 0 && j.reponse == s_.BonneRep;
        } else if (i.phase == Phase::Fin) {
            // Ties share a rank: one more than the number of better players.
            j.rang = 1;
            for (int o = 0; o < i.nbJoueurs; ++o)
                if (pct[size_t(o)] > pct[size_t(p)])
                    ++j.rang;
        }
    }
    return i;
}

// For an abandoned game, or one whose percentages were never fixed, each percentage counts only
// the questions asked: 2 good out of 4 asked gives 50 % even in a 10-question game.
historique::Partie CycleJeu::partieJouee(bool abandon) const
{
    historique::Partie partie;
    partie.debut = debut_;
    partie.fichier = parametres().FichierQuestions.trimmed();
    partie.mode = historique::nomMode(parametres().ModePari, parametres().ModeEscarmouche);
    partie.nbQuestions = parametres().NbQuestions;
    partie.themes = parametres().ThemesJoues;
    // A delay of 0 records a game without time limit.
    partie.delai = parametres().SansLimite ? 0 : parametres().DelaiJingle;
    partie.abandon = abandon;
    partie.questions = posees_;
    partie.posees = int(posees_.size());
    const int n = std::clamp(parametres().NbJoueurs, 0, 3);
    std::array<int, 3> pct{};
    for (int p = 0; p < n; ++p)
        pct[size_t(p)] = pourcentagesFaits_ && !abandon
                             ? pct_[size_t(p)]
                             : pourcentage(parametres().Joueurs[size_t(p)].Score, partie.posees);
    for (int p = 0; p < n; ++p) {
        historique::JoueurPartie j;
        j.nom = parametres().Joueurs[size_t(p)].Nom.trimmed();
        j.pourcentage = pct[size_t(p)];
        j.pointsPari = e_.joueurs[size_t(p)].pointsPari;
        // The ranking's places: equal percentages share a place (1, 1, 3).
        for (int o = 0; o < n; ++o)
            if (pct[size_t(o)] > pct[size_t(p)])
                ++j.rang;
        partie.joueurs.push_back(j);
    }
    return partie;
}

void CycleJeu::enregistrerPartie(bool abandon)
{
    // Marked as recorded even when nothing is written, so an abandon followed by the end of the
    // game records nothing twice.
    if (enregistree_ || !charge_)
        return;
    enregistree_ = true;
    // A game left before its first answer holds nothing to keep.
    if (posees_.empty())
        return;
    historique::Partie partie = partieJouee(abandon);
    ctx_.historique.enregistrer(partie);
    direHistorique();
}

void CycleJeu::direHistorique()
{
    const QString m = ctx_.historique.prendreMessage();
    if (!m.isEmpty())
        boite(m, Buttons::Ok, Icon::Exclamation);
}

void CycleJeu::quitter()
{
    // Set first, so tick and boite no longer start any timer.
    termine_ = true;
    if (lectureEnCours_) {
        lectureEnCours_ = false;
        ctx_.platform.voix.taire();
    }
    for (int id : {TimerQuestion, TimerJingle, TimerPari, TimerCombat, TimerMSG})
        timers_.stop(id);
    vue_.retourMenu();
}

void CycleJeu::CommandReecouter_Click()
{
    // The replay button only works once the clip has played for this question.
    if (termine_ || !clipJoue_)
        return;
    const QString chemin = cheminClip();
    if (!chemin.isEmpty())
        ctx_.platform.sounds.playMedia(chemin);
}

void CycleJeu::Command3_Click()
{
    if (termine_)
        return;
    jouer(QStringLiteral("ding.wav"));
    boite(textes::touches(noms(), parametres().ModeEscarmouche), Buttons::Ok, Icon::None,
          QStringLiteral("Touches pour jouer"));
}

void CycleJeu::Command1_Click()
{
    if (termine_)
        return;
    jouer(QStringLiteral("ding.wav"));
    boite(textes::aideEscarmouche(parametres().ModeEscarmouche), Buttons::Ok, Icon::None,
          QStringLiteral("Aide de jeu"));
}

void CycleJeu::CommandPari_Click()
{
    if (termine_)
        return;
    jouer(QStringLiteral("ding.wav"));
    boite(textes::aidePari(parametres().ModePari), Buttons::Ok, Icon::None,
          QStringLiteral("Aide de jeu"));
}

void CycleJeu::CommandQuit_Click()
{
    if (termine_)
        return;
    jouer(QStringLiteral("lock.wav"));
    // "Annuler" is the default: a key pressed out of habit keeps the game.
    const Answer a = boite(textes::confirmationAbandon, Buttons::OkCancel, Icon::Question,
                           QStringLiteral("Abandon"), 1);
    // The game may have ended while the dialog was open, hence the second test.
    if (a == Answer::Ok && !termine_) {
        enregistrerPartie(true);
        quitter();
    }
}
