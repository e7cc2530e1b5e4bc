// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QCommandLineParser;

// "palix --check [--format=text|json|sarif] [--quiet] [--repair]
// [--repair-with REPAIRS] [PATH...]" and "palix --explain ID": the folder
// check on the command line, without a window. Parses the arguments (the
// parser set up by AddCommandLineOptions), makes the repairs asked for,
// prints what they changed and then every problem left on standard output,
// and a summary on standard error. Returns the exit status: 0 clean (no
// errors), 1 errors found (a failed repair among them) or a check that
// could not run (no data folder), 2 a command line that is wrong (printed
// as "palix: MESSAGE" and a pointer to --help). Needs a QCoreApplication.
int RunCheckCommand(QCommandLineParser &parser, const QStringList &arguments);
