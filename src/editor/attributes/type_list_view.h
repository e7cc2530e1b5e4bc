// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListWidget>

// The list of action types. A type picked by the user (a click, or a key
// that moves the current row) is announced by picked(); a row set from code
// announces nothing, so showing a button never edits it.
class TypeListView : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void picked(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportPick(int before);
};
