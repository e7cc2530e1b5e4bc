// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/file_group.h"

#include "platform/file_digest.h"
#include "platform/file_names.h"
#include "platform/file_renames.h"
#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kNewSuffix = QStringLiteral(".palix-new");
const QString kMarkerSuffix = QStringLiteral(".palix-commit");
// A second name for a target replaced without a swap, until the
// replacement is done: what a conflict on a later file puts back.
const QString kOldSuffix = QStringLiteral(".palix-old");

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
        *error = LastSystemError();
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
        *error = LastSystemError();
    if (::close(fd) != 0 && ok) {
        *error = LastSystemError();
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

std::function<void(ReplaceStage, const QString &)> &testHook()
{
    static std::function<void(ReplaceStage, const QString &)> hook;
    return hook;
}

void reachStage(ReplaceStage stage, const QString &folder)
{
    if (testHook())
        testHook()(stage, folder);
}

// What a target holds now, as a digest; a link or anything but a regular
// file counts as a content of its own that matches no expectation.
std::optional<QByteArray> digestAt(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode))
        return QByteArray("\0not a regular file");
    const std::optional<QByteArray> digest = FileDigest(path);
    return digest ? digest : std::optional(QByteArray("\0unreadable"));
}

// Finishes the replacements recorded by markers in the folder and deletes
// new files without one. The caller holds the folder's lock.
bool recoverLocked(const QString &folder);

// True when the folder holds a name a replacement works with: a marker, a
// new file, an old file's second name (in any letter case).
bool hasLeftovers(const QString &folder);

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
            *error = QCoreApplication::translate("Reason", "The link %1 cannot be followed: %2", "TBMW00385").arg(current, n < 0 ? LastSystemError() : QCoreApplication::translate("Reason", "its target is too long.", "TBMW00386"));
            return {};
        }
        const QString next = QFile::decodeName(QByteArray(target, n));
        current = next.startsWith(u'/') ? next : QFileInfo(current).path() + u'/' + next;
    }
    *error = QCoreApplication::translate("Reason", "%1 is a chain of too many links.", "TBMW00387").arg(path);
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

// Replaces files that all lie in the folder (real paths, no links) together,
// each against its expectation (none: whatever is there).
FileGroupWrite replaceInFolder(const QString &folder, const QList<Replacement> &files,
                               const QList<std::optional<std::optional<QByteArray>>> &expected,
                               const ReplaceOptions &options);

} // namespace

void SetReplaceHookForTests(std::function<void(ReplaceStage stage, const QString &folder)> hook)
{
    testHook() = std::move(hook);
}

FileGroupWrite ReplaceFilesTogether(const QList<std::pair<QString, QByteArray>> &files, const ReplaceOptions &options)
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
                                        : QCoreApplication::translate("Reason", "%1 is a link to %2, whose folder does not exist.", "TBMW00388").arg(path, real);
            return result;
        }
        if (target.exists() && !target.isFile()) {
            result.failedFile = path;
            result.error = real == path ? QCoreApplication::translate("Reason", "%1 is not a file.", "TBMW00389").arg(path)
                                        : QCoreApplication::translate("Reason", "%1 is a link to %2, which is not a file.", "TBMW00390").arg(path, real);
            return result;
        }
        replacements.append({path, folder + u'/' + target.fileName(), bytes});
        folders.append(folder);
    }
    QList<std::optional<std::optional<QByteArray>>> expected;
    for (int i = 0; i < replacements.size(); ++i)
        expected.append(i < options.expected.size()
                            ? std::optional<std::optional<QByteArray>>(options.expected[i])
                            : std::optional<std::optional<QByteArray>>());
    if (folders.count(folders.first()) == folders.size())
        return replaceInFolder(folders.first(), replacements, expected, options);

    // The files lie in different folders (their links lead apart). A marker
    // speaks for its own folder only (a recovery of another folder would take
    // a new file there for a leftover and delete it), so each file is
    // replaced on its own, atomically, in the order given (the strip before
    // the definition). The limit: a crash between two of them leaves the
    // earlier ones new beside the later ones old. A failure puts back the
    // files already replaced.
    // Every file is looked at first, so that a conflict is found before any
    // is replaced.
    if (!options.expected.isEmpty()) {
        for (int i = 0; i < replacements.size(); ++i) {
            if (expected[i] && digestAt(replacements[i].real) != *expected[i]) {
                result.conflict = true;
                for (const Replacement &file : std::as_const(replacements))
                    result.found.append(digestAt(file.real));
                return result;
            }
        }
    }
    QList<std::optional<QByteArray>> before;
    for (int i = 0; i < replacements.size(); ++i) {
        const Replacement &file = replacements[i];
        QFile old(file.real);
        before.append(old.open(QIODevice::ReadOnly) ? std::optional(old.readAll()) : std::nullopt);
        ReplaceOptions one = options;
        one.lockHeld = false;
        const FileGroupWrite written = replaceInFolder(folders[i], {file}, {expected[i]}, one);
        if (!written.written) {
            for (int j = 0; j < i; ++j) {
                if (before[j])
                    replaceInFolder(folders[j], {{replacements[j].given, replacements[j].real, *before[j]}}, {std::nullopt},
                                    ReplaceOptions());
                else
                    QFile::remove(replacements[j].real);
            }
            FileGroupWrite failed = written;
            if (failed.conflict) {
                failed.found.clear();
                for (const Replacement &other : std::as_const(replacements))
                    failed.found.append(digestAt(other.real));
            }
            return failed;
        }
    }
    result.written = true;
    return result;
}

