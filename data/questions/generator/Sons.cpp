// SPDX-License-Identifier: GPL-3.0-or-later
#include "Medias.h"
#include "Wav.h"

#include <QDir>
#include <QFile>
#include <QtMath>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace medias
{
namespace
{

constexpr int Frequence = 22050; // samples per second
constexpr double Niveau = 0.45;  // peak level, the same for every sound

using Signal = std::vector<double>;

int echantillons(double secondes)
{
    return int(secondes * Frequence + 0.5);
}

void silence(Signal &s, double secondes)
{
    s.insert(s.end(), echantillons(secondes), 0.0);
}

// A soft tone: a sine with two weak harmonics, short rise and fall so that
// no click is heard at either end.
void note(Signal &s, double hz, double secondes, double volume = 1.0)
{
    const int n = echantillons(secondes);
    const int montee = echantillons(0.008);
    const int chute = qMin(echantillons(0.040), n / 3);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frequence;
        double env = 1.0;
        if (i < montee)
            env = double(i) / montee;
        else if (i > n - chute)
            env = double(n - i) / chute;
        const double w = 2 * M_PI * hz * t;
        s.push_back(volume * env * (std::sin(w) + 0.25 * std::sin(2 * w) + 0.10 * std::sin(3 * w)) /
                    1.35);
    }
}

// A hand clap: noise from a fixed generator, decaying fast.
void claquement(Signal &s, double volume)
{
    std::uint32_t graine = 12345;
    const int n = echantillons(0.12);
    double passeBas = 0;
    for (int i = 0; i < n; ++i) {
        graine = graine * 1664525u + 1013904223u;
        const double bruit = double(graine >> 8) / double(1u << 24) * 2.0 - 1.0;
        passeBas += 0.5 * (bruit - passeBas);
        const double env = std::exp(-double(i) / (Frequence * 0.030));
        s.push_back(volume * env * passeBas * 1.8);
    }
}

// 16-bit PCM, mono.
bool ecrireWav(const QString &chemin, const Signal &s)
{
    std::vector<std::int16_t> echantillons;
    echantillons.reserve(s.size());
    for (double v : s)
        echantillons.push_back(
            static_cast<std::int16_t>(qRound(qBound(-1.0, v * Niveau, 1.0) * 32767)));
    const QByteArray octets = wav::octetsMono16(echantillons, Frequence);

    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(chemin), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

double hauteur(int demiTonsDepuisLa)
{
    return 440.0 * std::pow(2.0, demiTonsDepuisLa / 12.0);
}

// S O S in Morse code: dot 50 ms, dash three dots, one dot between signs,
// three between letters: 27 dots, 1.4 s in all.
Signal morseSos()
{
    const double point = 0.050;
    Signal s;
    silence(s, 0.05);
    const char *lettres[] = {"...", "---", "..."};
    for (int l = 0; l < 3; ++l) {
        for (const char *c = lettres[l]; *c; ++c) {
            note(s, 800, *c == '.' ? point : 3 * point);
            if (c[1])
                silence(s, point);
        }
        if (l < 2)
            silence(s, 3 * point);
    }
    return s;
}

// A short tune of six notes, evenly spaced, over in 1.25 s.
Signal sixNotes()
{
    Signal s;
    silence(s, 0.05);
    const int melodie[] = {-9, -5, -2, 0, -2, 3}; // C E G A G C
    for (int i = 0; i < 6; ++i) {
        note(s, hauteur(melodie[i]), 0.15);
        if (i < 5)
            silence(s, 0.06);
    }
    return s;
}

// The C major scale going up, C4 to C5.
Signal gammeMontante()
{
    Signal s;
    silence(s, 0.05);
    const int gamme[] = {-9, -7, -5, -4, -2, 0, 2, 3};
    for (int d : gamme) {
        note(s, hauteur(d), 0.16);
        silence(s, 0.02);
    }
    return s;
}

// A4 (440 Hz), then A5 (880 Hz).
Signal octave()
{
    Signal s;
    silence(s, 0.05);
    note(s, 440, 0.6);
    silence(s, 0.15);
    note(s, 880, 0.6);
    return s;
}

// A clap and its echo one second later.
Signal echo()
{
    Signal s;
    silence(s, 0.05);
    claquement(s, 1.0);
    silence(s, 1.0 - 0.12);
    claquement(s, 0.35);
    silence(s, 0.1);
    return s;
}

// ---------------------------------------------------------------------------
// Building blocks for the tunes, rhythms and calls below. Every clip is over
// in about 1.6 s at most: the answer time at the default delay is 1.9 s.

// The next value in [-1, 1) of a fixed generator of white noise.
double bruitBlanc(std::uint32_t &graine)
{
    graine = graine * 1664525u + 1013904223u;
    return double(graine >> 8) / double(1u << 24) * 2.0 - 1.0;
}

// Adds `x` into `s` from `debut` seconds on, growing `s` as needed.
void ajouter(Signal &s, const Signal &x, double debut, double gain = 1.0)
{
    const size_t d = size_t(echantillons(debut));
    if (s.size() < d + x.size())
        s.resize(d + x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
        s[d + i] += gain * x[i];
}

// A tone with the given harmonics (relative levels), a linear rise and an
// exponential fall after the rise.
Signal ton(double hz, double secondes, const std::vector<double> &harmoniques, double montee,
           double amorti, double glisse = 0.0)
{
    Signal s;
    const int n = echantillons(secondes);
    const int m = qMax(1, echantillons(montee));
    const int fin = qMin(echantillons(0.03), n / 3);
    double somme = 0;
    for (double h : harmoniques)
        somme += h;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frequence;
        double env = i < m ? double(i) / m : std::exp(-(t - montee) / amorti);
        if (i > n - fin)
            env *= double(n - i) / fin;
        phase += 2 * M_PI * hz * (1.0 + glisse * t / secondes) / Frequence;
        double v = 0;
        for (size_t k = 0; k < harmoniques.size(); ++k)
            v += harmoniques[k] * std::sin(double(k + 1) * phase);
        s.push_back(env * v / somme);
    }
    return s;
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a
// delay line one period long, softened a little at each pass.
Signal cordePincee(double hz, double secondes, std::uint32_t graine)
{
    const int periode = qMax(2, int(Frequence / hz + 0.5));
    std::vector<double> ligne(size_t(periode), 0.0);
    for (double &v : ligne)
        v = bruitBlanc(graine);
    Signal s;
    const int n = echantillons(secondes);
    for (int i = 0; i < n; ++i) {
        const size_t k = size_t(i % periode);
        const double v = ligne[k];
        ligne[k] = 0.996 * 0.5 * (v + ligne[(k + 1) % size_t(periode)]);
        s.push_back(v);
    }
    const int fin = echantillons(0.03);
    for (int i = 0; i < fin && i < n; ++i)
        s[size_t(n - 1 - i)] *= double(i) / fin;
    return s;
}

// Brings the loudest sample to 1 so that every clip plays at the same level.
void normaliser(Signal &s)
{
    double crete = 0;
    for (double v : s)
        crete = qMax(crete, std::abs(v));
    if (crete > 0)
        for (double &v : s)
            v /= crete;
}

const std::vector<double> Cordes = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12, 0.1};
const std::vector<double> Flute = {1.0, 0.25, 0.08};

// The opening of Beethoven's Fifth Symphony: G G G E flat, strings in
// octaves.
Signal cinquieme()
{
    Signal s;
    const double sol = hauteur(-2), mib = hauteur(-6);
    for (int i = 0; i < 3; ++i) {
        const double t = 0.05 + i * 0.16;
        ajouter(s, ton(sol, 0.14, Cordes, 0.012, 0.5), t);
        ajouter(s, ton(sol / 2, 0.14, Cordes, 0.012, 0.5), t, 0.7);
    }
    ajouter(s, ton(mib, 0.95, Cordes, 0.02, 0.9), 0.53);
    ajouter(s, ton(mib / 2, 0.95, Cordes, 0.02, 0.9), 0.53, 0.7);
    normaliser(s);
    return s;
}

// A melody of (semitones from A4, length in beats) at `temps` seconds a beat.
Signal melodie(const std::vector<std::pair<int, double>> &notes, double temps,
               const std::vector<double> &timbre)
{
    Signal s;
    double t = 0.05;
    for (const auto &[d, duree] : notes) {
        ajouter(s, ton(hauteur(d), duree * temps - 0.025, timbre, 0.015, 0.6), t);
        t += duree * temps;
    }
    normaliser(s);
    return s;
}

// "Ode à la joie": E E F G G F E.
Signal odeJoie()
{
    return melodie({{-5, 1}, {-5, 1}, {-4, 1}, {-2, 1}, {-2, 1}, {-4, 1}, {-5, 1.4}}, 0.2, Flute);
}

// "Au clair de la lune": C C C D E D.
Signal auClair()
{
    return melodie({{-9, 1}, {-9, 1}, {-9, 1}, {-7, 1}, {-5, 2}, {-7, 2}}, 0.19, Flute);
}

// A waltz: a bass note on the first beat, a short chord on the two others.
Signal valse()
{
    Signal s;
    const double temps = 0.24;
    const int basses[] = {-21, -26};                               // C3, G2
    const std::vector<int> accords[] = {{-5, -2, 3}, {-4, -2, 2}}; // C E G, F G B
    for (int mesure = 0; mesure < 2; ++mesure) {
        const double debut = 0.05 + mesure * 3 * temps;
        ajouter(s, ton(hauteur(basses[mesure]), 0.22, Cordes, 0.008, 0.15), debut);
        for (int b = 1; b <= 2; ++b)
            for (int d : accords[mesure])
                ajouter(s, ton(hauteur(d), 0.11, Flute, 0.006, 0.06), debut + b * temps, 0.35);
    }
    normaliser(s);
    return s;
}

// A stamp on a wooden floor: a low thump falling in pitch.
Signal battement()
{
    Signal s;
    const int n = echantillons(0.22);
    double phase = 0;
    std::uint32_t graine = 777;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frequence;
        phase += 2 * M_PI * (55.0 + 70.0 * std::exp(-t / 0.03)) / Frequence;
        s.push_back(std::exp(-t / 0.07) * std::sin(phase) +
                    0.15 * std::exp(-t / 0.01) * bruitBlanc(graine));
    }
    return s;
}

// Stamp, stamp, clap, rest, twice: the rhythm of "We Will Rock You".
Signal pietinement()
{
    Signal s;
    const double croche = 0.24;
    Signal clap;
    claquement(clap, 1.0);
    for (int mesure = 0; mesure < 2; ++mesure) {
        const double debut = 0.05 + mesure * 4 * croche;
        ajouter(s, battement(), debut);
        ajouter(s, battement(), debut + croche);
        ajouter(s, clap, debut + 2 * croche, 0.9);
    }
    normaliser(s);
    return s;
}

// The six open strings of a guitar, from low E to high E.
Signal cordesGuitare()
{
    Signal s;
    const int cordes[] = {-29, -24, -19, -14, -10, -5}; // E2 A2 D3 G3 B3 E4
    for (int i = 0; i < 6; ++i)
        ajouter(s, cordePincee(hauteur(cordes[i]), 1.45 - i * 0.17, 101u + std::uint32_t(i)),
                0.05 + i * 0.17, 0.8);
    normaliser(s);
    return s;
}

// The cuckoo's call, twice: a falling third, soft at both ends.
Signal coucou()
{
    Signal s;
    for (int fois = 0; fois < 2; ++fois) {
        const double debut = 0.05 + fois * 0.78;
        ajouter(s, ton(680, 0.17, {1.0, 0.08}, 0.03, 0.25, -0.02), debut);
        ajouter(s, ton(560, 0.30, {1.0, 0.08}, 0.04, 0.20, -0.03), debut + 0.24, 0.85);
    }
    normaliser(s);
    return s;
}

// A field cricket: chirps of four pulses of a 4.5 kHz tone.
Signal grillon()
{
    Signal s;
    for (int chant = 0; chant < 4; ++chant)
        for (int p = 0; p < 4; ++p)
            ajouter(s, ton(4500, 0.022, {1.0, 0.1}, 0.004, 0.02), 0.05 + chant * 0.36 + p * 0.036);
    normaliser(s);
    return s;
}

// A woodpecker drumming on a dead branch: quick knocks that fade.
Signal pic()
{
    Signal s;
    std::uint32_t graine = 4242;
    auto coup = [&](double volume) {
        Signal c;
        const int n = echantillons(0.03);
        double passeBas = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / Frequence;
            passeBas += 0.35 * (bruitBlanc(graine) - passeBas);
            c.push_back(volume * std::exp(-t / 0.006) *
                        (0.6 * std::sin(2 * M_PI * 950 * t) + 0.8 * passeBas));
        }
        return c;
    };
    const double debuts[] = {0.05, 0.95};
    const int coups[] = {16, 12};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < coups[r]; ++i)
            ajouter(s, coup(1.0 - 0.5 * i / coups[r]), debuts[r] + i * 0.045);
    normaliser(s);
    return s;
}

