// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The four header texts of a toolbar definition, as stored.
struct ToolbarHeaderTexts
{
    QString NUM;
    QString DESC;
    QString VISIBLE;
    QString HELP;

    bool operator==(const ToolbarHeaderTexts &) const = default;
};

// The copies of a toolbar that live outside the panel: the work arrays hold
// what the file holds, the edit copy what the panel held when last collected.
// ToolbarPaths runs parallel to the entries of the editor's toolbar list.
struct ToolbarArrays
{
    ToolbarHeaderTexts ToolbarHeader;
    QStringList ButtonDefinitions;
    ToolbarHeaderTexts EditHeader;
    QStringList EditButtons;
    QStringList ToolbarPaths;
};
