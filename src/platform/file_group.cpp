// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/file_group.h"

#include "platform/file_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNewSuffix = QStringLiteral(".palix-new");
const QString kMarkerSuffix = QStringLiteral(".palix-commit");

QString hiddenBeside(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + suffix;
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes the bytes to a new file and flushes them to the disk. The file
// takes the permissions of `replacing` when that file exists (a toolbar a
// group shares stays writable for the group). On failure the file is gone
// and *error says why (the error of the call that failed: "No space left on
// device" on a full disk).
bool writeDurably(const QString &path, const QByteArray &bytes, QString *error, const QString &replacing = QString())
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        *error = lastError();
        return false;
    }
    struct stat old;
    if (!replacing.isEmpty() && ::stat(QFile::encodeName(replacing).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC; // a file that cannot grow
            ok = false;
        } else {
            done += n;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        *error = lastError();
    if (::close(fd) != 0 && ok) {
        *error = lastError();
        ok = false;
    }
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// An exclusive lock on a folder (flock on the folder itself) for as long as
// it lives: a save holds it from its first file to its last rename, and a
// recovery while it works, so that no recovery in another process (another
// window reading the folder) renames or deletes the files of a save under
// way. Where the file system has no such locks (some network file systems),
// the work goes ahead unlocked, as before there were locks.
class FolderLock
{
public:
    enum Wait { UntilFree, Briefly };

    FolderLock(const QString &folder, Wait wait)
    {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return; // nothing to lock, or no right to: nothing to wait for either
        // A save takes milliseconds: a recovery waits up to half a second
        // for one under way to finish, and then leaves the folder to it.
        for (int tries = 0;; ++tries) {
            if (::flock(m_fd, wait == UntilFree ? LOCK_EX : LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                break; // no locks on this file system
            if (tries == 100) {
                m_busy = true;
                break;
            }
            QThread::usleep(5000);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // also releases the lock
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when another process kept the folder locked all the while.
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

// Finishes the replacements recorded by markers in the folder and deletes
// new files without one. The caller holds the folder's lock.
bool recoverLocked(const QString &folder);

bool isLink(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Where a write to the path lands: the path itself, or, for a symbolic link,
// the path its chain of links ends in (a file, or nothing yet: a dangling
// link). Empty, with *error, when the chain cannot be followed.
QString finalTarget(const QString &path, QString *error)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        if (!isLink(current))
            return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(current).constData(), target, sizeof target);
        if (n <= 0 || size_t(n) == sizeof target) {
            *error = QStringLiteral("The link %1 cannot be followed: %2").arg(current, n < 0 ? lastError() : QStringLiteral("its target is too long."));
            return {};
        }
        const QString next = QFile::decodeName(QByteArray(target, n));
        current = next.startsWith(u'/') ? next : QFileInfo(current).path() + u'/' + next;
    }
    *error = QStringLiteral("%1 is a chain of too many links.").arg(path);
    return {};
}

// One file of a replacement: the path as given (named to the user), the
// file the bytes go to (the same, or where its links lead), the bytes.
struct Replacement
{
    QString given;
    QString real;
    QByteArray bytes;
};

// Replaces files that all lie in the folder (real paths, no links) together.
FileGroupWrite replaceInFolder(const QString &folder, const QList<Replacement> &files);

} // namespace

FileGroupWrite ReplaceFilesTogether(const QList<std::pair<QString, QByteArray>> &files)
{
    FileGroupWrite result;
    if (files.isEmpty()) {
        result.written = true;
        return result;
    }
    // A file that is a symbolic link (a toolbar shared from another folder)
    // is written through: the link stays, and the file it leads to is
    // replaced in its own folder. A dangling link gets its file when the
    // folder it leads into exists; into a missing folder it is an error,
    // never a reason to put a file in the link's place.
    QList<Replacement> replacements;
    QStringList folders;
    for (const auto &[path, bytes] : files) {
        QString error;
        const QString real = finalTarget(path, &error);
        if (real.isEmpty()) {
            result.failedFile = path;
            result.error = error;
            return result;
        }
        const QFileInfo target(real);
        const QString folder = QFileInfo(target.path()).canonicalFilePath();
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            result.failedFile = path;
            result.error = real == path ? QCoreApplication::translate("Reason", "The folder %1 does not exist.", "TBMW00329").arg(target.absolutePath())
                                        : QStringLiteral("%1 is a link to %2, whose folder does not exist.").arg(path, real);
            return result;
        }
        if (target.exists() && !target.isFile()) {
            result.failedFile = path;
            result.error = real == path ? QStringLiteral("%1 is not a file.").arg(path)
                                        : QStringLiteral("%1 is a link to %2, which is not a file.").arg(path, real);
            return result;
        }
        replacements.append({path, folder + u'/' + target.fileName(), bytes});
        folders.append(folder);
    }
    if (folders.count(folders.first()) == folders.size())
        return replaceInFolder(folders.first(), replacements);

    // The files lie in different folders (their links lead apart). A marker
    // speaks for its own folder only (a recovery of another folder would take
    // a new file there for a leftover and delete it), so each file is
    // replaced on its own, atomically, in the order given (the strip before
    // the definition). The limit: a crash between two of them leaves the
    // earlier ones new beside the later ones old. A failure puts back the
    // files already replaced.
    QList<std::optional<QByteArray>> before;
    for (int i = 0; i < replacements.size(); ++i) {
        const Replacement &file = replacements[i];
        QFile old(file.real);
        before.append(old.open(QIODevice::ReadOnly) ? std::optional(old.readAll()) : std::nullopt);
        const FileGroupWrite written = replaceInFolder(folders[i], {file});
        if (!written.written) {
            for (int j = 0; j < i; ++j) {
                if (before[j])
                    replaceInFolder(folders[j], {{replacements[j].given, replacements[j].real, *before[j]}});
                else
                    QFile::remove(replacements[j].real);
            }
            return written;
        }
    }
    result.written = true;
    return result;
}

namespace {

FileGroupWrite replaceInFolder(const QString &folder, const QList<Replacement> &files)
{
    FileGroupWrite result;
    // Whatever an earlier save left in the folder (killed before a read of
    // the folder could finish it) is finished or undone first: the hidden
    // names below are reused, and a marker of that save beside the new
    // files of this one would make a pair of both.
    const FolderLock lock(folder, FolderLock::UntilFree);
    recoverLocked(folder);
    QStringList written;
    const auto fail = [&](const QString &target, const QString &why) {
        for (const QString &path : std::as_const(written))
            QFile::remove(path);
        result.failedFile = target;
        result.error = why;
        return result;
    };
    for (const Replacement &file : files) {
        const QString fresh = hiddenBeside(file.real, kNewSuffix);
        QString error;
        if (!writeDurably(fresh, file.bytes, &error, file.real))
            return fail(file.given, error);
        written.append(fresh);
    }
    syncFolder(folder);

    // From here on the new files are complete: the marker says so.
    QByteArray names;
    for (const Replacement &file : files)
        names += QFile::encodeName(QFileInfo(file.real).fileName()) + '\n';
    // Written whole under another name first, so that a marker is never
    // found with only part of its list.
    const QString marker = hiddenBeside(files.first().real, kMarkerSuffix);
    const QString markerPart = marker + QStringLiteral("-part");
    QString error;
    if (!writeDurably(markerPart, names, &error))
        return fail(files.first().given, error);
    if (!renameOver(markerPart, marker)) {
        const QString why = lastError();
        QFile::remove(markerPart);
        return fail(files.first().given, why);
    }
    syncFolder(folder);

    for (int i = 0; i < files.size(); ++i) {
        if (!renameOver(written[i], files[i].real)) {
            // The marker stays: the next start puts the rest in place.
            result.failedFile = files[i].given;
            result.error = lastError();
            return result;
        }
    }
    syncFolder(folder);
    QFile::remove(marker);
    syncFolder(folder);
    result.written = true;
    return result;
}

} // namespace

QString LinkedFolder(const QString &file)
{
    if (!isLink(file))
        return {};
    QString ignored;
    const QString real = finalTarget(file, &ignored);
    return real.isEmpty() ? QString() : QFileInfo(QFileInfo(real).path()).canonicalFilePath();
}

bool RecoverInterruptedReplacements(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const FolderLock lock(folder, FolderLock::Briefly);
    if (lock.busy())
        return false; // a save is under way: it finishes or undoes its own files
    return recoverLocked(folder);
}

namespace {

bool recoverLocked(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return false;
    // One listing, matched by hand and without looking at each entry: this
    // runs on every toolbar read, in folders of thousands of files. A name is
    // ".", anything, then the suffix in any letter case, and only regular
    // files are taken.
    QStringList names = folderEntryNames(folder, EntryNames::HiddenOnly);
    std::sort(names.begin(), names.end());
    const auto named = [&dir](const QString &name, const QString &suffix) {
        return name.size() > suffix.size() && name.startsWith(u'.') && name.endsWith(suffix, Qt::CaseInsensitive)
               && QFileInfo(dir, name).isFile();
    };
    bool recovered = false;
    for (const QString &markerName : names) {
        if (!named(markerName, kMarkerSuffix))
            continue;
        const QString marker = dir.filePath(markerName);
        QFile f(marker);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : f.read(64 * 1024).split('\n')) {
                const QString name = QFile::decodeName(line);
                if (name.isEmpty() || name.contains(u'/'))
                    continue;
                const QString target = dir.filePath(name);
                const QString fresh = hiddenBeside(target, kNewSuffix);
                if (QFileInfo(fresh).isFile())
                    renameOver(fresh, target);
            }
        }
        QFile::remove(marker);
        recovered = true;
    }
    // Left over after the markers were dealt with: what was not renamed, and
    // markers cut short while they were written.
    const QString partMarker = kMarkerSuffix + QStringLiteral("-part");
    for (const QString &leftover : names) {
        const QString path = dir.filePath(leftover);
        if ((named(leftover, kNewSuffix) || named(leftover, partMarker)) && QFileInfo::exists(path)) {
            QFile::remove(path);
            recovered = true;
        }
    }
    if (recovered)
        syncFolder(folder);
    return recovered;
}

} // namespace