// A two-tone siren driving past: higher while it comes, lower once it has
// passed, loudest as it passes.
Signal doppler()
{
    Signal s;
    const int n = echantillons(1.6);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Frequence;
        const double base = std::fmod(t, 0.8) < 0.4 ? 435.0 : 488.0;
        const double decalage = 1.0 - 0.075 * std::tanh((t - 0.8) / 0.12);
        phase += 2 * M_PI * base * decalage / Frequence;
        const double volume = 0.25 + 0.75 * std::exp(-std::pow((t - 0.8) / 0.35, 2));
        double env = 1.0;
        if (t < 0.05)
            env = t / 0.05;
        else if (t > 1.55)
            env = (1.6 - t) / 0.05;
        s.push_back(env * volume *
                    (std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.15 * std::sin(5 * phase)));
    }
    normaliser(s);
    return s;
}

// ---------------------------------------------------------------------------
// The Musique theme's listening questions: melodies written note by note
// (semitones from A4), chords, intervals, tempos and the timbre of a few
// families of instruments. Each is over in 1.6 s at most.

const std::vector<double> Piano = {1.0, 0.45, 0.25, 0.12, 0.06};

// Notes of equal length, `pas` seconds apart, each sounding `duree` seconds.
Signal suite(const std::vector<int> &notes, double pas, double duree,
             const std::vector<double> &timbre = Piano, double amorti = 0.5)
{
    Signal s;
    for (size_t i = 0; i < notes.size(); ++i)
        ajouter(s, ton(hauteur(notes[i]), duree, timbre, 0.01, amorti), 0.05 + double(i) * pas);
    normaliser(s);
    return s;
}

