// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/picture_file.h"

#include "test_support.h"
#include "toolbars/bmp_file.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts small pictures of many formats into temporary files and reads them with ReadPictureFile,
// expecting either the right size and colour or a null image with a fitting message. The helpers
// build the file bytes in memory and paint in this one opaque red, so the same corner check serves
// each format. Rows travel from the _data methods to the tests as bytes plus a file name, and each
// row gets a fresh temporary folder, so no row depends on another.
constexpr QRgb Red = 0xFFFF0000;

// Encodes in memory and returns an empty array when Qt cannot write the format, so a caller that
// depends on an optional plug-in has to check for that.
QByteArray saved(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) ? bytes : QByteArray();
}

QImage redImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Red);
    return image;
}

// A 1 x 1 GIF whose one colour is red (Qt writes no GIFs).
const QByteArray RedGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                        35);

// The first string reads 3 wide, 2 high, 1 colour, 1 character per pixel, so the two rows of three
// letters must match it.
const QByteArray RedXpm("/* XPM */\n"
                        "static const char *red[] = {\n"
                        "\"3 2 1 1\",\n"
                        "\"r c #FF0000\",\n"
                        "\"rrr\",\n"
                        "\"rrr\"};\n");

// A red w x h SVG picture, with more elements after the rectangle.
QByteArray svg(int w, int h, const QByteArray &extra = {})
{
    // The rectangle repeats the size of the picture, so it covers it to the far corner; the extra
    // elements come later and are drawn over it.
    const QByteArray width = QByteArray::number(w), height = QByteArray::number(h);
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" + width + "\" height=\"" + height
           + "\"><rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ff0000\"/>" + extra + "</svg>\n";
}

// A headerless 8-bit DIB of a red w x h picture with biClrUsed 0, so its
// palette has all 256 entries: entry 0 is red, the others nearly black, and
// the pixels (all 0) follow the whole palette.
QByteArray redDib8(int w, int h)
{
    // Starting from zeros leaves the compression field at 0, which means uncompressed pixels.
    QByteArray dib(40, '\0');
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(0, 40);
    put32(4, quint32(w));
    put32(8, quint32(h));
    dib[12] = 1;  // planes
    dib[14] = 8;  // bits per pixel
    put32(32, 0); // colours used: all 256
    dib += QByteArray("\x00\x00\xFF\x00", 4);
    // These fillers expose a reader that takes the palette to be shorter: it would start the
    // pixels inside them, read index 1 and show a nearly black corner instead of red.
    dib += QByteArray("\x01\x01\x01\x00", 4).repeated(255);
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8, so 3 rows take 24 bytes.
    dib += QByteArray(((w + 3) & ~3) * h, '\0');
    return dib;
}

