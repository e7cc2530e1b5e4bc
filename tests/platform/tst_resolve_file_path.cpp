// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/resolve_file_path.h"

#include "platform/file_lookup_cache.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::EnvironmentGuard;
using testsupport::writeBytes;

// Checks which full path ResolveFilePath gives for a name, and that FileLookupCache gives the
// same. Around each test and data row, init() builds a fresh tree with a current folder and two
// PATH folders and switches the process to them, and cleanup() switches back. The tests put files
// there with touch() and compare the resolved path with the expected one. Together they pin down
// the order: a name that exists as given comes first, and both the current folder and the
// program's folder come before PATH. Current folder and PATH belong to the whole process, so these
// tests cannot share it with parallel ones.
class TestResolveFilePath : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    // Held by pointer so that it can begin in init() and end in cleanup(), once per test.
    std::unique_ptr<EnvironmentGuard> m_path;
    QString m_here;  // the current folder during a test
    QString m_pathA; // the folders of PATH, in order
    QString m_pathB;

    // Returns the path, or an empty string when the write fails. Callers check that with QVERIFY,
    // which cannot be used in here because it returns without a value.
    QString touch(const QString &path) const
    {
        return writeBytes(path, "x") ? path : QString();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_here = m_dir->filePath(QStringLiteral("here"));
        // The blank in this name shows that PATH is split at colons only.
        m_pathA = m_dir->filePath(QStringLiteral("bin a"));
        m_pathB = m_dir->filePath(QStringLiteral("binb"));
        for (const QString &folder : {m_here, m_pathA, m_pathB})
            QVERIFY(QDir().mkpath(folder));
        // Must be read before setCurrent() changes it, as cleanup() returns to this folder.
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_here));
        // These two folders are the whole of PATH, so no file in a system folder can turn up in a
        // result.
        m_path = std::make_unique<EnvironmentGuard>("PATH", (m_pathA + u':' + m_pathB).toUtf8());
    }
    void cleanup()
    {
        m_path.reset();
        // Leaves the temporary tree before m_dir deletes it; otherwise the process would be left
        // in a folder that no longer exists.
        QDir::setCurrent(m_oldCurrent);
        m_dir.reset();
    }

    void blanksOnlyGiveNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("tab") << QStringLiteral(" \t ");
    }
    void blanksOnlyGiveNothing()
    {
        QFETCH(QString, name);
        QCOMPARE(ResolveFilePath(name), QString());
    }

    // A name that exists as given comes back as a full path, its letter case
    // untouched, even when a file of another case is on PATH.
    void existingNameIsMadeAbsolute_data()
    {
        QTest::addColumn<QString>("create");   // relative to the current folder
        QTest::addColumn<QString>("name");     // what is asked for
        QTest::addColumn<QString>("expected"); // relative to the current folder
        QTest::newRow("bare") << "ZulIntro.WAV" << "ZulIntro.WAV" << "ZulIntro.WAV";
        // Blanks around the name are dropped, while the next row shows that a blank inside it is
        // kept.
        QTest::newRow("blanks around") << "zulintro.wav" << "  zulintro.wav  " << "zulintro.wav";
        QTest::newRow("blank inside") << "zul intro.wav" << "zul intro.wav" << "zul intro.wav";
        QTest::newRow("relative path") << "sounds/Zul.wav" << "sounds/Zul.wav" << "sounds/Zul.wav";
        QTest::newRow("leading dash") << "-zul.wav" << "-zul.wav" << "-zul.wav";
    }
    void existingNameIsMadeAbsolute()
    {
        QFETCH(QString, create);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QVERIFY(!touch(m_here + u'/' + create).isEmpty());
        // Puts a decoy on PATH: for "sounds/Zul.wav" the last part in capitals, "ZUL.WAV", goes
        // into the first PATH folder. A search that ignored the name as given would return it.
        QVERIFY(!touch(m_pathA + u'/' + create.section(u'/', -1).toUpper()).isEmpty());
        // The system's own spelling of the current folder is used, which can differ from m_here
        // when the temporary folder is reached through a link.
        QCOMPARE(ResolveFilePath(name), QDir::currentPath() + u'/' + expected);
    }

    void absolutePathIsItself()
    {
        const QString file = touch(m_dir->filePath(QStringLiteral("elsewhere/Tune.wav")));
        QCOMPARE(ResolveFilePath(file), file);
        // A path that does not exist is not searched for by its last part.
        QVERIFY(!touch(m_pathA + QStringLiteral("/gone.wav")).isEmpty());
        // The file gone.wav does exist in the first PATH folder, so falling back to the last part
        // would find it. The same holds for the relative path below.
        QCOMPARE(ResolveFilePath(m_dir->filePath(QStringLiteral("elsewhere/gone.wav"))), QString());
        QCOMPARE(ResolveFilePath(QStringLiteral("sub/gone.wav")), QString());
    }

    void pathFolderGivesTheCaseOnDisk()
    {
        // The file lies in the second PATH folder, so the search must go on after finding nothing
        // in the first. Neither spelling asked for is the one on disk.
        const QString onDisk = touch(m_pathB + QStringLiteral("/ZulIntro.Wav"));
        QCOMPARE(ResolveFilePath(QStringLiteral("zulintro.wav")), onDisk);
        QCOMPARE(ResolveFilePath(QStringLiteral("ZULINTRO.WAV")), onDisk);
    }

    void exactCaseWinsInAFolder()
    {
        // Both files match when case is ignored, and the one that is not exact is created first.
        touch(m_pathA + QStringLiteral("/TUNE.WAV"));
        const QString exact = touch(m_pathA + QStringLiteral("/tune.wav"));
        QCOMPARE(ResolveFilePath(QStringLiteral("tune.wav")), exact);
    }

    void earlierFolderWins()
    {
        // The current folder (other case) before PATH, the first PATH folder
        // before the second.
        touch(m_pathB + QStringLiteral("/a.wav"));
        const QString first = touch(m_pathA + QStringLiteral("/a.wav"));
        QCOMPARE(ResolveFilePath(QStringLiteral("a.wav")), first);
        // Now "a.wav" matches A.WAV here only by ignoring case, while PATH holds the exact
        // spelling. The earlier folder still wins, so folder order outranks exact case.
        const QString here = touch(m_here + QStringLiteral("/A.WAV"));
        QCOMPARE(ResolveFilePath(QStringLiteral("a.wav")), here);
    }

    void programFolderWinsOverPath()
    {
        // The program's folder is a real one outside the temporary tree, so the process id keeps
        // runs at the same time from sharing a file name.
        const QString name = QStringLiteral("resolve-probe-%1.wav").arg(QCoreApplication::applicationPid());
        const QString inProgramFolder = QCoreApplication::applicationDirPath() + u'/' + name;
        QVERIFY(!touch(inProgramFolder).isEmpty());
        // The destructor deletes the probe file on every way out, including the early return of a
        // failed QCOMPARE; cleanup() does not reach that folder.
        struct Remove
        {
            QString path;
            ~Remove() { QFile::remove(path); }
        } remove{inProgramFolder};
        touch(m_pathA + u'/' + name);
        // The capitals match no file as given, so the answer must come from the search that
        // ignores case.
        QCOMPARE(ResolveFilePath(name.toUpper()), inProgramFolder);
    }

    void onlyRegularFilesCount()
    {
        // A folder of that name, a dangling link: passed over.
        QVERIFY(QDir().mkpath(m_here + QStringLiteral("/snd.wav")));
        QVERIFY(QDir().mkpath(m_pathA + QStringLiteral("/SND.WAV")));
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), m_pathA + QStringLiteral("/Snd.wav")));
        QCOMPARE(ResolveFilePath(QStringLiteral("snd.wav")), QString());
        // A link to a file is the file's name.
        const QString target = touch(m_dir->filePath(QStringLiteral("real.wav")));
        // The link stands in the last folder searched, so finding it means passing over all three
        // entries made above.
        QVERIFY(QFile::link(target, m_pathB + QStringLiteral("/snd.WAV")));
        QCOMPARE(ResolveFilePath(QStringLiteral("snd.wav")), m_pathB + QStringLiteral("/snd.WAV"));
    }

    void missingIsEmpty()
    {
        QCOMPARE(ResolveFilePath(QStringLiteral("nowhere.wav")), QString());
        // This guard ends with the function, before cleanup() resets m_path, so the two guards on
        // PATH end in the reverse order of their creation.
        const EnvironmentGuard noPath("PATH");
        noPath.unset();
        QCOMPARE(ResolveFilePath(QStringLiteral("nowhere.wav")), QString());
    }

    // The folder check's cache of the search gives what ResolveFilePath
    // gives, for every kind of name, asked for in any order and twice.
    void cacheGivesTheSameAnswers()
    {
        // For "tool.exe" the exact spelling is only in the second folder, which sets folder order
        // against exact case.
        QVERIFY(!touch(m_pathA + QStringLiteral("/Tool.EXE")).isEmpty());
        QVERIFY(!touch(m_pathB + QStringLiteral("/tool.exe")).isEmpty());
        // "Ding.Wav" matches both spellings in this folder and neither exactly; whichever is
        // picked, the cache must pick the same.
        QVERIFY(!touch(m_pathB + QStringLiteral("/ding.WAV")).isEmpty());
        QVERIFY(!touch(m_pathB + QStringLiteral("/DING.wav")).isEmpty());
        QVERIFY(!touch(m_here + QStringLiteral("/here.wav")).isEmpty());
        // A folder in the first PATH folder hides nothing: the search has to reach the regular
        // file in the second. The dangling link below is the same case.
        QVERIFY(QDir().mkpath(m_pathA + QStringLiteral("/folder.wav")));
        QVERIFY(!touch(m_pathB + QStringLiteral("/FOLDER.WAV")).isEmpty());
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone")), m_pathA + QStringLiteral("/dangling.wav")));
        QVERIFY(!touch(m_pathB + QStringLiteral("/Dangling.wav")).isEmpty());
        const QStringList names{"tool.exe", "TOOL.EXE", "Tool.EXE", "ding.wav", "Ding.Wav", "DING.wav", "here.wav",
                                "HERE.WAV", "folder.wav", "dangling.wav", "missing.wav", "  tool.exe ", "",
                                "sub/tool.exe", m_pathB + QStringLiteral("/tool.exe")};
        // One cache serves both rounds, so the second asks for names it has already looked up.
        // ResolveFilePath is called anew each time as the reference, and the files do not change
        // meanwhile.
        FileLookupCache cache;
        for (int round = 0; round < 2; ++round) {
            for (const QString &name : names)
                QCOMPARE(cache.resolve(name), ResolveFilePath(name));
        }
    }
};

// The QCoreApplication made here also supplies applicationDirPath(), which
// programFolderWinsOverPath() needs.
QTEST_GUILESS_MAIN(TestResolveFilePath)
#include "tst_resolve_file_path.moc"
