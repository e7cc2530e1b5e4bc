// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's own pictures come from SVG artwork drawn at the pixel ratio
// of the screen, and fall back to the PNGs when the SVG cannot be read.

#include "editor_harness.h"
#include "editor/svg_icon.h"
#include "toolbars/artwork.h"

#include <QToolButton>

using namespace editortest;
using testsupport::writeBytes;

namespace {

// True when every 2 x 2 block of the picture is one colour: a picture of
// half the size enlarged, not one drawn at full size.
bool enlargedFromHalf(const QImage &image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                return false;
        }
    return true;
}

int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

const char *const kIcons[] = {"show-option", "help-option", "sound", "exit", "get-image", "paint",
                              "trash", "trash-open", "trash-fire"};

} // namespace

class TestArtworkIcons : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetArtworkFolders(std::nullopt); }

    // Each picture at pixel ratio 2: twice the pixels, drawn at that size
    // (as the same picture asked for at twice the size), not enlarged.
    void sharpAtRatioTwo_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kIcons)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sharpAtRatioTwo()
    {
        QFETCH(QString, name);
        QVERIFY2(!ArtworkFile(QStringLiteral("images/") + name + QStringLiteral(".svg")).isEmpty(), "no SVG");
        const QIcon icon = ArtworkIcon(name);
        QVERIFY(!icon.isNull());
        const QPixmap one = icon.pixmap(QSize(32, 32), 1.0);
        const QPixmap two = icon.pixmap(QSize(32, 32), 2.0);
        QCOMPARE(one.size(), QSize(32, 32));
        QCOMPARE(two.size(), QSize(64, 64));
        QCOMPARE(two.devicePixelRatio(), 2.0);
        QImage sharp = two.toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!enlargedFromHalf(sharp));
        sharp.setDevicePixelRatio(1.0);
        QCOMPARE(sharp, icon.pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
        // Something is drawn, and not a filled square.
        const int drawn = opaquePixels(sharp);
        QVERIFY2(drawn > 64 * 64 / 8 && drawn < 64 * 64, qPrintable(QString::number(drawn)));
    }

    // The window's picture commands use that artwork: at ratio 2 each icon
    // is drawn at full size.
    void windowButtons_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *name : {"Picture1", "HelpPicture", "Command3D3", "ExitCommand", "GetImageButton", "PBrushCommand"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowButtons()
    {
        QFETCH(QString, button);
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,One,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        auto *b = form->findChild<QToolButton *>(button);
        QVERIFY(b);
        const QSize size = b->iconSize();
        // A 32-pixel PNG would come back at its own 32 pixels, not enlarged.
        const QPixmap two = b->icon().pixmap(size, 2.0);
        QCOMPARE(two.size(), size * 2);
        QVERIFY(!enlargedFromHalf(two.toImage().convertToFormat(QImage::Format_ARGB32)));
    }

    // Without a readable SVG the PNG of the same name is shown; without
    // either, no picture (and no crash).
    void fallbacks_data()
    {
        QTest::addColumn<QByteArray>("svg"); // empty: no SVG file
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("shows"); // "svg", "png" or "nothing"
        const QByteArray good = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
                                "<rect x='4' y='4' width='24' height='24' fill='#00f'/></svg>";
        QTest::newRow("svg and png") << good << true << "svg";
        QTest::newRow("png only") << QByteArray() << true << "png";
        QTest::newRow("broken svg") << QByteArray("<svg><rect") << true << "png";
        QTest::newRow("not an svg") << QByteArray("\x89PNG\r\n") << true << "png";
        QTest::newRow("broken svg, no png") << QByteArray("<svg><rect") << false << "nothing";
        QTest::newRow("neither") << QByteArray() << false << "nothing";
    }
    void fallbacks()
    {
        QFETCH(QByteArray, svg);
        QFETCH(bool, png);
        QFETCH(QString, shows);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("images"))));
        if (!svg.isEmpty())
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("images/pic.svg")), svg));
        if (png) {
            QImage red(32, 32, QImage::Format_RGB32);
            red.fill(Qt::red);
            QVERIFY(red.save(dir.filePath(QStringLiteral("images/pic.png"))));
        }
        SetArtworkFolders(QStringList{dir.path()});
        const QIcon icon = ArtworkIcon(QStringLiteral("pic"));
        if (shows == u"nothing") {
            QVERIFY(icon.isNull());
            return;
        }
        QVERIFY(!icon.isNull());
        const QImage at16 = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
        if (shows == u"svg") {
            QCOMPARE(at16.pixel(16, 16), qRgb(0, 0, 255));
            QCOMPARE(qAlpha(icon.pixmap(QSize(32, 32), 1.0).toImage().pixel(1, 1)), 0);
        } else {
            QCOMPARE(at16.pixel(16, 16), qRgb(255, 0, 0));
        }
    }
};

QTEST_MAIN(TestArtworkIcons)
#include "tst_artwork_icons.moc"
