// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/artwork.h"
#include "toolbars/bmp_file.h"
#include "toolbars/panel_layout.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using testsupport::passesInChild;
using testsupport::patterned;
using testsupport::writeBytes;

namespace {

bool allWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

class TestToolbarStrip : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void writtenStripReadsBackWhole()
    {
        // 50 buttons: wider than any fixed work area, every cell comes back.
        QList<QImage> buttons;
        for (int i = 0; i < 50; ++i)
            buttons.append(patterned(i));
        const QString path = m_dir.filePath(QStringLiteral("wide.bmp"));
        QString error;
        QVERIFY(WriteStripFile(path, buttons, &error));

        const QImage strip = ReadStrip(path);
        QCOMPARE(strip.size(), QSize(18 * 50 + 1, 23));
        for (int i = 0; i < 50; ++i)
            QCOMPARE(ButtonImageOfStrip(strip, i), patterned(i));
        // Padding: the last column and the rows below the cells are white.
        QVERIFY(allWhite(strip.copy(900, 0, 1, 23)));
        QVERIFY(allWhite(strip.copy(0, 17, 901, 6)));
    }

    void independentReaderSeesTheSamePixels()
    {
        const QList<QImage> buttons{patterned(1), patterned(2), patterned(3)};
        const QString path = m_dir.filePath(QStringLiteral("three.bmp"));
        QVERIFY(WriteStripFile(path, buttons, nullptr));

        // Debian's Python with Pillow (python3-pil) decodes it on its own.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import PIL")}) != 0)
            QSKIP("needs /usr/bin/python3 with Pillow (python3-pil, installed by scripts/deps.sh)");
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                     "print(im.format, im.mode, im.size[0], im.size[1], im.info.get('compression', 0))\n"
                                     "sys.stdout.flush()\nsys.stdout.buffer.write(im.tobytes())"),
                      path});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        const QByteArray out = python.readAllStandardOutput();
        const qsizetype newline = out.indexOf('\n');
        QCOMPARE(out.left(newline), QByteArray("BMP RGB 55 23 0"));
        const QByteArray raw = out.mid(newline + 1);
        QCOMPARE(raw.size(), 55 * 23 * 3);

        const QImage ours = ComposeStrip(buttons);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 55; ++x) {
                const char *p = raw.constData() + (y * 55 + x) * 3;
                QCOMPARE(qRgb(uchar(p[0]), uchar(p[1]), uchar(p[2])), ours.pixel(x, y));
            }
    }

    void cellsBeyondTheStripAreWhite()
    {
        const QImage strip = patterned(5, QSize(40, 10)); // 2 cells wide and too low
        const QImage third = ButtonImageOfStrip(strip, 2); // x 36 to 53: 4 columns inside
        QCOMPARE(third.size(), QSize(18, 17));
        QCOMPARE(third.pixel(0, 0), strip.pixel(36, 0));
        QCOMPARE(third.pixel(3, 9), strip.pixel(39, 9));
        QVERIFY(allWhite(third.copy(4, 0, 14, 17))); // beyond x = 40
        QVERIFY(allWhite(third.copy(0, 10, 18, 7)));  // below y = 10
        QVERIFY(!allWhite(third.copy(0, 0, 4, 10)));
        QVERIFY(allWhite(ButtonImageOfStrip(strip, 3)));
        QVERIFY(allWhite(ButtonImageOfStrip(QImage(), 0)));
    }

    // A button's picture cut from a whole strip reads the strip's pixels:
    // painting on one picture changes neither the strip nor another picture
    // of the same cell, and a picture outlives its strip.
    void buttonPicturesAreTheirOwn()
    {
        QImage strip = patterned(7, QSize(18 * 3 + 1, 23)).convertToFormat(QImage::Format_RGB32);
        const QImage cell = strip.copy(18, 0, 18, 17);
        QImage first = ButtonImageOfStrip(strip, 1);
        const QImage second = ButtonImageOfStrip(strip, 1);
        QCOMPARE(first, cell);
        first.setPixel(0, 0, qRgb(1, 2, 3));
        QCOMPARE(first.pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(second, cell);
        QCOMPARE(strip.copy(18, 0, 18, 17), cell);
        strip.fill(Qt::black);
        QCOMPARE(second, cell);
        strip = QImage();
        QCOMPARE(second, cell);
        QCOMPARE(second.convertToFormat(QImage::Format_RGB32).pixel(17, 16), cell.pixel(17, 16));
    }

    void toolCellsAndTheirButtonImage()
    {
        const QImage strip = patterned(9, QSize(24 * 3, 22));
        const QImage cell = ToolCellOfStrip(strip, 2);
        QCOMPARE(cell, strip.copy(48, 0, 24, 22));
        const QImage button = ButtonImageOfTool(cell);
        QCOMPARE(button.size(), QSize(18, 17));
        QCOMPARE(button, strip.copy(48 + 3, 2, 18, 17));
    }

    void unreadableStripsAreNull_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("[TOOLBAR]\r\nNUM=1\r\n");
        QTest::newRow("truncated header") << EncodeBmp24(patterned(1)).left(30);
    }
    void unreadableStripsAreNull()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("bad.bmp"));
        QVERIFY(writeBytes(path, bytes));
        QVERIFY(ReadStrip(path).isNull());
        QVERIFY(ReadStrip(m_dir.filePath(QStringLiteral("missing.bmp"))).isNull());
    }

    void stripsThatAreNotFilesReadAsNoneAtOnce_data()
    {
        // A pipe nobody writes to would block the reader; /dev/zero never
        // ends. Either as a strip must give no picture at once, so the caller
        // shows the default image and start-up goes on.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asked");
        QTest::newRow("fifo") << "fifo.bmp" << "fifo.bmp";
        QTest::newRow("fifo named in other letters") << "Pipe.BMP" << "pipe.bmp";
        QTest::newRow("link to /dev/zero") << "zero.bmp" << "zero.bmp";
    }
    void stripsThatAreNotFilesReadAsNoneAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, asked);
        const QString made = m_dir.filePath(name);
        if (!QFileInfo::exists(made)) {
            if (name.startsWith(u'z'))
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), made));
            else
                QCOMPARE(::mkfifo(QFile::encodeName(made).constData(), 0600), 0);
        }
        QElapsedTimer timer;
        timer.start();
        QVERIFY(passesInChild([&] { return ReadStrip(m_dir.filePath(asked)).isNull(); }, 10));
        QVERIFY(timer.elapsed() < 5000);
    }

    void stripPathFollowsLetterCase()
    {
        // An existing strip spelled in other letters is read and replaced,
        // not doubled by a second file.
        const QString upper = m_dir.filePath(QStringLiteral("CASE.BMP"));
        QVERIFY(WriteStripFile(upper, {patterned(1)}, nullptr));
        const QString lower = m_dir.filePath(QStringLiteral("case.bmp"));
        QCOMPARE(ButtonImageOfStrip(ReadStrip(lower), 0), patterned(1));
        QVERIFY(WriteStripFile(lower, {patterned(2)}, nullptr));
        QVERIFY(!QFileInfo::exists(lower));
        QCOMPARE(ButtonImageOfStrip(ReadStrip(upper), 0), patterned(2));
        QCOMPARE(StripPathOfDefinition(QStringLiteral("/t/main.def")), QStringLiteral("/t/main.bmp"));
        // A definition named in capitals gets its strip named so: no pair
        // of A.DEF and a new a.bmp.
        QCOMPARE(StripPathOfDefinition(QStringLiteral("/t/MAIN.DEF")), QStringLiteral("/t/MAIN.BMP"));
    }

    void failedWriteReportsAndKeepsOldFile()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QVERIFY(writeBytes(blocker, "a file, not a folder"));
        QString error;
        QVERIFY(!WriteStripFile(blocker + QStringLiteral("/strip.bmp"), {patterned(1)}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(testsupport::readBytes(blocker), QByteArray("a file, not a folder"));
    }

    // "No image" is the top-left tool cell of the installed default.bmp, or
    // a drawn card with a red cross when that file is missing.
    void defaultImage_data()
    {
        QTest::addColumn<bool>("withArtwork");
        QTest::newRow("artwork installed") << true;
        QTest::newRow("artwork missing") << false;
    }
    void defaultImage()
    {
        QFETCH(bool, withArtwork);
        QTemporaryDir artwork;
        const QImage art = patterned(4, QSize(30, 26));
        if (withArtwork) {
            QVERIFY(QDir().mkpath(artwork.filePath(QStringLiteral("images"))));
            QVERIFY(art.save(artwork.filePath(QStringLiteral("images/default.bmp"))));
        }
        SetArtworkFolders(QStringList{artwork.path()});
        const auto restore = qScopeGuard([] { SetArtworkFolders(std::nullopt); });
        const QImage cell = DefaultImage().convertToFormat(QImage::Format_RGB32);
        const QImage button = DefaultButtonImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(cell.size(), QSize(24, 22));
        QCOMPARE(button.size(), QSize(18, 17));
        if (withArtwork) {
            QCOMPARE(cell, art.copy(0, 0, 24, 22));
            QCOMPARE(button, art.copy(3, 2, 18, 17));
            return;
        }
        // Grey around a white card framed in grey, crossed in red.
        QCOMPARE(cell.pixel(0, 0), qRgb(192, 192, 192));
        QCOMPARE(cell.pixel(23, 21), qRgb(192, 192, 192));
        QCOMPARE(button.pixel(0, 0), qRgb(128, 128, 128));
        QCOMPARE(button.pixel(17, 16), qRgb(128, 128, 128));
        QCOMPARE(button.pixel(2, 2), qRgb(255, 255, 255));
        QCOMPARE(button.pixel(8, 1), qRgb(255, 255, 255));
        int red = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 18; ++x)
                red += button.pixel(x, y) == qRgb(200, 0, 0);
        QVERIFY2(red >= 20, qPrintable(QString::number(red)));
        QCOMPARE(button, cell.copy(3, 2, 18, 17));
    }

    void buttonsFollow40TwipsApartAndWrap()
    {
        QList<TwipRect> places{FirstButtonRect};
        for (int i = 1; i < 60; ++i)
            places.append(ButtonPlaceAfter(places.last(), FirstButtonRect, 275, 260, TBPanelWidth));
        // 26 buttons to a row: 90 + 25 * 315 = 7965; the 27th would end at
        // 8280 + 275 + 40 > 8535.
        for (int i = 1; i < 26; ++i) {
            QCOMPARE(places[i].left, places[i - 1].left + 275 + 40);
            QCOMPARE(places[i].top, 120);
        }
        QCOMPARE(places[26], (TwipRect{90, 120 + 260 + 40, 275, 260}));
        QCOMPARE(places[52], (TwipRect{90, 120 + 2 * 300, 275, 260}));
        // The rule is exact at the edge: a panel one twip wider keeps the
        // 27th button in the first row only when it fits with 40 to spare.
        QCOMPARE(ButtonPlaceAfter(places[25], FirstButtonRect, 275, 260, 8595).top, 120);
        QCOMPARE(ButtonPlaceAfter(places[25], FirstButtonRect, 275, 260, 8594).top, 420);
        // Any button's place found directly is the place the chain gives it,
        // also at the edge of a panel one twip too narrow for the 27th.
        for (int i = 0; i < 60; ++i)
            QCOMPARE(ButtonPlace(i, FirstButtonRect, TBPanelWidth), places[i]);
        QCOMPARE(ButtonPlace(26, FirstButtonRect, 8595).top, 120);
        QCOMPARE(ButtonPlace(26, FirstButtonRect, 8594).top, 420);
        // In pixels the buttons are 21 apart, starting at 6, 8.
        QCOMPARE(TwipsToPixels(places[0].left), 6);
        QCOMPARE(TwipsToPixels(places[1].left), 27);
        QCOMPARE(TwipsToPixels(places[26].top), 28);
    }

    void toolsSitEdgeToEdge18ToARow()
    {
        QList<TwipRect> places{FirstToolRect};
        for (int i = 1; i < 40; ++i)
            places.append(ToolPlaceAfter(places.last(), FirstToolRect, 360, 330, AvailableToolPanelWidth));
        for (int i = 1; i < 18; ++i) {
            QCOMPARE(places[i].left, places[i - 1].left + 361);
            QCOMPARE(places[i].top, 120);
            // Edge to edge in pixels: never overlapping, at most one pixel apart.
            const int gap = TwipsToPixels(places[i].left) - TwipsToPixels(places[i - 1].left) - 24;
            QVERIFY2(gap == 0 || gap == 1, qPrintable(QString::number(i)));
        }
        QCOMPARE(places[18], (TwipRect{120, 120 + 330 + 20, 360, 330}));
        QCOMPARE(places[36], (TwipRect{120, 820, 360, 330}));
    }
};

QTEST_MAIN(TestToolbarStrip)
#include "tst_toolbar_strip.moc"
