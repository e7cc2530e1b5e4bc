// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class ShownToolbarGuard;
struct StartupValues;

// The dialogs around a toolbar as one file. Each says why when it could not
// do its work; none changes the listing (the chooser lists what was
// imported).

// Writes the shown toolbar (its definition at shownPath) to an archive the
// user names; with unsaved edits it first asks whether the saved or the
// shown version goes. A toolbar without its files goes as shown.
void ExportShownToolbar(QWidget *window, const StartupValues &values, ShownToolbarGuard *guard,
                        const QString &shownPath);

// The archive the user names to write an export to, starting from the name
// suggested: a name without ".kortb" gets it, a name that is or leads to a
// toolbar's file is refused (the dialog opens again), and an existing file is
// replaced only when the user says so. Empty when the user cancelled.
QString AskArchiveToWrite(QWidget *window, const StartupValues &values, const QString &suggested);

// The archive the user chose to import, empty when none.
QString AskArchiveToImport(QWidget *window, const StartupValues &values, const QString &folder);

// Adds the archive's toolbar to the folder under a free name (none of the
// listed toolbars' either); the new definition's path and description, or an
// empty path (the reason shown).
struct ImportedToolbar
{
    QString definitionPath;
    QString description;
};
ImportedToolbar ImportArchiveInto(QWidget *window, const StartupValues &values, const QString &archivePath,
                                  const QString &folder, const QStringList &listed);
