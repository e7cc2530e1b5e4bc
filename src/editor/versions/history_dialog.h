// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/toolbar_history.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ToolbarDocument;
struct StartupValues;

// History...: the shown toolbar's kept versions, newest first, each row
// with the time, what and who replaced it, and its strip as pictures. The
// chosen version can be compared with the shown toolbar (which buttons
// differ) or restored as the shown toolbar, as one undo step and unsaved
// until the user saves.
class HistoryDialog : public QDialog
{
    Q_OBJECT
public:
    HistoryDialog(const StartupValues &values, ToolbarDocument *document, const QString &definitionPath,
                  QWidget *parent);

    // What the chosen version differs in from the shown toolbar, shown
    // below the list.
    void compareChosen();
    // The chosen version becomes the shown toolbar; the dialog closes.
    void restoreChosen();

private:
    const HistoryVersion *chosen() const;

    const StartupValues &m_values;
    ToolbarDocument *m_document;
    QList<HistoryVersion> m_versions;
    QListWidget *m_list;
    QPlainTextEdit *m_differences;
    QPushButton *m_compare;
    QPushButton *m_restore;
};
