// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/attributes/type_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

void TypeListView::mousePressEvent(QMouseEvent *event)
{
    // Read before the base class handles the event, which may move the current row.
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    reportPick(before);
}

void TypeListView::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    reportPick(before);
}

void TypeListView::reportPick(int before)
{
    const int row = currentRow();
    // A click on the row that is already current, or a key that leaves it there, is no pick.
    if (row >= 0 && row != before)
        emit picked(row);
}
