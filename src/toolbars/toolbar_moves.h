// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/folder_lock.h"

#include <QString>

#include <functional>

// Moving a toolbar's two files between names: removing a toolbar moves
// base.def and base.bmp to base.del and base.bmd; restoring moves them back.
// A move copies, checks the copies and only then deletes the originals, so no
// step deletes the only copy of a file. A toolbar without its strip moves
// its definition alone, and a strip left under the new names by another
// toolbar goes, so that no definition ends up beside a strip not its own.
//
// A move is one step among the folder's other commands: it holds the
// folder's lock (with a bounded wait) while it looks at the files and moves
// them, so that no save of another window crosses it. Other programs take
// no lock; against them an original is never deleted unseen: it is first
// renamed to a hidden name and compared with the copy made, and put back
// when it is not what was copied. A name that was free when looked at is
// taken only while it is still free.

struct ToolbarMove
{
    bool moved = false;
    // The folder's lock could not be had in time (or the wait was
    // cancelled): nothing was moved.
    bool lockTimedOut = false;
    // The files were no longer what the caller chose (`stillAsChosen`), or
    // another program changed one while it moved: nothing was moved.
    bool changed = false;
    QString failedFile; // the file that could not be written or deleted
    QString error;      // why, for the user
};

struct MoveOptions
{
    // How long to wait for the folder's lock.
    LockWait wait = UserLockWait();
    // Asked under the folder's lock, before anything moves (and after an
    // interrupted save of the folder was finished or undone): false when the
    // files are no longer the ones the user chose, and nothing moves.
    std::function<bool()> stillAsChosen;
};

// Moves base + fromDef / fromBmp to base + toDef / toBmp (extensions with
// their dot). Files already under the new names are replaced. When any step
// fails, everything done so far is undone: both files stay under their old
// names, and files that were under the new names are put back as they were.
ToolbarMove MoveToolbarFiles(const QString &base, const QString &fromDef, const QString &fromBmp,
                             const QString &toDef, const QString &toBmp, const MoveOptions &options = {});

// The point of a move where a test may act as another program that takes no
// lock: the copies are made and checked, the originals not yet gone.
void SetMoveHookForTests(std::function<void(const QString &base)> hook);
