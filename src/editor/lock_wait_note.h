// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/folder_lock.h"

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;
struct StartupValues;

// What the window shows while one of its file commands waits for a folder's
// lock: nothing for the first second, then a note naming the folder with a
// Cancel button, gone again once the wait is over (when this goes). The
// command itself gives up after the wait's bound.
class LockWaitNote
{
public:
    LockWaitNote(QWidget *window, const StartupValues &values, const QString &folder);
    ~LockWaitNote();
    LockWaitNote(const LockWaitNote &) = delete;
    LockWaitNote &operator=(const LockWaitNote &) = delete;

    // The wait to give the command: the user's bound, with this note.
    LockWait wait();
    // The user pressed Cancel while it waited.
    bool cancelled() const { return m_cancelled; }
    // The wait is over: the note goes (before a message about it comes).
    void finish();

private:
    QWidget *m_window;
    const StartupValues &m_values;
    QString m_folder;
    QPointer<QProgressDialog> m_box;
    bool m_cancelled = false;
};
