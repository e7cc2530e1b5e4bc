// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Remove and Undo Remove: a toolbar's two files move between base.def/.bmp
// and base.del/.bmd. Whatever was under the new names, and however the move
// ends, the files under one name always belong together.

#include "toolbars/toolbar_moves.h"

#include "small_disk.h"
#include "test_support.h"

#include <QMap>
#include <optional>
#include <QtTest>

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

using Folder = testsupport::FolderFiles;
using testsupport::describeFolder;
using testsupport::folderState;

Q_DECLARE_METATYPE(Folder)

namespace {

void makeFolder(const QString &path, const Folder &files)
{
    for (auto it = files.begin(); it != files.end(); ++it)
        QVERIFY(writeBytes(path + u'/' + it.key(), it.value()));
}

enum Direction { Remove, Restore };

ToolbarMove move(const QString &base, int direction, const MoveOptions &options = {})
{
    return direction == Remove
               ? MoveToolbarFiles(base, QStringLiteral(".def"), QStringLiteral(".bmp"), QStringLiteral(".del"),
                                  QStringLiteral(".bmd"), options)
               : MoveToolbarFiles(base, QStringLiteral(".del"), QStringLiteral(".bmd"), QStringLiteral(".def"),
                                  QStringLiteral(".bmp"), options);
}

// The folder's lock as another process takes it: a flock on a descriptor of
// its own, held until this goes.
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
    ~HeldLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether someone holds the folder's lock right now.
bool lockIsHeld(const QString &folder)
{
    const HeldLock probe(folder);
    return probe.fd < 0;
}

struct HookReset
{
    ~HookReset() { SetMoveHookForTests({}); }
};

} // namespace

class TestToolbarMoves : public QObject
{
    Q_OBJECT

private slots:
    // The whole folder after a move that succeeds: the moved files under
    // their new names, nothing under the old ones, no strip of another
    // toolbar beside the moved definition, and nothing hidden left behind.
    void movedFilesBelongTogether_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<Folder>("before");
        QTest::addColumn<Folder>("after");

