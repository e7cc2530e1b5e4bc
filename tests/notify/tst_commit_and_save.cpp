// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notify/commit_and_save.h"
#include "notify/toolbar_manager.h"
#include "notify/manager_process.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include "small_disk.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

QString sha1(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
               : QStringLiteral("missing");
}

// A recognisable strip; the real strip composer is tested on its own.
StripBytes stripOf(const QByteArray &bytes)
{
    return [bytes](QByteArray *out, QString *) {
        *out = bytes;
        return true;
    };
}

// The definition the fixture's edits give when saved over the fixture's file:
// NUM shrunk from 5 to 3, the keys 3 and 4 kept in the file, unread.
const QByteArray SavedOverOld("[TOOLBAR]\r\nNUM=3\r\nDESC=Main\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                              "0=a,H=,,\r\n1=b,H=,,\r\n2=z,W=x.exe,,\r\n3=d,H=,,\r\n4=e,H=,,\r\n");
// The same saved where there was no file.
const QByteArray SavedAsNew("[TOOLBAR]\r\nNUM=3\r\nDESC=Main\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                            "0=a,H=,,\r\n1=b,H=,,\r\n2=z,W=x.exe,,\r\n");

QString readLink(const QString &path)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(target, n));
}

// The hidden files in a folder: what a save left behind.
QStringList hiddenFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Runs inside its own session bus (dbus-run-session).
class TestCommitAndSave : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    StartupValues m_values;
    ToolbarArrays m_arrays;
    QString m_def;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_def = m_dir->filePath(QStringLiteral("main.def"));
        QVERIFY(writeBytes(m_def, "[TOOLBAR]\r\nNUM=5\r\nDESC=Main\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                                  "0=a,H=,,\r\n1=b,H=,,\r\n2=c,H=,,\r\n3=d,H=,,\r\n4=e,H=,,\r\n"));
        QVERIFY(writeBytes(StripPathOfDefinition(m_def), "old strip"));
        m_values = {};
        m_values.LoadedToolbarPath = m_def; // past start-up
        m_values.CurrentToolbarIndex = 0;
        m_values.ActiveToolbarPath = m_def;
        m_arrays = {};
        m_arrays.ToolbarPaths = {m_def};
        ReadToolbarFile(m_def, m_arrays);
        CopyWorkArrays(m_arrays);
        // The user removed two buttons and changed the last one.
        m_arrays.EditHeader.NUM = QStringLiteral("3");
        m_arrays.EditButtons = {"a,H=,,", "b,H=,,", "z,W=x.exe,,"};
    }

    void saveWithoutManagerCompletes()
    {
        QVERIFY(!NotifyToolbarManager());
        const SaveResult r = CommitAndSave(m_values, m_arrays, m_def, 0, stripOf("new strip"));
        QVERIFY(r.saved);
        QVERIFY(!r.notified);
        QCOMPARE(readBytes(StripPathOfDefinition(m_def)), QByteArray("new strip"));
        QCOMPARE(readBytes(m_def), SavedOverOld);
        // The work arrays hold what was written.
        QCOMPARE(m_arrays.ButtonDefinitions, (QStringList{"a,H=,,", "b,H=,,", "z,W=x.exe,,"}));
        QCOMPARE(m_arrays.ToolbarHeader, (ToolbarHeaderTexts{"3", "Main", "-1", "-1"}));
    }

    void activeToolbarNotifiesOnceAfterBothFiles()
    {
        ManagerProcess manager;
        QVERIFY(manager.start(m_dir->filePath(QStringLiteral("manager.log")), {m_def, StripPathOfDefinition(m_def)}));
        const SaveResult r = CommitAndSave(m_values, m_arrays, m_def, 0, stripOf("new strip"));
        QVERIFY(r.saved);
        QVERIFY(r.notified);
        QCOMPARE(manager.receivedCount(), 1);
        // What the manager saw when the message arrived is the finished files.
        QCOMPARE(manager.lines(), QStringList{QStringLiteral("15 MainAtom %1 %2").arg(sha1(m_def), sha1(StripPathOfDefinition(m_def)))});
    }

    void otherToolbarsNotifyNothing_data()
    {
        QTest::addColumn<QString>("active");
        QTest::newRow("another toolbar is active") << QStringLiteral("other.def");
        QTest::newRow("same file, other letter case") << QStringLiteral("MAIN.def");
        QTest::newRow("no active toolbar") << QString();
    }
    void otherToolbarsNotifyNothing()
    {
        QFETCH(QString, active);
        m_values.ActiveToolbarPath = active.isEmpty() ? QString() : m_dir->filePath(active);
        ManagerProcess manager;
        QVERIFY(manager.start(m_dir->filePath(QStringLiteral("manager.log")), {}));
        const SaveResult r = CommitAndSave(m_values, m_arrays, m_def, 0, stripOf("new strip"));
        QVERIFY(r.saved);
        QVERIFY(!r.notified);
        QCOMPARE(manager.receivedCount(), 0);
    }

    // A toolbar a group shares stays shared: the saved files keep the
    // permissions the old ones had, whatever the process's umask.
    void saveKeepsPermissions()
    {
        const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther;
        const QString strip = StripPathOfDefinition(m_def);
        QVERIFY(QFile::setPermissions(m_def, shared));
        QVERIFY(QFile::setPermissions(strip, shared | QFileDevice::WriteOther));
        const mode_t umaskBefore = ::umask(022);
        const SaveResult r = CommitAndSave(m_values, m_arrays, m_def, 0, stripOf("new strip"));
        ::umask(umaskBefore);
        QVERIFY(r.saved);
        QCOMPARE(readBytes(m_def), SavedOverOld);
        // Owner, group and others (not the "user" flags, which repeat the
        // owner's for the one running the test).
        const QFileDevice::Permissions bits(0x7077);
        QCOMPARE(QFile::permissions(m_def) & bits, shared);
        QCOMPARE(QFile::permissions(strip) & bits, shared | QFileDevice::WriteOther);
    }

    void typedTargetReceivesTheFiles()
    {
        const QString elsewhere = m_dir->filePath(QStringLiteral("copy.def"));
        const QByteArray before = readBytes(m_def);
        const SaveResult r = CommitAndSave(m_values, m_arrays, elsewhere, 0, stripOf("new strip"));
        QVERIFY(r.saved);
        QCOMPARE(readBytes(m_def), before);
        QCOMPARE(readBytes(elsewhere), SavedAsNew);
        QCOMPARE(readBytes(StripPathOfDefinition(elsewhere)), QByteArray("new strip"));
        // The work arrays are read back from the selected entry, so the
        // editor still counts the toolbar as changed.
        QCOMPARE(m_arrays.ToolbarHeader, (ToolbarHeaderTexts{"5", "Main", "-1", "-1"}));
        QCOMPARE(m_arrays.ButtonDefinitions, (QStringList{"a,H=,,", "b,H=,,", "c,H=,,", "d,H=,,", "e,H=,,"}));
        QCOMPARE(m_arrays.EditButtons, (QStringList{"a,H=,,", "b,H=,,", "z,W=x.exe,,"}));
    }

    void failedWritesLoseNothing()
    {
        ManagerProcess manager;
        QVERIFY(manager.start(m_dir->filePath(QStringLiteral("manager.log")), {}));
        const QByteArray defBefore = readBytes(m_def);

        // The strip cannot be written: the definition is not touched.
        SaveResult r = CommitAndSave(m_values, m_arrays, m_def, 0,
                                     [](QByteArray *, QString *error) { *error = QStringLiteral("disk full"); return false; });
        QVERIFY(!r.saved);
        QCOMPARE(r.failedFile, StripPathOfDefinition(m_def));
        QCOMPARE(r.error, QStringLiteral("disk full"));
        QCOMPARE(readBytes(m_def), defBefore);
        QCOMPARE(readBytes(StripPathOfDefinition(m_def)), QByteArray("old strip"));
        QCOMPARE(m_arrays.ToolbarHeader.NUM, QStringLiteral("5")); // read back as stored

        // The definition cannot be written (its name is taken by a folder):
        // the strip written just before is put back.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked.def"));
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(writeBytes(StripPathOfDefinition(blocked), "blocked strip"));
        m_values.ActiveToolbarPath = blocked;
        r = CommitAndSave(m_values, m_arrays, blocked, 0, stripOf("new strip"));
        QVERIFY(!r.saved);
        QCOMPARE(r.failedFile, blocked);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(readBytes(StripPathOfDefinition(blocked)), QByteArray("blocked strip"));
        QCOMPARE(manager.receivedCount(), 0);
    }

    // A toolbar shared from another folder: its files are symbolic links. The
    // save writes through them: the links stay as they were and the files
    // they lead to take the new content, with nothing left over anywhere.
    // A link whose file does not exist yet gets it, when its folder exists.
    void saveWritesThroughLinks_data()
    {
        QTest::addColumn<QString>("defLink"); // where main.def leads; empty: a plain file
        QTest::addColumn<QString>("bmpLink"); // where main.bmp leads; empty: a plain file
        QTest::addColumn<bool>("defExists");  // whether the definition's file is there

        QTest::newRow("both into one folder") << "shared/real.def" << "shared/real.bmp" << true;
        QTest::newRow("definition only") << "shared/real.def" << "" << true;
        QTest::newRow("strip only") << "" << "shared/real.bmp" << true;
        QTest::newRow("into two folders") << "one/real.def" << "two/real.bmp" << true;
        QTest::newRow("absolute links") << "/shared/real.def" << "/shared/real.bmp" << true;
        QTest::newRow("through a linked folder") << "linked/real.def" << "linked/real.bmp" << true;
        QTest::newRow("a link to a link") << "shared/alias.def" << "shared/real.bmp" << true;
        QTest::newRow("to a file not there yet") << "shared/real.def" << "shared/real.bmp" << false;
    }
    void saveWritesThroughLinks()
    {
        QFETCH(QString, defLink);
        QFETCH(QString, bmpLink);
        QFETCH(bool, defExists);
        const QString root = m_dir->path();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/shared")));
        QVERIFY(::symlink("shared", QFile::encodeName(root + QStringLiteral("/linked")).constData()) == 0);
        // The link text as written in the link; the file it leads to.
        const auto linkText = [&](const QString &to) { return to.startsWith(u'/') ? root + to : QStringLiteral("../") + to; };
        const auto realFile = [&](const QString &to) {
            return root + u'/' + QString(to).remove(QRegularExpression(QStringLiteral("^/"))).replace(QStringLiteral("alias"), QStringLiteral("real"));
        };
        const QString toolbars = root + QStringLiteral("/toolbars");
        const QString def = toolbars + QStringLiteral("/main.def");
        const QString bmp = toolbars + QStringLiteral("/main.bmp");
        QVERIFY(writeBytes(def, readBytes(m_def)));
        QVERIFY(writeBytes(bmp, "old strip"));
        for (const auto &[path, to] : {std::pair{def, defLink}, std::pair{bmp, bmpLink}}) {
            if (to.isEmpty())
                continue;
            if (path == bmp || defExists)
                QVERIFY(writeBytes(realFile(to), readBytes(path)));
            QVERIFY(QFile::remove(path));
            QVERIFY(::symlink(QFile::encodeName(linkText(to)).constData(), QFile::encodeName(path).constData()) == 0);
        }
        if (defLink.contains(QStringLiteral("alias")))
            QVERIFY(::symlink("real.def", QFile::encodeName(root + QStringLiteral("/shared/alias.def")).constData()) == 0);
        m_arrays.ToolbarPaths = {def};

        const SaveResult r = CommitAndSave(m_values, m_arrays, def, 0, stripOf("new strip"));
        QVERIFY2(r.saved, qPrintable(r.failedFile + u' ' + r.error));
        QCOMPARE(readLink(def), defLink.isEmpty() ? QString() : linkText(defLink));
        QCOMPARE(readLink(bmp), bmpLink.isEmpty() ? QString() : linkText(bmpLink));
        QCOMPARE(readBytes(defLink.isEmpty() ? def : realFile(defLink)), defExists ? SavedOverOld : SavedAsNew);
        QCOMPARE(readBytes(bmpLink.isEmpty() ? bmp : realFile(bmpLink)), QByteArray("new strip"));
        for (const QString &folder : {QStringLiteral("toolbars"), QStringLiteral("shared"), QStringLiteral("one"), QStringLiteral("two")})
            QCOMPARE(hiddenFiles(root + u'/' + folder), QStringList());
    }

    // A link whose folder is gone, or that leads to a folder, cannot be
    // written through: the save says so and changes nothing, the links
    // included.
    void linksThatCannotBeWrittenThrough_data()
    {
        QTest::addColumn<QString>("defLink");
        QTest::addColumn<QString>("message");
        QTest::newRow("into a missing folder") << "gone/real.def" << "does not exist";
        QTest::newRow("to a folder") << "shared" << "not a file";
    }
    void linksThatCannotBeWrittenThrough()
    {
        QFETCH(QString, defLink);
        QFETCH(QString, message);
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("shared"))));
        QVERIFY(QFile::remove(m_def));
        QVERIFY(::symlink(QFile::encodeName(defLink).constData(), QFile::encodeName(m_def).constData()) == 0);
        const SaveResult r = CommitAndSave(m_values, m_arrays, m_def, 0, stripOf("new strip"));
        QVERIFY(!r.saved);
        QCOMPARE(r.failedFile, m_def);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QCOMPARE(readLink(m_def), defLink);
        QCOMPARE(readBytes(StripPathOfDefinition(m_def)), QByteArray("old strip"));
        QCOMPARE(hiddenFiles(m_dir->path()), QStringList());
    }

    // A save that meets a full disk keeps the old pair, leaves nothing behind
    // and says why. With links into two folders, where the files are
    // replaced one by one, the strip already replaced is put back.
    void fullDiskKeepsTheOldPair_data()
    {
        QTest::addColumn<bool>("linkedApart");
        QTest::newRow("one folder") << false;
        QTest::newRow("links into two folders, the definition's full") << true;
    }
    void fullDiskKeepsTheOldPair()
    {
        QFETCH(bool, linkedApart);
        const QString disk = m_dir->filePath(QStringLiteral("disk"));
        const SmallDisk small(disk, QStringLiteral("64k"));
        if (!small.mounted())
            QSKIP("needs root: mounting a small tmpfs (for a full disk) was refused");
        const QByteArray oldDef = readBytes(m_def);
        QString def = disk + QStringLiteral("/main.def");
        QString bmp = disk + QStringLiteral("/main.bmp");
        QVERIFY(writeBytes(def, oldDef));
        QVERIFY(writeBytes(bmp, "old strip"));
        if (linkedApart) {
            // The toolbar's folder links its definition onto the full disk
            // and its strip into a folder with room.
            const QString toolbars = m_dir->filePath(QStringLiteral("toolbars"));
            QVERIFY(QDir().mkpath(toolbars));
            QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("roomy/main.bmp")), "old strip"));
            QVERIFY(QFile::link(def, toolbars + QStringLiteral("/main.def")));
            QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("roomy/main.bmp")), toolbars + QStringLiteral("/main.bmp")));
            def = toolbars + QStringLiteral("/main.def");
            bmp = toolbars + QStringLiteral("/main.bmp");
        }
        QVERIFY(small.fill());
        m_arrays.ToolbarPaths = {def};

        const SaveResult r = CommitAndSave(m_values, m_arrays, def, 0, stripOf("new strip"));
        QVERIFY(!r.saved);
        QCOMPARE(r.failedFile, linkedApart ? def : bmp);
        QVERIFY2(r.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(r.error));
        QCOMPARE(readBytes(def), oldDef);
        QCOMPARE(readBytes(bmp), QByteArray("old strip"));
        QCOMPARE(QFileInfo(def).isSymLink(), linkedApart);
        QCOMPARE(QFileInfo(bmp).isSymLink(), linkedApart);
        QCOMPARE(hiddenFiles(disk), QStringList());
        QCOMPARE(hiddenFiles(m_dir->filePath(QStringLiteral("roomy"))), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCommitAndSave)
#include "tst_commit_and_save.moc"
