#include "notify/commit_and_save.h"
#include "notify/toolbar_manager.h"
#include "notify/manager_process.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QtTest>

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
        // Shrunk from 5 to 3: the keys 3 and 4 stay in the file, unread.
        QCOMPARE(readBytes(m_def), QByteArray("[TOOLBAR]\r\nNUM=3\r\nDESC=Main\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                                              "0=a,H=,,\r\n1=b,H=,,\r\n2=z,W=x.exe,,\r\n3=d,H=,,\r\n4=e,H=,,\r\n"));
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

    void typedTargetReceivesTheFiles()
    {
        const QString elsewhere = m_dir->filePath(QStringLiteral("copy.def"));
        const QByteArray before = readBytes(m_def);
        const SaveResult r = CommitAndSave(m_values, m_arrays, elsewhere, 0, stripOf("new strip"));
        QVERIFY(r.saved);
        QCOMPARE(readBytes(m_def), before);
        QCOMPARE(readBytes(elsewhere), QByteArray("[TOOLBAR]\r\nNUM=3\r\nDESC=Main\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                                                  "0=a,H=,,\r\n1=b,H=,,\r\n2=z,W=x.exe,,\r\n"));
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
};

QTEST_GUILESS_MAIN(TestCommitAndSave)
#include "tst_commit_and_save.moc"
