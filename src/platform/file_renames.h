// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The renames the commands that replace or move a toolbar's files are built
// of, with what each does on file systems that lack a rename of its kind:
// a plain rename over a name, a rename only onto a free name, and a swap of
// two names in one step. Each returns false with errno set.

// A hidden name beside the path: ".NAME" followed by the suffix.
QString HiddenBeside(const QString &path, const QString &suffix);
// What errno says, for the user.
QString LastSystemError();

bool RenameOver(const QString &from, const QString &to);
// Only while `to` is free: false with EEXIST when a file came there. Where
// the file system has no such rename, a second name (a hard link) fails just
// as well on a name that is taken; without hard links either, the name is
// looked at once more just before the rename.
bool RenameToFree(const QString &from, const QString &to);
// Swaps the two names in one step (renameat2 with RENAME_EXCHANGE).
bool ExchangeFiles(const QString &a, const QString &b);
// True when the last of these failed because the file system has no such
// rename (errno EINVAL, ENOSYS or EOPNOTSUPP).
bool RenameUnsupported();

// Makes the swap fail as on a file system without it (tests of the path a
// share without the swap takes).
void SetSwapUnsupportedForTests(bool unsupported);
