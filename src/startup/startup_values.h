// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// The process-wide values that start-up places. Owned by main and passed by
// reference, so that every test builds its own.
struct StartupValues
{
    QString CommonDataFolder;
    QString SettingsFile;
    QString DataPath;
    QString LanguageCode;
    QString MessagePoolFile;
    bool MessagePoolFound = false;
    QString ToolbarFolder;
    QString ToolbarDirectory;
    // The host's active toolbar, as the settings name it.
    QString ActiveToolbarPath;
    // A toolbar named on the command line: the first load shows it and its
    // folder in place of the active toolbar, which stays what it is.
    QString CommandLineToolbarPath;
    QString LoadedToolbarPath;
    QString ToolbarBitmapPath;
    qint16 CurrentToolbarIndex = -1;
};
