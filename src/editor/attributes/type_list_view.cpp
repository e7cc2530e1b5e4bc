// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/attributes/type_list_view.h"

#include "editor/selection_is_current.h"

// Sets up the action type list: one selected row at most, kept current through
// MakeSelectionCurrent.
TypeListView::TypeListView(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    MakeSelectionCurrent(this);
}
