// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder lock with a bounded wait: flock without blocking, tried again
// every few milliseconds, so that a holder that never lets go costs a wait of
// known length, never a frozen window.

#include "platform/folder_lock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LockWait UserLockWait()
{
    LockWait wait;
    wait.giveUpAfterMs = 10000;
    wait.tellAfterMs = 1000;
    return wait;
}

LockWait BriefLockWait()
{
    LockWait wait;
    wait.giveUpAfterMs = 500;
    wait.tellAfterMs = 1 << 30;
    return wait;
}

FolderLock::FolderLock(const QString &folder, const LockWait &wait) : m_folder(folder)
{
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return; // nothing to lock, or no right to: nothing to wait for either
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Held;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return; // no locks on this file system
        const int ms = int(waited.elapsed());
        if (ms >= wait.giveUpAfterMs) {
            m_state = State::TimedOut;
            break;
        }
        if (ms >= wait.tellAfterMs) {
            if (wait.waiting && !wait.waiting(ms)) {
                m_state = State::Cancelled;
                break;
            }
        }
        // Tried often: a holder that saves back to back lets go only for
        // the moment between two of its saves.
        QThread::usleep(1000);
    }
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // also releases the lock
}
