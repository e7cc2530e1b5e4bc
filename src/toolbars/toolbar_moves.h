// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Moving a toolbar's two files between names: removing a toolbar moves
// base.def and base.bmp to base.del and base.bmd; restoring moves them back.
// A move copies, checks the copies and only then deletes the originals, so no
// step deletes the only copy of a file. A toolbar without its strip moves
// its definition alone, and a strip left under the new names by another
// toolbar goes, so that no definition ends up beside a strip not its own.

struct ToolbarMove
{
    bool moved = false;
    QString failedFile; // the file that could not be written or deleted
    QString error;      // why, for the user
};

// Moves base + fromDef / fromBmp to base + toDef / toBmp (extensions with
// their dot). Files already under the new names are replaced. When any step
// fails, everything done so far is undone: both files stay under their old
// names, and files that were under the new names are put back as they were.
ToolbarMove MoveToolbarFiles(const QString &base, const QString &fromDef, const QString &fromBmp,
                             const QString &toDef, const QString &toBmp);
