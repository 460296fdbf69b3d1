// SPDX-License-Identifier: GPL-3.0-or-later
// The game's delivered sounds, music, pictures, icons and tips, as the build
// lays them out in the program directory.
#include "Cp1252.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>
#include <map>

namespace
{

// The tests run from <build>/tests; the program directory is <build>/Malvido.
QString programFile(const QString &name)
{
    // Resolved from the test executable's directory and never checked for existence; a missing
    // file surfaces later as empty bytes.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Malvido"))
        .filePath(name);
}

QByteArray readAll(const QString &name)
{
    // An unopenable file gives an empty array, so the readers below treat it like a malformed one:
    // readWav leaves rate at 0 and readMidi leaves ok false.
    QFile f(programFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only the first channel is kept, so seconds() is frames over rate; a rate of 0 (a failed read)
// gives 0 seconds instead of dividing by zero.
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<double> samples; // first channel, in [-1, 1]
    double seconds() const { return rate ? double(samples.size()) / rate : 0.0; }
};

// Reads a PCM WAV file chunk by chunk; leaves `rate` at 0 when it is not one.
Wav readWav(const QByteArray &b)
{
    Wav w;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return w;
    auto u16 = [&b](qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    auto u32 = [&b](qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    int format = 0, rate = 0;
    // Each chunk is a 4-byte id and a little-endian 4-byte size, then its data padded to an even
    // length: a 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = u32(at + 4);
        // A chunk claiming more bytes than remain ends the read, returning w as it stands.
        if (at + 8 + size > b.size())
            return w;
        // The PCM format block holds the format code at +8, channels at +10, sample rate at +12
        // and, after byte rate and block align, bits per sample at +22.
        if (id == "fmt " && size >= 16) {
            format = u16(at + 8);
            w.channels = u16(at + 10);
            rate = int(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (id == "data" && format == 1 && w.bits == 16 && w.channels > 0) {
            // Steps one frame of 2 × channels bytes and keeps its first sample: stereo advances 4
            // bytes. Dividing by 32768 maps -32768..32767 onto [-1, 1).
            for (qsizetype i = at + 8; i + 2 * w.channels <= at + 8 + size; i += 2 * w.channels)
                w.samples.push_back(qint16(u16(i)) / 32768.0);
            w.rate = rate;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// A rough pitch: sign changes between neighbours (zero counts as positive) per second. A pure tone
// of f Hz crosses 2f times a second, so 800 is about 400 Hz.
int zeroCrossingsPerSecond(const Wav &w)
{
    int n = 0;
    for (std::size_t i = 1; i < w.samples.size(); ++i)
        n += (w.samples[i - 1] < 0) != (w.samples[i] < 0);
    return int(n / w.seconds());
}

// What a Standard MIDI File holds, as far as the length and voices go.
struct Midi {
    bool ok = false;
    int format = -1, tracks = 0, division = 0;
    double seconds = 0; // to the last event, following tempo changes
    std::map<int, int> notesPerChannel;
};

// A MIDI variable-length number: 7 bits per byte, high bit set while more follow, at most four
// bytes. Bytes 0x81 0x00 give (1 << 7) | 0 = 128. `at` moves past what was read.
std::uint32_t varLen(const QByteArray &b, qsizetype &at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && at < b.size(); ++i) {
        const quint8 c = quint8(b[at++]);
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80))
            break;
    }
    return v;
}

Midi readMidi(const QByteArray &b)
{
    Midi m;
    // The header chunk must be "MThd" of length 6; format, track count and division (ticks per
    // quarter note) are big-endian 16-bit values.
    if (b.size() < 14 || !b.startsWith("MThd") || qFromBigEndian<quint32>(b.constData() + 4) != 6)
        return m;
    m.format = qFromBigEndian<quint16>(b.constData() + 8);
    const int declared = qFromBigEndian<quint16>(b.constData() + 10);
    m.division = qFromBigEndian<quint16>(b.constData() + 12);
    // Tempo in microseconds per quarter note, keyed by tick and merged from every track; 500000 is
    // the standard's default until a tempo event says otherwise.
    std::map<std::uint32_t, std::uint32_t> tempos{{0, 500000}};
    std::uint32_t lastTick = 0;
    qsizetype at = 14;
    while (at + 8 <= b.size()) {
        if (b.mid(at, 4) != "MTrk")
            return m;
        const qsizetype end = at + 8 + qFromBigEndian<quint32>(b.constData() + at + 4);
        if (end > b.size())
            return m;
        at += 8;
        std::uint32_t tick = 0;
        quint8 status = 0;
        bool ended = false;
        while (at < end && !ended) {
            tick += varLen(b, at);
            // Running status: a data byte with its high bit clear reuses the previous status, so
            // status changes only on a byte with the high bit set.
            if (quint8(b[at]) & 0x80)
                status = quint8(b[at++]);
            // Meta event: a type, a length, then its bytes. Type 0x51 carries a 3-byte big-endian
            // tempo; type 0x2F ends the track.
            if (status == 0xFF) {
                const int type = quint8(b[at++]);
                const std::uint32_t len = varLen(b, at);
                if (type == 0x51 && len == 3)
                    tempos[tick] =
                        (quint8(b[at]) << 16) | (quint8(b[at + 1]) << 8) | quint8(b[at + 2]);
                ended = type == 0x2F;
                at += len;
            } else if (status == 0xF0 || status == 0xF7) {
                at += varLen(b, at);
            } else {
                // A note-on with velocity 0 counts as a note-off and is not counted. Program
                // change and channel pressure carry one data byte, other channel messages two.
                const int kind = status & 0xF0;
                if (kind == 0x90 && quint8(b[at + 1]) > 0)
                    ++m.notesPerChannel[status & 0x0F];
                at += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            }
        }
        // A track that never ended, or overran its chunk, stops the parse with ok still false.
        if (!ended || at != end)
            return m;
        lastTick = std::max(lastTick, tick);
        ++m.tracks;
    }
    // Each span between tempo changes lasts ticks × tempo / division microseconds: 960 ticks at
    // 500000 with division 480 give 960 × 500000 / 480 / 1e6 = 1 s. Changes after the last event
    // are ignored.
    std::uint32_t tick = 0, tempo = 500000;
    for (const auto &[when, value] : tempos) {
        if (when > lastTick)
            break;
        m.seconds += double(when - tick) * tempo / m.division / 1e6;
        tick = when;
        tempo = value;
    }
    m.seconds += double(lastTick - tick) * tempo / m.division / 1e6;
    m.ok = m.tracks == declared && at == b.size();
    return m;
}

} // namespace

TEST(MediaFiles, SoundsAreShortCleanPcmAtOneLevel)
{
    for (const char *name : {"sword1.wav", "ding.wav", "lock.wav", "toc2.wav", "tic2.wav",
                             "clav1.wav", "clav2.wav", "Livre.wav", "beep.wav", "shock.wav"}) {
        SCOPED_TRACE(name);
        const Wav w = readWav(readAll(QString::fromLatin1(name)));
        // An ASSERT here stops the whole test at the first file that is not 16-bit-capable PCM,
        // since the checks below need samples.
        ASSERT_TRUE(w.rate == 22050 || w.rate == 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GT(w.seconds(), 0.05);
        EXPECT_LT(w.seconds(), 3.0);
        double peak = 0;
        for (double s : w.samples)
            peak = std::max(peak, std::abs(s));
        // -2.9 dB is a peak of about 0.716 and -14 dB about 0.2; a silent file gives log10(0) =
        // -inf and fails the lower bound.
        const double peakDb = 20 * std::log10(peak);
        EXPECT_LE(peakDb, -2.9);  // headroom, never clipped
        EXPECT_GE(peakDb, -14.0); // and not lost in the mix
        // Faded in and out: no click at either end.
        EXPECT_LT(std::abs(w.samples.front()), 0.01);
        EXPECT_LT(std::abs(w.samples.back()), 0.01);
    }
}

TEST(MediaFiles, JingleDrumsAreALowAndAHighSound)
{
    const Wav toc = readWav(readAll(QStringLiteral("toc2.wav")));
    const Wav tic = readWav(readAll(QStringLiteral("tic2.wav")));
    ASSERT_GT(toc.rate, 0);
    ASSERT_GT(tic.rate, 0);
    // Below 800 crossings a second is under about 400 Hz; above 2000 is over about 1000 Hz.
    EXPECT_LT(zeroCrossingsPerSecond(toc), 800);
    EXPECT_GT(zeroCrossingsPerSecond(tic), 2000);
}

TEST(MediaFiles, MenuMusicIsAboutAMinuteOfSeveralVoicesAndDrums)
{
    const Midi m = readMidi(readAll(QStringLiteral("twinp.mid")));
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.format, 1);
    EXPECT_GE(m.tracks, 4);
    // Seconds run to the last event of any track, so trailing silence without events does not
    // count.
    EXPECT_NEAR(m.seconds, 60.0, 5.0);
    // Channel 9 counted from zero is the General MIDI percussion channel; the ASSERT keeps at()
    // from throwing when it has no notes.
    ASSERT_TRUE(m.notesPerChannel.count(9));
    EXPECT_GT(m.notesPerChannel.at(9), 100); // drums on the percussion channel
    int voiced = 0;
    for (const auto &[channel, notes] : m.notesPerChannel)
        voiced += channel != 9 && notes > 20;
    EXPECT_GE(voiced, 2); // melody and bass at least
}

TEST(MediaFiles, PicturesLoadAtTheirSizes)
{
    struct Picture {
        const char *name, *format;
        int width, height;
        bool transparentCorner;
    };
    const Picture pictures[] = {
        {"fondvitral1.jpg", "jpeg", 1280, 1024, false},
        {"fondvitral2.jpg", "jpeg", 1024, 768, false},
        {"fondvitral3.jpg", "jpeg", 800, 600, false},
        {"decor_options.jpg", "jpeg", 200, 480, false},
        {"surprise.jpg", "jpeg", 200, 150, false},
        {"etoile.gif", "gif", 32, 32, true},
        {"bebe150.gif", "gif", 96, 96, true},
        {"bebe151.gif", "gif", 96, 96, true},
        {"bebe152.gif", "gif", 96, 96, true},
        {"bebe153.gif", "gif", 96, 96, true},
        {"bebe154.gif", "gif", 96, 96, true},
        {"bebe155.gif", "gif", 96, 96, true},
        {"eclair.gif", "gif", 32, 32, true},
        {"bouclier.gif", "gif", 32, 32, true},
        {"cadenas.gif", "gif", 48, 48, true},
        {"fleche_haut.gif", "gif", 32, 48, true},
        {"fleche_bas.gif", "gif", 32, 48, true},
        {"malvidojeu.png", "png", 256, 256, true},
        {"malvidojeu-128.png", "png", 128, 128, true},
        {"malvidojeu-48.png", "png", 48, 48, true},
        {"malvidoedit.png", "png", 256, 256, true},
        {"malvidoedit-128.png", "png", 128, 128, true},
        {"malvidoedit-48.png", "png", 48, 48, true},
    };
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.name);
        QImageReader reader(programFile(QString::fromLatin1(p.name)));
        EXPECT_EQ(reader.format(), QByteArray(p.format));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(image.size(), QSize(p.width, p.height));
        // JPEG pictures have no alpha, so their corner reads opaque and matches false.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)) == 0, p.transparentCorner);
    }
    // The animation moves, and the two arrows point opposite ways.
    EXPECT_NE(QImage(programFile(QStringLiteral("bebe150.gif"))),
              QImage(programFile(QStringLiteral("bebe153.gif"))));
    const QImage up(programFile(QStringLiteral("fleche_haut.gif")));
    // mirrored(false, true) flips top to bottom, so the down arrow must equal the up arrow upside
    // down, pixel for pixel.
    EXPECT_EQ(QImage(programFile(QStringLiteral("fleche_bas.gif"))), up.mirrored(false, true));
}

TEST(MediaFiles, ScalableIconsAreSvgDocuments)
{
    for (const char *name : {"malvidojeu.svg", "malvidoedit.svg"}) {
        SCOPED_TRACE(name);
        QXmlStreamReader xml(readAll(QString::fromLatin1(name)));
        // The first element must be the root svg with exactly this viewBox; path elements are then
        // counted at any depth.
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name(), QStringLiteral("svg"));
        EXPECT_EQ(xml.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 256 256"));
        int paths = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QStringLiteral("path"))
                ++paths;
        // Checked after reading to the end, so a truncated or malformed document fails.
        EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
        EXPECT_GT(paths, 5);
    }
}

TEST(MediaFiles, TipsAreWindows1252LinesEndedByCrLf)
{
    const QByteArray bytes = readAll(QStringLiteral("conseils.txt"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Dropping the final '\n' keeps split from yielding an empty last piece: "a\r\nb\r\n" becomes
    // "a\r", "b\r".
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    EXPECT_GE(lines.size(), 30);
    for (const QByteArray &line : lines) {
        SCOPED_TRACE(line.constData());
        ASSERT_TRUE(line.endsWith('\r')); // every line ends with CR LF
        const QByteArray tip = line.chopped(1);
        EXPECT_FALSE(cp1252::trimmed(cp1252::decode(tip)).isEmpty());
        for (char c : tip) {
            const quint8 u = quint8(c);
            EXPECT_GE(u, 0x20); // no stray control character
            // These five bytes have no character assigned in Windows-1252.
            EXPECT_TRUE(u != 0x81 && u != 0x8D && u != 0x8F && u != 0x90 && u != 0x9D);
        }
    }
    // Written in Windows-1252, not UTF-8: accented letters are single bytes.
    const QString text = cp1252::decode(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("réponse")));
    // UTF-8 é is bytes C3 A9, and C3 read as Windows-1252 is Ã, so its presence would mean the
    // file was saved as UTF-8.
    EXPECT_FALSE(text.contains(QStringLiteral("Ã")));
}
