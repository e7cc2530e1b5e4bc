// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sources/pixel_editor_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

// QImage::pixel() on a Format_RGB32 image returns alpha 0xFF, so these constants carry it too.
// Without it no comparison with a pixel read back would match.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;

QImage filled(QRgb colour)
{
    QImage image(18, 17, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture whose every pixel differs from its neighbours.
QImage patterned()
{
    // Red runs up to 17 * 14 = 238 and green up to 16 * 15 = 240, so nothing wraps past 255. Blue
    // is 40 or 220, so no pixel is black or white and painting with either always shows as a
    // change.
    QImage image(18, 17, QImage::Format_RGB32);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 18; ++x)
            image.setPixel(x, y, qRgb(x * 14, y * 15, (x + y) % 2 ? 40 : 220));
    return image;
}

QWidget *canvasOf(PixelEditorDialog &dialog)
{
    // Children are looked up by object name, so renaming a widget in the dialog breaks these
    // tests. findChild gives null when nothing matches.
    return dialog.findChild<QWidget *>(QStringLiteral("PixelCanvas"));
}

// Cells are 16 pixels square in widget coordinates. The middle keeps an event away from the cell
// borders: cell (3, 4) becomes the point (56, 72).
QPoint centreOf(int x, int y) { return QPoint(x * 16 + 8, y * 16 + 8); }

void click(PixelEditorDialog &dialog, const QString &button)
{
    auto *b = dialog.findChild<QPushButton *>(button);
    QVERIFY2(b, qPrintable(button));
    b->click();
}

// The cells where two pictures differ.
QList<QPoint> changed(const QImage &a, const QImage &b)
{
    // Cells come out row by row, left to right, and QList compares in order, so expected lists
    // must be written the same way: (0, 1) before (3, 2). The bounds are those of the first
    // picture, so both need the same size.
    QList<QPoint> cells;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                cells.append(QPoint(x, y));
    return cells;
}

} // namespace

