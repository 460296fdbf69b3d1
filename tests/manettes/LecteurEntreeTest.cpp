// SPDX-License-Identifier: GPL-3.0-or-later
// The device reader on recorded sequences fed through a pipe: the edges
// that come out, auto-repeat, short and failed reads, and a flood.
#include "LecteurEntree.h"
#include "Factices.h"
#include "Peripherique.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace factices;
using manettes::LecteurEntree;

namespace
{

struct Lecture {
    explicit Lecture(Tube &t) : lecteur(t.prendreLecture(), LecteurEntree::Mode::Brut)
    {
        lecteur.surBouton = [this](int code, bool bas) { aretes.emplace_back(code, bas); };
        lecteur.surPerte = [this](const QString &r) { pertes.append(r); };
    }
    LecteurEntree lecteur;
    std::vector<std::pair<int, bool>> aretes;
    QStringList pertes;
};

const int H1 = manettes::PremierBoutonBuzz;

} // namespace

TEST(LecteurEntree, RecordedSequencesGiveTheButtonEdges)
{
    using A = std::vector<std::pair<int, bool>>;
    struct Cas {
        const char *nom;
        std::vector<input_event> evs;
        A attendu;
    };
    const int rouge2 = manettes::codeBuzz(1, manettes::Couleur::Rouge);
    const int bleu4 = manettes::codeBuzz(3, manettes::Couleur::Bleu);
    const std::vector<Cas> cas = {
        {"press and release", {appui(H1), syn(), appui(H1, 0), syn()}, {{H1, true}, {H1, false}}},
        {"auto-repeat is no press",
         {appui(BTN_SOUTH), appui(BTN_SOUTH, 2), appui(BTN_SOUTH, 2), appui(BTN_SOUTH, 0)},
         {{BTN_SOUTH, true}, {BTN_SOUTH, false}}},
        {"two handsets at once",
         {appui(rouge2), appui(bleu4), syn(), appui(bleu4, 0), appui(rouge2, 0), syn()},
         {{rouge2, true}, {bleu4, true}, {bleu4, false}, {rouge2, false}}},
        {"axes, reports and a press without release",
         {ev(EV_ABS, ABS_X, 128), ev(EV_MSC, MSC_SCAN, 9), appui(H1), appui(H1), syn()},
         {{H1, true}}},
        {"a release of a button never pressed", {appui(H1 + 3, 0), syn()}, {}},
    };
    for (const Cas &c : cas) {
        Tube t;
        Lecture l(t);
        ASSERT_TRUE(t.ecrire(c.evs));
        l.lecteur.lireDisponible();
        EXPECT_EQ(l.aretes, c.attendu) << c.nom;
        EXPECT_TRUE(l.pertes.isEmpty()) << c.nom;
        EXPECT_EQ(l.lecteur.evenementsLus(), qint64(c.evs.size())) << c.nom;
    }
}

// A descriptor libevdev refuses (not an event node) is read as raw records.
TEST(LecteurEntree, WhatLibevdevRefusesIsReadRaw)
{
    Tube t;
    LecteurEntree l(t.prendreLecture(), LecteurEntree::Mode::Evdev);
    std::vector<std::pair<int, bool>> aretes;
    l.surBouton = [&](int code, bool bas) { aretes.emplace_back(code, bas); };
    ASSERT_TRUE(t.presser({BTN_EAST}));
    l.lireDisponible();
    EXPECT_EQ(aretes, (std::vector<std::pair<int, bool>>{{BTN_EAST, true}, {BTN_EAST, false}}));
}

TEST(LecteurEntree, ARecordCutByAShortReadIsReadWhole)
{
    Tube t;
    Lecture l(t);
    const std::vector<input_event> evs = {appui(H1 + 4), syn()};
    const char *octets = reinterpret_cast<const char *>(evs.data());
    ASSERT_TRUE(t.ecrireOctets(octets, 10)); // part of the first record
    l.lecteur.lireDisponible();
    EXPECT_TRUE(l.aretes.empty());
    ASSERT_TRUE(t.ecrireOctets(octets + 10, sizeof(input_event) * 2 - 10));
    l.lecteur.lireDisponible();
    EXPECT_EQ(l.aretes, (std::vector<std::pair<int, bool>>{{H1 + 4, true}}));
    EXPECT_EQ(l.lecteur.evenementsLus(), 2);
}

// A failed read (here a folder's descriptor) and a source gone (the other
// end closed, as a device removed) end the reading once, with a reason.
TEST(LecteurEntree, AFailedReadOrARemovedDeviceIsSaidOnce)
{
    {
        LecteurEntree l(::open(QDir::tempPath().toLocal8Bit().constData(), O_RDONLY),
                        LecteurEntree::Mode::Brut);
        QStringList pertes;
        l.surPerte = [&](const QString &r) { pertes.append(r); };
        l.lireDisponible();
        l.lireDisponible();
        ASSERT_EQ(pertes.size(), 1);
        EXPECT_FALSE(pertes[0].isEmpty());
        EXPECT_FALSE(l.enService());
    }
    Tube t;
    Lecture l(t);
    ASSERT_TRUE(t.presser({H1}));
    t.fermer();
    l.lecteur.lireDisponible();
    EXPECT_EQ(l.aretes.size(), 2u);      // what came before the end is still played
    for (int tour = 0; tour < 3; ++tour) // the end is heard at the next turn
        l.lecteur.lireDisponible();
    EXPECT_EQ(l.pertes.size(), 1);
    EXPECT_EQ(l.aretes.size(), 2u);
}

// 10 000 events from a device gone mad: read in bounded turns of the
// event loop (a timer still runs between them), the presses of a turn
// merged per button, and the last state right.
TEST(LecteurEntree, AFloodIsReadInBoundedTurnsWithoutHoldingTheLoop)
{
    Tube t;
    Lecture l(t);
    constexpr int N = 10000;
    std::vector<input_event> evs;
    for (int i = 0; i < N / 2; ++i)
        evs.push_back(appui(BTN_SOUTH, (i + 1) % 2)); // press, release, press...
    for (int i = 0; i < N / 2; ++i)
        evs.push_back(i % 2 ? syn() : ev(EV_ABS, ABS_Y, i));
    std::thread ecrivain([&] { t.ecrire(evs); });
    int tics = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] { ++tics; });
    tic.start(0);
    QElapsedTimer montre;
    montre.start();
    while (l.lecteur.evenementsLus() < N && montre.elapsed() < 20000)
        QCoreApplication::processEvents();
    ecrivain.join();
    EXPECT_EQ(l.lecteur.evenementsLus(), N);
    const auto presses =
        std::count_if(l.aretes.begin(), l.aretes.end(), [](const auto &a) { return a.second; });
    // At least N / EvenementsParTour turns, each giving one press at most.
    EXPECT_GE(presses, 1);
    EXPECT_LE(presses, l.lecteur.evenementsLus() / 2);
    EXPECT_LT(presses, N / 4) << "the presses of one turn are merged";
    EXPECT_GE(tics, N / LecteurEntree::EvenementsParTour) << "the loop ran between turns";
    EXPECT_FALSE(l.lecteur.enfonce(BTN_SOUTH)); // the flood ended on a release
    EXPECT_TRUE(l.pertes.isEmpty());
}
