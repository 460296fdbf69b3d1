// SPDX-License-Identifier: GPL-3.0-or-later
// twinp.mid, the menu music: an original, cheerful tune in C major of 32
// bars at 128 beats per minute (one minute), for flute with a vibraphone
// doubling, electric piano off-beats, fingered bass and a drum kit.
#include "Media.h"
#include "Midi.h"

#include <QList>
#include <QString>

#include <cmath>
#include <stdexcept>

namespace
{

constexpr int kTicks = 480;              // per quarter note
constexpr int kBar = 4 * kTicks;         // 4/4
// 60,000,000 microseconds per minute / 128 beats = 468750.
constexpr std::uint32_t kTempo = 468750; // microseconds per quarter: 128 bpm
constexpr int kBars = 32;

// Drums uses MIDI channel index 9, the General MIDI percussion channel.
enum Channel { Melody = 0, Piano = 1, Bass = 2, Vibes = 3, Drums = 9 };

// "C#5" -> 73 (C4 is 60).
int pitch(const QString &name)
{
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // Indexed by letter minus 'A', so only uppercase A to G are valid. Tracing "C#5": steps[2] =
    // 0, '#' makes 1, octave 5 adds 12 * 6, giving 73.
    int p = steps[name.at(0).unicode() - 'A'];
    int i = 1;
    if (name.at(i) == u'#')
        ++p, ++i;
    else if (name.at(i) == u'b')
        --p, ++i;
    // The octave is read from the rest of the text; if it does not parse, toInt gives 0.
    return p + 12 * (name.mid(i).toInt() + 1);
}

struct Note {
    int start; // ticks from the start of the bar
    int length;
    int key; // -1 for a rest
};

// "E5/8 G5/4. r/2": note or rest, then its value (1, 2, 4, 8, 16), dotted
// with a final '.'.
QList<Note> phrase(const QString &text)
{
    QList<Note> notes;
    int at = 0;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(u'/');
        QString value = parts.at(1);
        const bool dotted = value.endsWith(u'.');
        if (dotted)
            value.chop(1);
        // A whole note is 1920 ticks, so "/8" gives 240, and "/4." gives 480 + 240 = 720.
        int length = 4 * kTicks / value.toInt();
        if (dotted)
            length += length / 2;
        notes.append({at, length, parts.at(0) == u"r" ? -1 : pitch(parts.at(0))});
        at += length;
    }
    // Every bar must add up to 1920 ticks; "C6/2. r/4" gives 1440 + 480.
    if (at != kBar)
        throw std::logic_error("a bar of the tune does not add up to four beats");
    return notes;
}

// The tune, one bar per entry; the first two bars are the introduction.
const char *const kMelody[kBars] = {
    // Introduction
    "r/1",
    "r/2 r/4 C5/8 D5/8",
    // A
    "E5/8 G5/8 C6/4 B5/8 A5/8 G5/4",
    "A5/8 C6/8 E6/4 D6/8 C6/8 A5/4",
    "C6/4. A5/8 F5/4 A5/4",
    "B5/8 A5/8 G5/8 A5/8 B5/4 D6/4",
    "E6/4. D6/8 C6/8 B5/8 C6/8 E6/8",
    "A5/4 r/8 A5/8 C6/8 B5/8 A5/8 E5/8",
    "F5/8 G5/8 A5/8 C6/8 A5/4 G5/8 F5/8",
    "G5/4. D5/8 G5/8 B5/8 D6/4",
    // A'
    "E5/8 G5/8 C6/4 B5/8 A5/8 G5/4",
    "A5/8 C6/8 E6/4 D6/8 C6/8 A5/4",
    "C6/4. A5/8 F5/4 A5/4",
    "B5/8 A5/8 G5/8 A5/8 B5/4 D6/4",
    "G5/8 B5/8 E6/4 D6/8 B5/8 G5/4",
    "A5/8 C6/8 E6/8 C6/8 A5/4 C6/4",
    "D6/8 C6/8 A5/8 F5/8 B5/8 D6/8 F6/8 D6/8",
    "C6/2. r/4",
    // B
    "A5/4 A5/8 C6/8 r/8 C6/8 A5/4",
    "B5/4 B5/8 D6/8 r/8 D6/8 B5/4",
    "G5/8 E5/8 G5/8 B5/8 E6/4 D6/4",
    "C6/4 B5/8 A5/8 E5/2",
    "F5/8 A5/8 D6/8 A5/8 F6/4 E6/8 D6/8",
    "B5/8 D6/8 G6/8 F6/8 D6/4 B5/4",
    "C6/8 E6/8 G6/8 E6/8 C6/8 G5/8 E5/8 G5/8",
    "F5/4 G5/4 A5/4 B5/4",
    // A again, and the ending
    "E5/8 G5/8 C6/4 B5/8 A5/8 G5/4",
    "A5/8 C6/8 E6/4 D6/8 C6/8 A5/4",
    "F5/8 A5/8 D6/4 B5/8 D6/8 G6/4",
    "E6/4 C6/4 G5/4 C6/4",
    "A5/8 C6/8 F6/4 B5/8 D6/8 G6/4",
    "C6/1",
};

