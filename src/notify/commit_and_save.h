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
};

// Writes the strip of the panel's images to the path given; false with a
// reason when it could not be written (the old file then stays as it was).
using StripWriter = std::function<bool(const QString &stripPath, QString *error)>;

// The save: the work arrays take the edit copy, the strip and then the
// definition file are written at the target, the manager is told when the
// target is the active toolbar (exact text), and the work arrays are read back
// from the list's selected entry. When a file cannot be written, nothing is
// left half done: the old strip is put back when the definition fails, the
// manager is not told, and the work arrays are read back as stored.
SaveResult CommitAndSave(StartupValues &values, ToolbarArrays &arrays, const QString &targetPath,
                         int selectedListIndex, const StripWriter &writeStrip);