namespace {

FileGroupWrite replaceInFolder(const QString &folder, const QList<Replacement> &files,
                               const QList<std::optional<std::optional<QByteArray>>> &expected,
                               const ReplaceOptions &options)
{
    FileGroupWrite result;
    // Whatever an earlier save left in the folder (killed before a read of
    // the folder could finish it) is finished or undone first: the hidden
    // names below are reused, and a marker of that save beside the new
    // files of this one would make a pair of both.
    std::optional<FolderLock> lock;
    if (!options.lockHeld) {
        lock.emplace(folder, options.wait);
        if (!lock->mayProceed()) {
            result.lockTimedOut = true;
            result.failedFile = files.first().given;
            result.error = QCoreApplication::translate("Reason", "Another program keeps the folder %1 in use.", "TBMW00391").arg(folder);
            return result;
        }
    }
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
        const QString fresh = HiddenBeside(file.real, kNewSuffix);
        QString error;
        if (!writeDurably(fresh, file.bytes, &error, file.real))
            return fail(file.given, error);
        written.append(fresh);
    }
    syncFolder(folder);

    // The look: the targets must hold what the caller expects, now that
    // nothing but the renames is left to do.
    const auto current = [&] {
        QList<std::optional<QByteArray>> found;
        for (const Replacement &file : files)
            found.append(digestAt(file.real));
        return found;
    };
    const auto differs = [&](int i) { return expected.value(i) && digestAt(files[i].real) != *expected[i]; };
    for (int i = 0; i < files.size(); ++i) {
        if (differs(i)) {
            result.found = current();
            result.conflict = true;
            return fail(files[i].given, QString());
        }
    }
    reachStage(ReplaceStage::AfterLook, folder);
    if (options.beforeReplace) {
        QList<ReplacedFile> old;
        for (const Replacement &file : files)
            old.append({file.given, ReadRegularFile(file.real, MaxDigestedFileBytes)});
        options.beforeReplace(old);
    }

    // From here on the new files are complete: the marker says so, with the
    // digest of each, so that a recovery tells a new file from an old one
    // swapped out of its place.
    QByteArray names;
    for (const Replacement &file : files)
        names += QFile::encodeName(QFileInfo(file.real).fileName()) + '\t' + BytesDigest(file.bytes).toHex() + '\n';
    // Written whole under another name first, so that a marker is never
    // found with only part of its list.
    const QString marker = HiddenBeside(files.first().real, kMarkerSuffix);
    const QString markerPart = marker + QStringLiteral("-part");
    QString error;
    if (!writeDurably(markerPart, names, &error))
        return fail(files.first().given, error);
    if (!RenameOver(markerPart, marker)) {
        const QString why = LastSystemError();
        QFile::remove(markerPart);
        return fail(files.first().given, why);
    }
    syncFolder(folder);

