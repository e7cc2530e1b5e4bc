// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;
struct StartupValues;

// The dialogs of the file commands (Create, rename, Remove, Undo Remove).

// The description box: a description is one line of at most the length a
// definition file gives back, so the box takes no more (and says why at the
// limit), and a line break pasted into it becomes a blank. It takes only
// characters the file's code page holds, and offers only those of the
// default text. Cancel gives an empty text.
QString AskToolbarDescription(QWidget *window, const StartupValues &values, const QString &title,
                              const QString &defaultText);

// What the file's code page can hold of a text (what the description box
// offers of a default text).
QString StorablePart(const QString &text);

// A command that needs a shown toolbar (Save, Restore) while none is shown.
void ShowNoToolbarShown(QWidget *window, const StartupValues &values);

// A removal that failed (and was undone): which file, and why.
void ShowMoveFailure(QWidget *window, const StartupValues &values, const QString &file, const QString &error);

// A restore (Undo Remove) that failed and was undone: the removed toolbar's
// definition (its .del file) did not come back; which file failed, and why.
void ShowRestoreFailure(QWidget *window, const StartupValues &values, const QString &removedFile,
                        const QString &file, const QString &error);

// A file command that gave up waiting for the folder's lock: another program
// keeps the folder in use, and nothing was changed.
void ShowFolderInUse(QWidget *window, const StartupValues &values, const QString &folder);
