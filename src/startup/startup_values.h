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
    QString ActiveToolbarPath;
    QString LoadedToolbarPath;
    QString ToolbarBitmapPath;
    qint16 CurrentToolbarIndex = -1;
};
