// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sources/available_tool_panel.h"
#include "editor/panel/tb_panel.h"
#include "toolbars/artwork.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QSignalSpy>
#include <QtTest>

using testsupport::patterned;
using testsupport::writeBytes;

namespace {

// Builds the smallest toolbar description the panel loads: one header row of button count, title
// and the two option fields, plus one definition per button. The count is passed separately so
// that tests can make it disagree with the definitions.
ToolbarArrays toolbar(const QString &num, const QStringList &definitions,
                      const QString &visible = QStringLiteral("-1"), const QString &help = QStringLiteral("0"))
{
    ToolbarArrays a;
    a.EditHeader = {num, QStringLiteral("Test"), visible, help};
    a.EditButtons = definitions;
    return a;
}

// Each definition carries its own number in all its fields, so a mixed-up order shows: number 2
// reads "2,H=/K2,Bubble 2,Help 2".
QStringList definitions(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("%1,H=/K%1,Bubble %1,Help %1").arg(i));
    return list;
}

} // namespace

// Every test makes fresh panels, but the temporary folder is shared by the whole run, so each test
// uses file names of its own. Positions are checked in twips and in pixels, at 15 twips to the
// pixel. The first half covers the toolbar panel, the rest the panel of available tools.
class TestTBPanel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void savedStripLoadsBackIntoEveryButton()
    {
        // A panel filled from one strip, written, and loaded by a new panel.
        QList<QImage> images;
        // Each picture gets its own seed, so a button showing its neighbour's cell is noticed.
        for (int i = 0; i < 30; ++i)
            images.append(patterned(i));
        const QString source = m_dir.filePath(QStringLiteral("source.bmp"));
        QVERIFY(WriteStripFile(source, images, nullptr));
        ToolbarPanel first;
        first.LoadButtons(toolbar("30", definitions(30)), source);
        QCOMPARE(first.TBtnCount(), 30);

        const QString definition = m_dir.filePath(QStringLiteral("saved.def"));
        QString error;
        // The path given is that of the definition file. The bitmap is written beside it with the
        // extension changed, so saved.def leads to saved.bmp.
        QVERIFY2(first.WriteToolbarBitmap(definition, &error), qPrintable(error));
        QList<QImage> shown;
        for (int i = 0; i < first.TBtnCount(); ++i)
            shown << first.TBtn(i)->image();
        // Checks loading on its own first. If reading and writing were both shifted by the same
        // amount, the round trip alone would not show it.
        QCOMPARE(shown, images);
        // The helper returns a description of the first mismatch, or an empty string when the
        // strip on disk holds these pictures.
        const QString stripError = testsupport::stripDifference(m_dir.filePath(QStringLiteral("saved.bmp")), shown);
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));

        ToolbarPanel second;
        second.LoadButtons(toolbar("30", definitions(30)), m_dir.filePath(QStringLiteral("saved.bmp")));
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(second.TBtn(i)->image(), images[i]);
            // A button's tag is its definition with its index appended, so button 2 ends in "Help
            // 2:(2)".
            QCOMPARE(second.TBtn(i)->Tag(), definitions(30)[i] + QStringLiteral(":(%1)").arg(i));
            // The buttons all share one object name, so a single button has to be reached through
            // TBtn(i), not findChild.
            QCOMPARE(second.TBtn(i)->objectName(), QStringLiteral("TBtn"));
            QVERIFY(!second.TBtn(i)->isHidden());
        }
    }

    void headerAndCountCases_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("help");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("helpOn");
        // Only the exact text "-1" switches an option on. The rows below show "0", "1", "Y" and
        // even "-1" with a trailing space counting as off.
        QTest::newRow("two buttons, both on") << "2" << "-1" << "-1" << 2 << true << true;
        QTest::newRow("NUM 0") << "0" << "-1" << "0" << 0 << true << false;
        QTest::newRow("NUM empty") << "" << "0" << "-1" << 0 << false << true;
        QTest::newRow("NUM not a number") << "abc" << "1" << "1" << 0 << false << false;
        QTest::newRow("VISIBLE Y") << "1" << "Y" << "-1 " << 1 << false << false;
    }
    void headerAndCountCases()
    {
        QFETCH(QString, num);
        QFETCH(QString, visible);
        QFETCH(QString, help);
        QFETCH(int, buttons);
        QFETCH(bool, show);
        QFETCH(bool, helpOn);
        ToolbarPanel panel;
        QSignalSpy options(&panel, &ToolbarPanel::optionsRead);
        // Two definitions are passed in every row, so the header's count decides how many buttons
        // appear: "1" gives one and leaves the second definition unused.
        const HeaderOptions read = panel.LoadButtons(toolbar(num, definitions(2), visible, help), QString());
        QCOMPARE(read.ShowOption, show);
        QCOMPARE(read.HelpOption, helpOn);
        // The options are both returned and signalled, once per load and with equal values. This
        // holds for a toolbar without buttons too.
        QCOMPARE(options.size(), 1);
        QCOMPARE(options[0], (QVariantList{show, helpOn}));
        if (buttons == 0) {
            // The panel never drops below one slot. With no buttons that slot is hidden and its
            // tag empty, so a count of 1 does not by itself mean there is a button.
            QCOMPARE(panel.TBtnCount(), 1); // the blank first slot
            QVERIFY(panel.TBtn(0)->isHidden());
            QVERIFY(panel.TBtn(0)->Tag().isEmpty());
        } else {
            QCOMPARE(panel.TBtnCount(), buttons);
        }
    }

    void unreadableStripGivesDefaultImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not a bitmap") << QByteArray("GIF89a....") << true;
        // A bitmap's file header and info header take 14 + 40 = 54 bytes, so 40 bytes end inside
        // the second one.
        QTest::newRow("truncated header") << EncodeBmp24(patterned(1)).left(40) << true;
    }
    void unreadableStripGivesDefaultImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        const QString path = m_dir.filePath(QStringLiteral("broken.bmp"));
        // The rows share this file name. Removing it first keeps a file left by one row from
        // serving another.
        QFile::remove(path);
        if (exists)
            QVERIFY(writeBytes(path, bytes));
        // The "no image" picture from artwork the test knows: the 18 x 17
        // block at (3, 2) of its top-left 24 x 22 cell.
        const QImage art = patterned(11, QSize(30, 30));
        // The artwork is 30 x 30, larger than one cell, so a button showing it scaled, or cut from
        // another corner, would not match.
        QTemporaryDir artwork;
        QVERIFY(QDir().mkpath(artwork.filePath(QStringLiteral("images"))));
        QVERIFY(art.save(artwork.filePath(QStringLiteral("images/default.bmp"))));
        SetArtworkFolders(QStringList{artwork.path()});
        // The artwork folders outlive this test, and a failing QCOMPARE returns at once. The guard
        // puts them back on every way out.
        const auto restore = qScopeGuard([] { SetArtworkFolders(std::nullopt); });
        ToolbarPanel panel;
        panel.LoadButtons(toolbar("3", definitions(3)), path);
        QCOMPARE(panel.TBtnCount(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(panel.TBtn(i)->image(), art.copy(3, 2, 18, 17));
    }

    void shortStripGivesWhiteForMissingCells()
    {
        const QString path = m_dir.filePath(QStringLiteral("short.bmp"));
        QVERIFY(WriteStripFile(path, {patterned(7)}, nullptr)); // 19 pixels wide
        ToolbarPanel panel;
        panel.LoadButtons(toolbar("3", definitions(3)), path);
        // Nineteen columns hold just one whole cell of 18. Button 2 would start far past the right
        // edge, where there is nothing to read.
        QCOMPARE(panel.TBtn(0)->image(), patterned(7));
        QImage white(18, 17, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(panel.TBtn(2)->image(), white);
        // Cell 1 holds the strip's last white padding column and nothing else.
        QCOMPARE(panel.TBtn(1)->image(), white);
    }

    void emptyDefinitionAndReloadAfterClearing()
    {
        ToolbarPanel panel;
        panel.LoadButtons(toolbar("2", {QString(), QStringLiteral("1,W=x,,")}), QString());
        // An empty definition still gets its index suffix, which is how a filled slot differs from
        // the blank one, whose tag is empty.
        QCOMPARE(panel.TBtn(0)->Tag(), QStringLiteral(":(0)"));
        QCOMPARE(panel.panelTags(), (QStringList{":(0)", "1,W=x,,:(1)"}));

        panel.ClearButtonPanel();
        QCOMPARE(panel.TBtnCount(), 1);
        QVERIFY(panel.TBtn(0)->isHidden());
        // The pointer is kept to show that reloading reuses this very widget instead of replacing
        // it.
        ToolButton *slot0 = panel.TBtn(0);
        // The spy is attached after the first load and the clearing, so it counts only what the
        // second load creates.
        QSignalSpy created(&panel, &ToolbarPanel::buttonCreated);
        panel.LoadButtons(toolbar("3", definitions(3)), QString());
        QCOMPARE(panel.TBtn(0), slot0); // button 0 goes into the existing slot
        QCOMPARE(created.size(), 2);    // the others are created from index 1
        QCOMPARE(panel.TBtn(0)->twipRect(), FirstButtonRect);
        // The first button sits at 90 x 120 twips, and 90 / 15 = 6, 120 / 15 = 8.
        QCOMPARE(panel.TBtn(0)->pos(), QPoint(6, 8));
    }

    void buttonsWrapAndThePanelGrowsWithItsRows()
    {
        ToolbarPanel panel;
        QCOMPARE(panel.size(), QSize(569, 105));
        panel.LoadButtons(toolbar("160", definitions(160)), QString());
        // Buttons are 315 twips apart, which is 21 pixels, so button 1 is at 6 + 21 = 27.
        QCOMPARE(panel.TBtn(1)->pos(), QPoint(27, 8));
        QCOMPARE(panel.TBtn(25)->pos(), QPoint(6 + 25 * 21, 8));
        // A row holds 26 buttons, so number 26 starts the second one, 300 twips or 20 pixels
        // lower.
        QCOMPARE(panel.TBtn(26)->twipRect(), (TwipRect{90, 420, 275, 260}));
        QCOMPARE(panel.TBtn(26)->pos(), QPoint(6, 28));
        // Rows keep going below the designed lower edge; the panel grows to
        // hold them (the window scrolls it), one bottom margin below the last.
        QCOMPARE(panel.TBtn(159)->twipRect().top, 120 + 6 * 300);
        // Button 159 is in row 159 / 26 = 6, counted from 0, with its top at 1920 twips. Its
        // height of 260 and the margin of 120 give 2300, and 2300 / 15 is 153 in whole pixels.
        QCOMPARE(panel.size(), QSize(569, (120 + 6 * 300 + 260 + 120) / 15));
        QVERIFY(panel.rect().contains(panel.TBtn(159)->geometry()));
        // Fewer buttons: back to the designed size.
        panel.LoadButtons(toolbar("3", definitions(3)), QString());
        QCOMPARE(panel.TBtnCount(), 3);
        QCOMPARE(panel.size(), QSize(569, 105));
    }

    void highlightFramesAButton()
    {
        ToolbarPanel panel;
        panel.LoadButtons(toolbar("3", definitions(3)), QString());
        HighLightFrame *frame = panel.HighLightShape();
        QCOMPARE(frame->objectName(), QStringLiteral("HighLightShape"));
        QVERIFY(frame->isHidden());
        // Placing the frame does not show it; both calls are needed. The left edge, 401 / 15 =
        // 26.7, becomes 27, and the right, 684 / 15 = 45.6, becomes 46, so the last column inside
        // is 45.
        frame->frame(panel.TBtn(1)->twipRect());
        frame->show();
        // 4 twips beyond 405..680 x 120..380 twips: 401..684 x 116..384.
        QCOMPARE(frame->geometry(), QRect(QPoint(27, 8), QPoint(45, 25)));
        // The frame lies over the button, so it has to let mouse events through or the framed
        // button could not be pressed.
        QVERIFY(frame->testAttribute(Qt::WA_TransparentForMouseEvents));

        QImage shot(panel.size(), QImage::Format_RGB32);
        panel.render(&shot);
        // Two pixels along the diagonal from the corner are both red, so the frame's line is at
        // least two pixels thick.
        QCOMPARE(shot.pixel(27, 8), qRgb(255, 0, 0));
        QCOMPARE(shot.pixel(28, 9), qRgb(255, 0, 0));
        // Inside the frame the button's picture is still visible: panel pixel (30, 12) shows
        // column 2, row 4 of it.
        QCOMPARE(shot.pixel(30, 12), panel.TBtn(1)->image().pixel(30 - 28, 12 - 8));
        QCOMPARE(shot.pixel(2, 2), qRgb(255, 255, 128));
    }

    void buttonsReportPressesAndFocus()
    {
        ToolbarPanel panel;
        panel.LoadButtons(toolbar("2", definitions(2)), QString());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ToolButton *second = panel.TBtn(1);
        QSignalSpy pressed(second, &ToolButton::pressed);
        QSignalSpy doubled(second, &ToolButton::doubleClicked);
        QSignalSpy focused(second, &ToolButton::focusedIn);
        QTest::mousePress(second, Qt::LeftButton, {}, QPoint(3, 4));
        // Counted before the double click below, because that sends presses of its own.
        QCOMPARE(pressed.size(), 1);
        // The first argument is the button's index, and the third the position inside the button,
        // not in the panel.
        QCOMPARE(pressed[0][0].toInt(), 1);
        QCOMPARE(pressed[0][2].toPoint(), QPoint(3, 4));
        QTest::mouseDClick(second, Qt::LeftButton);
        QCOMPARE(doubled.size(), 1);
        second->setFocus();
        // Focus may arrive only once the window system has activated the window, so this waits
        // instead of checking once.
        QTRY_COMPARE(focused.size(), 1);
        QCOMPARE(focused[0][0].toInt(), 1);
    }

    void arrayGrowsAndShrinksAtTheEnd()
    {
        ToolbarPanel panel;
        ToolButton *added = panel.addTBtn();
        // A new panel already has slot 0, so the first button added gets index 1. It stays hidden
        // and unplaced until the caller sees to both.
        QCOMPARE(added->index(), 1);
        QVERIFY(added->isHidden());
        panel.ButtonPlacement(1);
        QCOMPARE(added->twipRect().left, 405);
        panel.removeLastTBtn();
        // The first call removes button 1; this one finds only slot 0 left and must do nothing.
        panel.removeLastTBtn(); // TBtn(0) stays
        QCOMPARE(panel.TBtnCount(), 1);
        QVERIFY(panel.TBtn(0));
    }

    void blankPanelWritesOneBlankCell()
    {
        ToolbarPanel panel;
        const QString definition = m_dir.filePath(QStringLiteral("blank.def"));
        // With no toolbar loaded the strip still gets one cell, for the blank slot, and it is
        // white.
        QVERIFY(panel.WriteToolbarBitmap(definition));
        QImage white(18, 17, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QString stripError = testsupport::stripDifference(m_dir.filePath(QStringLiteral("blank.bmp")), {white});
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
    }

    void failedBitmapWriteIsReported()
    {
        ToolbarPanel panel;
        // A regular file stands where a folder is needed, so opening anything beneath it fails
        // whatever rights the test runs with.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QVERIFY(writeBytes(blocker, "file"));
        QString error;
        QVERIFY(!panel.WriteToolbarBitmap(blocker + QStringLiteral("/t.def"), &error));
        QVERIFY(!error.isEmpty());
    }

    // The tool-set panel.
    void toolsShowTheirCellsAndWrap()
    {
        QImage strip(24 * 40, 22, QImage::Format_RGB32);
        strip.fill(Qt::black);
        // One marker pixel per cell carries the tool's number as its red value, so reading it back
        // tells which cell a picture was cut from.
        for (int k = 0; k < 40; ++k)
            strip.setPixel(24 * k + 5, 5, qRgb(k, 100, 200));
        const QString path = m_dir.filePath(QStringLiteral("set.bmp"));
        QVERIFY(writeBytes(path, EncodeBmp24(strip)));

        AvailableToolPanel panel;
        QCOMPARE(panel.size(), QSize(465, 65));
        panel.ShowTools({path, 40});
        QCOMPARE(panel.imgBtnCount(), 40);
        QCOMPARE(panel.imgBtn(17)->twipRect().top, 120);
        // Eighteen tools fill a row, so number 18 starts the next one, 350 twips lower. A picture
        // of 360 x 330 twips is 24 x 22 pixels, one cell of the strip.
        QCOMPARE(panel.imgBtn(18)->twipRect(), (TwipRect{120, 470, 360, 330}));
        QCOMPARE(panel.imgBtn(39)->image().pixel(5, 5), qRgb(39, 100, 200));
        QCOMPARE(panel.imgBtn(0)->objectName(), QStringLiteral("imgBtn"));

        // Fewer tools hide the rest; more create only what is missing.
        ToolPicture *keep = panel.imgBtn(3);
        panel.ShowTools({path, 4});
        // Surplus pictures are hidden, not deleted, so imgBtnCount() tells how many exist, not how
        // many tools are on show.
        QCOMPARE(panel.imgBtnCount(), 40);
        QVERIFY(!panel.imgBtn(3)->isHidden());
        QVERIFY(panel.imgBtn(4)->isHidden());
        QVERIFY(panel.imgBtn(39)->isHidden());
        panel.ShowTools({path, 45});
        QCOMPARE(panel.imgBtnCount(), 45);
        // The same widget after shrinking and growing again; only numbers 40 to 44 were new.
        QCOMPARE(panel.imgBtn(3), keep);
        // Tools beyond the bitmap's edge are white.
        QImage white(24, 22, QImage::Format_RGB32);
        white.fill(Qt::white);
        // Tool 44 would start at column 24 * 44 = 1056, while the strip ends at 960.
        QCOMPARE(panel.imgBtn(44)->image(), white);
        panel.ShowTools({path, 0});
        for (int k = 0; k < panel.imgBtnCount(); ++k)
            QVERIFY(panel.imgBtn(k)->isHidden());
    }

    void unreadableToolSetShowsDefaultImages()
    {
        const QImage art = patterned(12, QSize(30, 30));
        QTemporaryDir artwork;
        QVERIFY(QDir().mkpath(artwork.filePath(QStringLiteral("images"))));
        QVERIFY(art.save(artwork.filePath(QStringLiteral("images/default.bmp"))));
        SetArtworkFolders(QStringList{artwork.path()});
        const auto restore = qScopeGuard([] { SetArtworkFolders(std::nullopt); });
        AvailableToolPanel panel;
        const QString path = m_dir.filePath(QStringLiteral("notabitmap.bmp"));
        QVERIFY(writeBytes(path, "hello"));
        // Tools take the whole 24 x 22 corner cell of the default artwork, unlike toolbar buttons,
        // which take an 18 x 17 block from inside it.
        panel.ShowTools({path, 3});
        for (int k = 0; k < 3; ++k)
            QCOMPARE(panel.imgBtn(k)->image(), art.copy(0, 0, 24, 22));
        panel.ShowTools({m_dir.filePath(QString()), 2}); // an empty name: the folder
        QCOMPARE(panel.imgBtn(1)->image(), art.copy(0, 0, 24, 22));
    }

    void toolSetChosenByListItem()
    {
        QImage strip(24 * 2, 22, QImage::Format_RGB32);
        strip.fill(qRgb(10, 20, 30));
        QVERIFY(writeBytes(m_dir.filePath(QStringLiteral("same.bmp")), EncodeBmp24(strip)));
        // Two entries name the same file and differ in the middle field, the number of tools: 1 in
        // the first, 2 in the second. The file name alone cannot tell them apart, so the list
        // item's text has to carry the entry's index.
        const QStringList toolSets{QStringLiteral("same.bmp,1,2"), QStringLiteral("same.bmp,2,2"), QString()};
        AvailableToolPanel panel;
        panel.ShowToolSet(FileListItemText(QStringLiteral("same.bmp"), 1), toolSets, m_dir.path());
        QVERIFY(!panel.imgBtn(1)->isHidden());
        // The larger set was shown first, so picture 1 exists by now and has to be hidden when the
        // set of one tool replaces it.
        panel.ShowToolSet(FileListItemText(QStringLiteral("same.bmp"), 0), toolSets, m_dir.path());
        QVERIFY(panel.imgBtn(1)->isHidden());
        QVERIFY(!panel.imgBtn(0)->isHidden());
    }

    void pressingAToolAsksForADrag()
    {
        AvailableToolPanel panel;
        // The bitmap does not exist, but the pictures are still created and can be pressed.
        panel.ShowTools({QStringLiteral("/nonexistent.bmp"), 2});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy drag(&panel, &AvailableToolPanel::dragRequested);
        // The press alone asks for the drag, with no mouse movement needed, and passes on the
        // tool's index.
        QTest::mousePress(panel.imgBtn(1), Qt::LeftButton);
        QCOMPARE(drag.size(), 1);
        QCOMPARE(drag[0][0].toInt(), 1);
        QTest::mousePress(panel.imgBtn(0), Qt::RightButton);
        // The count is still 1: the right button asks for nothing.
        QCOMPARE(drag.size(), 1);
    }
};

QTEST_MAIN(TestTBPanel)
#include "tst_tb_panel.moc"
