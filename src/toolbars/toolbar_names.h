// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Which name a new toolbar of a folder may take: Create and Import choose
// by the same rule, so that neither ever puts a definition beside a strip
// not its own, nor a name that Undo Remove would bring back a removed
// toolbar under.

// True when no entry of the folder (a file, a folder, a link, dangling or
// not) has the name of any of the four files a toolbar of this definition
// path can have, base.def, base.bmp, base.del and base.bmd, in any letter
// case.
bool ToolbarNameFree(const QString &definitionPath);

// True when one of the listed definition paths names the same toolbar,
// letter case ignored (a listed toolbar need not have its files).
bool ToolbarNameListed(const QString &definitionPath, const QStringList &listed);

// The definition path Create gives a new toolbar of the folder: numbered
// after the toolbars there (the folder's .def files, and the paths the
// caller lists besides: a toolbar shown and not written yet, or one that
// others removed and a save writes back), "toolbarN.def" with N raised until
// the name is free (ToolbarNameFree) and not listed (ToolbarNameListed).
// Reads the folder as it is now; nothing is written.
QString FreeNewToolbarPath(const QString &folder, const QStringList &listed = {});
