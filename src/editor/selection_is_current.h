// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAbstractItemView;

// For a list whose chosen row is its current row (the toolbar list, the type
// list, the tool-set list): a row selected without becoming current, as a
// screen reader's action on an item selects it, becomes current, so that the
// list's currentRowChanged tells of the choice as it does of a click or a
// key; a row a mouse press selected while the current row was kept (a
// switch refused) gives way to the current row. The view's selection model
// must be the one it keeps.
void MakeSelectionCurrent(QAbstractItemView *view);
