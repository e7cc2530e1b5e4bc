// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window when others act at the same moment, not in turns: a second
// save that holds the folder while this one waits, another program writing
// in the middle of a save, a stopped process that never lets go of the
// folder, a file emptied and written back, two windows creating a toolbar.
// Each save's middle is held through the replacement's test hook, so that
// the overlap happens every time.

#include "editor_harness.h"
#include "editor/chooser/toolbar_chooser.h"
#include "editor/model/toolbar_model.h"
#include "editor/sources/available_tool_panel.h"
#include "notify/commit_and_save.h"
#include "platform/file_group.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"

#include <QInputDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QSemaphore>
#include <QUndoStack>

#include <csignal>
#include <thread>

using namespace editortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QStringList alphaButtons = {QStringLiteral("1,H=/A1,Alpha one,"), QStringLiteral("2,H=/A2,Alpha two,")};
const QStringList theirButtons = {QStringLiteral("7,H=/T1,Theirs one,"), QStringLiteral("8,H=/T2,Theirs two,")};
const QString changedOnDisk = QStringLiteral("This toolbar was changed on disk by another program since it was loaded.");

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    QString folder;
    BoxAnswerer boxes;

    Editor()
    {
        folder = world.fallbackFolder();
        writeToolbar(file(QStringLiteral("a.def")), QStringLiteral("Alpha"), alphaButtons);
        writeToolbar(file(QStringLiteral("b.def")), QStringLiteral("Bravo"), {QStringLiteral("3,H=/B,Bravo one,")});
        world.writeSettings(file(QStringLiteral("a.def")));
        boxes.whenShown = [] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                input->setTextValue(QStringLiteral("New"));
        };
    }
    ~Editor()
    {
        SetReplaceHookForTests({});
        SetSwapUnsupportedForTests(false);
    }
    bool start()
    {
        form = world.start();
        return form != nullptr;
    }
    QString file(const QString &name) const { return folder + u'/' + name; }
    QString definition(int i) const
    {
        return i < form->model()->count() ? form->model()->button(i).definition : QString();
    }
    QStringList stored() const
    {
        ToolbarArrays arrays;
        ReadToolbarFile(file(QStringLiteral("a.def")), arrays);
        return arrays.ButtonDefinitions;
    }
    void pressSave() const { click(control<QPushButton>(form, "Command1")); }
    ToolbarChooser *chooser() const { return form->findChild<ToolbarChooser *>(); }
};

// Another program replaces a file the way editors and sync clients do: a
// new file renamed over the old one.
void replaceByRename(const QString &path, const QByteArray &bytes)
{
    QVERIFY(writeBytes(path + QStringLiteral(".tmp"), bytes));
    QVERIFY(std::rename(QFile::encodeName(path + QStringLiteral(".tmp")).constData(), QFile::encodeName(path).constData())
            == 0);
}

QByteArray theirDefinition()
{
    QByteArray text = "[TOOLBAR]\r\nNUM=2\r\nDESC=Theirs\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    for (int i = 0; i < theirButtons.size(); ++i)
        text += QByteArray::number(i) + '=' + theirButtons[i].toLatin1() + "\r\n";
    return text;
}

QByteArray theirStrip()
{
    return EncodeBmp24(ComposeStrip({buttonImage(90), buttonImage(91)}));
}

QString toText(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// A process that took the folder's lock and stopped (suspended, swapped
// out, waiting on a dead network disk) until the test is over.
struct StoppedLockHolder
{
    QProcess holder;
    bool holds = false;
    explicit StoppedLockHolder(const QString &folder)
    {
        holder.start(QStringLiteral("flock"), {folder, QStringLiteral("sleep"), QStringLiteral("60")});
        if (!holder.waitForStarted())
            return;
        // The lock is taken once flock has run its command.
        QElapsedTimer waited;
        waited.start();
        while (!holds && waited.elapsed() < 5000) {
            holds = QProcess::execute(QStringLiteral("flock"), {QStringLiteral("-n"), folder, QStringLiteral("true")}) != 0;
            if (!holds)
                QTest::qWait(20);
        }
        ::kill(pid_t(holder.processId()), SIGSTOP);
    }
    ~StoppedLockHolder()
    {
        ::kill(pid_t(holder.processId()), SIGCONT);
        holder.kill();
        holder.waitForFinished();
    }
};

} // namespace

