// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/bmp_file.h"

#include "platform/regular_file.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

enum Compression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6 };

quint32 le32(const QByteArray &b, qint64 at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &b, qint64 at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

// Extracts one colour channel through a bit mask and scales it to 0..255.
// The scale is the largest value the mask can give, so a mask with gaps in
// it still gives values in range.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    int value(quint32 pixel) const
    {
        if (!mask)
            return 0;
        const quint64 v = (pixel & mask) >> shift;
        return int((v * 255 + max / 2) / max);
    }
};

class Decoder
{
public:
    explicit Decoder(const QByteArray &bytes) : b(bytes) {}

    // Reads the file header, the bitmap header, the bit-field masks and the
    // palette. False, with the refusal, when they do not describe a picture
    // the Windows loader decodes.
    bool readHeader()
    {
        const auto refuse = [&](BmpRefusal why) {
            refusal = why;
            return false;
        };
        if (b.size() < 2 || b[0] != 'B' || b[1] != 'M')
            return refuse(BmpRefusal::NotABitmap);
        if (b.size() < 14 + 4)
            return refuse(BmpRefusal::HeaderCutShort);
        headerSize = le32(b, 14);
        quint32 colorsUsed = 0;
        int paletteEntrySize = 4;
        std::array<quint32, 3> masks = {0, 0, 0};
        bool masksInHeader = false;

        if (headerSize < 12)
            return refuse(BmpRefusal::HeaderTooShort);
        if (headerSize == 12) { // BITMAPCOREHEADER
            if (b.size() < 14 + 12)
                return refuse(BmpRefusal::HeaderCutShort);
            width = le16(b, 18);
            height = qint16(le16(b, 20));
            planes = le16(b, 22);
            bpp = le16(b, 24);
            paletteEntrySize = 3;
        } else if (headerSize == 16 || headerSize == 64) {
            // OS/2 2.x: Windows refuses it, whatever it holds.
            return refuse(BmpRefusal::Os2Header);
        } else if (headerSize == 40 || headerSize == 108 || headerSize == 124) {
            // The info, V4 and V5 headers. The 52- and 56-byte variants
            // (masks inside an info header) are not read by Windows.
            if (b.size() < 14 + 40)
                return refuse(BmpRefusal::HeaderCutShort);
            width = qint32(le32(b, 18));
            height = qint32(le32(b, 22));
            planes = le16(b, 26);
            bpp = le16(b, 28);
            compression = le32(b, 30);
            colorsUsed = le32(b, 46);
            if (headerSize >= 108) {
                if (b.size() < 14 + qint64(headerSize))
                    return refuse(BmpRefusal::HeaderCutShort);
                masks = {le32(b, 54), le32(b, 58), le32(b, 62)};
                masksInHeader = true;
            }
        } else {
            return refuse(BmpRefusal::HeaderUnsupported);
        }
        if (planes != 1)
            return refuse(BmpRefusal::PlanesNotOne);

        topDown = height < 0;
        height = qAbs(height);
        if (width <= 0 || height <= 0)
            return refuse(BmpRefusal::NoSize);
        if (width * height > MaxBmpPixels)
            return refuse(BmpRefusal::TooLarge);

        const bool paletted = bpp == 1 || bpp == 4 || bpp == 8;
        const bool depthKnown = paletted || bpp == 16 || bpp == 24 || bpp == 32;
        switch (compression) {
        case BiRgb:
            if (!depthKnown)
                return refuse(BmpRefusal::DepthUnsupported);
            break;
        case BiRle8:
            if (bpp != 8)
                return refuse(depthKnown ? BmpRefusal::CompressionUnsupported : BmpRefusal::DepthUnsupported);
            break;
        case BiRle4:
            if (bpp != 4)
                return refuse(depthKnown ? BmpRefusal::CompressionUnsupported : BmpRefusal::DepthUnsupported);
            break;
        case BiBitfields:
        case BiAlphaBitfields:
            if (bpp != 16 && bpp != 32)
                return refuse(depthKnown ? BmpRefusal::CompressionUnsupported : BmpRefusal::DepthUnsupported);
            break;
        default:
            return refuse(BmpRefusal::CompressionUnsupported); // JPEG or PNG inside a BMP, or unknown
        }

        tablesEnd = 14 + qint64(headerSize);
        if (compression == BiBitfields || compression == BiAlphaBitfields) {
            if (!masksInHeader) {
                masks = {le32(b, tablesEnd), le32(b, tablesEnd + 4), le32(b, tablesEnd + 8)};
                tablesEnd += compression == BiAlphaBitfields ? 16 : 12;
            }
        } else if (bpp == 16) {
            masks = {0x7C00, 0x03E0, 0x001F};
        } else if (bpp == 24 || bpp == 32) {
            masks = {0xFF0000, 0x00FF00, 0x0000FF};
        }
        // 16-bit channels are scaled from their mask's range to 0..255 with
        // rounding (Channel). This matches the reference pictures of the
        // public BMP suite the reader was checked against; how Windows
        // scales them is not known, so the scaling stays as it is.
        red = Channel(masks[0]);
        green = Channel(masks[1]);
        blue = Channel(masks[2]);

        if (paletted) {
            const quint32 full = 1u << bpp;
            const quint32 count = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
            palette.fill(qRgb(0, 0, 0), full);
            for (quint32 i = 0; i < count; ++i) {
                const qint64 at = tablesEnd + qint64(i) * paletteEntrySize;
                if (at + 3 > b.size())
                    break;
                const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
                palette[i] = qRgb(p[2], p[1], p[0]);
            }
            tablesEnd += qint64(count) * paletteEntrySize;
        }
        offsetField = le32(b, 10);
        return true;
    }

