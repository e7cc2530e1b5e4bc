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

// onDisk, when given, is the file as it is spelled on disk (a folder's
// listing gave it): its letter case is not looked up again.
ToolbarReading ReadToolbarForCheck(const QString &definitionPath, const QString &onDisk = {});

// What an interrupted save left beside the files it was replacing: a hidden
// ".NAME.palix-new" file, or a ".NAME.palix-commit" marker (with marker true:
// the new files were complete when the save stopped), or a marker cut short.
struct SaveLeftover
{
    QString fileName; // the hidden file
    QString target;   // NAME: the file it belongs to
    bool marker = false;
};

// Every entry of a folder, hidden ones too, sorted. A name that is not
// UTF-8 keeps its bytes: each byte that is not part of a UTF-8 character is
// the lone surrogate U+DC00 + byte (NameOfBytes), which no UTF-8 name holds
// and which the printed forms show as \xHH.
QStringList EntriesOf(const QString &folder);
QString NameOfBytes(const QByteArray &bytes);
QByteArray BytesOfName(const QString &name);
bool HoldsRawBytes(const QString &name);

// The leftovers among a folder's entries, and in a folder (on disk as it is).
QList<SaveLeftover> SaveLeftoversAmong(const QString &folder, const QStringList &entries);
QList<SaveLeftover> SaveLeftoversIn(const QString &folder);

// Whether the leftover belongs to the toolbar of that definition file: it
// names the definition or its strip.
bool LeftoverBelongsTo(const SaveLeftover &leftover, const QString &definitionPath);

// "4" or "4-7": a run of pictures or tools.
QString NumberRange(int first, int last);

// A button as the window counts it, from 1, with its key in the file:
// "7 (key 6)"; and a run of them, "button 7 (key 6)" or "buttons 7-9
// (keys 6-8)".
QString ButtonOfKey(DoctorRun &run, int key);
QString ButtonsByKeys(DoctorRun &run, int firstKey, int lastKey);

struct BmpDecoding;

// Why the bitmap reader refuses a BMP, for the user; empty when it does not
// refuse it or the file is no BMP at all.
QString BmpRefusalText(DoctorRun &run, const BmpDecoding &read);

// Why ReadStrip gives nothing for a file that exists: the bitmap reader's
// reason, or that the file is a picture in another format.
QString WhyNotABitmap(DoctorRun &run, const QString &path);

// The first of a strip's cells (below that count) that lose pixels because
// the file is cut short; the count when none does.
int FirstCellCutShort(const BmpDecoding &read, int cells);

// What tells whether two definitions read one strip: the strip's path as
// found on disk, or (when it is missing) its path with the name in lower
// case, since each would then create it in one of two spellings that the
// letter-case lookup takes for one.
QString StripKey(const QString &definitionPath);

// The other definitions of the folder (named below the folder as given)
// that read the same strip as this one.
QStringList StripSharers(const QString &definitionPath);

struct ToolbarCheck
{
    QList<Problem> problems;
    QString listLabel;   // what the toolbar list shows for it
    int descriptionLine = 0;
};

// The problems of one toolbar: its definition file, its buttons, its strip,
// and the leftovers given (those of its folder that belong to it); sharers
// are the other definitions that read its strip (StripSharers). Nothing on
// disk changes.
// onDisk and stripOnDisk, when given, are the definition and its strip as
// spelled on disk (a folder's listing gave them).
ToolbarCheck CheckToolbar(DoctorRun &run, const QString &definitionPath, const QList<SaveLeftover> &leftovers,
                          const QStringList &sharers = {}, const QString &onDisk = {},
                          const QString &stripOnDisk = {});