        QTest::newRow("remove a pair") << int(Remove) << Folder{{"t5.def", "def"}, {"t5.bmp", "bmp"}, {"t6.def", "other"}}
                                       << Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}, {"t6.def", "other"}};
        QTest::newRow("remove a pair over an older removed pair")
            << int(Remove) << Folder{{"t5.def", "def"}, {"t5.bmp", "bmp"}, {"t5.del", "old def"}, {"t5.bmd", "old bmp"}}
            << Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}};
        QTest::newRow("remove without a strip over an older removed pair")
            << int(Remove) << Folder{{"t5.def", "def"}, {"t5.del", "old def"}, {"t5.bmd", "old bmp"}}
            << Folder{{"t5.del", "def"}};
        QTest::newRow("restore a pair") << int(Restore) << Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}}
                                        << Folder{{"t5.def", "def"}, {"t5.bmp", "bmp"}};
        QTest::newRow("restore without a strip beside a stray strip")
            << int(Restore) << Folder{{"t5.del", "def"}, {"t5.bmp", "stray bmp"}} << Folder{{"t5.def", "def"}};
        QTest::newRow("names in another letter case")
            << int(Remove) << Folder{{"T5.DEF", "def"}, {"t5.del", "old def"}, {"T5.Bmd", "old bmp"}}
            << Folder{{"t5.del", "def"}};
    }
    void movedFilesBelongTogether()
    {
        QFETCH(int, direction);
        QFETCH(Folder, before);
        QFETCH(Folder, after);
        QTemporaryDir dir;
        makeFolder(dir.path(), before);
        const ToolbarMove result = move(dir.filePath(QStringLiteral("t5")), direction);
        QVERIFY2(result.moved, qPrintable(result.failedFile + u' ' + result.error));
        const Folder seen = folderState(dir.path());
        QVERIFY2(seen == after, qPrintable(describeFolder(seen)));
    }

    // Names in capitals keep them: A.DEF and A.BMP are removed to A.DEL and
    // A.BMD and restored to A.DEF and A.BMP (the host's settings name its
    // active toolbar as it was spelled).
    void capitalsKeepTheirCase()
    {
        QTemporaryDir dir;
        makeFolder(dir.path(), Folder{{"A.DEF", "def"}, {"A.BMP", "bmp"}});
        const QString base = dir.filePath(QStringLiteral("A"));
        QVERIFY(move(base, Remove).moved);
        QCOMPARE(folderState(dir.path()), (Folder{{"A.DEL", "def"}, {"A.BMD", "bmp"}}));
        QVERIFY(move(base, Restore).moved);
        QCOMPARE(folderState(dir.path()), (Folder{{"A.DEF", "def"}, {"A.BMP", "bmp"}}));
    }

    // A toolbar whose files are links (shared from another folder) moves as
    // links: the links get the new names and keep their targets, which are
    // left as they are. A plain file's move keeps its permissions.
    void linksMoveAsLinks()
    {
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared"));
        const QString mine = dir.filePath(QStringLiteral("mine"));
        makeFolder(shared, Folder{{"real.def", "def"}, {"real.bmp", "bmp"}});
        QVERIFY(QDir().mkpath(mine));
        QVERIFY(QFile::link(QStringLiteral("../shared/real.def"), mine + QStringLiteral("/t5.def")));
        QVERIFY(QFile::link(shared + QStringLiteral("/real.bmp"), mine + QStringLiteral("/t5.bmp")));
        QVERIFY(writeBytes(mine + QStringLiteral("/t6.def"), "plain"));
        const QFileDevice::Permissions shareable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
        QVERIFY(QFile::setPermissions(mine + QStringLiteral("/t6.def"), shareable));

        QVERIFY(move(mine + QStringLiteral("/t5"), Remove).moved);
        QCOMPARE(QFileInfo(mine + QStringLiteral("/t5.del")).symLinkTarget(), shared + QStringLiteral("/real.def"));
        QCOMPARE(QFileInfo(mine + QStringLiteral("/t5.bmd")).symLinkTarget(), shared + QStringLiteral("/real.bmp"));
        QVERIFY(!QFileInfo(mine + QStringLiteral("/t5.def")).isSymLink());
        QVERIFY(move(mine + QStringLiteral("/t5"), Restore).moved);
        QCOMPARE(QFileInfo(mine + QStringLiteral("/t5.def")).symLinkTarget(), shared + QStringLiteral("/real.def"));
        QCOMPARE(QFileInfo(mine + QStringLiteral("/t5.bmp")).symLinkTarget(), shared + QStringLiteral("/real.bmp"));
        QCOMPARE(folderState(shared), (Folder{{"real.def", "def"}, {"real.bmp", "bmp"}}));

        QVERIFY(move(mine + QStringLiteral("/t6"), Remove).moved);
        QCOMPARE(QFile::permissions(mine + QStringLiteral("/t6.del")) & QFileDevice::Permissions(0x7077), shareable);
    }

    // The look and the move are one step: the caller's check runs under the
    // folder's lock, and a check that finds the files changed moves nothing.
    // With the lock held elsewhere the move waits only as long as it may,
    // and then changes nothing either.
    void looksAndMovesUnderTheLock_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("stillAsChosen");
        QTest::addColumn<bool>("lockedElsewhere");
        QTest::newRow("remove") << int(Remove) << true << false;
        QTest::newRow("remove, changed since chosen") << int(Remove) << false << false;
        QTest::newRow("remove, folder kept locked") << int(Remove) << true << true;
        QTest::newRow("restore") << int(Restore) << true << false;
        QTest::newRow("restore, changed since chosen") << int(Restore) << false << false;
        QTest::newRow("restore, folder kept locked") << int(Restore) << true << true;
    }
    void looksAndMovesUnderTheLock()
    {
        QFETCH(int, direction);
        QFETCH(bool, stillAsChosen);
        QFETCH(bool, lockedElsewhere);
        QTemporaryDir dir;
        const Folder before = direction == Remove ? Folder{{"t5.def", "def"}, {"t5.bmp", "bmp"}}
                                                  : Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}};
        makeFolder(dir.path(), before);
        std::optional<HeldLock> other;
        if (lockedElsewhere)
            other.emplace(dir.path());
        int looks = 0;
        bool lockedWhileLooking = false;
        MoveOptions options;
        options.wait.giveUpAfterMs = 300;
        options.stillAsChosen = [&] {
            ++looks;
            lockedWhileLooking = lockIsHeld(dir.path());
            return stillAsChosen;
        };
        QElapsedTimer timer;
        timer.start();
        const ToolbarMove result = move(dir.filePath(QStringLiteral("t5")), direction, options);
        const Folder seen = folderState(dir.path());
        if (lockedElsewhere) {
            QVERIFY(result.lockTimedOut);
            QCOMPARE(looks, 0);
            QVERIFY(timer.elapsed() >= 300 && timer.elapsed() < 5000);
            QVERIFY2(result.error.contains(dir.path()), qPrintable(result.error));
        } else {
            QCOMPARE(looks, 1);
            QVERIFY(lockedWhileLooking);
            QVERIFY(!result.lockTimedOut);
        }
        QCOMPARE(result.moved, stillAsChosen && !lockedElsewhere);
        QCOMPARE(result.changed, !stillAsChosen);
        if (result.moved)
            QCOMPARE(seen, (direction == Remove ? Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}}
                                                : Folder{{"t5.def", "def"}, {"t5.bmp", "bmp"}}));
        else
            QVERIFY2(seen == before, qPrintable(describeFolder(seen)));
    }

    // Another program (which takes no lock) writes while a move is under
    // way, after the files were read and copied: its file is never deleted
    // nor replaced, and the move is undone (an older removed pair keeps its
    // bytes).
    void anotherProgramWritesDuringTheMove_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("theyWrite");
        QTest::addColumn<Folder>("before");
        const Folder removable{{"t5.def", "def"}, {"t5.bmp", "bmp"}, {"t5.del", "old def"}, {"t5.bmd", "old bmp"}};
        QTest::newRow("remove, definition rewritten") << int(Remove) << "t5.def" << removable;
        QTest::newRow("remove, strip rewritten") << int(Remove) << "t5.bmp" << removable;
        QTest::newRow("restore, a definition comes under the name")
            << int(Restore) << "t5.def" << Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}};
        QTest::newRow("restore, a strip comes under the name")
            << int(Restore) << "t5.bmp" << Folder{{"t5.del", "def"}, {"t5.bmd", "bmp"}};
    }
    void anotherProgramWritesDuringTheMove()
    {
        QFETCH(int, direction);
        QFETCH(QString, theyWrite);
        QFETCH(Folder, before);
        QTemporaryDir dir;
        makeFolder(dir.path(), before);
        const HookReset reset;
        const QString theirs = dir.filePath(theyWrite);
        SetMoveHookForTests([&](const QString &) {
            // As a sync client writes: a whole new file renamed into place.
            QVERIFY(writeBytes(theirs + QStringLiteral(".sync"), "theirs"));
            QVERIFY(QFile::rename(theirs + QStringLiteral(".sync"), theirs) || (QFile::remove(theirs) && QFile::rename(theirs + QStringLiteral(".sync"), theirs)));
        });
        const ToolbarMove result = move(dir.filePath(QStringLiteral("t5")), direction);
        SetMoveHookForTests({});
        QVERIFY(!result.moved);
        QVERIFY(result.changed);
        Folder expected = before;
        expected.insert(theyWrite, "theirs");
        const Folder seen = folderState(dir.path());
        QVERIFY2(seen == expected, qPrintable(describeFolder(seen)));
    }

    // A move that fails on a full disk changes nothing in the folder (an older
    // removed pair keeps its bytes, a strip set aside comes back) and says
    // that the disk is full.
    void failedMoveChangesNothing_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<Folder>("before");
        QTest::addColumn<QString>("failedFile");

        const QByteArray big(140 * 1024, 'B');
        QTest::newRow("room for the definition's copy, not the strip's")
            << int(Remove)
            << Folder{{"t5.def", "def"}, {"t5.bmp", big}, {"t5.del", "old def"}, {"t5.bmd", QByteArray(10 * 1024, 'o')}}
            << "t5.bmd";
        QTest::newRow("no room for the definition, an older removed strip")
            << int(Remove) << Folder{{"t5.def", big}, {"t5.del", "old def"}, {"t5.bmd", "old bmp"}} << "t5.del";
        QTest::newRow("no room to restore the definition, a stray strip")
            << int(Restore) << Folder{{"t5.del", big}, {"t5.bmp", "stray bmp"}} << "t5.def";
    }
    void failedMoveChangesNothing()
    {
        QFETCH(int, direction);
        QFETCH(Folder, before);
        QFETCH(QString, failedFile);
        QTemporaryDir dir;
        const QString disk = dir.filePath(QStringLiteral("disk"));
        const SmallDisk small(disk, QStringLiteral("256k"));
        if (!small.mounted())
            QSKIP("needs root: mounting a small tmpfs (for a full disk) was refused");
        makeFolder(disk, before);
        QCOMPARE(folderState(disk), before);

        const ToolbarMove result = move(disk + QStringLiteral("/t5"), direction);
        const Folder seen = folderState(disk);
        QVERIFY(!result.moved);
        QVERIFY2(seen == before, qPrintable(describeFolder(seen)));
        QCOMPARE(result.failedFile, disk + u'/' + failedFile);
        QVERIFY2(result.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(result.error));
    }
};

QTEST_GUILESS_MAIN(TestToolbarMoves)
#include "tst_toolbar_moves.moc"
