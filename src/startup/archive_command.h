// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/startup_values.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

// palix --export FILE.def OUT.kortb and palix --import IN.kortb [FOLDER]: a
// toolbar passed on as one file (toolbars/toolbar_archive.h), from the
// command line, without a display.

// The exit status of a command that did what it was asked, of one that was
// refused or failed, and of arguments that do not make a command.
inline constexpr int ArchiveCommandDone = 0;
inline constexpr int ArchiveCommandFailed = 1;
inline constexpr int ArchiveCommandUsage = 2;

// The folder --import adds to when none is given, as the settings show it:
// the folder of the host's active toolbar ([RIREV] ToolBarName) when one is
// configured and its folder exists, else the toolbar folder; in the letter
// case it has on disk.
QString DefaultImportFolder(const StartupValues &values);

// Parses the arguments (with the parser set up by AddCommandLineOptions) and
// carries out --export or --import. A successful --import prints the new
// definition file on standard output; a refusal or failure is one line on
// standard error (status 1); a command line that is wrong (an unknown
// option, a missing or extra argument) is that line and a pointer to --help
// (status 2). Returns the exit status.
int RunArchiveCommand(QCommandLineParser &parser, const QStringList &arguments);