    BmpRefusal refusal = BmpRefusal::None;
    quint32 headerSize = 0;
    int planes = 0;
    int bitsPerPixel() const { return bpp; }
    quint32 compressionCode() const { return compression; }
    qint64 pictureWidth() const { return width; }
    qint64 pictureHeight() const { return height; }

    // The most bytes of the file the picture can use: the tables, and the
    // pixel data from its offset on.
    qint64 bytesUsed() const
    {
        const qint64 data = (compression == BiRle8 || compression == BiRle4) ? rleBytes()
                                                                              : stride() * height;
        // An offset beyond any file we read is broken; the data is then taken
        // to follow the tables.
        const qint64 start = (offsetField >= 14 + 12 && offsetField <= MaxBmpFileBytes) ? offsetField
                                                                                        : tablesEnd;
        return std::max(tablesEnd, start + data);
    }

    // The picture, or a null one when the file ends before its first
    // byte of pixels (refusal PixelsMissing). Fills the report's pixel
    // counts and rows.
    // With paint false, an uncompressed picture is not decoded: only the
    // report is made (what the file gives of each row).
    bool paint = true;

    QImage decode(BmpDecoding &report)
    {
        qint64 offset = offsetField;
        if (offset < 14 + 12 || offset > MaxBmpFileBytes)
            offset = tablesEnd; // a broken offset: assume the data follows the tables
        if (offset >= b.size()) {
            refusal = BmpRefusal::PixelsMissing;
            return {};
        }

        const bool rle = compression == BiRle8 || compression == BiRle4;
        if (!paint && !rle) {
            // What the rows give is a matter of sizes alone.
            decodeRows(offset, report);
            return {};
        }
        image = QImage(int(width), int(height), QImage::Format_RGB32);
        if (image.isNull())
            return {};

        if (compression == BiRle8 || compression == BiRle4) {
            // Pixels the data skips show palette colour 0, as in Windows.
            image.fill(paletteColor(0));
            decodeRle(offset, compression == BiRle4, report);
        } else {
            image.fill(qRgb(255, 255, 255));
            decodeRows(offset, report);
        }
        return image;
    }

private:
    const QByteArray &b;
    qint64 width = 0;
    qint64 height = 0;
    int bpp = 0;
    quint32 compression = BiRgb;
    bool topDown = false;
    qint64 tablesEnd = 0; // the end of the header, masks and palette
    qint64 offsetField = 0; // where the file header says the pixel data starts
    QImage image;
    QVector<QRgb> palette;
    Channel red, green, blue;

