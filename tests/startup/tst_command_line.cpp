// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/command_line.h"

#include "test_support.h"

#include <QCommandLineParser>
#include <QDir>
#include <QtTest>

#include <sys/stat.h>

using testsupport::writeBytes;

// Checks how the program turns its command line into a request and judges the toolbar file it is
// given. The parsing tests share one path: a new QCommandLineParser gets its options from
// AddCommandLineOptions, parses an argument list, and ReadCommandLine turns the result into a
// CommandLineRequest that is compared field by field. AsksForCheck and AsksForHelpOrVersion skip
// the parser and take the raw argument list, program name included. Qt Test runs a slot with a
// matching _data slot once for each row of that table.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program name
        QTest::addColumn<QString>("file");          // relative to the current folder; empty: none
        QTest::addColumn<bool>("exitWhenShown");
        QTest::addColumn<bool>("error");
        QTest::newRow("nothing") << QStringList{} << "" << false << false;
        QTest::newRow("absolute file") << QStringList{"/srv/tb/main.def"} << "/srv/tb/main.def" << false << false;
        QTest::newRow("relative file") << QStringList{"tb/main.def"} << "tb/main.def" << false << false;
        // The "--" ends the options, so "-x.def" arrives as a plain file name. Without it the
        // parser would take the leading dash for an option and parse() would fail.
        QTest::newRow("file that looks like an option") << QStringList{"--", "-x.def"} << "-x.def" << false << false;
        QTest::newRow("start-up check") << QStringList{"--exit-when-shown", "a.def"} << "a.def" << true << false;
        // The parser itself accepts two names; ReadCommandLine is what reports the error, and it
        // then leaves ToolbarFile empty instead of picking one of them.
        QTest::newRow("two files") << QStringList{"a.def", "b.def"} << "" << false << true;
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(bool, exitWhenShown);
        QFETCH(bool, error);
        QCommandLineParser parser;
        AddCommandLineOptions(parser);
        // QCommandLineParser skips the first entry as the program's name, so one has to be put in
        // front or the first real argument would be lost.
        QVERIFY(parser.parse(QStringList{QStringLiteral("palix")} + arguments));
        const CommandLineRequest request = ReadCommandLine(parser);
        // A relative name is resolved against the current folder: in /work, "tb/main.def" becomes
        // "/work/tb/main.def", while an absolute name stays as it is. The empty case is kept apart
        // because absoluteFilePath of an empty name gives the folder itself, not an empty string.
        QCOMPARE(request.ToolbarFile, file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
        QCOMPARE(request.ExitWhenShown, exitWhenShown);
        // Only the presence of an error text is compared, so its wording can change without
        // touching the table.
        QCOMPARE(!request.Error.isEmpty(), error);
    }

    // A file named in another letter case than it has on disk is the file
    // on disk, as the suite's file names are matched.
    void fileInAnotherLetterCase()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("Toolbar/A.DEF")), "[TOOLBAR]\r\nNUM=0\r\n"));
        QCommandLineParser parser;
        AddCommandLineOptions(parser);
        // Both the folder and the file name differ in case from what is on disk, so each part of
        // the path has to be matched, not just the last one.
        QVERIFY(parser.parse({QStringLiteral("palix"), dir.filePath(QStringLiteral("toolbar/a.def"))}));
        QCOMPARE(ReadCommandLine(parser).ToolbarFile, dir.filePath(QStringLiteral("Toolbar/A.DEF")));
    }

    // --check takes any number of paths as given; its options need it.
    void parseCheck_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("repair");
        QTest::addColumn<QStringList>("repairWith");
        QTest::addColumn<bool>("error");
        // Without a path --check is still a valid request: CheckPaths stays empty and no error is
        // set.
        QTest::newRow("shown folder") << QStringList{"--check"} << QStringList{} << false << false << QStringList{} << false;
        // Unlike ToolbarFile, the check paths are not made absolute: "tb" and "x/a.def" come back
        // unchanged and in order.
        QTest::newRow("paths as given") << QStringList{"--check", "tb", "x/a.def"} << QStringList{"tb", "x/a.def"}
                                        << false << false << QStringList{} << false;
        QTest::newRow("json and repair") << QStringList{"--check", "--json", "--repair", "tb"} << QStringList{"tb"}
                                         << true << true << QStringList{} << false;
        // Values are split at commas and repeated options add up in order, so "set-num,renumber"
        // followed by "x" gives three names. Naming a repair also turns Repair on, though --repair
        // itself is not given.
        QTest::newRow("named repairs") << QStringList{"--check", "--repair-with", "set-num,renumber", "--repair-with", "x", "tb"}
                                       << QStringList{"tb"} << false << true
                                       << QStringList{"set-num", "renumber", "x"} << false;
        // The option's own field is set even when the request is in error, so a caller has to look
        // at Error before acting on Json or Repair.
        QTest::newRow("json without check") << QStringList{"--json"} << QStringList{} << true << false << QStringList{} << true;
        // Without --check the file name does not go into CheckPaths, which stays empty here.
        QTest::newRow("repair without check") << QStringList{"--repair", "a.def"} << QStringList{} << false << true
                                              << QStringList{} << true;
    }
    void parseCheck()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        QFETCH(bool, json);
        QFETCH(bool, repair);
        QFETCH(QStringList, repairWith);
        QFETCH(bool, error);
        QCommandLineParser parser;
        AddCommandLineOptions(parser);
        QVERIFY(parser.parse(QStringList{QStringLiteral("palix")} + arguments));
        const CommandLineRequest request = ReadCommandLine(parser);
        // The expected value comes from the arguments themselves. This holds as long as no row
        // puts "--check" after "--", where it would be a file name.
        QCOMPARE(request.Check, arguments.contains(QStringLiteral("--check")));
        QCOMPARE(request.CheckPaths, paths);
        QCOMPARE(request.Json, json);
        QCOMPARE(request.Repair, repair);
        QCOMPARE(request.RepairWith, repairWith);
        QCOMPARE(!request.Error.isEmpty(), error);
        // The answer from the raw list must agree with the one from the parser, also in the rows
        // that end in an error.
        QCOMPARE(AsksForCheck(QStringList{QStringLiteral("palix")} + arguments), request.Check);
    }

    // An unknown option already fails in parse(), before ReadCommandLine has a part in it, and the
    // parser's message names the option.
    void unknownOptionIsRefused()
    {
        QCommandLineParser parser;
        AddCommandLineOptions(parser);
        QVERIFY(!parser.parse({QStringLiteral("palix"), QStringLiteral("--bogus")}));
        QVERIFY(parser.errorText().contains(QStringLiteral("bogus")));
    }

    // --help and --version are answered before any window exists; a file
    // named like them after "--" is a file.
    void helpOrVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("asks");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("file") << QStringList{"a.def"} << false;
        QTest::newRow("--help") << QStringList{"--help"} << true;
        // The option counts wherever it stands before a "--", not just as the first argument.
        QTest::newRow("-h after a file") << QStringList{"a.def", "-h"} << true;
        QTest::newRow("--help-all") << QStringList{"--help-all"} << true;
        QTest::newRow("--version") << QStringList{"--version"} << true;
        QTest::newRow("-v") << QStringList{"-v"} << true;
        QTest::newRow("after --") << QStringList{"--", "--help"} << false;
    }
    void helpOrVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, asks);
        QCOMPARE(AsksForHelpOrVersion(QStringList{QStringLiteral("palix")} + arguments), asks);
    }

    // A file named "--check" after "--" is a file to show.
    void checkAfterDoubleDashIsAFile()
    {
        // A plain search of the list for "--check" would say yes here; the scan has to stop at
        // "--".
        QVERIFY(!AsksForCheck({QStringLiteral("palix"), QStringLiteral("--"), QStringLiteral("--check")}));
    }

    // Checks the form alone, so a new version number needs no change here: "1.2.3" passes, "1.2"
    // or "1.2.3-rc" does not.
    void version()
    {
        // The build's project version: three numbers.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion()).hasMatch(),
                 qPrintable(ProgramVersion()));
    }

    // Only an existing, readable regular .def file is shown; anything else
    // gets a reason (and the usual start).
    void toolbarFileProblem_data()
    {
        QTest::addColumn<QString>("name"); // below a fresh folder
        QTest::addColumn<QString>("reason"); // a part of it; empty: no problem
        QTest::newRow("definition file") << "tb/main.def" << "";
        QTest::newRow("upper-case suffix") << "tb/MAIN.DEF" << "";
        // Two files on disk, main.def and MAIN.DEF, match this name apart from case. The row
        // passes whichever of them is found.
        QTest::newRow("folder and name in another letter case") << "TB/Main.Def" << "";
        QTest::newRow("missing") << "tb/gone.def" << "does not exist";
        // The link itself exists but its target is never created, so the answer has to come from
        // following the link.
        QTest::newRow("dangling link") << "link.def" << "does not exist";
        QTest::newRow("folder") << "tb" << "not a regular file";
        // The suffix is right here, so a check of the name alone would let this folder through.
        QTest::newRow("folder named .def") << "dir.def" << "not a regular file";
        QTest::newRow("pipe") << "pipe.def" << "not a regular file";
        // The file exists and is regular, so only the suffix is left to object to, and the reason
        // has to mention it.
        QTest::newRow("strip instead of definition") << "tb/main.bmp" << ".def";
        QTest::newRow("no suffix") << "tb/main" << ".def";
    }
    void toolbarFileProblem()
    {
        // Every row gets the full set of files, links and folders below, so a row differs from the
        // others in the name it asks about alone.
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString base = dir.path() + u'/';
        for (const char *file : {"tb/main.def", "tb/MAIN.DEF", "tb/main.bmp", "tb/main"})
            QVERIFY(writeBytes(base + QLatin1String(file), "[TOOLBAR]\r\nNUM=0\r\n"));
        QVERIFY(QDir().mkpath(base + QStringLiteral("dir.def")));
        QVERIFY(QFile::link(base + QStringLiteral("nowhere.def"), base + QStringLiteral("link.def")));
        // Opening a pipe for reading normally waits until someone writes to it. The file's type
        // must therefore be found out before any attempt to open it, or this row would hang.
        QCOMPARE(mkfifo(QFile::encodeName(base + QStringLiteral("pipe.def")).constData(), 0600), 0);

        const QString problem = ToolbarFileProblem(base + name);
        if (reason.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(reason), qPrintable(problem));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
