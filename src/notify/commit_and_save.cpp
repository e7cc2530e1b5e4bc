#include "notify/commit_and_save.h"

#include "notify/toolbar_manager.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "startup/startup.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

std::optional<QByteArray> currentBytes(const QString &path)
{
    QFile f(resolveCasePath(path));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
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
