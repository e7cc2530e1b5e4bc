// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "palix --check" as a user runs it: the built program, without a display,
// its output lines and its exit status.

#include "doctor_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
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

// Starts the built program as a child process for each case and compares what it printed and how
// it ended with expected values. palix() does the starting: it sets up the environment, waits for
// the end and hands back a Run, whose status stays -1 when there is no exit code to report. Before
// each test function, and each row of a data table, init() makes a fresh copy of the fixture
// toolbars, so a repair in one case cannot change what the next one finds. The data home is shared
// by them all, so a file written there stays for the functions that run later.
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
    // Local on purpose: on the early return below, the destructor of QProcess kills a program that
    // is still running and waits for it, so a hung run leaves no process behind.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A test runner may set this to a platform that needs no display, such as offscreen. Left in
    // place, it could let a graphical start succeed and hide that the check depends on one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PALIX_BINARY), arguments);
    Run run;
    // waitForFinished() is false when the program could not be started as well as when 60 seconds
    // have passed, and a crash ends it without NormalExit. In these cases the status stays -1,
    // which matches none of the codes expected here (0, 1 and 2).
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    // The last line's own line break would give an empty entry at the end, so empty parts are
    // dropped. Blank lines in the output are therefore invisible to the tests.
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Kept in one piece, unlike the output, so that tests can compare the final line break too.
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private:
    // Holds the toolbar copies, the data home and the folders the tests make; it goes with its
    // contents when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_toolbars;
    QString m_dataHome;

