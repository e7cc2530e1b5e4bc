// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"

enum class SpecialFolder { CommonAppData };

// The platform folder of that kind followed by one '/', or empty when the
// platform has none.
QString GetSpecialFolder(SpecialFolder kind);

// The marker LoadedToolbarPath holds until the first toolbar is read.
inline const QString StartupMarker = QStringLiteral("startup");

// Places the settings file and reads the data path, the language and the
// message pool, and sets the toolbar folders: everything start-up does before
// LoadActiveToolbar. False (values untouched) when there is no common data
// folder to place the settings in.
bool ReadStartupValues(StartupValues &values);

// Resolves the toolbar to read and reads it into the work arrays. The first
// call (LoadedToolbarPath is the start-up marker) takes the toolbar named on
// the command line, else the configured active toolbar, else the first
// definition file of the fallback folder; the folder of the first two becomes
// the shown folder. ActiveToolbarPath is always the configured one. Every later
// call takes ToolbarPaths at the toolbar list's selected index.
void LoadActiveToolbar(StartupValues &values, ToolbarArrays &arrays, int selectedListIndex);
