// SPDX-License-Identifier: GPL-3.0-or-later
// The phones' rules on a virtual clock, behind fake connections: tokens,
// places, reconnection, limits, round trips and the grace time.
#include "SalleTelephones.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using entrees::Geste;
using entrees::Phase;
using telephones::Liaison;
using telephones::SalleTelephones;

namespace
{

struct FausseLiaison : Liaison {
    void envoyer(const QByteArray &texte) override { recus.push_back(texte); }
    void fermer() override { ++fermetures; }
    // The messages of type `t` received so far.
    std::vector<QJsonObject> de(const char *t) const
    {
        std::vector<QJsonObject> v;
        for (const QByteArray &r : recus) {
            const QJsonObject o = QJsonDocument::fromJson(r).object();
            if (o.value(QStringLiteral("t")).toString() == QLatin1String(t))
                v.push_back(o);
        }
        return v;
    }
    QJsonObject derniereVue() const
    {
        const auto v = de("etat");
        return v.empty() ? QJsonObject() : v.back();
    }
    std::vector<QByteArray> recus;
    int fermetures = 0;
};

QByteArray bonjour(char c)
{
    return "{\"t\":\"bonjour\",\"secret\":\"" + QByteArray(32, c) + "\"}";
}
QByteArray appui(Geste g)
{
    return "{\"t\":\"appui\",\"geste\":" + QByteArray::number(int(g)) + "}";
}

class Salle : public ::testing::Test
{
  protected:
    Salle()
    {
        salle.surAppui = [this](int p, Geste g) { appuis.push_back({p, g}); };
        salle.surNom = [this](int p, const QString &n) { noms.push_back({p, n}); };
    }
    // A phone on `place` that greeted with the secret made of `c`.
    std::pair<int, FausseLiaison *> telephone(int place, char c)
    {
        liaisons.push_back(std::make_unique<FausseLiaison>());
        FausseLiaison *l = liaisons.back().get();
        const int id = salle.ouvrir(l, salle.jeton(), place);
        if (id != 0)
            salle.recevoir(id, bonjour(c));
        return {id, l};
    }
    entrees::InstantPartie instant(Phase phase, int numQuestion = 1)
    {
        entrees::InstantPartie i;
        i.phase = phase;
        i.numQuestion = numQuestion;
        i.nbQuestions = 10;
        i.nbJoueurs = 3;
        return i;
    }

    qint64 maintenant = 1000;
    telephones::LimitesSalle limites;
    SalleTelephones salle{[this] { return maintenant; }, limites};
    std::vector<std::unique_ptr<FausseLiaison>> liaisons;
    std::vector<std::pair<int, Geste>> appuis;
    std::vector<std::pair<int, QString>> noms;
};

} // namespace

TEST_F(Salle, WithoutTheTokenNothingIsSaid)
{
    FausseLiaison l;
    EXPECT_EQ(salle.ouvrir(&l, QStringLiteral("0123456789abcdef0123456789abcdef"), 0), 0);
    EXPECT_EQ(salle.ouvrir(&l, QString(), 0), 0);
    EXPECT_EQ(salle.ouvrir(&l, salle.jeton(), 3), 0);
    EXPECT_EQ(salle.ouvrir(&l, salle.jeton(), -1), 0);
    EXPECT_EQ(l.fermetures, 4);
    EXPECT_TRUE(l.recus.empty());
    EXPECT_EQ(salle.nbLiaisons(), 0);

    // An old game's token is refused once a new game began.
    const QString ancien = salle.jeton();
    salle.nouvellePartie();
    EXPECT_NE(salle.jeton(), ancien);
    EXPECT_EQ(salle.ouvrir(&l, ancien, 0), 0);
}

