// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// INI ("profile") files, read and written one value at a time with the results
// the Windows private-profile functions give for the same bytes, because the
// host suite reads and writes the same files there. This header needs nothing
// else of the program: any tool can replay a file through these functions.
//
// Files are Windows-1252 text, or UTF-8 or UTF-16LE when they start with that
// byte-order mark; a write keeps the file's encoding and mark. A path without a folder ("kor.ini") names a file in the common
// application data folder. Path components are matched regardless of letter
// case where the spelled one does not exist.

#include <QString>
#include <QtGlobal>

// The value of key in section, at most capacity - 1 characters; the default
// (less its trailing spaces) when the file, section or key is missing. When
// length is given it receives the number of characters returned.
QString ReadProfileString(const QString &file, const QString &section, const QString &key,
                          const QString &defaultValue, int capacity, int *length = nullptr);

// The value read as a signed 32-bit integer (leading number, wrapped modulo
// 2^32), or the default when the key is missing or its value is empty.
qint32 ReadProfileInt(const QString &file, const QString &section, const QString &key,
                      qint32 defaultValue);

// Creates the file, section and key as needed and replaces an existing value,
// leaving every other byte of the file as it was. The file is replaced
// atomically. False when nothing could be written: a missing folder, a name or
// value holding a line break or a character the file's encoding cannot hold,
// a file too large to be a profile, or a failed write.
bool WriteProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value);
