// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QUndoStack;
class QWidget;

// The keys that belong to the whole window rather than to one of its parts:
// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo wherever the focus is (a
// text field's own undo would miss the edits it did not see), and Enter
// presses the button that has the focus or else gives the window's default
// command. The folder tree (it opens the highlighted folder), the tools
// (they go onto the toolbar), the toolbar's buttons, the trash, the
// drop-down lists and the single image's file box take Enter themselves;
// keys meant for the window's own dialogs are left alone.
class WindowKeys : public QObject
{
    Q_OBJECT
public:
    WindowKeys(QWidget *window, QUndoStack *history);
    ~WindowKeys() override;
    // The window is going: its keys are no longer looked at.
    void stop();

signals:
    // Enter where no button has the focus.
    void defaultCommand();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};
