// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// What the command line asks of this run.
struct CommandLineRequest
{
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
    // Why the arguments cannot be used; empty when they can.
    QString Error;
};

// The program's version, as the build gives it.
QString ProgramVersion();

// Declares the program's options on the parser: --help, --version, the
// hidden --exit-when-shown, the folder check's --check, --json, --repair and
// --repair-with, --export and --import, and one optional toolbar file (any
// number with --check).
void AddCommandLineOptions(QCommandLineParser &parser);

// True when the arguments ask for --help or --version, which are answered
// without opening a window (and so without a display).
bool AsksForHelpOrVersion(const QStringList &arguments);

// True when the arguments ask for --check or --explain, which run without a
// window (and so without a display).
bool AsksForCheck(const QStringList &arguments);

// True when the arguments ask for --export or --import, which are carried
// out without opening a window (see archive_command.h).
bool AsksForArchiveCommand(const QStringList &arguments);

// The request of a parser set up by AddCommandLineOptions that has parsed
// the arguments. Relative file paths are taken from the current folder.
CommandLineRequest ReadCommandLine(const QCommandLineParser &parser);

// Why the file cannot be shown as a toolbar (it is missing, not a regular
// file, not a .def file, or cannot be read), or empty when it can.
QString ToolbarFileProblem(const QString &path);
