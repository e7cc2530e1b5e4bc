// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// palix --export and --import, run as a user runs them: the built program,
// without a display, its exit status, its output and the files it leaves.

#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QMap>
#include <QProcess>
#include <QtTest>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

const QByteArray kDefinition = "[TOOLBAR]\r\nNUM=1\r\nDESC=Caf\xE9\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=x,,\r\n";

QByteArray strip()
{
    return EncodeBmp24(ComposeStrip({testsupport::patterned(7)}));
}

QMap<QString, QByteArray> folderState(const QString &path)
{
    QMap<QString, QByteArray> state;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        state.insert(name, readBytes(dir.filePath(name)));
    return state;
}

// A world of its own: the common data folder and HOME in a temporary
// folder, no display of any kind.
class World
{
public:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    Run palix(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("xdg")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(PALIX_PROGRAM), arguments);
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    bool writeToolbar(const QString &definition) const
    {
        return writeBytes(path(definition), kDefinition) && writeBytes(StripPathOfDefinition(path(definition)), strip());
    }

    QString dataFolder() const { return path(QStringLiteral("xdg/Quenmark Software/QNS")); }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestArchiveCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Exported, then imported twice into one folder (relative paths): the
    // first import keeps the name, the second gets a free one; each prints
    // the new definition file, and the files are those exported.
    void exportThenImport()
    {
        World world;
        QVERIFY(world.writeToolbar(QStringLiteral("source/tools.def")));
        QVERIFY(QDir().mkpath(world.path(QStringLiteral("target"))));

        const Run exported = world.palix({"--export", "source/tools.def", "tools.kortb"});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.err, QByteArray());
        QCOMPARE(exported.out, QByteArray());
        QVERIFY(QFileInfo(world.path(QStringLiteral("tools.kortb"))).isFile());

