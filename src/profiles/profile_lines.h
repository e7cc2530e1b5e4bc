// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A profile file line by line, for tools that report on the file itself
// (which line holds a key, what is there twice) rather than read values from
// it. Lines, names and values split exactly as the reader splits them; the
// reader's own rules decide which of them count.

enum class ProfileEncoding { Ansi, Utf8, Utf16 };

// A section header or a key line.
struct ProfileEntry
{
    enum Kind { Header, Key };
    Kind kind = Key;
    int line = 0;  // 1-based: CR LF, a lone LF and a lone CR each end one line
    QString name;  // a header's or key's name as the reader sees it (letter case kept)
    QString value; // a key's value as the reader gives it: blanks and one pair of quotes off, not cut to any length
};

struct ProfileLines
{
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    int lineCount = 0;
    // Headers and keys in file order; empty lines, comments and lines
    // without "=" are left out.
    QList<ProfileEntry> entries;
    // Lines holding bytes that are no character in the file's encoding: the
    // five bytes Windows-1252 leaves undefined, bytes that are not valid
    // UTF-8, half a surrogate pair or a last odd byte in UTF-16.
    QList<int> undecodableLines;
};

ProfileLines ScanProfileLines(const QByteArray &bytes);

// The bytes with keys of the first section of that name renamed, all at
// once: the first line of each old name (compared as the reader compares
// names) gets the new name, spelled as given; every other byte stays as it
// is. False, with the reason, when a new name cannot be stored in the file
// (a line break, "=", or a character its encoding cannot hold) or the file
// has no such section.
bool ProfileBytesWithKeysRenamed(const QByteArray &bytes, const QString &section,
                                 const QList<std::pair<QString, QString>> &renames, QByteArray *result,
                                 QString *error = nullptr);
