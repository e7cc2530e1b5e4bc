// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/bmp_file.h"

#include "test_support.h"

#include <QRandomGenerator>
#include <QtTest>

using testsupport::fixture;
using testsupport::readBytes;

namespace {

// The pixels of an image as opaque RGB values, for comparing pictures of any
// format.
QList<QRgb> pixels(const QImage &image)
{
    QList<QRgb> out;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            out.append(rgb.pixel(x, y) | 0xFF000000u);
    return out;
}

quint32 le32(const QByteArray &b, int at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16
           | quint32(uchar(b[at + 3])) << 24;
}

void putLe32(QByteArray &b, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The header of a w x h RLE picture (RLE8 with 8 bits, RLE4 with 4) whose
// palette holds one colour, red; the compressed data follows at byte 58.
QByteArray rleHeader(int bpp, qint32 w, qint32 h)
{
    QByteArray b(58, '\0');
    b[0] = 'B';
    b[1] = 'M';
    putLe32(b, 10, 58);
    putLe32(b, 14, 40);
    putLe32(b, 18, quint32(w));
    putLe32(b, 22, quint32(h));
    b[26] = 1;
    b[28] = char(bpp);
    putLe32(b, 30, bpp == 8 ? 1 : 2);
    putLe32(b, 46, 1); // colours used
    b[56] = char(0xFF); // palette entry 0: blue, green, red, 0
    return b;
}

// The same with two colours, white (0) and red (1); the data follows at
// byte 62.
QByteArray rleHeaderWhiteRed(int bpp, qint32 w, qint32 h)
{
    QByteArray b = rleHeader(bpp, w, h) + QByteArray(4, '\0');
    putLe32(b, 10, 62);
    putLe32(b, 46, 2);
    b[54] = b[55] = b[56] = char(0xFF); // 0: white
    b[60] = char(0xFF);                 // 1: red
    return b;
}

// Whether an inspection says what the decoding says (all but the picture).
bool sameReport(const BmpDecoding &a, const BmpDecoding &b)
{
    return a.refusal == b.refusal && a.width == b.width && a.height == b.height && a.headerSize == b.headerSize
           && a.planes == b.planes && a.bitsPerPixel == b.bitsPerPixel && a.compression == b.compression
           && a.pixelBytesNeeded == b.pixelBytesNeeded && a.pixelBytesGiven == b.pixelBytesGiven
           && a.rowsGiven == b.rowsGiven;
}

} // namespace

class TestBmpFile : public QObject
{
    Q_OBJECT

private slots:
    void everyVariantReadsTheSamePixels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reference");
        const QString four = QStringLiteral("bmp/ref4.png");
        QTest::newRow("1 bit") << "bmp/bmp1.bmp" << QStringLiteral("bmp/ref2.png");
        QTest::newRow("4 bit") << "bmp/bmp4.bmp" << four;
        QTest::newRow("4 bit RLE") << "bmp/bmp4rle.bmp" << four;
        QTest::newRow("8 bit") << "bmp/bmp8.bmp" << four;
        QTest::newRow("8 bit RLE") << "bmp/bmp8rle.bmp" << four;
        QTest::newRow("16 bit, no masks") << "bmp/bmp16rgb.bmp" << four;
        QTest::newRow("16 bit 5-6-5, V5 header") << "bmp/bmp16.bmp" << four;
        QTest::newRow("24 bit") << "bmp/bmp24.bmp" << four;
        QTest::newRow("24 bit top-down") << "bmp/bmp24top.bmp" << four;
        QTest::newRow("32 bit") << "bmp/bmp32.bmp" << four;
        QTest::newRow("32 bit masks, V5 header") << "bmp/bmp32v4.bmp" << four;
    }
    void everyVariantReadsTheSamePixels()
    {
        QFETCH(QString, file);
        QFETCH(QString, reference);
        const QImage expected(fixture(reference));
        QVERIFY(!expected.isNull());
        const QImage image = ReadBmpFile(fixture(file));
        QCOMPARE(image.size(), QSize(7, 5));
        QCOMPARE(pixels(image), pixels(expected));
    }

