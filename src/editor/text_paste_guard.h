// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QClipboard>
#include <QObject>

class QLineEdit;
class QPoint;
class QUndoStack;
class QWidget;
struct StartupValues;

// The text fields of a window and of its dialogs paste through the bounded
// clipboard read (ClipboardReader): Ctrl+V, Shift+Insert, the middle button
// (the selection) and the field's context menu. Qt's own field asks the
// clipboard's owner on every right click (to enable its Paste entry) and
// waits up to five seconds per request on every paste; a program that holds
// the clipboard and does not answer would freeze the window for that long.
// Here the menu asks nothing, and a paste waits about a second at most,
// then says in a tooltip over the field that nothing was pasted.
class TextPasteGuard : public QObject
{
    Q_OBJECT
public:
    // The window's undo history serves Undo and Redo in its own fields, as
    // the window's keys do.
    TextPasteGuard(QWidget *window, const StartupValues &values, QUndoStack *history);
    ~TextPasteGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongs(const QWidget *widget) const;
    void paste(QLineEdit *edit, QClipboard::Mode mode);
    void showMenu(QLineEdit *edit, const QPoint &globalPos);

    QWidget *m_window;
    const StartupValues &m_values;
    QUndoStack *m_history;
};
