// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// The lock that keeps the commands replacing a folder's toolbars (saves,
// moves, imports, repairs, recoveries), in this process and in others, from
// crossing: an exclusive flock on the folder itself. A wait for it is always
// bounded, because the holder may be a process that stopped (suspended,
// swapped out, waiting on a dead network disk) while it held the lock.
// Where the file system has no such locks (some network file systems), the
// work goes ahead unlocked.

// How long a wait for a folder's lock may last, and who hears of it.
struct LockWait
{
    // Give up after this long: nothing is done, and the caller says that
    // another program holds the folder.
    int giveUpAfterMs = 10000;
    // After this long, `waiting` is called, again every few dozen
    // milliseconds until the lock is free or the wait ends; it gets the time
    // waited so far and returns false to give up at once (a Cancel).
    int tellAfterMs = 1000;
    std::function<bool(int waitedMs)> waiting;
};

// The wait of the commands the user started: about 10 s, with `waiting` (when
// set by the window) after about 1 s.
LockWait UserLockWait();

// The short wait of a read that tidies up after an interrupted save: half a
// second, after which the save under way is left to finish its own files.
LockWait BriefLockWait();

class FolderLock
{
public:
    enum class State { Held, Unlockable, TimedOut, Cancelled };

    // Takes the folder's lock, waiting at most as long as `wait` allows.
    FolderLock(const QString &folder, const LockWait &wait);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    State state() const { return m_state; }
    // True when the work may go ahead: the lock is held, or the folder
    // cannot be locked at all (no such locks there, or no folder).
    bool mayProceed() const { return m_state == State::Held || m_state == State::Unlockable; }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    int m_fd = -1;
    State m_state = State::Unlockable;
};
