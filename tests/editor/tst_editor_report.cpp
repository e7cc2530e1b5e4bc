// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder report in the window, driven as a user drives it: it lists the
// listed folder's problems by toolbar, Enter on a problem shows that toolbar
// and button (through the change prompt), Repair makes the repairs of the
// chosen problems after one confirmation and leaves a toolbar with unsaved
// edits alone, and Cancel stops a slow check.

#include "doctor/doctor_fixture.h"
#include "doctor/folder_check.h"
#include "editor/model/toolbar_model.h"
#include "editor/report/folder_report_dialog.h"
#include "editor_harness.h"
#include "toolbars/artwork.h"

#include <QAccessible>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QProgressDialog>
#include <QThread>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace editortest;
using testsupport::readBytes;

namespace {

// One toolbar per kind of place and severity, and a clean one, in the
// folder the window lists at start.
const QStringList kToolbars = {"action-unknown", "clean",         "flag-value",      "key-beyond-num",
                               "key-missing",    "strip-missing", "strip-too-narrow"};

struct Report
{
    EditorWorld world;
    QString folder = world.fallbackFolder();
    ToolBarForm *form = nullptr;
    BoxAnswerer boxes;

    // The window showing the toolbar of that name.
    bool start(const QString &shown)
    {
        if (!doctortest::copyToolbars(testsupport::fixture(QStringLiteral("doctor/toolbars")), folder, kToolbars)
            || !world.writeSettings(definition(shown)))
            return false;
        form = world.start();
        return form != nullptr;
    }
    QString definition(const QString &name) const { return folder + u'/' + name + QStringLiteral(".def"); }

    QWidget *focus() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w : QApplication::activeWindow();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const { QTest::keyClick(focus(), k, m); }

    // Opens the report with the window's button from the keyboard and waits
    // for its check.
    FolderReportDialog *openByKeyboard()
    {
        QApplication::setActiveWindow(form);
        if (!QTest::qWaitForWindowActive(form))
            return nullptr;
        for (int i = 0; i < 40 && focus()->objectName() != u"CheckFolderButton"; ++i)
            key(Qt::Key_Tab);
        if (focus()->objectName() != u"CheckFolderButton")
            return nullptr;
        key(Qt::Key_Space);
        FolderReportDialog *report = form->folderReport();
        if (!report || !QTest::qWaitForWindowActive(report) || !waitForCheck(report))
            return nullptr;
        return report;
    }
    static bool waitForCheck(FolderReportDialog *report)
    {
        QDeadlineTimer deadline(10000);
        while (report->checking() && !deadline.hasExpired())
            QTest::qWait(10);
        return !report->checking();
    }
    static QTreeWidget *tree(FolderReportDialog *report) { return control<QTreeWidget>(report, "ReportTree"); }
    static QString status(FolderReportDialog *report) { return control<QLabel>(report, "ReportStatus")->text(); }

    // "toolbar | Severity: message start | place" for every problem row.
    static QStringList rows(FolderReportDialog *report)
    {
        QStringList rows;
        QTreeWidget *t = tree(report);
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *toolbar = t->topLevelItem(i);
            for (int c = 0; c < toolbar->childCount(); ++c) {
                const QTreeWidgetItem *row = toolbar->child(c);
                rows << toolbar->text(0) + QStringLiteral(" | ")
                            + row->data(0, Qt::AccessibleTextRole).toString().section(u' ', 0, 2)
                            + QStringLiteral(" | ") + row->text(1);
            }
        }
        return rows;
    }
    // Moves through the tree with the arrow keys to the row whose place
    // (or, for a toolbar row, text) is given, under the named toolbar.
    static bool arrowTo(QTreeWidget *t, const QString &toolbar, const QString &place)
    {
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Home);
        for (int i = 0; i < 100; ++i) {
            const QTreeWidgetItem *item = t->currentItem();
            if (item && item->parent() && item->parent()->text(0) == toolbar && item->text(1) == place)
                return true;
            QTest::keyClick(t, Qt::Key_Down);
        }
        return false;
    }
};

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A check that takes a while per toolbar and passes the stop on.
QList<Problem> slowCheck(DoctorRun &run, const QString &folder, CheckProgress &outer)
{
    struct Slow : CheckProgress
    {
        explicit Slow(CheckProgress &outer) : outer(outer) {}
        CheckProgress &outer;
        void toolbarChecked(const CheckedToolbar &toolbar, int done, int total) override
        {
            QThread::msleep(200);
            outer.toolbarChecked(toolbar, done, total);
            if (outer.stopRequested())
                requestStop();
        }
    } slow(outer);
    const QList<Problem> problems = CheckFolder(run, folder, &slow);
    outer.stopped = slow.stopped;
    return problems;
}

} // namespace