// One or two chords per bar.
const char *const kChords[kBars] = {
    "C", "G",                                           // introduction
    "C", "Am", "F",    "G",  "C",   "Am", "F",    "G",  // A
    "C", "Am", "F",    "G",  "Em",  "Am", "Dm G", "C",  // A'
    "F", "G",  "Em",   "Am", "Dm",  "G",  "C",    "G7", // B
    "C", "Am", "Dm G", "C",  "F G", "C",                // A again, ending
};

struct Chord {
    int root; // pitch class
    QList<int> tones;
};

Chord chord(const QString &name)
{
    Chord c;
    // Only the first letter sets the root. Octave 4 is arbitrary because of the % 12.
    c.root = pitch(name.left(1) + QStringLiteral("4")) % 12;
    // Any 'm' in the name makes the third minor (3 semitones instead of 4).
    const bool minor = name.contains(u'm');
    c.tones = {0, minor ? 3 : 4, 7};
    if (name.endsWith(u'7'))
        c.tones.append(10);
    // Turns intervals into pitch classes; "G7" gives {7, 11, 2, 5}.
    for (int &t : c.tones)
        t = (c.root + t) % 12;
    return c;
}

// The chord tone of pitch class `pc` placed in [low, low + 11].
int place(int pc, int low)
{
    // The double modulo keeps the result non-negative when pc is below low. For example, place(0,
    // 40): (0 - 40) % 12 = -4, which becomes 8, giving 48.
    return low + ((pc - low) % 12 + 12) % 12;
}

// The bars that open the A, A', B and final sections; they get a crash.
bool sectionStart(int bar)
{
    return bar == 2 || bar == 10 || bar == 18 || bar == 26;
}
// The bar before each section start; it ends with a fill.
bool sectionEnd(int bar)
{
    return bar == 1 || bar == 9 || bar == 17 || bar == 25;
}

void addDrums(MidiTrack &t, int bar)
{
    const std::uint32_t at = std::uint32_t(bar * kBar);
    const int q = kTicks, e = kTicks / 2, s = kTicks / 4;
    enum {
        Kick = 36,
        Snare = 38,
        ClosedHat = 42,
        OpenHat = 46,
        Crash = 49,
        LowTom = 45,
        MidTom = 47,
        HighTom = 50,
        Tambourine = 54
    };
    // The last bar is a single crash with a kick, matching the held final chord.
    if (bar == kBars - 1) {
        t.note(at, q, Drums, Crash, 110);
        t.note(at, q, Drums, Kick, 110);
        return;
    }
    if (sectionStart(bar))
        t.note(at, q, Drums, Crash, 100);
    const bool fill = sectionEnd(bar);
    const int beats = fill ? 2 : 4; // a fill takes the last two beats
    for (int i = 0; i < beats * 2; ++i) {
        // Eighth-note hats over the played beats, louder on the beat. On every fourth bar (bar % 4
        // == 3), the last eighth is an open hat.
        const bool open = !fill && i == 7 && bar % 4 == 3;
        t.note(at + i * e, e, Drums, open ? OpenHat : ClosedHat, i % 2 == 0 ? 78 : 58);
    }
    t.note(at, q, Drums, Kick, 100);
    t.note(at + q, q, Drums, Snare, 88);
    if (!fill) {
        t.note(at + 2 * q, q, Drums, Kick, 96);
        t.note(at + 2 * q + e, e, Drums, Kick, 70);
        t.note(at + 3 * q, q, Drums, Snare, 90);
        // Bars 18 to 25.
        if (bar >= 18 && bar < 26) // the B section gets a tambourine
            for (int i = 0; i < 4; ++i)
                t.note(at + i * q + e, e, Drums, Tambourine, 60);
        return;
    }
    // Fill: two snare eighths on beat three, then four sixteenth toms on beat four, rising from
    // velocity 84 to 102.
    t.note(at + 2 * q, e, Drums, Snare, 80);
    t.note(at + 2 * q + e, e, Drums, Snare, 90);
    const int toms[] = {HighTom, HighTom, MidTom, LowTom};
    for (int i = 0; i < 4; ++i)
        t.note(at + 3 * q + i * s, s, Drums, toms[i], 84 + 6 * i);
}

} // namespace

