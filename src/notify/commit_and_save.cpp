// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notify/commit_and_save.h"

#include "notify/toolbar_manager.h"
#include "platform/file_group.h"
#include "platform/file_names.h"
#include "startup/startup.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_history.h"
#include "toolbars/toolbar_strip.h"

SaveResult CommitAndSave(StartupValues &values, ToolbarArrays &arrays, const QString &targetPath,
                         int selectedListIndex, const StripBytes &stripBytes)
{
    SaveResult result;
    arrays.ToolbarHeader = arrays.EditHeader;
    arrays.ButtonDefinitions = arrays.EditButtons;

    // Both files are made in full first; then they replace the old pair
    // together, so that no crash leaves a new strip beside an old definition.
    const QString stripPath = resolveCasePath(StripPathOfDefinition(targetPath));
    QByteArray strip;
    QByteArray definition;
    QString definitionPath;
    QString error;
    if (!stripBytes(&strip, &error)) {
        result.failedFile = stripPath;
        result.error = error;
    } else if (!ToolbarFileBytes(targetPath, arrays, &definition, &definitionPath, &error)) {
        result.failedFile = targetPath;
        result.error = error;
    } else {
        // The pair about to be replaced is kept first, whoever wrote it; a
        // history that cannot be written is a note, never a failed save.
        const HistoryKeep kept = KeepFilesAboutToBeReplaced({stripPath, definitionPath}, QStringLiteral("save"));
        result.historyNote = kept.error;
        const FileGroupWrite written = ReplaceFilesTogether({{stripPath, strip}, {definitionPath, definition}});
        if (!written.written) {
            result.failedFile = written.failedFile;
            result.error = written.error;
        } else {
            result.saved = true;
            if (targetPath == values.ActiveToolbarPath)
                result.notified = NotifyToolbarManager();
        }
    }

    LoadActiveToolbar(values, arrays, selectedListIndex);
    return result;
}
