// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/toolbar_arrays.h"

class ProfileDocument;

// A toolbar definition file: section "TOOLBAR" with NUM, DESC, VISIBLE, HELP
// and one button definition per key "0" to NUM - 1.

// The most buttons read from one definition file. A corrupt NUM (such as
// 99999999) would otherwise create that many blank buttons; real toolbars
// stay far below this.
inline constexpr int MaxToolbarButtons = 1000;

// The longest value (a button definition, the description) a definition
// file gives back: every value is read with a capacity of 255 characters.
inline constexpr int MaxValueLength = 254;

// The number of buttons a NUM text stands for: its rounded numeric value,
// 0 when negative or not a number, at most MaxToolbarButtons.
int ButtonCount(const QString &num);

// Fills ToolbarHeader and ButtonDefinitions from a definition file; a missing
// file reads as NUM "", DESC "", VISIBLE "", HELP "-1" and no buttons.
void ReadToolbarFile(const QString &path, ToolbarArrays &arrays);

// What ReadToolbarFile reads from a definition file already loaded, without
// finishing an interrupted save in its folder first: for readers that must
// leave the folder as it is (the folder check).
void ReadToolbarDocument(const ProfileDocument &document, ToolbarArrays &arrays);

// Writes ToolbarHeader and ButtonDefinitions into a definition file in one
// atomic replacement. Keys beyond the new NUM stay as they were. False when
// the file could not be written (error receives why); the old file is then
// untouched.
bool WriteToolbarFile(const QString &path, const ToolbarArrays &arrays, QString *error = nullptr);

// What WriteToolbarFile would write, without writing: the new bytes of the
// definition file and its path as found on disk.
bool ToolbarFileBytes(const QString &path, const ToolbarArrays &arrays, QByteArray *bytes, QString *resolvedPath,
                      QString *error = nullptr);

// ReadToolbarFile on ToolbarPaths at the list's selected index; nothing when
// no entry is selected.
void ReadSelectedToolbar(int selectedIndex, ToolbarArrays &arrays);

// EditHeader and EditButtons become copies of the work arrays.
void CopyWorkArrays(ToolbarArrays &arrays);

// Builds EditButtons and the NUM of EditHeader from the tags of the panel's
// button slots (at least one slot: the blank first slot of an empty toolbar).
void CollectPanel(const QStringList &panelTags, ToolbarArrays &arrays);

// Lists the definition files of a folder without reading them: ToolbarPaths
// is emptied and filled with their paths, in listing order.
void ListToolbarFiles(const QString &shownDirectory, ToolbarArrays &arrays);

// The label of a listed definition file, read from it (see
// ToolbarListLabel); a file that cannot be read gives its name.
QString ToolbarLabelOfFile(const QString &definitionPath);

// ListToolbarFiles, and the labels to be appended to the toolbar list,
// entry for entry with ToolbarPaths.
QStringList gettoolbardescs(const QString &shownDirectory, ToolbarArrays &arrays);

// The label a listed definition file gets: its description, or, when that
// is empty, its file name up to the first dot.
QString ToolbarListLabel(const QString &description, const QString &definitionPath);

// The path for a new toolbar file in the shown folder, numbered after the
// listed ones; defaultDescription receives "Toolbar " and the number.
QString NewToolbarPath(const QString &shownDirectory, const QStringList &toolbarPaths,
                       QString *defaultDescription);

// Joins a folder and a file name with one separator.
QString JoinPath(const QString &folder, const QString &name);
