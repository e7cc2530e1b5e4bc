// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// renameat2 and its stand-ins where a file system lacks a flag of it.

#include "platform/file_renames.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Wraps the rename system calls so that callers get true or false, with the reason for a failure
// left in errno. Nothing here stores that reason, so LastSystemError and RenameUnsupported have to
// be called straight after the failure, before another call overwrites it. ExchangeFiles also asks
// a flag shared by the whole process, which SetSwapUnsupportedForTests sets.
bool &swapUnsupportedForTests()
{
    static bool unsupported = false;
    return unsupported;
}

} // namespace

QString HiddenBeside(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    // For example, /t/a.def with the suffix .new gives /t/.a.def.new.
    return info.path() + QStringLiteral("/.") + info.fileName() + suffix;
}

QString LastSystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool RenameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool RenameUnsupported()
{
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
}

bool RenameToFree(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (!RenameUnsupported())
        return false;
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), 0) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor hard links (some network and FAT file systems): one more look.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        // exists() follows links, so the second test catches a dangling link at the target. errno
        // is set by hand to match what the calls above report.
        errno = EEXIST;
        return false;
    }
    return RenameOver(from, to);
}

bool ExchangeFiles(const QString &a, const QString &b)
{
    if (swapUnsupportedForTests()) {
        errno = EINVAL;
        return false;
    }
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
           == 0;
}

void SetSwapUnsupportedForTests(bool unsupported)
{
    swapUnsupportedForTests() = unsupported;
}