        for (const QString &expected : {QStringLiteral("tools.def"), QStringLiteral("toolbar1.def")}) {
            const Run imported = world.palix({"--import", "tools.kortb", "target"});
            QCOMPARE(imported.exitCode, 0);
            QCOMPARE(imported.err, QByteArray());
            const QString definition = world.path(QStringLiteral("target/") + expected);
            QCOMPARE(imported.out, QFile::encodeName(definition) + '\n');
            QCOMPARE(readBytes(definition), kDefinition);
            QCOMPARE(readBytes(StripPathOfDefinition(definition)), strip());
        }
        QCOMPARE(folderState(world.path(QStringLiteral("target"))).size(), 4);
    }

    // Without a folder, --import adds to the folder the settings show: the
    // active toolbar's when it exists, else the toolbar folder (as spelled
    // on disk).
    void defaultFolder_data()
    {
        QTest::addColumn<QString>("activeToolbar"); // relative to the data folder; empty: none configured
        QTest::addColumn<QString>("existing");      // folder made beforehand, relative to the data folder
        QTest::addColumn<QString>("expected");      // the folder imported into
        QTest::newRow("active toolbar's folder") << "Toolbar/mine/a.def" << "Toolbar/mine" << "Toolbar/mine";
        QTest::newRow("active toolbar's folder missing") << "Toolbar/gone/a.def" << "Toolbar" << "Toolbar";
        QTest::newRow("toolbar folder") << "" << "Toolbar" << "Toolbar";
        QTest::newRow("toolbar folder in lower case") << "" << "toolbar" << "toolbar";
    }
    void defaultFolder()
    {
        QFETCH(QString, activeToolbar);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        World world;
        const QString data = world.dataFolder();
        QVERIFY(QDir().mkpath(data + u'/' + existing));
        if (!activeToolbar.isEmpty())
            QVERIFY(writeBytes(world.path(QStringLiteral("xdg/Quenmark Software/zorel.ini")),
                               "[RIREV]\r\nToolBarName=" + QFile::encodeName(data + u'/' + activeToolbar) + "\r\n"));
        QVERIFY(world.writeToolbar(QStringLiteral("source/tools.def")));
        QCOMPARE(world.palix({"--export", "source/tools.def", "tools.kortb"}).exitCode, 0);

        const Run imported = world.palix({"--import", "tools.kortb"});
        QCOMPARE(imported.exitCode, 0);
        const QString definition = data + u'/' + expected + QStringLiteral("/tools.def");
        QCOMPARE(imported.out, QFile::encodeName(definition) + '\n');
        QCOMPARE(readBytes(definition), kDefinition);
    }

    // Failures: 1 for a refusal or a failure, 2 for a command line that is
    // wrong (which also points to --help); one line on standard error (two
    // with the pointer), nothing on standard output, and no file written or
    // changed.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("export of a missing toolbar")
            << QStringList{"--export", "missing.def", "out.kortb"} << 1 << "does not exist";
        QTest::newRow("export of a toolbar without its strip")
            << QStringList{"--export", "nostrip.def", "out.kortb"} << 1 << "strip";
        QTest::newRow("export onto the definition")
            << QStringList{"--export", "target/mine.def", "target/mine.def"} << 2 << ".kortb";
        QTest::newRow("export without an archive") << QStringList{"--export", "target/mine.def"} << 2 << "--export";
        QTest::newRow("import of a file that is no archive")
            << QStringList{"--import", "target/mine.def", "target"} << 1 << "not a zip archive";
        QTest::newRow("import into a missing folder")
            << QStringList{"--import", "good.kortb", "nowhere"} << 1 << "does not exist";
        QTest::newRow("import into a file") << QStringList{"--import", "good.kortb", "good.kortb"} << 1
                                            << "is not a folder";
        // The reason names the file that could not be written.
        QTest::newRow("export into a missing folder")
            << QStringList{"--export", "target/mine.def", "nowhere/out.kortb"} << 1 << "nowhere/out.kortb";
        QTest::newRow("import without an archive") << QStringList{"--import"} << 2 << "--import";
        QTest::newRow("import with too many arguments")
            << QStringList{"--import", "good.kortb", "target", "more"} << 2 << "--import";
        QTest::newRow("both at once") << QStringList{"--export", "--import", "good.kortb"} << 2 << "together";
        QTest::newRow("unknown option") << QStringList{"--import", "--bogus", "good.kortb"} << 2 << "bogus";
        QTest::newRow("a check option") << QStringList{"--import", "--quiet", "good.kortb"} << 2 << "--quiet";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        World world;
        QVERIFY(world.writeToolbar(QStringLiteral("target/mine.def")));
        QVERIFY(writeBytes(world.path(QStringLiteral("nostrip.def")), kDefinition));
        QVERIFY(world.writeToolbar(QStringLiteral("good/good.def")));
        QCOMPARE(world.palix({"--export", "good/good.def", "good.kortb"}).exitCode, 0);
        const auto before = folderState(world.path(QStringLiteral("target")));
        const QStringList top = QDir(world.path(QStringLiteral("."))).entryList(QDir::AllEntries | QDir::Hidden);

        const Run run = world.palix(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QByteArray());
        const QByteArray help = exitCode == 2 ? "Try 'palix --help' for more information.\n" : "";
        QVERIFY2(run.err.startsWith("palix: ") && run.err.endsWith('\n') && run.err.count('\n') == 1 + !help.isEmpty()
                     && run.err.endsWith(help),
                 run.err.constData());
        QVERIFY2(QString::fromLocal8Bit(run.err).contains(reason), run.err.constData());
        QCOMPARE(folderState(world.path(QStringLiteral("target"))), before);
        QCOMPARE(QDir(world.path(QStringLiteral("."))).entryList(QDir::AllEntries | QDir::Hidden), top);
    }

    // --help lists both commands, still without a display.
    void helpListsThem()
    {
        World world;
        const Run help = world.palix({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains("--export") && help.out.contains("--import"), help.out.constData());
    }
};

QTEST_MAIN(TestArchiveCommandLine)
#include "tst_archive_command_line.moc"
