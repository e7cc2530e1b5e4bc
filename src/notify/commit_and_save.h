// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/file_digest.h"
#include "platform/folder_lock.h"
#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"

#include <QString>

#include <functional>

struct SaveResult
{
    bool saved = false;        // both files were written
    bool notified = false;     // the toolbar manager was told
    // The files on disk were not the expected ones: nothing was written, and
    // `found` is what is there (to expect when the user replaces them after
    // all).
    bool conflict = false;
    PairDigests found;
    // The folder's lock could not be had in time: nothing was written.
    bool lockTimedOut = false;
    // What this save wrote: the window's base from now on.
    PairDigests written;
    QString failedFile;        // the file that could not be written
    QString error;             // why, for the user
    // Why the pair this save replaced could not be kept in the history
    // (the save went on all the same); empty when it was kept.
    QString historyNote;
};

// What a save expects on disk, and how long it may wait for the folder.
struct SaveExpectation
{
    // The content the window loaded or last wrote itself; nothing: the
    // files are replaced whatever they hold.
    std::optional<PairDigests> base;
    LockWait wait = UserLockWait();
};

// Makes the bytes of the strip to save; false with a reason when it cannot.
using StripBytes = std::function<bool(QByteArray *bytes, QString *error)>;

// The save: the work arrays take the edit copy, the strip and the definition
// file are made in full and then replace the old pair at the target together
// (a crash leaves the old pair or the new one, see ReplaceFilesTogether), the
// manager is told when the target is the active toolbar (exact text), and the
// work arrays are read back from the list's selected entry. When a file
// cannot be written, the old pair stays as it was, the manager is not told,
// and the work arrays are read back as stored. With an expectation, the files
// are replaced only while they hold the expected content (looked at under the
// folder's lock, see ReplaceFilesTogether); otherwise nothing is written and
// the result says what was found.
SaveResult CommitAndSave(StartupValues &values, ToolbarArrays &arrays, const QString &targetPath,
                         int selectedListIndex, const StripBytes &stripBytes,
                         const SaveExpectation &expectation = {});
