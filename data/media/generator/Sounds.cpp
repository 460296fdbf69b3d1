// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound effects, synthesised from decaying partials, filtered
// noise and envelopes.
#include "Media.h"
#include "Rng.h"
#include "Synthese.h"

#include <algorithm>
#include <functional>

namespace
{

// A short burst of band-passed noise: the strike of a hard object.
Signal strike(Rng &rng, double seconds, double freq, double q, double decay)
{
    Signal sig(seconds);
    Biquad bp;
    bp.bandpass(freq, q);
    for (int i = 0; i < sig.length(); ++i) {
        const double t = double(i) / kRate;
        sig.s[i] = bp(rng.bipolar()) * std::exp(-t / decay);
    }
    return sig;
}

// Drawn sword: a rising swish, then the ring of the blade.
Signal sword()
{
    Rng rng(11);
    Signal sig(1.3);
    const double impact = 0.24;
    Biquad bp;
    for (int i = 0; i < Signal::at(impact + 0.02); ++i) {
        const double t = double(i) / kRate;
        const double x = std::min(t / impact, 1.0);
        bp.bandpass(700.0 * std::pow(6.0, x), 1.8);
        const double env = x * x * (t > impact ? std::exp(-(t - impact) / 0.006) : 1.0);
        sig.s[i] += 0.8 * env * bp(rng.bipolar());
    }
    // Modes of a thin steel bar, each doubled a little sharp so they beat.
    const double base = 620.0;
    const double ratios[] = {1.0, 2.756, 5.404, 8.933};
    const double amps[] = {0.45, 0.5, 0.3, 0.15};
    const double decays[] = {0.55, 0.35, 0.22, 0.12};
    for (int k = 0; k < 4; ++k) {
        sig.partial(impact, base * ratios[k], amps[k], decays[k]);
        sig.partial(impact, base * ratios[k] * 1.004, amps[k] * 0.7, decays[k] * 0.9, 1.0);
    }
    sig.mix(strike(rng, 0.03, 5000.0, 0.8, 0.004), impact, 0.9);
    finish(sig, 0.002, 0.15);
    return sig;
}

// A small bell.
Signal ding()
{
    Rng rng(12);
    Signal sig(0.65);
    const double f = 1318.5; // E6
    sig.partial(0.0, f, 1.0, 0.2);
    sig.partial(0.0, f * 1.002, 0.4, 0.18, 0.7);
    sig.partial(0.0, f * 2.0, 0.35, 0.12);
    sig.partial(0.0, f * 2.76, 0.25, 0.07);
    sig.partial(0.0, f * 5.4, 0.1, 0.03);
    sig.mix(strike(rng, 0.01, 6000.0, 1.0, 0.002), 0.0, 0.3);
    finish(sig, 0.001, 0.08);
    return sig;
}

// A padlock snapping shut: a light tick, then the heavier clack of the shackle.
Signal lock()
{
    Rng rng(13);
    Signal sig(0.28);
    sig.mix(strike(rng, 0.01, 6500.0, 1.2, 0.0015), 0.0, 0.6);
    sig.partial(0.0, 2900.0, 0.35, 0.012);
    sig.partial(0.0, 4700.0, 0.2, 0.008);
    const double clack = 0.075;
    sig.mix(strike(rng, 0.02, 3000.0, 0.9, 0.003), clack, 1.0);
    sig.partial(clack, 1250.0, 0.6, 0.022);
    sig.partial(clack, 2350.0, 0.4, 0.016);
    sig.partial(clack, 3650.0, 0.2, 0.01);
    sig.partial(clack, 190.0, 0.5, 0.03);
    finish(sig, 0.0005, 0.05);
    return sig;
}

// Mid tom: a pitch that falls quickly to its resting note, high enough to
// carry on small speakers.
Signal toc()
{
    Rng rng(14);
    Signal sig(0.36);
    double phase = 0.0, phase2 = 0.0;
    for (int i = 0; i < sig.length(); ++i) {
        const double t = double(i) / kRate;
        const double f = 150.0 + 120.0 * std::exp(-t / 0.03);
        phase += 2.0 * kPi * f / kRate;
        phase2 += 2.0 * kPi * f * 1.59 / kRate;
        sig.s[i] =
            std::exp(-t / 0.11) * std::sin(phase) + 0.35 * std::exp(-t / 0.05) * std::sin(phase2);
    }
    Signal hit(0.02);
    Biquad lp;
    lp.lowpass(3000.0);
    for (int i = 0; i < hit.length(); ++i)
        hit.s[i] = lp(rng.bipolar()) * std::exp(-double(i) / kRate / 0.004);
    sig.mix(hit, 0.0, 0.6);
    finish(sig, 0.0005, 0.08);
    return sig;
}

// Woodblock: bright, dry and short.
Signal tic()
{
    Rng rng(15);
    Signal sig(0.13);
    sig.partial(0.0, 1720.0, 1.0, 0.028);
    sig.partial(0.0, 2630.0, 0.55, 0.018);
    sig.partial(0.0, 4200.0, 0.2, 0.008);
    sig.mix(strike(rng, 0.005, 5000.0, 1.0, 0.0008), 0.0, 0.5);
    finish(sig, 0.0003, 0.03);
    return sig;
}

// Typewriter key: the click of the key, the thud of the mechanism and the
// type bar meeting the platen a few milliseconds later.
Signal key(std::uint64_t seed, double body, double bar, double barAt)
{
    Rng rng(seed);
    Signal sig(0.09);
    sig.mix(strike(rng, 0.006, 4200.0, 1.5, 0.0012), 0.0, 0.8);
    sig.partial(0.0, body, 0.5, 0.007);
    sig.partial(0.0, body * 4.6, 0.2, 0.004);
    sig.mix(strike(rng, 0.012, bar * 2.6, 1.2, 0.002), barAt, 0.9);
    sig.partial(barAt, bar, 0.45, 0.009);
    sig.partial(barAt, bar * 2.3, 0.25, 0.005);
    finish(sig, 0.0003, 0.02);
    return sig;
}

// A page turned: the rustle of the sheet, its crackle, and the soft flap as
// it lands.
Signal page()
{
    Rng rng(16);
    Signal sig(0.6);
    const double span = 0.46;
    Biquad bp, crackleFilter, soften;
    soften.lowpass(7000.0);
    bp.bandpass(2200.0, 0.6);
    crackleFilter.bandpass(4200.0, 2.0);
    double crackle = 0.0;
    for (int i = 0; i < sig.length(); ++i) {
        const double t = double(i) / kRate;
        const double x = t / span;
        double env = x < 1.0 ? std::pow(std::sin(kPi * x), 2.0) * (0.6 + 0.4 * x) : 0.0;
        // Slow wobble of the sheet.
        env *= 0.75 + 0.25 * std::sin(2.0 * kPi * 13.0 * t + 2.0 * std::sin(2.0 * kPi * 5.0 * t));
        const double density = x < 1.0 ? 0.004 * std::sin(kPi * x) : 0.0;
        if (rng.uniform() < density)
            crackle = rng.range(0.5, 1.0) * (rng.uniform() < 0.5 ? -1.0 : 1.0);
        crackle *= 0.93;
        sig.s[i] = soften(0.55 * env * bp(rng.bipolar()) + 0.3 * crackleFilter(crackle));
    }
    sig.partial(span - 0.03, 140.0, 0.2, 0.02);
    sig.mix(strike(rng, 0.03, 900.0, 0.7, 0.006), span - 0.03, 0.3);
    finish(sig, 0.01, 0.08);
    return sig;
}

// A soft beep with a touch of odd harmonics.
Signal beep()
{
    Signal sig(0.09);
    for (int i = 0; i < sig.length(); ++i) {
        const double ph = 2.0 * kPi * 988.0 * i / kRate; // B5
        sig.s[i] = std::sin(ph) + 0.18 * std::sin(3.0 * ph) + 0.06 * std::sin(5.0 * ph);
    }
    finish(sig, 0.005, 0.025);
    return sig;
}

// An electric zap: a buzzing, falling sawtooth through a closing filter,
// a few sparks and a low thump.
Signal shock()
{
    Rng rng(17);
    Signal sig(0.6);
    double phase = 0.0, jitter = 0.0, spark = 0.0;
    Biquad tone, sparkFilter;
    sparkFilter.bandpass(3500.0, 1.5);
    for (int i = 0; i < sig.length(); ++i) {
        const double t = double(i) / kRate;
        jitter = 0.998 * jitter + 0.02 * rng.bipolar();
        const double f = (110.0 + 1500.0 * std::exp(-t / 0.1)) * (1.0 + 0.3 * jitter);
        phase += 2.0 * kPi * f / kRate;
        // Band-limited sawtooth: harmonics below 7 kHz only.
        const int harmonics = std::clamp(int(7000.0 / f), 1, 40);
        double saw = 0.0;
        for (int h = 1; h <= harmonics; ++h)
            saw += std::sin(h * phase) / h;
        tone.lowpass(600.0 + 5000.0 * std::exp(-t / 0.15), 2.5);
        const double buzz = 0.65 + 0.35 * std::sin(2.0 * kPi * 55.0 * t);
        const double env = std::min(t / 0.003, 1.0) * std::exp(-t / 0.18);
        if (rng.uniform() < 0.003 * env)
            spark = rng.bipolar();
        spark *= 0.97;
        sig.s[i] = 0.5 * env * buzz * tone(saw) + 0.5 * sparkFilter(spark);
    }
    sig.partial(0.0, 70.0, 0.5, 0.1);
    finish(sig, 0.001, 0.12);
    return sig;
}

} // namespace

bool writeSounds(const QString &dir)
{
    const std::pair<const char *, std::function<Signal()>> sounds[] = {
        {"sword1.wav", sword},
        {"ding.wav", ding},
        {"lock.wav", lock},
        {"toc2.wav", toc},
        {"tic2.wav", tic},
        {"clav1.wav", [] { return key(21, 330.0, 960.0, 0.024); }},
        {"clav2.wav", [] { return key(22, 290.0, 1150.0, 0.019); }},
        {"Livre.wav", page},
        {"beep.wav", beep},
        {"shock.wav", shock},
    };
    for (const auto &[name, make] : sounds) {
        if (!writeFile(dir, QString::fromLatin1(name), wavBytes(make())))
            return false;
    }
    return true;
}
