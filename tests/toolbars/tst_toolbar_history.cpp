// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history of a toolbar's versions: what is kept, where, how it is read
// back byte for byte, its bounds (50 versions, 90 days, one copy of a pair),
// toolbars that are gone, and keeps that cannot be made (a state folder that
// is a file, a full disk, a read-only one) failing with a reason only.

#include "platform/file_group.h"
#include "toolbars/toolbar_history.h"

#include "small_disk.h"
#include "test_support.h"

#include <QtTest>

using testsupport::EnvironmentGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

QByteArray definitionBytes(int n, const QByteArray &desc = "Tools")
{
    return "[TOOLBAR]\r\nNUM=2\r\nDESC=" + desc + "\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A" + QByteArray::number(n)
           + ",Bubble,\r\n1=1,H=/B,,\r\n";
}

const QDateTime kNow = QDateTime(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);

} // namespace

class TestToolbarHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_run = 0;
    QString m_state;
    QString m_toolbars;
    std::unique_ptr<EnvironmentGuard> m_stateHome;

    QString toolbar(const QString &name = QStringLiteral("tools.def")) const { return m_toolbars + u'/' + name; }

private slots:
    void init()
    {
        m_state = m_dir.filePath(QStringLiteral("state-%1").arg(++m_run));
        m_toolbars = m_dir.filePath(QStringLiteral("toolbars"));
        QDir(m_toolbars).removeRecursively();
        QDir().mkpath(m_toolbars);
        m_stateHome.reset();
        m_stateHome = std::make_unique<EnvironmentGuard>("XDG_STATE_HOME", m_state.toUtf8());
    }

    void folderFollowsTheStateHome()
    {
        QCOMPARE(HistoryFolder(), m_state + QStringLiteral("/palix/history"));
        const EnvironmentGuard home("HOME", "/home/someone");
        m_stateHome->set("relative/state");
        QCOMPARE(HistoryFolder(), QStringLiteral("/home/someone/.local/state/palix/history"));
        m_stateHome->unset();
        QCOMPARE(HistoryFolder(), QStringLiteral("/home/someone/.local/state/palix/history"));
    }

    // Kept pairs come back byte for byte, newest first, with what replaced
    // them, who, and a summary; nothing lands in the toolbar folder.
    void keepsAndGivesBack()
    {
        const QByteArray strip("BM strip bytes");
        QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(1), strip, QStringLiteral("save"), kNow).kept);
        QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(2, "Other"), std::nullopt,
                                    QStringLiteral("restore"), kNow.addSecs(60))
                    .kept);
        // A new toolbar replaces nothing.
        QVERIFY(!KeepReplacedVersion(toolbar(), std::nullopt, strip, QStringLiteral("save"), kNow).kept);

        const QList<HistoryVersion> versions = ToolbarVersions(toolbar());
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0].replacedBy, QStringLiteral("restore"));
        QCOMPARE(versions[0].time, kNow.addSecs(60));
        QCOMPARE(versions[1].replacedBy, QStringLiteral("save"));
        QVERIFY(!versions[1].user.isEmpty());
        QCOMPARE(versions[1].definitionPath, toolbar());
        QByteArray definition;
        std::optional<QByteArray> keptStrip;
        QString error;
        QVERIFY2(ReadVersionFiles(versions[1], &definition, &keptStrip, &error), qPrintable(error));
        QCOMPARE(definition, definitionBytes(1));
        QCOMPARE(keptStrip, std::optional<QByteArray>(strip));
        QVERIFY(ReadVersionFiles(versions[0], &definition, &keptStrip, &error));
        QCOMPARE(keptStrip, std::nullopt);
        QCOMPARE(SummaryOfVersion(versions[0]).description, QStringLiteral("Other"));
        QCOMPARE(SummaryOfVersion(versions[0]).buttons, 2);
        // Found by the start of its id, and by the file in another letter case.
        QCOMPARE(FindToolbarVersion(toolbar(QStringLiteral("TOOLS.def")), versions[1].id.left(5), &error)->digest,
                 versions[1].digest);
        QVERIFY(!FindToolbarVersion(toolbar(), QStringLiteral("zz"), &error));
        QVERIFY(error.contains(QStringLiteral("no version zz")));
        QCOMPARE(QDir(m_toolbars).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // A kept file changed behind its back is not given as the version.
        QByteArray tampered = readBytes(versions[1].file);
        tampered[tampered.size() - 1] = 'X';
        writeBytes(versions[1].file, tampered);
        QVERIFY(!ReadVersionFiles(versions[1], &definition, &keptStrip, &error));
        writeBytes(versions[1].file, tampered.left(tampered.size() - 1));
        QVERIFY(!ReadVersionFiles(versions[1], &definition, &keptStrip, &error));
    }

    // One copy per pair (the later replacement counts); 51 pairs keep the
    // 50 newest; a version older than 90 days goes at the next keep.
    void bounds()
    {
        QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(0), std::nullopt, QStringLiteral("save"), kNow).kept);
        const HistoryKeep again =
            KeepReplacedVersion(toolbar(), definitionBytes(0), std::nullopt, QStringLiteral("again"), kNow.addSecs(1));
        QVERIFY(again.kept && again.duplicate);
        QCOMPARE(ToolbarVersions(toolbar()).size(), 1);
        QCOMPARE(ToolbarVersions(toolbar()).first().replacedBy, QStringLiteral("again"));

        for (int i = 1; i <= MaxHistoryVersions; ++i)
            QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(i), QByteArray("s"), QStringLiteral("save"),
                                        kNow.addSecs(10 * i))
                        .kept);
        const QList<HistoryVersion> versions = ToolbarVersions(toolbar());
        QCOMPARE(versions.size(), MaxHistoryVersions);
        QCOMPARE(versions.first().time, kNow.addSecs(10 * MaxHistoryVersions));
        QCOMPARE(versions.last().time, kNow.addSecs(10));
        // The file of the dropped version went with it.
        const QDir folder = QFileInfo(versions.first().file).dir();
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), MaxHistoryVersions + 1); // and "source"

        const QDateTime later = kNow.addDays(HistoryDays).addSecs(10 * 25 + 5);
        QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(99), std::nullopt, QStringLiteral("save"), later).kept);
        const QList<HistoryVersion> recent = ToolbarVersions(toolbar());
        QCOMPARE(recent.size(), MaxHistoryVersions - 25 + 1);
        for (const HistoryVersion &v : recent)
            QVERIFY(v.time >= later.addDays(-HistoryDays));
    }

    // 51 saves in a row through the replacement's hook, as fast as they
    // come (many in one millisecond): the 50 latest pairs replaced are
    // kept, newest first, and the first is the one gone.
    void fiftyOneSaves()
    {
        const QString def = toolbar();
        const QString bmp = toolbar(QStringLiteral("tools.bmp"));
        QVERIFY(ReplaceFilesTogether({{bmp, "strip 0"}, {def, definitionBytes(0)}}).written);
        for (int i = 1; i <= MaxHistoryVersions + 1; ++i) {
            HistoryKeep kept;
            ReplaceOptions options;
            options.beforeReplace = HistoryHook(QStringLiteral("save"), &kept);
            QVERIFY(ReplaceFilesTogether({{bmp, "strip " + QByteArray::number(i)}, {def, definitionBytes(i)}}, options)
                        .written);
            QVERIFY2(kept.kept, qPrintable(kept.error));
        }
        const QList<HistoryVersion> versions = ToolbarVersions(def);
        QCOMPARE(versions.size(), MaxHistoryVersions);
        for (int i = 0; i < versions.size(); ++i) {
            QByteArray definition;
            std::optional<QByteArray> strip;
            QString error;
            QVERIFY(ReadVersionFiles(versions[i], &definition, &strip, &error));
            QCOMPARE(definition, definitionBytes(MaxHistoryVersions - i));
            QCOMPARE(*strip, "strip " + QByteArray::number(MaxHistoryVersions - i));
        }
    }

    // Keeps within one millisecond (a folder on a fast disk) still keep
    // their order: the latest are kept and listed first.
    void keepsInOneMillisecond()
    {
        for (int i = 0; i <= MaxHistoryVersions; ++i)
            QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(i), std::nullopt, QStringLiteral("save"), kNow).kept);
        const QList<HistoryVersion> versions = ToolbarVersions(toolbar());
        QCOMPARE(versions.size(), MaxHistoryVersions);
        for (int i = 0; i < versions.size(); ++i) {
            QByteArray definition;
            std::optional<QByteArray> strip;
            QString error;
            QVERIFY(ReadVersionFiles(versions[i], &definition, &strip, &error));
            QCOMPARE(definition, definitionBytes(MaxHistoryVersions - i));
        }
    }

    // A removed toolbar's versions stay, and its folder lists it as gone.
    void goneToolbars()
    {
        writeBytes(toolbar(QStringLiteral("here.def")), definitionBytes(1));
        QVERIFY(KeepReplacedVersion(toolbar(QStringLiteral("here.def")), definitionBytes(1), std::nullopt,
                                    QStringLiteral("save"), kNow)
                    .kept);
        QVERIFY(KeepReplacedVersion(toolbar(QStringLiteral("gone.def")), definitionBytes(2), std::nullopt,
                                    QStringLiteral("save"), kNow)
                    .kept);
        QVERIFY(KeepReplacedVersion(m_dir.filePath(QStringLiteral("elsewhere/gone.def")), definitionBytes(3),
                                    std::nullopt, QStringLiteral("save"), kNow)
                    .kept);
        const QList<GoneToolbar> gone = GoneToolbars(m_toolbars);
        QCOMPARE(gone.size(), 1);
        QCOMPARE(gone[0].definitionPath, toolbar(QStringLiteral("gone.def")));
        QCOMPARE(gone[0].versions.size(), 1);
    }

    // A keep that cannot be made says why and leaves no half version.
    void keepsThatCannotBeMade()
    {
        // The state folder is a file.
        writeBytes(m_state, "not a folder");
        HistoryKeep keep = KeepReplacedVersion(toolbar(), definitionBytes(1), QByteArray("s"), QStringLiteral("save"), kNow);
        QVERIFY(!keep.kept);
        QVERIFY(!keep.error.isEmpty());
        QFile::remove(m_state);

        // A full disk, then a read-only one.
        SmallDisk disk(m_state, QStringLiteral("64k"));
        if (!disk.mounted())
            QSKIP("No tmpfs can be mounted here");
        QVERIFY(KeepReplacedVersion(toolbar(), definitionBytes(1), QByteArray("s"), QStringLiteral("save"), kNow).kept);
        QVERIFY(disk.fill());
        keep = KeepReplacedVersion(toolbar(), definitionBytes(2), QByteArray(8192, 's'), QStringLiteral("save"),
                                   kNow.addSecs(1));
        QVERIFY(!keep.kept);
        QVERIFY2(keep.error.contains(QStringLiteral("No space left on device")), qPrintable(keep.error));
        QCOMPARE(ToolbarVersions(toolbar()).size(), 1);
        const QDir folder = QFileInfo(ToolbarVersions(toolbar()).first().file).dir();
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), 2); // source and the version

        QVERIFY(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_state})
                == 0);
        QFile::remove(m_state + QStringLiteral("/filler"));
        keep = KeepReplacedVersion(toolbar(), definitionBytes(3), QByteArray("s"), QStringLiteral("save"),
                                   kNow.addSecs(2));
        QVERIFY(!keep.kept);
        QVERIFY2(keep.error.contains(QStringLiteral("Read-only")), qPrintable(keep.error));
        QCOMPARE(ToolbarVersions(toolbar()).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestToolbarHistory)
#include "tst_toolbar_history.moc"