// Notes sounding together.
Signal accord(const std::vector<int> &notes, double duree)
{
    Signal s;
    for (int d : notes)
        ajouter(s, ton(hauteur(d), duree, Piano, 0.01, 0.9), 0.05);
    normaliser(s);
    return s;
}

// Clicks at the given times.
Signal clics(const std::vector<double> &temps, const std::vector<double> &volumes = {})
{
    Signal s;
    for (size_t i = 0; i < temps.size(); ++i)
        ajouter(s, ton(1800, 0.05, {1.0, 0.3}, 0.002, 0.012), temps[i],
                i < volumes.size() ? volumes[i] : 1.0);
    normaliser(s);
    return s;
}

// Do ré mi fa sol: five notes going up.
Signal compteCinq()
{
    return suite({-9, -7, -5, -4, -2}, 0.28, 0.24);
}

// Do mi sol do: going up.
Signal monte()
{
    return suite({-9, -5, -2, 3}, 0.34, 0.3);
}

// Sol fa mi ré do: going down a fifth.
Signal descend()
{
    return suite({-2, -4, -5, -7, -9}, 0.28, 0.24);
}

// C major (C E G) and A minor (A C E) chords.
Signal accordMajeur()
{
    return accord({-9, -5, -2}, 1.3);
}
Signal accordMineur()
{
    return accord({-12, -9, -5}, 1.3);
}

