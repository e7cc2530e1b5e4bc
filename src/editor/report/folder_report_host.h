// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the folder report asks of the window it belongs to: to show a
// toolbar and one of its buttons, which toolbar holds unsaved edits, and
// to take note of repaired files.
class FolderReportHost
{
public:
    virtual ~FolderReportHost() = default;
    // Shows the toolbar of that definition file as a click on its list
    // entry does (asking first about the shown toolbar's unsaved edits) and
    // gives its button the focus (0-based; -1 or a button it does not have:
    // the button shown first). False when the toolbar is not shown after all.
    virtual bool showToolbarButton(const QString &definitionPath, int button) = 0;
    // The definition file of the shown toolbar when it holds edits its files
    // do not have; empty otherwise.
    virtual QString editedToolbar() = 0;
    // Repairs wrote files of the folder: the shown toolbar, when its files
    // changed and it holds no edits, is read again.
    virtual void filesRepaired() = 0;
};
