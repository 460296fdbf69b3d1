// SPDX-License-Identifier: GPL-3.0-or-later
// The buzzers and gamepads of a run: their lights written to a folder laid
// out like the kernel's (or to a hidraw descriptor), what each button
// does for the player who chose it, plugging and unplugging through a
// scripted monitor, and the choice kept in MalvidoJeu.ini.
#include "ConfigJeu.h"
#include "Factices.h"
#include "GestionManettes.h"
#include "Lumieres.h"

#include "Fakes.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace factices;
using namespace manettes;
using entrees::Geste;

namespace
{

void lire()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The manager with a scripted monitor, every press it plays recorded.
struct Banc {
    Banc()
    {
        auto m = std::make_unique<MoniteurFactice>();
        moniteur = m.get();
        gestion = std::make_unique<GestionManettes>(entrees, timers, std::move(m), leds.racine());
        QObject::connect(&entrees, &EntreesJoueurs::geste_,
                         [this](int j, Geste g) { gestes.emplace_back(j, g); });
        QObject::connect(gestion.get(), &GestionManettes::annonce,
                         [this](const QString &t) { annonces.append(t); });
        QObject::connect(gestion.get(), &GestionManettes::probleme,
                         [this](const QString &t) { problemes.append(t); });
    }
    EntreesJoueurs entrees;
    VirtualTimers timers;
    DossierLeds leds;
    MoniteurFactice *moniteur = nullptr;
    std::unique_ptr<GestionManettes> gestion;
    std::vector<std::pair<int, Geste>> gestes;
    QStringList annonces, problemes;
};

int code(int combine, Couleur c)
{
    return codeBuzz(combine, c);
}

// Presses one button at a time, as hands do (the presses of a button
// within one read are merged).
void presser(Tube &t, std::initializer_list<int> codes)
{
    for (int c : codes) {
        t.presser({c});
        lire();
    }
}

} // namespace

TEST(Lumieres, WrittenToTheLedFilesOrElseToHidrawOrSaidOnce)
{
    DossierLeds leds;
    SortieLumieres parFichiers(leds.racine(), leds.hid(), {});
    EXPECT_TRUE(parFichiers.ecrire({true, false, true, false}));
    EXPECT_EQ(leds.lire(), QStringLiteral("1010"));
    EXPECT_FALSE(parFichiers.parHidraw());

    // No LED files for this set: the output report through hidraw.
    Tube hidraw;
    SortieLumieres parHid(leds.racine(), QStringLiteral("0003:054C:0002.0009"), {},
                          ::dup(hidraw.ecriture()));
    EXPECT_TRUE(parHid.ecrire({false, true, false, true}));
    EXPECT_TRUE(parHid.parHidraw());
    unsigned char rapport[9] = {};
    const int fd = hidraw.prendreLecture();
    ASSERT_EQ(::read(fd, rapport, sizeof rapport), 8);
    ::close(fd);
    const unsigned char attendu[8] = {0, 0, 0, 0xff, 0, 0xff, 0, 0};
    EXPECT_EQ(std::memcmp(rapport, attendu, 8), 0);

    // Neither: said once, then silent; the files are not touched.
    SortieLumieres aucune(leds.racine(), QStringLiteral("absent"), QStringLiteral("/nonexistent"));
    EXPECT_FALSE(aucune.ecrire({true, true, true, true}));
    EXPECT_TRUE(aucune.prendreProbleme().contains(QStringLiteral("le jeu continue")));
    EXPECT_FALSE(aucune.ecrire({true, true, true, true}));
    EXPECT_TRUE(aucune.prendreProbleme().isEmpty());
}

TEST(Lumieres, PlayersLightsFollowTheGame)
{
    using entrees::Phase;
    entrees::InstantPartie i;
    i.nbJoueurs = 3;
    struct Cas {
        Phase phase;
        std::array<bool, 3> peut, juste;
        std::array<int, 3> rang;
        bool allume;
        std::array<bool, 3> attendu;
    };
    const Cas cas[] = {
        {Phase::Attente, {true, true, true}, {}, {}, true, {false, false, false}},
        {Phase::Question, {}, {}, {}, true, {false, false, false}},
        {Phase::Reponses, {true, false, true}, {}, {}, true, {true, false, true}},
        {Phase::Pari, {}, {}, {}, true, {true, true, true}},
        {Phase::Resultat, {}, {true, false, true}, {}, true, {true, false, true}},
        {Phase::Resultat, {}, {true, false, true}, {}, false, {false, false, false}},
        {Phase::Fin, {}, {}, {2, 1, 1}, true, {false, true, true}},
        {Phase::HorsPartie, {}, {}, {1, 1, 1}, true, {false, false, false}},
    };
    for (const Cas &c : cas) {
        i.phase = c.phase;
        for (int p = 0; p < 3; ++p) {
            i.joueurs[size_t(p)].peutRepondre = c.peut[size_t(p)];
            i.joueurs[size_t(p)].juste = c.juste[size_t(p)];
            i.joueurs[size_t(p)].rang = c.rang[size_t(p)];
        }
        EXPECT_EQ(lumieresJoueurs(i, c.allume), c.attendu) << int(c.phase);
    }
    i.nbJoueurs = 1; // only the players of the game
    i.phase = Phase::Pari;
    EXPECT_EQ(lumieresJoueurs(i, true), (std::array<bool, 3>{true, false, false}));
}