    // Bytes per uncompressed row: padded to a multiple of four.
    qint64 stride() const { return ((width * bpp + 31) / 32) * 4; }

    // The most compressed data read: four bytes a pixel (no encoder spends
    // more: a run of one pixel takes two bytes, a delta over one pixel four),
    // an end-of-line mark a line and the end-of-picture mark. Data beyond it
    // is ignored, which also bounds the work a crafted file can ask for.
    qint64 rleBytes() const { return (4 * width + 2) * height + 2; }

    QRgb *scanLine(qint64 fileRow)
    {
        const int y = topDown ? int(fileRow) : image.height() - 1 - int(fileRow);
        return reinterpret_cast<QRgb *>(image.scanLine(y));
    }

    QRgb paletteColor(int index) const
    {
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    }

    // The rows the file gives of each picture row, top to bottom, from
    // the count it gives in file order.
    void noteRowGiven(BmpDecoding &report, qint64 fileRow, int given)
    {
        if (report.rowsGiven.isEmpty())
            report.rowsGiven.fill(int(width), int(height));
        report.rowsGiven[topDown ? fileRow : height - 1 - fileRow] = given;
    }

    void decodeRows(qint64 offset, BmpDecoding &report)
    {
        const int w = int(width);
        const qint64 stride = this->stride();
        const auto *data = reinterpret_cast<const uchar *>(b.constData());
        // Bytes of a row's padding are no pixels: a file that ends in the
        // padding of its last row still gives every pixel.
        const qint64 pixelBytes = (qint64(w) * bpp + 7) / 8;
        report.pixelBytesNeeded = stride * (height - 1) + pixelBytes;
        report.pixelBytesGiven = std::clamp<qint64>(b.size() - offset, 0, report.pixelBytesNeeded);
        for (qint64 row = 0; row < height; ++row) {
            const qint64 start = offset + row * stride;
            if (start >= b.size()) {
                for (qint64 rest = row; rest < height; ++rest)
                    noteRowGiven(report, rest, 0);
                break;
            }
            const qint64 available = std::min<qint64>(stride, b.size() - start);
            // A row cut short paints the pixels it holds whole; the rest
            // stays white.
            const int n = int(std::min<qint64>(w, available * 8 / bpp));
            if (available < pixelBytes)
                noteRowGiven(report, row, n);
            if (!paint)
                continue;
            const uchar *p = data + start;
            QRgb *out = scanLine(row);
            switch (bpp) {
            case 1:
                for (int x = 0; x < n; ++x)
                    out[x] = paletteColor((p[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                for (int x = 0; x < n; ++x)
                    out[x] = paletteColor((p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
                break;
            case 8:
                for (int x = 0; x < n; ++x)
                    out[x] = paletteColor(p[x]);
                break;
            case 16:
                for (int x = 0; x < n; ++x) {
                    const quint32 v = quint32(p[2 * x]) | quint32(p[2 * x + 1]) << 8;
                    out[x] = qRgb(red.value(v), green.value(v), blue.value(v));
                }
                break;
            case 24:
                for (int x = 0; x < n; ++x)
                    out[x] = qRgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
                break;
            case 32:
                for (int x = 0; x < n; ++x) {
                    const uchar *q = p + 4 * x;
                    const quint32 v = quint32(q[0]) | quint32(q[1]) << 8 | quint32(q[2]) << 16
                                      | quint32(q[3]) << 24;
                    out[x] = qRgb(red.value(v), green.value(v), blue.value(v));
                }
                break;
            }
        }
    }

    // RLE4 and RLE8 data. The column never moves past the right edge: pixels
    // of a run or a delta beyond it are dropped, so no count in the file can
    // push the position outside the row (or, summed over one line, outside
    // the range of an int), and the work per run is bounded by the width.
    void decodeRle(qint64 offset, bool four, BmpDecoding &report)
    {
        const auto *data = reinterpret_cast<const uchar *>(b.constData());
        const qint64 end = std::min<qint64>(b.size(), offset + rleBytes());
        const bool fileEndsFirst = b.size() < offset + rleBytes();
        const int w = image.width();
        const int h = image.height();
        qint64 pos = offset;
        int x = 0;
        int row = 0; // counted in file order
        // Paints n pixels from column x on (those that fit), the i-th with
        // colour index indexAt(i), and moves the column on by n.
        auto paint = [&](int n, auto indexAt) {
            const int fit = std::min(n, w - x);
            if (fit > 0) {
                QRgb *line = scanLine(row);
                for (int i = 0; i < fit; ++i)
                    line[x + i] = paletteColor(indexAt(i));
            }
            x = n < w - x ? x + n : w;
        };
        // The data ran out before its end-of-bitmap mark (or last row): what
        // it never reached is not given, and comes out white.
        auto cutShort = [&]() {
            report.pixelBytesNeeded = report.pixelBytesGiven = end - offset;
            if (!fileEndsFirst || row >= h)
                return;
            report.pixelBytesNeeded += 2; // at least its end-of-bitmap code is missing
            for (int r = row; r < h; ++r) {
                const int from = r == row ? x : 0;
                noteRowGiven(report, r, from);
                QRgb *line = scanLine(r);
                for (int i = from; i < w; ++i)
                    line[i] = qRgb(255, 255, 255);
            }
        };
        while (pos + 2 <= end && row < h) {
            const int count = data[pos];
            const int value = data[pos + 1];
            pos += 2;
            if (count > 0) { // an encoded run
                paint(count, [&](int i) { return four ? ((i % 2) ? value & 0xF : value >> 4) : value; });
                continue;
            }
            switch (value) {
            case 0: // end of line
                x = 0;
                ++row;
                break;
            case 1: // end of bitmap
                report.pixelBytesNeeded = report.pixelBytesGiven = pos - offset;
                return;
            case 2: // delta: the skipped pixels keep palette colour 0
                if (pos + 2 > end) {
                    cutShort();
                    return;
                }
                x = std::min(x + int(data[pos]), w);
                row += data[pos + 1];
                pos += 2;
                break;
            default: { // an absolute run of `value` pixels, padded to a word
                const int n = value;
                const qint64 bytes = four ? (n + 1) / 2 : n;
                const uchar *p = data + pos;
                auto indexAt = [&](int i) { return four ? ((i % 2) ? p[i / 2] & 0xF : p[i / 2] >> 4) : p[i]; };
                if (pos + bytes > end) { // cut short: what is there, the rest stays white
                    const qint64 left = end - pos;
                    paint(int(four ? 2 * left : left), indexAt);
                    cutShort();
                    return;
                }
                paint(n, indexAt);
                pos += bytes + (bytes & 1);
                break;
            }
            }
        }
        if (row < h && !(row == h - 1 && x >= w))
            cutShort();
        else
            report.pixelBytesNeeded = report.pixelBytesGiven = pos - offset;
    }
};

void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

namespace {

BmpDecoding decodeWithReport(const QByteArray &bytes, bool paint)
{
    BmpDecoding report;
    Decoder decoder(bytes);
    decoder.paint = paint;
    const bool usable = decoder.readHeader();
    report.headerSize = decoder.headerSize;
    report.planes = decoder.planes;
    report.bitsPerPixel = decoder.bitsPerPixel();
    report.compression = decoder.compressionCode();
    report.width = decoder.pictureWidth();
    report.height = decoder.pictureHeight();
    if (usable)
        report.image = decoder.decode(report);
    report.refusal = decoder.refusal;
    if (!paint) {
        report.image = QImage(); // a picture RLE data needed for its report
        return report;
    }
    if (report.image.isNull()) {
        report.rowsGiven.clear();
        if (report.refusal == BmpRefusal::None)
            report.refusal = BmpRefusal::TooLarge; // no memory for it
    }
    return report;
}

} // namespace

BmpDecoding DecodeBmpWithReport(const QByteArray &bytes)
{
    return decodeWithReport(bytes, true);
}

BmpDecoding InspectBmp(const QByteArray &bytes)
{
    return decodeWithReport(bytes, false);
}

QImage DecodeBmp(const QByteArray &bytes)
{
    return DecodeBmpWithReport(bytes).image;
}

qint64 BmpBytesUsed(const QByteArray &head)
{
    Decoder decoder(head);
    return decoder.readHeader() ? std::min(decoder.bytesUsed(), MaxBmpFileBytes) : 0;
}

namespace {

BmpDecoding readWithReport(const QString &path, bool *readable, bool paint)
{
    RegularFile file(path);
    QByteArray bytes = file.read(BmpHeadBytes);
    const qint64 used = BmpBytesUsed(bytes);
    if (used > bytes.size())
        file.readOnto(bytes, used - bytes.size());
    if (readable)
        *readable = file.isOpen() && !file.failed();
    if (!file.isOpen() || file.failed()) {
        BmpDecoding none;
        none.refusal = BmpRefusal::NotABitmap;
        return none;
    }
    return decodeWithReport(bytes, paint);
}

} // namespace

BmpDecoding ReadBmpFileWithReport(const QString &path, bool *readable)
{
    return readWithReport(path, readable, true);
}

BmpDecoding InspectBmpFile(const QString &path, bool *readable)
{
    return readWithReport(path, readable, false);
}

QImage ReadBmpFile(const QString &path)
{
    return ReadBmpFileWithReport(path).image;
}

QByteArray BmpFileOfDib(const QByteArray &dib)
{
    const auto le = [&](qsizetype at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n && at + i < dib.size(); ++i)
            v |= quint32(quint8(dib[at + i])) << (8 * i);
        return at + n <= dib.size() ? v : 0;
    };
    const quint32 headerSize = le(0, 4);
    const bool core = headerSize == 12;
    const int bpp = int(core ? le(10, 2) : le(14, 2));
    const quint32 compression = core ? 0 : le(16, 4);
    const quint32 colorsUsed = core ? 0 : le(32, 4);
    qint64 tables = headerSize;
    if (headerSize == 40 && compression == 3)
        tables += 12;
    else if (headerSize == 40 && compression == 6)
        tables += 16;
    if (bpp >= 1 && bpp <= 8) {
        const qint64 full = qint64(1) << bpp;
        tables += (colorsUsed == 0 || colorsUsed > full ? full : colorsUsed) * (core ? 3 : 4);
    } else {
        tables += std::min<qint64>(colorsUsed, dib.size()) * 4;
    }
    QByteArray file;
    file.reserve(14 + dib.size());
    file.append("BM", 2);
    put32(file, quint32(14 + dib.size()));
    put32(file, 0);
    put32(file, quint32(std::min<qint64>(14 + tables, 14 + dib.size())));
    return file + dib;
}

QByteArray EncodeBmp24(const QImage &source)
{
    if (source.isNull())
        return {};
    QImage image(source.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    }
    const int w = image.width();
    const int h = image.height();
    const quint32 stride = quint32((w * 3 + 3) & ~3);
    const quint32 dataSize = stride * quint32(h);
    const quint32 offset = 14 + 40;

    QByteArray out;
    out.reserve(int(offset + dataSize));
    out.append("BM", 2);
    put32(out, offset + dataSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h)); // positive: bottom-up rows
    put16(out, 1);
    put16(out, 24);
    put32(out, BiRgb);
    put32(out, dataSize);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        for (quint32 pad = quint32(w) * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}
