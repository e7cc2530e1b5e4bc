// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "doctor/doctor_run.h"
#include "doctor/problem.h"
#include "profiles/profile_lines.h"
#include "toolbars/toolbar_arrays.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>

// One toolbar as the folder check sees it: its definition file read the way
// the editor reads it (so that the two never disagree), plus where each key
// stands in the file. Reading changes nothing on disk: an interrupted save is
// reported, not finished.
struct ToolbarReading
{
    enum class Failure { None, Missing, NotRegular, TooLarge, Unreadable };

    QString definitionPath; // as given
    QString resolvedPath;   // as found on disk (letter case)
    Failure failure = Failure::None;
    QByteArray bytes;
    ProfileLines lines;
    ToolbarArrays arrays;   // header and buttons as the editor reads them
    int buttonCount = 0;    // NUM as the editor reads it
    int section = -1;       // the entry of the [TOOLBAR] header that is read; -1 when none
    int sectionEnd = 0;     // one past its last entry
    // The entry of each key read from that section (the first of its name),
    // by ASCII-lowered name.
    QHash<QString, int> keys;
    // Of those, the keys named by a plain number (a button's): number -> entry.
    std::map<int, int> buttonKeys;

    const ProfileEntry *key(const QString &lowered) const;
    // The highest button key below the bound, -1 when there is none.
    int highestButtonKeyBelow(int bound) const;
};

ToolbarReading ReadToolbarForCheck(const QString &definitionPath);

// What an interrupted save left beside the files it was replacing: a hidden
// ".NAME.palix-new" file, or a ".NAME.palix-commit" marker (with marker true:
// the new files were complete when the save stopped), or a marker cut short.
struct SaveLeftover
{
    QString fileName; // the hidden file
    QString target;   // NAME: the file it belongs to
    bool marker = false;
};

// Every entry of a folder, hidden ones too, sorted bytewise.
QStringList EntriesOf(const QString &folder);

// The leftovers among a folder's entries, and in a folder (on disk as it is).
QList<SaveLeftover> SaveLeftoversAmong(const QString &folder, const QStringList &entries);
QList<SaveLeftover> SaveLeftoversIn(const QString &folder);

// Whether the leftover belongs to the toolbar of that definition file: it
// names the definition or its strip.
bool LeftoverBelongsTo(const SaveLeftover &leftover, const QString &definitionPath);

// Picture i of a strip counts from x = 18 i; "4" or "4-7" for a run of
// buttons, pictures or tools.
QString NumberRange(int first, int last);

// Why ReadStrip gives nothing for a file that exists: the picture reader's
// reason, or that the file is a picture in another format.
QString WhyNotABitmap(DoctorRun &run, const QString &path);

struct ToolbarCheck
{
    QList<Problem> problems;
    QString listLabel;   // what the toolbar list shows for it
    int descriptionLine = 0;
};

// The problems of one toolbar: its definition file, its buttons, its strip,
// and the leftovers given (those of its folder that belong to it). Nothing
// on disk changes.
ToolbarCheck CheckToolbar(DoctorRun &run, const QString &definitionPath, const QList<SaveLeftover> &leftovers);
