// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A folder of many toolbars and a toolbar of many buttons: the list shows
// every toolbar by its file name at once and its description later, in the
// same order and with the same entry selected; the panel makes widgets for
// what is on screen only, and the keyboard, the screen reader's names and
// tooltips still reach every button.

#include "editor_harness.h"
#include "editor/model/toolbar_model.h"
#include "editor/tool_button.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QUndoStack>

using namespace editortest;

namespace {

constexpr int kToolbars = 150;

QString toolbarName(int t)
{
    return QStringLiteral("tb%1").arg(t, 3, 10, QLatin1Char('0'));
}

// What the list shows, top to bottom.
QStringList entries(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestEditorBigFolder : public QObject
{
    Q_OBJECT

private slots:
    void listNamesFirstThenDescriptions()
    {
        EditorWorld world;
        const QString folder = world.fallbackFolder();
        for (int t = 0; t < kToolbars; ++t)
            QVERIFY(writeToolbar(folder + u'/' + toolbarName(t) + QStringLiteral(".def"),
                                 QStringLiteral("Toolbar %1").arg(kToolbars - t), {QStringLiteral("1,H=/A,A,")}, "-1",
                                 "-1", false));
        // Not a definition at all: it is listed, and keeps its name.
        QVERIFY(testsupport::writeBytes(folder + QStringLiteral("/tb999.def"), QByteArray(300, '\xff')));
        const QString active = folder + u'/' + toolbarName(120) + QStringLiteral(".def");
        QVERIFY(world.writeSettings(active));

        // The window made but not shown yet has every entry in file order:
        // those it would show on screen with their descriptions, the rest
        // by file name. The shown toolbar's entry has its description.
        StartupValues values;
        ToolbarArrays arrays;
        QVERIFY(ReadStartupValues(values));
        LoadActiveToolbar(values, arrays, -1);
        ToolBarForm form(values, arrays);
        auto *list = control<QListWidget>(&form, "ToolBarList");
        QVERIFY(list);
        QCOMPARE(list->count(), kToolbars + 1);
        QCOMPARE(list->currentRow(), 120);
        QStringList described;
        for (int t = 0; t < kToolbars; ++t)
            described << QStringLiteral("Toolbar %1").arg(kToolbars - t);
        described << QStringLiteral("tb999");
        const QStringList first = entries(list);
        int byName = 0;
        for (int t = 0; t < kToolbars; ++t) {
            if (first[t] == toolbarName(t))
                ++byName;
            else
                QCOMPARE(first[t], described[t]);
        }
        QCOMPARE(first[120], QStringLiteral("Toolbar 30"));
        QVERIFY2(byName > kToolbars / 2, qPrintable(QString::number(byName)));

        // Shown, the descriptions arrive without any input, in the same
        // order, and the selection stays on the shown toolbar.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(entries(list), described);
        QCOMPARE(list->currentRow(), 120);
        QCOMPARE(form.model()->button(0).definition, QStringLiteral("1,H=/A,A,"));
        BoxAnswerer boxes;
        form.close();
        QCOMPARE(boxes.seen.size(), 0);
    }

    // A toolbar of many buttons: only a part of them has a widget; End and
    // Home reach the last and the first, each button read by a screen
    // reader has its bubble help, a delete and its undo work at the far end.
    void manyButtonsOnThePanel()
    {
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QStringList buttons;
        for (int i = 0; i < 400; ++i)
            buttons << QStringLiteral("%1,H=/K%2,Bubble %2,").arg(i / 8 + 1).arg(i);
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), buttons));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        ToolbarPanel *panel = form->panel();
        QCOMPARE(panel->TBtnCount(), 400);
        QVERIFY(panel->findChildren<ToolButton *>().size() < 200);

