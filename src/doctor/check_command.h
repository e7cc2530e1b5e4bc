// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QCommandLineParser;

// "palix --check [--json] [--repair] [--repair-with REPAIRS] [PATH...]": the
// folder check on the command line, without a window. Parses the arguments
// (the parser set up by AddCommandLineOptions), makes the repairs asked for,
// prints what they changed and then every problem left on standard output,
// and returns the exit status: 0 clean (notes at most), 1 warnings, 2 errors
// or a check that could not run (a bad argument, no data folder).
// Needs a QCoreApplication.
int RunCheckCommand(QCommandLineParser &parser, const QStringList &arguments);
