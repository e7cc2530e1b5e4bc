// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor window's first frame: drawn without loading any image-format
// plug-in, with group boxes that look exactly as the style draws them.

#include "editor_harness.h"
#include "editor/group_frame.h"
#include "toolbars/default_data.h"

#include <QStyleFactory>

using namespace editortest;

namespace {

// The image-format plug-ins mapped into this process.
QStringList mappedImagePlugins()
{
    // The kernel lists every file mapped into the process here, so a plug-in shows up however it
    // came to be loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    // A failed read returns a non-empty list, so the caller's comparison with an empty one fails
    // instead of passing unchecked.
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0) {
            // The path starts at the line's first slash, as the address, permission, offset,
            // device and inode fields before it hold none: "7f10-7f20 r-xp 0000 08:01 42
            // /usr/imageformats/libx.so" gives "/usr/imageformats/libx.so". A library is mapped in
            // several segments, one line each, hence the check for duplicates.
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            if (!found.contains(path))
                found << path;
        }
    }
    return found;
}

} // namespace

// Qt Test runs the slots in the order declared, and a mapped plug-in counts for the whole process,
// so new tests belong below the first one.
class TestEditorFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: no earlier test may have read a picture by name.
    void firstFrameLoadsNoImagePlugin()
    {
        EditorWorld world;
        QVERIFY(world.isValid());
        QVERIFY(world.writeSettings());
        StartupValues fresh;
        QVERIFY(ReadStartupValues(fresh));
        QString error;
        QVERIFY2(InstallDefaultData(fresh.DataPath, &error), qPrintable(error));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(!form->grab().isNull()); // every control painted
        QVERIFY(form->findChild<QGroupBox *>(QStringLiteral("ToolAttributesFrame"))->isVisible());
        // Read only after the grab, since Qt loads an image plug-in on demand, when a picture is
        // first read.
        QCOMPARE(mappedImagePlugins(), QStringList());
    }

    void groupFrameLooksAsTheStyleDrawsIt_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("attributes box") << QStringLiteral("Tool Attributes") << QSize(660, 146) << true << true;
        QTest::newRow("source box") << QStringLiteral("Tool Source") << QSize(660, 112) << true << true;
        QTest::newRow("plain font") << QStringLiteral("Tool Source") << QSize(200, 90) << false << true;
        QTest::newRow("disabled") << QStringLiteral("Tool Source") << QSize(200, 90) << true << false;
        QTest::newRow("no title") << QString() << QSize(120, 60) << false << true;
        QTest::newRow("title wider than the box") << QStringLiteral("A title far too long for the box")
                                                  << QSize(80, 40) << true << true;
        QTest::newRow("smaller than the frame picture") << QStringLiteral("T") << QSize(10, 8) << false << true;
    }
    void groupFrameLooksAsTheStyleDrawsIt()
    {
        QFETCH(QString, title);
        QFETCH(QSize, size);
        QFETCH(bool, bold);
        QFETCH(bool, enabled);
        // setStyle() does not take ownership: declared before the boxes, the style is destroyed
        // after them.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion);
        QGroupBox plain(title);
        GroupFrame ours(title);
        // The cast gives both list elements one type, which the loop needs to deduce the list.
        for (QGroupBox *box : {&plain, static_cast<QGroupBox *>(&ours)}) {
            box->setStyle(fusion.get());
            QFont font = box->font();
            font.setBold(bold);
            box->setFont(font);
            box->setEnabled(enabled);
            box->resize(size);
        }
        const QImage expected = plain.grab().toImage();
        const QImage drawn = ours.grab().toImage();
        QCOMPARE(drawn.size(), expected.size());
        // Comparing two QImages ignores their pixel ratio, so it is checked by itself. The sizes
        // above are in device pixels: a 200 x 90 box at ratio 2 gives 400 x 180.
        QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
        QVERIFY2(drawn == expected, qPrintable(QStringLiteral("the frames differ at ratio %1")
                                                   .arg(drawn.devicePixelRatio())));
    }
};

QTEST_MAIN(TestEditorFirstFrame)
#include "tst_editor_first_frame.moc"
