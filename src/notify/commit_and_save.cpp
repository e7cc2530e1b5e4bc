#include "notify/commit_and_save.h"

#include "notify/toolbar_manager.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "startup/startup.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QFile>

#include <optional>

namespace {

// The strip as it is before the save, to put back when the definition file
// then fails; nothing when there is no such regular file (or none the reader
// would take).
std::optional<QByteArray> currentBytes(const QString &path)
{
    return ReadRegularFile(resolveCasePath(path), MaxBmpFileBytes);
}

void putBack(const QString &path, const std::optional<QByteArray> &bytes)
{
    const QString resolved = resolveCasePath(path);
    if (!bytes) {
        QFile::remove(resolved);
        return;
    }
    WriteFileAtomically(resolved, *bytes);
}

} // namespace

SaveResult CommitAndSave(StartupValues &values, ToolbarArrays &arrays, const QString &targetPath,
                         int selectedListIndex, const StripWriter &writeStrip)
{
    SaveResult result;
    arrays.ToolbarHeader = arrays.EditHeader;
    arrays.ButtonDefinitions = arrays.EditButtons;

    const QString stripPath = StripPathOfDefinition(targetPath);
    const std::optional<QByteArray> oldStrip = currentBytes(stripPath);
    QString error;
    if (!writeStrip(stripPath, &error)) {
        result.failedFile = stripPath;
        result.error = error;
    } else if (!WriteToolbarFile(targetPath, arrays, &error)) {
        putBack(stripPath, oldStrip);
        result.failedFile = targetPath;
        result.error = error;
    } else {
        result.saved = true;
        if (targetPath == values.ActiveToolbarPath)
            result.notified = NotifyToolbarManager();
    }

    LoadActiveToolbar(values, arrays, selectedListIndex);
    return result;
}
