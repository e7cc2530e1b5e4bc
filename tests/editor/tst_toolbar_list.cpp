// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolbar list on its own, with a toolbar document and no window: its
// entries and their paths change together, the shown toolbar's entry shows
// the description being edited, and following a folder that others changed
// never moves the selection (which would load another toolbar).

#include "editor/chooser/description_filler.h"
#include "editor/chooser/toolbar_list.h"
#include "editor/model/toolbar_document.h"
#include "startup/startup_values.h"
#include "test_support.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

bool writeDefinition(const QString &path, const QByteArray &description)
{
    return testsupport::writeBytes(path, "[TOOLBAR]\r\nNUM=0\r\nDESC=" + description + "\r\n");
}

QStringList entries(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

} // namespace

class TestToolbarList : public QObject
{
    Q_OBJECT

private slots:
    // The descriptions are read while the window is idle, each entry once;
    // once every entry has its description the reading stops (no timer
    // runs on, no file is read again), and an entry pended again is read
    // once more, alone.
    void idleFillingStopsWhenAllAreFilled()
    {
        QListWidget list;
        for (int i = 0; i < 300; ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("file %1").arg(i));
            DescriptionFiller::markWaiting(item);
            list.addItem(item);
        }
        QList<int> reads(300, 0);
        DescriptionFiller filler(&list, [&](int row) {
            ++reads[row];
            list.item(row)->setText(QStringLiteral("described %1").arg(row));
        });
        list.show();
        filler.start();
        QTRY_VERIFY(std::all_of(reads.cbegin(), reads.cend(), [](int n) { return n > 0; }));
        const auto timerRuns = [&filler] {
            const QList<QTimer *> timers = filler.findChildren<QTimer *>();
            return std::any_of(timers.cbegin(), timers.cend(), [](const QTimer *t) { return t->isActive(); });
        };
        QTest::qWait(300);
        QCOMPARE(reads, QList<int>(300, 1));
        QVERIFY(!timerRuns());

        filler.pend(150);
        QTRY_COMPARE(reads[150], 2);
        QTest::qWait(300);
        QList<int> expected(300, 1);
        expected[150] = 2;
        QCOMPARE(reads, expected);
        QVERIFY(!timerRuns());
    }

    void followsTheFolderQuietly()
    {
        QTemporaryDir dir;
        const auto file = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
        QVERIFY(writeDefinition(file("a.def"), "Alpha"));
        QVERIFY(writeDefinition(file("b.def"), "Bravo"));
        QVERIFY(writeDefinition(file("c.def"), "Charlie"));

        StartupValues values;
        ToolbarDocument document;
        QStringList paths;
        ToolbarList list(&document, values, paths, nullptr);
        QSignalSpy selections(&list, &QListWidget::currentRowChanged);
        list.show();
        list.listFolder(dir.path());
        QCOMPARE(paths, (QStringList{file("a.def"), file("b.def"), file("c.def")}));
        QTRY_COMPARE(entries(list), (QStringList{"Alpha", "Bravo", "Charlie"}));

        // Bravo is shown, and its description edited.
        values.CurrentToolbarIndex = 1;
        document.load({QStringLiteral("0"), QStringLiteral("Bravo"), QStringLiteral("0"), QStringLiteral("0")}, {});
        list.selectQuietly(1);
        document.model()->setHeader(
            {QStringLiteral("0"), QStringLiteral("Bravo edited"), QStringLiteral("0"), QStringLiteral("0")});
        QCOMPARE(list.item(1)->text(), QStringLiteral("Bravo edited"));

        // Others remove Alpha and the shown toolbar's file, add Delta and
        // describe Charlie anew.
        QVERIFY(QFile::remove(file("a.def")));
        QVERIFY(QFile::remove(file("b.def")));
        QVERIFY(writeDefinition(file("d.def"), "Delta"));
        QVERIFY(writeDefinition(file("c.def"), "Charlie, described anew"));
        list.mergeFolder(dir.path());
        QTRY_COMPARE(entries(list), (QStringList{"Bravo edited", "Charlie, described anew", "Delta"}));
        QCOMPARE(paths, (QStringList{file("b.def"), file("c.def"), file("d.def")}));
        QCOMPARE(int(values.CurrentToolbarIndex), 0);
        QCOMPARE(list.currentRow(), 0);
        QCOMPARE(list.rowOfFile(dir.path() + QStringLiteral("/./D.DEF")), 2);
        QCOMPARE(list.rowOfFile(file("a.def")), -1);

        // An entry taken before the shown one moves it up; the shown one
        // taken leaves none shown.
        QCOMPARE(list.appendEntry(file("e.def"), QStringLiteral("Echo")), 3);
        list.selectQuietly(3);
        values.CurrentToolbarIndex = 3;
        list.takeEntry(1);
        QCOMPARE(int(values.CurrentToolbarIndex), 2);
        list.takeEntry(2);
        QCOMPARE(int(values.CurrentToolbarIndex), -1);
        QCOMPARE(entries(list), (QStringList{"Bravo edited", "Delta"}));
        QCOMPARE(paths, (QStringList{file("b.def"), file("d.def")}));
        QCOMPARE(selections.count(), 0);
    }
};

QTEST_MAIN(TestToolbarList)
#include "tst_toolbar_list.moc"