    void writesPlain24BitBottomUp()
    {
        QImage image(5, 3, QImage::Format_ARGB32);
        image.fill(qRgb(10, 20, 30));
        image.setPixel(0, 0, qRgb(255, 0, 0)); // top-left
        image.setPixel(4, 2, qRgba(0, 0, 0, 0)); // transparent: lands on white
        const QByteArray bytes = EncodeBmp24(image);

        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(le32(bytes, 2), quint32(bytes.size()));
        QCOMPARE(le32(bytes, 14), 40u);             // BITMAPINFOHEADER
        QCOMPARE(qint32(le32(bytes, 22)), 3);       // positive height: bottom-up
        QCOMPARE(uchar(bytes[28]), uchar(24));      // bits per pixel
        QCOMPARE(le32(bytes, 30), 0u);              // uncompressed
        QCOMPARE(bytes.size(), 54 + 3 * 16);        // rows of 15 bytes padded to 16
        // The first row in the file is the bottom one; its last pixel is white.
        QCOMPARE(bytes.mid(54 + 12, 3), QByteArray("\xFF\xFF\xFF", 3));
        // The top-left pixel is the first of the last row, stored blue, green, red.
        QCOMPARE(bytes.mid(54 + 32, 3), QByteArray("\x00\x00\xFF", 3));

        QImage expected = image.convertToFormat(QImage::Format_RGB32);
        expected.setPixel(4, 2, qRgb(255, 255, 255));
        QCOMPARE(pixels(DecodeBmp(bytes)), pixels(expected));
    }

