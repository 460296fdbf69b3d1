// SPDX-License-Identifier: GPL-3.0-or-later
#include "Synthese.h"

#include "Wav.h"

#include <algorithm>
#include <cstdint>

// Adds a sine that starts at `start`, with its phase counted from that point. It skips samples
// before time zero and stops once the envelope falls below 1e-5, about 11.5 decay constants.
void Signal::partial(double start, double freq, double amp, double decay, double phase)
{
    const int first = at(start);
    const double w = 2.0 * kPi * freq / kRate;
    for (int i = std::max(first, 0); i < length(); ++i) {
        const double t = double(i - first) / kRate;
        const double env = std::exp(-t / decay);
        if (env < 1e-5)
            break;
        s[i] += amp * env * std::sin(w * (i - first) + phase);
    }
}

// Adds `other` scaled by gain from `start`. Samples that land outside this signal, including
// before a negative start, are dropped.
void Signal::mix(const Signal &other, double start, double gain)
{
    const int first = at(start);
    for (int i = 0; i < other.length(); ++i) {
        const int j = first + i;
        if (j >= 0 && j < length())
            s[j] += gain * other.s[i];
    }
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 lets operator() apply the difference equation with a0 taken as 1.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::bandpass(double freq, double q)
{
    // The frequency is clamped to 0.45 of the sample rate so that w stays below pi.
    const double w = 2.0 * kPi * std::min(freq, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
}

void Biquad::lowpass(double freq, double q)
{
    const double w = 2.0 * kPi * std::min(freq, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::highpass(double freq, double q)
{
    const double w = 2.0 * kPi * std::min(freq, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

double Biquad::operator()(double x)
{
    // Direct-form update. The state survives coefficient changes, so callers can sweep a filter
    // per sample without clicks from reset history.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void finish(Signal &sig, double fadeIn, double fadeOut)
{
    auto &s = sig.s;
    const int n = sig.length();
    // An empty signal returns at once, which also keeps the window length below from being zero.
    if (n == 0)
        return;

    // A gentle 20 Hz high-pass takes out any offset a decaying partial left.
    Biquad dc;
    dc.highpass(20.0);
    for (double &x : s)
        x = dc(x);

    // The fade is at least one sample long, so the divisor is never zero.
    const int in = std::max(1, Signal::at(fadeIn));
    for (int i = 0; i < std::min(in, n); ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    const int out = std::max(1, Signal::at(fadeOut));
    for (int i = 0; i < std::min(out, n); ++i)
        s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);

    double peak = 0.0;
    for (double x : s)
        peak = std::max(peak, std::abs(x));
    // Sliding 50 ms sum of squares finds the loudest stretch of the sound.
    const int window = std::min(n, Signal::at(0.05));
    double sum = 0.0;
    for (int i = 0; i < window; ++i)
        sum += s[i] * s[i];
    double loudest = sum;
    for (int i = window; i < n; ++i) {
        sum += s[i] * s[i] - s[i - window] * s[i - window];
        loudest = std::max(loudest, sum);
    }
    const double rms = std::sqrt(loudest / window);
    // A silent signal is left as it is, since both targets would divide by zero.
    if (peak <= 0.0)
        return;
    const double peakTarget = std::pow(10.0, -3.0 / 20.0);
    const double rmsTarget = std::pow(10.0, -14.0 / 20.0);
    // Uses the smaller gain of two: one reaches a -3 dBFS peak, the other a -14 dB RMS over the
    // loudest window.
    const double gain = std::min(peakTarget / peak, rmsTarget / rms);
    for (double &x : s)
        x *= gain;
}

QByteArray wavBytes(const Signal &sig)
{
    std::vector<std::int16_t> echantillons;
    echantillons.reserve(sig.s.size());
    for (double x : sig.s)
        echantillons.push_back(std::int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0)));
    return wav::octetsMono16(echantillons, kRate);
}
