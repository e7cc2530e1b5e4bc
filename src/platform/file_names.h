// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// File names as a Windows program sees them, on a case-sensitive file system.

// The path with every component that does not exist as spelled replaced by an
// existing entry of the same folder that differs only in letter case
// ("Toolbar" finds "toolbar"). Components that exist in no spelling are kept
// as spelled, so new files and folders are created as the caller spelled them.
QString resolveCasePath(const QString &path);

// Whether two paths name one file: both resolved as above and made absolute.
// An empty path names no file.
bool sameFilePath(const QString &a, const QString &b);

// Wildcard match of one file name, letter case ignored: '*' any run of
// characters, '?' exactly one, and a pattern ending in ".*" also matches names
// without an extension ("*.*" matches every name).
bool wildcardMatch(QStringView name, QStringView pattern);

// Orders names as the listing does: by the upper-cased name, then bytewise.
bool directoryOrderLess(const QString &a, const QString &b);

// Sorts names into that order, each name's key made once.
void sortInDirectoryOrder(QStringList &names);

// Every name in a folder (hidden ones too, not "." or ".."), unsorted, read
// without looking at the entries themselves; a missing or unreadable folder
// gives an empty list. HiddenOnly keeps the names that start with a dot.
enum class EntryNames { All, HiddenOnly };
QStringList folderEntryNames(const QString &folder, EntryNames which = EntryNames::All);

// The names of the normal files in a folder that match the pattern, in
// listing order: regular files and links to regular files, never hidden names
// (starting with "."), dangling links, folders, pipes, sockets or devices. A
// missing folder gives an empty list.
QStringList listMatchingFiles(const QString &folder, const QString &pattern);

// The same, each with whether its entry is a symbolic link (to a regular
// file). A folder's entries say what they are, so a plain file costs no look
// of its own.
struct MatchingFile
{
    QString name;
    bool link = false;
};
QList<MatchingFile> listMatchingEntries(const QString &folder, const QString &pattern);

// The first name listMatchingFiles would give, or an empty text.
QString firstMatchingFile(const QString &folder, const QString &pattern);