        auto *scroll = control<QScrollArea>(form, "TBPanelScroll");
        panel->TBtn(0)->setFocus();
        QTest::keyClick(panel->TBtn(0), Qt::Key_End);
        QCOMPARE(form->model()->shown(), 399);
        ToolButton *last = panel->TBtn(399);
        QVERIFY(last->isVisible());
        QVERIFY(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint()), last->size())));
        QCOMPARE(QApplication::focusWidget(), last);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(last);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Description), QStringLiteral("Bubble 399"));
        QVERIFY(read->state().checked);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Toolbar button 400"));
        QVERIFY(!last->toolTip().isEmpty());
        QCOMPARE(last->toolTip(), panel->TBtn(0)->toolTip());

        QTest::keyClick(last, Qt::Key_Delete);
        QCOMPARE(form->model()->buttons().size(), 399);
        QCOMPARE(panel->TBtnCount(), 399);
        QCOMPARE(form->model()->shown(), 398);
        form->undoStack()->undo();
        QCOMPARE(form->model()->buttons().size(), 400);
        QCOMPARE(panel->TBtn(399)->Tag(), QStringLiteral("50,H=/K399,Bubble 399,:(399)"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(form->model()->shown(), 0);
        // Down and Up go a row, Page Down and Page Up the rows in view; each
        // button reached is on screen.
        int perRow = 0;
        while (panel->slotRect(perRow).top() == panel->slotRect(0).top())
            ++perRow;
        QVERIFY(perRow > 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(form->model()->shown(), perRow);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(form->model()->shown(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(form->model()->shown(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        const int page = form->model()->shown();
        QVERIFY2(page > perRow && page % perRow == 0, qPrintable(QString::number(page)));
        ToolButton *paged = panel->TBtn(page);
        QVERIFY(scroll->viewport()->rect().contains(QRect(paged->mapTo(scroll->viewport(), QPoint()), paged->size())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(form->model()->shown(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(form->model()->shown(), 399);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        ToolButton *first = panel->TBtn(0);
        QVERIFY(scroll->viewport()->rect().contains(QRect(first->mapTo(scroll->viewport(), QPoint()), first->size())));
        BoxAnswerer boxes({QStringLiteral("No")});
        form->close();
    }

    // Rows the mouse wheel (or a drag of the scroll bar) brings into view
    // hold their buttons, each with its own picture and tag, though neither
    // the keyboard nor a screen reader asked for them.
    void rowsScrolledIntoViewHoldTheirButtons()
    {
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QStringList buttons;
        for (int i = 0; i < 400; ++i)
            buttons << QStringLiteral("%1,H=/K%2,Bubble %2,").arg(i / 8 + 1).arg(i);
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), buttons));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        ToolbarPanel *panel = form->panel();
        auto *scroll = control<QScrollArea>(form, "TBPanelScroll");
        QScrollBar *bar = scroll->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const auto checkRowsInView = [&] {
            QMap<int, ToolButton *> made;
            for (ToolButton *b : panel->findChildren<ToolButton *>())
                made.insert(b->index(), b);
            const QRect inView(QPoint(0, bar->value()), scroll->viewport()->size());
            int checked = 0;
            for (int i = 0; i < 400; ++i) {
                if (!panel->slotRect(i).intersects(inView))
                    continue;
                ToolButton *b = made.value(i);
                if (!b || !b->isVisible())
                    return QStringLiteral("no button %1 in view").arg(i);
                if (b->Tag() != buttons[i] + QStringLiteral(":(%1)").arg(i)
                    || b->image() != form->model()->button(i).image)
                    return QStringLiteral("button %1 shows %2").arg(i).arg(b->Tag());
                ++checked;
            }
            return checked > 0 ? QString() : QStringLiteral("no row in view");
        };
        // Turns of the wheel over the panel, down to the far end.
        const QPoint at = scroll->viewport()->rect().center();
        for (int turn = 0; turn < 200 && bar->value() < bar->maximum(); ++turn) {
            QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(scroll->viewport(), &wheel);
            if (turn == 2)
                QCOMPARE(checkRowsInView(), QString());
        }
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(checkRowsInView(), QString());
        // The scroll bar dragged half way up.
        bar->setSliderPosition(bar->maximum() / 2);
        QCOMPARE(bar->value(), bar->maximum() / 2);
        QCOMPARE(checkRowsInView(), QString());
        BoxAnswerer boxes({QStringLiteral("No")});
        form->close();
    }
};

QTEST_MAIN(TestEditorBigFolder)
#include "tst_editor_big_folder.moc"
