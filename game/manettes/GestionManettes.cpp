// SPDX-License-Identifier: GPL-3.0-or-later
#include "GestionManettes.h"

#include "Timers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace manettes
{

// Every timer id goes to surTimer, which tells them apart by TimerId. The hub's game state drives
// the lights. When a monitor is given, devices are plugged and unplugged as it reports them.
GestionManettes::GestionManettes(EntreesJoueurs &entrees, Timers &timers,
                                 std::unique_ptr<MoniteurPeripheriques> moniteur,
                                 QString racineLeds, QObject *parent)
    : QObject(parent), entrees_(entrees), timers_(timers), moniteur_(std::move(moniteur)),
      racineLeds_(std::move(racineLeds))
{
    timers_.setHandler([this](int id) { surTimer(id); });
    connect(&entrees_, &EntreesJoueurs::instant_, this, &GestionManettes::surInstant);
    if (moniteur_) {
        connect(moniteur_.get(), &MoniteurPeripheriques::apparu, this, &GestionManettes::brancher);
        // The reason is empty here, so a device the monitor saw leave gives only the players'
        // annonce and no probleme.
        connect(moniteur_.get(), &MoniteurPeripheriques::disparu, this,
                [this](const QString &noeud) { debrancher(noeud, {}); });
    }
}

// Only sets that have a light output and were written at least once are sent the all-off state.
GestionManettes::~GestionManettes()
{
    // The sets are left dark.
    for (auto &[id, b] : branches_)
        if (b->sortie && b->ecrit)
            b->sortie->ecrire({});
}

// Starts the monitor, then the wake timer that rewrites every set's lights each ReveilMs. It then
// forces a first write even where nothing changed.
void GestionManettes::demarrer()
{
    if (moniteur_)
        moniteur_->demarrer();
    timers_.start(TimerReveil, ReveilMs);
    rafraichirLumieres(true);
}

// ---- who plays with what

void GestionManettes::choisir(int joueur, const Source &s)
{
    // A player number outside 0..2 is ignored without a word.
    if (joueur < 0 || joueur > 2)
        return;
    // Only the keyboard may be shared. Any slot holding a source equal to `s` is reset to a
    // default Source before `s` is given to `joueur`, its own slot included.
    if (s.type != Source::Clavier)
        for (Source &autre : sources_)
            if (autre == s)
                autre = {};
    sources_[size_t(joueur)] = s;
    // A chosen identity joins the known list, so nouveaux() stops reporting it.
    if (!s.identite.isEmpty() && !connus_.contains(s.identite))
        connus_.append(s.identite);
    rafraichirLumieres();
}

bool GestionManettes::present(int joueur) const
{
    const Source &s = source(joueur);
    // A device player counts as present only while the map of plugged devices holds its identity.
    return s.type == Source::Clavier || branches_.count(s.identite) != 0;
}

void GestionManettes::apprendre(const QString &identite, const BoutonsAppris &b)
{
    // QHash::insert replaces any earlier learning for this identity.
    appris_.insert(identite, b);
}

std::array<QString, 3> GestionManettes::sourcesEnTexte() const
{
    return {sources_[0].enTexte(), sources_[1].enTexte(), sources_[2].enTexte()};
}

QHash<QString, QString> GestionManettes::apprisEnTexte() const
{
    QHash<QString, QString> t;
    for (auto it = appris_.cbegin(); it != appris_.cend(); ++it)
        t.insert(it.key(), it.value().enTexte());
    return t;
}

// Rebuilds the state from its saved texts. Learned buttons are cleared first, so identities absent
// from `appris` are forgotten. The chosen identities join `connus` even when the saved list lacks
// them.
void GestionManettes::charger(const std::array<QString, 3> &sources,
                              const QHash<QString, QString> &appris, const QStringList &connus)
{
    for (int p = 0; p < 3; ++p)
        sources_[size_t(p)] = Source::depuisTexte(sources[size_t(p)]);
    appris_.clear();
    for (auto it = appris.cbegin(); it != appris.cend(); ++it)
        appris_.insert(it.key(), BoutonsAppris::depuisTexte(it.value()));
    connus_ = connus;
    for (const Source &s : sources_)
        if (!s.identite.isEmpty() && !connus_.contains(s.identite))
            connus_.append(s.identite);
    rafraichirLumieres();
}

QStringList GestionManettes::nouveaux() const
{
    QStringList n;
    // Each plugged identity not yet known is reported by its device name, or by the identity when
    // the name is empty.
    for (const auto &[id, b] : branches_)
        if (!connus_.contains(id))
            n.append(b->info.nom.isEmpty() ? id : b->info.nom);
    return n;
}

QStringList GestionManettes::connus() const
{
    return connus_;
}

void GestionManettes::marquerConnus()
{
    for (const auto &[id, b] : branches_)
        if (!connus_.contains(id))
            connus_.append(id);
}

// ---- devices

QList<InfoPeripherique> GestionManettes::presents() const
{
    QList<InfoPeripherique> l;
    for (const auto &[id, b] : branches_)
        l.append(b->info);
    return l;
}

// The pointer points into the plugged device's entry, so it is valid only until that device is
// unplugged.
const InfoPeripherique *GestionManettes::peripherique(const QString &identite) const
{
    const auto it = branches_.find(identite);
    return it == branches_.end() ? nullptr : &it->second->info;
}

// `joueur` is not range-checked and must be 0..2. An empty name for player 1 gives "le joueur 2".
QString GestionManettes::nomJoueur(int joueur) const
{
    const QString nom = instant_.joueurs[size_t(joueur)].nom;
    return nom.isEmpty() ? QStringLiteral("le joueur %1").arg(joueur + 1) : nom;
}

// Plugs a device at most once per identity. A descriptor already in `info` is read as raw records.
// Otherwise the node is opened and read through libevdev, and a failed open emits probleme and
// leaves the device unplugged.
void GestionManettes::brancher(const InfoPeripherique &info)
{
    const QString id = info.identite();
    if (branches_.count(id)) // the same device seen twice (enumeration and event)
        return;
    int fd = info.fd;
    auto mode = LecteurEntree::Mode::Brut;
    if (fd < 0) {
        fd = ::open(info.noeud.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        mode = LecteurEntree::Mode::Evdev;
        if (fd < 0) {
            emit probleme(
                QStringLiteral("%1 (%2) ne peut pas être lu : %3.")
                    .arg(info.nom, info.noeud, QString::fromLocal8Bit(std::strerror(errno))));
            return;
        }
    }
    auto b = std::make_unique<Branche>();
    b->info = info;
    // The reader is this object's child. Presses are keyed by identity, but a loss is keyed by
    // node, because debrancher looks devices up by node.
    b->lecteur = new LecteurEntree(fd, mode, this);
    b->lecteur->surBouton = [this, id](int code, bool enfonce) { appui(id, code, enfonce); };
    const QString noeud = info.noeud;
    b->lecteur->surPerte = [this, noeud](const QString &raison) { debrancher(noeud, raison); };
    // Only buzz sets get a light output.
    if (info.buzz)
        b->sortie = std::make_unique<SortieLumieres>(racineLeds_, info.hid, info.hidraw);
    branches_.emplace(id, std::move(b));
    // The device returns after being lost while someone held it: each player still holding its
    // identity is told it is theirs again.
    if (perdus_.remove(id))
        for (int p = 0; p < 3; ++p)
            if (sources_[size_t(p)].identite == id)
                emit annonce(sources_[size_t(p)].type == Source::Buzz
                                 ? QStringLiteral("Le buzzer de %1 est rebranché : il est de "
                                                  "nouveau à %1.")
                                       .arg(nomJoueur(p))
                                 : QStringLiteral("La manette de %1 est rebranchée : elle est de "
                                                  "nouveau à %1.")
                                       .arg(nomJoueur(p)));
    emit branchements();
    // Forced, so every set is rewritten, not only the new one.
    rafraichirLumieres(true);
}

// Unplugs the first device whose node matches, if any. The probleme is emitted only for a
// non-empty reason, as a reader's loss gives.
void GestionManettes::debrancher(const QString &noeud, const QString &raison)
{
    for (auto it = branches_.begin(); it != branches_.end(); ++it) {
        if (it->second->info.noeud != noeud)
            continue;
        const QString id = it->first;
        // Removed later: this may run inside the reader's own turn.
        if (it->second->lecteur) {
            // The callbacks are cleared so a reader still inside its own delivery loop calls
            // nothing on an entry already erased. Its deletion waits for the event loop.
            it->second->lecteur->surBouton = nullptr;
            it->second->lecteur->surPerte = nullptr;
            it->second->lecteur->deleteLater();
        }
        const QString nom = it->second->info.nom;
        branches_.erase(it);
        if (!raison.isEmpty())
            emit probleme(QStringLiteral("%1 ne répond plus (%2).").arg(nom, raison));
        for (int p = 0; p < 3; ++p)
            if (sources_[size_t(p)].identite == id) {
                // Marked lost so a later brancher of this identity announces the return.
                perdus_.insert(id);
                emit annonce((sources_[size_t(p)].type == Source::Buzz
                                  ? QStringLiteral("Le buzzer de %1 est débranché : %1 joue au "
                                                   "clavier.")
                                  : QStringLiteral("La manette de %1 est débranchée : %1 joue au "
                                                   "clavier."))
                                 .arg(nomJoueur(p)));
            }
        emit branchements();
        return;
    }
}

// Entering or leaving the shown-only mode relights every set at once.
void GestionManettes::setEnDemonstration(bool oui)
{
    demonstration_ = oui;
    rafraichirLumieres();
}

// Every edge is emitted first, whatever its owner or the mode. In demonstration only a buzz set's
// edges relight it and nothing is played. Otherwise only presses become gestures, once for each
// player whose source has this identity.
void GestionManettes::appui(const QString &identite, int code, bool enfonce)
{
    emit bouton(identite, code, enfonce);
    const auto it = branches_.find(identite);
    if (it == branches_.end())
        return;
    Branche &b = *it->second;
    if (demonstration_) {
        if (b.info.buzz)
            rafraichirLumieres();
        return;
    }
    if (!enfonce)
        return;
    for (int p = 0; p < 3; ++p) {
        const Source &s = sources_[size_t(p)];
        if (s.identite != identite)
            continue;
        std::optional<entrees::Geste> g;
        if (s.type == Source::Buzz) {
            const BoutonBuzz bb = boutonBuzz(code);
            // A buzz press counts only on the handset the player chose. A player on handset 2
            // ignores handset 0 of the same set. That handset's Combine turns the colour into an
            // optional gesture, given the current escarmouche.
            if (bb.valide() && bb.combine == s.combine)
                g = b.combines[size_t(bb.combine)].appuyer(bb.couleur, instant_.escarmouche);
        } else if (s.type == Source::Manette) {
            // An identity never learned gives a default-constructed BoutonsAppris.
            g = appris_.value(identite).geste(code);
        }
        if (g)
            entrees_.appuyer(p, *g);
    }
}

// ---- lights

void GestionManettes::surInstant(const entrees::InstantPartie &i)
{
    // Fin keeps the ranking and starts the winner timer. Any phase other than Fin and HorsPartie
    // stops it, so winners stay lit back at HorsPartie but not once a new game begins.
    instant_ = i;
    using entrees::Phase;
    if (i.phase == Phase::Fin) {
        dernierClassement_ = i;
        timers_.start(TimerVainqueur, VainqueurMs);
    } else if (i.phase != Phase::HorsPartie) {
        timers_.stop(TimerVainqueur);
    }
    // Blinking runs only in Resultat with at least one right answer. It starts in the lit half and
    // is not restarted while already running, so repeated instants keep its rhythm.
    bool clignote = false;
    if (i.phase == Phase::Resultat)
        for (const auto &j : i.joueurs)
            clignote = clignote || j.juste;
    if (clignote && !timers_.isActive(TimerClignote)) {
        clignoteAllume_ = true;
        timers_.start(TimerClignote, ClignoteMs);
    } else if (!clignote) {
        timers_.stop(TimerClignote);
    }
    rafraichirLumieres();
}

void GestionManettes::surTimer(int id)
{
    switch (id) {
    case TimerClignote:
        // Each tick flips the half; lumieresJoueurs ANDs it with each right answer.
        clignoteAllume_ = !clignoteAllume_;
        rafraichirLumieres();
        break;
    case TimerVainqueur:
        // Stopping the timer ends the display of the ranking kept in rafraichirLumieres.
        timers_.stop(TimerVainqueur);
        rafraichirLumieres();
        break;
    // A forced rewrite sends a command even when nothing changed, which keeps wireless sets awake.
    case TimerReveil: rafraichirLumieres(true); break;
    default: break;
    }
}

EtatLumieres GestionManettes::lumieres(const QString &identite) const
{
    const auto it = branches_.find(identite);
    return it == branches_.end() ? EtatLumieres{} : it->second->ecrites;
}

qint64 GestionManettes::evenementsLus() const
{
    // Only plugged devices are summed, so the total drops when one is unplugged.
    qint64 n = 0;
    for (const auto &[id, b] : branches_)
        if (b->lecteur)
            n += b->lecteur->evenementsLus();
    return n;
}

// Computes each buzz set's four lights from the players' sources and states. A set is written only
// when its lights changed, unless forced.
void GestionManettes::rafraichirLumieres(bool forcer)
{
    // Back at HorsPartie after a game, while the winner timer runs, the kept ranking is shown
    // instead of the current instant.
    const bool classement =
        instant_.phase == entrees::Phase::HorsPartie && timers_.isActive(TimerVainqueur);
    const auto joueurs =
        lumieresJoueurs(classement ? dernierClassement_ : instant_, clignoteAllume_);
    for (auto &[id, b] : branches_) {
        if (!b->sortie)
            continue;
        EtatLumieres e{};
        for (int p = 0; p < 3; ++p) {
            const Source &s = sources_[size_t(p)];
            if (s.type == Source::Buzz && s.identite == id)
                e[size_t(s.combine)] = demonstration_ || joueurs[size_t(p)];
        }
        // Shown live: a handset held changes its light (a claimed one goes
        // dark, a free one lights up).
        if (demonstration_ && b->lecteur)
            for (int c = 0; c < NbCombines; ++c) {
                bool tenu = false;
                for (int k = 0; k < BoutonsParCombine; ++k)
                    tenu = tenu || b->lecteur->enfonce(codeBuzz(c, Couleur(k)));
                if (tenu)
                    e[size_t(c)] = !e[size_t(c)];
            }
        // The first write always happens, since `ecrit` starts false.
        if (!forcer && b->ecrit && e == b->ecrites)
            continue;
        b->ecrites = e;
        b->ecrit = true;
        // probleme is emitted only when the output holds a pending message, so repeated failures
        // stay quiet once it is taken.
        if (!b->sortie->ecrire(e))
            if (const QString m = b->sortie->prendreProbleme(); !m.isEmpty())
                emit probleme(m);
    }
}

} // namespace manettes
