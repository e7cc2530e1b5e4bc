// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/toolbar_moves.h"

#include "platform/atomic_file.h"
#include "platform/file_group.h"
#include "platform/file_names.h"
#include "platform/file_renames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// A toolbar's files are small; anything far larger is not one of them.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

struct FileState
{
    QString path;
    std::optional<QByteArray> bytes; // nothing: no regular file there
    // A symbolic link moves as the link (its target stays where it is); a
    // file's copy gets its permissions.
    bool link = false;
    QFileDevice::Permissions permissions = {};
};

FileState readState(const QString &path, QString *error)
{
    FileState state{resolveCasePath(path), std::nullopt};
    const QFileInfo info(state.path);
    if (!info.exists() && !info.isSymLink())
        return state;
    state.link = info.isSymLink();
    state.permissions = info.permissions();
    if (!info.isFile()) {
        if (error)
            *error = QCoreApplication::translate("Reason", "It is not a regular file.", "TBMW00300");
        return state;
    }
    QFile f(state.path);
    if (info.size() > kMaxFileBytes || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = info.size() > kMaxFileBytes ? QCoreApplication::translate("Reason", "It is too large for a toolbar file.", "TBMW00301")
                                                 : f.errorString();
        return state;
    }
    state.bytes = f.read(kMaxFileBytes);
    return state;
}

bool sameBytes(const QString &path, const QByteArray &bytes)
{
    QString ignored;
    const FileState now = readState(path, &ignored);
    return now.bytes && *now.bytes == bytes;
}

// Puts a file under a name: over whatever is there, or, for a name that was
// free when it was looked at, only while it still is (false with EEXIST
// when a file came there meanwhile).
bool renameInto(const QString &from, const QString &to, bool mustBeFree)
{
    return mustBeFree ? RenameToFree(from, to) : RenameOver(from, to);
}

std::function<void(const QString &)> &testHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

enum class Placed { Done, Taken, Failed };

// The bytes written in full under the name (see renameInto); a name that
// must be free gets them through a hidden file beside it.
Placed writeInto(const QString &path, const QByteArray &bytes, bool mustBeFree, QString *error)
{
    if (!mustBeFree)
        return WriteFileAtomically(path, bytes, error) ? Placed::Done : Placed::Failed;
    const QString part = HiddenBeside(path, QStringLiteral(".palix-moving-new"));
    if (!WriteFileAtomically(part, bytes, error))
        return Placed::Failed;
    if (renameInto(part, path, true))
        return Placed::Done;
    const bool taken = errno == EEXIST;
    *error = LastSystemError();
    QFile::remove(part);
    return taken ? Placed::Taken : Placed::Failed;
}

// Puts a file back as it was: its bytes, or no file.
void putBack(const FileState &state)
{
    if (state.bytes) {
        WriteFileAtomically(state.path, *state.bytes);
        QFile::setPermissions(state.path, state.permissions);
    } else if (QFileInfo(state.path).isFile()) {
        QFile::remove(state.path);
    }
}

// A name that ends in an extension of capitals ("A.DEF") gives its new
// names capitals too ("A.DEL"), as the suite names its files.
QString extensionLike(const QString &extension, const QString &example)
{
    const QString own = example.right(extension.size());
    const bool capitals = own.size() == extension.size() && own == own.toUpper() && own != own.toLower();
    return capitals ? extension.toUpper() : extension;
}

} // namespace