TEST(Peripherique, ChoicesAndLearnedButtonsRoundTripThroughTheIni)
{
    TempProgramDir dir;
    configJeu::ChoixManettes c;
    const Source buzz{Source::Buzz, QStringLiteral("054c:1000:A1"), 2};
    const Source pad{Source::Manette, QStringLiteral("0079:0006@usb-0000:00:14.0-2/input0"), 0};
    c.joueurs = {buzz.enTexte(), pad.enTexte(), Source{}.enTexte()};
    c.boutons.insert(pad.identite, BoutonsAppris{{304, 305, 307, 308}}.enTexte());
    c.connus = {buzz.identite, pad.identite};
    ASSERT_TRUE(configJeu::ecrireManettes(dir.path(), c));
    ASSERT_TRUE(configJeu::ecrireModeEscarmouche(dir.path(), true)); // other keys kept
    const configJeu::ChoixManettes lu = configJeu::lireManettes(dir.path());
    EXPECT_EQ(Source::depuisTexte(lu.joueurs[0]), buzz);
    EXPECT_EQ(Source::depuisTexte(lu.joueurs[1]), pad);
    EXPECT_EQ(Source::depuisTexte(lu.joueurs[2]), Source{});
    EXPECT_EQ(BoutonsAppris::depuisTexte(lu.boutons.value(pad.identite)).codes,
              (std::array<int, 4>{304, 305, 307, 308}));
    EXPECT_EQ(lu.connus, c.connus);
    EXPECT_TRUE(configJeu::modeEscarmouche(dir.path()));
    // Damaged values read as the keyboard.
    for (const char *t : {"buzz 9 x", "buzz", "manette ", "souris 1", ""})
        EXPECT_EQ(Source::depuisTexte(QString::fromLatin1(t)), Source{}) << t;
}

// Blue, orange, green are the answers, red the space bar, yellow then a
// colour the skirmish's target; presses of handsets nobody chose, and
// the handset of another player, go nowhere.
TEST(GestionManettes, EachHandsetPlaysForItsPlayer)
{
    Banc b;
    Tube tube;
    b.moniteur->presents.push_back(buzz(tube, b.leds));
    const QString id = b.moniteur->presents[0].identite();
    b.gestion->choisir(0, {Source::Buzz, id, 2});
    b.gestion->choisir(1, {Source::Buzz, id, 0});
    b.gestion->demarrer();
    ASSERT_EQ(b.gestion->presents().size(), 1);

    entrees::InstantPartie i;
    i.phase = entrees::Phase::Reponses;
    i.nbJoueurs = 2;
    b.entrees.publier(i);
    presser(tube, {code(2, Couleur::Bleu), code(2, Couleur::Orange), code(2, Couleur::Vert),
                   code(2, Couleur::Rouge), code(0, Couleur::Vert), code(1, Couleur::Bleu),
                   code(3, Couleur::Rouge), code(2, Couleur::Jaune), code(2, Couleur::Bleu)});
    lire();
    const std::vector<std::pair<int, Geste>> attendu = {
        {0, Geste::Reponse1}, {0, Geste::Reponse2}, {0, Geste::Reponse3}, {0, Geste::Espace},
        {1, Geste::Reponse3}, {0, Geste::Reponse1}}; // yellow outside a skirmish: nothing
    EXPECT_EQ(b.gestes, attendu);

    b.gestes.clear();
    i.escarmouche = true;
    b.entrees.publier(i);
    presser(tube, {code(2, Couleur::Jaune), code(2, Couleur::Vert), code(0, Couleur::Jaune),
                   code(0, Couleur::Orange), code(0, Couleur::Jaune), code(0, Couleur::Jaune),
                   code(0, Couleur::Bleu), code(2, Couleur::Jaune), code(2, Couleur::Rouge)});
    lire();
    const std::vector<std::pair<int, Geste>> escarmouche = {
        {0, Geste::Cible3}, {1, Geste::Cible2}, {1, Geste::Reponse1}, {0, Geste::Espace}};
    EXPECT_EQ(b.gestes, escarmouche);
}

