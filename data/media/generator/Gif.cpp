// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gif.h"
#include "Media.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace
{

// One distinct opaque colour of the image, as red, green and blue in c, with count the number of
// pixels that have it.
struct Colour {
    std::array<int, 3> c;
    long count;
};

// A box of the colour histogram, split at the weighted median of its
// longest side until there are enough boxes.
struct Box {
    std::vector<Colour> colours;
    // Returns the widest of the three channel ranges and stores its channel in *axis. The strict >
    // keeps the lower channel on ties, so red wins over green over blue. A box holding a single
    // colour returns 0 with axis red.
    int longestSide(int *axis) const
    {
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255, hi = 0;
            for (const Colour &c : colours) {
                lo = std::min(lo, c.c[a]);
                hi = std::max(hi, c.c[a]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                *axis = a;
            }
        }
        return best;
    }
    // The number of pixels the box covers, used both for the split score and for weighting the
    // mean.
    long weight() const
    {
        long w = 0;
        for (const Colour &c : colours)
            w += c.count;
        return w;
    }
    QRgb mean() const
    {
        double sum[3] = {0, 0, 0};
        const double w = double(weight());
        for (const Colour &c : colours)
            for (int a = 0; a < 3; ++a)
                sum[a] += double(c.c[a]) * double(c.count);
        // Adding 0.5 before truncating rounds each channel to the nearest integer; an empty box
        // would divide by zero, but the split below never creates one.
        return qRgb(int(sum[0] / w + 0.5), int(sum[1] / w + 0.5), int(sum[2] / w + 0.5));
    }
};

// Squared channel differences weighted 3:4:2, compared only against each other, so no square root
// is needed.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    // Weighted for the eye: green differences show most.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// LZW codes packed into bytes, least significant bit first.
class BitWriter
{
  public:
    void put(int code, int bits)
    {
        // Codes are OR-ed in above the bits still pending; at most 7 bits wait between calls and
        // codes are at most 12 bits wide, so the 32-bit accumulator never overflows.
        acc_ |= quint32(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.append(char(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // Flushes the last partial byte, padding its high bits with zeros; the writer is meant to be
    // finished once this is called.
    QByteArray done()
    {
        if (count_ > 0)
            out_.append(char(acc_ & 0xFF));
        return out_;
    }

  private:
    QByteArray out_;
    quint32 acc_ = 0;
    int count_ = 0;
};

QByteArray lzw(const QByteArray &pixels, int minCodeSize)
{
    // Following GIF, the code just past the literal pixel values means "clear" and the next one
    // means "end"; new table codes start right after these two.
    const int clear = 1 << minCodeSize, end = clear + 1;
    BitWriter bits;
    // Keys pack a 12-bit prefix code above the 8-bit next pixel, so every string seen so far maps
    // to its code through a single integer.
    std::unordered_map<quint32, int> table; // (prefix code << 8 | byte) -> code
    int next = end + 1, width = minCodeSize + 1;
    auto reset = [&] {
        table.clear();
        next = end + 1;
        width = minCodeSize + 1;
    };
    // A clear code opens the stream, as GIF decoders expect the table to start empty.
    bits.put(clear, width);
    int prefix = -1;
    for (char ch : pixels) {
        const int k = quint8(ch);
        // The first pixel only becomes the starting prefix; nothing is written until the string
        // can no longer be extended.
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | quint32(k);
        const auto found = table.find(key);
        // A known string keeps growing; the longest match is written only when the next pixel
        // breaks it.
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        // The prefix is written at the current width before any widening, so the decoder reads it
        // at the width it expects.
        bits.put(prefix, width);
        if (next < 4096) {
            table.emplace(key, next);
            // Once the code just assigned reaches 1 << width, later codes need one more bit; GIF
            // caps the width at 12 bits (4096 codes).
            if (next == (1 << width) && width < 12)
                ++width;
            ++next;
        } else {
            // With all 4096 codes used, a clear code resets both sides' tables and the width goes
            // back to minCodeSize + 1.
            bits.put(clear, width);
            reset();
        }
        prefix = k;
    }
    // An empty pixel array leaves prefix at -1, so only the clear and end codes are written.
    if (prefix >= 0)
        bits.put(prefix, width);
    bits.put(end, width);
    return bits.done();
}

void put16(QByteArray &out, int v)
{
    // GIF stores 16-bit numbers low byte first.
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

} // namespace

IndexedImage quantise(const QImage &source, int maxColours)
{
    // Conversion to ARGB32 lets both pixel loops read each scan line as plain QRgb values,
    // whatever the source format.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedImage result;
    result.width = image.width();
    result.height = image.height();

    std::unordered_map<QRgb, long> histogram;
    bool anyTransparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pixels below half alpha become transparent; the rest are made fully opaque, so
            // colours that differ only in alpha count as one entry.
            if (qAlpha(line[x]) < 128)
                anyTransparent = true;
            else
                ++histogram[line[x] | 0xFF000000u];
        }
    }
    // One palette slot is held back for transparency when needed; with the default 256 that leaves
    // 255 colour boxes and puts transparency at index 255.
    const int room = anyTransparent ? maxColours - 1 : maxColours;

    std::vector<Colour> all;
    for (const auto &[rgb, count] : histogram)
        all.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, count});
    // Sorted so that the palette does not depend on the hash map's order.
    std::sort(all.begin(), all.end(), [](const Colour &a, const Colour &b) { return a.c < b.c; });

    std::vector<Box> boxes;
    // With no opaque pixels there are no boxes, so the palette holds only the transparent entry,
    // or nothing at all.
    if (!all.empty())
        boxes.push_back({all});
    while (int(boxes.size()) < room) {
        // Split the box whose longest side, weighted by its pixels, is largest.
        int pick = -1, axis = 0;
        double best = 0.0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // Boxes with a single colour cannot be split. When none can be split, pick stays -1
            // and the loop ends with fewer colours than allowed.
            if (boxes[i].colours.size() < 2)
                continue;
            int a = 0;
            // The score weights range by the square root of the pixel count. A box spanning 100
            // with 400 pixels scores 2000, and one spanning 40 with 10000 pixels scores 4000, so
            // the busier box is split first.
            const double score =
                double(boxes[i].longestSide(&a)) * std::sqrt(double(boxes[i].weight()));
            if (score > best) {
                best = score;
                pick = i;
                axis = a;
            }
        }
        if (pick < 0)
            break;
        std::vector<Colour> colours = std::move(boxes[pick].colours);
        // Sorts along the chosen channel, breaking ties by the whole colour so that the split is
        // the same on every run.
        std::sort(colours.begin(), colours.end(), [axis](const Colour &a, const Colour &b) {
            return a.c[axis] != b.c[axis] ? a.c[axis] < b.c[axis] : a.c < b.c;
        });
        const long half = [&] {
            long w = 0;
            for (const Colour &c : colours)
                w += c.count;
            return w / 2;
        }();
        long run = 0;
        std::size_t cut = 1;
        // The cut goes after the first colour at which the running pixel count reaches half the
        // total, but never past the second-to-last, so both halves keep at least one colour. For
        // counts 1, 1, 10, half is 6, the cut lands at 2, and the result is {1, 1} and {10}.
        for (std::size_t i = 0; i + 1 < colours.size(); ++i) {
            run += colours[i].count;
            cut = i + 1;
            if (run >= half)
                break;
        }
        boxes[pick].colours.assign(colours.begin(), colours.begin() + long(cut));
        // The picked box keeps the lower part and the upper part is appended, so its index may be
        // picked again later.
        boxes.push_back({std::vector<Colour>(colours.begin() + long(cut), colours.end())});
    }
    for (const Box &b : boxes)
        result.palette.append(b.mean());
    // The transparent entry goes after every mean colour; its black value is never shown, because
    // the GIF marks it transparent.
    if (anyTransparent) {
        result.transparent = int(result.palette.size());
        result.palette.append(qRgb(0, 0, 0));
    }

    // Caches the search result for each distinct colour, so each colour is compared with the
    // palette only once however many pixels share it.
    std::unordered_map<QRgb, int> nearest;
    result.pixels.resize(qsizetype(result.width) * result.height);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The search covers only the box means, so an opaque pixel can never land on the
            // transparent index.
            int index = result.transparent;
            if (qAlpha(line[x]) >= 128) {
                const QRgb rgb = line[x] | 0xFF000000u;
                const auto found = nearest.find(rgb);
                if (found != nearest.end()) {
                    index = found->second;
                } else {
                    int best = INT_MAX;
                    for (int i = 0; i < int(boxes.size()); ++i) {
                        const int d = distance(rgb, result.palette[i]);
                        if (d < best) {
                            best = d;
                            index = i;
                        }
                    }
                    nearest.emplace(rgb, index);
                }
            }
            // Palette indices are at most 255 and fit in one byte each, stored row after row.
            result.pixels[qsizetype(y) * result.width + x] = char(index);
        }
    }
    return result;
}

