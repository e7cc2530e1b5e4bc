// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QListWidget;
class QWidget;
class QTimer;

// The toolbar list shows every toolbar at once by its file name; this fills
// in the descriptions afterwards, reading one definition file per entry: the
// entries on screen first (and whenever the list scrolls or grows), the rest
// a few at a time while the window is idle, so a folder of a thousand
// toolbars never holds up the window. Whether an entry waits is kept with
// the entry itself, so it survives entries taken out or added before it.
class DescriptionFiller : public QObject
{
    Q_OBJECT

public:
    // describe(row) sets the entry's text from its file (the owner decides
    // what an entry shows, e.g. the shown toolbar's edited description).
    DescriptionFiller(QListWidget *list, std::function<void(int row)> describe, QObject *parent = nullptr);

    // An entry not in the list yet is to wait for its description.
    static void markWaiting(class QListWidgetItem *item);
    // The list was filled anew: the waiting entries on screen get their
    // descriptions now, the others while the window is idle.
    void start();
    // One entry waits (new, or its file changed).
    void pend(int row);
    // The entry's text is set by its owner: it no longer waits.
    void settle(int row);
    bool pending(int row) const;
    // Every waiting entry gets its description now (before a command that
    // lists all of them).
    void fillAll();
    // The entries on screen get theirs now.
    void fillVisible();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(int row);
    void fillSome();
    void schedule();

    QListWidget *m_list;
    QWidget *m_viewport;
    std::function<void(int row)> m_describe;
    QTimer *m_idle;
    // Where the idle filling goes on; entries before it are done or were
    // pended again, which restarts it there.
    int m_next = 0;
};
