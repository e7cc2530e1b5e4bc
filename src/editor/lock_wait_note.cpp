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
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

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
            // The folder's name can be longer than the screen is wide: the
            // text wraps, and the note with its Cancel stays on the screen.
            auto *label = new QLabel(m_box);
            label->setObjectName(QStringLiteral("LockWaitText"));
            label->setWordWrap(true);
            if (const QScreen *screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen()) {
                const int margin = m_box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, m_box);
                label->setMaximumWidth(std::max(160, screen->availableGeometry().width() - 2 * margin - 32));
            }
            m_box->setLabel(label);
            m_box->setLabelText(GetMessageText(m_values, QStringLiteral("TBMM00920"),
                                               QStringLiteral("Waiting for the folder %1: another program is "
                                                              "changing its toolbars."))
                                    .arg(QDir::toNativeSeparators(m_folder)));
            m_box->setAccessibleName(m_box->labelText());
            label->setAccessibleName(m_box->labelText());
            // Its own Cancel, so that the note speaks one language.
            auto *cancel = new QPushButton(
                QCoreApplication::translate("LockWaitNote", "Cancel", "TBMW00500"), m_box);
            cancel->setObjectName(QStringLiteral("LockWaitCancel"));
            cancel->setAccessibleDescription(QCoreApplication::translate(
                "LockWaitNote", "Stop waiting: the command gives up and changes nothing", "TBMW00501"));
            m_box->setCancelButton(cancel);
            // The busy bar says what it waits for.
            auto *bar = new QProgressBar(m_box);
            bar->setObjectName(QStringLiteral("LockWaitBar"));
            bar->setAccessibleName(QCoreApplication::translate("LockWaitNote", "Waiting for the folder",
                                                               "TBMW00508"));
            m_box->setBar(bar);
            m_box->setRange(0, 0);
            m_box->show();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_cancelled = m_box->wasCanceled();
        return !m_cancelled;
    };
    return wait;
}
