// Benchmark figures: each times an operation against a baseline measured
// in the same run and prints "NAME: R x BASELINE (limit L)", R being the
// median ratio over several rounds.
#pragma once

#include <QString>

#include <functional>
#include <vector>

struct BenchFigure {
    QString name;
    QString baseline;  // what the ratio is against, in words
    double limit;
    // Called once before the rounds (fixtures); may be empty.
    std::function<void()> setUp;
    // One round of each; they return nothing and are timed whole.
    std::function<void()> runBaseline;
    std::function<void()> runMeasured;
    // For figures that time themselves (a pace against its nominal value):
    // returns the ratio of one round directly.
    std::function<double()> ratioOfRound;
};

std::vector<BenchFigure> &benchFigures();

// Run once all figures are done, while the application still exists: the
// place to delete windows a figure kept between rounds.
std::vector<std::function<void()>> &benchTeardowns();

struct BenchRegistrar {
    explicit BenchRegistrar(BenchFigure f) { benchFigures().push_back(std::move(f)); }
};

// A temporary folder shared by the figures of one run.
QString benchFolder();
// A question file of `count` records with themes spread over 0..8.
QString benchQuestionFile(int count = 32767);
