// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// What a run is asked to do: show the window (on a toolbar file or an
// archive to import, or on the usual toolbar), print the help or the
// version, check folders, or export or import a toolbar archive.
enum class CommandLineTask { ShowWindow, Help, HelpAll, Version, Check, Export, Import, Merge, History, Restore };

// What the command line asks of this run.
struct CommandLineRequest
{
    CommandLineTask Task = CommandLineTask::ShowWindow;
    // The definition file to show first, as an absolute path; empty when none
    // was given.
    QString ToolbarFile;
    // Quit once the window has been drawn (start-up checks and timing).
    bool ExitWhenShown = false;
    // --check: check (and with Repair, repair) these folders and definition
    // files, as given; none means the shown folder of the settings.
    bool Check = false;
    QStringList CheckPaths;
    bool Json = false;
    // --format=text|json|sarif (--json is --format=json); empty when not given.
    QString Format;
    // --quiet: errors only, no summary.
    bool Quiet = false;
    // --explain ID: the long text of a kind of problem.
    QString Explain;
    bool Repair = false;
    // Repairs named with --repair-with, besides the safe ones.
    QStringList RepairWith;
    // A toolbar archive (.kortb) to import into the shown folder once the
    // window is shown, as an absolute path; empty when none was given.
    QString ArchiveFile;
    // --export FILE.def OUT.kortb and --import IN.kortb [FOLDER]: the files
    // as given.
    QStringList ArchiveArguments;
    // Why the arguments cannot be used, in English; empty when they can.
    // ErrorId is its message id, ErrorTemplate its English text with %1, %2
    // for ErrorArguments, so that a translation can be shown in its place.
    QString Error;
    QString ErrorId;
    QString ErrorTemplate;
    QStringList ErrorArguments;
};

// The status a run exits with, whatever it was asked: done (or a check that
// found no errors), failed (or a check that found errors), or a command line
// that cannot be used.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// The line printed under a usage error, and its message id.
inline constexpr const char *TryHelpId = "TBMD00759";
inline constexpr const char *TryHelpText = "Try 'palix --help' for more information.";

// The program's version, as the build gives it.
QString ProgramVersion();

// Declares the program's options on the parser: --help, --version, the
// hidden --exit-when-shown, the folder check's --check, --json, --repair and
// --repair-with, --export and --import, --merge, --history and --restore,
// and one optional toolbar file (any number with --check).
void AddCommandLineOptions(QCommandLineParser &parser);

// The arguments less the window toolkit's own options (-platform NAME,
// -style NAME, -reverse, ...), which the application object takes when the
// window is made; everything after "--" is kept as it is.
QStringList WithoutToolkitOptions(const QStringList &arguments);

// The text with %1 ... %9 replaced by the arguments in one pass, so that an
// argument holding "%2" stays as it is; a placeholder without an argument,
// or an argument without a placeholder (a translation may leave it out), is
// no error.
QString FillArguments(const QString &text, const QStringList &arguments);

// The arguments as text, and the error of the first one whose bytes are no
// text in the system's character set (UTF-8): decoded, it would name
// another file than the one meant (a file name written in another
// character set), so it is refused. Sets request's usage error and gives
// false then.
bool DecodeArguments(const QList<QByteArray> &raw, QStringList *arguments, CommandLineRequest *request);

// Reads the whole command line (arguments[0] is the program) into a request
// before any application object exists, so that nothing here needs a
// display: the task, its files, and any usage error (an unknown option, an
// option without its value or with one it does not take, options that do
// not go together, files that do not fit the task, a repair not among
// repairNames). --help and --version win over everything but an unknown
// option.
CommandLineRequest ParseCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                    const QStringList &repairNames = {});

// The request of a parser set up by AddCommandLineOptions that has parsed
// the arguments. Relative file paths are taken from the current folder.
CommandLineRequest ReadCommandLine(const QCommandLineParser &parser);

// True when the file is named as a toolbar archive (.kortb, in any letter
// case).
bool IsArchiveName(const QString &path);

// Why the file cannot be shown as a toolbar (it is missing, not a regular
// file, not a .def file, or cannot be read), or empty when it can.
QString ToolbarFileProblem(const QString &path);
