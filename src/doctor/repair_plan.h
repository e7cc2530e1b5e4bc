// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"
#include "doctor/toolbar_repair.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Which repairs to make on which toolbar, from the problems a user chose
// in the report (or from every problem found, when none were chosen).

// The repair that mends a problem of that kind; nothing for a problem no
// repair mends.
std::optional<RepairKind> RepairOf(ProblemKind kind);

// The repairs planned for one toolbar.
struct ToolbarRepairs
{
    QString toolbar; // its definition file
    QSet<RepairKind> repairs;
};

struct RepairPlan
{
    // Folders whose interrupted saves are to be finished or undone: the
    // leftovers there belong to no toolbar.
    QStringList recoverFolders;
    // In the order the problems name the toolbars.
    QList<ToolbarRepairs> toolbars;

    bool isEmpty() const { return recoverFolders.isEmpty() && toolbars.isEmpty(); }
    // Whether a repair of the plan is not a safe one: it changes which
    // button the toolbar shows where.
    bool changesButtons() const;
    // Takes that toolbar out of the plan (the path compared as the file it
    // names on disk); false when the plan had nothing for it.
    bool leaveOut(const QString &definitionPath);
};

// The repairs of the selected problems, safe or not (a user who chose a
// problem asks for its repair); with none selected, every safe repair of
// every problem found. A repair that would do nothing is left out: the
// strip's and renumbering on a toolbar whose NUM is no plain count, unless
// set-num comes too.
RepairPlan PlanRepairs(const QList<Problem> &found, const QList<Problem> &selected);

// Makes the plan's repairs: the folders' recoveries first (a toolbar is not
// written while a save cut short is in its folder), then each toolbar.
// Every failure names the toolbar it belongs to.
RepairOutcome MakeRepairs(DoctorRun &run, const RepairPlan &plan);