QByteArray redWmf()
{
    WmfBuilder b;
    // Pen and brush are selected by the order in which they were created, 0 and 1. The rectangle
    // reaches one unit past the 12 x 8 window on the right and at the bottom, so that the last
    // pixel, which the test looks at, is painted too.
    b.window(0, 0, 12, 8).pen(5, 0, 0).select(0).brush(Red).select(1).rectangle(0, 0, 13, 9);
    return b.bytes();
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    // Every format from a small file; the content decides the format, the
    // name only when the content has no mark (a headerless DIB).
    void readsEveryFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");

        const QByteArray bmp = EncodeBmp24(redImage(5, 3));
        QTest::newRow("BMP") << "a.bmp" << bmp << QSize(5, 3);
        QTest::newRow("DIB in a BMP file") << "a.dib" << bmp << QSize(5, 3);
        // Dropping the 14-byte file header removes the "BM" mark, so only the .dib name is left to
        // tell what this is.
        QTest::newRow("headerless DIB") << "a.dib" << bmp.mid(14) << QSize(5, 3);
        QTest::newRow("headerless 8-bit DIB, full palette") << "a.dib" << redDib8(5, 3) << QSize(5, 3);
        QTest::newRow("WMF") << "a.wmf" << redWmf() << QSize(12, 8);
        QTest::newRow("PNG") << "a.png" << saved(redImage(7, 4), "PNG") << QSize(7, 4);
        QTest::newRow("PNG named .bmp") << "a.bmp" << saved(redImage(7, 4), "PNG") << QSize(7, 4);
        QTest::newRow("GIF") << "a.gif" << RedGif << QSize(1, 1);
        const QByteArray ico = saved(redImage(16, 16), "ICO");
        // Without this check a missing plug-in would show up as an empty file being refused, which
        // hides the cause.
        QVERIFY2(!ico.isEmpty(), "Qt's ICO plug-in cannot write");
        QTest::newRow("ICO") << "a.ico" << ico << QSize(16, 16);
        QTest::newRow("XPM") << "a.xpm" << RedXpm << QSize(3, 2);
        QTest::newRow("SVG") << "a.svg" << svg(20, 10) << QSize(20, 10);
        // The longer side comes down to 1024 and the 2:1 shape is kept, hence 512. Oversized BMP
        // and PNG files are refused instead, as the rows further down show.
        QTest::newRow("huge SVG drawn smaller") << "a.svg" << svg(100000, 50000)
                                                << QSize(1024, 512);
        // A data: URI holds the picture inside the document, so it must not be refused like a link
        // to another file.
        QTest::newRow("SVG with an embedded picture")
            << "a.svg" << svg(4, 4, "<image width=\"1\" height=\"1\" xlink:href=\"data:image/png;base64,"
                                                            + saved(redImage(1, 1), "PNG").toBase64() + "\"/>")
            << QSize(4, 4);
    }
    void readsEveryFormat()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(testsupport::writeBytes(path, bytes));
        // Starts with old text, so the check for an empty error proves that success clears it.
        QString error = QStringLiteral("stale");
        const QImage image = ReadPictureFile(path, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(image.size(), size);
        // The alpha byte is forced to opaque on the read side, so only red, green and blue are
        // compared.
        QCOMPARE(image.pixel(0, 0) | 0xFF000000u, Red);
        // The opposite corner catches pictures whose last row or column was not filled.
        QCOMPARE(image.pixel(size.width() - 1, size.height() - 1) | 0xFF000000u, Red);
    }

    // What cannot be shown gives a null picture and a message, quickly,
    // whatever the path names.
    void refusesWhatItCannotShow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        // The kind tells the test how to create the path; "none" matches no branch there, so
        // nothing is created.
        QTest::newRow("missing") << "none" << "gone.bmp" << QByteArray() << "does not exist";
        QTest::newRow("folder") << "folder" << "pictures.bmp" << QByteArray() << "folder";
        // Opening a FIFO for reading normally blocks until a writer appears, so the type of the
        // path has to be known before such an open.
        QTest::newRow("FIFO") << "fifo" << "pipe.bmp" << QByteArray() << "not a regular file";
        QTest::newRow("100 MB file") << "sparse" << "big.bmp" << QByteArray() << "too large";
        QTest::newRow("empty") << "file" << "empty.bmp" << QByteArray() << "empty";
        QTest::newRow("text named .bmp") << "file" << "notes.bmp"
                                         << QByteArray("Just some words, not a bitmap.\n") << "not a picture";
        // 20 bytes hold the file header and 6 bytes of the next one: enough to be recognised as a
        // bitmap, too few to be decoded.
        QTest::newRow("BMP cut short in its header") << "file" << "cut.bmp"
                                                     << EncodeBmp24(redImage(5, 3)).left(20) << "bitmap";
        // The first four bytes state a 40-byte header, but the data ends after 8 with a width of
        // 0.
        QTest::newRow("headerless DIB with a broken header")
            << "file" << "bad.dib" << QByteArray("\x28\x00\x00\x00\x00\x00\x00\x00", 8) << "bitmap";
        // Only 5000 pixels in all, so this row tests the limit on a single side, not one on the
        // area.
        QTest::newRow("BMP wider than allowed") << "file" << "wide.bmp" << EncodeBmp24(redImage(5000, 1))
                                                << "5000 x 1";
        QTest::newRow("BMP taller than allowed") << "file" << "tall.bmp" << EncodeBmp24(redImage(1, 5000))
                                                 << "1 x 5000";
        QTest::newRow("PNG wider than allowed") << "file" << "wide.png" << saved(redImage(5000, 2), "PNG")
                                                << "5000 x 2";
        QTest::newRow("PNG taller than allowed") << "file" << "tall.png" << saved(redImage(2, 5000), "PNG")
                                                 << "2 x 5000";
        // 30 bytes end within the checksum of the first chunk: the signature and the dimensions
        // are there, but no pixel data.
        QTest::newRow("broken PNG") << "file" << "bad.png" << saved(redImage(7, 4), "PNG").left(30) << "PNG";
        {
            WmfBuilder b;
            b.window(0, 0, 10, 10).badSize(WmfBuilder::Rectangle, 5000);
            QTest::newRow("WMF with a record past the end") << "file" << "bad.wmf" << b.bytes() << "damaged";
        }
        // /dev/zero never ends, so following the link could read forever; the message shows that
        // it was refused for naming another file.
        QTest::newRow("SVG naming another file")
            << "file" << "link.svg"
            << svg(4, 4, "<image width=\"4\" height=\"4\" xlink:href=\"/dev/zero\"/>")
            << "other files";
        QTest::newRow("SVG without a size") << "file" << "nosize.svg"
                                            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" "
                                                          "height=\"0\"></svg>")
                                            << "SVG";
    }
    void refusesWhatItCannotShow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"sparse") {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0);
            // Sets the length without writing data, so the file reports 104,857,600 bytes while
            // the test stays quick and needs hardly any disk space.
            QCOMPARE(::ftruncate(fd, 100LL * 1024 * 1024), 0);
            ::close(fd);
        } else if (kind == u"file") {
            QVERIFY(testsupport::writeBytes(path, bytes));
        }
        QElapsedTimer timer;
        // Started after the file is set up, so the two-second limit covers the read alone.
        timer.start();
        QString error;
        const QImage image = ReadPictureFile(path, &error);
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(image.isNull());
        // Looks for a fragment in any letter case, so the wording around it may change; on failure
        // the real message is printed.
        QVERIFY2(error.contains(message, Qt::CaseInsensitive), qPrintable(error));
    }
};

QTEST_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