TEST_F(Salle, APhoneTakesItsPlaceAndIsToldItsView)
{
    auto [id, l] = telephone(1, 'a');
    ASSERT_NE(id, 0);
    ASSERT_EQ(l->de("bienvenue").size(), 1u);
    EXPECT_EQ(l->de("bienvenue")[0].value(QStringLiteral("place")).toInt(), 1);
    EXPECT_TRUE(salle.place(1).prise);
    EXPECT_TRUE(salle.place(1).connectee);
    EXPECT_FALSE(salle.place(0).prise);

    entrees::InstantPartie i = instant(Phase::Reponses, 4);
    i.question = QStringLiteral("Capitale ?");
    i.reponses = {QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Nice")};
    i.joueurs[1].peutRepondre = true;
    i.joueurs[1].pourcentage = 66;
    salle.publier(i);
    const QJsonObject v = l->derniereVue();
    EXPECT_EQ(v.value(QStringLiteral("phase")).toString(), QStringLiteral("reponses"));
    EXPECT_EQ(v.value(QStringLiteral("question")).toString(), QStringLiteral("Capitale ?"));
    EXPECT_EQ(v.value(QStringLiteral("reponses")).toArray().at(1).toString(),
              QStringLiteral("Lyon"));
    const QJsonObject moi = v.value(QStringLiteral("moi")).toObject();
    EXPECT_TRUE(moi.value(QStringLiteral("peut")).toBool());
    EXPECT_EQ(moi.value(QStringLiteral("pct")).toInt(), 66);

    // The option hides the answers' texts; an unchanged view is not sent again.
    salle.montrerReponses(false);
    EXPECT_EQ(l->derniereVue().value(QStringLiteral("reponses")).toArray().at(1).toString(),
              QString());
    const size_t avant = l->recus.size();
    salle.publier(i);
    EXPECT_EQ(l->recus.size(), avant);
    // The texts being typed are not sent character by character.
    i.phase = Phase::Question;
    salle.publier(i);
    EXPECT_FALSE(l->derniereVue().contains(QStringLiteral("question")));
}

TEST_F(Salle, ASecondPhoneCannotTakeAPlaceButTheSamePhoneComesBack)
{
    auto [id, premier] = telephone(2, 'a');
    auto [id2, second] = telephone(2, 'b');
    ASSERT_EQ(second->de("refus").size(), 1u);
    EXPECT_EQ(second->de("refus")[0].value(QStringLiteral("raison")).toString(),
              QStringLiteral("Cette place est déjà prise par un autre téléphone."));
    EXPECT_EQ(second->fermetures, 1);
    EXPECT_EQ(premier->fermetures, 0);

    // Gone (sleep, Wi-Fi): the place waits for it, and no one else takes it.
    salle.fermee(id);
    EXPECT_TRUE(salle.place(2).prise);
    EXPECT_FALSE(salle.place(2).connectee);
    auto [id3, intrus] = telephone(2, 'c');
    EXPECT_EQ(intrus->de("refus").size(), 1u);
    auto [id4, retour] = telephone(2, 'a');
    EXPECT_EQ(retour->de("bienvenue").size(), 1u);
    EXPECT_TRUE(salle.place(2).connectee);

    // Back while its old connection still seemed open: the old one gives way.
    auto [id5, encore] = telephone(2, 'a');
    EXPECT_EQ(encore->de("bienvenue").size(), 1u);
    EXPECT_EQ(retour->fermetures, 1);
    EXPECT_EQ(salle.nbLiaisons(), 1);

    // The host frees the place: the phone is told, another phone may take it.
    salle.liberer(2);
    EXPECT_EQ(encore->de("refus").size(), 1u);
    EXPECT_FALSE(salle.place(2).prise);
    auto [id6, nouveau] = telephone(2, 'd');
    EXPECT_EQ(nouveau->de("bienvenue").size(), 1u);
}

TEST_F(Salle, ANewGameKeepsThePhonesConnectedAndFreesTheOthers)
{
    auto [a, present] = telephone(0, 'a');
    auto [b, parti] = telephone(1, 'b');
    salle.fermee(b);
    FausseLiaison muet;
    const int c = salle.ouvrir(&muet, salle.jeton(), 2); // never greeted
    ASSERT_NE(c, 0);
    salle.publier(instant(Phase::Attente));
    salle.publier(instant(Phase::HorsPartie)); // the game window closed
    ASSERT_EQ(present->de("jeton").size(), 1u);
    EXPECT_EQ(present->de("jeton")[0].value(QStringLiteral("jeton")).toString(), salle.jeton());
    EXPECT_TRUE(salle.place(0).connectee);
    EXPECT_FALSE(salle.place(1).prise);
    EXPECT_EQ(muet.fermetures, 1);
    // The phone that left cannot come back with the old game's token.
    FausseLiaison retour;
    EXPECT_EQ(salle.ouvrir(&retour, QStringLiteral("0123456789abcdef0123456789abcdef"), 1), 0);
}

TEST_F(Salle, PressesFollowThePhaseAndTheFirstAnswerCounts)
{
    auto [a, p0] = telephone(0, 'a');
    auto [b, p1] = telephone(1, 'b');
    salle.publier(instant(Phase::Reponses, 3));
    salle.recevoir(b, appui(Geste::Reponse2));
    salle.recevoir(b, appui(Geste::Reponse3)); // not sent on
    salle.recevoir(b, appui(Geste::Cible1));   // a target press still is
    salle.recevoir(b, appui(Geste::Espace));   // the space bar is the first phone's
    salle.recevoir(a, appui(Geste::Reponse1));
    const std::vector<std::pair<int, Geste>> attendus{
        {1, Geste::Reponse2}, {1, Geste::Cible1}, {0, Geste::Reponse1}};
    EXPECT_EQ(appuis, attendus);
    // The next question takes an answer again; bets may change.
    salle.publier(instant(Phase::Pari, 4));
    salle.recevoir(b, appui(Geste::Reponse1));
    salle.recevoir(b, appui(Geste::Reponse3));
    salle.publier(instant(Phase::Reponses, 4));
    salle.recevoir(b, appui(Geste::Reponse2));
    salle.publier(instant(Phase::Resultat, 4));
    salle.recevoir(a, appui(Geste::Espace));
    EXPECT_EQ(appuis.size(), 7u);
    EXPECT_EQ(appuis.back(), std::make_pair(0, Geste::Espace));
}

TEST_F(Salle, NamesAreTakenAtTheMenuOnly)
{
    auto [a, l] = telephone(0, 'a');
    salle.recevoir(a, "{\"t\":\"nom\",\"nom\":\"Zoé\"}");
    salle.publier(instant(Phase::Attente));
    salle.recevoir(a, "{\"t\":\"nom\",\"nom\":\"Max\"}");
    ASSERT_EQ(noms.size(), 1u);
    EXPECT_EQ(noms[0], std::make_pair(0, QStringLiteral("Zoé")));
}

TEST_F(Salle, BadMessagesRateAndSilenceCloseTheConnection)
{
    // Malformed, oversized, anything before the greeting, a second greeting.
    const QByteArray mauvais[] = {"{\"t\":\"appui\",\"geste\":9}",
                                  QByteArray(telephones::TailleMaxMessage + 1, ' '), "pas du JSON"};
    for (const QByteArray &m : mauvais) {
        auto [id, l] = telephone(0, 'a');
        salle.recevoir(id, m);
        EXPECT_EQ(l->fermetures, 1) << m.left(40).constData();
        salle.liberer(0);
    }
    {
        FausseLiaison l;
        const int id = salle.ouvrir(&l, salle.jeton(), 0);
        salle.recevoir(id, appui(Geste::Reponse1));
        EXPECT_EQ(l.fermetures, 1);
        auto [id2, l2] = telephone(0, 'a');
        salle.recevoir(id2, bonjour('a'));
        EXPECT_EQ(l2->fermetures, 1);
        salle.liberer(0);
    }

    // A flood: the burst passes, then presses are dropped, then the connection goes.
    auto [id, l] = telephone(1, 'b');
    salle.publier(instant(Phase::Question));
    appuis.clear();
    for (int i = 0; i < 200 && l->fermetures == 0; ++i)
        salle.recevoir(id, appui(Geste::Cible1));
    EXPECT_EQ(int(appuis.size()), int(limites.rafale) - 1); // the greeting took one
    EXPECT_EQ(l->fermetures, 1);
    EXPECT_FALSE(salle.place(1).connectee);
    EXPECT_TRUE(salle.place(1).prise); // it may come back, slower

    // Steady presses within the rate all pass.
    auto [id2, l2] = telephone(1, 'b');
    appuis.clear();
    for (int i = 0; i < 100; ++i) {
        maintenant += 1000 / int(limites.debitParSeconde);
        salle.recevoir(id2, appui(Geste::Cible2));
    }
    EXPECT_EQ(appuis.size(), 100u);
    EXPECT_EQ(l2->fermetures, 0);

    // A connection that never greets, and a phone not heard any more.
    FausseLiaison muet;
    ASSERT_NE(salle.ouvrir(&muet, salle.jeton(), 2), 0);
    maintenant += limites.delaiBonjourMs;
    salle.battre();
    EXPECT_EQ(muet.fermetures, 1);
    maintenant += limites.silenceMaxMs;
    salle.battre();
    EXPECT_EQ(l2->fermetures, 1);
}

TEST_F(Salle, ConnectionsAreBounded)
{
    std::vector<FausseLiaison> l(size_t(limites.maxLiaisons) + 10);
    int acceptees = 0;
    for (FausseLiaison &x : l)
        acceptees += salle.ouvrir(&x, salle.jeton(), 0) != 0;
    EXPECT_EQ(acceptees, limites.maxLiaisons);
    EXPECT_EQ(l.back().fermetures, 1);
    // Those that never greet make room again.
    maintenant += limites.delaiBonjourMs;
    salle.battre();
    EXPECT_EQ(salle.nbLiaisons(), 0);
    auto [id, t] = telephone(0, 'a');
    EXPECT_NE(id, 0);
}

TEST_F(Salle, RoundTripsGiveTheGraceTimeOfTheSlowestPhoneUpTo300Ms)
{
    auto [a, rapide] = telephone(0, 'a');
    auto [b, lent] = telephone(1, 'b');
    EXPECT_EQ(salle.graceMs(), 0); // nothing measured yet
    // Each phone answers its pings after its own delay (spikes aside).
    auto mesurer = [&](int aller0, int aller1) {
        salle.battre();
        const qint64 h0 = rapide->de("ping").back().value(QStringLiteral("h")).toInteger();
        const qint64 h1 = lent->de("ping").back().value(QStringLiteral("h")).toInteger();
        const qint64 t = maintenant;
        maintenant = t + aller0;
        salle.recevoir(a, "{\"t\":\"pong\",\"h\":" + QByteArray::number(h0) + "}");
        maintenant = t + aller1;
        salle.recevoir(b, "{\"t\":\"pong\",\"h\":" + QByteArray::number(h1) + "}");
        maintenant = t + limites.periodePingMs;
    };
    for (int i = 0; i < 5; ++i)
        mesurer(10, i == 2 ? 2000 : 120); // one spike of the slow phone
    EXPECT_EQ(salle.place(0).allerRetourMs, 10);
    EXPECT_EQ(salle.place(1).allerRetourMs, 120);
    EXPECT_EQ(salle.graceMs(), 60);
    // A pong that answers no ping is not a measure.
    salle.recevoir(a, "{\"t\":\"pong\",\"h\":1}");
    EXPECT_EQ(salle.place(0).allerRetourMs, 10);

    for (int i = 0; i < 5; ++i)
        mesurer(10, 900);
    EXPECT_EQ(salle.graceMs(), 300);
    // A phone gone no longer holds the game.
    salle.fermee(b);
    EXPECT_EQ(salle.graceMs(), 5);
}