    // Each new file takes its place. Against an expectation it is swapped
    // with the target, and the file taken out is compared: another
    // program's write since the look is put back, and so is every file
    // already swapped, and nothing is replaced.
    QList<int> swapped;
    // The new files put under names that were free: taken back (to their
    // hidden names, which fail() deletes) when a later file conflicts, so
    // that no new file stays beside another's.
    QList<int> placedFree;
    // Without a swap, a target's old file keeps a second name until the
    // replacement is done, so that a conflict on a later file can put it
    // back.
    QList<int> keptOld;
    const auto kept = [&](int k) { return HiddenBeside(files[k].real, kOldSuffix); };
    const auto dropKept = [&] {
        for (const int k : std::as_const(keptOld))
            QFile::remove(kept(k));
    };
    // Puts back what the swap of file i took out. Another program may have
    // written the target since that swap: the swap back then takes out its
    // newer version, not this replacement's file, and the newer one goes
    // back in place of the older (again while it keeps writing), so that
    // what it wrote last stays and only an older version is left over.
    const auto putBack = [&](int i) {
        std::optional<QByteArray> placed = BytesDigest(files[i].bytes);
        for (int round = 0; round < 100; ++round) {
            const std::optional<QByteArray> putting = digestAt(written[i]);
            if (!ExchangeFiles(written[i], files[i].real))
                return; // the target went meanwhile: its removal stands
            if (digestAt(written[i]) == placed)
                return;
            placed = putting;
        }
    };
    const auto undoSwaps = [&] {
        for (qsizetype k = swapped.size() - 1; k >= 0; --k)
            putBack(swapped[k]);
        for (const int k : std::as_const(keptOld))
            RenameOver(kept(k), files[k].real);
        for (const int k : std::as_const(placedFree)) {
            if (digestAt(files[k].real) == BytesDigest(files[k].bytes) && !RenameToFree(files[k].real, written[k]))
                QFile::remove(files[k].real);
        }
        QFile::remove(marker);
        syncFolder(folder);
        result.found = current();
        result.conflict = true;
        return fail(files.first().given, QString());
    };
    // A rename that fails on its own: the marker stays, and the next read of
    // the folder puts the rest in place.
    const auto stuck = [&](int i) {
        result.failedFile = files[i].given;
        result.error = LastSystemError();
        dropKept();
        return result;
    };
    for (int i = 0; i < files.size(); ++i) {
        if (!expected.value(i).has_value()) {
            if (!RenameOver(written[i], files[i].real))
                return stuck(i);
            continue;
        }
        const std::optional<QByteArray> &want = *expected[i];
        if (!want) {
            // No file expected there: it must still be free.
            if (RenameToFree(written[i], files[i].real)) {
                placedFree.append(i);
                continue;
            }
            return errno == EEXIST ? undoSwaps() : stuck(i); // a file came there meanwhile
        }
        // A file expected: it is swapped out and compared.
        if (ExchangeFiles(written[i], files[i].real)) {
            swapped.append(i);
            if (digestAt(written[i]) != *want)
                return undoSwaps();
            continue;
        }
        if (errno == ENOENT)
            return undoSwaps(); // the target went meanwhile
        if (!RenameUnsupported())
            return stuck(i);
        // No swap on this file system: one more look, then the rename; the
        // old file keeps a second name until all are in place.
        if (differs(i))
            return undoSwaps();
        const QString old = kept(i);
        ::unlink(QFile::encodeName(old).constData());
        const bool keeping =
            ::link(QFile::encodeName(files[i].real).constData(), QFile::encodeName(old).constData()) == 0;
        if (!RenameOver(written[i], files[i].real)) {
            if (keeping)
                QFile::remove(old);
            return stuck(i);
        }
        if (keeping)
            keptOld.append(i);
    }
    dropKept();
    // The old files swapped out of their places go.
    for (const int i : std::as_const(swapped))
        QFile::remove(written[i]);
    syncFolder(folder);
    QFile::remove(marker);
    syncFolder(folder);
    reachStage(ReplaceStage::AfterReplace, folder);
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
    // A folder without anything a replacement leaves is not locked at all:
    // every read of a toolbar comes here, and a save that another program
    // keeps waiting must not make each read wait too.
    if (!hasLeftovers(folder))
        return false;
    const FolderLock lock(folder, BriefLockWait());
    if (!lock.mayProceed())
        return false; // a save is under way: it finishes or undoes its own files
    return recoverLocked(folder);
}

bool RecoverInterruptedReplacements(const QString &folder, const FolderLock &held)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !held.mayProceed())
        return false;
    return recoverLocked(folder);
}

bool ReplacedInFolder(const QStringList &files, const QString &folder)
{
    const QString own = QFileInfo(folder).canonicalFilePath();
    if (own.isEmpty())
        return false;
    for (const QString &file : files) {
        const QString linked = LinkedFolder(file);
        const QString real = linked.isEmpty() ? QFileInfo(QFileInfo(file).path()).canonicalFilePath() : linked;
        if (real != own)
            return false;
    }
    return true;
}

namespace {

bool hasLeftovers(const QString &folder)
{
    for (const QString &name : folderEntryNames(folder, EntryNames::HiddenOnly)) {
        for (const QString *suffix : {&kMarkerSuffix, &kNewSuffix, &kOldSuffix}) {
            if (name.endsWith(*suffix, Qt::CaseInsensitive) || name.contains(*suffix + u'-', Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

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
            for (QByteArray line : f.read(64 * 1024).split('\n')) {
                // "NAME<tab>DIGEST": a file at the new name that is not the
                // new one was swapped out of its place, which already holds
                // the new file. A marker of an older version has names alone.
                QByteArray digest;
                const qsizetype tab = line.lastIndexOf('\t');
                if (tab >= 0 && line.size() - tab - 1 == 32) {
                    digest = QByteArray::fromHex(line.mid(tab + 1));
                    line.truncate(tab);
                }
                const QString name = QFile::decodeName(line);
                // Only names of this folder: never a path that leads out.
                if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
                    continue;
                const QString target = dir.filePath(name);
                const QString fresh = HiddenBeside(target, kNewSuffix);
                if (!QFileInfo(fresh).isFile() || QFileInfo(fresh).isSymLink())
                    continue;
                if (!digest.isEmpty() && FileDigest(fresh) != digest)
                    QFile::remove(fresh);
                else
                    RenameOver(fresh, target);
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
        if ((named(leftover, kNewSuffix) || named(leftover, partMarker) || named(leftover, kOldSuffix))
            && QFileInfo::exists(path)) {
            QFile::remove(path);
            recovered = true;
        }
    }
    if (recovered)
        syncFolder(folder);
    return recovered;
}

} // namespace