QByteArray gifBytes(const IndexedImage &image)
{
    // Picks the smallest colour-table size 2^bits, at least 2, that holds the palette; a 5-colour
    // palette gets bits = 3, and the table is padded to 8 entries with black.
    int bits = 1;
    while ((1 << bits) < image.palette.size())
        ++bits;
    QByteArray out("GIF89a");
    put16(out, image.width);
    put16(out, image.height);
    // The top bit announces a global colour table, 7 << 4 declares 8 bits per channel, and the low
    // three bits give the table size as bits - 1.
    out.append(char(0x80 | (7 << 4) | (bits - 1))); // global colour table
    out.append(char(0));                            // background colour index
    out.append(char(0));                            // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < image.palette.size() ? image.palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The graphic control extension: block size 4, a flags byte marking a transparent index, zero
    // delay, the index itself, and a zero block terminator.
    if (image.transparent >= 0) {
        out.append("\x21\xF9\x04", 3); // graphic control extension
        out.append(char(0x01));        // transparent colour given
        put16(out, 0);                 // no delay
        out.append(char(image.transparent));
        out.append(char(0));
    }
    // The image covers the whole screen from (0, 0); the zero flags byte after its size means no
    // local colour table and no interlacing.
    out.append(char(0x2C)); // image descriptor
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width);
    put16(out, image.height);
    out.append(char(0));
    // GIF does not allow an LZW minimum code size below 2, so a 1-bit palette still codes with 2.
    const int minCodeSize = std::max(2, bits);
    out.append(char(minCodeSize));
    const QByteArray data = lzw(image.pixels, minCodeSize);
    // LZW data is split into sub-blocks of at most 255 bytes, each led by its length; the zero
    // byte after the loop is the empty block that ends the data.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.append(char(n));
        out.append(data.mid(at, n));
    }
    out.append(char(0));
    out.append(char(0x3B)); // trailer
    return out;
}

