// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup.h"

#include "platform/file_names.h"
#include "platform/special_folder.h"
#include "profiles/profile_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

// Settles the paths and settings the program starts with, then picks a toolbar and reads it.
// ReadStartupValues has to run first: it builds the settings path, then the data path, then the
// message pool and toolbar folders from those, and leaves StartupMarker in LoadedToolbarPath.
// LoadActiveToolbar takes that marker as the sign of a first call and overwrites it, so later
// calls go by the list index.
QString GetSpecialFolder(SpecialFolder kind)
{
    switch (kind) {
    case SpecialFolder::CommonAppData:
        return commonAppDataFolder();
    }
    return {};
}

bool ReadStartupValues(StartupValues &values)
{
    const QString special = GetSpecialFolder(SpecialFolder::CommonAppData);
    if (special.isEmpty())
        return false;

    // No separator is added, because the special folder already ends in '/'.
    values.CommonDataFolder = special + QStringLiteral("Quenmark Software");
    values.SettingsFile = values.CommonDataFolder + QStringLiteral("/zorel.ini");

    int length = 0;
    const QString dataPath = ReadProfileString(values.SettingsFile, QStringLiteral("GENERAL"),
                                               QStringLiteral("datapath"), QString(), 255, &length);
    values.DataPath = length > 0 ? dataPath : values.CommonDataFolder + QStringLiteral("/QNS");

    values.LanguageCode = ReadProfileString(values.SettingsFile, QStringLiteral("GENERAL"),
                                            QStringLiteral("languagecode"), QStringLiteral("EN"), 3)
                              .trimmed();

    const QString poolFolder = values.DataPath + QStringLiteral("/messagepool/");
    // For language EN the pattern is mp-EN*.*, and the match is a bare name that still needs
    // poolFolder in front.
    const QString pool = firstMatchingFile(
        poolFolder, QStringLiteral("mp-") + values.LanguageCode + QStringLiteral("*.*"));
    values.MessagePoolFound = !pool.isEmpty();
    values.MessagePoolFile = pool.isEmpty() ? QString() : poolFolder + pool;

    values.LoadedToolbarPath = StartupMarker;
    values.ToolbarFolder = values.DataPath + QStringLiteral("/Toolbar");
    values.ToolbarDirectory = values.ToolbarFolder;
    return true;
}

void LoadActiveToolbar(StartupValues &values, ToolbarArrays &arrays, int selectedListIndex)
{
    if (values.LoadedToolbarPath == StartupMarker) {
        values.CurrentToolbarIndex = 0;
        int length = 0;
        const QString configured = ReadProfileString(values.SettingsFile, QStringLiteral("RIREV"),
                                                     QStringLiteral("ToolBarName"), QString(), 255,
                                                     &length);
        if (length > 0)
            values.ActiveToolbarPath = configured;
        QString chosen = values.CommandLineToolbarPath;
        if (chosen.isEmpty() && length > 0)
            chosen = configured;
        if (!chosen.isEmpty()) {
            values.LoadedToolbarPath = chosen;
            // The cut keeps the slash: /a/b/x.def gives /a/b/. A name without a slash gives an
            // empty folder, as lastIndexOf returns -1.
            values.ToolbarDirectory = chosen.left(chosen.lastIndexOf(u'/') + 1);
        } else {
            const QString fallback = values.DataPath + QStringLiteral("/toolbar/zevuvu/");
            const QString first = firstMatchingFile(fallback, QStringLiteral("*.def"));
            values.LoadedToolbarPath = first.isEmpty() ? QString() : fallback + first;
            values.ToolbarDirectory = values.ToolbarFolder + QStringLiteral("/zevuvu");
        }
        // With no toolbar found, -1 makes the check below return before anything is read.
        if (values.LoadedToolbarPath.isEmpty())
            values.CurrentToolbarIndex = -1;
    } else {
        // An index outside the list, such as -1, gives an empty path instead of an out-of-range
        // access.
        values.LoadedToolbarPath =
            selectedListIndex >= 0 && selectedListIndex < arrays.ToolbarPaths.size()
                ? arrays.ToolbarPaths[selectedListIndex]
                : QString();
    }

    // Later calls leave CurrentToolbarIndex as it was, so after a first call that found nothing,
    // the caller must set it to 0 or more before a selected toolbar is read.
    if (values.CurrentToolbarIndex < 0)
        return;
    values.ToolbarBitmapPath = StripPathOfDefinition(values.LoadedToolbarPath);
    ReadToolbarFile(values.LoadedToolbarPath, arrays);
}