// Each test builds its own dialog on a small picture, drives it with mouse, key and button events,
// and compares image() with a picture worked out separately. The dialog is never run with exec(),
// so the test keeps control between events; it is shown only where focus or drawing matters.
class TestPixelEditorDialog : public QObject
{
    Q_OBJECT

private slots:
    void pencilPaintsTheCellsUnderTheMouse_data()
    {
        QTest::addColumn<QList<QPoint>>("path"); // press, moves, release at the last
        QTest::addColumn<QList<QPoint>>("painted");
        QTest::newRow("click") << QList<QPoint>{{3, 4}} << QList<QPoint>{{3, 4}};
        // The mouse jumps from column 3 to column 5 without an event in column 4, yet cell (4, 1)
        // is expected. The stroke has to join successive mouse positions, not just paint where
        // events arrive.
        QTest::newRow("drag along a row") << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {5, 1}}
                                          << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
        QTest::newRow("fast diagonal drag fills the gap") << QList<QPoint>{{0, 0}, {4, 4}}
                                                          << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    }
    void pencilPaintsTheCellsUnderTheMouse()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(QList<QPoint>, painted);
        const QImage original = filled(White);
        PixelEditorDialog dialog(original);
        // The colour is chosen before the press, and no tool button is clicked, so this also
        // relies on the pencil being the tool a new dialog starts with.
        click(dialog, QStringLiteral("SwatchRed"));
        QWidget *canvas = canvasOf(dialog);
        QVERIFY(canvas);
        QTest::mousePress(canvas, Qt::LeftButton, {}, centreOf(path[0].x(), path[0].y()));
        // A path of one cell skips this loop: press and release then fall in the same cell, which
        // is a plain click.
        for (int i = 1; i < path.size(); ++i)
            QTest::mouseMove(canvas, centreOf(path[i].x(), path[i].y()));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, centreOf(path.last().x(), path.last().y()));
        const QImage result = dialog.image();
        // Comparing the whole set of changed cells catches stray paint as well as gaps. The loop
        // after it checks the colour, which the set alone does not tell.
        QCOMPARE(changed(original, result), painted);
        for (const QPoint &p : painted)
            QCOMPARE(result.pixel(p), Red);
    }

    // Fill takes the 4-connected region of the clicked colour: it stops at a
    // black column and does not leak through diagonal gaps.
    void fillChangesTheConnectedRegion()
    {
        QImage original = filled(White);
        // The black column at x = 9 splits the picture into columns 0 to 8 and 10 to 17. The right
        // part stays white because the click is in the left one.
        for (int y = 0; y < 17; ++y)
            original.setPixel(9, y, Black);
        for (const QPoint &p : {QPoint(2, 3), QPoint(4, 3), QPoint(3, 2), QPoint(3, 4)})
            original.setPixel(p, Black); // (3, 3) is white, touching white only corner to corner
        // The expected result is built without any fill algorithm. The left part has 9 * 17 = 153
        // cells; less the four black ones and the enclosed (3, 3), 148 turn red.
        QImage expected = original;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 9; ++x)
                if (expected.pixel(x, y) == White && QPoint(x, y) != QPoint(3, 3))
                    expected.setPixel(x, y, Red);

        PixelEditorDialog dialog(original);
        click(dialog, QStringLiteral("SwatchRed"));
        // Changing the tool after the colour must leave the colour alone, or the region would not
        // come out red.
        click(dialog, QStringLiteral("Flood fill"));
        QTest::mouseClick(canvasOf(dialog), Qt::LeftButton, {}, centreOf(0, 0));
        QCOMPARE(dialog.image(), expected);
    }

    void eyedropperColourIsUsedByThePencil()
    {
        QImage original = filled(White);
        // A colour that occurs in one pixel only, so the pencil can match it later only by having
        // taken it from (5, 5).
        const QRgb picked = qRgb(12, 34, 56);
        original.setPixel(5, 5, picked);
        PixelEditorDialog dialog(original);
        click(dialog, QStringLiteral("Eyedropper"));
        QTest::mouseClick(canvasOf(dialog), Qt::LeftButton, {}, centreOf(5, 5));
        QCOMPARE(dialog.image(), original); // picking changes no pixel
        // The picked colour has to survive the change of tool. The last check also shows that the
        // pixel it came from is untouched.
        click(dialog, QStringLiteral("Pencil"));
        QTest::mouseClick(canvasOf(dialog), Qt::LeftButton, {}, centreOf(7, 7));
        QCOMPARE(dialog.image().pixel(7, 7), picked);
        QCOMPARE(changed(original, dialog.image()), QList<QPoint>{QPoint(7, 7)});
    }

    void undoStepsBackOneStroke()
    {
        // The pattern has no black pixel, so each cell the black pencil covers counts as changed.
        const QImage original = patterned();
        PixelEditorDialog dialog(original);
        dialog.show();
        // Key events and focus need a window that is really on screen, so the test waits for it
        // before going on.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget *canvas = canvasOf(dialog);
        auto *undo = dialog.findChild<QPushButton *>(QStringLiteral("Undo"));
        QVERIFY(undo && !undo->isEnabled());

        click(dialog, QStringLiteral("SwatchBlack"));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, centreOf(1, 1));
        // Kept as the state one undo must return to after the second stroke.
        const QImage afterFirst = dialog.image();
        QTest::mousePress(canvas, Qt::LeftButton, {}, centreOf(2, 5));
        QTest::mouseMove(canvas, centreOf(8, 5));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, centreOf(8, 5));
        // Columns 2 to 8 of row 5 make 7 cells, although only the two ends got mouse events.
        QCOMPARE(changed(afterFirst, dialog.image()).size(), 7);

        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier); // the whole drag at once
        QCOMPARE(dialog.image(), afterFirst);
        // The first click is still on the undo stack, so the button stays enabled until that step
        // is taken back as well.
        QVERIFY(undo->isEnabled());
        undo->click();
        QCOMPARE(dialog.image(), original);
        QVERIFY(!undo->isEnabled());
    }

    void keyboardMovesTheCursorAndPaints()
    {
        const QImage original = filled(White);
        PixelEditorDialog dialog(original);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(dialog, QStringLiteral("SwatchRed"));
        QWidget *canvas = canvasOf(dialog);
        canvas->setFocus();
        QVERIFY(canvas->hasFocus());
        // The cursor starts at (0, 0): three steps right and two down put it on (3, 2), where
        // Space paints.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Down);
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(changed(original, dialog.image()), QList<QPoint>{QPoint(3, 2)});

        // The cursor stops at the edge; Enter paints there and does not
        // close the dialog.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(canvas, Qt::Key_Left);
        // Thirty steps left from column 3 must end at column 0; wrapping round 18 columns would
        // end at column 9. One step up then goes from row 2 to row 1, so Enter paints (0, 1).
        QTest::keyClick(canvas, Qt::Key_Up);
        QTest::keyClick(canvas, Qt::Key_Return);
        QCOMPARE(changed(original, dialog.image()), (QList<QPoint>{QPoint(0, 1), QPoint(3, 2)}));
        QVERIFY(dialog.isVisible());
        // Rejected is also what a QDialog reports before it is finished, so this check together
        // with isVisible() shows that Enter neither accepted nor closed it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // The cursor is drawn: the canvas looks different where it stands.
        const QImage withFocus = canvas->grab().toImage();
        // Moving the focus is the only thing done between the two grabs, so a difference in the
        // pictures comes from the focus.
        dialog.findChild<QPushButton *>(QStringLiteral("Pencil"))->setFocus();
        QVERIFY(withFocus != canvas->grab().toImage());
    }

    void editsACopy()
    {
        QImage callers = patterned();
        // copy() gives the reference its own pixels. A plain assignment would share them with the
        // picture handed to the dialog.
        const QImage before = callers.copy();
        PixelEditorDialog dialog(callers);
        click(dialog, QStringLiteral("SwatchWhite"));
        // No two neighbours in the pattern match, so each fill changes just the clicked cell.
        click(dialog, QStringLiteral("Flood fill"));
        QTest::mouseClick(canvasOf(dialog), Qt::LeftButton, {}, centreOf(4, 4));
        QTest::mouseClick(canvasOf(dialog), Qt::LeftButton, {}, centreOf(6, 4));
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(callers, before);
        QVERIFY(dialog.image() != before); // what was edited stays in the dialog only
    }

    void everyControlHasAnAccessibleName()
    {
        PixelEditorDialog dialog(filled(White));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Button Image"));
        QAccessibleInterface *canvas = QAccessible::queryAccessibleInterface(canvasOf(dialog));
        QVERIFY(canvas);
        QCOMPARE(canvas->text(QAccessible::Name), QStringLiteral("Picture, 18 by 17 pixels"));
        QStringList swatchNames;
        for (QWidget *w : dialog.findChildren<QWidget *>()) {
            // TabFocus is one bit of StrongFocus and WheelFocus too, so this keeps every widget
            // reachable with Tab and skips those that are not.
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
            if (w->objectName().startsWith(QStringLiteral("Swatch"))) {
                QCOMPARE(a->role(), QAccessible::Button);
                swatchNames << a->text(QAccessible::Name);
            }
        }
        // The names are collected in the order findChildren returns them, so rearranging the
        // swatches fails here as well as renaming one.
        QCOMPARE(swatchNames,
                 (QStringList{"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Silver", "Gray", "Red",
                              "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}));
    }

    // Each cell is one flat colour on screen, also at a device pixel ratio
    // of 2 (run again with QT_SCALE_FACTOR=2): no smoothing between cells.
    void renderedCellsAreFlat()
    {
        const QImage picture = patterned();
        PixelEditorDialog dialog(picture);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QPushButton *>(QStringLiteral("Pencil"))->setFocus(); // no cell cursor drawn
        const QPixmap shot = canvasOf(dialog)->grab();
        const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        // Makes sure the grab has the expected scale before device pixels are addressed by it.
        QCOMPARE(shot.devicePixelRatio(), ratio);
        const QImage device = shot.toImage();
        // At ratio 1 a cell is 16 device pixels with a margin of 2, so offsets 2 to 13 are
        // checked. At ratio 2 it is 32 with a margin of 3, so 3 to 28.
        const int cell = int(16 * ratio);
        const int grid = int(std::ceil(ratio)) + 1; // the grid line and what it may touch
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 18; ++x)
                for (int dy = grid; dy < cell - grid; ++dy)
                    for (int dx = grid; dx < cell - grid; ++dx)
                        if (device.pixel(x * cell + dx, y * cell + dy) != picture.pixel(x, y))
                            QFAIL(qPrintable(QStringLiteral("cell %1, %2 is not flat at %3, %4").arg(x).arg(y).arg(dx).arg(dy)));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included below it. The
// macro supplies main() and the application object that widgets need.
QTEST_MAIN(TestPixelEditorDialog)
#include "tst_pixel_editor_dialog.moc"
