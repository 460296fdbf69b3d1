// SPDX-License-Identifier: GPL-3.0-or-later
// A Standard MIDI File writer (format 1): tracks of timed events, written
// with running delta times.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

class MidiTrack
{
  public:
    void name(const QByteArray &text) { meta(0, 0x03, text); }
    void tempo(std::uint32_t tick, std::uint32_t microsPerQuarter);
    void timeSignature(std::uint32_t tick, int numerator, int denominatorPower);
    void program(std::uint32_t tick, int channel, int program);
    void controller(std::uint32_t tick, int channel, int controller, int value);
    // A note from `tick` lasting `length` ticks.
    void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);

    // The track chunk ("MTrk"), its events sorted by time, note-offs first
    // at equal times, and closed by an end-of-track event.
    QByteArray chunk() const;

  private:
    struct Event {
        std::uint32_t tick;
        int order; // at equal ticks: 0 note-off, 1 everything else
        QByteArray bytes;
    };
    void meta(std::uint32_t tick, int type, const QByteArray &data);
    std::vector<Event> events_;
};

QByteArray midiFile(const std::vector<MidiTrack> &tracks, int ticksPerQuarter);
