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
                         int selectedListIndex, const StripBytes &stripBytes, const SaveExpectation &expectation)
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
        ReplaceOptions options;
        options.wait = expectation.wait;
        if (expectation.base)
            options.expected = {expectation.base->strip, expectation.base->definition};
        // The pair about to be replaced is kept first, whoever wrote it; a
        // history that cannot be written is a note, never a failed save.
        HistoryKeep kept;
        options.beforeReplace = HistoryHook(QStringLiteral("save"), &kept);
        const FileGroupWrite written =
            ReplaceFilesTogether({{stripPath, strip}, {definitionPath, definition}}, options);
        if (!written.written) {
            result.failedFile = written.failedFile;
            result.error = written.error;
            result.conflict = written.conflict;
            result.lockTimedOut = written.lockTimedOut;
            if (written.conflict)
                result.found = {written.found.value(1), written.found.value(0)};
        } else {
            result.saved = true;
            result.historyNote = kept.error;
            result.written = {BytesDigest(definition), BytesDigest(strip)};
            if (targetPath == values.ActiveToolbarPath)
                result.notified = NotifyToolbarManager();
        }
    }

    LoadActiveToolbar(values, arrays, selectedListIndex);
    return result;
}
