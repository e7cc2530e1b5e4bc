// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"

#include <QString>

#include <functional>

struct SaveResult
{
    bool saved = false;        // both files were written
    bool notified = false;     // the toolbar manager was told
    QString failedFile;        // the file that could not be written
    QString error;             // why, for the user
    // Why the pair this save replaced could not be kept in the history
    // (the save went on all the same); empty when it was kept.
    QString historyNote;
};

// Makes the bytes of the strip to save; false with a reason when it cannot.
using StripBytes = std::function<bool(QByteArray *bytes, QString *error)>;

// The save: the work arrays take the edit copy, the strip and the definition
// file are made in full and then replace the old pair at the target together
// (a crash leaves the old pair or the new one, see ReplaceFilesTogether), the
// manager is told when the target is the active toolbar (exact text), and the
// work arrays are read back from the list's selected entry. When a file
// cannot be written, the old pair stays as it was, the manager is not told,
// and the work arrays are read back as stored.
SaveResult CommitAndSave(StartupValues &values, ToolbarArrays &arrays, const QString &targetPath,
                         int selectedListIndex, const StripBytes &stripBytes);
