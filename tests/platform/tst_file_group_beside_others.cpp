// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pair save among other savers: a recovery leaves a save that still
// holds the folder's lock alone, a commit marker never leads a recovery out
// of its folder, and a change another program makes to one file of the pair
// while a save replaces it is caught, whichever file it is; what that program
// wrote last is what stays.

#include "platform/file_digest.h"
#include "platform/file_group.h"

#include "test_support.h"

#include <QElapsedTimer>
#include <QMap>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

using Folder = testsupport::FolderFiles;
using testsupport::describeFolder;
using testsupport::folderState;

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Another program's way of writing: the whole file under another name, then
// a rename over the target.
bool renameInto(const QString &target, const QByteArray &bytes)
{
    const QString temp = target + QStringLiteral(".other-tmp");
    return writeBytes(temp, bytes)
           && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0;
}

// A marker's line for a file: its name and the digest of its new content.
QByteArray markerLine(const QByteArray &name, const QByteArray &bytes)
{
    return name + '\t' + BytesDigest(bytes).toHex() + '\n';
}

// The folder's lock as another process takes it: a descriptor of its own.
struct HeldLock
{
    int fd = -1;
    explicit HeldLock(const QString &folder)
    {
        fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~HeldLock() { release(); }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

struct HookReset
{
    ~HookReset()
    {
        SetReplaceHookForTests({});
        SetSwapUnsupportedForTests(false);
    }
};

} // namespace

class TestFileGroupBesideOthers : public QObject
{
    Q_OBJECT

private slots:
    // A save between its marker and its renames, as another process has it
    // while it holds the folder's lock (longer than a recovery waits): the
    // recovery gives up and touches nothing. Once the lock is let go (the
    // saver died), the next recovery finishes that save.
    void recoveryLeavesARunningSaveAlone()
    {
        QTemporaryDir dir;
        const QByteArray newStrip = "new strip", newDefinition = "new definition";
        const Folder saving{{"t.bmp", "old strip"},
                            {"t.def", "old definition"},
                            {".t.bmp.palix-new", newStrip},
                            {".t.def.palix-new", newDefinition},
                            {".t.bmp.palix-commit", markerLine("t.bmp", newStrip) + markerLine("t.def", newDefinition)}};
        for (auto it = saving.begin(); it != saving.end(); ++it)
            QVERIFY(writeBytes(dir.filePath(it.key()), it.value()));
        HeldLock saver(dir.path());
        QVERIFY(saver.fd >= 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!RecoverInterruptedReplacements(dir.path()));
        QVERIFY2(timer.elapsed() >= 400 && timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QTest::qWait(700); // the saver holds on, past the recovery's wait
        const Folder during = folderState(dir.path());
        QVERIFY2(during == saving, qPrintable(describeFolder(during)));

        saver.release();
        QVERIFY(RecoverInterruptedReplacements(dir.path()));
        const Folder after = folderState(dir.path());
        QVERIFY2(after == (Folder{{"t.bmp", newStrip}, {"t.def", newDefinition}}), qPrintable(describeFolder(after)));
    }

    // A read of a folder with nothing left to tidy waits for no lock: a save
    // that another program keeps waiting never slows every read down.
    void tidyFolderIsReadWithoutWaiting()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.def")), "definition"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".hidden")), "not a save's"));
        HeldLock saver(dir.path());
        QVERIFY(saver.fd >= 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!RecoverInterruptedReplacements(dir.path()));
        QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
    }

    // A marker that names a file outside its folder (planted, or damaged)
    // makes the recovery touch nothing there: neither the file it names nor
    // the new file beside it, whether the digest matches that new file or
    // not. The marker itself goes.
    void markerNeverLeadsOutOfItsFolder_data()
    {
        QTest::addColumn<QString>("named"); // how the marker names the outside file
        QTest::addColumn<bool>("digestMatches");
        QTest::newRow("../x, digest of the file beside it") << "../x" << true;
        QTest::newRow("../x, another digest") << "../x" << false;
        QTest::newRow("/abs/x, digest of the file beside it") << "/abs/x" << true;
        QTest::newRow("/abs/x, another digest") << "/abs/x" << false;
    }
    void markerNeverLeadsOutOfItsFolder()
    {
        QFETCH(QString, named);
        QFETCH(bool, digestMatches);
        QTemporaryDir dir;
        const QString toolbars = dir.filePath(QStringLiteral("toolbars"));
        // "../x" leads to the folder above; "/abs/x" to a folder elsewhere,
        // named absolutely.
        const QString outside = named.startsWith(u'/') ? dir.filePath(QStringLiteral("elsewhere")) : dir.path();
        QVERIFY(QDir().mkpath(toolbars));
        QVERIFY(QDir().mkpath(outside));
        const QByteArray planted = "planted content";
        QVERIFY(writeBytes(outside + QStringLiteral("/x"), "outside file"));
        QVERIFY(writeBytes(outside + QStringLiteral("/.x.palix-new"), planted));
        const QByteArray name = named.startsWith(u'/') ? QFile::encodeName(outside + QStringLiteral("/x")) : "../x";
        QVERIFY(writeBytes(toolbars + QStringLiteral("/.t.bmp.palix-commit"),
                           markerLine(name, digestMatches ? planted : QByteArray("other"))));
        const Folder before = folderState(outside);

        RecoverInterruptedReplacements(toolbars);
        const Folder after = folderState(outside);
        QVERIFY2(after == before, qPrintable(describeFolder(after)));
        QCOMPARE(folderState(toolbars), Folder());
    }