bool writeMusic(const QString &dir)
{
    // The conductor track carries only the title, tempo and 4/4 time signature (denominator 2^2).
    // It must stay first in the track list.
    MidiTrack conductor, melody, vibes, piano, bass, drums;
    conductor.name("Malvido - theme du menu");
    conductor.tempo(0, kTempo);
    conductor.timeSignature(0, 4, 2);

    struct Setup {
        MidiTrack *track;
        const char *name;
        int channel, program, volume, pan;
    };
    const Setup setups[] = {
        {&melody, "Flute", Melody, 73, 110, 64}, {&vibes, "Vibraphone", Vibes, 11, 80, 84},
        {&piano, "Piano", Piano, 4, 85, 44},     {&bass, "Basse", Bass, 33, 105, 64},
        {&drums, "Batterie", Drums, 0, 100, 64},
    };
    for (const Setup &s : setups) {
        s.track->name(s.name);
        // The drum channel keeps the default kit, so it gets no program change.
        if (s.channel != Drums)
            s.track->program(0, s.channel, s.program);
        // Controllers 7, 10 and 91 are MIDI volume, pan (64 is centre) and reverb send.
        s.track->controller(0, s.channel, 7, s.volume);
        s.track->controller(0, s.channel, 10, s.pan);
        s.track->controller(0, s.channel, 91, 40); // a little reverb
    }

    for (int bar = 0; bar < kBars; ++bar) {
        const std::uint32_t at = std::uint32_t(bar * kBar);
        // The vibraphone doubles the flute in A' (bars 10 to 17) and from bar 26 to the end.
        const bool doubled = (bar >= 10 && bar < 18) || bar >= 26;
        for (const Note &n : phrase(QString::fromLatin1(kMelody[bar]))) {
            if (n.key < 0)
                continue;
            // Notes starting on a beat are accented.
            const int velocity = n.start % kTicks == 0 ? 100 : 86;
            // Notes are cut to 90% for separation, except in the last bar. For example, an eighth
            // becomes 216 ticks.
            const auto length = std::uint32_t(bar == kBars - 1 ? n.length : n.length * 9 / 10);
            melody.note(at + n.start, length, Melody, n.key, velocity);
            if (doubled)
                vibes.note(at + n.start, length, Vibes, n.key, 64);
        }

        const QStringList names = QString::fromLatin1(kChords[bar]).split(u' ');
        // One chord fills 1920 ticks; two chords get 960 each.
        const int span = kBar / int(names.size());
        for (int k = 0; k < names.size(); ++k) {
            const Chord c = chord(names.at(k));
            const std::uint32_t from = at + std::uint32_t(k * span);
            const int root = place(c.root, 40); // E2..D#3
            // The fifth is placed within the octave above the root.
            const int fifth = place((c.root + 7) % 12, root);
            // The last bar holds the whole chord and the root bass for the full bar. `continue`
            // skips the off-beat pattern.
            if (bar == kBars - 1) {
                for (int pc : c.tones)
                    piano.note(from, kBar, Piano, place(pc, 55), 80);
                bass.note(from, kBar, Bass, root, 100);
                continue;
            }
            // Off-beat chords: the bounce of the tune.
            for (int off = kTicks / 2; off < span; off += kTicks)
                for (int pc : c.tones)
                    piano.note(from + off, kTicks * 3 / 10, Piano, place(pc, 55), 64);
            // With one chord per bar, the bass plays the root, a short root pickup after beat two,
            // the fifth on beat three and the third on beat four. With two chords, it plays root
            // then fifth in each half.
            if (names.size() == 1) {
                // tones.at(1) is the third of the chord.
                const int third = place(c.tones.at(1), root);
                bass.note(from, kTicks * 14 / 10, Bass, root, 100);
                bass.note(from + kTicks * 3 / 2, kTicks * 4 / 10, Bass, root, 80);
                bass.note(from + 2 * kTicks, kTicks * 9 / 10, Bass, fifth, 92);
                bass.note(from + 3 * kTicks, kTicks * 9 / 10, Bass, third, 86);
            } else {
                bass.note(from, kTicks * 9 / 10, Bass, root, 100);
                bass.note(from + kTicks, kTicks * 9 / 10, Bass, fifth, 88);
            }
        }
        addDrums(drums, bar);
    }

    // Track order sets the chunk order in the file; the conductor comes first.
    const QByteArray bytes = midiFile({conductor, melody, vibes, piano, bass, drums}, kTicks);
    return writeFile(dir, QStringLiteral("twinp.mid"), bytes);
}
