// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Replacing a toolbar's files against what the caller expects while another
// program writes them: what that program wrote last is what stays.

#include "platform/file_digest.h"
#include "platform/file_group.h"

#include "test_support.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

using testsupport::readBytes;
using testsupport::writeBytes;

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

} // namespace

class TestFileGroup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetReplaceHookForTests({}); }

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

QTEST_GUILESS_MAIN(TestFileGroup)
#include "tst_file_group.moc"