class TestEditorAtOnce : public QObject
{
    Q_OBJECT

private slots:
    // Another save of the same toolbar (another PALIX, through the program's
    // own save) holds the folder in its middle, after its look, when this
    // window's Save is pressed. This save waits, then finds the other's
    // files, and asks; the other's edit stays on disk.
    void overlappingSaves()
    {
        Editor e;
        QVERIFY(e.start());
        const QString def = e.file(QStringLiteral("a.def"));

        // The other save: loaded the same toolbar, edited button 2.
        StartupValues otherValues;
        ToolbarArrays otherArrays;
        otherArrays.ToolbarPaths = {def};
        const PairDigests otherBase = {FileDigest(def), FileDigest(stripBeside(def))};
        ReadToolbarFile(def, otherArrays);
        CopyWorkArrays(otherArrays);
        otherArrays.EditButtons[1] = QStringLiteral("2,H=/A2,Other's edit,");
        const QByteArray strip = readBytes(stripBeside(def));

        QSemaphore paused;
        QSemaphore resume;
        const std::thread::id windowThread = std::this_thread::get_id();
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage == ReplaceStage::AfterLook && std::this_thread::get_id() != windowThread) {
                paused.release();
                resume.tryAcquire(1, 5000);
            }
        });
        SaveResult otherResult;
        std::thread other([&] {
            SaveExpectation expectation;
            expectation.base = otherBase;
            otherResult = CommitAndSave(otherValues, otherArrays, def, 0,
                                        [&](QByteArray *bytes, QString *) {
                                            *bytes = strip;
                                            return true;
                                        },
                                        expectation);
        });
        QVERIFY(paused.tryAcquire(1, 5000));

        // This window edits button 1 and saves while the other holds the
        // folder; the other goes on a moment later.
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            resume.release();
        });
        e.boxes.expect({QStringLiteral("Cancel")});
        e.pressSave();
        release.join();
        other.join();

        QVERIFY(otherResult.saved);
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].text, changedOnDisk);
        QCOMPARE(e.stored().value(1), QStringLiteral("2,H=/A2,Other's edit,"));
        QCOMPARE(e.definition(0), QStringLiteral("1,H=/A1,Mine,")); // mine still shown, unsaved
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Another program writes in the middle of the save, after its look: the
    // save takes out exactly the file it compared, so the write is found,
    // put back, and asked about. One file of the pair is enough.
    // On a file system that cannot swap (a FUSE share, some network file
    // systems) a change found on the definition leaves every file as it
    // was: never this window's strip beside the other program's definition,
    // nor a new strip where there was none.
    void writerDuringSave_data()
    {
        QTest::addColumn<bool>("definition");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<bool>("stripThere");
        for (const bool swap : {true, false}) {
            const char *fs = swap ? "" : ", no swap";
            QTest::addRow("the definition%s", fs) << true << false << swap << true;
            QTest::addRow("the strip alone%s", fs) << false << true << swap << true;
            QTest::addRow("both%s", fs) << true << true << swap << true;
            // The new strip went where none was, and goes again.
            QTest::addRow("the definition of a toolbar without a strip%s", fs) << true << false << swap << false;
        }
    }
    void writerDuringSave()
    {
        QFETCH(bool, definition);
        QFETCH(bool, strip);
        QFETCH(bool, swap);
        QFETCH(bool, stripThere);
        Editor e;
        const QString def = e.file(QStringLiteral("a.def"));
        if (!stripThere)
            QVERIFY(QFile::remove(stripBeside(def)));
        QVERIFY(e.start());
        const QByteArray definitionBefore = readBytes(def);
        const QByteArray stripBefore = readBytes(stripBeside(def));
        SetSwapUnsupportedForTests(!swap);
        // An edit of both files: a text, and a tool added at the end.
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        QWidget *tool = control<AvailableToolPanel>(e.form, "AvailableToolPanel")->imgBtn(0);
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(e.form->model()->count(), 3);
        int writes = 0;
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage != ReplaceStage::AfterLook || writes++ > 0)
                return;
            if (definition)
                replaceByRename(def, theirDefinition());
            if (strip)
                replaceByRename(stripBeside(def), theirStrip());
        });
        e.boxes.expect({QStringLiteral("Cancel")});
        e.pressSave();
        QCOMPARE(writes, 1);
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].text, changedOnDisk);
        QCOMPARE(readBytes(def), definition ? theirDefinition() : definitionBefore);
        QCOMPARE(readBytes(stripBeside(def)), strip ? theirStrip() : stripBefore);
        QCOMPARE(QFileInfo::exists(stripBeside(def)), stripThere || strip);
        // Nothing of this save stays beside the files.
        QDir dir(e.folder);
        QCOMPARE(dir.entryList({QStringLiteral(".*palix*")}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // What the window saved is its base, not what is on disk once the save
    // is over: another program's write right after the save is a change the
    // next save asks about.
    void baseIsWhatWasWritten()
    {
        Editor e;
        QVERIFY(e.start());
        const QString def = e.file(QStringLiteral("a.def"));
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage == ReplaceStage::AfterReplace)
                replaceByRename(def, theirDefinition());
        });
        QVERIFY(e.form->SaveToolbar());
        SetReplaceHookForTests({});
        QCOMPARE(e.chooser()->shownDiskChange(), ShownFilesWatch::Change::Changed);
    }

    // A process that stopped while it held the folder: the save shows that
    // it waits, and Cancel (or, unanswered, about ten seconds) ends the wait
    // with a message naming the folder; the edits and the files stay.
    void stalledLockHolder_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("gives up") << false;
    }
    void stalledLockHolder()
    {
        QFETCH(bool, cancel);
        Editor e;
        QVERIFY(e.start());
        const QString def = e.file(QStringLiteral("a.def"));
        const QByteArray before = readBytes(def);
        auto holder = std::make_unique<StoppedLockHolder>(e.folder);
        QVERIFY(holder->holds);

        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        QElapsedTimer waited;
        bool waitShown = false;
        e.boxes.whenShown = [&] {
            if (qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
                waitShown = true;
        };
        if (!cancel)
            e.boxes.leaveAlone = [](QWidget *box) { return qobject_cast<QProgressDialog *>(box) != nullptr; };
        e.boxes.expect(cancel ? QStringList{QStringLiteral("Cancel"), QStringLiteral("OK")} : QStringList{QStringLiteral("OK")});
        waited.start();
        e.pressSave();
        const qint64 ms = waited.elapsed();
        holder.reset();

        QVERIFY(waitShown);
        QCOMPARE(e.boxes.unexpected, 0);
        if (cancel) {
            QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
        } else {
            QVERIFY2(ms >= 9000 && ms < 20000, qPrintable(QString::number(ms)));
        }
        const SeenBox &last = e.boxes.seen.last();
        QCOMPARE(last.kind, QStringLiteral("warning"));
        QVERIFY2(last.text.contains(e.folder) && last.text.contains(QStringLiteral("another program")),
                 qPrintable(last.text));
        QCOMPARE(readBytes(def), before);
        QCOMPARE(e.definition(0), QStringLiteral("1,H=/A1,Mine,"));
    }

    // The note that a save waits names the folder, however long its name:
    // the text wraps and the note, its Cancel with it, stays on the screen
    // (also at twice the scale, where the window itself does not fit).
    void waitingNoteFitsTheScreen()
    {
        Editor e;
        const QString folder = e.world.toolbarFolder()
                               + QStringLiteral("/A shared folder with a rather long name, as colleagues name them, "
                                                "with spaces and more words than a note shows on one line");
        QVERIFY(QDir().mkpath(folder));
        const QString def = folder + QStringLiteral("/a.def");
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), alphaButtons));
        e.world.values.CommandLineToolbarPath = def;
        QVERIFY(e.start());
        StoppedLockHolder holder(folder);
        QVERIFY(holder.holds);

        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        bool checked = false;
        e.boxes.whenShown = [&] {
            auto *note = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!note)
                return;
            checked = true;
            const QRect screen = note->screen()->availableGeometry();
            QVERIFY2(screen.contains(note->frameGeometry()),
                     qPrintable(QStringLiteral("%1 on %2").arg(toText(note->frameGeometry()), toText(screen))));
            auto *label = note->findChild<QLabel *>();
            QVERIFY(label);
            QVERIFY2(label->text().contains(folder), qPrintable(label->text()));
            // Every line of the text has room.
            const QRect room = label->contentsRect();
            const QRect needed = label->fontMetrics().boundingRect(
                room.adjusted(0, 0, 0, 10000), int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                label->text());
            QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                     qPrintable(QStringLiteral("%1 needed, %2 given").arg(toText(needed), toText(room))));
            auto *cancel = note->findChild<QPushButton *>();
            QVERIFY(cancel);
            QVERIFY(screen.contains(QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size())));
        };
        e.boxes.expect({QStringLiteral("Cancel"), QStringLiteral("OK")});
        e.pressSave();
        QVERIFY(checked);
        QCOMPARE(e.boxes.unexpected, 0);
        QCOMPARE(e.definition(0), QStringLiteral("1,H=/A1,Mine,"));
    }

    // A file emptied by another program (mid-copy) is read as it is, and
    // what comes back is read again: what was read is never an edit, so
    // closing asks nothing.
    void emptiedAndWrittenBack()
    {
        Editor e;
        QVERIFY(e.start());
        const QString def = e.file(QStringLiteral("a.def"));
        QVERIFY(writeBytes(def, QByteArray()));
        QTRY_COMPARE_WITH_TIMEOUT(e.form->model()->header().DESC, QString(), 5000);
        QTest::qWait(400);
        replaceByRename(def, theirDefinition());
        QTRY_COMPARE_WITH_TIMEOUT(e.definition(0), theirButtons[0], 5000);
        QCOMPARE(e.form->model()->header().DESC, QStringLiteral("Theirs"));

        QVERIFY(writeBytes(def, QByteArray()));
        QTRY_COMPARE_WITH_TIMEOUT(e.form->model()->header().DESC, QString(), 5000);
        e.form->close();
        QCOMPARE(e.boxes.seen.size(), 0);
        QCOMPARE(readBytes(def), QByteArray());
    }

    // Two windows create a toolbar each before either saves: each gets a
    // file of its own, and no question speaks of another program.
    void twoWindowsCreate()
    {
        Editor e;
        QVERIFY(e.start());
        auto other = e.world.startAnother(e.file(QStringLiteral("a.def")));
        QVERIFY(other);
        ToolBarForm *second = other->form.get();
        const auto create = [&](ToolBarForm *form) {
            e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")}); // keep buttons? the description
            click(control<QPushButton>(form, "Command2"));
        };
        create(e.form);
        create(second);
        const QString firstPath = control<QLineEdit>(e.form, "ToolBarDescription")->text();
        QCOMPARE(control<QLineEdit>(second, "ToolBarDescription")->text(), firstPath);
        for (ToolBarForm *form : {e.form, second}) {
            QWidget *tool = control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(0);
            tool->setFocus();
            QTest::keyClick(tool, Qt::Key_Return, Qt::ControlModifier);
        }
        QVERIFY(e.form->SaveToolbar());
        QVERIFY(second->SaveToolbar());
        const QString secondPath = control<QLineEdit>(second, "ToolBarDescription")->text();
        QVERIFY(secondPath != firstPath);
        QVERIFY(QFileInfo::exists(firstPath));
        QVERIFY(QFileInfo::exists(secondPath));
        QVERIFY(QFileInfo::exists(stripBeside(secondPath)));
        for (const SeenBox &box : std::as_const(e.boxes.seen))
            QVERIFY2(box.text != changedOnDisk, qPrintable(box.text));
        QCOMPARE(e.boxes.unexpected, 0);
        other->form.reset();
    }
};

QTEST_MAIN(TestEditorAtOnce)
#include "tst_editor_at_once.moc"