// "Frère Jacques": do ré mi do, twice.
Signal frereJacques()
{
    return melodie({{-9, 1}, {-7, 1}, {-5, 1}, {-9, 1}, {-9, 1}, {-7, 1}, {-5, 1}, {-9, 1}}, 0.18,
                   Flute);
}

// "Ah ! vous dirai-je, maman": do do sol sol la la sol.
Signal ahVous()
{
    return melodie({{-9, 1}, {-9, 1}, {-2, 1}, {-2, 1}, {0, 1}, {0, 1}, {-2, 2}}, 0.19, Piano);
}

// "Joyeux anniversaire": sol sol la sol do si.
Signal anniversaire()
{
    return melodie({{-2, 0.75}, {-2, 0.25}, {0, 1}, {-2, 1}, {3, 1}, {2, 2}}, 0.25, Flute);
}

// A bell: partials of a church bell (hum, prime, tierce, quint, nominal),
// ringing on.
Signal cloche(double hz, double secondes)
{
    Signal s;
    const double rapports[] = {0.5, 1.0, 1.2, 1.5, 2.0, 2.5, 3.0};
    const double niveaux[] = {0.5, 1.0, 0.6, 0.35, 0.5, 0.2, 0.15};
    for (int k = 0; k < 7; ++k)
        ajouter(s, ton(hz * rapports[k], secondes, {1.0}, 0.003, 0.5 / (1 + k * 0.3)), 0.0,
                niveaux[k]);
    return s;
}