    // Another program (which takes no lock) rewrites one file of the pair
    // after the save looked at it, just before the new files take their
    // places: the save replaces nothing, the other program's file stays,
    // and the save reports what it found. The strip alone as much as the
    // definition alone; by a file renamed into place or written in place.
    // On a file system that cannot swap two names, the look is made again
    // before each rename, and a file already replaced is put back when a
    // later one is found changed.
    void changeToOneFileIsCaught_data()
    {
        QTest::addColumn<int>("file"); // 0 the strip, 1 the definition
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("swaps");
        for (const bool swaps : {true, false}) {
            const char *fs = swaps ? "" : ", no swap";
            QTest::addRow("strip renamed into place%s", fs) << 0 << false << swaps;
            QTest::addRow("strip written in place%s", fs) << 0 << true << swaps;
            QTest::addRow("definition renamed into place%s", fs) << 1 << false << swaps;
            QTest::addRow("definition written in place%s", fs) << 1 << true << swaps;
        }
    }
    void changeToOneFileIsCaught()
    {
        QFETCH(int, file);
        QFETCH(bool, inPlace);
        QFETCH(bool, swaps);
        QTemporaryDir dir;
        const QString paths[2] = {dir.filePath(QStringLiteral("t.bmp")), dir.filePath(QStringLiteral("t.def"))};
        const QByteArray loaded[2] = {"loaded strip", "loaded definition"};
        for (int i = 0; i < 2; ++i)
            QVERIFY(writeBytes(paths[i], loaded[i]));
        const QByteArray theirs = "their version of the file";
        const HookReset reset;
        SetSwapUnsupportedForTests(!swaps);
        int looks = 0;
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage != ReplaceStage::AfterLook || looks++)
                return;
            if (inPlace) {
                QVERIFY(writeBytes(paths[file], theirs));
            } else {
                QVERIFY(writeBytes(paths[file] + QStringLiteral(".sync"), theirs));
                QCOMPARE(std::rename(QFile::encodeName(paths[file] + QStringLiteral(".sync")).constData(),
                                     QFile::encodeName(paths[file]).constData()),
                         0);
            }
        });
        ReplaceOptions options;
        options.expected = {BytesDigest(loaded[0]), BytesDigest(loaded[1])};
        const FileGroupWrite written =
            ReplaceFilesTogether({{paths[0], "saved strip"}, {paths[1], "saved definition"}}, options);
        SetReplaceHookForTests({});
        SetSwapUnsupportedForTests(false);
        QCOMPARE(looks, 1);
        QVERIFY(!written.written);
        QVERIFY(written.conflict);
        QCOMPARE(written.found.size(), 2);
        QCOMPARE(written.found[file], std::optional(BytesDigest(theirs)));
        QCOMPARE(written.found[1 - file], std::optional(BytesDigest(loaded[1 - file])));
        Folder expected{{"t.bmp", loaded[0]}, {"t.def", loaded[1]}};
        expected[QFileInfo(paths[file]).fileName()] = theirs;
        const Folder after = folderState(dir.path());
        QVERIFY2(after == expected, qPrintable(describeFolder(after)));
    }

    // The other program writes its version after the save's look, so that
    // the save takes it out of the target's place, finds it is not what it
    // expected, and puts it back; and it writes again while the save is
    // comparing (a large file, so that the comparison lasts). The second
    // version took the place of the save's new file, and must be the one
    // that stays: never the older one put back over it, nor deleted with
    // the save's leftovers.
    void writeWhileASwapIsPutBackKeepsTheNewest()
    {
        // The second write must land while the save compares; a run whose
        // watching thread came too late (a loaded machine) is run again.
        for (int run = 0; run < 3; ++run) {
            QTemporaryDir dir;
            const QString strip = dir.filePath(QStringLiteral("a.bmp"));
            const QString definition = dir.filePath(QStringLiteral("a.def"));
            QVERIFY(writeBytes(strip, "old strip"));
            QVERIFY(writeBytes(definition, "old definition"));
            const QByteArray first(48 * 1024 * 1024, 'x');
            const QByteArray second = "the other program's second version";
            std::thread other;
            std::atomic<bool> watching = false;
            std::atomic<bool> wroteDuringTheSave = false;
            const HookReset reset;
            SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
                if (stage != ReplaceStage::AfterLook)
                    return;
                QVERIFY(renameInto(definition, first));
                // The save's new file: once it stands in the target's place,
                // the other program writes again.
                const ino_t mine = inodeOf(dir.filePath(QStringLiteral(".a.def.palix-new")));
                QVERIFY(mine != 0);
                other = std::thread([&, mine] {
                    QElapsedTimer waited;
                    waited.start();
                    watching = true;
                    while (inodeOf(definition) != mine && waited.elapsed() < 10000)
                        ;
                    wroteDuringTheSave = inodeOf(definition) == mine;
                    renameInto(definition, second);
                });
                while (!watching)
                    ;
            });
            ReplaceOptions options;
            options.expected = {FileDigest(strip), FileDigest(definition)};
            const FileGroupWrite written = ReplaceFilesTogether(
                {{strip, QByteArray("new strip")}, {definition, QByteArray("new definition")}}, options);
            if (other.joinable())
                other.join();
            SetReplaceHookForTests({});
            QVERIFY(!written.written);
            QVERIFY(written.conflict);
            if (!wroteDuringTheSave)
                continue;
            QCOMPARE(readBytes(definition), second);
            QCOMPARE(readBytes(strip), QByteArray("old strip"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList({QStringLiteral("a.bmp"), QStringLiteral("a.def")}));
            return;
        }
        QFAIL("the second write never came while the save compared");
    }
};

QTEST_GUILESS_MAIN(TestFileGroupBesideOthers)
#include "tst_file_group_beside_others.moc"