bool writeGif(const QString &dir, const QString &name, const QImage &image)
{
    const IndexedImage indexed = quantise(image);
    const QByteArray bytes = gifBytes(indexed);
    // Read it back: a fault of the encoder must stop the build, not reach a player.
    const QImage back = QImage::fromData(bytes, "GIF").convertToFormat(QImage::Format_ARGB32);
    // A failed decode gives a null image, whose size does not match, so that case also counts as a
    // mismatch.
    bool same = back.width() == indexed.width && back.height() == indexed.height;
    for (int y = 0; same && y < indexed.height; ++y) {
        for (int x = 0; x < indexed.width; ++x) {
            const int index = quint8(indexed.pixels[qsizetype(y) * indexed.width + x]);
            const QRgb got = back.pixel(x, y);
            // Transparent pixels must read back with alpha 0; all others must match their palette
            // entry exactly, as opaque colour.
            const bool ok = index == indexed.transparent
                                ? qAlpha(got) == 0
                                : got == (indexed.palette[index] | 0xFF000000u);
            if (!ok) {
                same = false;
                break;
            }
        }
    }
    // The same flag ends the outer loop after a mismatch, and nothing is written to dir.
    if (!same) {
        std::fprintf(stderr, "malvido_media: %s does not read back as written\n", qPrintable(name));
        return false;
    }
    return writeFile(dir, name, bytes);
}
