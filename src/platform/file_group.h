// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/file_renames.h"
#include "platform/folder_lock.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// Replacing files that belong together (a toolbar's definition and strip) so
// that a crash, a kill or a power cut never leaves one new beside the other
// old. Every file is first written in full beside its target as a hidden
// ".NAME.palix-new" and flushed to disk; a hidden marker
// ".NAME.palix-commit" (after the first file) then records that all are
// complete, the new files take their places one after the other, and the
// marker goes. A start that finds a marker finishes the replacement; new
// files without a marker are the leftovers of one that never completed, and
// are deleted. A replacement does the same first with whatever an earlier one
// left in the folder, so that a recovery only ever finds the files of one
// replacement. Both lock the folder (flock) while they work, so that a
// recovery in another process never takes a replacement under way for an
// interrupted one.
//
// A replacement can be told what the caller believes is on disk (the digests
// of what it loaded or last wrote). Under the lock, with the new files
// complete, it looks at the targets; when they differ, nothing is replaced
// and the caller asks its user. Writers that take no lock (other programs)
// are caught too: each new file is swapped with its target in one step
// (renameat2 with RENAME_EXCHANGE), so the file taken out is exactly the one
// compared; when it is not the expected one it is swapped back. Where the
// file system cannot swap, the target is looked at again just before the
// rename, which leaves a window of a few microseconds; the old file keeps a
// second (hard-linked) name until every file is in place, so that a change
// found on a later file puts the earlier ones back. A new file put under a
// name that was free is taken back the same way.

// A target as it was just before the replacement: its bytes, or nothing
// when it did not exist.
struct ReplacedFile
{
    QString path;
    std::optional<QByteArray> bytes;
};

struct ReplaceOptions
{
    // Per file, in the order given: the digest (FileDigest) of what the
    // caller expects at the target, nullopt for "no file there". Empty: the
    // files are replaced whatever they hold.
    QList<std::optional<QByteArray>> expected;
    // How long to wait for the folder's lock.
    LockWait wait = UserLockWait();
    // The caller holds the folder's lock already (a FolderLock of its own,
    // taken to choose a name, say): it is not taken a second time.
    bool lockHeld = false;
    // Called under the lock, after the look, just before anything is
    // replaced, with what each target held.
    std::function<void(const QList<ReplacedFile> &)> beforeReplace;
};

struct FileGroupWrite
{
    bool written = false;
    // The targets are not what `expected` says: nothing was written. `found`
    // has what is there now, per file (the expectation to give when the user
    // chooses to replace them after all).
    bool conflict = false;
    QList<std::optional<QByteArray>> found;
    // The folder's lock could not be had in time (or the wait was
    // cancelled): nothing was written.
    bool lockTimedOut = false;
    QString failedFile; // the target that could not be written
    QString error;      // why, for the user
};

// The files (path, new bytes) in one folder, replaced together. On failure
// before the marker nothing of the old files has changed. A file that is a
// symbolic link is written through: the link stays and the file it leads to
// is replaced, in its own folder (where the marker and the new files then
// are). When the links lead into different folders, each file is replaced
// atomically on its own, in the order given: a crash between them can leave
// the first new beside the rest old.
FileGroupWrite ReplaceFilesTogether(const QList<std::pair<QString, QByteArray>> &files,
                                    const ReplaceOptions &options = {});

// The points of a replacement where a test may act (another program writing,
// a second save starting), in the thread that replaces.
enum class ReplaceStage { AfterLook, AfterReplace };
void SetReplaceHookForTests(std::function<void(ReplaceStage stage, const QString &folder)> hook);
// Makes every replacement act as on a file system that cannot swap two
// names (some network and FUSE file systems), until set back.
void SetSwapUnsupportedForTests(bool unsupported);

// The folder a replacement through the file does its work in when the file
// is a symbolic link: the folder of the file its links lead to. Empty when
// the file is not a link, or the link cannot be followed. Readers of a
// linked file recover that folder too.
QString LinkedFolder(const QString &file);

// Finishes the replacements a marker in the folder records and deletes new
// files left without a marker. True when there was anything to recover.
// When a replacement in another process keeps the folder locked for more
// than half a second, does nothing and returns false: that one finishes or
// undoes its own files.
bool RecoverInterruptedReplacements(const QString &folder);
// The same for a caller that holds the folder's lock already (taken to look
// at the folder and act on what it saw, as one step): recovers at once.
bool RecoverInterruptedReplacements(const QString &folder, const FolderLock &held);

// Whether the replacement of these files works in the folder itself, so
// that a caller holding that folder's lock may pass `lockHeld`: false when a
// link among them leads into another folder (whose lock the replacement then
// takes for itself).
bool ReplacedInFolder(const QStringList &files, const QString &folder);