// The Westminster chimes: sol# fa# mi si, then mi sol# fa# si.
Signal westminster()
{
    Signal s;
    const int notes[] = {-1, -3, -5, -10, -5, -1, -3, -10};
    for (int i = 0; i < 8; ++i)
        ajouter(s, cloche(hauteur(notes[i]), 0.3), 0.05 + i * 0.165 + (i >= 4 ? 0.04 : 0.0));
    normaliser(s);
    return s;
}

// Do, then sol: a fifth.
Signal quinte()
{
    return suite({-9, -2}, 0.75, 0.7);
}

// Four clicks a quarter of a second apart, then four twice as close.
Signal vitesse()
{
    return clics({0.05, 0.29, 0.53, 0.77, 1.0, 1.12, 1.24, 1.36});
}

// Clicks coming closer and closer: accelerando.
Signal accelerando()
{
    std::vector<double> t{0.05};
    double ecart = 0.28;
    while (t.back() + ecart < 1.5) {
        t.push_back(t.back() + ecart);
        ecart *= 0.82;
    }
    return clics(t);
}

// Seven claps: three, two, then two, with a short silence between groups.
Signal septClaps()
{
    Signal s;
    Signal clap;
    claquement(clap, 1.0);
    const double t[] = {0.05, 0.2, 0.35, 0.7, 0.85, 1.2, 1.35};
    for (double d : t)
        ajouter(s, clap, d);
    normaliser(s);
    return s;
}

// Short detached notes: staccato.
Signal staccato()
{
    return suite({-9, -7, -5, -4, -2, -4}, 0.24, 0.06, Piano, 0.05);
}

// Mi and fa alternating fast, ending on mi: a trill.
Signal trille()
{
    std::vector<int> notes;
    for (int i = 0; i < 18; ++i)
        notes.push_back(i % 2 ? 8 : 7);
    notes.push_back(7);
    Signal s = suite(notes, 0.065, 0.07, Flute, 0.6);
    ajouter(s, ton(hauteur(7), 0.3, Flute, 0.005, 0.6), 0.05 + 19 * 0.065);
    normaliser(s);
    return s;
}

