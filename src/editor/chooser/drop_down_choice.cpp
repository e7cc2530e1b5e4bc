// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/drop_down_choice.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The space a list keeps from the window's left edge.
constexpr int WindowMargin = 8;

} // namespace

DropDownChoice::DropDownChoice(QPushButton *button, const char *objectName, const QString &accessibleName,
                               QWidget *window)
    : QObject(button), m_button(button), m_list(new QListWidget(window))
{
    m_list->setObjectName(QString::fromLatin1(objectName));
    m_list->setAccessibleName(accessibleName);
    // A text too long for the window is cut in its middle, so that both its
    // ends show; a scroll bar would take one of the few rows.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    m_list->setEnabled(false);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this] { emit chosen(m_list->currentRow()); });
    // A screen reader's action on a row selects it without a click or a
    // key (which move the current row with it): that chooses it, as a click
    // does.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        if (m_list->isVisible() && selected.size() == 1 && m_list->row(selected.first()) != m_list->currentRow()) {
            const int row = m_list->row(selected.first());
            m_list->setCurrentRow(row);
            emit chosen(row);
        }
    });
}

void DropDownChoice::open(const QStringList &rows, int current)
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItem(tr("<none>", "TBMW00052"));
    m_list->addItems(rows);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setToolTip(m_list->item(i)->text());
    // As wide as its widest row, so that long texts differing at their ends
    // can be told apart: it keeps the button's right edge and grows to the
    // left, within the window.
    const QPoint at = m_button->mapTo(m_list->parentWidget(), QPoint(0, 0));
    const int right = at.x() + m_button->width();
    const int wanted = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth()
                       + m_list->verticalScrollBar()->sizeHint().width();
    const int width = std::max(m_button->width(), std::min(wanted, right - WindowMargin));
    m_list->setGeometry(right - width, at.y(), width, 4 * m_button->height());
    m_button->setEnabled(false);
    m_button->hide();
    m_list->setEnabled(true);
    m_list->show();
    m_list->raise();
    m_list->setCurrentRow(current >= 0 && current < m_list->count() ? current : 0);
    m_list->setFocus(Qt::OtherFocusReason);
}

bool DropDownChoice::isOpen() const
{
    return m_list->isVisible();
}

int DropDownChoice::currentRow() const
{
    return m_list->currentRow();
}

void DropDownChoice::close()
{
    const QSignalBlocker quiet(m_list);
    // A keyboard user goes on from the button the list covered, not from
    // whatever follows it in the Tab order.
    const bool hadFocus = m_list->hasFocus();
    m_list->hide();
    m_list->setEnabled(false);
    m_list->clear();
    m_button->setEnabled(true);
    m_button->show();
    if (hadFocus)
        m_button->setFocus(Qt::OtherFocusReason);
}

QString DropDownChoice::rowText(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->text() : QString();
}

bool DropDownChoice::eventFilter(QObject *watched, QEvent *event)
{
    // A list being destroyed (its focus going with it) is no list any more.
    if (watched != m_list || !qobject_cast<QListWidget *>(watched))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit chosen(m_list->currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && m_list->isVisible()
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        close();
    }
    return false;
}
