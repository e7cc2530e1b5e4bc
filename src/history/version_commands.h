// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The command line's work on versions of a toolbar, for scripts and for
// people who keep toolbars in version control, without a display:
//   palix --merge BASE.def MINE.def THEIRS.def OUT.def   the three-way merge
//   palix --history FILE.def | FOLDER                     the kept versions
//   palix --restore FILE.def VERSION                      a kept version back
// Each takes its files from the positional arguments.

// The exit status of a command that did what it was asked, of one that
// could not (conflicts, a file that cannot be read or written), and of
// arguments that do not make a command.
inline constexpr int VersionCommandDone = 0;
inline constexpr int VersionCommandFailed = 1;
inline constexpr int VersionCommandUsage = 2;

// Carries out the command the parser has read (AddCommandLineOptions
// declares the options, ParseCommandLine checks the arguments). Results
// go to standard output, problems to standard error. Returns the exit
// status.
int RunVersionCommand(const QCommandLineParser &parser);
