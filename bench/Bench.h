// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark figures. Each figure times an operation against a baseline
// measured in the same run and prints "NAME: R x BASELINE (limit L)" with
// both sides in milliseconds. Every timed call is the first of its kind in
// a process of its own (the bench starts itself once per side and round),
// so no figure warms the allocator or the caches for another; R is the
// median of the measured side over the median of the baseline.
#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

struct BenchFigure {
    QString name;
    QString baseline; // what the ratio is against, in words
    double limit;
    // Fixtures, run untimed in every process of the figure before its side.
    std::function<void()> setUp;
    // One timed run of each side, in milliseconds (see chrono()).
    std::function<double()> baselineMs;
    std::function<double()> measuredMs;
    // Figures that time both sides in one process (a pace against its
    // nominal length, the self-check): {baseline, measured} in ms.
    std::function<std::pair<double, double>()> pairMs;
    // pairMs figures: every round in one process (a game window played
    // question after question) instead of one process per round.
    bool roundsInOneProcess = false;
    // Run once by the parent before the figure's processes: makes the
    // files both sides read and brings each to one cache state
    // (benchCacheState), so that every process meets them alike.
    std::function<void()> prepare;
};

std::vector<BenchFigure> &benchFigures();

struct BenchRegistrar {
    explicit BenchRegistrar(BenchFigure f) { benchFigures().push_back(std::move(f)); }
};

// A file operation timed at several sizes: the cost per record at the
// largest size against the cost per record at 8000 records.
struct BenchScaling {
    QString name;
    std::function<void(int records)> setUp; // untimed, in the process of each size
    std::function<void(int records)> run;   // the timed call
};

std::vector<BenchScaling> &benchScalings();

struct ScalingRegistrar {
    explicit ScalingRegistrar(BenchScaling s) { benchScalings().push_back(std::move(s)); }
};

// Milliseconds taken by one call.
double chrono(const std::function<void()> &fn);

// The folder shared by every process of one run.
QString benchFolder();
QString benchPath(const QString &name);
// A question file of `count` records with themes spread over 0..8, written
// in one write and brought to the bench's cache state (benchCacheState);
// written again when `rewrite` (the scaling pass writes every size afresh,
// so that no size has a history of its own in the page cache).
QString benchQuestionFile(int count = 32767, bool rewrite = false);
// The one cache state of every large file the figures read: on disk
// (fsync), dropped from the page cache, then read back once in order, as
// after a restart. The cache then holds it in the pieces read-ahead makes,
// whatever writes made it (one write of a whole file gets 2 MiB pieces
// where memory allows, a copy by QFile::copy 64 KiB ones): a baseline read
// and the product then meet the same pages.
void benchCacheState(const QString &path);
// The nine theme names of the bench's files, as BASE.prm in `dossier`.
void benchThemes(const QString &dossier);
// BASE.TMP in `dossier`: `nombre` copies of one short question whose good
// answer is the first, the game window's working file for the pace figures.
void benchBaseTmp(const QString &dossier, int nombre);
// A fresh copy of `source` at `target`, in the bench's cache state.
void benchFixtureCopy(const QString &source, const QString &target);

// The physical floor the file figures are measured against: plain system
// calls through one 1 MiB buffer, allocated and touched once before any
// timed part. Every baseline reads the very file its product reads, as the
// first read of a fresh process.
namespace plancher
{
// Allocates and touches the buffer; the runner calls it before any timed part.
void preparerTampon();
// read() of the whole file into the buffer.
void lecture(const QString &chemin);
// The read loop writing a new file.
void copie(const QString &source, const QString &cible);
// The copy written beside `cible`, fdatasync, renamed over it, the folder fsynced.
void copieDurable(const QString &source, const QString &cible);
} // namespace plancher
