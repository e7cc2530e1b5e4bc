// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/command_line.h"

#include "test_support.h"

#include <QCommandLineParser>
#include <QDir>
#include <QtTest>

#include <sys/stat.h>

using testsupport::writeBytes;

// Checks how program arguments become a CommandLineRequest, and which paths are accepted as a
// toolbar file to show. Each slot ending in _data fills a table, and Qt Test runs the slot of the
// same name without that ending once per row, handing it the columns through QFETCH. parse and
// parseCheck run the QCommandLineParser themselves and then call ReadCommandLine, while parseWhole
// goes through ParseCommandLine, which is also given the known repair names. Each test that parses
// makes its own parser and must call AddCommandLineOptions on it before parsing. Files are made in
// temporary folders local to a test, so the tests share no state.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        // QFETCH finds a column by its name and insists on the same type, so a column renamed or
        // retyped here must be changed in parse() too. Values are streamed in the order the
        // columns are added.
        QTest::addColumn<QStringList>("arguments"); // after the program name
        QTest::addColumn<QString>("file");          // relative to the current folder; empty: none
        QTest::addColumn<bool>("exitWhenShown");
        QTest::addColumn<bool>("error");
        QTest::newRow("nothing") << QStringList{} << "" << false << false;
        QTest::newRow("absolute file") << QStringList{"/srv/tb/main.def"} << "/srv/tb/main.def" << false << false;
        QTest::newRow("relative file") << QStringList{"tb/main.def"} << "tb/main.def" << false << false;
        // The "--" ends the options, so "-x.def" arrives as a file name instead of a run of short
        // options.
        QTest::newRow("file that looks like an option") << QStringList{"--", "-x.def"} << "-x.def" << false << false;
        QTest::newRow("start-up check") << QStringList{"--exit-when-shown", "a.def"} << "a.def" << true << false;
        // Neither file wins: the request carries an error and ToolbarFile stays empty.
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
        // The parser skips the first entry as the program's name, so one has to be put in front of
        // the row's arguments. parse() returns false for an option it does not know, which stops
        // the row here.
        QVERIFY(parser.parse(QStringList{QStringLiteral("palix")} + arguments));
        const CommandLineRequest request = ReadCommandLine(parser);
        // A relative name is resolved against the current folder: run in /w, "tb/main.def" must
        // become /w/tb/main.def, while an absolute name stays as it is. The empty case is kept
        // apart because absoluteFilePath("") would give the current folder itself.
        QCOMPARE(request.ToolbarFile, file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
        QCOMPARE(request.ExitWhenShown, exitWhenShown);
        QCOMPARE(!request.Error.isEmpty(), error);
    }

    // A file named in another letter case than it has on disk is the file
    // on disk, as the suite's file names are matched.
    void fileInAnotherLetterCase()
    {
        QTemporaryDir dir;
        // Both the folder and the file differ in letter case from the argument used below, so
        // matching the last part of the path alone would not be enough. writeBytes makes the
        // missing folder.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("Toolbar/A.DEF")), "[TOOLBAR]\r\nNUM=0\r\n"));
        QCommandLineParser parser;
        AddCommandLineOptions(parser);
        QVERIFY(parser.parse({QStringLiteral("palix"), dir.filePath(QStringLiteral("toolbar/a.def"))}));
        // The request must hold the spelling found on disk, not the one typed.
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
        QTest::newRow("shown folder") << QStringList{"--check"} << QStringList{} << false << false << QStringList{} << false;
        QTest::newRow("paths as given") << QStringList{"--check", "tb", "x/a.def"} << QStringList{"tb", "x/a.def"}
                                        << false << false << QStringList{} << false;
        QTest::newRow("json and repair") << QStringList{"--check", "--json", "--repair", "tb"} << QStringList{"tb"}
                                         << true << true << QStringList{} << false;
        // The option may be repeated and each value may be a comma-separated list:
        // "set-num,renumber" and then "x" give three names in that order. Naming a repair also
        // turns Repair on without --repair. The made-up "x" passes because ReadCommandLine is
        // given no list of known repairs; parseWhole covers unknown names.
        QTest::newRow("named repairs") << QStringList{"--check", "--repair-with", "set-num,renumber", "--repair-with", "x", "tb"}
                                       << QStringList{"tb"} << false << true
                                       << QStringList{"set-num", "renumber", "x"} << false;
        QTest::newRow("json without check") << QStringList{"--json"} << QStringList{} << true << false << QStringList{} << true;
        // The flag is still read as true next to the error, but without --check the file does not
        // land in CheckPaths.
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
        // Check has no column of its own; it is expected wherever --check is among the arguments.
        // That holds as long as no row here puts --check after "--", where it would be a file
        // name.
        QCOMPARE(request.Check, arguments.contains(QStringLiteral("--check")));
        QCOMPARE(request.CheckPaths, paths);
        QCOMPARE(request.Json, json);
        QCOMPARE(request.Repair, repair);
        QCOMPARE(request.RepairWith, repairWith);
        QCOMPARE(!request.Error.isEmpty(), error);
    }

    // The whole command line, as main reads it before any application
    // object exists: the task, the files, and each kind of usage error with
    // its message.
    void parseWhole_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program name
        // Not compared in rows that expect an error, so the window or 0 given there is only a
        // filler.
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("error");   // the English message; empty: none
        // One column serves both fields; parseWhole picks the field by the name's suffix. Rows for
        // export, import, merge, history and restore leave it empty, so they do not check where
        // their paths end up.
        QTest::addColumn<QString>("file");    // ToolbarFile or ArchiveFile, relative; empty: none
        // The column holds int, and a streamed value must have exactly the column's type, so the
        // enum values are cast once here.
        const int window = int(CommandLineTask::ShowWindow);
        const int help = int(CommandLineTask::Help);
        const int version = int(CommandLineTask::Version);
        const int check = int(CommandLineTask::Check);
        const int exporting = int(CommandLineTask::Export);
        const int importing = int(CommandLineTask::Import);
        QTest::newRow("nothing") << QStringList{} << window << "" << "";
        QTest::newRow("--help") << QStringList{"--help"} << help << "" << "";
        QTest::newRow("-h after a file") << QStringList{"a.def", "-h"} << help << "" << "";
        QTest::newRow("--help-all") << QStringList{"--help-all"} << int(CommandLineTask::HelpAll) << "" << "";
        // --json without --check is an error by itself, as a later row shows, but a request for
        // help comes before that rule.
        QTest::newRow("help beside a misused option") << QStringList{"--json", "--help"} << help << "" << "";
        QTest::newRow("--version") << QStringList{"--version"} << version << "" << "";
        QTest::newRow("-v") << QStringList{"-v"} << version << "" << "";
        QTest::newRow("--help after --") << QStringList{"--", "--help"} << window << "" << "--help";
        QTest::newRow("--check after --") << QStringList{"--", "--check"} << window << "" << "--check";
        // The suffix counts in any letter case, and an archive given without --import still opens
        // the window, with the path in ArchiveFile.
        QTest::newRow("archive to import") << QStringList{"x/t.KORTB"} << window << "" << "x/t.KORTB";
        QTest::newRow("unknown long option") << QStringList{"--bogus"} << window << "unknown option '--bogus'" << "";
        QTest::newRow("unknown short option") << QStringList{"-x"} << window << "unknown option '-x'" << "";
        // Unlike a misused option, an unknown one is reported even when help is asked for.
        QTest::newRow("unknown option beside help") << QStringList{"--bogus", "--help"} << window
                                                   << "unknown option '--bogus'" << "";
        QTest::newRow("two files") << QStringList{"a.def", "b.def"} << window
                                   << "only one file can be opened; 2 were given" << "";
        QTest::newRow("--json alone") << QStringList{"--json"} << window << "--json is used with --check only" << "";
        QTest::newRow("value for a flag") << QStringList{"--check=x"} << window
                                          << "the option '--check' takes no value" << "";
        QTest::newRow("missing value") << QStringList{"--check", "--repair-with"} << window
                                       << "the option '--repair-with' needs a value" << "";
        // The list is split at the comma: set-num is known, so only tidy is reported. The repairs
        // named in the message are the two that parseWhole passes in, in the same order.
        QTest::newRow("unknown repair") << QStringList{"--check", "--repair-with", "set-num,tidy"} << check
                                        << "there is no repair 'tidy'; the repairs are: set-num, renumber" << "";
        // Guards the way the message is put together: with chained arg() calls, a "%2" inserted as
        // the name would itself be replaced by the list of repairs.
        QTest::newRow("a repair named like a placeholder") << QStringList{"--check", "--repair-with", "%2"} << check
                                                           << "there is no repair '%2'; the repairs are: set-num, renumber"
                                                           << "";
        QTest::newRow("check and export") << QStringList{"--check", "--export", "a.def", "b.kortb"} << window
                                          << "--check and --export cannot be given together" << "";
        // The message names --export first although --import was typed first, so its wording does
        // not follow the order of the arguments.
        QTest::newRow("export and import") << QStringList{"--import", "a.kortb", "--export"} << window
                                           << "--export and --import cannot be given together" << "";
        QTest::newRow("export") << QStringList{"--export", "a.def", "b.KORTB"} << exporting << "" << "";
        QTest::newRow("export of one file") << QStringList{"--export", "a.def"} << exporting
                                            << "--export takes a definition file and an archive: "
                                               "palix --export FILE.def OUT.kortb"
                                            << "";
        QTest::newRow("export to another suffix") << QStringList{"--export", "a.def", "b.def"} << exporting
                                                  << "the archive's name must end in .kortb: b.def" << "";
        QTest::newRow("import") << QStringList{"--import", "a.kortb"} << importing << "" << "";
        QTest::newRow("import into a folder") << QStringList{"--import", "a.kortb", "tb"} << importing << "" << "";
        QTest::newRow("import of nothing") << QStringList{"--import"} << importing
                                           << "--import takes an archive and, if wanted, a folder: "
                                              "palix --import IN.kortb [FOLDER]"
                                           << "";
        QTest::newRow("import with --json") << QStringList{"--import", "a.kortb", "--json"} << window
                                            << "--json is used with --check only" << "";
        // Four paths are base, mine, theirs and output, and the output's suffix may be in upper
        // case.
        QTest::newRow("merge") << QStringList{"--merge", "b.def", "m.def", "t.def", "o.DEF"}
                               << int(CommandLineTask::Merge) << "" << "";
        QTest::newRow("merge of three") << QStringList{"--merge", "b.def", "m.def", "o.def"} << 0
                                        << "--merge takes four definition files: "
                                           "palix --merge BASE.def MINE.def THEIRS.def OUT.def"
                                        << "";
        // The count is right here, so the complaint is about the output name's suffix.
        QTest::newRow("merge into a strip") << QStringList{"--merge", "b.def", "m.def", "t.def", "o.bmp"} << 0
                                            << "the merged toolbar's name must end in .def: o.bmp" << "";
        QTest::newRow("history") << QStringList{"--history", "tb"} << int(CommandLineTask::History) << "" << "";
        QTest::newRow("history of two") << QStringList{"--history", "a.def", "b.def"} << 0
                                        << "--history takes a definition file or a folder: "
                                           "palix --history FILE.def | FOLDER"
                                        << "";
        QTest::newRow("restore") << QStringList{"--restore", "a.def", "1a2b"} << int(CommandLineTask::Restore) << ""
                                 << "";
        QTest::newRow("restore without a version") << QStringList{"--restore", "a.def"} << 0
                                                   << "--restore takes a definition file and a version: "
                                                      "palix --restore FILE.def VERSION"
                                                   << "";
        QTest::newRow("history and restore") << QStringList{"--history", "--restore", "a.def", "1"} << 0
                                             << "--history and --restore cannot be given together" << "";
        QTest::newRow("restore with --repair") << QStringList{"--restore", "a.def", "1", "--repair"} << 0
                                               << "--repair is used with --check only" << "";
        // Covers the forms a toolkit option can take: its value in the next argument, its value
        // after "=", and no value. "offscreen" has to go together with -platform, or it would
        // count as a second file beside a.def.
        QTest::newRow("toolkit options") << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "a.def"}
                                         << window << "" << "a.def";
        // Removal of toolkit options must stop at "--", where "-reverse" is a file name.
        QTest::newRow("toolkit option after --") << QStringList{"--", "-reverse"} << window << "" << "-reverse";
    }
    void parseWhole()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, task);
        QFETCH(QString, error);
        QFETCH(QString, file);
        QCommandLineParser parser;
        AddCommandLineOptions(parser);
        // The toolkit's options are taken out before the parser sees the list. The repair names
        // are passed in by the caller, and the expected messages in the table depend on these two
        // and their order.
        const CommandLineRequest request
            = ParseCommandLine(parser, WithoutToolkitOptions(QStringList{QStringLiteral("palix")} + arguments),
                               {QStringLiteral("set-num"), QStringLiteral("renumber")});
        QCOMPARE(request.Error, error);
        // A message and its identifier come together: both are set or both are empty.
        QCOMPARE(request.ErrorId.isEmpty(), error.isEmpty());
        if (!error.isEmpty())
            return;
        QCOMPARE(int(request.Task), task);
        const QString expected = file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file);
        // The same suffix test chooses which field to look at, so a path stored in the wrong one
        // of the two shows up as a mismatch.
        QCOMPARE(IsArchiveName(file) ? request.ArchiveFile : request.ToolbarFile, expected);
    }

    // Arguments are text only when their bytes come back the same.
    void decodeArguments()
    {
        QStringList arguments;
        CommandLineRequest request;
        // The bytes C3 A9 are the UTF-8 form of one character, U+00E9, and encode back to the same
        // two bytes, so the argument is accepted.
        QVERIFY(DecodeArguments({"palix", "caf\xC3\xA9.def"}, &arguments, &request));
        QCOMPARE(arguments, QStringList({QStringLiteral("palix"), QStringLiteral("caf\u00e9.def")}));
        QVERIFY(request.Error.isEmpty());
        // A lone E9 starts a three-byte UTF-8 sequence that never continues. It decodes to U+FFFD,
        // which encodes back as EF BF BD, so the bytes differ and the whole call fails.
        QVERIFY(!DecodeArguments({"palix", "--check", "caf\xE9"}, &arguments, &request));
        QCOMPARE(request.ErrorId, QStringLiteral("TBMD00764"));
        // The message shows the argument in its decoded form, with the replacement character where
        // the bad byte was.
        QVERIFY2(request.Error.startsWith(QStringLiteral("'caf\ufffd' is not text")), qPrintable(request.Error));
    }

    // The pattern is anchored at both ends, so "1.2" or "1.2.3-beta" would fail, and the failure
    // prints the string received.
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
        // Matches neither of the two definition files in tb exactly, so it is found only when both
        // the folder and the name are compared without regard to case.
        QTest::newRow("folder and name in another letter case") << "TB/Main.Def" << "";
        QTest::newRow("missing") << "tb/gone.def" << "does not exist";
        QTest::newRow("dangling link") << "link.def" << "does not exist";
        // This name lacks the .def suffix as well; the reason expected is the kind of file, not
        // the suffix.
        QTest::newRow("folder") << "tb" << "not a regular file";
        QTest::newRow("folder named .def") << "dir.def" << "not a regular file";
        // Opening a pipe for reading normally blocks until something writes to it, so a check that
        // simply opened the path could hang here.
        QTest::newRow("pipe") << "pipe.def" << "not a regular file";
        QTest::newRow("strip instead of definition") << "tb/main.bmp" << ".def";
        QTest::newRow("no suffix") << "tb/main" << ".def";
    }
    void toolbarFileProblem()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString base = dir.path() + u'/';
        // The whole set is built anew for each row, and writeBytes creates tb along with the first
        // file.
        for (const char *file : {"tb/main.def", "tb/MAIN.DEF", "tb/main.bmp", "tb/main"})
            QVERIFY(writeBytes(base + QLatin1String(file), "[TOOLBAR]\r\nNUM=0\r\n"));
        QVERIFY(QDir().mkpath(base + QStringLiteral("dir.def")));
        // The first argument is the target, which is never created, so the link exists but leads
        // nowhere.
        QVERIFY(QFile::link(base + QStringLiteral("nowhere.def"), base + QStringLiteral("link.def")));
        // mkfifo takes the path as bytes in the file system's encoding, hence encodeName, and
        // returns 0 on success.
        QCOMPARE(mkfifo(QFile::encodeName(base + QStringLiteral("pipe.def")).constData(), 0600), 0);

        const QString problem = ToolbarFileProblem(base + name);
        // An empty reason needs its own branch: contains() is true for an empty string, so the
        // other check would pass whatever problem was reported.
        if (reason.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(reason), qPrintable(problem));
    }
};

// Runs the slots under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
