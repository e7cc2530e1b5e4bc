// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program's command line as a user meets it without a display: a
// usage error is two lines on standard error and exit status 2, never an
// abort of the window toolkit; --help and --version answer; a window asked
// for with no display to show it on is a message and status 1.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1; // -1: crashed or did not end
    QByteArray out;
    QByteArray err;
};

Run palix(const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/xdg"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(PALIX_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestCommandLineUsage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private slots:
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unknown long option") << QStringList{"--bogus"} << QByteArray("unknown option '--bogus'");
        QTest::newRow("unknown short option") << QStringList{"-x"} << QByteArray("unknown option '-x'");
        QTest::newRow("unknown option beside --help") << QStringList{"--help", "--bogus"}
                                                      << QByteArray("unknown option '--bogus'");
        QTest::newRow("two files") << QStringList{"a.def", "b.def"}
                                   << QByteArray("only one file can be opened; 2 were given");
        QTest::newRow("--json without --check") << QStringList{"--json"}
                                                << QByteArray("--json is used with --check only");
        QTest::newRow("--repair-with without a value") << QStringList{"--check", "--repair-with"}
                                                       << QByteArray("the option '--repair-with' needs a value");
        QTest::newRow("a value for --check") << QStringList{"--check=now"}
                                             << QByteArray("the option '--check' takes no value");
        QTest::newRow("unknown repair") << QStringList{"--check", "--repair-with", "tidy", "."}
                                        << QByteArray("there is no repair 'tidy'; the repairs are: recover-save, "
                                                      "make-strip, grow-strip, set-num, renumber");
        QTest::newRow("--check with --import") << QStringList{"--check", "--import", "a.kortb"}
                                               << QByteArray("--check and --import cannot be given together");
        QTest::newRow("--restore without a version")
            << QStringList{"--restore", "a.def"}
            << QByteArray("--restore takes a definition file and a version: palix --restore FILE.def VERSION");
        QTest::newRow("toolkit option without its value") << QStringList{"-platform"}
                                                          << QByteArray("the option '-platform' needs a value");
        QTest::newRow("--export of one file")
            << QStringList{"--export", "a.def"}
            << QByteArray("--export takes a definition file and an archive: palix --export FILE.def OUT.kortb");
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        const Run run = palix(arguments, m_home.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, "palix: " + message + "\nTry 'palix --help' for more information.\n");
        QCOMPARE(run.out, QByteArray());
    }

    // The message pool's translations, where the settings name one: the
    // placeholders filled as the translation has them, an argument that
    // looks like one kept as it is, and no complaint of the toolkit when a
    // translation leaves one out.
    void translatedMessages()
    {
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("xdg/Quenmark Software/QNS/messagepool"))));
        QFile pool(home.filePath(QStringLiteral("xdg/Quenmark Software/QNS/messagepool/mp-EN.ini")));
        QVERIFY(pool.open(QIODevice::WriteOnly));
        pool.write("[PALIX]\r\nTBMD00750=Option %1 unbekannt\r\nTBMD00760=Keine Reparatur\r\n"
                   "TBMD00759=Mehr mit palix --help.\r\n");
        pool.close();
        const Run unknown = palix({QStringLiteral("--%2")}, home.path());
        QCOMPARE(unknown.exitCode, 2);
        QCOMPARE(unknown.err, QByteArray("palix: Option --%2 unbekannt\nMehr mit palix --help.\n"));
        const Run repair = palix({QStringLiteral("--check"), QStringLiteral("--repair-with"), QStringLiteral("x")},
                                 home.path());
        QCOMPARE(repair.exitCode, 2);
        QCOMPARE(repair.err, QByteArray("palix: Keine Reparatur\nMehr mit palix --help.\n"));
    }

    // A file name whose bytes are no UTF-8 text would reach another file
    // once decoded: refused, and nothing written under the other name.
    void fileNameInAnotherCharacterSet()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("xdg")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_home.path());
        // Latin-1 "café.kortb": the shell passes the bytes as they are.
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                             QStringLiteral("exec \"$0\" --export a.def \"$(printf 'caf\\351.kortb')\""),
                                             QStringLiteral(PALIX_PROGRAM)});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.startsWith("palix: 'caf\xEF\xBF\xBD.kortb' is not text in this system's character set"),
                 err.constData());
        QVERIFY2(err.endsWith("\nTry 'palix --help' for more information.\n"), err.constData());
        QCOMPARE(QDir(m_home.path()).entryList(QDir::Files), QStringList());
    }

    // The help lists the options and the exit statuses, without a display.
    void helpAndVersion()
    {
        const Run help = palix({QStringLiteral("--help")}, m_home.path());
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith("Usage: "), help.out.constData());
        for (const char *text : {"--check", "--import", "--export", "Exit status:", "  2  the command line cannot be used"})
            QVERIFY2(help.out.contains(text), text);
        QVERIFY(!help.out.contains("-platform NAME"));
        // --help-all adds the window toolkit's options, which are passed on.
        const Run all = palix({QStringLiteral("--help-all")}, m_home.path());
        QCOMPARE(all.exitCode, 0);
        for (const char *text : {"--check", "-platform NAME", "-style NAME", "Exit status:"})
            QVERIFY2(all.out.contains(text), text);
        const Run version = palix({QStringLiteral("--version")}, m_home.path());
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(version.out.startsWith("PALIX "), version.out.constData());
    }

    // --help and --version into a full disk: a failure, said on standard
    // error.
    void outputThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("--version") << "--version";
    }
    void outputThatCannotBeWritten()
    {
        QFETCH(QString, option);
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1\" >/dev/full"),
                                             QStringLiteral(PALIX_PROGRAM), option});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.startsWith("palix: the output could not be written: "), err.constData());
    }

    // The window without a display to show it on: a message and status 1,
    // nothing written to the data folder.
    void windowWithoutDisplay()
    {
        const Run run = palix({}, m_home.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("palix: there is no display"), run.err.constData());
        QVERIFY(!QFileInfo::exists(m_home.filePath(QStringLiteral("xdg/Quenmark Software"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineUsage)
#include "tst_command_line_usage.moc"