// A continuous slide from do to the do an octave higher.
Signal glissando()
{
    Signal s;
    ajouter(s, ton(hauteur(-9), 1.4, Flute, 0.03, 5.0, 1.0), 0.05);
    normaliser(s);
    return s;
}

// Do mi do mi sol mi do: seven notes, three pitches.
Signal troisNotes()
{
    return suite({-9, -5, -9, -5, -2, -5, -9}, 0.21, 0.18);
}

// Mi, the do above middle do, sol: the second is the highest.
Signal plusAigue()
{
    return suite({-5, 3, -2}, 0.5, 0.42);
}

// A skin drum struck four times: a low thump falling in pitch, with noise.
Signal tambour()
{
    Signal s;
    std::uint32_t graine = 2027;
    for (int coup = 0; coup < 4; ++coup) {
        Signal c;
        const int n = echantillons(0.3);
        double phase = 0;
        double passeBas = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / Frequence;
            phase += 2 * M_PI * (95.0 + 60.0 * std::exp(-t / 0.02)) / Frequence;
            passeBas += 0.3 * (bruitBlanc(graine) - passeBas);
            c.push_back(std::exp(-t / 0.09) * std::sin(phase) +
                        0.5 * std::exp(-t / 0.015) * passeBas);
        }
        ajouter(s, c, 0.05 + coup * 0.36, coup == 0 ? 1.0 : 0.8);
    }
    normaliser(s);
    return s;
}

// Do mi sol mi do on a plucked string.
Signal pincee()
{
    Signal s;
    const int notes[] = {-9, -5, -2, -5, -9};
    for (int i = 0; i < 5; ++i)
        ajouter(s, cordePincee(hauteur(notes[i]), 0.55, 500u + std::uint32_t(i)), 0.05 + i * 0.24);
    normaliser(s);
    return s;
}

// Four beats, the first loud, twice: a bar of four.
Signal mesureQuatre()
{
    std::vector<double> t, v;
    for (int i = 0; i < 8; ++i) {
        t.push_back(0.05 + i * 0.19);
        v.push_back(i % 4 == 0 ? 1.0 : 0.3);
    }
    return clics(t, v);
}

} // namespace

bool ecrireSons(const QString &dossier)
{
    const struct {
        const char *nom;
        Signal signal;
    } sons[] = {
        {"morsesos.wav", morseSos()},
        {"sixnotes.wav", sixNotes()},
        {"gamme.wav", gammeMontante()},
        {"octave.wav", octave()},
        {"echo.wav", echo()},
        {"beetho5.wav", cinquieme()},
        {"odejoie.wav", odeJoie()},
        {"auclair.wav", auClair()},
        {"valse.wav", valse()},
        {"rockyou.wav", pietinement()},
        {"guitare.wav", cordesGuitare()},
        {"coucou.wav", coucou()},
        {"grillon.wav", grillon()},
        {"pic.wav", pic()},
        {"doppler.wav", doppler()},
        {"compte5.wav", compteCinq()},
        {"monte.wav", monte()},
        {"descend.wav", descend()},
        {"majeur.wav", accordMajeur()},
        {"mineur.wav", accordMineur()},
        {"frere.wav", frereJacques()},
        {"ahvous.wav", ahVous()},
        {"annivers.wav", anniversaire()},
        {"westmins.wav", westminster()},
        {"quinte.wav", quinte()},
        {"vitesse.wav", vitesse()},
        {"accel.wav", accelerando()},
        {"claps7.wav", septClaps()},
        {"staccato.wav", staccato()},
        {"trille.wav", trille()},
        {"glissand.wav", glissando()},
        {"troisnot.wav", troisNotes()},
        {"aigu.wav", plusAigue()},
        {"tambour.wav", tambour()},
        {"pincee.wav", pincee()},
        {"mesure4.wav", mesureQuatre()},
    };
    bool ok = true;
    for (const auto &son : sons)
        ok = ecrireWav(QDir(dossier).filePath(QString::fromLatin1(son.nom)), son.signal) && ok;
    return ok;
}

} // namespace medias
