// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file with new bytes in one step: the bytes go to a temporary
// file beside it, which takes the file's place only when every byte is on
// disk. A crash or a full disk leaves the old file as it was. False, with the
// reason in *error, when the file could not be written.
//
// The bytes are written unbuffered and checked before committing:
// QSaveFile::commit() alone does not report a write that failed earlier (a
// full disk), and would then put a short file in place of the old one; the
// error given is that of the write that failed ("No space left on device").
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