TEST(GestionManettes, AGamepadPlaysItsLearnedButtonsOnly)
{
    Banc b;
    Tube tube;
    const InfoPeripherique pad = manette(tube, QStringLiteral("usb-1/input0"));
    b.gestion->choisir(2, {Source::Manette, pad.identite(), 0});
    b.gestion->apprendre(pad.identite(), BoutonsAppris{{BTN_WEST, BTN_SOUTH, BTN_EAST, BTN_START}});
    b.gestion->demarrer();
    b.moniteur->brancher(pad);
    tube.presser({BTN_SOUTH, BTN_NORTH, BTN_START, BTN_WEST, BTN_TL});
    lire();
    const std::vector<std::pair<int, Geste>> attendu = {
        {2, Geste::Reponse2}, {2, Geste::Espace}, {2, Geste::Reponse1}};
    EXPECT_EQ(b.gestes, attendu);
}

// Unplugged, the player is told they are on the keyboard; plugged back
// (same identity, a new node), the device is theirs again.
TEST(GestionManettes, UnpluggedThePlayerIsOnTheKeyboardPluggedBackTheDeviceIsTheirs)
{
    Banc b;
    b.gestion->demarrer();
    Tube t1;
    const InfoPeripherique avant = buzz(t1, b.leds);
    b.gestion->choisir(1, {Source::Buzz, avant.identite(), 1});
    entrees::InstantPartie i;
    i.phase = entrees::Phase::Reponses;
    i.nbJoueurs = 2;
    i.joueurs[1].nom = QStringLiteral("BRUNO");
    i.joueurs[1].peutRepondre = true;
    b.entrees.publier(i);
    b.moniteur->brancher(avant);
    EXPECT_TRUE(b.gestion->present(1));
    EXPECT_EQ(b.leds.lire(), QStringLiteral("0100"));

    b.moniteur->debrancher(avant.noeud);
    EXPECT_FALSE(b.gestion->present(1));
    ASSERT_EQ(b.annonces.size(), 1);
    EXPECT_EQ(b.annonces[0],
              QStringLiteral("Le buzzer de BRUNO est débranché : BRUNO joue au clavier."));
    t1.presser({code(1, Couleur::Bleu)}); // nothing reads it any more
    lire();
    EXPECT_TRUE(b.gestes.empty());

    Tube t2;
    InfoPeripherique apres = buzz(t2, b.leds);
    apres.noeud = QStringLiteral("/dev/input/event42");
    b.moniteur->brancher(apres);
    EXPECT_TRUE(b.gestion->present(1));
    EXPECT_TRUE(b.annonces.last().contains(QStringLiteral("rebranché")));
    t2.presser({code(1, Couleur::Orange)});
    lire();
    EXPECT_EQ(b.gestes, (std::vector<std::pair<int, Geste>>{{1, Geste::Reponse2}}));

    // A read failing as the device goes (ENODEV) is an unplug too.
    t2.fermer();
    lire();
    EXPECT_FALSE(b.gestion->present(1));
    EXPECT_EQ(b.annonces.size(), 3);
    EXPECT_EQ(b.problemes.size(), 1);
}

// Lights: kept awake by sending them again every few minutes; a set whose
// lights cannot be written is said once and the presses still play.
TEST(GestionManettes, LightsAreKeptAwakeAndAFailureIsSaidOnce)
{
    Banc b;
    Tube tube;
    const InfoPeripherique info = buzz(tube, b.leds);
    b.gestion->choisir(0, {Source::Buzz, info.identite(), 0});
    b.moniteur->presents.push_back(info);
    b.gestion->demarrer();
    EXPECT_EQ(b.leds.lire(), QStringLiteral("0000"));
    // Something else changed the light: the wake-up writes it again.
    QFile f(b.leds.racine() + u'/' + b.leds.nom(1) + QStringLiteral("/brightness"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\n");
    f.close();
    EXPECT_LE(GestionManettes::ReveilMs, 5 * 60 * 1000);
    b.timers.advance(GestionManettes::ReveilMs);
    EXPECT_EQ(b.leds.lire(), QStringLiteral("0000"));

    Banc sansLeds;
    Tube t2;
    InfoPeripherique autre = buzz(t2, sansLeds.leds, QStringLiteral("B2"));
    autre.hid = QStringLiteral("0003:054C:1000.00FF"); // no such LED folder, no hidraw
    sansLeds.gestion->choisir(0, {Source::Buzz, autre.identite(), 0});
    sansLeds.gestion->demarrer();
    sansLeds.moniteur->brancher(autre);
    entrees::InstantPartie i;
    i.phase = entrees::Phase::Reponses;
    i.nbJoueurs = 1;
    i.joueurs[0].peutRepondre = true;
    sansLeds.entrees.publier(i);
    sansLeds.timers.advance(3 * GestionManettes::ReveilMs);
    EXPECT_EQ(sansLeds.problemes.size(), 1);
    t2.presser({code(0, Couleur::Vert)});
    lire();
    EXPECT_EQ(sansLeds.gestes, (std::vector<std::pair<int, Geste>>{{0, Geste::Reponse3}}));
}
