// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Repairs of what the folder check finds. Each is asked for by name; each
// writes through the pair save (ReplaceFilesTogether), so a crash leaves the
// old pair or the new one, and it writes nothing when the toolbar's files
// changed since they were read. No repair removes a button definition or a
// picture: renumbering moves them, and a grown strip keeps every pixel it
// had except the columns of a last picture it holds less than half of,
// which the default picture replaces (a picture it holds more than half of
// keeps its columns and gets the default picture's others). No repair
// writes a strip that is cut short (its lost pixels would become white for
// good) or that another definition reads too (StripSharers).
enum class RepairKind {
    RecoverSave, // finish (or undo) what an interrupted save left in the folder
    MakeStrip,   // a missing strip: one with the default picture on every button
    GrowStrip,   // a strip narrower than its buttons: the default picture on those without one
    SetNum,      // NUM missing, not a number, out of range or beyond the keys: one past the last button key
    Renumber,    // gaps among the button keys: keys and pictures moved up, NUM the buttons present
};

struct RepairKindInfo
{
    RepairKind kind;
    const char *name;
    // Made by "--repair" without being named: a safe repair only adds what
    // is missing or does what every read of the folder does anyway, and so
    // never changes which button the toolbar shows where.
    bool safe;
};

const QList<RepairKindInfo> &RepairKinds();
const RepairKindInfo &InfoOf(RepairKind kind);
std::optional<RepairKind> RepairKindNamed(const QString &name);
QSet<RepairKind> SafeRepairs();

struct RepairDone
{
    RepairKind kind;
    QString file;
    QString message; // in the user's language
};

struct RepairOutcome
{
    QList<RepairDone> done;
    QList<Problem> failures; // "repair-failed": nothing of that toolbar was written

    RepairOutcome &operator+=(const RepairOutcome &other)
    {
        done += other.done;
        failures += other.failures;
        return *this;
    }
};

// The repairs asked for that the toolbar needs, made in one write of its
// pair. When the definition is the host's active toolbar, a running toolbar
// manager is told, as after a save.
RepairOutcome RepairToolbar(DoctorRun &run, const QString &definitionPath, const QSet<RepairKind> &asked);

// Finishes or undoes the interrupted saves in the folder (RecoverSave), then
// repairs each toolbar.
RepairOutcome RepairFolder(DoctorRun &run, const QString &folder, const QSet<RepairKind> &asked);

// A folder or a definition file, as named on the command line.
RepairOutcome RepairPath(DoctorRun &run, const QString &path, const QSet<RepairKind> &asked);