class TestEditorReport : public QObject
{
    Q_OBJECT

private slots:
    // The report lists each problem under its toolbar's file, with its
    // severity's picture (and, for a screen reader, word), its message and
    // its place counted as the window counts buttons; clean toolbars are
    // not listed. A quick check shows no progress dialog.
    void listsTheFolderProblems()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("clean")));
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        QVERIFY(!report->isModal());
        QCOMPARE(report->folder(), r.folder);
        QCOMPARE(Report::rows(report),
                 (QStringList{
                     // The message and the place count the button alike.
                     "action-unknown.def | Error: Button 2 | Line 7, button 2 (key 1)",
                     "flag-value.def | Warning: VISIBLE is | Line 4",
                     "key-beyond-num.def | Note: The key | Line 8, button 3 (key 2)",
                     "key-missing.def | Error: There is | Line 2, button 2 (key 1)",
                     "strip-missing.def | Error: The strip | strip-missing.bmp",
                     "strip-too-narrow.def | Error: The strip | strip-too-narrow.bmp, button 2",
                 }));
        QTreeWidget *tree = Report::tree(report);
        const QIcon error(QPixmap::fromImage(ArtworkImage(QStringLiteral("images/icon-stop.png"))));
        const QIcon warning(QPixmap::fromImage(ArtworkImage(QStringLiteral("images/icon-exclamation.png"))));
        QCOMPARE(iconImage(tree->topLevelItem(0)->child(0)->icon(0)), iconImage(error));
        QCOMPARE(iconImage(tree->topLevelItem(1)->child(0)->icon(0)), iconImage(warning));
        QVERIFY(iconImage(tree->topLevelItem(2)->child(0)->icon(0)) != iconImage(warning));
        QVERIFY2(Report::status(report).startsWith(QStringLiteral("Toolbars checked: 7, in ")), qPrintable(Report::status(report)));
        QVERIFY2(Report::status(report).endsWith(QStringLiteral("Errors: 4, warnings: 1, notes: 1.")),
                 qPrintable(Report::status(report)));
        QVERIFY(!report->findChild<QProgressDialog *>());

        // Every control by name and role for a screen reader.
        for (const auto &[name, accessible, role] :
             {std::tuple{"ReportTree", "Problems found", QAccessible::Tree},
              std::tuple{"RepairButton", "Repair", QAccessible::Button},
              std::tuple{"CheckAgainButton", "Check Again", QAccessible::Button},
              std::tuple{"CloseButton", "Close", QAccessible::Button}}) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(report->findChild<QWidget *>(name));
            QVERIFY2(a, name);
            QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(accessible));
            QCOMPARE(a->role(), role);
        }

        // Escape closes it; the window stays.
        QPointer<FolderReportDialog> gone = report;
        QTest::keyClick(tree, Qt::Key_Escape);
        QTRY_VERIFY(!gone);
        QVERIFY(r.form->isVisible());
        QCOMPARE(r.boxes.unexpected, 0);
    }

    // Keyboard alone: Tab and Space open the report, the arrows reach a
    // problem, Enter shows its toolbar (after the change prompt, whose Yes
    // saves the shown toolbar's edit) and gives its button the focus; Tab
    // goes round the report's controls.
    void keyboardShowsTheProblem()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("clean")));
        auto *bubble = control<QLineEdit>(r.form, "BubbleHelp");
        typeInto(bubble, QStringLiteral("Edited"));
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        QTreeWidget *tree = Report::tree(report);
        QCOMPARE(QApplication::focusWidget(), tree);
        QStringList round;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            round << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(round, (QStringList{"RepairButton", "CheckAgainButton", "CloseButton", "ReportTree"}));

        QVERIFY(Report::arrowTo(tree, QStringLiteral("key-missing.def"), QStringLiteral("Line 2, button 2 (key 1)")));
        r.boxes.expect({QStringLiteral("Yes")});
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(r.boxes.seen.size(), 1);
        QCOMPARE(r.boxes.seen[0].kind, QStringLiteral("modal"));
        QVERIFY(readBytes(r.definition(QStringLiteral("clean"))).contains("Edited"));
        QCOMPARE(control<QListWidget>(r.form, "ToolBarList")->currentItem()->text(), QStringLiteral("key-missing"));
        QCOMPARE(r.form->model()->shown(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), r.form);
        QTRY_COMPARE(QApplication::focusWidget(), r.form->panel()->TBtn(1));
        QVERIFY(report->isVisible());

        // Back in the report, Enter presses the button that has the focus.
        QApplication::setActiveWindow(report);
        QVERIFY(QTest::qWaitForWindowActive(report));
        control<QPushButton>(report, "CloseButton")->setFocus(Qt::TabFocusReason);
        QPointer<FolderReportDialog> gone = report;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!gone);
        QCOMPARE(r.boxes.unexpected, 0);
    }

    // A selected problem's repair, after one confirmation: the file on disk
    // is mended and reads back clean of it, the other problems stay, the
    // report checks again, and the shown toolbar (the repaired one) is read
    // again by the window itself, without the note for changes by others.
    void repairsTheSelectedProblem()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("strip-too-narrow")));
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        QTreeWidget *tree = Report::tree(report);
        QVERIFY(Report::arrowTo(tree, QStringLiteral("strip-too-narrow.def"),
                                QStringLiteral("strip-too-narrow.bmp, button 2")));
        QCOMPARE(tree->selectedItems().size(), 1);
        const QByteArray missing = readBytes(r.definition(QStringLiteral("strip-missing")));

        r.boxes.expect({QStringLiteral("Repair")});
        click(control<QPushButton>(report, "RepairButton"));
        QVERIFY(Report::waitForCheck(report));
        QCOMPARE(r.boxes.seen.size(), 1);
        QVERIFY2(r.boxes.seen[0].text.contains(QStringLiteral("Make these repairs?")), qPrintable(r.boxes.seen[0].text));
        QVERIFY(Report::status(report).contains(QStringLiteral("Repairs made: 1.")));

        DoctorRun run{StartupValues()};
        QCOMPARE(doctortest::shortForms(CheckPath(run, r.definition(QStringLiteral("strip-too-narrow")))), QStringList());
        QCOMPARE(QImage(r.folder + QStringLiteral("/strip-too-narrow.bmp")).width(), 37);
        QCOMPARE(readBytes(r.definition(QStringLiteral("strip-missing"))), missing);
        const QStringList rows = Report::rows(report);
        QVERIFY(!rows.join(u'\n').contains(QStringLiteral("strip-too-narrow")));
        QCOMPARE(rows.size(), 5);

        QTest::qWait(600); // longer than the window waits for changes on disk to settle
        QVERIFY(!control<QLabel>(r.form, "DiskNote")->isVisible());
        QCOMPARE(r.boxes.unexpected, 0);
    }

    // A folder another program keeps locked: after a second the window
    // shows that the repair waits, for which folder; Cancel ends the wait
    // and the repair is reported as not made, with nothing written.
    void repairWaitsForAFolderKeptLocked()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("strip-too-narrow")));
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        QTreeWidget *tree = Report::tree(report);
        QVERIFY(Report::arrowTo(tree, QStringLiteral("strip-too-narrow.def"),
                                QStringLiteral("strip-too-narrow.bmp, button 2")));
        const QByteArray strip = readBytes(r.folder + QStringLiteral("/strip-too-narrow.bmp"));
        const int fd = ::open(QFile::encodeName(r.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QString note;
        r.boxes.whenShown = [&] {
            if (auto *wait = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
                note = wait->labelText();
        };
        r.boxes.expect({QStringLiteral("Repair"), QStringLiteral("Cancel")});
        click(control<QPushButton>(report, "RepairButton"));
        QVERIFY(Report::waitForCheck(report));
        ::close(fd);
        QCOMPARE(r.boxes.seen.size(), 2);
        QVERIFY2(note.contains(r.folder), qPrintable(note));
        QVERIFY2(Report::status(report).contains(QStringLiteral("Repairs made: 0."))
                     && Report::status(report).contains(QStringLiteral("could not be made: 1")),
                 qPrintable(Report::status(report)));
        QCOMPARE(readBytes(r.folder + QStringLiteral("/strip-too-narrow.bmp")), strip);
        QCOMPARE(r.boxes.unexpected, 0);
    }

    // The shown toolbar with unsaved edits is never written by a repair:
    // chosen alone, nothing is asked or written and the report says why;
    // among others (all safe repairs, nothing selected), the others are
    // made and the report says it was left out.
    void editedShownToolbarIsLeftOut()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("strip-too-narrow")));
        typeInto(control<QLineEdit>(r.form, "BubbleHelp"), QStringLiteral("Mine"));
        const QString strip = r.folder + QStringLiteral("/strip-too-narrow.bmp");
        const QByteArray definitionBefore = readBytes(r.definition(QStringLiteral("strip-too-narrow")));
        const QByteArray stripBefore = readBytes(strip);
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        QTreeWidget *tree = Report::tree(report);

        QVERIFY(Report::arrowTo(tree, QStringLiteral("strip-too-narrow.def"),
                                QStringLiteral("strip-too-narrow.bmp, button 2")));
        click(control<QPushButton>(report, "RepairButton"));
        QVERIFY(!report->checking());
        QCOMPARE(r.boxes.seen.size(), 0);
        QVERIFY2(Report::status(report).contains(QStringLiteral("left out")), qPrintable(Report::status(report)));

        tree->clearSelection();
        r.boxes.expect({QStringLiteral("Repair")});
        click(control<QPushButton>(report, "RepairButton"));
        QVERIFY(Report::waitForCheck(report));
        QCOMPARE(r.boxes.seen.size(), 1);
        QVERIFY(r.boxes.seen[0].text.contains(QStringLiteral("Make these repairs?")));
        QVERIFY(Report::status(report).contains(QStringLiteral("Repairs made: 1.")));
        QVERIFY(Report::status(report).contains(QStringLiteral("strip-too-narrow.def is shown with edits")));
        // The check after the repair keeps the row the user was on.
        QCOMPARE(tree->currentItem()->text(1), QStringLiteral("strip-too-narrow.bmp, button 2"));
        QVERIFY(QFile::exists(r.folder + QStringLiteral("/strip-missing.bmp")));
        QCOMPARE(readBytes(r.definition(QStringLiteral("strip-too-narrow"))), definitionBefore);
        QCOMPARE(readBytes(strip), stripBefore);
        QCOMPARE(control<QLineEdit>(r.form, "BubbleHelp")->text(), QStringLiteral("Mine"));
        QCOMPARE(r.boxes.unexpected, 0);
    }

    // A listed folder that went meanwhile is one problem, said plainly;
    // nothing there can be shown or repaired, and nothing breaks.
    void folderGoneMeanwhile()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("clean")));
        QVERIFY(QDir(r.folder).removeRecursively());
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        QCOMPARE(report->problems().size(), 1);
        QCOMPARE(report->problems()[0].id, QStringLiteral("path-unusable"));
        QVERIFY(Report::rows(report)[0].startsWith(QStringLiteral("zevuvu | Error: ")));
        QTreeWidget *tree = Report::tree(report);
        QVERIFY(Report::arrowTo(tree, QStringLiteral("zevuvu"), QString()));
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(report->isVisible());
        click(control<QPushButton>(report, "RepairButton"));
        QVERIFY2(Report::status(report).startsWith(QStringLiteral("None of the selected problems has a repair.")),
                 qPrintable(Report::status(report)));
        QCOMPARE(r.boxes.seen.size(), 0);
    }

    // A check longer than half a second shows a progress dialog, and its
    // Cancel (Escape) stops the check: the report lists what was found
    // until then and says it was stopped.
    void cancelStopsASlowCheck()
    {
        Report r;
        QVERIFY(r.start(QStringLiteral("clean")));
        FolderReportDialog *report = r.openByKeyboard();
        QVERIFY(report);
        report->setFolderCheck(slowCheck);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(QApplication::focusWidget(), Report::tree(report));
        // Check Again by its access key (pressed as a click is shown).
        QTest::keyClick(Report::tree(report), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(report->checking());
        QProgressDialog *progress = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((progress = report->findChild<QProgressDialog *>()) && progress->isVisible(), 5000);
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY(progress->value() >= 1);
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // Escape cancels from the keyboard; the report has the keyboard back.
        QTRY_COMPARE(QApplication::activeWindow(), progress);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(Report::waitForCheck(report));
        QVERIFY(report->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), report);
        QVERIFY2(Report::status(report).startsWith(QStringLiteral("The check was stopped after")),
                 qPrintable(Report::status(report)));
        QVERIFY(Report::rows(report).size() < 6);
        QTRY_VERIFY(!report->findChild<QProgressDialog *>());
        QCOMPARE(r.boxes.unexpected, 0);
    }
};

QTEST_MAIN(TestEditorReport)
#include "tst_editor_report.moc"
