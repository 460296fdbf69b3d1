// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud. The engine starts in the background (its first start takes
// seconds), a reading never holds the program, and an engine that cannot
// speak (no voice, no audio server) is found out and said once: the game
// then goes on without it.
#pragma once

#include <QString>

#include <functional>

class Voix
{
  public:
    virtual ~Voix() = default;

    // Starts the engine ahead of its first reading; harmless when repeated.
    virtual void preparer() = 0;
    // Reads `texte` (made ready for the voice). `fini` runs on the
    // interface's thread once, when the reading ends, is stopped or is
    // given up; at once when the voice is not available.
    virtual void dire(const QString &texte, std::function<void()> fini) = 0;
    // Stops the reading in progress (its `fini` runs).
    virtual void taire() = 0;
    // Why the voice cannot read, in French; empty while it can or while it
    // is still starting. Given once: the next call returns it empty.
    virtual QString prendreProbleme() = 0;
    // False once the voice is known not to work.
    virtual bool disponible() const = 0;
    // How long the engine took to start, in ms; -1 until it has started.
    virtual qint64 demarrageMs() const { return -1; }
};

// The voice of a program that reads nothing aloud.
class SansVoix : public Voix
{
  public:
    void preparer() override {}
    void dire(const QString &, std::function<void()> fini) override
    {
        if (fini)
            fini();
    }
    void taire() override {}
    QString prendreProbleme() override { return {}; }
    bool disponible() const override { return false; }

    static SansVoix &instance()
    {
        static SansVoix v;
        return v;
    }
};
