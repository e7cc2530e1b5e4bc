// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/drop_down_choice.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>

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
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this] {
        // The choice may close the list, remove a toolbar, open a box: the
        // rest of a double click must not act on what lies there then.
        if (m_secondClick == SecondClick::None)
            qApp->installEventFilter(this);
        m_secondClick = SecondClick::Awaited;
        emit chosen(m_list->currentRow());
    });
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
    // Hiding takes the focus off the list, so hadFocus has to be read before this.
    m_list->hide();
    m_list->setEnabled(false);
    m_list->clear();
    m_button->setEnabled(true);
    m_button->show();
    // The button is enabled again by now, as a disabled widget takes no focus. Focus that has
    // already gone elsewhere is left there.
    if (hadFocus)
        m_button->setFocus(Qt::OtherFocusReason);
}

QString DropDownChoice::rowText(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->text() : QString();
}

bool DropDownChoice::isSecondClick(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (m_secondClick == SecondClick::Swallowing) {
        if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
            m_secondClick = SecondClick::None;
        return true;
    }
    if (type == QEvent::MouseButtonRelease)
        return false;
    // A press of the same button within the double-click time and distance
    // of the choosing click's press, as the window system's own clock tells
    // (however long the choice took to run), is its second click; any other
    // ends the wait.
    const QStyleHints *hints = QGuiApplication::styleHints();
    const bool second = mouse->button() == m_pressButton && mouse->timestamp() >= m_pressTime
                        && mouse->timestamp() - m_pressTime < quint64(hints->mouseDoubleClickInterval())
                        && (mouse->globalPosition() - m_pressAt).manhattanLength()
                               <= hints->mouseDoubleClickDistance();
    m_secondClick = second ? SecondClick::Swallowing : SecondClick::None;
    return second;
}

bool DropDownChoice::eventFilter(QObject *watched, QEvent *event)
{
    // Each event reaches the filter once for its window and again for the
    // widget under the mouse: only widgets' events count.
    if (m_secondClick != SecondClick::None && watched->isWidgetType()) {
        const bool swallow = isSecondClick(event);
        if (m_secondClick == SecondClick::None)
            qApp->removeEventFilter(this);
        if (swallow)
            return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressTime = mouse->timestamp();
        m_pressAt = mouse->globalPosition();
        m_pressButton = mouse->button();
        return false;
    }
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
