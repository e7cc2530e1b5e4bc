#pragma once

// Ends a start-up bench program once its window's first paint has been drawn
// and flushed: the quit is queued behind the paint of every control. A
// window that never paints still ends after ten seconds.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_seen = false;
};
