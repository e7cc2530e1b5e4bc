// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/selection_is_current.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>

namespace {

// Keeps a view's selection and current row together. A key moves the
// current row and selects it in one step, so the two agree by the time the
// selection is told. A mouse press moves the current row first (whose
// handler may move it back: a switch refused) and selects the row under the
// mouse after it; that selection follows the current row once the press is
// handled. A selection made on its own (a screen reader's action) makes its
// row current; the current row stays selected.
class SelectionFollower : public QObject
{
public:
    explicit SelectionFollower(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        view->viewport()->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionFollower::check);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_pressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pressed = false;
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
        // The chosen row cannot be unchosen (a Ctrl+click on it): it stays
        // selected. (Looked at once the event is done: a screen reader's
        // choice of another row clears the selection first.)
        if (selected.isEmpty()) {
            QTimer::singleShot(0, this, [view = QPointer<QAbstractItemView>(m_view)] {
                if (view && view->currentIndex().isValid() && !view->selectionModel()->hasSelection())
                    view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::Select);
            });
            return;
        }
        if (selected.size() != 1 || selected.first() == m_view->currentIndex())
            return;
        if (!m_pressed) {
            m_view->setCurrentIndex(selected.first());
            return;
        }
        QTimer::singleShot(0, this, [view = QPointer<QAbstractItemView>(m_view)] {
            if (!view || !view->currentIndex().isValid())
                return;
            const QModelIndexList now = view->selectionModel()->selectedIndexes();
            if (now.size() == 1 && now.first() != view->currentIndex())
                view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::ClearAndSelect);
        });
    }

    QAbstractItemView *m_view;
    bool m_pressed = false;
};

} // namespace

void MakeSelectionCurrent(QAbstractItemView *view)
{
    new SelectionFollower(view);
}
