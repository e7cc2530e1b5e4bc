// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "palix --check" as a user runs it: the built program, without a display,
// its output lines and its exit status.

#include "doctor_fixture.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace doctortest;
using testsupport::writeBytes;

namespace {

struct Run
{
    int status = -1;
    QStringList out;
    QString err;
};

// The program with these arguments, in a data folder of its own and with
// no display to talk to.
Run palix(const QStringList &arguments, const QString &dataHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PALIX_BINARY), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_toolbars;
    QString m_dataHome;

private slots:
    void init()
    {
        m_toolbars = m_dir.filePath(QStringLiteral("toolbars-") + QString::fromLatin1(QTest::currentDataTag())
                                    + QString::fromLatin1(QTest::currentTestFunction()));
        QVERIFY(copyFolder(fixtureFolder(QStringLiteral("toolbars")), m_toolbars));
        m_dataHome = m_dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(m_dataHome));
    }

    // Notes alone count as clean; warnings give 1, errors 2.
    void linesAndExitStatus_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines"); // after "<folder>/"
        QTest::newRow("clean") << "clean" << 0 << QStringList{};
        QTest::newRow("note") << "program-not-found" << 0
                              << QStringList{"program-not-found.def:7: note: program-not-found: Button 1: the program "
                                             "\"palix-doctor-no-such-program\" is not found on this machine."};
        QTest::newRow("warning") << "flag-value" << 1
                                 << QStringList{"flag-value.def:4: warning: flag-value: VISIBLE is \"1\"; the toolbar "
                                                "manager knows only -1 (yes) and 0 (no)."};
        QTest::newRow("error without a line") << "strip-missing" << 2
                                              << QStringList{"strip-missing.bmp:0: error: strip-missing: The strip "
                                                             "strip-missing.bmp is missing, so the buttons have no "
                                                             "pictures of their own."};
    }
    void linesAndExitStatus()
    {
        QFETCH(QString, toolbar);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        const Run run = palix({QStringLiteral("--check"), m_toolbars + u'/' + toolbar + QStringLiteral(".def")}, m_dataHome);
        for (QString &line : lines)
            line.prepend(m_toolbars + u'/');
        QCOMPARE(run.out, lines);
        QCOMPARE(run.status, status);
        QCOMPARE(run.err, QString());
    }

    // One JSON object a line, with the button when there is one.
    void json()
    {
        const Run run = palix({QStringLiteral("--check"), QStringLiteral("--json"),
                               m_toolbars + QStringLiteral("/num-beyond-keys.def"),
                               m_toolbars + QStringLiteral("/flag-value.def")},
                              m_dataHome);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(run.out[0].toUtf8()).object();
        QCOMPARE(first.value(QStringLiteral("file")).toString(), m_toolbars + QStringLiteral("/num-beyond-keys.def"));
        QCOMPARE(first.value(QStringLiteral("line")).toInt(), 2);
        QCOMPARE(first.value(QStringLiteral("button")).toInt(), 2);
        QCOMPARE(first.value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
        QCOMPARE(first.value(QStringLiteral("id")).toString(), QStringLiteral("num-beyond-keys"));
        QVERIFY(first.value(QStringLiteral("message")).toString().startsWith(QStringLiteral("NUM counts 3 buttons")));
        const QJsonObject second = QJsonDocument::fromJson(run.out[1].toUtf8()).object();
        QCOMPARE(second.value(QStringLiteral("id")).toString(), QStringLiteral("flag-value"));
        QVERIFY(!second.contains(QStringLiteral("button")));
    }

    // --repair prints what it changed, then what is left; the status is that
    // of what is left.
    void repair_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("safe") << QStringList{"--repair"} << "strip-missing" << 0
                              << QStringList{"strip-missing.bmp:0: repaired: make-strip: The strip was made with the "
                                             "default picture for its 2 buttons."};
        QTest::newRow("not safe, not asked") << QStringList{"--repair"} << "num-beyond-keys" << 2
                                             << QStringList{"num-beyond-keys.def:2: error: num-beyond-keys: NUM counts 3 "
                                                            "buttons, but there is no key for the buttons numbered 2: "
                                                            "they show blank."};
        QTest::newRow("asked by name") << QStringList{"--repair-with", "set-num"} << "num-beyond-keys" << 0
                                       << QStringList{"num-beyond-keys.def:0: repaired: set-num: NUM was \"3\" and is now 2.",
                                                      "num-beyond-keys.bmp:0: note: strip-extra-cells: The strip holds 3 "
                                                      "pictures for 2 buttons: the pictures numbered 2 are never "
                                                      "shown."};
    }
    void repair()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, toolbar);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        const Run run = palix(QStringList{QStringLiteral("--check")} + options
                                  + QStringList{m_toolbars + u'/' + toolbar + QStringLiteral(".def")},
                              m_dataHome);
        for (QString &line : lines)
            line.prepend(m_toolbars + u'/');
        QCOMPARE(run.out, lines);
        QCOMPARE(run.status, status);
    }

    // A folder whose lock a stopped process holds (a save suspended, or
    // waiting on a dead network disk): --repair waits a bounded time, then
    // ends with one line saying which folder and why, and a status that is
    // not success; nothing is written.
    void repairBesideAStoppedLockHolder()
    {
        const auto before = snapshot(m_toolbars);
        const pid_t holder = ::fork();
        if (holder == 0) {
            const int fd = ::open(QFile::encodeName(m_toolbars).constData(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            ::kill(::getpid(), SIGSTOP);
            ::_exit(0);
        }
        QVERIFY(holder > 0);
        int status = 0;
        QCOMPARE(::waitpid(holder, &status, WUNTRACED), holder);
        QVERIFY(WIFSTOPPED(status));
        QElapsedTimer timer;
        timer.start();
        const Run run = palix({QStringLiteral("--check"), QStringLiteral("--repair"), m_toolbars}, m_dataHome);
        const qint64 ms = timer.elapsed();
        ::kill(holder, SIGKILL);
        ::waitpid(holder, &status, 0);
        QCOMPARE(run.status, 2);
        QVERIFY2(ms < 15000, qPrintable(QString::number(ms)));
        QCOMPARE(run.out, QStringList());
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(m_toolbars) && lines[0].contains(QStringLiteral("kept in use by another program")),
                 qPrintable(lines[0]));
        QCOMPARE(changedFiles(before, snapshot(m_toolbars)), QStringList());
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown repair") << QStringList{"--check", "--repair-with", "set-num,tidy", "."}
                                        << "there is no repair 'tidy'; the repairs are: recover-save, make-strip, "
                                           "grow-strip, set-num, renumber";
        QTest::newRow("unknown option") << QStringList{"--check", "--bogus"} << "bogus";
    }
    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = palix(arguments, m_dataHome);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // Without a path: the shown folder of the settings (that of the host's
    // active toolbar), named by full paths.
    void shownFolderOfTheSettings()
    {
        const QString data = m_dir.filePath(QStringLiteral("data"));
        const QString folder = data + QStringLiteral("/Toolbar/mine");
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"flag-value.def", "flag-value.bmp", "clean.def", "clean.bmp"})
            QVERIFY(QFile::copy(m_toolbars + u'/' + QLatin1String(name), folder + u'/' + QLatin1String(name)));
        QVERIFY(writeBytes(m_dataHome + QStringLiteral("/Quenmark Software/zorel.ini"),
                           "[GENERAL]\r\ndatapath=" + data.toUtf8() + "\r\n[RIREV]\r\nToolBarName=" + folder.toUtf8()
                               + "/clean.def\r\n"));
        const Run run = palix({QStringLiteral("--check")}, m_dataHome);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out.size(), 1);
        QVERIFY2(run.out[0].startsWith(folder + QStringLiteral("/flag-value.def:4: warning: flag-value: ")),
                 qPrintable(run.out[0]));
    }
};

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_check_command.moc"
