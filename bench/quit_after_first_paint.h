// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Ends a start-up bench program once its window's first paint has been drawn
// and flushed: the exit is queued behind the paint of every control. The
// program leaves at once, without tearing its objects down, so that the time
// measured is launch to first frame (a bare Qt program otherwise fills its
// font database only on the way out). A window that never paints still ends
// after ten seconds.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(QWidget *window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};
