// SPDX-License-Identifier: GPL-3.0-or-later
#include "Midi.h"

#include <algorithm>

namespace
{

// Writes a MIDI variable-length number: 7 bits per byte, high group first, with the top bit set on
// every byte but the last. The buffer is filled low group first and then emptied backwards. For
// example, 480 (0x1E0) stores 0x60 and then 0x83, and appends 0x83 0x60. A 32-bit value needs at
// most five groups.
void appendVarLen(QByteArray &out, std::uint32_t value)
{
    char bytes[5];
    int n = 0;
    bytes[n++] = char(value & 0x7F);
    while ((value >>= 7) != 0)
        bytes[n++] = char(0x80 | (value & 0x7F));
    while (n > 0)
        out.append(bytes[--n]);
}

// Appends the low `size` bytes of value, most significant first; higher bits are dropped.
void appendBig(QByteArray &out, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

// A meta event is 0xFF, its type, the data length as a variable-length number, then the data. It
// sorts with order 1, like every event except note-offs.
void MidiTrack::meta(std::uint32_t tick, int type, const QByteArray &data)
{
    QByteArray b;
    b.append(char(0xFF));
    b.append(char(type));
    appendVarLen(b, std::uint32_t(data.size()));
    b.append(data);
    events_.push_back({tick, 1, b});
}

void MidiTrack::tempo(std::uint32_t tick, std::uint32_t microsPerQuarter)
{
    QByteArray d;
    // Tempo data is three bytes, so only values up to 0xFFFFFF survive.
    appendBig(d, microsPerQuarter, 3);
    meta(tick, 0x51, d);
}

void MidiTrack::timeSignature(std::uint32_t tick, int numerator, int denominatorPower)
{
    QByteArray d;
    d.append(char(numerator));
    d.append(char(denominatorPower));
    d.append(char(24)); // MIDI clocks per metronome click
    d.append(char(8));  // 32nd notes per quarter
    meta(tick, 0x58, d);
}

void MidiTrack::program(std::uint32_t tick, int channel, int program)
{
    QByteArray b;
    // The channel is ORed into the low nibble of the status byte, so it must be 0 to 15.
    b.append(char(0xC0 | channel));
    b.append(char(program));
    events_.push_back({tick, 1, b});
}

void MidiTrack::controller(std::uint32_t tick, int channel, int controller, int value)
{
    QByteArray b;
    b.append(char(0xB0 | channel));
    b.append(char(controller));
    b.append(char(value));
    events_.push_back({tick, 1, b});
}

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity)
{
    QByteArray on;
    on.append(char(0x90 | channel));
    on.append(char(key));
    on.append(char(velocity));
    events_.push_back({tick, 1, on});
    QByteArray off;
    off.append(char(0x80 | channel));
    off.append(char(key));
    off.append(char(0x40));
    // The note-off gets order 0, so a note ending at the same tick another starts is released
    // first and cannot cut off the new one.
    events_.push_back({tick + length, 0, off});
}

QByteArray MidiTrack::chunk() const
{
    // Sorting a copy keeps the method const and repeatable; stable_sort keeps insertion order
    // among events with equal tick and order.
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event &a, const Event &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray body;
    std::uint32_t now = 0;
    for (const Event &e : sorted) {
        // Delta time since the previous event; the sort makes it never negative.
        appendVarLen(body, e.tick - now);
        body.append(e.bytes);
        now = e.tick;
    }
    appendVarLen(body, 0);
    body.append("\xFF\x2F\x00", 3);

    QByteArray out("MTrk");
    // The chunk length counts only the body, not the eight header bytes.
    appendBig(out, std::uint32_t(body.size()), 4);
    return out + body;
}

QByteArray midiFile(const std::vector<MidiTrack> &tracks, int ticksPerQuarter)
{
    // Header chunk of length 6: format, track count and ticks per quarter, each as two big-endian
    // bytes.
    QByteArray out("MThd");
    appendBig(out, 6, 4);
    appendBig(out, 1, 2); // format 1: simultaneous tracks
    appendBig(out, std::uint32_t(tracks.size()), 2);
    appendBig(out, std::uint32_t(ticksPerQuarter), 2);
    for (const MidiTrack &t : tracks)
        out += t.chunk();
    return out;
}
