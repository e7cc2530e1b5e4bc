// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListWidget>

// The list of action types, one row chosen at a time. The chosen type is the
// current row, however it was chosen: a click, a key, or a screen reader's
// action on an item, which selects the item without moving the current row
// (the list makes the selected item current, so currentRowChanged tells of
// every choice).
class TypeListView : public QListWidget
{
    Q_OBJECT
public:
    explicit TypeListView(QWidget *parent = nullptr);
};
