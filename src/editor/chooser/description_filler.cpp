// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/description_filler.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Marks an entry whose text is still its file name.
constexpr int PendingRole = Qt::UserRole + 40;
// How long one idle turn reads before the window gets its events again.
constexpr qint64 TurnMs = 4;

} // namespace

DescriptionFiller::DescriptionFiller(QListWidget *list, std::function<void(int row)> describe, QObject *parent)
    : QObject(parent), m_list(list), m_describe(std::move(describe)), m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &DescriptionFiller::fillSome);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &DescriptionFiller::fillVisible);
    m_viewport = m_list->viewport();
    m_viewport->installEventFilter(this);
}

void DescriptionFiller::markWaiting(QListWidgetItem *item)
{
    item->setData(PendingRole, true);
}

void DescriptionFiller::start()
{
    m_next = 0;
    fillVisible();
    schedule();
}

void DescriptionFiller::pend(int row)
{
    if (QListWidgetItem *item = m_list->item(row)) {
        item->setData(PendingRole, true);
        m_next = std::min(m_next, row);
        schedule();
    }
}

void DescriptionFiller::settle(int row)
{
    if (QListWidgetItem *item = m_list->item(row))
        item->setData(PendingRole, QVariant());
}

bool DescriptionFiller::pending(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item && item->data(PendingRole).toBool();
}

void DescriptionFiller::fill(int row)
{
    if (!pending(row))
        return;
    settle(row);
    m_describe(row);
}

void DescriptionFiller::fillAll()
{
    for (int row = 0; row < m_list->count(); ++row)
        fill(row);
    m_next = m_list->count();
}

void DescriptionFiller::fillVisible()
{
    const int n = m_list->count();
    if (n == 0)
        return;
    // Before the list is laid out on screen its first rows are the visible
    // ones; the row height of one entry tells how many fit.
    const QModelIndex top = m_list->indexAt(QPoint(1, 1));
    const int first = top.isValid() ? top.row() : 0;
    const int height = std::max(1, m_list->sizeHintForRow(first));
    const int last = std::min(n - 1, first + m_list->viewport()->height() / height + 1);
    for (int row = first; row <= last; ++row)
        fill(row);
}

void DescriptionFiller::fillSome()
{
    QElapsedTimer turn;
    turn.start();
    const int n = m_list->count();
    while (m_next < n && turn.elapsed() < TurnMs)
        fill(m_next++);
    schedule();
}

void DescriptionFiller::schedule()
{
    const int n = m_list->count();
    if (m_next >= n) {
        // Entries taken out before the idle filling's place move the ones
        // after it up: one look over the list finds any left behind.
        m_next = 0;
        while (m_next < n && !pending(m_next))
            ++m_next;
    }
    if (m_next < n)
        m_idle->start();
}

bool DescriptionFiller::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport is compared here: its events also come while the
    // list is being destroyed, when the list is no scroll area any more.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fillVisible();
    return QObject::eventFilter(watched, event);
}
