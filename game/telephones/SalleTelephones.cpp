// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalleTelephones.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace telephones
{

namespace
{

// At most this many round trips are kept per connection. The oldest is dropped first, and the
// median is taken over what remains.
constexpr int MesuresGardees = 5;

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// A token is drawn at construction, so addresses are usable before the first nouvellePartie.
SalleTelephones::SalleTelephones(Horloge horloge, LimitesSalle limites)
    : horloge_(std::move(horloge)), limites_(limites), jeton_(nouvelleCle())
{
}

void SalleTelephones::changement()
{
    if (surChangement)
        surChangement();
}

void SalleTelephones::nouvellePartie()
{
    jeton_ = nouvelleCle();
    // Secrets are cleared only for places with no live connection. A phone that is away at this
    // moment loses its place, while connected phones keep theirs.
    for (Place &p : places_)
        if (p.liaison == 0)
            p.secret.clear();
    // Ids are collected first and closed afterwards, because fermer erases entries from liaisons_
    // and would invalidate the loop's iterators.
    std::vector<int> aFermer;
    for (auto &[id, c] : liaisons_) {
        if (!c.accueillie)
            aFermer.push_back(id);
        else
            c.liaison->envoyer(json({{QStringLiteral("t"), QStringLiteral("jeton")},
                                     {QStringLiteral("jeton"), jeton_}}));
    }
    for (const int id : aFermer)
        fermer(id);
    changement();
}

int SalleTelephones::ouvrir(Liaison *liaison, QStringView jetonAdresse, int place)
{
    // Without the token nothing is said at all.
    if (int(liaisons_.size()) >= limites_.maxLiaisons || jetonAdresse != jeton_ || place < 0 ||
        place > 2) {
        liaison->fermer();
        return 0;
    }
    // Ids start at 1 and only grow, so 0 stays free to mean "refused" here and "nobody" in
    // Place::liaison.
    const int id = prochainId_++;
    Connexion &c = liaisons_[id];
    c.liaison = liaison;
    c.place = place;
    // The three clocks start together: the greeting delay counts from ouverte, silence from
    // entendue, and the bucket refills from remplie.
    c.ouverte = c.entendue = c.remplie = horloge_();
    c.jetons = limites_.rafale;
    return id;
}

// The entry is erased before Liaison::fermer is called, so any reentry with this id finds nothing.
// The place loses its connection but keeps its secret, so the phone may come back.
void SalleTelephones::fermer(int id)
{
    const auto it = liaisons_.find(id);
    if (it == liaisons_.end())
        return;
    Liaison *l = it->second.liaison;
    const int place = it->second.place;
    const bool accueillie = it->second.accueillie;
    liaisons_.erase(it);
    // The check that the place still points at this id matters after a reconnection. By then the
    // place points at the newer connection, which must not be cleared.
    if (accueillie && places_[size_t(place)].liaison == id) {
        places_[size_t(place)].liaison = 0;
        changement();
    }
    l->fermer();
}

// Same as fermer, except that Liaison::fermer is not called, since the socket has already gone.
void SalleTelephones::fermee(int id)
{
    const auto it = liaisons_.find(id);
    if (it == liaisons_.end())
        return;
    const int place = it->second.place;
    const bool accueillie = it->second.accueillie;
    liaisons_.erase(it);
    // The place stays the phone's: it may come back within the game.
    if (accueillie && places_[size_t(place)].liaison == id) {
        places_[size_t(place)].liaison = 0;
        changement();
    }
}

void SalleTelephones::refuser(int id, const QString &raison)
{
    const auto it = liaisons_.find(id);
    if (it == liaisons_.end())
        return;
    // The reason is sent before fermer erases the connection and closes it.
    it->second.liaison->envoyer(
        json({{QStringLiteral("t"), QStringLiteral("refus")}, {QStringLiteral("raison"), raison}}));
    fermer(id);
}

void SalleTelephones::recevoir(int id, QByteArrayView octets)
{
    const auto it = liaisons_.find(id);
    if (it == liaisons_.end())
        return;
    Connexion &c = it->second;
    const qint64 maintenant = horloge_();
    // This is a token bucket. With 8 per second and a burst of 16, a connection holding 0.5 tokens
    // that waits 250 ms gains 2 tokens, reaching 2.5. Each message costs 1.
    c.jetons = std::min(limites_.rafale, c.jetons + double(maintenant - c.remplie) *
                                                        limites_.debitParSeconde / 1000);
    c.remplie = maintenant;
    // A message over the limit is dropped unread, and entendue does not move. exces is never
    // reset, so the 33rd such drop over the connection's life closes it with default limits.
    if (c.jetons < 1) {
        if (++c.exces > limites_.excesMax)
            fermer(id);
        return;
    }
    c.jetons -= 1;
    const std::optional<Message> m = lireMessage(octets);
    // A page of the game never sends a bad message: whoever does is gone.
    if (!m) {
        fermer(id);
        return;
    }
    c.entendue = maintenant;
    traiter(id, c, *m);
}

void SalleTelephones::traiter(int id, Connexion &c, const Message &m)
{
    // Before the greeting only bonjour is accepted; any other message closes the connection.
    if (!c.accueillie) {
        if (m.type != TypeMessage::Bonjour)
            fermer(id);
        else
            accueillir(id, m.texte);
        return;
    }
    switch (m.type) {
    // A second greeting on an already greeted connection closes it.
    case TypeMessage::Bonjour: fermer(id); return;
    case TypeMessage::Nom:
        // Names are chosen at the menu only.
        if (instant_.phase == entrees::Phase::HorsPartie && surNom)
            surNom(c.place, m.texte);
        return;
    case TypeMessage::Pong:
        // Only the answer to the pending ping counts. An answer to an older ping finds c.ping
        // changed, and once a ping has matched, c.ping is -1, so a duplicate answer is ignored
        // too.
        if (c.ping >= 0 && m.nombre == c.ping) {
            const int mesure = int(std::clamp<qint64>(horloge_() - c.pingEnvoye, 0, 60000));
            c.allersRetours.push_back(mesure);
            if (c.allersRetours.size() > MesuresGardees)
                c.allersRetours.erase(c.allersRetours.begin());
            c.ping = -1;
        }
        return;
    case TypeMessage::Appui: {
        const auto geste = entrees::Geste(m.nombre);
        // The space bar belongs to the first player's phone.
        if (geste == entrees::Geste::Espace && c.place != 0)
            return;
        // Only answer gestures during the Reponses phase are filtered. Other gestures, and answers
        // in other phases, are always passed on.
        if (entrees::numeroReponse(geste) != 0 && instant_.phase == entrees::Phase::Reponses) {
            // A phone's first answer counts: the next ones are not sent on.
            if (c.questionRepondue == instant_.numQuestion)
                return;
            c.questionRepondue = instant_.numQuestion;
        }
        if (surAppui)
            surAppui(c.place, geste);
        return;
    }
    }
}

void SalleTelephones::accueillir(int id, const QString &secret)
{
    // Called only from traiter for an id found in liaisons_, so operator[] finds the existing
    // entry.
    Connexion &c = liaisons_[id];
    Place &p = places_[size_t(c.place)];
    // An empty secret means the place is free. The first greeting sets the secret, and every later
    // greeting must repeat it exactly.
    if (!p.secret.isEmpty() && p.secret != secret) {
        refuser(id, QStringLiteral("Cette place est déjà prise par un autre téléphone."));
        return;
    }
    // The same phone coming back: its old connection, if still open, gives way.
    if (p.liaison != 0 && p.liaison != id) {
        const int ancienne = p.liaison;
        // The place is cleared before refuser is called. fermer on the old id then sees the place
        // no longer pointing at it, so it neither clears the place nor signals a change.
        p.liaison = 0;
        refuser(ancienne, QStringLiteral("Ce téléphone s'est reconnecté ailleurs."));
    }
    p.secret = secret;
    p.liaison = id;
    c.accueillie = true;
    QJsonObject b{{QStringLiteral("t"), QStringLiteral("bienvenue")},
                  {QStringLiteral("place"), c.place},
                  {QStringLiteral("jeton"), jeton_}};
    c.liaison->envoyer(json(b));
    // The view is forced so the phone receives the state right after its welcome.
    envoyerVue(c, true);
    changement();
}

void SalleTelephones::battre()
{
    // Each connection gets one of three checks: not greeted after delaiBonjourMs, silent past
    // silenceMaxMs, or due for a ping every periodePingMs. With default limits, a phone that sends
    // no pong or other message for 12 s is closed.
    const qint64 maintenant = horloge_();
    std::vector<int> aFermer;
    for (auto &[id, c] : liaisons_) {
        if (!c.accueillie) {
            if (maintenant - c.ouverte >= limites_.delaiBonjourMs)
                aFermer.push_back(id);
            continue;
        }
        if (maintenant - c.entendue >= limites_.silenceMaxMs) {
            aFermer.push_back(id);
            continue;
        }
        if (c.pingEnvoye < 0 || maintenant - c.pingEnvoye >= limites_.periodePingMs) {
            // The ping's number is the clock time it was sent. A new ping replaces an unanswered
            // one, so a late answer to the old one no longer counts.
            c.ping = maintenant;
            c.pingEnvoye = maintenant;
            c.liaison->envoyer(json(
                {{QStringLiteral("t"), QStringLiteral("ping")}, {QStringLiteral("h"), c.ping}}));
        }
    }
    for (const int id : aFermer)
        fermer(id);
}

void SalleTelephones::fermerTout()
{
    // fermer erases the first entry on each pass, so this loop ends. The places are then reset
    // entirely, secrets included.
    while (!liaisons_.empty())
        fermer(liaisons_.begin()->first);
    for (Place &p : places_)
        p = {};
    changement();
}

void SalleTelephones::publier(const entrees::InstantPartie &instant)
{
    // This is computed before instant_ is overwritten. A move from a game phase back to HorsPartie
    // starts a new game with a new token, but only after the phones have been sent the final view.
    const bool finDePartie =
        instant.phase == entrees::Phase::HorsPartie && instant_.phase != entrees::Phase::HorsPartie;
    instant_ = instant;
    for (auto &[id, c] : liaisons_)
        if (c.accueillie)
            envoyerVue(c);
    if (finDePartie)
        nouvellePartie();
}

void SalleTelephones::montrerReponses(bool oui)
{
    montrerReponses_ = oui;
    for (auto &[id, c] : liaisons_)
        if (c.accueillie)
            envoyerVue(c);
}

void SalleTelephones::envoyerVue(Connexion &c, bool forcer)
{
    QByteArray v = vue(c.place);
    // Unchanged views are not resent, so publishing the same instant again sends nothing.
    if (!forcer && v == c.derniereVue)
        return;
    c.derniereVue = v;
    c.liaison->envoyer(v);
}

QByteArray SalleTelephones::vue(int place) const
{
    using entrees::Phase;
    const entrees::InstantPartie &i = instant_;
    QJsonObject o{{QStringLiteral("t"), QStringLiteral("etat")},
                  {QStringLiteral("phase"), QLatin1String(nomPhase(i.phase))},
                  {QStringLiteral("q"), i.numQuestion},
                  {QStringLiteral("nq"), i.nbQuestions},
                  {QStringLiteral("nbJoueurs"), i.nbJoueurs},
                  {QStringLiteral("pari"), i.pari},
                  {QStringLiteral("escarmouche"), i.escarmouche}};
    // The texts only once they are whole: no message for each character typed.
    if (i.phase == Phase::Reponses || i.phase == Phase::Resultat) {
        o[QStringLiteral("question")] = i.question;
        QJsonArray r;
        for (const QString &t : i.reponses)
            r.append(montrerReponses_ ? t : QString());
        o[QStringLiteral("reponses")] = r;
    }
    o[QStringLiteral("bonne")] = i.bonneReponse;
    QJsonArray noms;
    for (int p = 0; p < 3; ++p)
        noms.append(p < i.nbJoueurs ? i.joueurs[size_t(p)].nom : QString());
    o[QStringLiteral("noms")] = noms;
    // place comes from ouvrir, which refuses anything outside 0..2.
    const entrees::InstantJoueur &j = i.joueurs[size_t(place)];
    o[QStringLiteral("moi")] = QJsonObject{{QStringLiteral("enJeu"), place < i.nbJoueurs},
                                           {QStringLiteral("peut"), j.peutRepondre},
                                           {QStringLiteral("repondu"), j.aRepondu},
                                           {QStringLiteral("bloque"), j.bloque},
                                           {QStringLiteral("reponse"), j.reponse},
                                           {QStringLiteral("juste"), j.juste},
                                           {QStringLiteral("pct"), j.pourcentage},
                                           {QStringLiteral("points"), j.pointsPari},
                                           {QStringLiteral("rang"), j.rang},
                                           {QStringLiteral("eclairs"), j.reserve[1]},
                                           {QStringLiteral("boucliers"), j.reserve[2]}};
    return json(o);
}

void SalleTelephones::liberer(int place)
{
    if (place < 0 || place > 2)
        return;
    Place &p = places_[size_t(place)];
    const int id = p.liaison;
    // The place is reset, secret included, before refuser. fermer therefore finds it not pointing
    // at id, and the change is signalled once, here.
    p = {};
    if (id != 0)
        refuser(id, QStringLiteral("L'ordinateur a libéré cette place."));
    changement();
}

int SalleTelephones::mediane(const Connexion &c) const
{
    if (c.allersRetours.empty())
        return -1;
    std::vector<int> v = c.allersRetours;
    // nth_element works on a copy. For an even count the upper middle is taken: 40, 10, 30, 20
    // gives 30.
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

SalleTelephones::EtatPlace SalleTelephones::place(int p) const
{
    EtatPlace e;
    if (p < 0 || p > 2)
        return e;
    const Place &pl = places_[size_t(p)];
    e.prise = !pl.secret.isEmpty();
    e.connectee = pl.liaison != 0;
    if (const auto it = liaisons_.find(pl.liaison); it != liaisons_.end())
        e.allerRetourMs = mediane(it->second);
    return e;
}

int SalleTelephones::graceMs() const
{
    int grace = 0;
    for (const Place &p : places_)
        if (const auto it = liaisons_.find(p.liaison); p.liaison != 0 && it != liaisons_.end()) {
            const int m = mediane(it->second);
            if (m > 0)
                grace = std::max(grace, (m + 1) / 2);
        }
    return std::min(grace, limites_.graceMaxMs);
}

} // namespace telephones