private slots:
    void init()
    {
        // The row and function names make the folder unique: the row "clean" of linesAndExitStatus
        // gets "toolbars-cleanlinesAndExitStatus". A function without rows has a null tag, which
        // becomes an empty string, as in "toolbars-json".
        m_toolbars = m_dir.filePath(QStringLiteral("toolbars-") + QString::fromLatin1(QTest::currentDataTag())
                                    + QString::fromLatin1(QTest::currentTestFunction()));
        // A failure in init() makes Qt Test skip the function it prepares for, so no test runs on
        // a half-copied folder.
        QVERIFY(copyFolder(fixtureFolder(QStringLiteral("toolbars")), m_toolbars));
        m_dataHome = m_dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(m_dataHome));
    }

    // Only errors fail the check (1); notes and warnings say what is worth
    // knowing or likely a mistake. The summary goes to standard error, so
    // that the problem lines stay machine-readable.
    void linesAndExitStatus_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<int>("status");
        // Written without the folder because the temporary path is known only at run time; the
        // test puts it in front.
        QTest::addColumn<QStringList>("lines"); // after "<folder>/"
        QTest::addColumn<QString>("summary");
        // A toolbar without problems prints no line at all, but the summary still comes.
        QTest::newRow("clean") << "clean" << 0 << QStringList{} << "0 errors, 0 warnings, 0 notes in 1 toolbar";
        QTest::newRow("note") << "program-not-found" << 0
                              << QStringList{"program-not-found.def:7: note: program-not-found: Button 2 (key 1): the "
                                             "program \"palix-doctor-no-such-program\" is not found on this machine."}
                              << "0 errors, 0 warnings, 1 note in 1 toolbar";
        QTest::newRow("warning") << "flag-value" << 0
                                 << QStringList{"flag-value.def:4: warning: flag-value: VISIBLE is \"1\"; the toolbar "
                                                "manager knows only -1 (yes) and 0 (no)."}
                                 << "0 errors, 1 warning, 0 notes in 1 toolbar";
        QTest::newRow("error without a line") << "strip-missing" << 1
                                              << QStringList{"strip-missing.bmp:0: error: strip-missing: The strip "
                                                             "strip-missing.bmp is missing, so the buttons have no "
                                                             "pictures of their own."}
                                              << "1 error, 0 warnings, 0 notes in 1 toolbar";
    }
    void linesAndExitStatus()
    {
        QFETCH(QString, toolbar);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QFETCH(QString, summary);
        // One definition file is passed, not the folder, so the problems of the other fixtures
        // stay out and the summary counts 1 toolbar.
        const Run run = palix({QStringLiteral("--check"), m_toolbars + u'/' + toolbar + QStringLiteral(".def")}, m_dataHome);
        for (QString &line : lines)
            line.prepend(m_toolbars + u'/');
        // Compared before the status because QCOMPARE leaves the function at the first mismatch,
        // and differing lines tell more than a differing number.
        QCOMPARE(run.out, lines);
        QCOMPARE(run.status, status);
        QCOMPARE(run.err, summary + u'\n');
    }

    // One JSON object a line, with the button (counted from 1) and its key
    // when there is one.
    void json()
    {
        // The first toolbar has an error and the second a warning. The objects must come in the
        // order of the arguments, which is not alphabetical here.
        const Run run = palix({QStringLiteral("--check"), QStringLiteral("--json"),
                               m_toolbars + QStringLiteral("/num-beyond-keys.def"),
                               m_toolbars + QStringLiteral("/flag-value.def")},
                              m_dataHome);
        // One error among the paths is enough for status 1, whatever the other toolbar gives.
        QCOMPARE(run.status, 1);
        // Also guards the indexing of run.out below, and shows that no summary line is mixed into
        // the JSON.
        QCOMPARE(run.out.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(run.out[0].toUtf8()).object();
        QCOMPARE(first.value(QStringLiteral("file")).toString(), m_toolbars + QStringLiteral("/num-beyond-keys.def"));
        QCOMPARE(first.value(QStringLiteral("line")).toInt(), 2);
        QCOMPARE(first.value(QStringLiteral("button")).toInt(), 3);
        QCOMPARE(first.value(QStringLiteral("key")).toInt(), 2);
        QCOMPARE(first.value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
        QCOMPARE(first.value(QStringLiteral("id")).toString(), QStringLiteral("num-beyond-keys"));
        QVERIFY(first.value(QStringLiteral("message")).toString().startsWith(QStringLiteral("NUM counts 3 buttons")));
        const QJsonObject second = QJsonDocument::fromJson(run.out[1].toUtf8()).object();
        QCOMPARE(second.value(QStringLiteral("id")).toString(), QStringLiteral("flag-value"));
        // Asks for the name itself, because toInt() gives 0 for an absent value and 0 is also the
        // number of a real key.
        QVERIFY(!second.contains(QStringLiteral("button")));
        QVERIFY(!second.contains(QStringLiteral("key")));
    }

    // --repair prints what it changed, then what is left; the status is that
    // of what is left.
    void repair_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        // The missing strip is an error until it is made; afterwards nothing is left to report, so
        // the status is 0.
        QTest::newRow("safe") << QStringList{"--repair"} << "strip-missing" << 0
                              << QStringList{"strip-missing.bmp:0: repaired: make-strip: The strip was made with the "
                                             "default picture for its 2 buttons."};
        // Plain --repair leaves this error alone, so there is no "repaired" line and the status
        // stays 1.
        QTest::newRow("not safe, not asked") << QStringList{"--repair"} << "num-beyond-keys" << 1
                                             << QStringList{"num-beyond-keys.def:2: error: num-beyond-keys: NUM counts 3 "
                                                            "buttons, but there is no key for button 3 (key 2), so the "
                                                            "toolbar shows blank buttons there."};
        // Lowering NUM from 3 to 2 removes the error but leaves the strip with one picture more
        // than there are buttons. That new finding shows that the toolbar is checked again after
        // the repair; being a note, it leaves the status at 0.
        QTest::newRow("asked by name") << QStringList{"--repair-with", "set-num"} << "num-beyond-keys" << 0
                                       << QStringList{"num-beyond-keys.def:0: repaired: set-num: NUM was \"3\" and is now 2.",
                                                      "num-beyond-keys.bmp:0: note: strip-extra-cells: The strip holds 3 "
                                                      "pictures for 2 buttons: the toolbar never shows its "
                                                      "pictures numbered 3."};
    }
    void repair()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, toolbar);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        // The options are a list because a row may need one argument ("--repair") or two
        // ("--repair-with" and its value).
        const Run run = palix(QStringList{QStringLiteral("--check")} + options
                                  + QStringList{m_toolbars + u'/' + toolbar + QStringLiteral(".def")},
                              m_dataHome);
        // Repair lines begin with a file name just as problem lines do, so both kinds take the
        // same prefix.
        for (QString &line : lines)
            line.prepend(m_toolbars + u'/');
        QCOMPARE(run.out, lines);
        QCOMPARE(run.status, status);
    }

    // A folder whose lock a stopped process holds (a save suspended, or
    // waiting on a dead network disk): --repair waits a bounded time, then
    // ends with one line saying which folder and why, and status 1 (the
    // operation failed); nothing is written.
    void repairBesideAStoppedLockHolder()
    {
        // Taken before the lock holder starts, for the comparison at the end that shows no file
        // was changed.
        const auto before = snapshot(m_toolbars);
        const pid_t holder = ::fork();
        if (holder == 0) {
            // Opened in the child, after the fork: an flock lock belongs to the open file, and a
            // descriptor opened earlier would be shared with the parent. The lock lasts while the
            // child keeps the descriptor, also while it is stopped.
            const int fd = ::open(QFile::encodeName(m_toolbars).constData(), O_RDONLY | O_DIRECTORY);
            // Without the lock the child exits instead of stopping, which the WIFSTOPPED check in
            // the parent turns into a failure. _exit() skips the exit handlers and the output
            // buffers copied from the parent, which would otherwise run or be written twice.
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            ::kill(::getpid(), SIGSTOP);
            ::_exit(0);
        }
        // fork() gives -1 on failure, and that value must not reach waitpid() or kill(), where it
        // stands for more than one process.
        QVERIFY(holder > 0);
        int status = 0;
        // WUNTRACED makes waitpid() return when the child stops, not just when it ends. As the
        // child stops itself after taking the lock, the lock is certainly held from here on,
        // without any sleep or guess at timing.
        QCOMPARE(::waitpid(holder, &status, WUNTRACED), holder);
        QVERIFY(WIFSTOPPED(status));
        QElapsedTimer timer;
        timer.start();
        const Run run = palix({QStringLiteral("--check"), QStringLiteral("--repair"), m_toolbars}, m_dataHome);
        // Read before the clean-up, so that it measures the program alone. The holder is then
        // killed, which works on a stopped process too, and reaped before any check of the result:
        // a failing check returns at once and would leave the stopped process behind with its
        // lock.
        const qint64 ms = timer.elapsed();
        ::kill(holder, SIGKILL);
        ::waitpid(holder, &status, 0);
        QCOMPARE(run.status, 1); // the operation failed; 2 is a wrong command line
        // Well below the 60 seconds palix() allows. A wait without end would show up earlier
        // still, as status -1 from palix().
        QVERIFY2(ms < 15000, qPrintable(QString::number(ms)));
        QCOMPARE(run.out, QStringList());
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        // Makes lines[0] valid below, and rules out a summary or a second message beside the one
        // about the folder.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(m_toolbars) && lines[0].contains(QStringLiteral("kept in use by another program")),
                 qPrintable(lines[0]));
        // An empty list of differences means that the refused repair left the folder's files as
        // they were.
        QCOMPARE(changedFiles(before, snapshot(m_toolbars)), QStringList());
    }

    // A command line that is wrong is 2, told apart from a folder with
    // errors (1); it says what is wrong and where to look.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A part of the error text, looked for anywhere in it; the fixed beginning and end are
        // checked apart.
        QTest::addColumn<QString>("message");
        // A known repair comes first in the list, so this shows that one unknown name refuses the
        // whole command rather than being passed over.
        QTest::newRow("unknown repair") << QStringList{"--check", "--repair-with", "set-num,tidy", "."}
                                        << "there is no repair 'tidy'; the repairs are: recover-save, make-strip, "
                                           "grow-strip, set-num, renumber";
        QTest::newRow("unknown option") << QStringList{"--check", "--bogus"} << "bogus";
        QTest::newRow("unknown format") << QStringList{"--check", "--format=xml", "."} << "there is no format 'xml'";
        QTest::newRow("format without a value") << QStringList{"--check", "--format"} << "format";
        // Each option is valid alone; together they ask for two output formats at once.
        QTest::newRow("json and sarif") << QStringList{"--check", "--json", "--format=sarif", "."} << "--json";
        QTest::newRow("unknown problem") << QStringList{"--explain", "strip-torn"} << "there is no problem 'strip-torn'";
        QTest::newRow("explain without an id") << QStringList{"--explain"} << "explain";
        QTest::newRow("explain with a path") << QStringList{"--explain", "strip-missing", "."} << "no paths";
    }
    void badArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = palix(arguments, m_dataHome);
        QCOMPARE(run.status, 2);
        // The complaint goes to standard error, so a script reading the problem lines gets none
        // from a wrong command line.
        QCOMPARE(run.out, QStringList());
        QVERIFY2(run.err.startsWith(QStringLiteral("palix: ")), qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral("Try 'palix --help' for more information.\n")), qPrintable(run.err));
    }

    // --quiet: the errors alone, and no summary; the status is the same.
    void quiet()
    {
        const Run run = palix({QStringLiteral("--check"), QStringLiteral("--quiet"), m_toolbars}, m_dataHome);
        QCOMPARE(run.status, 1);
        // Keeps the loop below from passing on an empty list, and makes sure the fixture folder
        // gives a good number of errors.
        QVERIFY(run.out.size() > 10);
        for (const QString &line : run.out)
            QVERIFY2(line.contains(QStringLiteral(": error: ")), qPrintable(line));
        // Compares the whole of standard error, so the summary must be absent and nothing else may
        // take its place.
        QCOMPARE(run.err, QString());
        // Without --quiet, warnings and notes come too.
        QVERIFY(palix({QStringLiteral("--check"), m_toolbars}, m_dataHome).out.size() > run.out.size());
    }

    // A SARIF 2.1.0 log: every kind of problem a rule with its id, message
    // and severity; every problem a result at its file and line.
    void sarif()
    {
        const Run run = palix({QStringLiteral("--check"), QStringLiteral("--format=sarif"),
                               m_toolbars + QStringLiteral("/num-beyond-keys.def"),
                               m_toolbars + QStringLiteral("/strip-missing.def")},
                              m_dataHome);
        QCOMPARE(run.status, 1);
        QJsonParseError error;
        // Puts the lines split by palix() together again. The blank lines dropped there do not
        // matter, since JSON allows any white space between its parts and escapes line breaks
        // inside strings.
        const QJsonObject log = QJsonDocument::fromJson(run.out.join(u'\n').toUtf8(), &error).object();
        // A text that does not parse gives an empty object above; checked here, it fails with the
        // parse error and not with a missing version.
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(log.value(QStringLiteral("version")).toString(), QStringLiteral("2.1.0"));
        const QJsonObject sarifRun = log.value(QStringLiteral("runs")).toArray().first().toObject();
        const QJsonObject driver = sarifRun[QStringLiteral("tool")][QStringLiteral("driver")].toObject();
        QCOMPARE(driver.value(QStringLiteral("name")).toString(), QStringLiteral("palix"));
        const QJsonArray rules = driver.value(QStringLiteral("rules")).toArray();
        // A lower bound, so that new kinds of problem can be added without touching this test. The
        // rules cover far more kinds than the two found in this run.
        QVERIFY(rules.size() >= 45);
        // Collected in the order of the rules array, because ruleIndex in a result is a position
        // in that array.
        QStringList ruleIds;
        for (const QJsonValue &rule : rules)
            ruleIds.append(rule[QStringLiteral("id")].toString());
        const QJsonArray results = sarifRun.value(QStringLiteral("results")).toArray();
        QCOMPARE(results.size(), 2);
        const QJsonObject first = results[0].toObject();
        QCOMPARE(first.value(QStringLiteral("ruleId")).toString(), QStringLiteral("num-beyond-keys"));
        const int index = first.value(QStringLiteral("ruleIndex")).toInt();
        // value() gives an empty string for an index outside the list, so a wrong index fails here
        // before rules[index] is read.
        QCOMPARE(ruleIds.value(index), QStringLiteral("num-beyond-keys"));
        // The rule carries the text with its %1 and %2 still open, where a problem line has them
        // filled in, for example with "3" and "button 3 (key 2)".
        QCOMPARE(rules[index][QStringLiteral("shortDescription")][QStringLiteral("text")].toString(),
                 QStringLiteral("NUM counts %1 buttons, but there is no key for %2, so the toolbar shows blank buttons "
                                "there."));
        QCOMPARE(rules[index][QStringLiteral("defaultConfiguration")][QStringLiteral("level")].toString(),
                 QStringLiteral("error"));
        QCOMPARE(first.value(QStringLiteral("level")).toString(), QStringLiteral("error"));
        const QJsonObject place = first[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")].toObject();
        // The place is a file URI, not a path: characters that a URI cannot hold are
        // percent-encoded, and the expected value is built the same way.
        QCOMPARE(place[QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString(),
                 QUrl::fromLocalFile(m_toolbars + QStringLiteral("/num-beyond-keys.def")).toString(QUrl::FullyEncoded));
        QCOMPARE(place[QStringLiteral("region")][QStringLiteral("startLine")].toInt(), 2);
        // A strip's problem has no line.
        QVERIFY(!results[1][QStringLiteral("locations")][0][QStringLiteral("physicalLocation")].toObject().contains(
            QStringLiteral("region")));
    }

    // --explain: what a kind of problem means and what to do.
    void explain()
    {
        const Run run = palix({QStringLiteral("--explain"), QStringLiteral("strip-truncated")}, m_dataHome);
        QCOMPARE(run.status, 0);
        // value(0) gives an empty string when there is no output, so the check fails with a
        // message where run.out[0] would be out of range.
        QVERIFY2(run.out.value(0).startsWith(QStringLiteral("strip-truncated (error): The strip is cut short")),
                 qPrintable(run.out.value(0)));
        QVERIFY2(run.out.value(1).contains(QStringLiteral("Restore the strip from a copy")), qPrintable(run.out.value(1)));
    }

    // Names printed so that they can be found: a byte that is not UTF-8 and
    // a line break as \xHH, a backslash doubled, one line per problem; a
    // folder without toolbars says so.
    void namesAndEmptyFolders()
    {
        const QByteArray folder = QFile::encodeName(m_dir.filePath(QStringLiteral("names")));
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        const QByteArray flag = testsupport::readBytes(m_toolbars + QStringLiteral("/flag-value.def"));
        const QByteArray strip = testsupport::readBytes(m_toolbars + QStringLiteral("/flag-value.bmp"));
        // The name that is not UTF-8 gets no strip, as it is reported for its name alone. The
        // other two are pairs of definition and strip, so that a missing strip adds no problem of
        // its own.
        for (const auto &[name, bytes] : {std::pair{QByteArray("bad\xff\xfe.def"), flag},
                                          std::pair{QByteArray("new\nline.def"), flag},
                                          std::pair{QByteArray("new\nline.bmp"), strip},
                                          std::pair{QByteArray("back\\slash.def"), flag},
                                          std::pair{QByteArray("back\\slash.bmp"), strip}}) {
            // Opened by its raw bytes, since a QString cannot carry the bytes ff and fe of the
            // first name through to the file system.
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
            ::close(fd);
        }
        // Qt cannot remove a file it cannot name: the test does.
        const auto removeRaw = qScopeGuard([&] { ::unlink((folder + "/bad\xff\xfe.def").constData()); });
        const QString shown = QFile::decodeName(folder);
        Run run = palix({QStringLiteral("--check"), shown}, m_dataHome);
        QCOMPARE(run.status, 0);
        QStringList files;
        // Keeps what stands before the first ": ", which is the file and the line, as in
        // "/x/a.def:4".
        for (const QString &line : run.out)
            files.append(line.section(QStringLiteral(": "), 0, 0));
        // (The second toolbar of the description is the one told.)
        QCOMPARE(files, (QStringList{shown + QStringLiteral("/back\\\\slash.def:4"),
                                     shown + QStringLiteral("/new\\x0aline.def:4"),
                                     shown + QStringLiteral("/new\\x0aline.def:3"),
                                     shown + QStringLiteral("/bad\\xff\\xfe.def:0")}));
        QVERIFY2(run.out.last().contains(QStringLiteral("not UTF-8")), qPrintable(run.out.last()));
        run = palix({QStringLiteral("--check"), QStringLiteral("--json"), shown}, m_dataHome);
        // The same escaped form as in the text output. JSON's own escaping of the backslash is
        // undone by the parser before the comparison.
        QCOMPARE(QJsonDocument::fromJson(run.out.last().toUtf8())[QStringLiteral("file")].toString(),
                 shown + QStringLiteral("/bad\\xff\\xfe.def"));
        // SARIF names it by a URI that keeps its bytes.
        run = palix({QStringLiteral("--check"), QStringLiteral("--format=sarif"), shown}, m_dataHome);
        const QJsonArray results = QJsonDocument::fromJson(run.out.join(u'\n').toUtf8())[QStringLiteral("runs")][0]
                                       [QStringLiteral("results")].toArray();
        // Here the byte ff becomes %FF, where the text output shows it as \xff. The slashes of the
        // folder are exempt from the encoding, so they stay as separators.
        QCOMPARE(results.last()[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")]
                     [QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString(),
                 QStringLiteral("file://") + QString::fromLatin1(QFile::encodeName(shown).toPercentEncoding("/"))
                     + QStringLiteral("/bad%FF%FE.def"));

        const QString empty = m_dir.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        run = palix({QStringLiteral("--check"), empty}, m_dataHome);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringList{empty + QStringLiteral(":0: warning: folder-empty: ") + empty
                                      + QStringLiteral(" holds no toolbar: there is no definition file (.def) in it.")});
        QCOMPARE(run.err, QStringLiteral("0 errors, 1 warning, 0 notes in 0 toolbars\n"));
    }

    // Without a path: the shown folder of the settings (that of the host's
    // active toolbar), named by full paths.
    void shownFolderOfTheSettings()
    {
        const QString data = m_dir.filePath(QStringLiteral("data"));
        const QString folder = data + QStringLiteral("/Toolbar/mine");
        QVERIFY(QDir().mkpath(folder));
        // The settings below name clean.def as the active toolbar, while the problem lies in
        // flag-value.def. Finding it shows that the whole folder is checked, not the active
        // toolbar alone.
        for (const char *name : {"flag-value.def", "flag-value.bmp", "clean.def", "clean.bmp"})
            QVERIFY(QFile::copy(m_toolbars + u'/' + QLatin1String(name), folder + u'/' + QLatin1String(name)));
        // Lies below the folder that palix() passes as XDG_DATA_HOME, which is how the program
        // comes to read these settings and not those of the user running the tests.
        QVERIFY(writeBytes(m_dataHome + QStringLiteral("/Quenmark Software/zorel.ini"),
                           "[GENERAL]\r\ndatapath=" + data.toUtf8() + "\r\n[RIREV]\r\nToolBarName=" + folder.toUtf8()
                               + "/clean.def\r\n"));
        const Run run = palix({QStringLiteral("--check")}, m_dataHome);
        QCOMPARE(run.status, 0);
        // One line in all: clean.def adds nothing, and the fixtures in m_toolbars, which are not
        // named anywhere in this run, stay out.
        QCOMPARE(run.out.size(), 1);
        QVERIFY2(run.out[0].startsWith(folder + QStringLiteral("/flag-value.def:4: warning: flag-value: ")),
                 qPrintable(run.out[0]));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display either. The moc file
// has to be included after it because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_check_command.moc"
