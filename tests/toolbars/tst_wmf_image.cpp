// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/wmf_image.h"

#include "wmf_builder.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Builds small metafiles in memory with WmfBuilder, plays them through RenderWmf and checks the
// picture's size, chosen pixels, error text and elapsed time. Nothing is read from disk: a data
// function assembles the bytes of each row, and the test of the same name renders them. Samples
// are taken inside areas of flat colour, and the size is compared before the pixels wherever both
// are checked. The rows for damaged and very long files check only the outcome and the time, not
// what was painted.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF00FF00;

// Forces the alpha byte to opaque, so that a comparison with the colours above depends only on
// red, green and blue.
QRgb at(const QImage &image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// A null pen, a red brush and a red rectangle over the logical box.
WmfBuilder redBox(int left, int top, int right, int bottom)
{
    // Creation order matters: the pen lands in slot 0 and the brush in slot 1, which the two
    // select calls rely on. No window record is written, so callers decide whether a header box,
    // an added record or the drawing itself sets the frame.
    WmfBuilder b;
    b.pen(5, 0, 0).select(0).brush(Red).select(1).rectangle(left, top, right, bottom);
    return b;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot without that suffix. The two names must therefore be changed together.
class TestWmfImage : public QObject
{
    Q_OBJECT

private slots:
    void drawsShapesWithTheSelectedObjects()
    {
        WmfBuilder b;
        // The 40 x 30 window maps one logical unit to one pixel, so the coordinates below can be
        // read directly as sample positions.
        b.window(0, 0, 40, 30);
        b.brush(Red).select(0); // slot 0
        b.pen(5, 0, 0).select(1); // slot 1: no outline
        b.rectangle(5, 5, 20, 15);
        // Selecting this pen replaces the null pen, while the red brush stays selected.
        b.pen(0, 0, Blue).select(2); // slot 2
        b.line(0, 25, 39, 25);
        // A deleted object's slot is the lowest free one: the green brush
        // takes slot 0.
        b.record(WmfBuilder::DeleteObject, {0}).brush(Green).select(0);
        // The blue pen is still selected here and outlines this box, so the green check samples
        // its middle, (34, 6), away from the edges.
        b.rectangle(30, 2, 38, 10);
        QString error;
        const QImage image = RenderWmf(b.bytes(), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(40, 30));
        QCOMPARE(at(image, 10, 10), Red);
        QCOMPARE(at(image, 6, 6), Red);
        QCOMPARE(at(image, 22, 10), White);
        QCOMPARE(at(image, 10, 17), White);
        // The pen of width 0 must cover exactly one row: y = 25 is blue, while 24 and 26 stay
        // white.
        QCOMPARE(at(image, 30, 25), Blue);
        QCOMPARE(at(image, 30, 24), White);
        QCOMPARE(at(image, 30, 26), White);
        QCOMPARE(at(image, 34, 6), Green);
        QCOMPARE(at(image, 2, 2), White);
    }

    void sizeAndMapping_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("white");

        // 1440 units at 1440 to the inch is one inch, or 96 pixels, and 720 units gives 48. The
        // red box fills the picture, so the white point is (-1, -1), which tells the test to skip
        // that check.
        QTest::newRow("placeable box in twips sets the size") << redBox(0, 0, 1440, 720).bytes(QRect(0, 0, 1440, 720), 1440)
                                                         << QSize(96, 48) << QPoint(50, 20) << QPoint(-1, -1);
        {
            // The header gives 96 pixels and the window 100 units, so the red edge at 50 lands on
            // pixel 48, between the samples at 20 and 70.
            WmfBuilder b;
            b.window(0, 0, 100, 100);
            b.pen(5, 0, 0).select(0).brush(Red).select(1).rectangle(0, 0, 50, 50);
            QTest::newRow("file's window fills the placeable box")
                << b.bytes(QRect(0, 0, 1440, 1440), 1440) << QSize(96, 96) << QPoint(20, 20) << QPoint(70, 70);
        }
        // The box starts at (10, 10), and that corner must become pixel (0, 0). The red square
        // from 10 to 20 then covers pixels 0 to 10, which puts (5, 5) inside and (15, 15) outside.
        QTest::newRow("placeable box at 96 to the inch") << redBox(10, 10, 20, 20).bytes(QRect(10, 10, 200, 100), 96)
                                                        << QSize(200, 100) << QPoint(5, 5) << QPoint(15, 15);
        // Red covers the left half of the box and runs past its bottom edge. The samples at x =
        // 400 and x = 600 lie on either side of the colour boundary only while half of
        // MaxWmfImageSide falls between them, so a change to that constant needs new points.
        QTest::newRow("huge box is scaled to fit") << redBox(0, 0, 15000, 30000).bytes(QRect(0, 0, 30000, 15000), 96)
                                                  << QSize(MaxWmfImageSide, MaxWmfImageSide / 2) << QPoint(400, 400)
                                                  << QPoint(600, 100);
        {
            // Without a header the window gives the proportions: 20000 x 10000 shrinks to 1024 x
            // 512. The red edge at 10000 lands on x = 512, between the samples at 200 and 800.
            WmfBuilder b;
            b.window(0, 0, 20000, 10000);
            b.pen(5, 0, 0).select(0).brush(Red).select(1).rectangle(10000, 0, 20000, 10000);
            QTest::newRow("window without header, scaled") << b.bytes() << QSize(1024, 512) << QPoint(800, 200)
                                                           << QPoint(200, 200);
        }
        {
            // A y-up window: logical y = 0 is the bottom of the picture.
            WmfBuilder b;
            b.record(WmfBuilder::SetMapMode, {8});
            // The words are y before x, so the origin is (0, 30) and the extent is 40 wide and -30
            // high. A logical y maps to row 30 - y, which puts the red band from 0 to 10 on rows
            // 20 to 30. The picture's height is the extent without its sign.
            b.record(WmfBuilder::SetWindowOrg, {30, 0}).record(WmfBuilder::SetWindowExt, {-30, 40});
            b.pen(5, 0, 0).select(0).brush(Red).select(1).rectangle(0, 0, 40, 10);
            QTest::newRow("flipped window") << b.bytes() << QSize(40, 30) << QPoint(20, 25) << QPoint(20, 5);
        }
        {
            WmfBuilder b;
            b.window(0, 0, 1000, 1000);
            // The viewport, not the larger window, must set the size: 1000 units map to 100
            // pixels, so the red square starts at pixel 50.
            b.record(WmfBuilder::SetViewportOrg, {0, 0}).record(WmfBuilder::SetViewportExt, {100, 100});
            b.pen(5, 0, 0).select(0).brush(Red).select(1).rectangle(500, 500, 1000, 1000);
            QTest::newRow("viewport sets the frame") << b.bytes() << QSize(100, 100) << QPoint(75, 75)
                                                     << QPoint(25, 25);
        }
        // The frame comes from the rectangle's own coordinates with both ends counted: 140 - 100 +
        // 1 = 41 and 70 - 50 + 1 = 21.
        QTest::newRow("no header or window: what is drawn") << redBox(100, 50, 140, 70).bytes() << QSize(41, 21)
                                                           << QPoint(10, 10) << QPoint(-1, -1);
    }
    void sizeAndMapping()
    {
        QFETCH(QByteArray, wmf);
        QFETCH(QSize, size);
        QFETCH(QPoint, red);
        QFETCH(QPoint, white);
        QString error;
        const QImage image = RenderWmf(wmf, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), size);
        QCOMPARE(at(image, red.x(), red.y()), Red);
        // A negative x marks a row with no white area to sample.
        if (white.x() >= 0)
            QCOMPARE(at(image, white.x(), white.y()), White);
    }

    // An embedded 2 x 2 bitmap (red, green over blue, white) stretched over
    // a 20 x 20 picture keeps its orientation through every bitmap record.
    void embeddedBitmaps_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, Red);
        picture.setPixel(1, 0, Green);
        picture.setPixel(0, 1, Blue);
        picture.setPixel(1, 1, White);
        // Metafile records embed a DIB without the 14-byte file header of a BMP, so that header is
        // cut off.
        const QByteArray dib = EncodeBmp24(picture).mid(14);

        WmfBuilder stretch;
        stretch.window(0, 0, 20, 20).stretchDib(picture, 0, 0, 20, 20);
        QTest::newRow("StretchDIB") << stretch.bytes();

        WmfBuilder blt;
        QByteArray params;
        WmfBuilder::put32(params, 0x00CC0020);
        // After the raster operation come source height and width, source y and x, then the same
        // four values for the destination. Unlike the StretchDIB record, this one has no colour
        // usage word in front of them.
        for (int v : {2, 2, 0, 0, 20, 20, 0, 0})
            WmfBuilder::put16(params, quint16(v));
        blt.window(0, 0, 20, 20).raw(WmfBuilder::DibStretchBlt, params + dib);
        QTest::newRow("DIBStretchBlt") << blt.bytes();

        // SetDIBitsToDevice copies one to one: a 2 x 2 window.
        WmfBuilder toDevice;
        QByteArray p2;
        // The words are colour usage, scan count, first scan, source y and x, height and width,
        // and destination y and x. This record carries no raster operation.
        for (int v : {0, 2, 0, 0, 0, 2, 2, 0, 0})
            WmfBuilder::put16(p2, quint16(v));
        toDevice.window(0, 0, 2, 2).raw(WmfBuilder::SetDiBitsToDevice, p2 + dib);
        // The header box enlarges the 2 x 2 window to 20 x 20 pixels, so the shared checks also
        // fit this row.
        QTest::newRow("SetDIBitsToDevice") << toDevice.bytes(QRect(0, 0, 20, 20), 96);
    }
    void embeddedBitmaps()
    {
        QFETCH(QByteArray, wmf);
        QString error;
        const QImage image = RenderWmf(wmf, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(20, 20));
        // Each source pixel covers a 10 x 10 block and is sampled at its middle. Four different
        // colours reveal a flip in either direction as well as swapped red and blue.
        QCOMPARE(at(image, 5, 5), Red);
        QCOMPARE(at(image, 15, 5), Green);
        QCOMPARE(at(image, 5, 15), Blue);
        QCOMPARE(at(image, 15, 15), White);
    }

    // Broken and hostile records: a message when the file cannot be
    // played, a picture otherwise, never a crash and never a long wait.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        QTest::addColumn<bool>("playable");

        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("This is not a metafile at all, just some words.") << false;
        QTest::newRow("placeable key only") << QByteArray("\xD7\xCD\xC6\x9A", 4) << false;
        QTest::newRow("record past the end") << redBox(0, 0, 10, 10).badSize(WmfBuilder::Rectangle, 1000).bytes()
                                             << false;
        // Sizes count words and include the three words of size and function. A size of zero would
        // leave a reader on the same record for good, and a size of two ends inside the record's
        // own header.
        QTest::newRow("record of size zero") << redBox(0, 0, 10, 10).badSize(WmfBuilder::LineTo, 0).bytes() << false;
        QTest::newRow("record of size two") << redBox(0, 0, 10, 10).badSize(WmfBuilder::LineTo, 2).bytes() << false;
        // Doubling this size to get bytes does not fit in 32 bits, so the bounds check has to hold
        // without wrapping round.
        QTest::newRow("record size 2^32-1") << redBox(0, 0, 10, 10).badSize(WmfBuilder::LineTo, 0xFFFFFFFF).bytes()
                                            << false;
        // The only record is the end record: with no box, window or drawing there is nothing to
        // take a size from, and an error is expected.
        QTest::newRow("header only") << WmfBuilder().bytes() << false;

        QTest::newRow("polygon count beyond its points")
            << redBox(0, 0, 10, 10).record(WmfBuilder::Polygon, {32767, 1, 1, 5, 5}).bytes() << true;
        QTest::newRow("negative polygon count")
            << redBox(0, 0, 10, 10).record(WmfBuilder::Polygon, {-5, 1, 1, 5, 5}).bytes() << true;
        // Three counts of 65535 add up to 196605 points, more than 16 bits can hold, while the
        // data has room for a single point.
        QTest::newRow("polypolygon counts beyond the data")
            << redBox(0, 0, 10, 10).record(WmfBuilder::PolyPolygon, {3, 65535, 65535, 65535, 1, 1}).bytes()
            << true;
        QTest::newRow("polypolygon with more polygons than words")
            << redBox(0, 0, 10, 10).record(WmfBuilder::PolyPolygon, {65535}).bytes() << true;
        // The header declares 8 slots. Indexes 65535 and 40000 lie outside them, while 7 is within
        // range but empty, because redBox fills only slots 0 and 1.
        QTest::newRow("object index out of range")
            << redBox(0, 0, 10, 10)
                   .record(WmfBuilder::SelectObject, {65535})
                   .record(WmfBuilder::DeleteObject, {40000})
                   .record(WmfBuilder::SelectObject, {7})
                   .rectangle(1, 1, 5, 5)
                   .bytes()
            << true;
        QTest::newRow("shapes without parameters") << redBox(0, 0, 10, 10)
                                                          .record(WmfBuilder::Rectangle, {})
                                                          .record(WmfBuilder::LineTo, {1})
                                                          .record(WmfBuilder::StretchDib, {1, 2})
                                                          .record(WmfBuilder::CreatePenIndirect, {})
                                                          .bytes()
                                                   << true;
        {
            // A DIB whose header claims 30000 x 30000 pixels in a few bytes.
            QByteArray params;
            WmfBuilder::put32(params, 0x00CC0020);
            for (int v : {0, 100, 100, 0, 0, 10, 10, 0, 0})
                WmfBuilder::put16(params, quint16(v));
            // A 40-byte info header with no pixels after it. Width is at offset 4 and height at 8,
            // low byte first; at 24 bits the claimed picture would need 30000 x 3 x 30000 bytes,
            // about 2.7 GB.
            QByteArray dib(40, '\0');
            dib[0] = 40;
            for (int at : {4, 8}) {
                dib[at] = char(30000 & 0xFF);
                dib[at + 1] = char(30000 >> 8);
            }
            dib[12] = 1;
            dib[14] = 24;
            QTest::newRow("embedded bitmap claiming a huge size")
                << redBox(0, 0, 10, 10).raw(WmfBuilder::StretchDib, params + dib).bytes() << true;
            // Twenty bytes end halfway through the info header, so even the header cannot be read
            // whole.
            QTest::newRow("embedded bitmap cut short")
                << redBox(0, 0, 10, 10).raw(WmfBuilder::StretchDib, params + dib.left(20)).bytes() << true;
        }
        // A negative argument counts back from the current state and a positive one names a saved
        // level. Neither exists here, since nothing was saved.
        QTest::newRow("restore of states never saved")
            << redBox(0, 0, 10, 10).record(WmfBuilder::RestoreDc, {-1000}).record(WmfBuilder::RestoreDc, {500}).bytes()
            << true;
        // Zero extents would be divisors in the mapping from window to viewport, and the rectangle
        // spans the whole signed 16-bit range.
        QTest::newRow("zero window and viewport extents") << redBox(0, 0, 10, 10)
                                                                 .record(WmfBuilder::SetWindowExt, {0, 0})
                                                                 .record(WmfBuilder::SetViewportExt, {0, 0})
                                                                 .rectangle(-32768, -32768, 32767, 32767)
                                                                 .bytes()
                                                          << true;
        QTest::newRow("extreme coordinates and pen width") << WmfBuilder()
                                                                  .window(0, 0, 1, 1)
                                                                  .pen(0, 32767, Blue)
                                                                  .select(0)
                                                                  .line(-32768, -32768, 32767, 32767)
                                                                  .record(WmfBuilder::Ellipse, {32767, 32767, -32768, -32768})
                                                                  .bytes()
                                                           << true;
        {
            WmfBuilder b = redBox(0, 0, 10, 10);
            for (int i = 0; i < 100; ++i) // more objects than the table holds
                b.brush(Blue);
            // The header declares two slots, and redBox has already filled both, so the hundred
            // brushes find no room. The null box leaves out the placeable header.
            QTest::newRow("object table overflow") << b.bytes(QRect(), 1440, 2) << true;
        }
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, wmf);
        QFETCH(bool, playable);
        QElapsedTimer timer;
        timer.start();
        QString error;
        const QImage image = RenderWmf(wmf, &error);
        // The time is checked first, so a slow row fails on time whatever its result.
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(!image.isNull(), playable);
        // The error text must agree with the image: filled in when nothing could be played, and
        // empty when a picture is returned.
        QCOMPARE(error.isEmpty(), playable);
        if (playable)
            QVERIFY(image.width() <= MaxWmfImageSide && image.height() <= MaxWmfImageSide);
    }

    // Long files finish quickly: the record count and the drawing work are
    // bounded, whatever the records ask for.
    void manyRecordsFinishQuickly_data()
    {
        QTest::addColumn<QByteArray>("wmf");
        {
            WmfBuilder b;
            b.window(0, 0, 1000, 1000);
            // Both coordinates stay within 0 to 999, so the lines lie inside the window and cannot
            // be dismissed as out of view.
            for (int i = 0; i < 1000000; ++i)
                b.record(WmfBuilder::LineTo, {i % 1000, (i * 7) % 1000});
            QTest::newRow("a million lines") << b.bytes();
        }
        {
            WmfBuilder b;
            b.window(0, 0, 1000, 1000);
            // No state is ever restored, so saved states would pile up without a limit. Nothing is
            // drawn either; the window record alone must be enough to yield a picture.
            for (int i = 0; i < 1000000; ++i)
                b.record(WmfBuilder::SaveDc, {});
            QTest::newRow("a million saves") << b.bytes();
        }
        {
            WmfBuilder b;
            b.window(0, 0, 1000, 1000).brush(Red).select(0);
            // Each rectangle covers the whole window of a million square units, so the total work
            // comes from the area filled rather than from the number of records.
            for (int i = 0; i < 200000; ++i)
                b.rectangle(-32768, -32768, 32767, 32767);
            QTest::newRow("200000 fills of the whole picture") << b.bytes();
        }
    }
    void manyRecordsFinishQuickly()
    {
        QFETCH(QByteArray, wmf);
        // The timer starts once the row's bytes have been fetched, so building a million records
        // does not count towards the limit.
        QElapsedTimer timer;
        timer.start();
        QString error;
        const QImage image = RenderWmf(wmf, &error);
        const qint64 ms = timer.elapsed();
        // Only the presence of a picture is required, not its content, so rendering may stop early
        // once a limit is reached.
        QVERIFY2(!image.isNull(), qPrintable(error));
        qDebug() << QTest::currentDataTag() << ms << "ms";
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }
};

// The tests run without a QGuiApplication, so RenderWmf has to draw these files without one. The
// moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWmfImage)
#include "tst_wmf_image.moc"
