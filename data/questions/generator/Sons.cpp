#include "Medias.h"

#include <QDir>
#include <QFile>
#include <QtMath>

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
    QByteArray donnees;
    donnees.reserve(int(s.size()) * 2);
    for (double v : s) {
        const double x = qBound(-1.0, v * Niveau, 1.0);
        const auto e = static_cast<std::int16_t>(qRound(x * 32767));
        donnees.append(char(e & 0xFF));
        donnees.append(char((e >> 8) & 0xFF));
    }
    auto u32 = [](QByteArray &b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray &b, std::uint16_t v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    };
    QByteArray wav("RIFF");
    u32(wav, 36 + donnees.size());
    wav += "WAVEfmt ";
    u32(wav, 16);
    u16(wav, 1); // PCM
    u16(wav, 1); // mono
    u32(wav, Frequence);
    u32(wav, Frequence * 2);
    u16(wav, 2);
    u16(wav, 16);
    wav += "data";
    u32(wav, donnees.size());
    wav += donnees;

    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(chemin), qPrintable(f.errorString()));
        return false;
    }
    return true;
}

double hauteur(int demiTonsDepuisLa)
{
    return 440.0 * std::pow(2.0, demiTonsDepuisLa / 12.0);
}

// S O S in Morse code: dot 65 ms, dash three dots, one dot between signs,
// three between letters.
Signal morseSos()
{
    const double point = 0.065;
    Signal s;
    silence(s, 0.05);
    const char *lettres[] = {"...", "---", "..."};
    for (int l = 0; l < 3; ++l) {
        for (const char *c = lettres[l]; *c; ++c) {
            note(s, 800, *c == '.' ? point : 3 * point);
            silence(s, point);
        }
        silence(s, 2 * point);
    }
    return s;
}

// A short tune of six notes, evenly spaced.
Signal sixNotes()
{
    Signal s;
    silence(s, 0.05);
    const int melodie[] = {-9, -5, -2, 0, -2, 3}; // C E G A G C
    for (int d : melodie) {
        note(s, hauteur(d), 0.20);
        silence(s, 0.08);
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
        note(s, hauteur(d), 0.18);
        silence(s, 0.03);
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

} // namespace

bool ecrireSons(const QString &dossier)
{
    const struct {
        const char *nom;
        Signal signal;
    } sons[] = {
        {"morsesos.wav", morseSos()}, {"sixnotes.wav", sixNotes()}, {"gamme.wav", gammeMontante()},
        {"octave.wav", octave()},     {"echo.wav", echo()},
    };
    bool ok = true;
    for (const auto &son : sons)
        ok = ecrireWav(QDir(dossier).filePath(QString::fromLatin1(son.nom)), son.signal) && ok;
    return ok;
}

} // namespace medias
