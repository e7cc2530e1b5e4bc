// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/model/toolbar_merge.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
struct StartupValues;

// The conflicts of a merge, settled by the user in one dialog: each conflict
// shows both versions side by side (the definition texts, and the pictures
// enlarged and crisp), with a choice of mine or theirs; "All mine" and "All
// theirs" choose for every conflict at once. Mine is chosen until changed.
class ConflictDialog : public QDialog
{
    Q_OBJECT
public:
    ConflictDialog(const StartupValues &values, const ToolbarMerge &merge, QWidget *parent);

    // The choice for each conflict, in the merge's order.
    QList<MergeSide> choices() const;
    void chooseAll(MergeSide side);

private:
    QList<QButtonGroup *> m_groups;
};

// Asks the user to settle the merge's conflicts; false when cancelled.
bool SettleMergeConflicts(QWidget *window, const StartupValues &values, const ToolbarMerge &merge,
                          QList<MergeSide> *choices);
