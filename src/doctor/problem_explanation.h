// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"

#include <QString>

#include <optional>

// The long text of each kind of problem: what it means for the toolbar and
// what to do about it, for "palix --explain ID" and the rules of a SARIF
// report. Each comes from the message pool (TBMD00640 and on, in the order
// of the kinds) with an English default.

QString ProblemExplanation(DoctorRun &run, ProblemKind kind);

// The kind with that id ("strip-truncated"), or nothing.
std::optional<ProblemKind> ProblemKindWithId(const QString &id);
