// SPDX-License-Identifier: GPL-3.0-or-later
// Sound synthesis helpers: signals, filters, levels, and the WAV bytes of a
// finished signal (mono, 16-bit PCM, through the data generators' writer).
#pragma once

#include <QByteArray>

#include <cmath>
#include <vector>

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A mono signal of `seconds` length, samples in [-1, 1] once finished.
struct Signal {
    explicit Signal(double seconds) : s(std::size_t(std::lround(seconds * kRate)), 0.0) {}
    std::vector<double> s;

    int length() const { return int(s.size()); }
    static int at(double seconds) { return int(std::lround(seconds * kRate)); }

    // Adds a decaying sine partial starting at `start` seconds.
    void partial(double start, double freq, double amp, double decay, double phase = 0.0);
    // Adds `other` scaled by `gain`, starting at `start` seconds.
    void mix(const Signal &other, double start, double gain = 1.0);
};

// Second-order filter (RBJ cookbook), coefficients settable at every sample.
class Biquad
{
  public:
    void bandpass(double freq, double q);
    void lowpass(double freq, double q = 0.7071);
    void highpass(double freq, double q = 0.7071);
    double operator()(double x);

  private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Makes a signal ready to write: removes any DC offset, fades both ends to
// silence (`fadeIn`, `fadeOut` in seconds) and scales it so that its peak
// stays at or below -3 dBFS and its loudest 50 ms are near -14 dBFS RMS.
void finish(Signal &sig, double fadeIn = 0.002, double fadeOut = 0.02);

// The bytes of a RIFF/WAVE file holding the signal as 16-bit PCM at kRate.
QByteArray wavBytes(const Signal &sig);