ToolbarMove MoveToolbarFiles(const QString &base, const QString &fromDef, const QString &fromBmp,
                             const QString &toDef, const QString &toBmp, const MoveOptions &options)
{
    ToolbarMove result;
    // The look and the move are one step among the folder's commands: what
    // an interrupted save left is dealt with first, then the caller checks
    // that the files are still the ones chosen.
    const QString folder = resolveCasePath(QFileInfo(base).absolutePath());
    const FolderLock lock(folder, options.wait);
    if (!lock.mayProceed()) {
        result.lockTimedOut = true;
        result.failedFile = folder;
        result.error = QCoreApplication::translate("Reason", "Another program keeps the folder %1 in use.", "TBMW00391").arg(folder);
        return result;
    }
    RecoverInterruptedReplacements(folder, lock);
    if (options.stillAsChosen && !options.stillAsChosen()) {
        result.changed = true;
        result.failedFile = base + fromDef;
        result.error = QCoreApplication::translate("Reason", "The toolbar's files changed since it was chosen.", "TBMW00402");
        return result;
    }

    const QString def = resolveCasePath(base + fromDef);
    const QString bmp = resolveCasePath(base + fromBmp);
    const bool bmpThere = QFileInfo::exists(bmp) || QFileInfo(bmp).isSymLink();
    const QString pairs[2][2] = {{base + fromDef, base + extensionLike(toDef, def)},
                                 {base + fromBmp, base + extensionLike(toBmp, bmpThere ? bmp : def)}};

    // What is there now, under both names.
    FileState sources[2];
    FileState targets[2];
    bool targetFree[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        QString error;
        sources[i] = readState(pairs[i][0], &error);
        if (!sources[i].bytes && !error.isEmpty()) {
            result.failedFile = sources[i].path;
            result.error = error;
            return result;
        }
        error.clear();
        targets[i] = readState(pairs[i][1], &error);
        const QFileInfo targetInfo(targets[i].path);
        targetFree[i] = !targetInfo.exists() && !targetInfo.isSymLink();
        if (sources[i].bytes && !targets[i].bytes && !targetFree[i]) {
            // Something that is not a plain file is in the way: it is not ours
            // to replace.
            result.failedFile = targets[i].path;
            result.error = error.isEmpty() ? QCoreApplication::translate("Reason", "Something else is in the way.", "TBMW00302") : error;
            return result;
        }
    }
    if (!sources[0].bytes) {
        result.failedFile = sources[0].path;
        result.error = QCoreApplication::translate("Reason", "The file does not exist.", "TBMW00303");
        return result;
    }

    // A strip under the new names that is not the one moving (an older
    // removed toolbar's, or a stray file) must not end up beside the moved
    // definition: when the toolbar has no strip, it is set aside under a
    // hidden name before anything else, put back when the move fails and
    // deleted once the move is done. (A folder of that name is no strip and
    // stays.)
    QString asideFrom;
    QString aside;
    {
        const QFileInfo stale(targets[1].path);
        if (!sources[1].bytes && (stale.exists() || stale.isSymLink()) && !stale.isDir()) {
            asideFrom = targets[1].path;
            aside = HiddenBeside(asideFrom, QStringLiteral(".palix-aside"));
            if (!RenameOver(asideFrom, aside)) {
                result.failedFile = asideFrom;
                result.error = LastSystemError();
                return result;
            }
        }
    }
    const auto putAsideBack = [&] {
        if (!aside.isEmpty())
            RenameOver(aside, asideFrom);
    };

    // The copies made so far go again (a target that held a file gets it
    // back); one that another program replaced meanwhile is theirs and
    // stays.
    bool copied[2] = {false, false};
    const auto undoCopies = [&] {
        for (int i = 0; i < 2; ++i) {
            if (!copied[i] || !sameBytes(targets[i].path, *sources[i].bytes))
                continue;
            if (targetFree[i])
                QFile::remove(targets[i].path);
            else
                putBack(targets[i]);
        }
    };
    const auto changedMeanwhile = [&](const QString &file) {
        result.changed = true;
        result.failedFile = file;
        result.error = QCoreApplication::translate("Reason", "Another program changed the file while it was moved.", "TBMW00403");
        return result;
    };

    // Copy and check both files first (a link is renamed below instead).
    for (int i = 0; i < 2; ++i) {
        if (!sources[i].bytes || sources[i].link)
            continue;
        QString error;
        const Placed placed = writeInto(targets[i].path, *sources[i].bytes, targetFree[i], &error);
        if (placed == Placed::Taken) {
            undoCopies();
            putAsideBack();
            return changedMeanwhile(targets[i].path);
        }
        copied[i] = placed == Placed::Done;
        if (!copied[i] || !sameBytes(targets[i].path, *sources[i].bytes)) {
            undoCopies();
            putAsideBack();
            result.failedFile = targets[i].path;
            result.error = error.isEmpty() ? QCoreApplication::translate("Reason", "The copy does not match the original.", "TBMW00304") : error;
            return result;
        }
        QFile::setPermissions(targets[i].path, sources[i].permissions);
    }
    if (testHook())
        testHook()(base);
    // Then the originals leave their names, or the links move to their new
    // names. An original is first renamed to a hidden name and compared with
    // what was copied: another program's write since it was read is put
    // back, never deleted. A failure puts back what left and takes the
    // copies away again.
    QString gone[2];
    const auto undoOriginals = [&](int upTo) {
        for (int j = 0; j < upTo; ++j) {
            if (!sources[j].bytes)
                continue;
            if (sources[j].link)
                RenameOver(targets[j].path, sources[j].path);
            else if (!gone[j].isEmpty())
                renameInto(gone[j], sources[j].path, true);
        }
    };
    for (int i = 0; i < 2; ++i) {
        if (!sources[i].bytes)
            continue;
        if (sources[i].link) {
            if (!renameInto(sources[i].path, targets[i].path, targetFree[i])) {
                const bool taken = errno == EEXIST;
                const QString why = LastSystemError();
                undoOriginals(i);
                undoCopies();
                putAsideBack();
                if (taken)
                    return changedMeanwhile(targets[i].path);
                result.failedFile = sources[i].path;
                result.error = why;
                return result;
            }
            continue;
        }
        gone[i] = HiddenBeside(sources[i].path, QStringLiteral(".palix-moving"));
        if (!RenameOver(sources[i].path, gone[i])) {
            const QString why = LastSystemError();
            gone[i].clear();
            undoOriginals(i);
            undoCopies();
            putAsideBack();
            result.failedFile = sources[i].path;
            result.error = why;
            return result;
        }
        if (!sameBytes(gone[i], *sources[i].bytes)) {
            undoOriginals(i + 1);
            undoCopies();
            putAsideBack();
            return changedMeanwhile(sources[i].path);
        }
    }
    // The copies must still be in their places: one that another program
    // replaced meanwhile would leave the toolbar under neither name.
    for (int i = 0; i < 2; ++i) {
        if (copied[i] && !sameBytes(targets[i].path, *sources[i].bytes)) {
            undoOriginals(2);
            undoCopies();
            putAsideBack();
            return changedMeanwhile(targets[i].path);
        }
    }
    for (const QString &left : gone)
        if (!left.isEmpty())
            QFile::remove(left);
    if (!aside.isEmpty())
        QFile::remove(aside);
    result.moved = true;
    return result;
}

void SetMoveHookForTests(std::function<void(const QString &base)> hook)
{
    testHook() = std::move(hook);
}
