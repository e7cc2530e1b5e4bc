// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"
#include "doctor/toolbar_repair.h"

#include <QList>
#include <QString>

// The folder check's output, one line per problem or repair.
//
// Text, as compilers print, so that editors jump to the place:
//   FILE:LINE: SEVERITY: ID: message
// with LINE 0 where no line applies (a strip, a missing file), and for a
// repair made
//   FILE:0: repaired: NAME: message
//
// JSON, one object per line:
//   {"file":..., "line":N, "button":N, "key":N, "severity":"error", "id":..., "message":...}
// ("button", counted from 1 as the window counts, and "key", the button's
// key in the file, only when the problem is about one button), and for a
// repair made
//   {"file":..., "repair":NAME, "message":...}
//
// SARIF 2.1.0, one document for the whole run, for code-scanning services.
//
// Names are printed so that they can be found again: in FILE (text and
// JSON) a backslash is doubled, and a control character or a byte that is
// not UTF-8 is written \xHH (one escape per byte), so that a name with a
// line break stays on its line and every byte comes back by undoing the
// escapes. Messages keep backslashes as they are and escape the rest alike.

// A file name in its printed form.
QString PrintedName(const QString &name);
// A message in its printed form: one line, every byte findable.
QString PrintedMessage(const QString &text);

QString ProblemLine(const Problem &problem);
QString ProblemJson(const Problem &problem);
QString RepairLine(const RepairDone &repair);
QString RepairJson(const RepairDone &repair);

// The whole run as one SARIF 2.1.0 log: every kind of problem is a rule
// (its id, its message text from the problem table, its long text and its
// severity), every problem a result at its file and line.
QString SarifLog(DoctorRun &run, const QList<Problem> &problems);

// "3 errors, 1 warning, 0 notes in 12 toolbars", in the user's language.
QString CheckSummary(DoctorRun &run, const QList<Problem> &problems);

// The exit status of a check: 1 when it found problems of severity error
// (a repair that failed is one), 0 otherwise: warnings and notes say what
// is likely a mistake or worth knowing, and do not fail a build.
int CheckExitStatus(const QList<Problem> &problems);
