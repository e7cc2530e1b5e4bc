// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
//   {"file":..., "line":N, "button":N, "severity":"error", "id":..., "message":...}
// ("button" only when the problem is about one), and for a repair made
//   {"file":..., "repair":NAME, "message":...}

QString ProblemLine(const Problem &problem);
QString ProblemJson(const Problem &problem);
QString RepairLine(const RepairDone &repair);
QString RepairJson(const RepairDone &repair);

// The exit status of a check: 2 with errors, 1 with warnings and no errors,
// 0 otherwise. Notes alone count as clean: they say what is worth knowing
// (a media file that this machine lacks but the machines the folder serves
// may have), not what is wrong.
int CheckExitStatus(const QList<Problem> &problems);
