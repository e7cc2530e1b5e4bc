// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The note of a file command that waits for a folder's lock: shown from the
// wait's own callback, which also keeps the window's events going while the
// command waits.

#include "editor/lock_wait_note.h"

#include "messages/message_pool.h"
#include "startup/startup_values.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

LockWaitNote::LockWaitNote(QWidget *window, const StartupValues &values, const QString &folder)
    : m_window(window), m_values(values), m_folder(folder)
{
}

LockWaitNote::~LockWaitNote()
{
    finish();
}

void LockWaitNote::finish()
{
    delete m_box;
}

LockWait LockWaitNote::wait()
{
    LockWait wait = UserLockWait();
    wait.waiting = [this](int) {
        if (!m_box) {
            m_box = new QProgressDialog(m_window);
            m_box->setObjectName(QStringLiteral("LockWaitBox"));
            m_box->setWindowModality(Qt::WindowModal);
            m_box->setRange(0, 0);
            m_box->setMinimumDuration(0);
            m_box->setWindowTitle(QStringLiteral("PALIX"));
            m_box->setLabelText(GetMessageText(m_values, QStringLiteral("TBMM00920"),
                                               QStringLiteral("Waiting for the folder %1: another program is "
                                                              "changing its toolbars."))
                                    .arg(QDir::toNativeSeparators(m_folder)));
            m_box->setAccessibleName(m_box->labelText());
            m_box->show();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_cancelled = m_box->wasCanceled();
        return !m_cancelled;
    };
    return wait;
}