    void rowsCutShortComeOutWhite()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        QByteArray bytes = EncodeBmp24(image);
        bytes.chop(12 + 6); // rows of 12 bytes: the top row and half the next are gone
        const QImage read = DecodeBmp(bytes);
        QCOMPARE(read.size(), QSize(4, 4));
        QCOMPARE(read.pixel(0, 3), qRgb(0, 0, 0));
        QCOMPARE(read.pixel(0, 1), qRgb(0, 0, 0));
        QCOMPARE(read.pixel(2, 1), qRgb(255, 255, 255));
        QCOMPARE(read.pixel(0, 0), qRgb(255, 255, 255));
    }

    // What the Windows loader refuses is refused, each for its own reason.
    void brokenHeadersAreRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("refusal");
        QByteArray good = EncodeBmp24(QImage(2, 2, QImage::Format_RGB32));
        auto patched = [&](int at, quint32 value, int bytes = 4) {
            QByteArray b = good;
            for (int i = 0; i < bytes; ++i)
                b[at + i] = char((value >> (8 * i)) & 0xFF);
            return b;
        };
        // A header of another size, the pixels following it.
        auto headerOfSize = [&](quint32 size) {
            QByteArray b = good.left(54) + QByteArray(int(size) - 40, '\0') + good.mid(54);
            putLe32(b, 14, size);
            putLe32(b, 10, 14 + size);
            return b;
        };
        using R = BmpRefusal;
        QTest::newRow("empty") << QByteArray() << int(R::NotABitmap);
        QTest::newRow("not a bitmap") << QByteArrayLiteral("\x89PNG\r\n\x1a\n and more bytes here") << int(R::NotABitmap);
        QTest::newRow("header only") << good.left(20) << int(R::HeaderCutShort);
        QTest::newRow("header size 8") << patched(14, 8) << int(R::HeaderTooShort);
        QTest::newRow("no pixels at all") << good.left(54) << int(R::PixelsMissing);
        QTest::newRow("zero width") << patched(18, 0) << int(R::NoSize);
        QByteArray huge = patched(18, 70000);
        huge.replace(22, 4, QByteArray("\x70\x11\x01\x00", 4));
        QTest::newRow("huge picture") << huge << int(R::TooLarge);
        QTest::newRow("unknown header size") << patched(14, 41) << int(R::HeaderUnsupported);
        QTest::newRow("52-byte info header") << headerOfSize(52) << int(R::HeaderUnsupported);
        QTest::newRow("56-byte info header") << headerOfSize(56) << int(R::HeaderUnsupported);
        QTest::newRow("OS/2 2.x 64-byte header") << headerOfSize(64) << int(R::Os2Header);
        QTest::newRow("two planes") << patched(26, 2, 2) << int(R::PlanesNotOne);
        QTest::newRow("no planes") << patched(26, 0, 2) << int(R::PlanesNotOne);
        QTest::newRow("JPEG inside") << patched(30, 4) << int(R::CompressionUnsupported);
        QTest::newRow("RLE8 on 24 bits") << patched(30, 1) << int(R::CompressionUnsupported);
        QByteArray bpp = good;
        bpp[28] = 7;
        QTest::newRow("7 bits per pixel") << bpp << int(R::DepthUnsupported);
    }
    void brokenHeadersAreRejected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, refusal);
        const BmpDecoding read = DecodeBmpWithReport(bytes);
        QVERIFY(read.image.isNull());
        QCOMPARE(int(read.refusal), refusal);
        QVERIFY(sameReport(InspectBmp(bytes), read));
        QVERIFY(DecodeBmp(bytes).isNull());
    }

    // Strips as Windows reads them: a file cut short is read, and says how
    // many pixels each row lacks; pixels that RLE data skips take palette
    // colour 0.
    void stripCases_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<int>("firstRowGiven"); // pixels the top row gets from the file
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QRgb>("colour");
        // A strip of 3 cells as the editor writes them: 55 x 23, black.
        QImage black(55, 23, QImage::Format_RGB32);
        black.fill(qRgb(0, 0, 0));
        const QByteArray strip = EncodeBmp24(black); // 54 + 23 rows of 168 bytes
        const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0);
        QTest::newRow("whole") << strip << false << 55 << QPoint(54, 0) << qRgb(0, 0, 0);
        QTest::newRow("cut in the padding of its last row") << strip.chopped(3) << false << 55 << QPoint(54, 0)
                                                             << qRgb(0, 0, 0);
        // Bottom-up: what is cut is the top rows.
        QTest::newRow("half its bytes") << strip.left(strip.size() / 2) << true << 0 << QPoint(0, 0) << white;
        QTest::newRow("200 bytes") << strip.left(200) << true << 0 << QPoint(0, 22) << qRgb(0, 0, 0);
        QTest::newRow("header and 60 bytes") << strip.left(54 + 60) << true << 0 << QPoint(19, 22) << qRgb(0, 0, 0);
        QTest::newRow("header and 60 bytes, beyond") << strip.left(54 + 60) << true << 0 << QPoint(20, 22) << white;
        // A 3 x 2 RLE8 picture, colours white (0) and red (1): one red pixel,
        // then a code that skips the rest.
        const QByteArray rle = rleHeaderWhiteRed(8, 3, 2);
        QByteArray rleBlack = rle;
        rleBlack[54] = rleBlack[55] = rleBlack[56] = 0; // colour 0: black
        const QByteArray one("\x01\x01", 2);
        QTest::newRow("RLE delta") << rleBlack + one + QByteArray("\x00\x02\x01\x01\x01\x01\x00\x01", 8) << false << 3
                                   << QPoint(1, 1) << qRgb(0, 0, 0);
        QTest::newRow("RLE delta, after it") << rleBlack + one + QByteArray("\x00\x02\x01\x01\x01\x01\x00\x01", 8)
                                             << false << 3 << QPoint(2, 0) << red;
        QTest::newRow("RLE end of line") << rleBlack + one + QByteArray("\x00\x00\x00\x01", 4) << false << 3
                                         << QPoint(2, 1) << qRgb(0, 0, 0);
        QTest::newRow("RLE end of bitmap") << rleBlack + one + QByteArray("\x00\x01", 2) << false << 3 << QPoint(0, 0)
                                           << qRgb(0, 0, 0);
        QTest::newRow("RLE cut before its end") << rleBlack + one << true << 0 << QPoint(1, 1) << white;
        QTest::newRow("RLE cut, what it gave") << rleBlack + one << true << 0 << QPoint(0, 1) << red;
    }
    void stripCases()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cutShort);
        QFETCH(int, firstRowGiven);
        QFETCH(QPoint, probe);
        QFETCH(QRgb, colour);
        const BmpDecoding read = DecodeBmpWithReport(bytes);
        QVERIFY(!read.image.isNull());
        QCOMPARE(read.refusal, BmpRefusal::None);
        QVERIFY(sameReport(InspectBmp(bytes), read));
        QVERIFY(InspectBmp(bytes).image.isNull());
        QCOMPARE(read.cutShort(), cutShort);
        if (cutShort) {
            QCOMPARE(read.rowsGiven.size(), read.image.height());
            QCOMPARE(read.rowsGiven.first(), firstRowGiven);
            QVERIFY(read.pixelBytesGiven < read.pixelBytesNeeded);
        } else {
            QCOMPARE(read.pixelBytesGiven, read.pixelBytesNeeded);
        }
        QCOMPARE(read.image.pixel(probe), colour);
    }

    void truncatedAndRandomBytesNeverCrash()
    {
        // Every prefix of every variant, and random noise behind a valid
        // header: the decoder returns a picture of the stated size or none.
        const QStringList files = QDir(fixture(QStringLiteral("bmp"))).entryList({"*.bmp"});
        QVERIFY(files.size() >= 11);
        for (const QString &name : files) {
            const QByteArray bytes = readBytes(fixture(QStringLiteral("bmp/") + name));
            for (int n = 0; n <= bytes.size(); ++n) {
                const BmpDecoding read = DecodeBmpWithReport(bytes.left(n));
                const QImage &image = read.image;
                QVERIFY2(image.isNull() || image.size() == QSize(7, 5), qPrintable(name));
                // Whole or cut, the inspection says the same as the decoding.
                QVERIFY2(sameReport(InspectBmp(bytes.left(n)), read), qPrintable(name + QString::number(n)));
            }
        }
        QRandomGenerator random(20240611);
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = readBytes(fixture(QStringLiteral("bmp/") + files[round % files.size()]));
            const int flips = 1 + random.bounded(12);
            for (int i = 0; i < flips; ++i)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
            if (round % 3 == 0)
                bytes = bytes.left(54) + QByteArray::number(random.generate64()).repeated(20);
            const QImage image = DecodeBmp(bytes);
            if (!image.isNull())
                QVERIFY(qint64(image.width()) * image.height() <= MaxBmpPixels);
        }
    }

    void rleRunsPastTheRightEdgeAreDropped_data()
    {
        // Each case paints the first pixel of a 1-pixel-wide picture red and
        // then keeps the column moving right on that line: by runs adding up
        // past the range of a 32-bit int, by deltas, and by absolute runs. The
        // picture is tall enough that all of this data is within what the
        // decoder reads for it.
        QTest::addColumn<int>("bpp");
        QTest::addColumn<QByteArray>("data");
        // One pixel of colour 1 (red); the runs after it paint colour 0.
        const QByteArray firstPixel("\x01\x01", 2);
        const QByteArray firstPixel4("\x01\x11", 2);
        const QByteArray end("\x00\x01", 2);
        // 8,421,505 runs of 255 pixels: 2^31 + 128 pixels on one line.
        const QByteArray runs = QByteArray("\xFF\x00", 2).repeated(8421505);
        QTest::newRow("RLE8 runs past the int range") << 8 << firstPixel + runs + firstPixel + end;
        QTest::newRow("RLE4 runs past the int range") << 4 << firstPixel4 + runs + firstPixel4 + end;
        const QByteArray deltas = QByteArray("\x00\x02\xFF\x00", 4).repeated(8421505);
        QTest::newRow("RLE8 deltas past the int range") << 8 << firstPixel + deltas + firstPixel + end;
        const QByteArray absolute = QByteArray("\x00\x03\x00\x00\x00\x00", 6).repeated(1000);
        QTest::newRow("RLE8 absolute runs past the edge") << 8 << firstPixel + absolute + end;
    }
    void rleRunsPastTheRightEdgeAreDropped()
    {
        QFETCH(int, bpp);
        QFETCH(QByteArray, data);
        const int height = 6000000;
        const QImage image = DecodeBmp(rleHeaderWhiteRed(bpp, 1, height) + data);
        QCOMPARE(image.size(), QSize(1, height));
        QCOMPARE(image.pixel(0, height - 1), qRgb(255, 0, 0)); // first in the file: bottom row
        QCOMPARE(image.pixel(0, height - 2), qRgb(255, 255, 255));
    }

    void bytesUsedAreWhatTheHeaderDescribes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("used");
        const QByteArray plain = EncodeBmp24(QImage(2, 2, QImage::Format_RGB32)); // 54 + 2 rows of 8
        auto withOffset = [](QByteArray b, quint32 offset) {
            putLe32(b, 10, offset);
            return b;
        };
        QTest::newRow("24 bit") << plain + QByteArray(5000, 'x') << qint64(54 + 16);
        QTest::newRow("data at 1000") << withOffset(plain, 1000) << qint64(1000 + 16);
        QTest::newRow("offset inside the file header") << withOffset(plain, 3) << qint64(54 + 16);
        QTest::newRow("offset past any file") << withOffset(plain, 0xFFFFFF00u) << qint64(54 + 16);
        QTest::newRow("offset at the cap") << withOffset(plain, quint32(MaxBmpFileBytes))
                                           << MaxBmpFileBytes;
        // Header, one palette entry, then four bytes a pixel, an end-of-line
        // mark per line and the end mark.
        QTest::newRow("RLE8 3 x 2") << rleHeader(8, 3, 2) + QByteArray(500, '\0')
                                    << qint64(58 + (4 * 3 + 2) * 2 + 2);
        QTest::newRow("not a bitmap") << QByteArray(2000, 'B') << qint64(0);
    }
    void bytesUsedAreWhatTheHeaderDescribes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, used);
        QCOMPARE(BmpBytesUsed(bytes.left(BmpHeadBytes)), used);
    }

    void bytesUsedHoldTheWholePicture()
    {
        // Decoding only the bytes the header says are used gives the same
        // picture, for every variant.
        const QStringList files = QDir(fixture(QStringLiteral("bmp"))).entryList({"*.bmp"});
        QVERIFY(files.size() >= 11);
        for (const QString &name : files) {
            const QByteArray bytes = readBytes(fixture(QStringLiteral("bmp/") + name));
            const qint64 used = BmpBytesUsed(bytes.left(BmpHeadBytes));
            QVERIFY2(used > 0, qPrintable(name));
            QCOMPARE(pixels(DecodeBmp(bytes.left(used))), pixels(DecodeBmp(bytes)));
        }
    }

    void missingFileIsNull()
    {
        QVERIFY(ReadBmpFile(QStringLiteral("/nonexistent/strip.bmp")).isNull());
        QVERIFY(ReadBmpFile(fixture(QStringLiteral("bmp"))).isNull()); // a folder
    }
};

QTEST_APPLESS_MAIN(TestBmpFile)
#include "tst_bmp_file.moc"
